// The main window as laid out and started, and files dropped onto it.
#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "WinTestSupport.h"
#include "app/Unit1.h"
#include "app/uAbout.h"
#include "ui/Properties.h"

namespace {

// Every test starts with freshly created Form1 and Form2 and deletes both afterwards. Destroy also
// handles pending messages and clears StartArguments, so arguments set by one test never reach the
// next creation.
class MainWindowTest : public testing::Test {
  protected:
    void SetUp() override { Create(); }
    void TearDown() override { Destroy(); }
    void Create() {
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
    }
    void Destroy() {
        delete Form2;
        delete Form1;
        Application->ProcessMessages();
        StartArguments.clear();
    }
};

// One expected control: its name, its parent's name, its position in the parent's client
// coordinates, its size and its initial caption.
struct Placed {
    const wchar_t* name;
    const wchar_t* parent;
    int left, top, width, height; // width 0: sized to its text
    const wchar_t* text;
};

// Positions and initial texts of the window's controls.
const Placed Layout[] = {
    {L"Bevel1", L"Form1", 0, 0, 577, 2, L""},
    {L"PageControl1", L"Form1", 8, 32, 561, 265, L""},
    {L"StatusBar1", L"Form1", 0, 306, 579, 19, L"Freeware by Velmora"}, // first panel
    {L"Label1", L"TabSheet1", 8, 24, 0, 0, L"Select a file:"},
    {L"Edit1", L"TabSheet1", 8, 40, 393, 25, L""},
    {L"BitBtn2", L"TabSheet1", 408, 40, 25, 25, L"..."},
    {L"Memo1", L"TabSheet1", 8, 72, 537, 153, L""},
    {L"BitBtn1", L"TabSheet1", 440, 8, 105, 25, L"Save Report"},
    {L"BitBtn12", L"TabSheet1", 440, 40, 105, 25, L"Checksum"},
    {L"Label4", L"TabSheet4", 8, 24, 0, 0, L"Select folder to scan:"},
    {L"Label5", L"TabSheet4", 240, 24, 0, 0, L"Wildcard:"},
    {L"Edit5", L"TabSheet4", 8, 40, 193, 25, L""},
    {L"BitBtn5", L"TabSheet4", 208, 40, 25, 25, L"..."},
    {L"Edit6", L"TabSheet4", 240, 40, 81, 25, L"*.*"},
    {L"BitBtn11", L"TabSheet4", 328, 40, 105, 25, L"Scan"},
    {L"BitBtn13", L"TabSheet4", 440, 40, 105, 25, L"Stop"},
    {L"BitBtn6", L"TabSheet4", 440, 8, 105, 25, L"Save Report"},
    {L"Memo2", L"TabSheet4", 8, 72, 537, 137, L""},
    {L"Label15", L"TabSheet4", 8, 216, 0, 0, L"Status:  Idle..."},
    {L"Label2", L"TabSheet2", 8, 24, 0, 0, L"String:"},
    {L"Edit3", L"TabSheet2", 8, 40, 289, 25, L"hello world"},
    {L"BitBtn4", L"TabSheet2", 304, 40, 129, 25, L"Calculate MD5"},
    {L"Label3", L"TabSheet2", 8, 80, 0, 0, L"MD5 Hash:"},
    {L"Edit2", L"TabSheet2", 8, 96, 289, 25, L""},
    {L"Crc32Edit", L"TabSheet2", 304, 96, 129, 25, L""},
    {L"Blake3Edit", L"TabSheet2", 72, 209, 473, 25, L""},
    {L"Label9", L"TabSheet3", 8, 24, 0, 0, L"Select a file:"},
    {L"Edit4", L"TabSheet3", 8, 40, 329, 25, L""},
    {L"BitBtn3", L"TabSheet3", 344, 40, 25, 25, L"..."},
    {L"Label10", L"TabSheet3", 8, 80, 0, 0, L"Insert MD5 Hash:"},
    {L"Edit7", L"TabSheet3", 8, 96, 329, 25, L""},
    {L"BitBtn7", L"TabSheet3", 344, 96, 89, 25, L"Compare!"},
    {L"Image1", L"TabSheet3", 32, 152, 49, 49, L""},
    {L"Image3", L"TabSheet3", 32, 152, 49, 49, L""},
    {L"Label11", L"TabSheet3", 104, 164, 131, 25, L"Hash is equal."},
    {L"Label12", L"TabSheet6", 8, 24, 0, 0, L"Select first file:"},
    {L"Edit8", L"TabSheet6", 8, 40, 329, 25, L""},
    {L"BitBtn8", L"TabSheet6", 344, 40, 25, 25, L"..."},
    {L"Label13", L"TabSheet6", 8, 80, 0, 0, L"Select second file:"},
    {L"Edit9", L"TabSheet6", 8, 96, 329, 25, L""},
    {L"BitBtn9", L"TabSheet6", 344, 96, 25, 25, L"..."},
    {L"BitBtn10", L"TabSheet6", 376, 96, 89, 25, L"Compare!"},
    {L"Image2", L"TabSheet6", 32, 152, 49, 49, L""},
    {L"Image4", L"TabSheet6", 32, 152, 49, 49, L""},
    {L"Label14", L"TabSheet6", 104, 164, 131, 25, L"Hash is equal."},
    {L"Label6", L"TabSheet5", 8, 24, 0, 0, L"General:"},
    {L"CheckBox1", L"TabSheet5", 8, 40, 337, 17, L"Stay always on Top"},
    {L"CheckBox5", L"TabSheet5", 8, 56, 337, 17, L"Add to the Windows \"Send To\" Menu"},
    {L"ContextMenuBox", L"TabSheet5", 8, 72, 337, 17, L"Add to the Explorer context menu"},
    {L"Label7", L"TabSheet5", 8, 96, 0, 0, L"Folder Scan:"},
    {L"CheckBox2", L"TabSheet5", 8, 112, 337, 17, L"Use recursive"},
    {L"CheckBox3", L"TabSheet5", 8, 128, 337, 17, L"Save only file name without path"},
    {L"CheckBox4", L"TabSheet5", 8, 144, 337, 17, L"Save file publisher"},
    {L"Label8", L"TabSheet5", 8, 176, 0, 0, L"Select Language:"},
    {L"cb", L"TabSheet5", 9, 192, 160, 21, L"English"},
    {L"AlsoSha512Box", L"TabSheet5", 360, 72, 185, 17, L"Also SHA-512"},
    {L"AlsoCrc32Box", L"TabSheet5", 360, 88, 185, 17, L"Also CRC32"},
    {L"AlsoBlake3Box", L"TabSheet5", 360, 104, 185, 17, L"Also BLAKE3"},
    {L"LookLabel", L"TabSheet5", 360, 176, 0, 0, L"Look:"},
};

// MapWindowPoints with a count of 2 converts both corners of the screen rectangle into the
// parent's client coordinates.
RECT RectIn(HWND wnd, HWND parent) {
    RECT r;
    GetWindowRect(wnd, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

} // namespace

// No language file lies beside the test program, so the designed texts stay.
TEST_F(MainWindowTest, ControlsArePlacedAsDesigned) {
    // Each Layout control must exist by name and sit in its parent at the given position. Its size
    // is checked only when a width is given, and its caption is checked except for images.
    for (auto& p : Layout) {
        SCOPED_TRACE(p.name);
        auto control = dynamic_cast<TWinControl*>(Form1->FindComponent(p.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->Parent()->Name(), p.parent);
        RECT r = RectIn(control->Handle(), control->Parent()->Handle());
        EXPECT_EQ(r.left, p.left);
        EXPECT_EQ(r.top, p.top);
        if (p.width) {
            EXPECT_EQ(r.right - r.left, p.width);
            if (std::wstring(p.name) != L"cb") { // a combo box's height follows its font
                EXPECT_EQ(r.bottom - r.top, p.height);
            }
        }
        if (dynamic_cast<TImage*>(control) == nullptr) {
            EXPECT_EQ(GetPropValue(control, L"Caption"), p.text);
        }
    }
    // The settings section headings and both Compare buttons are bold.
    for (auto name : {L"Label6", L"Label7", L"Label8", L"BitBtn7", L"BitBtn10"})
        EXPECT_TRUE(dynamic_cast<TControl*>(Form1->FindComponent(name))->Font().Bold()) << name;
    // The result label's font height and colour are fixed values. The link label is navy,
    // underlined and shows a hand cursor.
    EXPECT_EQ(Form1->Label11->Font().Height(), -21);
    EXPECT_EQ(Form1->Label11->Font().Color(), 2514725u);
    EXPECT_EQ(Form1->Label17->Text(), L" https://www.velmora.example/");
    EXPECT_EQ(Form1->Label17->Font().Color(), clNavy);
    EXPECT_TRUE(Form1->Label17->Font().Underline());
    EXPECT_EQ(Form1->Label17->Cursor(), crHandPoint);
    EXPECT_EQ(Form1->StatusBar1->PanelCount(), 1);
    EXPECT_EQ(Form1->StatusBar1->PanelText(0), L"Freeware by Velmora");
}

TEST_F(MainWindowTest, WindowStartsAsDesigned) {
    // Besides the caption, the window needs a 579 by 325 client area and a system menu, but no
    // minimise or maximise box and no sizing border. It must be the main form while Form2 stays
    // hidden.
    HWND wnd = Form1->Handle();
    wchar_t caption[64] = {};
    GetWindowTextW(wnd, caption, 64);
    EXPECT_STREQ(caption, L"Quillsum 2.7.0.0");
    RECT client;
    GetClientRect(wnd, &client);
    EXPECT_EQ(client.right, 579);
    EXPECT_EQ(client.bottom, 325);
    LONG style = GetWindowLongW(wnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    EXPECT_EQ(Application->MainForm(), Form1);
    EXPECT_FALSE(IsWindowVisible(Form2->Handle()));

    auto pages = Form1->PageControl1;
    // Page names do not follow tab positions: TabSheet4 is second and TabSheet5 is last.
    ASSERT_EQ(pages->PageCount(), 6);
    const wchar_t* captions[] = {L"  File Hash  ",      L"  Folder Scan  ",  L"  String Hash  ",
                                 L"  Compare  Hash   ", L"  Compare File  ", L"  Settings  "};
    const wchar_t* names[] = {L"TabSheet1", L"TabSheet4", L"TabSheet2",
                              L"TabSheet3", L"TabSheet6", L"TabSheet5"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(pages->Pages(i)->Text(), captions[i]);
        EXPECT_EQ(pages->Pages(i)->Name(), names[i]);
    }
    EXPECT_EQ(pages->ActivePageIndex(), 0);
    EXPECT_EQ(pages->TabHeight(), 21);
    // Stop starts disabled, both as a property and on the real window.
    EXPECT_FALSE(Form1->BitBtn13->Enabled());
    EXPECT_FALSE(IsWindowEnabled(Form1->BitBtn13->Handle()));
    for (auto image : {Form1->Image1, Form1->Image2, Form1->Image3, Form1->Image4})
        EXPECT_FALSE(image->Visible());
    EXPECT_FALSE(Form1->Label11->Visible());
    EXPECT_FALSE(Form1->Label14->Visible());
    EXPECT_EQ(Form1->Memo1->Text(), L"");

    // The menu, by position as a language file addresses it.
    const std::vector<std::vector<std::wstring>> menu = {
        {L"File", L"Readme", L"Eula", L"-", L"Exit"},
        {L"Resources", L"Velmora Homepage", L"Velmora Products", L"Velmora Services"},
        {L"Help", L"Help File", L"-", L"Info..."},
        {L"Check for Updates"}};
    // Each row gives a top-level caption followed by its sub-items. The count plus one must match
    // the row, so the "-" separators count as items. The native menu bar must have the same four
    // top-level entries.
    auto& items = Form1->MainMenu1->Items();
    ASSERT_EQ(items.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(items.Items(i)->Caption(), menu[size_t(i)][0]);
        ASSERT_EQ(items.Items(i)->Count() + 1, int(menu[size_t(i)].size()));
        for (int j = 0; j < items.Items(i)->Count(); ++j)
            EXPECT_EQ(items.Items(i)->Items(j)->Caption(), menu[size_t(i)][size_t(j) + 1]);
    }
    EXPECT_EQ(GetMenuItemCount(GetMenu(wnd)), 4);
}

// Tab stops are gathered per page in Controls() order, keeping only windowed controls with TabStop
// set, so labels and images drop out. The lists include controls that Layout does not place, such
// as Sha1Edit and LookBox.
TEST_F(MainWindowTest, TabOrderWithinEachPage) {
    const std::vector<std::vector<std::wstring>> order = {
        {L"Edit1", L"BitBtn2", L"Memo1", L"BitBtn1", L"BitBtn12"},
        {L"Edit5", L"BitBtn5", L"BitBtn6", L"Memo2", L"Edit6", L"BitBtn11", L"BitBtn13"},
        {L"Edit3", L"Edit2", L"Crc32Edit", L"BitBtn4", L"Sha1Edit", L"Sha256Edit", L"Sha512Edit",
         L"Blake3Edit"},
        {L"Edit4", L"BitBtn3", L"Edit7", L"BitBtn7"},
        {L"Edit8", L"BitBtn8", L"Edit9", L"BitBtn9", L"BitBtn10"},
        {L"CheckBox1", L"CheckBox2", L"CheckBox3", L"CheckBox4", L"cb", L"CheckBox5",
         L"ContextMenuBox", L"AlsoSha1Box", L"AlsoSha256Box", L"AlsoSha512Box", L"AlsoCrc32Box",
         L"AlsoBlake3Box", L"LookBox"}};
    for (int i = 0; i < 6; ++i) {
        std::vector<std::wstring> stops;
        for (auto c : Form1->PageControl1->Pages(i)->Controls())
            if (auto w = dynamic_cast<TWinControl*>(c); w && w->TabStop())
                stops.push_back(w->Name());
        EXPECT_EQ(stops, order[size_t(i)]) << "page " << i;
    }
}

// The first Show appends each Translators entry to Form2's Memo1, each followed by CR LF, and
// empties the list. Entries added after that are not appended on a later Show. The list is cleared
// at the end so it cannot reach other tests.
TEST_F(MainWindowTest, FirstShowAppendsTranslatorCreditsOnce) {
    Translators = {L"Deutsch: A. Translator", L"Fran\x00E7"
                                              L"ais: B. Traductrice"};
    std::wstring before = Form2->Memo1->Text();
    Form1->Show();
    EXPECT_EQ(Form2->Memo1->Text(), before + L"Deutsch: A. Translator\r\nFran\x00E7"
                                             L"ais: B. Traductrice\r\n");
    EXPECT_TRUE(Translators.empty());
    Translators = {L"again"};
    Form1->Hide();
    Form1->Show();
    EXPECT_EQ(Form2->Memo1->Text().find(L"again"), std::wstring::npos);
    Form1->Hide();
    Translators.clear();
}

TEST_F(MainWindowTest, ExitSavesStopsTheScanAndHalts) {
    bool halted = false;
    // Replacing Halt lets the test see that Exit was reached without the process ending.
    Form1->Halt = [&] { halted = true; };
    ScanRunning = true;
    Form1->Exit1->Click();
    EXPECT_TRUE(halted);
    EXPECT_FALSE(ScanRunning);
}

// The first path, with blanks and characters beyond ASCII, must arrive whole in Edit1. Memo1 is
// searched for each file's expected digest text.
TEST_F(MainWindowTest, ArgumentsAreHashedAtCreation) {
    testsupport::TempDir dir;
    std::wstring file = dir.File(L"with blanks \x65E5\x672C.bin", "abc");
    std::wstring second = dir.File(L"second.bin", "hello world");
    // Destroy comes first because it clears StartArguments; Create then reads the new ones.
    Destroy();
    StartArguments = {file, second};
    Create();
    EXPECT_EQ(Form1->Edit1->Text(), file);
    // Small files are digested before the window opens, every one of them.
    EXPECT_NE(Form1->Memo1->Text().find(L"900150983cd24fb0d6963f7d28e17f72"), std::wstring::npos)
        << std::string(Form1->Memo1->Text().begin(), Form1->Memo1->Text().end());
    EXPECT_NE(Form1->Memo1->Text().find(L"5eb63bbbe01eeed093cb22bb8f5acdc3"), std::wstring::npos);
}

namespace {

// A shell drop of wide paths, as the shell posts it.
HDROP MakeDrop(const std::vector<std::wstring>& paths) {
    // One terminator per path, plus one for the empty string that closes the list.
    size_t chars = 1;
    for (auto& p : paths)
        chars += p.size() + 1;
    // GHND zero-fills the block, so copying just the characters leaves every terminator, and the
    // closing one, in place.
    HGLOBAL mem = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto drop = static_cast<DROPFILES*>(GlobalLock(mem));
    // pFiles is the offset from the start of DROPFILES to the list, which follows the structure
    // directly. fWide marks the paths as UTF-16.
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

} // namespace

// An existing file fills Edit1 and an existing folder fills Edit5, while missing paths are
// ignored. The page follows the last existing path: a folder turns to page 1 and a file to page 0.
// Paths longer than MAX_PATH must work too.
TEST_F(MainWindowTest, DroppedFileAndFolderFillTheirBoxesAndTurnThePage) {
    testsupport::TempDir dir;
    // A folder and a file whose paths are longer than MAX_PATH.
    std::wstring deep;
    // Adds 61-character segments until the path passes 300 characters, beyond MAX_PATH's 260.
    while (dir.Path(deep).size() < 300)
        deep += std::wstring(60, L'd') + L"\\";
    std::wstring folder = dir.Folder(deep);
    std::wstring longFile = dir.File(deep + L"\x00FC"
                                            L"ber.txt",
                                     "x");
    std::wstring file = dir.File(L"\x03A9mega \x30D5\x30A1\x30A4\x30EB.txt", "x");
    ASSERT_GT(longFile.size(), 300u);
    std::wstring missing = dir.Path(L"missing.txt");

    struct Case {
        std::vector<std::wstring> paths;
        std::wstring edit1, edit5;
        int page;
    };
    const Case cases[] = {
        {{file, folder, missing}, file, folder, 1},
        {{folder, longFile}, longFile, folder, 0},
        {{missing}, L"", L"", 0},
    };
    Form1->Show();
    for (auto& c : cases) {
        Form1->Edit1->SetText(L"");
        Form1->Edit5->SetText(L"");
        Form1->Memo1->SetText(L"");
        // Starting on a page other than the expected one makes the turn observable: page 2 when 0
        // is expected, else 0.
        Form1->PageControl1->SetActivePageIndex(c.page == 0 ? 2 : 0);
        // Posting instead of sending makes the drop pass through the application's message
        // handling during ProcessMessages.
        PostMessageW(Form1->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(c.paths)), 0);
        Application->ProcessMessages(); // through AppMessage
        EXPECT_EQ(Form1->Edit1->Text(), c.edit1);
        EXPECT_EQ(Form1->Edit5->Text(), c.edit5);
        // When nothing was filled, the page is not checked.
        if (!c.edit1.empty() || !c.edit5.empty()) {
            EXPECT_EQ(Form1->PageControl1->ActivePageIndex(), c.page);
        }
        EXPECT_EQ(Form1->Memo1->Text(), L""); // a drop hashes nothing
    }
    Form1->Hide();
}

namespace {

// What the screen shows while the main window is taken down.
struct TakeDown {
    HWND main = nullptr;
    int childrenDestroyed = 0;
    int childrenDestroyedWhileShown = 0;
    bool mainShownAtItsOwnEnd = false;
};
// A global, because the hook procedure has no place for user data. While it is null, the hook
// ignores every message.
TakeDown* takeDown = nullptr;

// A WH_CALLWNDPROC hook sees each sent message before the window procedure does, so
// IsWindowVisible reports the state as the destroy arrives. Every message is still passed on.
LRESULT CALLBACK WatchDestroy(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && takeDown && sent->message == WM_DESTROY) {
        if (sent->hwnd == takeDown->main) {
            takeDown->mainShownAtItsOwnEnd = IsWindowVisible(takeDown->main);
        } else if (IsChild(takeDown->main, sent->hwnd)) {
            // IsChild accepts descendants at any depth, so controls on the pages count too.
            ++takeDown->childrenDestroyed;
            if (IsWindowVisible(takeDown->main))
                ++takeDown->childrenDestroyedWhileShown;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

// Closing the program: the window goes as a whole, not its pages control by
// control while it is still on the screen.
TEST_F(MainWindowTest, ClosingHidesTheWindowBeforeItsControlsGo) {
    Form1->Show();
    Application->ProcessMessages();
    TakeDown seen;
    seen.main = Form1->Handle();
    ASSERT_TRUE(IsWindowVisible(seen.main));
    takeDown = &seen;
    // The hook covers only this thread, where the forms' windows live.
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, WatchDestroy, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    // Deleting Form1 must reset the global to null and destroy more than ten child windows. None
    // may go while the window is still visible, and the window must already be hidden when its own
    // destroy arrives.
    delete Form1;
    UnhookWindowsHookEx(hook);
    takeDown = nullptr;
    EXPECT_EQ(Form1, nullptr);
    EXPECT_GT(seen.childrenDestroyed, 10);
    EXPECT_EQ(seen.childrenDestroyedWhileShown, 0);
    EXPECT_FALSE(seen.mainShownAtItsOwnEnd);
}
