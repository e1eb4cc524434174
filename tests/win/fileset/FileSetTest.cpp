// Files given together on File Hash, in this process: the command line, a
// drop, another start's hand-over, the start's window before a long digest,
// and the set saved as a report or a checksum list.
#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <functional>
#include <gtest/gtest.h>

#include "FileFixtures.h"
#include "ScriptedDialog.h"
#include "WinTestSupport.h"
#include "app/Unit1.h"
#include "app/uAbout.h"
#include "pages/FileSet.h"
#include "shell/StartCommand.h"

namespace {

using testsupport::TempDir;

bool PumpUntil(const std::function<bool()>& done, DWORD ms = 20000) {
    const ULONGLONG end = GetTickCount64() + ms;
    while (!done()) {
        if (GetTickCount64() > end)
            return false;
        Application->ProcessMessages();
        Sleep(5);
    }
    return true;
}

std::string Narrow(const std::wstring& w) {
    std::string s;
    for (wchar_t c : w)
        s += c < 128 ? char(c) : '?';
    return s;
}

std::string ReadBytes(const std::wstring& path) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string bytes;
    char piece[4096];
    DWORD got = 0;
    while (ReadFile(h, piece, sizeof piece, &got, nullptr) && got > 0)
        bytes.append(piece, got);
    CloseHandle(h);
    return bytes;
}

class FileSet : public testing::Test {
  protected:
    void TearDown() override { Destroy(); }
    void Create(std::vector<std::wstring> arguments = {}) {
        StartArguments = std::move(arguments);
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
    }
    void Destroy() {
        delete Form2;
        delete Form1;
        Application->ProcessMessages();
        StartArguments.clear();
    }
    // What the Checksum button shows for the file alone.
    std::wstring SingleBlock(const std::wstring& path) {
        Form1->Edit1->SetText(path);
        Form1->BitBtn12Click(Form1->BitBtn12);
        return Form1->Memo1->Text();
    }
    TempDir dir;
};

TEST_F(FileSet, ArgumentsEachGetTheBlockOfASingleFileInOrder) {
    const std::wstring a = dir.File(L"a.txt", "abc");
    const std::wstring b = dir.File(L"with blanks \x65E5.bin", "hello world");
    const std::wstring c = dir.File(L"empty", "");
    const std::wstring folder = dir.Folder(L"sub");
    const std::wstring inFolder = dir.File(L"sub\\inner.txt", "inner");
    dir.File(L"sub\\deeper\\not listed.txt", "no recursion"); // the page's recursion is off
    Create();
    const std::wstring blockA = SingleBlock(a), blockB = SingleBlock(b), blockC = SingleBlock(c),
                       blockInner = SingleBlock(inFolder);
    Destroy();

    struct Case {
        std::vector<std::wstring> arguments;
        std::wstring expected;
    } cases[] = {
        {{a}, blockA}, // one file: today's text, byte for byte
        {{a, b, c}, blockA + L"\r\n" + blockB + L"\r\n" + blockC},
        {{c, folder, a}, blockC + L"\r\n" + blockInner + L"\r\n" + blockA},
    };
    for (const auto& t : cases) {
        Create(t.arguments);
        ASSERT_TRUE(PumpUntil([&] { return Form1->Memo1->Text() == t.expected; }))
            << Narrow(Form1->Memo1->Text()) << "\n---expected---\n"
            << Narrow(t.expected);
        EXPECT_EQ(Form1->Edit1->Text(),
                  t.arguments.front() == folder ? inFolder : t.arguments.front());
        Destroy();
    }
}

TEST_F(FileSet, ALongDigestAtStartComesAfterTheWindow) {
    const std::wstring big = dir.Path(L"big.bin");
    ASSERT_TRUE(testsupport::MakeSparseFile(big, 256ull << 20, 'Q'));
    Create({big});
    // Nothing was digested while the window was made; it follows from the
    // message loop, with the progress in the status bar.
    EXPECT_EQ(Form1->Memo1->Text(), L"");
    Form1->Show();
    ASSERT_TRUE(PumpUntil(
        [] {
            return Form1->Memo1->Text().find(L"MD5") != std::wstring::npos ||
                   Form1->Memo1->Lines().Count() >= 4;
        },
        120000));
    const std::wstring shown = Form1->Memo1->Text();
    EXPECT_NE(shown.find(L" big.bin\r\n"), std::wstring::npos) << Narrow(shown);
    EXPECT_NE(shown.find(L" 268435456 bytes\r\n"), std::wstring::npos) << Narrow(shown);
    Form1->Hide();
}

// Presses Escape once the digest shows its progress; the digest's own loop
// runs this timer.
bool escapePressed = false;
void CALLBACK EscapeWhenRunning(HWND, UINT, UINT_PTR id, DWORD) {
    if (!Form1 || Form1->StatusBar1->PanelText(0).find(L"%") == std::wstring::npos)
        return;
    KillTimer(nullptr, id);
    escapePressed = true;
    PostMessageW(Form1->Edit1->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
}

TEST_F(FileSet, EscapeEndsALongSetAndLeavesTheBox) {
    const std::wstring big = dir.Path(L"big.bin");
    ASSERT_TRUE(testsupport::MakeSparseFile(big, 2ull << 30, 'Q'));
    const std::wstring small = dir.File(L"small.txt", "abc");
    Create({small, big});
    Form1->Show();
    Form1->Memo1->SetText(L"kept");
    escapePressed = false;
    SetTimer(nullptr, 0, 50, EscapeWhenRunning);
    ASSERT_TRUE(PumpUntil([] { return escapePressed; }, 60000));
    Application->ProcessMessages();
    // The status bar has its text back, and the box what it held.
    EXPECT_EQ(Form1->StatusBar1->PanelText(0), L"Freeware by Velmora");
    EXPECT_EQ(Form1->Memo1->Text(), L"kept");
    Form1->Hide();
}

// A shell drop of wide paths, as the shell posts it.
HDROP MakeDrop(const std::vector<std::wstring>& paths) {
    size_t chars = 1;
    for (auto& p : paths)
        chars += p.size() + 1;
    HGLOBAL mem = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto drop = static_cast<DROPFILES*>(GlobalLock(mem));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    auto out = reinterpret_cast<wchar_t*>(drop + 1);
    for (auto& p : paths) {
        p.copy(out, p.size());
        out += p.size() + 1;
    }
    GlobalUnlock(mem);
    return static_cast<HDROP>(mem);
}

TEST_F(FileSet, SeveralDroppedFilesAreAllDigested) {
    const std::wstring a = dir.File(L"a.txt", "abc");
    const std::wstring b = dir.File(L"b.txt", "def");
    Create();
    const std::wstring expected = SingleBlock(a) + L"\r\n" + SingleBlock(b);
    Form1->Memo1->SetText(L"");
    Form1->PageControl1->SetActivePageIndex(2);
    Form1->Show();
    PostMessageW(Form1->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({a, b})), 0);
    ASSERT_TRUE(PumpUntil([&] { return Form1->Memo1->Text() == expected; }))
        << Narrow(Form1->Memo1->Text());
    EXPECT_EQ(Form1->PageControl1->ActivePageIndex(), 0);
    Form1->Hide();
}

LRESULT SendHandOver(HWND window, const std::vector<uint8_t>& bytes, ULONG_PTR tag) {
    COPYDATASTRUCT data{};
    data.dwData = tag;
    data.cbData = DWORD(bytes.size());
    data.lpData = const_cast<uint8_t*>(bytes.data());
    return SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

TEST_F(FileSet, HandedOverFilesJoinTheSetShown) {
    const std::wstring a = dir.File(L"a.txt", "abc");
    const std::wstring b = dir.File(L"b.txt", "def");
    const std::wstring c = dir.File(L"c.txt", "ghi");
    Create();
    const std::wstring blockA = SingleBlock(a), blockB = SingleBlock(b), blockC = SingleBlock(c);
    Destroy();
    Create({a});
    Form1->Show();
    EXPECT_EQ(Form1->Memo1->Text(), blockA);
    // Bytes that are no hand-over are refused and change nothing.
    EXPECT_EQ(SendHandOver(Form1->Handle(), EncodeHandOver({b}), 1234), FALSE);
    EXPECT_EQ(SendHandOver(Form1->Handle(), {1, 2, 3}, kHandOverTag), FALSE);
    // Two starts, one after the other: both join the first file.
    EXPECT_EQ(SendHandOver(Form1->Handle(), EncodeHandOver({b}), kHandOverTag), TRUE);
    EXPECT_EQ(SendHandOver(Form1->Handle(), EncodeHandOver({c}), kHandOverTag), TRUE);
    const std::wstring all = blockA + L"\r\n" + blockB + L"\r\n" + blockC;
    ASSERT_TRUE(PumpUntil([&] { return Form1->Memo1->Text() == all; }))
        << Narrow(Form1->Memo1->Text());
    // The box changed by the user: the next start shows its own file alone.
    Form1->Memo1->SetText(L"edited");
    EXPECT_EQ(SendHandOver(Form1->Handle(), EncodeHandOver({b}), kHandOverTag), TRUE);
    ASSERT_TRUE(PumpUntil([&] { return Form1->Memo1->Text() == blockB; }))
        << Narrow(Form1->Memo1->Text());
    Form1->Hide();
}

TEST_F(FileSet, ASetIsSavedAsAReportOrAChecksumList) {
    const std::wstring a = dir.File(L"a.txt", "abc");
    const std::wstring b = dir.File(L"sub\\b.txt", "hello world");
    TempDir elsewhere;
    const std::wstring outside = elsewhere.File(L"o.txt", "");
    Create({a, b, outside});
    ASSERT_TRUE(PumpUntil([] { return Form1->Memo1->Lines().Count() >= 14; }));
    auto* dialog = new ScriptedDialog<TSaveDialog>(Form1);
    Form1->SaveDialog1 = dialog;

    dialog->answer = dir.Path(L"list.md5");
    Form1->BitBtn1Click(Form1->BitBtn1);
    std::string outsideName;
    for (wchar_t ch : outside)
        outsideName += ch == L'\\' ? '/' : char(ch);
    EXPECT_EQ(ReadBytes(dir.Path(L"list.md5")), "900150983cd24fb0d6963f7d28e17f72  a.txt\n"
                                                "5eb63bbbe01eeed093cb22bb8f5acdc3  sub/b.txt\n"
                                                "d41d8cd98f00b204e9800998ecf8427e  " +
                                                    outsideName + "\n");
    EXPECT_NE(dialog->filter.find(L"(*.sha256)"), std::wstring::npos);

    // SHA-1 was not computed: the files are read again for it.
    dialog->answer = dir.Path(L"typed");
    dialog->chooseType = 4; // SHA-1 list
    Form1->BitBtn1Click(Form1->BitBtn1);
    EXPECT_EQ(ReadBytes(dir.Path(L"typed.sha1")).substr(0, 48),
              "a9993e364706816aba3e25717850c26c9cd0d89d  a.txt\n");

    // A text report holds the whole box.
    dialog->chooseType = 0;
    dialog->answer = dir.Path(L"report.txt");
    Form1->BitBtn1Click(Form1->BitBtn1);
    const std::string report = ReadBytes(dir.Path(L"report.txt"));
    EXPECT_EQ(report.rfind(Narrow(Form1->Memo1->Text()), 0), 0u) << report;
    EXPECT_NE(report.find("*File generated by Quillsum*"), std::string::npos);
}

} // namespace

namespace {

void CopyText(const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto* chars = static_cast<wchar_t*>(GlobalLock(memory));
    text.copy(chars, text.size());
    chars[text.size()] = L'\0';
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

// What the page says about the clipboard: empty while the label is hidden.
std::wstring Verdict() {
    return Form1->ClipboardLabel->Visible() ? Form1->ClipboardLabel->Caption() : L"";
}

void Activate() {
    SendMessageW(Form1->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
}

} // namespace

TEST_F(FileSet, TheDigestOnTheClipboardIsJudged) {
    const std::wstring a = dir.File(L"a.txt", "abc");
    const std::wstring b = dir.File(L"b.txt", "hello world");
    Create();
    Form1->Show();
    // A digest on the clipboard before the Checksum: judged when it is shown.
    CopyText(L"  900150983CD24FB0D6963F7D28E17F72\r\n");
    const std::wstring block = SingleBlock(a);
    EXPECT_EQ(Verdict(), L"Matches the clipboard (MD5).");
    // Copied while the window was elsewhere: judged when it comes back.
    CopyText(L"d41d8cd98f00b204e9800998ecf8427e *other.bin");
    Activate();
    EXPECT_EQ(Verdict(), L"Does not match the clipboard.");
    // No digest there: nothing is said, and the box stays as it was.
    CopyText(L"some words");
    Activate();
    EXPECT_EQ(Verdict(), L"");
    EXPECT_EQ(Form1->Memo1->Text(), block);
    // The box edited: its digests are no longer what it shows.
    CopyText(L"900150983cd24fb0d6963f7d28e17f72");
    Form1->Memo1->SetText(L"typed");
    Activate();
    EXPECT_EQ(Verdict(), L"");
    // Several files: the one that matches is named.
    Form1->AlsoSha256Box->SetChecked(true);
    CopyText(L"SHA256 (b.txt) = "
             L"b94d27b9934d3e08a52e52d7da7dabfac484efe37a5380ee9088f7ace2efcde9");
    Form1->TakeFiles({a, b});
    ASSERT_TRUE(PumpUntil([] { return Form1->Memo1->Lines().Count() >= 11; }));
    EXPECT_EQ(Verdict(), L"b.txt matches the clipboard (SHA-256).");
    Form1->AlsoSha256Box->SetChecked(false);
    Form1->Hide();
}
