// Only disk files are digested. A pipe that never answers, the console and
// the other device names are refused without being read, by File Hash and
// in checksum lists; drive-relative names and streams in lists are refused
// too; a long name with ".." is found.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "MainWindow.h"
#include "WinTestSupport.h"
#include "app/Unit1.h"
#include "digest/FileDigest.h"
#include "pages/ChecksumList.h"
#include "ui/Handles.h"

namespace {

using testsupport::DialogAnswerer;
using testsupport::TempDir;

std::string Hex(DigestAlgorithm a, const std::string& bytes) {
    return DigestToHex(DigestOfBuffer(a, bytes.data(), bytes.size()));
}

// A pipe whose server never writes: a reader waits for ever.
class SilentPipe {
  public:
    SilentPipe()
        : name_(L"\\\\.\\pipe\\quillsum-silent-" + std::to_wstring(GetCurrentProcessId())),
          pipe_(CreateNamedPipeW(name_.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                                 PIPE_UNLIMITED_INSTANCES, 0, 0, 0, nullptr)) {}
    const std::wstring& Name() const { return name_; }
    bool Made() const { return static_cast<bool>(pipe_); }

  private:
    std::wstring name_;
    ui::FileHandle pipe_;
};

class DeviceNames : public testing::Test {
  protected:
    void SetUp() override {
        form = &testsupport::MainWindow();
        LanguageTexts[35] = L"File:";
        LanguageTexts[36] = L"Size:";
        LanguageTexts[37] = L"Publisher:";
        LanguageTexts[38] = L"MD5:";
        LanguageTexts[43] = L"Unreadable.";
        LanguageTexts[101] = L"No such file.";
    }
    TForm1* form = nullptr;
    TempDir dir;
};

TEST_F(DeviceNames, AListNamingDevicesFinishesWithUnreadable) {
    SilentPipe pipe;
    ASSERT_TRUE(pipe.Made());
    const std::string plain = "plain";
    dir.File(L"plain.txt", plain);
    dir.File(L"a", "the file a, whose stream is named");
    const DigestValue some = DigestOfBuffer(DigestAlgorithm::MD5, "x", 1);
    const std::wstring names[] = {
        pipe.Name(),
        L"//./pipe/quillsum-silent-" + std::to_wstring(GetCurrentProcessId()),
        L"CONIN$",
        L"CON",
        L"nul.txt",
        L"\\\\.\\COM1",
        L"\\\\?\\GLOBALROOT\\Device\\Null",
        L"D:file",
        L"a:stream",
    };
    std::string list;
    for (const std::wstring& name : names)
        list += ChecksumListLine(some, name);
    list += Hex(DigestAlgorithm::MD5, plain) + "  plain.txt\n";
    list += ChecksumListLine(some, L"gone.txt");
    form->Edit1->SetText(dir.File(L"devices.md5", list));

    DialogAnswerer boxes;
    form->BitBtn12Click(form->BitBtn12);
    EXPECT_TRUE(boxes.Stop().empty());
    std::wstring expected;
    for (const std::wstring& name : names)
        expected += name + L": UNREADABLE\r\n";
    expected += L"plain.txt: OK\r\ngone.txt: MISSING\r\n";
    expected += L"1 OK, 0 FAILED, 1 MISSING, 9 UNREADABLE; lines that are no checksum lines: 0\r\n";
    EXPECT_EQ(form->Memo1->Text(), expected);
}

TEST_F(DeviceNames, FileHashOfADeviceReturnsAtOnceAsUnreadable) {
    SilentPipe pipe;
    ASSERT_TRUE(pipe.Made());
    for (const std::wstring& name :
         {pipe.Name(), std::wstring(L"CONIN$"), std::wstring(L"\\\\.\\COM1"), dir.Path(L"NUL.txt"),
          dir.Path(L"x.bin:stream")}) {
        form->Memo1->Lines().SetText(L"before");
        form->Edit1->SetText(name);
        DialogAnswerer boxes;
        form->BitBtn12Click(form->BitBtn12);
        const std::vector<testsupport::SeenDialog> seen = boxes.Stop();
        ASSERT_EQ(seen.size(), 1u) << testing::PrintToString(name);
        EXPECT_EQ(seen[0].text, L"Unreadable.");
        // A refused name takes the lines of the file before away.
        EXPECT_EQ(form->Memo1->Text(), L"");
    }
    // Asked directly, the digest refuses the device unopened.
    EXPECT_EQ(DigestFile(pipe.Name(), {DigestAlgorithm::MD5}).outcome, DigestOutcome::Unreadable);
}

// Behind \\?\ nothing is resolved, so a long name's ".." parts are resolved
// before it gets the prefix.
TEST_F(DeviceNames, ALongNameWithDotDotIsFound) {
    const std::wstring part(120, L'd');
    const std::string content = "far below";
    dir.File(part + L"\\" + part + L"\\far.txt", content);
    dir.Folder(part + L"\\other");
    const std::wstring name = dir.Path(part + L"\\other\\..\\" + part + L"\\.\\far.txt");
    ASSERT_GT(name.size(), size_t(MAX_PATH));
    form->Edit1->SetText(name);
    DialogAnswerer boxes;
    form->BitBtn12Click(form->BitBtn12);
    EXPECT_TRUE(boxes.Stop().empty());
    const std::string md5 = Hex(DigestAlgorithm::MD5, content);
    EXPECT_NE(form->Memo1->Text().find(std::wstring(md5.begin(), md5.end())), std::wstring::npos)
        << testing::PrintToString(form->Memo1->Text());
}

} // namespace
