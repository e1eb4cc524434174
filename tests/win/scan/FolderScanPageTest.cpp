// The Folder Scan page on the real main window: entries, options, status,
// Stop and the other handlers that run while a scan pumps messages.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FileFixtures.h"
#include "WinTestSupport.h"
#include "MainWindow.h"
#include "ScanTree.h"
#include "app/Constants.h"
#include "digest/MD5.h"
#include "pages/FolderScan.h"
#include "ui/Handles.h"

namespace {

using scantest::DepthFirstMismatch;
using scantest::Expected;
using testsupport::DialogAnswerer;
using testsupport::DialogAnswers;
using testsupport::MainWindow;
using testsupport::TempDir;

// Most tests act between two exact files: the scan drains the queue and
// shows each entry between any two files. PacedScan checks the real pacing.
void SetTexts() {
    scanPacing = {0, 0};
    // The page builds its captions and status from these slots, so each test sets the exact texts
    // it compares against; in the progress text, %1 and %2 become the count done and the file
    // being read.
    LanguageTexts[13] = L"Status:  Scanning...";
    LanguageTexts[34] = L"Select a folder:";
    LanguageTexts[35] = L"File:";
    LanguageTexts[36] = L"Size:";
    LanguageTexts[37] = L"Publisher:";
    LanguageTexts[38] = L"MD5:";
    LanguageTexts[43] = L"(the file could not be read)";
    LanguageTexts[102] = L"Status:  Scan finished.";
    LanguageTexts[103] = L"Select an existing folder.";
    LanguageTexts[kScanStoppedSlot] = L"Status:  Scan stopped.";
    LanguageTexts[kScanProgressSlot] = L"Status:  %1 done, reading %2";
}

// Casts each unit to char, so only ASCII text comes through unchanged.
std::string Narrow(const std::wstring& w) {
    return std::string(w.begin(), w.end());
}

using Lock = testsupport::FileLock;

// Nested folders, a hidden folder, hidden and locked files, a non-Latin name
// and two files of the same name.
struct ScanFixture {
    TempDir dir;
    // Kept so that EntryFor can compute each file's size and MD5 without reading the file.
    std::map<std::wstring, std::string> contents; // relative path -> bytes
    std::wstring locked;                          // relative path, held open
    std::unique_ptr<Lock> lock;
    Expected tree;

    ScanFixture() {
        const std::pair<const wchar_t*, const char*> files[] = {
            {L"a.txt", "alpha"},
            {L"hidden.txt", "hidden file"},
            {L"locked.bin", "secret"},
            {L"\u03c9\u03bc\u03ad\u03b3\u03b1 \u65e5\u672c.txt", "non-Latin"},
            {L"sub\\b.txt", "beta"},
            {L"sub\\deeper\\c.txt", ""},
            {L"sub\\deeper\\a.txt", "same name, other content"},
            {L"other\\d.txt", "delta"},
        };
        for (const auto& [name, bytes] : files) {
            dir.File(name, bytes);
            contents[name] = bytes;
        }
        // The hidden file is still expected in the list, but the hidden folder below is never
        // entered, so x.txt must not appear.
        SetFileAttributesW((dir.Path() + L"\\hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
        dir.File(L"hiddendir\\x.txt", "never listed");
        SetFileAttributesW((dir.Path() + L"\\hiddendir").c_str(), FILE_ATTRIBUTE_HIDDEN);
        locked = L"locked.bin";
        // Held open for the fixture's lifetime, so reading locked.bin fails and its MD5 line shows
        // the unreadable text.
        lock = std::make_unique<Lock>(dir.Path() + L"\\" + locked);
        // Each node is a folder path, its files and its subfolders, in the order
        // DepthFirstMismatch checks.
        tree = {L"",
                {L"a.txt", L"hidden.txt", L"locked.bin",
                 L"\u03c9\u03bc\u03ad\u03b3\u03b1 \u65e5\u672c.txt"},
                {{L"sub",
                  {L"sub\\b.txt"},
                  {{L"sub\\deeper", {L"sub\\deeper\\c.txt", L"sub\\deeper\\a.txt"}, {}}}},
                 {L"other", {L"other\\d.txt"}, {}}}};
    }

    // The entry the page must show for a file, computed from its bytes.
    std::wstring EntryFor(const std::wstring& rel, bool nameOnly, bool publisher) const {
        // at() throws for a path the fixture did not create.
        const std::string& bytes = contents.at(rel);
        // For a root file find_last_of gives npos and npos + 1 wraps to 0, so the whole path is
        // the name; "sub\\b.txt" gives "b.txt".
        const std::wstring name = rel.substr(rel.find_last_of(L'\\') + 1);
        std::wstring e = L"File: " + (nameOnly ? name : dir.Path() + L"\\" + rel) + L"\r\n";
        // The size comes from the stored bytes, so "beta" gives "Size: 4 bytes"; the locked file
        // still shows its 6 bytes.
        e += L"Size: " + std::to_wstring(bytes.size()) + L" bytes\r\n";
        if (publisher)
            e += L"Publisher: Unknown\r\n";
        // Only locked.bin gets the unreadable text; every other file's MD5 is computed here from
        // the same bytes written to disk.
        e += L"MD5: " +
             (rel == locked ? std::wstring(L"(the file could not be read)")
                            : MD5ToHexW(MD5OfBuffer(bytes.data(), bytes.size()))) +
             L"\r\n";
        return e;
    }
};

// The relative paths of the entries in a result text scanned with full paths.
std::vector<std::wstring> ListedPaths(const std::wstring& results, const std::wstring& root) {
    // Collects the rest of each "File: root\" line up to its CRLF. Names-only results have no root
    // prefix, so they give no paths.
    std::vector<std::wstring> paths;
    const std::wstring prefix = L"File: " + root + L"\\";
    for (size_t at = 0; (at = results.find(prefix, at)) != std::wstring::npos;) {
        const size_t end = results.find(L"\r\n", at);
        paths.push_back(results.substr(at + prefix.size(), end - at - prefix.size()));
        at = end;
    }
    return paths;
}

// Counts the "MD5: " lines, one per entry, folder and unreadable entries included.
size_t EntryCount(const std::wstring& results) {
    size_t n = 0;
    for (size_t at = results.find(L"MD5: "); at != std::wstring::npos;
         at = results.find(L"MD5: ", at + 5))
        ++n;
    return n;
}

// Answers the folder browser with OK on the folder it opens on: the desktop.
// (Wine's browser does not take a selection by message.)
void AcceptFolder(HWND dialog) {
    // Posted, not sent, so the click is handled once the dialog's own loop runs; it accepts the
    // folder the dialog opens on.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

std::wstring DesktopFolder() {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, path);
    return path;
}

// Sets all five options and clicks Scan. The click returns only when the scan is over, so the
// results can be read right after; actions during the scan come from its message pumping.
void Scan(TForm1& form, const std::wstring& folder, const std::wstring& wildcard, bool recursive,
          bool nameOnly, bool publisher) {
    form.Edit5->SetText(folder);
    form.Edit6->SetText(wildcard);
    form.CheckBox2->SetChecked(recursive);
    form.CheckBox3->SetChecked(nameOnly);
    form.CheckBox4->SetChecked(publisher);
    form.BitBtn11Click(form.BitBtn11);
}

// A stopped scan says so: "finished" would claim the whole folder was done.
void ExpectIdle(TForm1& form, const char* what, bool stopped = false) {
    // Idle means the status shows the final text, ScanRunning is false, Stop is disabled and Scan
    // is enabled again.
    EXPECT_EQ(form.Label15->Caption(),
              stopped ? L"Status:  Scan stopped." : L"Status:  Scan finished.")
        << what;
    EXPECT_FALSE(ScanRunning) << what;
    EXPECT_FALSE(form.BitBtn13->Enabled()) << what;
    EXPECT_TRUE(form.BitBtn11->Enabled()) << what;
}

TEST(FolderScanPage, EntriesFollowTheOptions) {
    TForm1& form = MainWindow();
    SetTexts();
    ScanFixture fx;
    // Without the lock, locked.bin would show a real MD5 and the expected entries would not match.
    ASSERT_TRUE(fx.lock->Held());

    // The platform's order, taken from a full-path scan, must be depth first.
    Scan(form, fx.dir.Path(), L"*.*", true, false, false);
    // The platform's listing order, recorded once; every case below builds its expected text in
    // this order.
    const std::vector<std::wstring> order = ListedPaths(form.Memo2->Text(), fx.dir.Path());
    ASSERT_EQ(DepthFirstMismatch(fx.tree, order), L"");
    ExpectIdle(form, "full scan");

    // The trailing-backslash case must give the same text as the plain path, with no doubled
    // separator in the entries.
    struct Case {
        const char* what;
        std::wstring folder;
        bool nameOnly, publisher;
    } cases[] = {
        {"full paths", fx.dir.Path(), false, false},
        {"names only", fx.dir.Path(), true, false},
        {"with publisher", fx.dir.Path(), false, true},
        {"names and publisher", fx.dir.Path(), true, true},
        {"trailing backslash", fx.dir.Path() + L"\\", false, false},
    };
    for (const auto& c : cases) {
        Scan(form, c.folder, L"*.*", true, c.nameOnly, c.publisher);
        std::wstring expected;
        for (const auto& rel : order)
            expected += fx.EntryFor(rel, c.nameOnly, c.publisher) + L"\r\n";
        EXPECT_EQ(form.Memo2->Text(), expected) << c.what;
        ExpectIdle(form, c.what);
    }
}

// Without recursion only the root files are listed; *.txt drops locked.bin at every depth; no
// match and an empty wildcard list nothing.
TEST(FolderScanPage, WildcardRecursionAndEmptyResults) {
    TForm1& form = MainWindow();
    SetTexts();
    ScanFixture fx;
    struct Case {
        const char* what;
        std::wstring wildcard;
        bool recursive;
        Expected expected;
    } cases[] = {
        {"not recursive", L"*.*", false, {L"", fx.tree.files, {}}},
        {"*.txt through the tree",
         L"*.txt",
         true,
         {L"",
          {L"a.txt", L"hidden.txt", L"\u03c9\u03bc\u03ad\u03b3\u03b1 \u65e5\u672c.txt"},
          {{L"sub",
            {L"sub\\b.txt"},
            {{L"sub\\deeper", {L"sub\\deeper\\c.txt", L"sub\\deeper\\a.txt"}, {}}}},
           {L"other", {L"other\\d.txt"}, {}}}}},
        {"no match", L"*.none", true, {}},
        {"empty wildcard", L"", true, {}},
    };
    for (const auto& c : cases) {
        form.Memo2->SetText(L"old text");
        Scan(form, fx.dir.Path(), c.wildcard, c.recursive, false, false);
        EXPECT_EQ(DepthFirstMismatch(c.expected, ListedPaths(form.Memo2->Text(), fx.dir.Path())),
                  L"")
            << c.what;
        ExpectIdle(form, c.what);
    }
}

TEST(FolderScanPage, FolderThatCannotBeListedIsShownInTheList) {
    TForm1& form = MainWindow();
    SetTexts();
    TempDir dir;
    dir.File(L"a.txt", "alpha");
    dir.File(L"denied\\x.txt", "never listed");
    // Held open without sharing: listing it is refused.
    ui::FileHandle held(CreateFileW((dir.Path() + L"\\denied").c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    ASSERT_TRUE(held);
    // Names only: a folder's entry still gives its whole path.
    const std::wstring entryA =
        L"File: a.txt\r\nSize: 5 bytes\r\nMD5: " + MD5ToHexW(MD5OfBuffer("alpha", 5)) + L"\r\n\r\n";
    // A folder's entry has its path with a trailing backslash and the unreadable MD5 line, with no
    // Size line.
    const std::wstring entryDenied =
        L"File: " + dir.Path() + L"\\denied\\\r\nMD5: (the file could not be read)\r\n\r\n";
    struct Case {
        const char* what;
        std::wstring folder;
        bool recursive;
        std::wstring expected;
    } cases[] = {
        {"a subfolder", dir.Path(), true, entryA + entryDenied},
        {"not entered without recursion", dir.Path(), false, entryA},
        {"the scanned folder", dir.Path() + L"\\denied", false, entryDenied},
    };
    for (const auto& c : cases) {
        Scan(form, c.folder, L"*.*", c.recursive, true, false);
        EXPECT_EQ(form.Memo2->Text(), c.expected) << c.what;
        ExpectIdle(form, c.what);
    }
}

TEST(FolderScanPage, FolderErrorsLeaveThePageAsItWas) {
    TForm1& form = MainWindow();
    SetTexts();
    TempDir dir;
    const std::wstring file = dir.File(L"f.txt", "x");
    form.Label15->SetCaption(L"status before");
    // An empty path, a missing folder and a file path each get one warning box and leave the
    // results, status and buttons as they were.
    for (const std::wstring& folder : {std::wstring(), dir.Path() + L"\\missing", file}) {
        // Answers each message box with Cancel and records it, so the count and the text can be
        // checked.
        DialogAnswerer boxes({.button = IDCANCEL});
        form.Memo2->SetText(L"kept");
        form.Edit5->SetText(folder);
        form.BitBtn11Click(form.BitBtn11);
        ASSERT_EQ(boxes.Seen().size(), 1u) << Narrow(folder);
        EXPECT_EQ(boxes.Seen()[0].caption, L"Error");
        EXPECT_EQ(boxes.Seen()[0].text, L"Select an existing folder.");
        EXPECT_TRUE(boxes.Seen()[0].warningIcon);
        EXPECT_EQ(form.Memo2->Text(), L"kept");
        EXPECT_EQ(form.Label15->Caption(), L"status before");
        EXPECT_TRUE(form.BitBtn11->Enabled());
        EXPECT_FALSE(form.BitBtn13->Enabled());
    }
}

// Runs an action from the scan's own message pumping once the result box
// holds a given number of entries, as a user acting while the scan runs.
class WhileScanning {
  public:
    // Captures the current OnMessage handler so it can pass other messages on and put the handler
    // back in the destructor.
    WhileScanning(TForm1& form, size_t afterEntries, std::function<void()> action)
        : form_(form), previous_(Application->OnMessage) {
        // The scan's first pumping comes before its first file.
        if (afterEntries == 0) {
            posted_ = true;
            PostThreadMessageW(GetCurrentThreadId(), kRun, 0, 0);
        }
        // Memo2 changes as entries arrive. The first change during a scan that reaches the mark
        // posts the run message; posted_ makes sure it is posted only once.
        form.Memo2->OnChange = [this, afterEntries](TObject*) {
            // Long lists arrive in batches, so the count may pass the mark.
            if (!posted_ && ScanRunning && EntryCount(form_.Memo2->Text()) >= afterEntries) {
                posted_ = true;
                shownAtAction_ = EntryCount(form_.Memo2->Text());
                PostThreadMessageW(GetCurrentThreadId(), kRun, 0, 0);
            }
        };
        // Only a thread message (no window) with the private id runs the action; every other
        // message goes to the previous handler, so the application works as usual.
        Application->OnMessage = [this, action](MSG& msg, bool& handled) {
            if (msg.message == kRun && !msg.hwnd) {
                handled = true;
                action();
            } else if (previous_) {
                previous_(msg, handled);
            }
        };
    }
    // Both hooks are restored, so later scans run untouched.
    ~WhileScanning() {
        form_.Memo2->OnChange = nullptr;
        Application->OnMessage = previous_;
    }
    bool Ran() const { return posted_; }
    // Entries on show when the action was queued.
    size_t ShownAtAction() const { return shownAtAction_; }

  private:
    static constexpr UINT kRun = WM_APP + 41;
    TForm1& form_;
    std::function<void(MSG&, bool&)> previous_;
    bool posted_ = false;
    size_t shownAtAction_ = 0;
};

TEST(FolderScanPage, ActionsWhileScanning) {
    TForm1& form = MainWindow();
    SetTexts();
    ScanFixture fx;
    // A full unpaced scan serves as the reference text and order for every case.
    Scan(form, fx.dir.Path(), L"*.*", true, false, false);
    const std::wstring whole = form.Memo2->Text();
    const std::vector<std::wstring> order = ListedPaths(whole, fx.dir.Path());
    ASSERT_EQ(order.size(), 8u);
    // The expected text of listed entries from index `from` up to, but not including, `to`.
    auto entries = [&](size_t from, size_t to, bool nameOnly) {
        std::wstring text;
        for (size_t i = from; i < to; ++i)
            text += fx.EntryFor(order[i], nameOnly, false) + L"\r\n";
        return text;
    };
    auto clickStop = [&] { SendMessageW(form.BitBtn13->Handle(), BM_CLICK, 0, 0); };
    bool halted = false;
    // File, Exit calls Halt; replacing it lets the test record the call instead of ending the
    // process.
    form.Halt = [&] { halted = true; };
    std::wstring statusDuring;

    struct Case {
        const char* what;
        size_t after;
        std::function<void()> action;
        std::wstring expected;
        bool halts;
    } cases[] = {
        {"Stop before the first file", 0, clickStop, L"", false},
        {"Stop after two files", 2, clickStop, entries(0, 2, false), false},
        {"Stop in a subfolder", 6, clickStop, entries(0, 6, false), false},
        {"File, Exit", 3, [&] { form.Exit1Click(form.Exit1); }, entries(0, 3, false), true},
        {"names only from the third file on", 2, [&] { form.CheckBox3->SetChecked(true); },
         entries(0, 2, false) + entries(2, 8, true), false},
        {"recursion switched off has no effect", 1, [&] { form.CheckBox2->SetChecked(false); },
         whole, false},
        {"a second Scan does nothing", 1, [&] { form.BitBtn11Click(form.BitBtn11); }, whole, false},
        {"Browse cancelled keeps the list", 3,
         [&] {
             DialogAnswerer cancelled({.button = IDCANCEL});
             form.BitBtn5Click(form.BitBtn5);
         },
         whole, false},
        {"Browse with a choice clears the list under the scan", 3,
         [&] {
             DialogAnswerer chosen({.answer = AcceptFolder});
             form.BitBtn5Click(form.BitBtn5);
         },
         entries(3, 8, false), false},
        {"status while scanning", 4, [&] { statusDuring = form.Label15->Caption(); }, whole, false},
    };
    for (const auto& c : cases) {
        halted = false;
        // Declared before Scan so that its hooks are in place when the scan starts.
        WhileScanning during(form, c.after, c.action);
        Scan(form, fx.dir.Path(), L"*.*", true, false, false);
        EXPECT_TRUE(during.Ran()) << c.what;
        EXPECT_EQ(form.Memo2->Text(), c.expected) << c.what;
        // Only cases whose label begins with "Stop " expect the stopped status; Exit and the
        // others expect the finished text.
        ExpectIdle(form, c.what, std::string(c.what).rfind("Stop ", 0) == 0);
        EXPECT_EQ(halted, c.halts) << c.what;
    }
    // Reset to a no-op so that no later test calls the lambda that writes to the local `halted`.
    form.Halt = [] {};
    // The files done and the file being read.
    EXPECT_EQ(statusDuring.rfind(L"Status:  ", 0), 0u) << Narrow(statusDuring);
    EXPECT_NE(statusDuring.find(L" done, reading " + fx.dir.Path() + L"\\"), std::wstring::npos)
        << Narrow(statusDuring);

    // Scan again after a stop: the box is cleared and the scan starts over.
    Scan(form, fx.dir.Path(), L"*.*", true, false, false);
    EXPECT_EQ(form.Memo2->Text(), whole);
}

TEST(FolderScanPage, BrowseTakesAChoiceAndCancelChangesNothing) {
    TForm1& form = MainWindow();
    SetTexts();
    const std::wstring chosen = DesktopFolder();
    ASSERT_FALSE(chosen.empty());
    struct Case {
        const char* what;
        bool choose;
        std::wstring folder, results;
    } cases[] = {
        {"cancelled", false, L"C:\\typed", L"unsaved results\r\n"},
        {"chosen", true, chosen, L""},
    };
    for (const auto& c : cases) {
        form.Memo2->SetText(L"unsaved results\r\n");
        form.Edit5->SetText(L"C:\\typed");
        // The dialog is either cancelled or accepted on the folder it opens on, the desktop.
        DialogAnswerer dialogs(c.choose ? DialogAnswers{.answer = AcceptFolder}
                                        : DialogAnswers{.button = IDCANCEL});
        form.BitBtn5Click(form.BitBtn5);
        // Stop ends the answering and returns the dialogs seen.
        const auto seen = dialogs.Stop();
        ASSERT_EQ(seen.size(), 1u) << c.what;
        EXPECT_EQ(seen[0].caption, L"Browse for Folder") << c.what;
        EXPECT_EQ(form.Edit5->Text(), c.folder) << c.what;
        EXPECT_EQ(form.Memo2->Text(), c.results) << c.what;
    }
}

TEST(FolderScanPage, LongListsArriveWholeAndStopKeepsWhatWasShown) {
    TForm1& form = MainWindow();
    SetTexts();
    TempDir dir;
    std::map<std::wstring, std::wstring> expected; // path -> entry
    for (int i = 0; i < 400; ++i) {
        // Multiplying by 7919 gives each file different content, so a swapped entry would show a
        // wrong MD5.
        const std::string bytes = "file " + std::to_string(i * 7919);
        const std::wstring path = dir.File(L"f" + std::to_wstring(i) + L".txt", bytes);
        expected[path] = L"File: " + path + L"\r\nSize: " + std::to_wstring(bytes.size()) +
                         L" bytes\r\nMD5: " + MD5ToHexW(MD5OfBuffer(bytes.data(), bytes.size())) +
                         L"\r\n";
    }
    Scan(form, dir.Path(), L"*.*", false, false, false);
    const std::wstring whole = form.Memo2->Text();
    std::wstring rebuilt;
    // Rebuilt in the listed order from the entries computed up front, so every listed entry must
    // have exactly its file's text.
    for (const auto& rel : ListedPaths(whole, dir.Path()))
        rebuilt += expected.at(dir.Path() + L"\\" + rel) + L"\r\n";
    EXPECT_EQ(EntryCount(whole), 400u);
    EXPECT_EQ(whole, rebuilt);

    // Stop is clicked once 250 entries show; entries may arrive in batches, so the count at that
    // moment is taken from ShownAtAction.
    WhileScanning during(form, 250, [&] { SendMessageW(form.BitBtn13->Handle(), BM_CLICK, 0, 0); });
    Scan(form, dir.Path(), L"*.*", false, false, false);
    ASSERT_TRUE(during.Ran());
    const std::wstring part = form.Memo2->Text();
    // Nothing may be added between the Stop being queued and the scan ending.
    EXPECT_EQ(EntryCount(part), during.ShownAtAction());
    EXPECT_EQ(part, whole.substr(0, part.size()));
    ExpectIdle(form, "stopped long list", true);
}

// The real pacing: the queue is drained once per time slice, so a Stop and a
// repaint requested while the scan runs are handled within the scan.
TEST(FolderScanPage, PacedScanRepaintsAndStopsMidway) {
    TForm1& form = MainWindow();
    SetTexts();
    // Default pacing: the queue is drained once per time slice instead of between every two files.
    scanPacing = ScanPacing{};
    TempDir dir;
    constexpr size_t kFiles = 1500;
    for (size_t i = 0; i < kFiles; ++i)
        dir.File(L"f" + std::to_wstring(i) + L".txt", std::string(i % 97, char('a' + i % 26)));
    Scan(form, dir.Path(), L"*.*", false, false, false);
    const std::wstring whole = form.Memo2->Text();
    ASSERT_EQ(EntryCount(whole), kFiles);
    ExpectIdle(form, "paced full scan");

    WhileScanning during(form, 1, [&] {
        RedrawWindow(form.Memo2->Handle(), nullptr, nullptr, RDW_INVALIDATE);
        SendMessageW(form.BitBtn13->Handle(), BM_CLICK, 0, 0);
    });
    Scan(form, dir.Path(), L"*.*", false, false, false);
    RECT pending;
    // GetUpdateRect returns FALSE when no update region is left, so the invalidation was painted
    // during the scan.
    const bool repainted = !GetUpdateRect(form.Memo2->Handle(), &pending, FALSE);
    // Unpaced again before any ASSERT can return, so later tests do not run with the real pacing.
    scanPacing = {0, 0};
    ASSERT_TRUE(during.Ran());
    const std::wstring part = form.Memo2->Text();
    EXPECT_GT(EntryCount(part), 0u);
    EXPECT_LT(EntryCount(part), kFiles) << "Stop came within a time slice";
    EXPECT_EQ(part, whole.substr(0, part.size()));
    EXPECT_TRUE(repainted);
    ExpectIdle(form, "paced scan stopped", true);
}

// Returns an empty string when the file cannot be opened, so a report that was never written reads
// as "".
std::string FileBytes(const std::wstring& path) {
    ui::FileHandle h(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, 0, nullptr));
    std::string out;
    char buf[4096];
    DWORD got = 0;
    // A successful read of 0 bytes means the end of the file.
    while (h && ReadFile(h.get(), buf, sizeof buf, &got, nullptr) && got)
        out.append(buf, got);
    return out;
}

TEST(FolderScanPage, SaveReportHoldsTheListAlsoDuringAScan) {
    TForm1& form = MainWindow();
    SetTexts();
    LanguageTexts[104] = L"Nothing to save.";
    TempDir dir;
    for (int i = 0; i < 6; ++i)
        dir.File(L"f" + std::to_wstring(i) + L".txt", std::string(size_t(i), 'z'));
    TempDir out;
    const std::wstring report = out.Path() + L"\\report.txt";
    // The report's footer, added after each saved list.
    const std::string footer =
        "\r\n*File generated by Quillsum*\r\n" + Narrow(HomePageUrl) + "\r\n";

    {
        // With the box empty, saving shows one message box and writes no file.
        DialogAnswerer boxes({.button = IDCANCEL});
        form.Memo2->SetText(L"");
        form.BitBtn6Click(form.BitBtn6);
        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_EQ(boxes.Seen()[0].text, L"Nothing to save.");
        EXPECT_EQ(FileBytes(report), "");
    }

    Scan(form, dir.Path(), L"*.*", false, false, false);
    const std::wstring whole = form.Memo2->Text();
    std::wstring partial;
    {
        // Every save dialog opened in this block chooses the same report file, including the one
        // during the scan.
        DialogAnswerer dialogs({.answer = [&](HWND d) { DialogAnswerer::ChooseFile(d, report); }});
        form.BitBtn6Click(form.BitBtn6);
        // Saved again while a new scan has listed three files: the report
        // holds those three.
        WhileScanning during(form, 3, [&] {
            partial = form.Memo2->Text();
            form.BitBtn6Click(form.BitBtn6);
        });
        Scan(form, dir.Path(), L"*.*", false, false, false);
        ASSERT_TRUE(during.Ran());
    }
    EXPECT_EQ(EntryCount(partial), 3u);
    EXPECT_EQ(partial, whole.substr(0, partial.size()));
    // The file holds the first save's full list and footer, followed by the second save's three
    // entries and footer.
    EXPECT_EQ(FileBytes(report), Narrow(whole) + footer + Narrow(partial) + footer);
}

// Wine's shell cannot make an item of a path beyond MAX_PATH, so only a short
// non-Latin folder is checked here.
TEST(BrowseForFolder, ChosenFolderComesBackAsItsPath) {
    // Called only for the COM setup it brings about.
    MainWindow(); // COM is set up by the application
    TempDir dir;
    const std::wstring folder = dir.Folder(L"\u0444\u043e\u043b\u0434\u0435\u0440 \u65e5\u672c");
    ITEMIDLIST* item = nullptr;
    // Turns the path into a shell item, as the folder browser returns one.
    ASSERT_EQ(SHParseDisplayName(folder.c_str(), nullptr, &item, 0, nullptr), S_OK);
    EXPECT_EQ(FileSystemPathOfItem(item), folder);
    CoTaskMemFree(item);
    // A null item gives an empty path.
    EXPECT_EQ(FileSystemPathOfItem(nullptr), L"");
}

// Ends the application's message loop, so it is the last test of its suite.
TEST(FolderScanPage, CloseBoxLetsTheScanFinish) {
    // Closing during a scan lets the scan list everything, leaves the page idle and the window
    // visible, and marks the application terminated.
    TForm1& form = MainWindow();
    SetTexts();
    ScanFixture fx;
    Scan(form, fx.dir.Path(), L"*.*", true, false, false);
    const std::wstring whole = form.Memo2->Text();
    {
        // The close request is posted after two entries show, so it is handled in the scan's own
        // pumping.
        WhileScanning during(form, 2, [&] { PostMessageW(form.Handle(), WM_CLOSE, 0, 0); });
        Scan(form, fx.dir.Path(), L"*.*", true, false, false);
        EXPECT_TRUE(during.Ran());
    }
    EXPECT_EQ(form.Memo2->Text(), whole);
    ExpectIdle(form, "closed while scanning");
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(IsWindowVisible(form.Handle()));
}

// Globals, because the timer callback gets no context; the test resets both before it starts the
// timer.
std::wstring statusSeen;
uint64_t stoppedAt = 0;

// Stops the scan once the status names the large file, as a user reading it would.
void CALLBACK StopAtTheLargeFile(HWND, UINT, UINT_PTR, DWORD) {
    const std::wstring status = Form1->Label15->Caption();
    if (!stoppedAt && ScanRunning && status.find(L"big.bin") != std::wstring::npos) {
        statusSeen = status;
        stoppedAt = GetTickCount64();
        SendMessageW(Form1->BitBtn13->Handle(), BM_CLICK, 0, 0);
    }
}

// A large file: the status names it while it is read, Stop gives it up at
// once (it is not listed, not even as unreadable) and the status says the
// scan was stopped. Pasted with quotes, the folder is found.
TEST(FolderScanPage, StopGivesUpTheFileBeingRead) {
    TForm1& form = MainWindow();
    SetTexts();
    TempDir dir;
    dir.File(L"a.txt", "alpha");
    const std::wstring big = dir.Path(L"big.bin");
    // 1ull << 30 bytes is 1 GiB, large enough that reading it is still going on when Stop is
    // clicked.
    ASSERT_TRUE(testsupport::MakeSparseFile(big, 1ull << 30, 'Q'));
    statusSeen.clear();
    stoppedAt = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, StopAtTheLargeFile);
    // The folder comes with surrounding spaces and quotes, as pasted; the scan must strip them and
    // still find it.
    Scan(form, L"  \"" + dir.Path() + L"\"  ", L"*.*", false, false, false);
    // Taken right after Scan returns; the time from Stop to idle is printed, not checked.
    const uint64_t idleAt = GetTickCount64();
    KillTimer(nullptr, timer);
    ASSERT_NE(stoppedAt, 0u) << "the status named the file being read";
    printf("Stop to idle with a 1 GiB file being read: %llu ms\n",
           static_cast<unsigned long long>(idleAt - stoppedAt));
    EXPECT_NE(statusSeen.find(L"Status:  "), std::wstring::npos);
    EXPECT_NE(statusSeen.find(L" done, reading " + big), std::wstring::npos) << Narrow(statusSeen);
    // A file given up by Stop must not appear in the list in any form.
    EXPECT_EQ(form.Memo2->Text().find(L"big.bin"), std::wstring::npos)
        << "a file given up is not listed";
    ExpectIdle(form, "stopped in a large file", true);
}

} // namespace
