// What the user names is what is digested, also in System32 on 64-bit
// Windows: File Hash, Folder Scan, a checksum list's entries, a list kept
// in System32 and Compare File read System32's file, not the file of the
// same name in SysWOW64 that a 32-bit program is given by default.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "MainWindow.h"
#include "WinTestSupport.h"
#include "app/Unit1.h"
#include "pages/ChecksumList.h"
#include "pages/FolderScan.h"
#include "platform/FileSystemRedirection.h"

namespace {

using testsupport::DialogAnswerer;
using testsupport::TempDir;

// The two contents differ in length (20 and 37 bytes) and in MD5, so a report shows which file was
// read.
const wchar_t kName[] = L"quillsum-redirection.txt";
const std::string kSystem32Content = "the file in System32";
const std::string kSysWow64Content = "the file in SysWOW64, a different one";

// Gives the MD5 of the bytes as hex, widened to wide text the way the reports show it.
std::wstring Hex(const std::string& bytes) {
    const std::string hex =
        DigestToHex(DigestOfBuffer(DigestAlgorithm::MD5, bytes.data(), bytes.size()));
    return std::wstring(hex.begin(), hex.end());
}

std::wstring WindowsFolder() {
    wchar_t folder[MAX_PATH];
    GetWindowsDirectoryW(folder, MAX_PATH);
    return folder;
}

// The test's own way past the redirection, independent of the program's.
class Unredirected {
  public:
    // Turns redirection off for this thread until the object goes out of scope, then the
    // destructor restores the saved state.
    Unredirected() { Wow64DisableWow64FsRedirection(&previous_); }
    ~Unredirected() { Wow64RevertWow64FsRedirection(previous_); }

  private:
    void* previous_ = nullptr;
};

// CREATE_ALWAYS replaces any old file. If the open fails, ASSERT_NE returns from Write only, and
// the test goes on.
void Write(const std::wstring& path, const std::string& content) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << testing::PrintToString(path);
    DWORD written = 0;
    WriteFile(file, content.data(), DWORD(content.size()), &written, nullptr);
    CloseHandle(file);
}

// Reads at most 256 bytes, which is enough for both contents. The marker returned on failure
// matches neither content.
std::string Read(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "(unreadable)";
    char buffer[256];
    DWORD got = 0;
    ReadFile(file, buffer, sizeof buffer, &got, nullptr);
    CloseHandle(file);
    return std::string(buffer, got);
}

class Redirection : public testing::Test {
  protected:
    // The test needs a 32-bit process under WOW64 in which the program reports redirection as on.
    void SetUp() override {
        BOOL wow64 = FALSE;
        ASSERT_TRUE(IsWow64Process(GetCurrentProcess(), &wow64) && wow64)
            << "run in a 64-bit prefix: scripts/wine-exec-win64";
        ASSERT_TRUE(platform::FileSystemRedirected());
        {
            // All three files are written with redirection off so they land in the real System32
            // and SysWOW64.
            Unredirected off;
            Write(system32 + L"\\" + kName, kSystem32Content);
            Write(sysWow64 + L"\\" + kName, kSysWow64Content);
            // The list kept in System32 names the file without a folder.
            Write(system32 + L"\\quillsum-redirection.md5",
                  ChecksumListLine(DigestOfBuffer(DigestAlgorithm::MD5, kSystem32Content.data(),
                                                  kSystem32Content.size()),
                                   kName));
        }
        // The test bed redirects as 64-bit Windows does.
        ASSERT_EQ(Read(system32 + L"\\" + kName), kSysWow64Content);
        form = &testsupport::MainWindow();
        // The reports are built from these texts, and the tests search for labels such as "Size:"
        // and "MD5:".
        LanguageTexts[13] = L"Scanning";
        LanguageTexts[35] = L"File:";
        LanguageTexts[36] = L"Size:";
        LanguageTexts[37] = L"Publisher:";
        LanguageTexts[38] = L"MD5:";
        LanguageTexts[43] = L"Unreadable.";
        LanguageTexts[101] = L"No such file.";
        LanguageTexts[103] = L"No such folder.";
        LanguageTexts[105] = L"No such files.";
        scanPacing = {0, 0};
    }
    void TearDown() override {
        // Redirection is off here too, otherwise the System32 paths would delete SysWOW64's file
        // and leave the real one.
        Unredirected off;
        DeleteFileW((system32 + L"\\" + kName).c_str());
        DeleteFileW((sysWow64 + L"\\" + kName).c_str());
        DeleteFileW((system32 + L"\\quillsum-redirection.md5").c_str());
    }

    // The members are built before SetUp runs, so the paths are ready there.
    const std::wstring system32 = WindowsFolder() + L"\\system32";
    const std::wstring sysWow64 = WindowsFolder() + L"\\syswow64";
    TForm1* form = nullptr;
    TempDir dir;
};

// No message box may appear, and the size and MD5 shown must be those of the System32 content.
TEST_F(Redirection, FileHashReadsSystem32) {
    form->Edit1->SetText(system32 + L"\\" + kName);
    DialogAnswerer boxes;
    form->BitBtn12Click(form->BitBtn12);
    EXPECT_TRUE(boxes.Stop().empty());
    const std::wstring text = form->Memo1->Text();
    EXPECT_NE(text.find(L"Size: " + std::to_wstring(kSystem32Content.size()) + L" bytes"),
              std::wstring::npos)
        << testing::PrintToString(text);
    EXPECT_NE(text.find(L"MD5: " + Hex(kSystem32Content)), std::wstring::npos)
        << testing::PrintToString(text);
}

TEST_F(Redirection, FolderScanListsSystem32) {
    form->Edit5->SetText(system32);
    // The pattern matches both the .txt file and the .md5 list.
    form->Edit6->SetText(L"quillsum-redirection.*");
    form->CheckBox2->SetChecked(false);
    form->CheckBox3->SetChecked(true);
    form->CheckBox4->SetChecked(false);
    form->BitBtn11Click(form->BitBtn11);
    const std::wstring report = form->Memo2->Text();
    EXPECT_NE(report.find(std::wstring(L"File: ") + kName + L"\r\nSize: " +
                          std::to_wstring(kSystem32Content.size()) + L" bytes\r\nMD5: " +
                          Hex(kSystem32Content)),
              std::wstring::npos)
        << testing::PrintToString(report);
    // The list in System32 is listed too: it is there only, not in SysWOW64.
    EXPECT_NE(report.find(L"File: quillsum-redirection.md5"), std::wstring::npos)
        << testing::PrintToString(report);
}

TEST_F(Redirection, ListsNameAndLieInSystem32) {
    // A list elsewhere naming System32's file, and a list kept in System32.
    const std::wstring elsewhere =
        dir.File(L"elsewhere.md5",
                 ChecksumListLine(DigestOfBuffer(DigestAlgorithm::MD5, kSystem32Content.data(),
                                                 kSystem32Content.size()),
                                  system32 + L"\\" + kName));
    const std::wstring expect = L": OK\r\n1 OK, 0 FAILED, 0 MISSING, 0 UNREADABLE; lines that "
                                L"are no checksum lines: 0\r\n";
    // Both lists must check out as 1 OK, which happens only if the file is read from System32.
    for (const std::wstring& list : {elsewhere, system32 + L"\\quillsum-redirection.md5"}) {
        form->Edit1->SetText(list);
        DialogAnswerer boxes;
        form->BitBtn12Click(form->BitBtn12);
        EXPECT_TRUE(boxes.Stop().empty());
        const std::wstring text = form->Memo1->Text();
        EXPECT_NE(text.find(expect), std::wstring::npos) << testing::PrintToString(text);
    }
}

TEST_F(Redirection, CompareFileReadsSystem32) {
    form->Edit8->SetText(system32 + L"\\" + kName);
    // The copy holds the System32 content, so it matches only if the first file is read from
    // System32.
    form->Edit9->SetText(dir.File(L"copy.txt", kSystem32Content));
    LanguageTexts[20] = L"Equal";
    LanguageTexts[21] = L"Different";
    DialogAnswerer boxes;
    form->BitBtn10Click(form->BitBtn10);
    EXPECT_TRUE(boxes.Stop().empty());
    EXPECT_TRUE(form->Image2->Visible());
    EXPECT_FALSE(form->Image4->Visible());
}

} // namespace
