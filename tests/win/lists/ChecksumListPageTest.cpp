// Checksum lists on the real main window: a list verified from the command
// line, by drop and by "Checksum"; a scan saved as lists that GNU's tools,
// rhash and b3sum accept.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "FileFixtures.h"
#include "ScriptedDialog.h"
#include "TestFiles.h"
#include "WinTestSupport.h"
#include "app/Unit1.h"
#include "pages/ChecksumList.h"
#include "pages/FolderScan.h"
#include "pages/Report.h"

namespace {

using testsupport::DialogAnswerer;

// Digests the bytes with DigestOfBuffer and returns the hex text, so the expected list lines below
// carry the real digests of the fixture contents.
std::string Hex(DigestAlgorithm a, const std::string& bytes) {
    return DigestToHex(DigestOfBuffer(a, bytes.data(), bytes.size()));
}

// A fresh main window, as at a start of the program with these arguments.
class ChecksumLists : public testing::Test {
  protected:
    // Sets only the indexed report texts that the verdicts and messages use; the expected strings
    // in the tests depend on these exact words.
    void SetUp() override {
        LanguageTexts[35] = L"File:";
        LanguageTexts[36] = L"Size:";
        LanguageTexts[37] = L"Publisher:";
        LanguageTexts[38] = L"MD5:";
        LanguageTexts[43] = L"Unreadable.";
        LanguageTexts[101] = L"No such file.";
        LanguageTexts[104] = L"Nothing to save.";
        scanPacing = {0, 0};
        // A tree with blanks and letters outside the code page in its names.
        dir.File(L"plain.txt", "hello world");
        // 3u << 20 is 3145728 bytes of 'q', in a subfolder whose name has a blank and letters that
        // no single code page holds.
        dir.File(L"with space\\\u00e4rger \u65e5\u672c.bin", std::string(3u << 20, 'q'));
        dir.File(L"changed.txt", "changed");
        dir.File(L"locked.bin", "locked");
        // The lock lasts as long as the fixture (AScanSavedAsListsThatGnuToolsAccept releases it
        // early), so reading locked.bin fails and its list entry gets the UNREADABLE verdict.
        lock = std::make_unique<testsupport::FileLock>(dir.Path(L"locked.bin"));
    }
    // The window is destroyed before StartArguments is cleared, so the next test's Start sees no
    // leftover arguments.
    void TearDown() override {
        form.reset();
        StartArguments.clear();
    }
    // Destroys any earlier window first, sets StartArguments before the window is built, then
    // calls OnCreate by hand when one is set, as a start of the program would; the fixture owns
    // the window.
    TForm1& Start(std::vector<std::wstring> arguments = {}) {
        form.reset();
        StartArguments = std::move(arguments);
        form = std::make_unique<TForm1>(Application);
        if (form->OnCreate)
            form->OnCreate(form.get());
        return *form;
    }
    // OK, FAILED, MISSING and UNREADABLE entries in three formats, with a
    // comment, a blank line and two lines that are no checksum lines.
    std::wstring WriteList(const std::wstring& name) {
        // Entry by entry: the GNU-form SHA-256 of plain.txt is OK; the tagged SHA1 line for the
        // big file is OK; the MD5 of "before" with the '*' marker fails against "changed";
        // gone\missing.txt is not in the tree, so MISSING; locked.bin is held, so UNREADABLE. "not
        // a line" and the MD5 cut to 30 digits by substr(2) are the two lines counted as no
        // checksum lines.
        const std::string big(3u << 20, 'q');
        const std::string list =
            "\xEF\xBB\xBF# made by hand\r\n" + Hex(DigestAlgorithm::SHA256, "hello world") +
            "  plain.txt\r\n" + "SHA1 (with space/\xC3\xA4rger \xE6\x97\xA5\xE6\x9C\xAC.bin) = " +
            Hex(DigestAlgorithm::SHA1, big) + "\r\n\r\n" + Hex(DigestAlgorithm::MD5, "before") +
            " *changed.txt\r\n" + Hex(DigestAlgorithm::SHA256, "x") + "  gone\\missing.txt\r\n" +
            Hex(DigestAlgorithm::SHA512, "locked") + "  locked.bin\r\n" + "not a line\r\n" +
            Hex(DigestAlgorithm::MD5, "x").substr(2) + "  short.txt\r\n";
        // Returns the path of the written list, which the tests hand to Start or Edit1.
        return dir.File(name, list);
    }
    // The report expected for WriteList's list: one verdict per checksum line in list order, each
    // name as the list spells it ('/' and '\\' kept), then the counts line.
    static constexpr wchar_t kVerdicts[] =
        L"plain.txt: OK\r\n"
        L"with space/\u00e4rger \u65e5\u672c.bin: OK\r\n"
        L"changed.txt: FAILED\r\n"
        L"gone\\missing.txt: MISSING\r\n"
        L"locked.bin: UNREADABLE\r\n"
        L"2 OK, 1 FAILED, 1 MISSING, 1 UNREADABLE; lines that are no checksum lines: 2\r\n";

    TempDir dir;
    std::unique_ptr<testsupport::FileLock> lock;
    std::unique_ptr<TForm1> form;
};

// Each of these names is taken as a list when given at start. DialogAnswerer records every message
// box, so Seen() being empty proves that none appeared.
TEST_F(ChecksumLists, VerifiedFromTheCommandLine) {
    for (const wchar_t* name : {L"SHA256SUMS", L"list.SHA256", L"x.md5"}) {
        const std::wstring list = WriteList(name);
        DialogAnswerer boxes;
        TForm1& f = Start({list});
        // A list is verified once the window is there, from the message loop.
        for (int waited = 0; waited < 20000 && f.Memo1->Text().empty(); waited += 10) {
            Application->ProcessMessages();
            Sleep(10);
        }
        EXPECT_TRUE(boxes.Seen().empty()) << name;
        EXPECT_EQ(f.Memo1->Text(), kVerdicts) << name;
    }
    // Any other name: the list file itself is digested, as before.
    const std::wstring text = WriteList(L"list.txt");
    // list.txt is no list name, so the start digests the file instead: four report lines, the
    // first naming only the file, not its path.
    TForm1& f = Start({text});
    EXPECT_EQ(f.Memo1->Lines().Count(), 4);
    EXPECT_EQ(f.Memo1->Lines()[0], L"File: list.txt");
}

TEST_F(ChecksumLists, VerifiedWhenDroppedAndChecked) {
    const std::wstring list = WriteList(L"files.sha512");
    TForm1& f = Start();
    // A drop as the shell makes it: one wide name.
    const size_t bytes = sizeof(DROPFILES) + (list.size() + 2) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // pFiles is the offset of the names from the start of the structure; fWide marks them as
    // UTF-16.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    list.copy(reinterpret_cast<wchar_t*>(drop + 1), list.size());
    GlobalUnlock(memory);
    // The message is handed straight to AppMessage; it must be marked handled, and the dropped
    // name must land in Edit1 before Checksum is pressed.
    MSG msg{f.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0, 0, {}};
    bool handled = false;
    f.AppMessage(msg, handled);
    ASSERT_TRUE(handled);
    EXPECT_EQ(f.Edit1->Text(), list);
    f.BitBtn12Click(f.BitBtn12);
    EXPECT_EQ(f.Memo1->Text(), kVerdicts);
}

// Three files with no checksum line at all. Each must bring exactly one message box and leave
// Memo1's earlier text as it was.
TEST_F(ChecksumLists, ListsThatAreNoListsSaySo) {
    TForm1& f = Start();
    std::string binary(70000, '\0');
    for (size_t i = 0; i < binary.size(); ++i)
        binary[i] = char(i * 7 + 3);
    struct Case {
        const char* what;
        std::string bytes;
        const wchar_t* message;
    } cases[] = {
        {"empty", "", L"The file holds no checksum lines."},
        {"binary", binary, L"The file holds no checksum lines."},
        {"comments only", "# nothing\r\n\r\n", L"The file holds no checksum lines."},
    };
    for (const auto& c : cases) {
        // Memo1 is refilled before each case, so the check at the end of the loop shows that a
        // refused file leaves it untouched.
        f.Memo1->Lines().SetText(L"kept\r\n");
        f.Edit1->SetText(dir.File(L"bad.md5", c.bytes));
        DialogAnswerer boxes;
        f.BitBtn12Click(f.BitBtn12);
        ASSERT_EQ(boxes.Seen().size(), 1u) << c.what;
        EXPECT_EQ(boxes.Seen()[0].text, c.message) << c.what;
        EXPECT_EQ(f.Memo1->Text(), L"kept\r\n") << c.what;
    }
}

// A list as Notepad saves it in "Unicode" or "Unicode big endian".
std::string Utf16List(const std::wstring& text, bool bigEndian) {
    // Starts with the two-byte byte-order mark for the chosen order, then splits each 16-bit
    // wchar_t into two bytes; L'a' (0x61) gives 61 00 little endian and 00 61 big endian.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const wchar_t c : text) {
        const char high = char(c >> 8), low = char(c & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// Widens each char to one wchar_t as it stands, which keeps plain ASCII such as hex digests
// intact.
std::wstring Wide(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

// Lists as GNU's tools read them, and names Windows would change.
TEST_F(ChecksumLists, ReadAsGnuToolsReadThem) {
    // "b" and "dot" hold other bytes than their lookalikes " b" and "dot.", so a reader that
    // dropped the leading blank or the trailing dot would open the wrong file and report FAILED
    // instead of OK.
    dir.File(L"a", "A");
    dir.File(L"b", "other");
    dir.File(L" b", "B");
    dir.File(L"dot", "other");
    dir.Folder(L"sub");
    {
        // Only the \\?\ form keeps the dot at the end of the name.
        HANDLE h = CreateFileW((L"\\\\?\\" + dir.Path(L"dot.")).c_str(), GENERIC_WRITE, 0, nullptr,
                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(h, "D", 1, &written, nullptr);
        CloseHandle(h);
    }
    // The cases in order: after a one-blank first line, " b" keeps its blank and "*c" is a name,
    // not a binary marker; in two-column lists a one-blank line is not counted; tagged lines
    // decode from UTF-16 in either byte order; a leading '\\' marks an escaped name, and the
    // folder sub is UNREADABLE.
    const std::string md5A = Hex(DigestAlgorithm::MD5, "A"), md5B = Hex(DigestAlgorithm::MD5, "B");
    const std::wstring summary = L" UNREADABLE; lines that are no checksum lines: ";
    struct Case {
        const char* what;
        const wchar_t* name;
        std::string bytes;
        std::wstring verdicts;
    } cases[] = {
        {"one blank: the first line decides, the name keeps its blank", L"reversed.md5",
         md5A + " a\n" + md5B + "  b\n" + md5A + " *c\n",
         L"a: OK\r\n b: OK\r\n*c: MISSING\r\n2 OK, 0 FAILED, 1 MISSING, 0" + summary + L"0\r\n"},
        {"two columns: a one-blank line is no checksum line", L"gnu.md5",
         md5A + "  a\n" + md5B + " b\n",
         L"a: OK\r\n1 OK, 0 FAILED, 0 MISSING, 0" + summary + L"1\r\n"},
        {"OpenSSL 3's tags in a UTF-16 list", L"tags.sha256",
         Utf16List(L"SHA2-256(a)= " + Wide(Hex(DigestAlgorithm::SHA256, "A")) + L"\r\nMD5( b)= " +
                       Wide(md5B) + L"\r\nSHA2-512(\u00e4)= " +
                       Wide(Hex(DigestAlgorithm::SHA512, "B")) + L"\r\nSHA1(a)= " +
                       Wide(Hex(DigestAlgorithm::SHA1, "A")) + L"\r\n",
                   false),
         L"a: OK\r\n b: OK\r\n\u00e4: MISSING\r\na: OK\r\n3 OK, 0 FAILED, 1 MISSING, 0" + summary +
             L"0\r\n"},
        {"big endian", L"tags-be.sha256",
         Utf16List(L"SHA2-256(a)= " + Wide(Hex(DigestAlgorithm::SHA256, "A")), true),
         L"a: OK\r\n1 OK, 0 FAILED, 0 MISSING, 0" + summary + L"0\r\n"},
        {"line breaks shown escaped, a dot kept, a folder unreadable", L"names.md5",
         "\\" + md5A + "  new\\nline\\r\n" + Hex(DigestAlgorithm::MD5, "D") + "  dot.\n" + md5A +
             "  sub\n",
         L"\\new\\nline\\r: MISSING\r\ndot.: OK\r\nsub: UNREADABLE\r\n1 OK, 0 FAILED, 1 MISSING, "
         L"1" +
             summary + L"0\r\n"},
    };
    // One window serves every case; each case rewrites its list and presses Checksum.
    TForm1& f = Start();
    for (const Case& c : cases) {
        f.Edit1->SetText(dir.File(c.name, c.bytes));
        DialogAnswerer boxes;
        f.BitBtn12Click(f.BitBtn12);
        EXPECT_TRUE(boxes.Seen().empty()) << c.what;
        EXPECT_EQ(f.Memo1->Text(), c.verdicts) << c.what;
    }
}

// SFV lines carry the CRC32 in upper-case hex, so the hex from Hex is raised byte by byte.
std::string Upper(std::string text) {
    for (char& c : text)
        c = char(toupper(c));
    return text;
}

// SFV lists and b3sum's lists, told by their names: the same verdicts as
// any list's. In B3SUMS the 64 digits are BLAKE3's (as SHA-256's every file
// would fail), in an SFV list ';' starts a comment.
TEST_F(ChecksumLists, SfvAndB3sumListsAreVerified) {
    const std::string big(3u << 20, 'q');
    // Builds WriteList's five entries for one algorithm, with line choosing the layout, so the
    // verdicts are those of kVerdicts again.
    auto lines = [&](DigestAlgorithm a, auto line) {
        return line(Hex(a, "hello world"), "plain.txt") +
               line(Hex(a, big), "with space/\xC3\xA4rger \xE6\x97\xA5\xE6\x9C\xAC.bin") +
               line(Hex(a, "before"), "changed.txt") + line(Hex(a, "x"), "gone\\missing.txt") +
               line(Hex(a, "locked"), "locked.bin");
    };
    // SFV layout: name, blank, upper-case CRC32. The two ';' lines are comments and not counted,
    // so only "not a line" is counted.
    const std::string sfv = "; made by a tool\r\n;\r\n" +
                            lines(DigestAlgorithm::CRC32,
                                  [](std::string hex, const char* name) {
                                      return std::string(name) + " " + Upper(hex) + "\r\n";
                                  }) +
                            "not a line\r\n";
    // Here ';' starts no comment, so "; no comment here" is the one line counted; the tagged CRC32
    // line is verified too and adds a sixth verdict, plain.txt: OK.
    const std::string b3 =
        lines(DigestAlgorithm::BLAKE3,
              [](std::string hex, const char* name) { return hex + "  " + name + "\n"; }) +
        "; no comment here\n" +
        "CRC32 (plain.txt) = " + Hex(DigestAlgorithm::CRC32, "hello world") + "\n";
    const std::wstring verdicts = std::wstring(kVerdicts);
    const std::wstring summary =
        L"2 OK, 1 FAILED, 1 MISSING, 1 UNREADABLE; lines that are no checksum lines: ";
    // The five verdict lines of kVerdicts, without its counts line.
    const std::wstring body = verdicts.substr(0, verdicts.find(L"2 OK"));
    struct Case {
        const wchar_t* name;
        std::string bytes;
        std::wstring verdicts;
    } cases[] = {
        {L"release.sfv", sfv, body + summary + L"1\r\n"},
        {L"RELEASE.SFV", sfv, body + summary + L"1\r\n"},
        {L"B3SUMS", b3, body + L"plain.txt: OK\r\n3" + summary.substr(1) + L"1\r\n"},
        {L"files.b3", b3, body + L"plain.txt: OK\r\n3" + summary.substr(1) + L"1\r\n"},
        {L"files.blake3", b3, body + L"plain.txt: OK\r\n3" + summary.substr(1) + L"1\r\n"},
    };
    TForm1& f = Start();
    for (const Case& c : cases) {
        f.Edit1->SetText(dir.File(c.name, c.bytes));
        DialogAnswerer boxes;
        f.BitBtn12Click(f.BitBtn12);
        EXPECT_TRUE(boxes.Seen().empty()) << c.name;
        EXPECT_EQ(f.Memo1->Text(), c.verdicts) << c.name;
    }
}

// Returns the sorted names in the folder, without "." and ".."; empty when the folder cannot be
// listed.
std::vector<std::wstring> FolderNames(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

// A saved list replaces its file whole, through a temporary file of its own:
// a user's file named like the target plus ".new" is no such file.
TEST(ReplacingAFile, TouchesNoOtherFileOfTheFolder) {
    TempDir dir;
    const std::wstring target = dir.File(L"list.md5", "old list");
    dir.File(L"list.md5.new", "the user's own");
    ReplaceFileBytes(target, "fresh list");
    EXPECT_EQ(ReadBytes(target), "fresh list");
    EXPECT_EQ(ReadBytes(dir.Path(L"list.md5.new")), "the user's own");
    // The target does not exist yet, so it is created.
    ReplaceFileBytes(dir.Path(L"new.sha1"), "made");
    EXPECT_EQ(ReadBytes(dir.Path(L"new.sha1")), "made");
    // Only the three files are there: no temporary file is left, and list.md5.new still holds the
    // user's bytes.
    EXPECT_EQ(FolderNames(dir.Path()),
              (std::vector<std::wstring>{L"list.md5", L"list.md5.new", L"new.sha1"}));
    // A failure leaves the target and no temporary file behind.
    dir.Folder(L"taken");
    // A folder stands where the file should go, so the replace throws ReportWriteError and the
    // folder holds the same names as before.
    EXPECT_THROW(ReplaceFileBytes(dir.Path(L"taken"), "x"), ReportWriteError);
    EXPECT_EQ(FolderNames(dir.Path()),
              (std::vector<std::wstring>{L"list.md5", L"list.md5.new", L"new.sha1", L"taken"}));
}

std::wstring UnixPath(const std::wstring& path);

// Runs a Linux command from inside Wine (Wine starts Unix programs given by
// their Unix path) and returns its exit status. Wine hands back no exit code
// of a Unix process, so the command leaves its status in a file.
int RunUnix(const TempDir& dir, const std::wstring& command) {
    // The old status file is deleted first so that it cannot be read as this run's answer. The
    // shell writes the number to status.tmp and then renames it, so the status file only appears
    // once it is complete.
    const std::wstring status = dir.Path(L"status");
    DeleteFileW(status.c_str());
    // The whole command runs inside double quotes for sh -c, with each path in single quotes.
    std::wstring line = L"/bin/sh -c \"" + command + L"; echo $? > '" + UnixPath(status) +
                        L".tmp' && mv '" + UnixPath(status) + L".tmp' '" + UnixPath(status) +
                        L"'\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return -1;
    // Both handles are closed at once: only the status file reports the outcome.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // Polls for 60 s in 50 ms steps; ReadBytes gives "<missing>" while the file is absent. Returns
    // -1 when no status arrives or the process cannot start.
    for (int waited = 0; waited < 60000; waited += 50) {
        const std::string text = ReadBytes(status);
        if (text != "<missing>")
            return std::atoi(text.c_str());
        Sleep(50);
    }
    return -1;
}

// Looks up wine_get_unix_file_name at run time and returns an empty path when kernel32 has no such
// export. The buffer the call returns is freed on the process heap, and its bytes are widened one
// by one.
std::wstring UnixPath(const std::wstring& path) {
    using Convert = char*(CDECL*)(const wchar_t*);
    auto convert = reinterpret_cast<Convert>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!convert)
        return {};
    char* unix = convert(path.c_str());
    std::string narrow = unix ? unix : "";
    HeapFree(GetProcessHeap(), 0, unix);
    return std::wstring(narrow.begin(), narrow.end());
}

TEST_F(ChecksumLists, AScanSavedAsListsThatGnuToolsAccept) {
    TForm1& f = Start();
    // Releasing locked.bin leaves held.bin as the only unreadable file, which the message expects
    // once per save.
    lock.reset();
    const std::wstring unreadable = dir.File(L"sub\\held.bin", "held");
    testsupport::FileLock held(unreadable);
    // The scripted dialog replaces SaveDialog1, and each case sets its answer and the type entry
    // to choose.
    auto* dialog = new ScriptedDialog<TSaveDialog>(&f);
    f.SaveDialog1 = dialog;
    f.Edit5->SetText(dir.Path());
    f.Edit6->SetText(L"*.*");
    f.CheckBox2->SetChecked(true);
    f.AlsoSha256Box->SetChecked(true); // SHA-256 comes from the scan, MD5 is computed too
    f.BitBtn11Click(f.BitBtn11);
    ASSERT_FALSE(f.Memo2->Text().empty());

    struct Case {
        std::wstring name;
        int type; // the dialog's type entry chosen
        std::wstring saved;
        const wchar_t* tool; // the command that checks the list
    } cases[] = {
        {dir.Path(L"out.sha256"), 1, dir.Path(L"out.sha256"), L"sha256sum --strict -c"},
        {dir.Path(L"out.md5"), 1, dir.Path(L"out.md5"), L"md5sum --strict -c"},
        {dir.Path(L"typed"), 6, dir.Path(L"typed.sha512"), L"sha512sum --strict -c"}, // type only
        {dir.Path(L"out.SHA1"), 2, dir.Path(L"out.SHA1"), L"sha1sum --strict -c"},
        {dir.Path(L"out.sfv"), 1, dir.Path(L"out.sfv"), L"rhash --skip-ok -c"},
        {dir.Path(L"typed"), 7, dir.Path(L"typed.sfv"), L"rhash --skip-ok -c"},
        {dir.Path(L"out.b3"), 2, dir.Path(L"out.b3"), L"b3sum --quiet -c"},
        {dir.Path(L"typed"), 8, dir.Path(L"typed.b3"), L"b3sum --quiet -c"},
        {dir.Path(L"out.blake3"), 1, dir.Path(L"out.blake3"), L"b3sum --quiet -c"},
    };
    // When the name has an extension, it decides the list's kind, whatever type entry is chosen;
    // "typed" has none, so it gets the chosen type's extension.
    for (const auto& c : cases) {
        dialog->answer = c.name;
        dialog->chooseType = DWORD(c.type);
        DialogAnswerer boxes;
        f.BitBtn6Click(f.BitBtn6);
        // The one unreadable file is left out, and the user told.
        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_EQ(boxes.Seen()[0].text,
                  L"Files left out of the list because they could not be read: 1");
        const std::string list = ReadBytes(c.saved);
        // The saved list has LF line ends only, no UTF-8 byte-order mark and '/' in names, as the
        // strict checks need.
        EXPECT_EQ(list.find('\r'), std::string::npos);
        EXPECT_EQ(list.find("\xEF\xBB\xBF"), std::string::npos);
        EXPECT_NE(list.find("with space/\xC3\xA4rger"), std::string::npos) << list;
        EXPECT_EQ(list.find("held.bin"), std::string::npos);
        const std::wstring folder = UnixPath(dir.Path());
        ASSERT_FALSE(folder.empty());
        // The tool runs in the scanned folder so that the list's relative names resolve; exit
        // status 0 means every line checked out.
        EXPECT_EQ(RunUnix(dir, L"cd '" + folder + L"' && " + c.tool + L" '" + UnixPath(c.saved) +
                                   L"' >/dev/null"),
                  0)
            << std::string(c.tool, c.tool + wcslen(c.tool)) << "\n"
            << list;
    }
    f.AlsoSha256Box->SetChecked(false);
}

} // namespace
