// 32-bit Windows keeps the stack aligned to 4 bytes only when its own code
// calls into the program (window procedures, hooks, timer and thread
// callbacks). Every digest engine on every path this processor runs, and
// the pages that digest on the window's thread, are entered here the same
// way, 4, 8 and 12 bytes below a 16-byte boundary.
#include <gtest/gtest.h>
#include <windows.h>

#include <random>
#include <string>
#include <vector>

#include "MainWindow.h"
#include "MisalignedCall.h"
#include "WinTestSupport.h"
#include "app/Unit1.h"
#include "digest/Digest.h"
#include "digest/DigestPath.h"

namespace {

constexpr unsigned kOffsets[] = {4, 8, 12};

std::string RandomBytes(size_t n) {
    std::mt19937 rng(31);
    std::string bytes(n, '\0');
    for (char& b : bytes)
        b = char(rng());
    return bytes;
}

// Every algorithm on the path given where it has one, on its plain path
// otherwise.
void ForceAll(DigestPath path) {
    for (DigestAlgorithm a : kAllDigestAlgorithms)
        if (!ForceDigestPath(a, path))
            ForceDigestPath(a, DigestPath::Plain);
}

class StackAlignment : public testing::Test {
  protected:
    void TearDown() override { ResetDigestPaths(); }
};

TEST_F(StackAlignment, TheHelperMisalignsAsAsked) {
    for (unsigned offset : {0u, 4u, 8u, 12u}) {
        uintptr_t stack = 0;
        CallWithStackOffset(ProbeStackAtCall, &stack, offset);
        EXPECT_EQ(stack % 16, (16 - offset) % 16) << offset;
    }
}

TEST_F(StackAlignment, EveryEngineOnEveryPathRunsOnAMisalignedStack) {
    const std::string data = RandomBytes(70000);
    // Pieces that end inside a block, on a boundary and across several.
    const size_t pieces[] = {1, 63, 64, 1000, 129, 5000};
    for (DigestAlgorithm algorithm : kAllDigestAlgorithms) {
        const DigestValue expected = [&] {
            Hasher plain(algorithm, DigestPath::Plain);
            plain.Update(data.data(), data.size());
            return plain.Final();
        }();
        for (DigestPath path : AvailableDigestPaths(algorithm)) {
            for (unsigned offset : kOffsets) {
                DigestValue streamed, whole;
                RunWithStackOffset(offset, [&] {
                    Hasher hasher(algorithm, path);
                    size_t at = 0;
                    for (size_t i = 0; at < data.size(); ++i) {
                        const size_t n = std::min(pieces[i % std::size(pieces)], data.size() - at);
                        hasher.Update(data.data() + at, n);
                        at += n;
                    }
                    streamed = hasher.Final();
                    ForceDigestPath(algorithm, path);
                    whole = DigestOfBuffer(algorithm, data.data(), data.size());
                    ResetDigestPaths();
                });
                const std::string name = std::string(DigestName(algorithm)) + " " +
                                         std::string(DigestPathName(path)) + " at -" +
                                         std::to_string(offset);
                EXPECT_EQ(DigestToHex(streamed), DigestToHex(expected)) << name;
                EXPECT_EQ(DigestToHex(whole), DigestToHex(expected)) << name;
            }
        }
    }
}

// The String Hash page and File Hash of a small file digest on the window's
// thread, straight from the button's handler.
TEST_F(StackAlignment, StringHashAndSmallFileHashRunOnAMisalignedStack) {
    TForm1& form = testsupport::MainWindow();
    form.AlsoSha1Box->SetChecked(true);
    form.AlsoSha256Box->SetChecked(true);
    form.AlsoSha512Box->SetChecked(true);
    testsupport::TempDir dir;
    const std::string content = RandomBytes(100000);
    const std::wstring file = dir.File(L"small.bin", content);

    auto stringHash = [&] {
        return form.Edit2->Text() + L"|" + form.Sha1Edit->Text() + L"|" + form.Sha256Edit->Text() +
               L"|" + form.Sha512Edit->Text();
    };
    form.Edit3->SetText(L"The quick brown fox jumps over the lazy dog");
    form.Edit1->SetText(file);
    ForceAll(DigestPath::Plain);
    form.BitBtn4Click(form.BitBtn4);
    form.BitBtn12Click(form.BitBtn12);
    const std::wstring stringExpected = stringHash();
    const std::wstring fileExpected = form.Memo1->Text();
    ASSERT_NE(stringExpected.find(L"9e107d9d372bb6826bd81d3542a419d6"), std::wstring::npos);
    const std::string md5 =
        DigestToHex(DigestOfBuffer(DigestAlgorithm::MD5, content.data(), content.size()));
    ASSERT_NE(fileExpected.find(std::wstring(md5.begin(), md5.end())), std::wstring::npos)
        << testing::PrintToString(fileExpected);

    for (DigestPath path : kAllDigestPaths) {
        for (unsigned offset : kOffsets) {
            ForceAll(path);
            form.Edit2->SetText(L"");
            form.Memo1->Lines().Clear();
            RunWithStackOffset(offset, [&] {
                form.BitBtn4Click(form.BitBtn4);
                form.BitBtn12Click(form.BitBtn12);
            });
            const std::string name =
                std::string(DigestPathName(path)) + " at -" + std::to_string(offset);
            EXPECT_EQ(stringHash(), stringExpected) << name;
            EXPECT_EQ(form.Memo1->Text(), fileExpected) << name;
        }
    }
    form.AlsoSha1Box->SetChecked(false);
    form.AlsoSha256Box->SetChecked(false);
    form.AlsoSha512Box->SetChecked(false);
}

} // namespace
