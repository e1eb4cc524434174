// The keyboard on the real main window: Enter in a page's box runs the
// page's action, Ctrl+Tab and Ctrl+PageDown/PageUp (Shift: backwards) go
// from page to page, Escape stops a running scan.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>

#include "MainWindow.h"
#include "TestFiles.h"
#include "WinTestSupport.h"
#include "app/Unit1.h"
#include "pages/FolderScan.h"

namespace {

// A key as the program's message loop receives it, with the modifiers held.
void Key(HWND target, WPARAM key, std::initializer_list<int> held = {}) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    BYTE before[256];
    std::copy(std::begin(state), std::end(state), before);
    // 0x80 is the bit GetKeyState reports for a key that is down, so while the messages are
    // handled the program sees each listed modifier as held.
    for (int modifier : held)
        state[modifier] = 0x80;
    SetKeyboardState(state);
    // lParam 1 is a repeat count of one; the up message also sets bits 30 and 31, meaning the key
    // was down and is being released.
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, 0xC0000001);
    // Posted messages are only handled when the queue is pumped, so pumping here makes each key
    // finish before the test checks its effect.
    Application->ProcessMessages();
    // Puts back the state copied before the change, so no modifier stays held for the next key or
    // test.
    SetKeyboardState(before);
}

class PageKeys : public testing::Test {
  protected:
    // Known texts go into the language slots the pages read, so digest lines and the scan's
    // "Stopped." compare with fixed strings; each test starts on the first page.
    void SetUp() override {
        form = &testsupport::MainWindow();
        for (const auto& [slot, text] :
             std::initializer_list<std::pair<int, const wchar_t*>>{{20, L"Hash is equal."},
                                                                   {21, L"Hash is different."},
                                                                   {35, L"File:"},
                                                                   {36, L"Size:"},
                                                                   {37, L"Publisher:"},
                                                                   {38, L"MD5:"},
                                                                   {102, L"Finished."}})
            LanguageTexts[slot] = text;
        LanguageTexts[kScanStoppedSlot] = L"Stopped.";
        form->PageControl1->SetActivePageIndex(0);
    }
    TForm1* form = nullptr;
    TempDir dir;
};

TEST_F(PageKeys, EnterInABoxRunsItsPagesAction) {
    const std::wstring file = dir.File(L"a.txt", "hello world");
    const std::wstring digest = L"5eb63bbbe01eeed093cb22bb8f5acdc3";
    struct Case {
        const char* what;
        int page;
        TEdit* box;
        std::function<void()> prepare;
        std::function<bool()> ran;
    } cases[] = {
        {"File Hash", 0, form->Edit1,
         [&] {
             form->Memo1->Lines().Clear();
             form->Edit1->SetText(file);
         },
         [&] { return form->Memo1->Text().find(digest) != std::wstring::npos; }},
        {"Folder Scan, folder box", 1, form->Edit5,
         [&] {
             form->Memo2->Lines().Clear();
             form->Edit5->SetText(dir.Path());
             form->Edit6->SetText(L"*.*");
         },
         [&] { return form->Memo2->Text().find(digest) != std::wstring::npos; }},
        {"Folder Scan, wildcard box", 1, form->Edit6, [&] { form->Memo2->Lines().Clear(); },
         [&] { return form->Memo2->Text().find(digest) != std::wstring::npos; }},
        {"String Hash", 2, form->Edit3,
         [&] {
             form->Edit2->SetText(L"");
             form->Edit3->SetText(L"hello world");
         },
         [&] { return form->Edit2->Text() == digest; }},
        {"Compare Hash, file box", 3, form->Edit4,
         [&] {
             form->Label11->Hide();
             form->Edit4->SetText(file);
             form->Edit7->SetText(digest);
         },
         [&] { return form->Label11->Visible(); }},
        {"Compare Hash, digest box", 3, form->Edit7, [&] { form->Label11->Hide(); },
         [&] { return form->Label11->Visible(); }},
        {"Compare File", 4, form->Edit9,
         [&] {
             form->Label14->Hide();
             form->Edit8->SetText(file);
             form->Edit9->SetText(file);
         },
         [&] { return form->Label14->Visible(); }},
    };
    // Cases run in order and lean on each other: the wildcard-box case reuses the folder and "*.*"
    // left by the folder-box case, and the digest-box case reuses the file and digest of the
    // file-box case.
    for (const Case& c : cases) {
        form->PageControl1->SetActivePageIndex(c.page);
        c.prepare();
        // The answerer is up before the key, so a message box from the action would be recorded
        // and dismissed instead of blocking; an empty list means the action showed none.
        testsupport::DialogAnswerer boxes;
        Key(c.box->Handle(), VK_RETURN);
        EXPECT_TRUE(boxes.Stop().empty()) << c.what;
        EXPECT_TRUE(c.ran()) << c.what;
    }
    // Enter with Ctrl held is no action of the page.
    form->PageControl1->SetActivePageIndex(0);
    form->Memo1->Lines().Clear();
    // Same box and file as the first case, so an empty memo shows that Ctrl+Enter ran nothing.
    Key(form->Edit1->Handle(), VK_RETURN, {VK_CONTROL});
    EXPECT_EQ(form->Memo1->Text(), L"");
}

TEST_F(PageKeys, CtrlTabAndCtrlPageKeysSwitchPages) {
    // Each step's page is the index expected after its key, continuing from the step before; from
    // page 0 Ctrl+PageUp goes to 5, the last index, and Ctrl+Tab from 5 goes back to 0.
    struct Step {
        WPARAM key;
        std::initializer_list<int> held;
        int page; // afterwards
    } steps[] = {
        {VK_TAB, {VK_CONTROL}, 1},
        {VK_TAB, {VK_CONTROL}, 2},
        {VK_TAB, {VK_CONTROL, VK_SHIFT}, 1},
        {VK_NEXT, {VK_CONTROL}, 2},
        {VK_PRIOR, {VK_CONTROL}, 1},
        {VK_PRIOR, {VK_CONTROL}, 0},
        {VK_PRIOR, {VK_CONTROL}, 5}, // round to the last page
        {VK_TAB, {VK_CONTROL}, 0},   // and back to the first
        {VK_TAB, {VK_CONTROL, VK_SHIFT}, 5},
        {VK_TAB, {}, 5}, // Tab alone moves the focus, not the page
        {VK_NEXT, {}, 5},
    };
    form->PageControl1->SetActivePageIndex(0);
    for (const Step& s : steps) {
        // The key goes where real keyboard input would: the focused control if it belongs to the
        // main window, otherwise the page control.
        HWND focus = GetFocus() && GetAncestor(GetFocus(), GA_ROOT) == form->Handle()
                         ? GetFocus()
                         : form->PageControl1->Handle();
        Key(focus, s.key, s.held);
        EXPECT_EQ(form->PageControl1->ActivePageIndex(), s.page) << "key " << s.key;
    }
    form->PageControl1->SetActivePageIndex(0);
}

TEST_F(PageKeys, EscapeStopsARunningScan) {
    // Fifty small files, so an empty list afterwards shows that the scan was stopped rather than
    // finished.
    for (int i = 0; i < 50; ++i)
        dir.File(L"f" + std::to_wstring(i) + L".txt", "x");
    // scanPacing is {0, 0} for this scan only and is put back to its default as soon as the click
    // returns.
    scanPacing = {0, 0};
    form->PageControl1->SetActivePageIndex(1);
    form->Edit5->SetText(dir.Path());
    form->Edit6->SetText(L"*.*");
    // Waiting in the queue, the key reaches the scan's first pumping.
    PostMessageW(form->Edit5->Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
    // The click runs the scan synchronously and returns only when it ends, here through the Escape
    // taken from the queue.
    form->BitBtn11Click(form->BitBtn11);
    scanPacing = ScanPacing{};
    EXPECT_EQ(form->Memo2->Text(), L"") << "stopped before the first file";
    EXPECT_EQ(form->Label15->Caption(), L"Stopped.");
    // ScanRunning is reset on the stopped path too, so the Escape below finds no scan to stop.
    EXPECT_FALSE(ScanRunning);
    // Escape without a scan changes nothing.
    Key(form->Edit5->Handle(), VK_ESCAPE);
    EXPECT_EQ(form->Label15->Caption(), L"Stopped.");
    form->PageControl1->SetActivePageIndex(0);
}

} // namespace
