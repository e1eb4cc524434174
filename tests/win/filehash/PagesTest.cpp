// The File Hash and String Hash pages driven through the real main window:
// result lines, messages, report files.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "MainWindow.h"
#include "ScriptedDialog.h"
#include "TestFiles.h"
#include "WinTestSupport.h"
#include "app/Unit1.h"
#include "pages/Report.h"

namespace {

using testsupport::SeenDialog;

class Pages : public testing::Test {
  protected:
    // The main window is created once for the suite, and every test works on the same Form1, so
    // SetUp resets what the tests change.
    static void SetUpTestSuite() { testsupport::MainWindow(); }
    void SetUp() override {
        // Known texts go into the language slots the handlers read, so boxes and result lines
        // compare with fixed strings.
        form = Form1;
        const std::pair<int, const wchar_t*> texts[] = {
            {33, L"Enter a text."}, {35, L"File:"},          {36, L"Size:"},
            {37, L"Publisher:"},    {38, L"MD5:"},           {39, L"Save the report"},
            {43, L"Unreadable."},   {101, L"No such file."}, {104, L"Nothing to save."},
        };
        for (const auto& [slot, text] : texts)
            LanguageTexts[slot] = text;
        // Scripted dialogs replace the form's open and save dialogs, so Browse and Save never show
        // a system dialog; each test gets fresh ones with an empty answer, which cancels.
        openDialog = new ScriptedDialog<TOpenDialog>(form);
        saveDialog = new ScriptedDialog<TSaveDialog>(form);
        form->OpenDialog1 = openDialog;
        form->SaveDialog1 = saveDialog;
        form->Edit1->SetText(L"");
        form->Memo1->Lines().Clear();
    }

    // Runs a handler and returns the message box it showed, if any.
    template <typename F> SeenDialog Run(F handler, std::function<std::wstring()> probe = {}) {
        // The answerer starts before the handler, so a modal box the handler shows is found,
        // recorded and dismissed while the handler waits; First gives the first box seen, with
        // shown false if there was none.
        testsupport::DialogAnswerer watcher({.probe = std::move(probe)});
        handler();
        return watcher.First();
    }
    SeenDialog Checksum(const std::wstring& path) {
        form->Edit1->SetText(path);
        return Run([&] { form->BitBtn12Click(form->BitBtn12); });
    }

    TForm1* form = nullptr;
    ScriptedDialog<TOpenDialog>* openDialog = nullptr;
    ScriptedDialog<TSaveDialog>* saveDialog = nullptr;
    TempDir dir;
};

TEST_F(Pages, ChecksumShowsFourLabelledLines) {
    // The file is opened with no sharing, so while this handle is open the page cannot read it and
    // its MD5 line shows the text of slot 43.
    const std::wstring locked = dir.File(L"locked.bin", "secret");
    HANDLE lock = CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    struct Case {
        std::wstring path;
        std::wstring lines;
    } cases[] = {
        {dir.File(L"a b.txt", "hello world"),
         L"File: a b.txt\r\nSize: 11 bytes\r\nPublisher: Unknown\r\n"
         L"MD5: 5eb63bbbe01eeed093cb22bb8f5acdc3\r\n"},
        {dir.File(L"empty.dat", ""), L"File: empty.dat\r\nSize: 0 bytes\r\nPublisher: Unknown\r\n"
                                     L"MD5: d41d8cd98f00b204e9800998ecf8427e\r\n"},
        {locked,
         L"File: locked.bin\r\nSize: 6 bytes\r\nPublisher: Unknown\r\nMD5: Unreadable.\r\n"},
    };
    for (const auto& c : cases) {
        // Each case starts from a stale memo, so equality shows that the result replaces the old
        // lines instead of adding to them.
        form->Memo1->Lines().SetText(L"previous result\r\n");
        EXPECT_FALSE(Checksum(c.path).shown);
        EXPECT_EQ(form->Memo1->Text(), c.lines);
    }
    // A language file without the unreadable-file text still says so.
    LanguageTexts[43] = L"";
    EXPECT_FALSE(Checksum(locked).shown);
    EXPECT_EQ(form->Memo1->Lines()[3],
              L"MD5: The file could not be read (it may be locked or access is denied).");
    CloseHandle(lock);

    // A library placed beside the test program; its publisher line keeps its leading and trailing
    // blanks, and the result still has exactly four lines.
    const std::wstring dll = ExeFolder() + L"vi_padded.dll";
    Checksum(dll);
    EXPECT_EQ(form->Memo1->Lines()[2], L"Publisher:   Lindqvist & S\u00F6hne  ");
    EXPECT_EQ(form->Memo1->Lines().Count(), 4);
}

TEST_F(Pages, ChecksumOfNoExistingFileWarnsAndClearsTheResults) {
    // The lines of the file before must not stand under the new path, ready
    // to be saved as its report.
    for (const std::wstring& path :
         {std::wstring(), dir.Path(L"missing.txt"), L"\"" + dir.Path(L"missing.txt") + L"\""}) {
        form->Memo1->Lines().SetText(L"File: earlier.txt\r\n");
        const SeenDialog box = Checksum(path);
        EXPECT_TRUE(box.shown);
        EXPECT_EQ(box.caption, L"Error");
        EXPECT_EQ(box.text, L"No such file.");
        EXPECT_TRUE(box.warningIcon);
        EXPECT_EQ(form->Memo1->Text(), L"");
    }
}

TEST_F(Pages, AFolderIsOfferedToFolderScan) {
    const std::wstring folder = dir.Path(L"sub");
    CreateDirectoryW(folder.c_str(), nullptr);
    dir.File(L"sub\\x.txt", "hello world");
    LanguageTexts[kFolderGivenToFileHashSlot] = L"A folder. Scan it?";
    LanguageTexts[102] = L"Finished.";
    form->Memo2->Lines().Clear();
    struct Case {
        const char* what;
        int button;
        int page;     // the page on show afterwards
        bool scanned; // the folder's file is listed on Folder Scan
    } cases[] = {{"No", IDNO, 0, false}, {"Yes", IDYES, 1, true}};
    for (const Case& c : cases) {
        form->PageControl1->SetActivePageIndex(0);
        form->Memo1->Lines().SetText(L"File: earlier.txt\r\n");
        form->Edit1->SetText(L"\"" + folder + L"\"");
        // The answerer presses the case's button, No or Yes, on the box instead of OK.
        testsupport::DialogAnswerer watcher({.button = c.button});
        form->BitBtn12Click(form->BitBtn12);
        const SeenDialog box = watcher.First();
        EXPECT_TRUE(box.shown) << c.what;
        EXPECT_EQ(box.text, L"A folder. Scan it?") << c.what;
        EXPECT_TRUE(box.yesNo) << c.what;
        EXPECT_EQ(form->Memo1->Text(), L"") << c.what;
        EXPECT_EQ(form->PageControl1->ActivePageIndex(), c.page) << c.what;
        EXPECT_EQ(form->Memo2->Text().find(L"x.txt") != std::wstring::npos, c.scanned) << c.what;
        // Only Yes runs Folder Scan, and it gets the folder without the quotes typed on File Hash.
        if (c.scanned) {
            EXPECT_EQ(form->Edit5->Text(), folder) << c.what;
        }
    }
    // The slot is emptied again so that no other test meets this box.
    LanguageTexts[kFolderGivenToFileHashSlot] = L"";
    form->PageControl1->SetActivePageIndex(0);
}

TEST_F(Pages, PathsArePastedWithQuotesAndBlanks) {
    const std::wstring file = dir.File(L"a b.txt", "hello world");
    const std::wstring lines = L"File: a b.txt\r\nSize: 11 bytes\r\nPublisher: Unknown\r\n"
                               L"MD5: 5eb63bbbe01eeed093cb22bb8f5acdc3\r\n";
    for (const std::wstring& typed :
         {L"\"" + file + L"\"", L"  \"" + file + L"\"  \r\n", file + L"   ", L"\t" + file}) {
        form->Memo1->Lines().Clear();
        EXPECT_FALSE(Checksum(typed).shown);
        EXPECT_EQ(form->Memo1->Text(), lines) << "no quote and no blank in the result";
    }
}

TEST_F(Pages, BrowseClearsTheResultsOnlyWhenAFileIsChosen) {
    form->Edit1->SetText(L"C:\\old.txt");
    form->Memo1->Lines().SetText(L"old result\r\n");
    // The open dialog's answer is still empty, so it cancels and neither box may change.
    form->BitBtn2Click(form->BitBtn2); // cancelled
    EXPECT_EQ(form->Edit1->Text(), L"C:\\old.txt");
    EXPECT_EQ(form->Memo1->Text(), L"old result\r\n");

    openDialog->answer = L"C:\\data\\new file.bin";
    form->BitBtn2Click(form->BitBtn2);
    EXPECT_EQ(form->Edit1->Text(), L"C:\\data\\new file.bin");
    EXPECT_EQ(form->Memo1->Text(), L"");
    // An empty filter and title show that the open dialog was run with neither set.
    EXPECT_EQ(openDialog->filter, L"");
    EXPECT_EQ(openDialog->title, L"");
}

TEST_F(Pages, SaveReportAppendsReportsByteForByte) {
    const std::wstring file = dir.File(L"hello.txt", "hello world");
    Checksum(file);
    // With no default extension, the report is written to exactly this path, which ReadBytes opens
    // below.
    const std::wstring report = dir.Path(L"report"); // typed without an extension
    saveDialog->answer = report;
    EXPECT_FALSE(Run([&] { form->BitBtn1Click(form->BitBtn1); }).shown);
    EXPECT_EQ(saveDialog->title, L"Save the report");
    EXPECT_EQ(saveDialog->filter, L"Text File (*.txt)|*.txt|Log File (*.log)|*.log|");
    EXPECT_EQ(saveDialog->filterIndex, 1u);
    EXPECT_EQ(saveDialog->defaultExt, L"");

    form->Memo1->Lines().SetText(L"typed by hand");
    // A second save, with text typed by hand, goes to the same answer; afterwards the file holds
    // both reports one after the other, each followed by the same trailer.
    form->BitBtn1Click(form->BitBtn1);

    const std::string one = "File: hello.txt\r\nSize: 11 bytes\r\nPublisher: Unknown\r\n"
                            "MD5: 5eb63bbbe01eeed093cb22bb8f5acdc3\r\n"
                            "\r\n*File generated by Quillsum*\r\nhttps://www.velmora.example/\r\n";
    const std::string two = "typed by hand\r\n*File generated by Quillsum*\r\n"
                            "https://www.velmora.example/\r\n";
    // Compared as raw bytes, so line endings and the order of the two reports both count.
    EXPECT_EQ(ReadBytes(report), one + two);
}

TEST_F(Pages, SaveReportProblemsAreReported) {
    // An empty box: the message, and no dialog.
    const SeenDialog empty = Run([&] { form->BitBtn1Click(form->BitBtn1); });
    EXPECT_EQ(empty.text, L"Nothing to save.");
    EXPECT_TRUE(empty.warningIcon);
    // A count of zero proves the save dialog was never run for an empty memo.
    EXPECT_EQ(saveDialog->runs, 0);

    // A file that cannot be written: the default error report names it, the
    // click returns normally, and the file keeps its content.
    form->Memo1->Lines().SetText(L"result\r\n");
    const std::wstring busy = dir.File(L"busy.txt", "earlier report\r\n");
    // Opened with no sharing, so the report cannot be written while this handle is open.
    HANDLE exclusive =
        CreateFileW(busy.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    saveDialog->answer = busy;
    // The click goes through the button's window message instead of a direct handler call, and Run
    // records the box that follows.
    const SeenDialog failed = Run([&] { SendMessageW(form->BitBtn1->Handle(), BM_CLICK, 0, 0); });
    CloseHandle(exclusive);
    EXPECT_EQ(failed.caption, L"Quillsum");
    EXPECT_TRUE(failed.stopIcon);
    EXPECT_NE(failed.text.find(busy), std::wstring::npos)
        << std::string(failed.text.begin(), failed.text.end());
    // The locked file must still hold its earlier content.
    EXPECT_EQ(ReadBytes(busy), "earlier report\r\n");
}

TEST_F(Pages, StringHashDigestsTheTextAsTyped) {
    struct Case {
        std::wstring text;
        std::wstring digest;
    } cases[] = {
        {L"hello world", L"5eb63bbbe01eeed093cb22bb8f5acdc3"},
        {L" ", L"7215ee9c7d9dc229d2921a40e899ec5f"},
        {L"Hello world", L"3e25960a79dbc69b674cd4ec67a72c62"},
    };
    for (const auto& c : cases) {
        form->Edit3->SetText(c.text);
        EXPECT_FALSE(Run([&] { form->BitBtn4Click(form->BitBtn4); }).shown);
        EXPECT_EQ(form->Edit2->Text(), c.digest);
    }

    // Empty text: the old digest is gone before the stop-icon message shows.
    form->Edit3->SetText(L"");
    // The probe captures only the handle and calls GetWindowTextW from the watcher thread; that
    // sends WM_GETTEXT to the UI thread, which answers it from the message box's loop.
    HWND edit2 = form->Edit2->Handle();
    const SeenDialog box = Run([&] { form->BitBtn4Click(form->BitBtn4); },
                               [edit2] {
                                   wchar_t text[64] = {};
                                   GetWindowTextW(edit2, text, 64);
                                   return std::wstring(text);
                               });
    EXPECT_EQ(box.caption, L"Error");
    EXPECT_EQ(box.text, L"Enter a text.");
    EXPECT_TRUE(box.stopIcon);
    // An empty probe result shows that Edit2 was emptied before the box appeared, not after it
    // closed.
    EXPECT_EQ(box.probe, L"");
    EXPECT_EQ(form->Edit2->Text(), L"");
}

} // namespace
