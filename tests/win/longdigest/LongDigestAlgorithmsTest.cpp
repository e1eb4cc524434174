// The long digest with every algorithm at once: each file read once, every
// digest that of the bytes, progress while the window stays alive, Escape
// stopping all of them.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "FileFixtures.h"
#include "MainWindow.h"
#include "TempDir.h"
#include "pages/LongDigest.h"
#include "pages/LongDigestWorker.h"

namespace {

using testsupport::MainWindow;
using testsupport::TempDir;

const DigestSet kAll = [] {
    DigestSet all;
    for (DigestAlgorithm a : kAllDigestAlgorithms)
        all.Add(a);
    return all;
}();

std::string Bytes(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    uint32_t x = seed;
    for (char& c : bytes) {
        x = x * 1664525u + 1013904223u;
        c = char(x >> 24);
    }
    return bytes;
}

// Runs `tick` on every 20 ms timer tick while a long digest runs: the
// digest's own message loop is the only one that can run it then.
class EveryTick {
  public:
    EveryTick(TForm1& form, std::function<void()> tick)
        : form_(form), tick_(std::move(tick)), previous_(Application->OnMessage) {
        SetTimer(form.Handle(), kTimer, 20, nullptr);
        Application->OnMessage = [this](MSG& msg, bool& handled) {
            if (msg.message == WM_TIMER && msg.wParam == kTimer && msg.hwnd == form_.Handle()) {
                handled = true;
                if (LongDigestRunning()) {
                    ++ticks_;
                    tick_();
                }
            } else if (previous_) {
                previous_(msg, handled);
            }
        };
    }
    ~EveryTick() {
        KillTimer(form_.Handle(), kTimer);
        Application->OnMessage = previous_;
    }
    int Ticks() const { return ticks_; }

  private:
    static constexpr UINT_PTR kTimer = 4712;
    TForm1& form_;
    std::function<void()> tick_;
    std::function<void(MSG&, bool&)> previous_;
    int ticks_ = 0;
};

TEST(LongDigestAlgorithms, EveryDigestOfEveryFileWithTheWindowAlive) {
    TForm1& form = MainWindow();
    TempDir dir;
    // Above the long-digest threshold together, one file not a whole number
    // of blocks, one empty, one missing.
    const std::string big = Bytes((12u << 20) + 5, 1), small = Bytes(3000, 2);
    const std::vector<std::wstring> paths = {dir.File(L"big.bin", big), dir.File(L"empty.txt"),
                                             dir.Path(L"missing.bin"),
                                             dir.File(L"small.txt", small)};
    const std::vector<const std::string*> contents = {&big, nullptr, nullptr, &small};
    const std::string empty;
    bool alive = false;
    EveryTick during(form, [&] { alive = true; });
    const auto got = DigestFilesKeepingWindowAlive(paths, kAll, *form.StatusBar1);
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(alive) << "the window's messages ran during the digest";
    for (size_t i = 0; i < paths.size(); ++i) {
        const std::string what(paths[i].begin(), paths[i].end());
        if (i == 2) {
            EXPECT_FALSE((*got)[i].has_value()) << what;
            continue;
        }
        ASSERT_TRUE((*got)[i].has_value()) << what;
        const std::string& bytes = contents[i] ? *contents[i] : empty;
        for (DigestAlgorithm a : kAllDigestAlgorithms) {
            ASSERT_TRUE((*(*got)[i])[a].has_value()) << what << " " << DigestName(a);
            EXPECT_EQ(DigestToHex(*(*(*got)[i])[a]),
                      DigestToHex(DigestOfBuffer(a, bytes.data(), bytes.size())))
                << what << " " << DigestName(a);
        }
    }
}

TEST(LongDigestAlgorithms, ProgressThenEscapeStopsEveryAlgorithm) {
    TForm1& form = MainWindow();
    TempDir dir;
    const std::wstring big = dir.Path(L"big.bin");
    ASSERT_TRUE(testsupport::MakeSparseFile(big, 8ull << 30, 'Q'));
    const std::wstring notice = form.StatusBar1->PanelText(0);
    bool progressShown = false, escaped = false;
    EveryTick during(form, [&] {
        const std::wstring status = form.StatusBar1->PanelText(0);
        progressShown = progressShown || (status.find(L" %") != std::wstring::npos &&
                                          status.find(L"MB/s") != std::wstring::npos);
        if (progressShown && !escaped) {
            escaped = true;
            PostMessageW(form.Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
        }
    });
    // Eight GiB through SHA-512 would take far longer than the test: only
    // Escape ends it early.
    const auto got = DigestFilesKeepingWindowAlive({big}, kAll, *form.StatusBar1);
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(escaped);
    EXPECT_FALSE(got.has_value()) << "cancelled";
    EXPECT_FALSE(LongDigestRunning());
    EXPECT_EQ(form.StatusBar1->PanelText(0), notice);
}

TEST(LongDigestAlgorithms, ManySmallFilesAreDigestedOffTheWindowsThread) {
    // A checksum list's worth of small files: a few kilobytes in all, but
    // too many to open while the window waits. Escape reaches them, and so
    // would any other message; their digests are each file's own.
    TForm1& form = MainWindow();
    TempDir dir;
    std::vector<std::wstring> paths;
    std::vector<std::string> contents;
    for (size_t i = 0; i < 3 * kLongDigestFiles; ++i) {
        contents.push_back(Bytes(i * 7, unsigned(i)));
        paths.push_back(dir.File(L"f" + std::to_wstring(i) + L".bin", contents.back()));
    }
    const auto got = DigestFilesKeepingWindowAlive(paths, kAll, *form.StatusBar1);
    ASSERT_TRUE(got.has_value());
    for (size_t i = 0; i < paths.size(); ++i) {
        for (DigestAlgorithm a : kAllDigestAlgorithms) {
            ASSERT_TRUE((*got)[i] && (*(*got)[i])[a]) << i << " " << DigestName(a);
            EXPECT_EQ(DigestToHex(*(*(*got)[i])[a]),
                      DigestToHex(DigestOfBuffer(a, contents[i].data(), contents[i].size())))
                << i << " " << DigestName(a);
        }
    }

    // Escape waiting before the digest starts: the window's thread sees it
    // while the worker is still at the files.
    const std::wstring notice = form.StatusBar1->PanelText(0);
    PostMessageW(form.Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_FALSE(DigestFilesKeepingWindowAlive(paths, kAll, *form.StatusBar1).has_value());
    EXPECT_FALSE(LongDigestRunning());
    EXPECT_EQ(form.StatusBar1->PanelText(0), notice);
    // Just as many files, but no more than the limit, stay on this thread:
    // an Escape then waits for the window.
    const std::vector<std::wstring> few(paths.begin(), paths.begin() + kLongDigestFiles);
    PostMessageW(form.Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_TRUE(DigestFilesKeepingWindowAlive(few, kAll, *form.StatusBar1).has_value());
    MSG msg;
    while (PeekMessageW(&msg, form.Handle(), WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {
    }
}

TEST(LongDigestAlgorithms, ManyFilesSizesAddUpFromTheirFoldersListings) {
    // Names in runs of one folder (listed once), names alone (asked each),
    // a name listed in another case, one not there, a device's name.
    TempDir dir;
    std::vector<std::wstring> paths;
    uint64_t expected = 0;
    for (size_t i = 0; i < 20; ++i) {
        const std::string bytes(i * 13 + 1, 'x');
        paths.push_back(dir.File(L"run\\f" + std::to_wstring(i) + L".bin", bytes));
        expected += bytes.size();
    }
    paths.push_back(dir.File(L"alone.bin", std::string(1000, 'a')));
    paths.push_back(dir.File(L"run\\sub\\deeper.bin", std::string(77, 'd')));
    expected += 1077;
    paths.push_back(L"\\\\.\\pipe\\nothing");
    for (size_t i = 0; i < 10; ++i)
        paths.push_back(dir.Path(L"run\\f" + std::to_wstring(i) + L".bin"));
    dir.File(L"run\\Mixed.Case", std::string(5, 'm'));
    paths.push_back(dir.Path(L"run\\MIXED.CASE"));
    paths.push_back(dir.Path(L"run\\gone.bin"));
    expected += 5;
    for (size_t i = 0; i < 10; ++i)
        expected += i * 13 + 1;
    DigestControl control;
    EXPECT_EQ(FilesSizeByFolders(paths, control), expected);
    control.cancel = true;
    EXPECT_EQ(FilesSizeByFolders(paths, control), 0u);
}

} // namespace
