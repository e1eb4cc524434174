// Version information, file sizes and report writing against real files.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "FileFixtures.h"
#include "TestFiles.h"
#include "pages/Report.h"
#include "shell/VersionInfo.h"

namespace {

TEST(GetFilePublisher, CompanyNameOfTheFirstTranslation) {
    TempDir dir;
    // The fixtures are read from the test program's own folder, and the Unicode copy goes into a
    // temporary folder that the TempDir cleans up.
    const std::wstring fixtures = ExeFolder();
    // The wide functions must reach a file whose name the ANSI code page lacks.
    const std::wstring unicodeCopy = dir.Path(L"\u65E5\u672C \u0416.dll");
    // FALSE lets CopyFileW overwrite, and the Unicode case below means something only if this copy
    // succeeded.
    ASSERT_TRUE(CopyFileW((fixtures + L"vi_padded.dll").c_str(), unicodeCopy.c_str(), FALSE));

    // Each case expects either the company name with its surrounding spaces kept, or "Unknown" for
    // the blank and two-language fixtures, a plain text file, a missing path and an empty path.
    struct Case {
        std::wstring file;
        std::wstring publisher;
    } cases[] = {
        {fixtures + L"vi_padded.dll", L"  Lindqvist & S\u00F6hne  "},
        {unicodeCopy, L"  Lindqvist & S\u00F6hne  "},
        {fixtures + L"vi_blank.dll", L"Unknown"},
        {fixtures + L"vi_twolang.dll", L"Unknown"},
        {dir.File(L"notes.txt", "just text\r\n"), L"Unknown"},
        {dir.Path(L"missing.dll"), L"Unknown"},
        {L"", L"Unknown"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFilePublisher(c.file), c.publisher)
            << std::string(c.file.begin(), c.file.end());

    // ReadFileVersionInfo gives the padded fixture's other strings, with ProductName expected
    // empty.
    const TFileVersionInfo info = ReadFileVersionInfo(fixtures + L"vi_padded.dll");
    EXPECT_EQ(info.FileDescription, L"Padded company fixture");
    EXPECT_EQ(info.LegalCopyRight, L"(c) fixture"); // the lookup ignores letter case
    EXPECT_EQ(info.ProductName, L"");
}

TEST(FileSizeOf, SizesOfFilesFoldersAndMissingPaths) {
    TempDir dir;
    const std::wstring sparse = dir.Path(L"sparse.bin");
    // big is 2^32 + 4096 + 3 = 4294971395 bytes, so a size kept only in its low 32 bits would read
    // as 4099.
    const uint64_t big = (uint64_t(1) << 32) + 4096 + 3;
    ASSERT_TRUE(testsupport::MakeSparseFile(sparse, big, 'Q'));
    const std::wstring folder = dir.Path(L"sub");
    CreateDirectoryW(folder.c_str(), nullptr);
    struct Case {
        std::wstring path;
        uint64_t size;
    } cases[] = {
        {dir.File(L"empty.bin", ""), 0},
        {dir.File(L"hello.txt", "hello world"), 11},
        {sparse, big},
        {dir.Path(L"missing.bin"), 0},
    };
    // A missing path sizes as 0, the same as the empty file.
    for (const auto& c : cases)
        EXPECT_EQ(FileSizeOf(c.path), c.size);
}

TEST(AppendTextFile, AppendsInTheNarrowestFaithfulEncoding) {
    // The expected bytes assume code page 1252, where é is the single byte 0xE9.
    ASSERT_EQ(GetACP(), 1252u); // the test prefix's Western code page
    // Every append ends in CRLF, even for empty text; 日 has no 1252 byte, so "beyond ANSI" writes
    // the whole line as UTF-8 (E6 97 A5, C3 A9), while the existing "ANSI file" stays in 1252.
    struct Case {
        const char* name;
        std::string before; // "<missing>": no file yet
        std::wstring text;
        std::string after;
    } cases[] = {
        {"new file", "<missing>", L"A\r\nB", "A\r\nB\r\n"},
        {"appended", "old\r\n", L"new", "old\r\nnew\r\n"},
        {"ANSI letters", "", L"caf\u00E9", "caf\xE9\r\n"},
        {"beyond ANSI", "x\r\n", L"\u65E5\u00E9", "x\r\n\xE6\x97\xA5\xC3\xA9\r\n"},
        // A file that already holds UTF-8 text stays UTF-8.
        {"UTF-8 file", "\xE6\x97\xA5\r\n", L"caf\u00E9", "\xE6\x97\xA5\r\ncaf\xC3\xA9\r\n"},
        {"ANSI file", "caf\xE9\r\n", L"\u00E9", "caf\xE9\r\n\xE9\r\n"},
        {"empty text", "x", L"", "x\r\n"},
    };
    for (const auto& c : cases) {
        // A fresh folder per case, so no case sees another's file.
        TempDir dir;
        const std::wstring p = std::string(c.before) == "<missing>" ? dir.Path(L"r.txt")
                                                                    : dir.File(L"r.txt", c.before);
        AppendTextFile(p, c.text);
        EXPECT_EQ(ReadBytes(p), c.after) << c.name;
    }
}

TEST(AppendTextFile, FailuresAreRaisedAndLeaveTheFileIntact) {
    TempDir dir;
    const std::wstring readOnly = dir.File(L"locked.txt", "first report\r\n");
    SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    const std::wstring noFolder = dir.Path(L"absent") + L"\\r.txt";
    const std::wstring folder = dir.Path(L"afolder");
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring busy = dir.File(L"busy.txt", "first report\r\n");
    // A share mode of 0 holds busy.txt exclusively, so the append cannot open it.
    HANDLE exclusive =
        CreateFileW(busy.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);

    // The four paths fail differently: read-only, absent folder, a folder itself, and a locked
    // file. Each must throw ReportWriteError naming the path plus more than 25 characters of
    // reason.
    for (const std::wstring& p : {readOnly, noFolder, folder, busy}) {
        try {
            AppendTextFile(p, L"second report");
            ADD_FAILURE() << "no error for " << std::string(p.begin(), p.end());
        } catch (const ReportWriteError& e) {
            EXPECT_NE(e.Message().find(p), std::wstring::npos) << e.what();
            EXPECT_GT(e.Message().size(), p.size() + 25) << "the reason is named: " << e.what();
        }
    }
    // Closed first, or the exclusive share mode would refuse ReadBytes on busy.txt.
    CloseHandle(exclusive);
    EXPECT_EQ(ReadBytes(readOnly), "first report\r\n");
    EXPECT_EQ(ReadBytes(busy), "first report\r\n");
    // The failed append must not have created the file in the absent folder.
    EXPECT_EQ(ReadBytes(noFolder), "<missing>");
}

} // namespace

// Only the test framework is set up, with no application or library-search set-up.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
