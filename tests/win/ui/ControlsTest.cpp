// Behaviour of the standard controls that the program relies on.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include "WinTestSupport.h"
#include "ui/ComCtrls.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"
#include "ui/WindowClass.h"

namespace {

// Each test gets a new 400-by-300 form owned by Application, and HandleNeeded gives it a window
// before any control is added.
class ControlsTest : public testing::Test {
protected:
    void SetUp() override {
        form = new TForm(Application);
        form->SetClientSize(400, 300);
        form->HandleNeeded();
    }
    // Controls made by Add are owned by the form and are not deleted one by one here.
    void TearDown() override { delete form; }
    // Add builds a control owned by the form and sets its bounds before its parent. The parent is
    // the form unless a page or other container is passed.
    template <typename T> T* Add(int left, int top, int width, int height, TWinControl* parent = nullptr) {
        auto c = new T(form);
        c->SetBounds(left, top, width, height);
        c->SetParent(parent ? parent : form);
        return c;
    }
    TForm* form = nullptr;
};

} // namespace

TEST_F(ControlsTest, CheckBoxRunsOnClickWhenItsStateChanges) {
    auto box = Add<TCheckBox>(10, 10, 100, 17);
    std::vector<bool> clicks;
    // The handler records Checked() at the moment of each click, so the test sees both the order
    // of the events and the state each one saw.
    box->OnClick = [&](TObject*) { clicks.push_back(box->Checked()); };
    box->SetChecked(true);
    // Setting the state it already has must not fire OnClick, so the list stays {true, false}.
    box->SetChecked(true); // no change, no click
    box->SetChecked(false);
    EXPECT_EQ(clicks, (std::vector<bool>{true, false}));
    // BM_GETCHECK reads the window's own state, which proves SetChecked reached the control and
    // not just the object.
    EXPECT_EQ(SendMessageW(box->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);

    // BM_CLICK acts like the user's click: it flips unchecked to checked and fires OnClick a third
    // time.
    SendMessageW(box->Handle(), BM_CLICK, 0, 0); // the user
    EXPECT_EQ(clicks, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(SendMessageW(box->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(ControlsTest, ComboBoxChangesOnEveryKeystrokeAndOnPicking) {
    auto combo = Add<TComboBox>(10, 10, 160, 21);
    combo->AddItem(L"English");
    combo->AddItem(L"Deutsch");
    std::vector<std::wstring> changes;
    combo->OnChange = [&](TObject*) { changes.push_back(combo->Text()); };

    // Text set from code raises no OnChange.
    combo->SetText(L"English"); // from code: no event
    EXPECT_TRUE(changes.empty());

    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    // GetComboBoxInfo gives the combo box's edit child (hwndItem); keystrokes are sent there, as
    // the user's typing would be.
    ASSERT_TRUE(GetComboBoxInfo(combo->Handle(), &info));
    // Emptying the edit may raise its own change, so the list is cleared only after it.
    SendMessageW(info.hwndItem, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    changes.clear();
    // Each WM_CHAR fires one change carrying the text so far: first "D", then "De".
    for (wchar_t c : std::wstring(L"De"))
        SendMessageW(info.hwndItem, WM_CHAR, c, 1);
    EXPECT_EQ(changes, (std::vector<std::wstring>{L"D", L"De"}));

    // Picking an item: the event reads the picked text.
    SendMessageW(combo->Handle(), CB_SETCURSEL, 1, 0);
    // CB_SETCURSEL sends no notification itself, so the test sends the form the CBN_SELCHANGE that
    // a pick would produce, identified by the combo box's control ID and handle. The event must
    // read the picked "Deutsch", not the edit's earlier "De".
    SendMessageW(form->Handle(), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(combo->Handle()), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo->Handle()));
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes.back(), L"Deutsch");
    // The search ignores case, so "deutsch" finds index 1; a missing item gives -1.
    EXPECT_EQ(combo->IndexOfItem(L"deutsch"), 1);
    EXPECT_EQ(combo->IndexOfItem(L"Français"), -1);
}

TEST_F(ControlsTest, MemoLinesEndWithBreaksAndGrowPastTheDefaultLimit) {
    auto memo = Add<TMemo>(10, 10, 300, 200);
    memo->Lines().Add(L"a");
    memo->Lines().Add(L"b");
    // Add ends each line with CRLF, so two additions give "a\r\nb\r\n"; the empty position after
    // the last break does not count as a line.
    EXPECT_EQ(memo->Text(), L"a\r\nb\r\n");
    EXPECT_EQ(memo->Lines().Count(), 2);
    EXPECT_EQ(memo->Lines()[1], L"b");

    memo->SetText(L"no break");
    memo->Lines().Add(L"next");
    // When the text does not end in a break, Add puts one before the new line and none after it.
    EXPECT_EQ(memo->Text(), L"no break\r\nnext");

    // Far beyond the edit control's default 32K characters.
    memo->Lines().Clear();
    // Each line is about 36 characters plus CRLF, so 4000 lines come to well over 100000
    // characters, far past the 32K default.
    const int lines = 4000;
    for (int i = 0; i < lines; ++i)
        memo->Lines().Add(L"line " + std::to_wstring(i) + L" 0123456789abcdef0123456789");
    EXPECT_EQ(memo->Lines().Count(), lines);
    EXPECT_EQ(memo->Lines()[lines - 1], L"line 3999 0123456789abcdef0123456789");
    EXPECT_GT(memo->Text().size(), 100000u);
}

TEST_F(ControlsTest, QuietAdditionsWaitForRepaintUnlessTheBoxHasTheFocus) {
    auto memo = Add<TMemo>(10, 10, 300, 200);
    auto other = Add<TEdit>(10, 220, 100, 21);
    form->Show();
    testsupport::PumpMessages();
    struct Case {
        bool focused;
        bool repaintPending; // right after the quiet addition
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        memo->Lines().Clear();
        memo->Lines().Add(L"first");
        (c.focused ? static_cast<TWinControl*>(memo) : other)->SetFocus();
        testsupport::PumpMessages();
        // Clearing the update region first means GetUpdateRect afterwards sees only what
        // AddQuietly caused.
        ValidateRect(memo->Handle(), nullptr);
        // Breaks inside the added text make three lines ("second", an empty one, "third"), and a
        // final CRLF is added after them.
        memo->Lines().AddQuietly(L"second\r\n\r\nthird");
        EXPECT_EQ(memo->Text(), L"first\r\nsecond\r\n\r\nthird\r\n") << c.focused;
        EXPECT_TRUE(IsWindowVisible(memo->Handle())) << c.focused;
        EXPECT_EQ(GetUpdateRect(memo->Handle(), nullptr, FALSE) != FALSE, c.repaintPending)
            << c.focused;
        EXPECT_EQ(GetFocus() == memo->Handle(), c.focused);
        // Repaint(true) must leave no update region in either case.
        memo->Lines().Repaint(true);
        EXPECT_FALSE(GetUpdateRect(memo->Handle(), nullptr, FALSE)) << c.focused;
    }
    form->Hide();
}

TEST_F(ControlsTest, PageControlShowsOnlyTheActivePage) {
    auto pages = Add<TPageControl>(8, 8, 380, 250);
    // The height set here is checked against the first tab's rectangle from TCM_GETITEMRECT.
    pages->SetTabHeight(21);
    std::vector<TTabSheet*> sheets;
    for (auto caption : {L"  One  ", L"  Two  ", L"  Three  "}) {
        auto sheet = new TTabSheet(form);
        sheet->SetText(caption);
        sheet->SetPageControl(pages);
        sheets.push_back(sheet);
    }
    // The edit sits on the third page, so whether it can take the focus depends on which page is
    // active.
    auto edit = Add<TEdit>(8, 40, 100, 21, sheets[2]);
    EXPECT_EQ(pages->PageCount(), 3);
    EXPECT_EQ(pages->ActivePageIndex(), 0);
    EXPECT_EQ(SendMessageW(pages->Handle(), TCM_GETITEMCOUNT, 0, 0), 3);
    RECT tab;
    SendMessageW(pages->Handle(), TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab));
    EXPECT_EQ(tab.bottom - tab.top, 21);

    pages->SetActivePageIndex(2);
    EXPECT_EQ(SendMessageW(pages->Handle(), TCM_GETCURSEL, 0, 0), 2);
    // A child of a hidden form is never visible, so no page is visible until the form is shown.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(IsWindowVisible(sheets[static_cast<size_t>(i)]->Handle()) != FALSE, false)
            << "form hidden, so nothing is visible yet";
    form->Show();
    EXPECT_TRUE(IsWindowVisible(sheets[2]->Handle()));
    EXPECT_FALSE(IsWindowVisible(sheets[0]->Handle()));
    EXPECT_TRUE(edit->CanFocus());

    // The user's click arrives as TCN_SELCHANGE.
    int changes = 0;
    pages->OnChange = [&](TObject*) { ++changes; };
    // TCM_SETCURSEL moves the tab selection but sends no notification. The WM_NOTIFY sent to the
    // form then stands for the user's click, and the page control must switch pages and fire
    // OnChange once.
    SendMessageW(pages->Handle(), TCM_SETCURSEL, 1, 0);
    // NMHDR fields in order: hwndFrom, idFrom, code.
    NMHDR hdr{pages->Handle(), 0, static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(form->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&hdr));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(pages->ActivePageIndex(), 1);
    EXPECT_TRUE(IsWindowVisible(sheets[1]->Handle()));
    EXPECT_FALSE(IsWindowVisible(sheets[2]->Handle()));
    // The edit's page is now hidden, so the edit can no longer take the focus.
    EXPECT_FALSE(edit->CanFocus());
    form->Hide();
}

// The form skin's after-skin message has the number of a reflected
// WM_NOTIFY; read as one, its signature would be taken for an NMHDR.
TEST_F(ControlsTest, PageControlTellsTheAfterSkinMessageFromANotification) {
    auto pages = Add<TPageControl>(8, 8, 380, 250);
    for (auto caption : {L"One", L"Two"}) {
        auto sheet = new TTabSheet(form);
        sheet->SetText(caption);
        sheet->SetPageControl(pages);
    }
    int changes = 0;
    pages->OnChange = [&](TObject*) { ++changes; };
    SendMessageW(pages->Handle(), TCM_SETCURSEL, 1, 0);
    // The after-skin message carries the skin signature in LPARAM. It must not be read as a
    // TCN_SELCHANGE, so the active page stays 0 even though the tab selection was moved to 1.
    SendMessageW(pages->Handle(), skin::WM_SKIN_AFTERSKIN, 0, skin::kSkinSignature);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(pages->ActivePageIndex(), 0);
    NMHDR hdr{pages->Handle(), 0, static_cast<UINT>(TCN_SELCHANGE)};
    // A real notification then brings the active page into line with the tab selection, 1.
    SendMessageW(form->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&hdr));
    EXPECT_EQ(changes, 1) << "a real notification still arrives";
    EXPECT_EQ(pages->ActivePageIndex(), 1);
}

TEST_F(ControlsTest, HiddenPagesMakeTheirWindowsOnceWhenNeeded) {
    std::vector<LPARAM> made; // CM_WINDOWSCREATED heard by the form
    // The hook calls the earlier WindowProc, which it captured by value, so the form still handles
    // every message it sees.
    form->WindowProc = [&made, previous = form->WindowProc](TMessage& m) {
        if (m.Msg == CM_WINDOWSCREATED)
            made.push_back(m.LParam);
        previous(m);
    };
    auto pages = Add<TPageControl>(8, 8, 380, 250);
    std::vector<TTabSheet*> sheets;
    for (auto caption : {L"One", L"Two", L"Three"}) {
        auto sheet = new TTabSheet(form);
        sheet->SetText(caption);
        sheet->SetPageControl(pages);
        sheets.push_back(sheet);
    }
    auto edit = Add<TEdit>(8, 40, 100, 21, sheets[2]);
    auto box = Add<TCheckBox>(8, 70, 100, 17, sheets[2]);
    auto second = Add<TEdit>(8, 40, 100, 21, sheets[1]);
    // The text and the check are set while these controls have no windows yet; they must be kept
    // and applied when the windows are made.
    edit->SetText(L"typed early");
    box->SetChecked(true);

    // Only the page in sight has windows; the others keep what is set.
    EXPECT_TRUE(sheets[0]->HandleAllocated());
    for (TWinControl* c : std::initializer_list<TWinControl*>{sheets[1], sheets[2], edit, box}) {
        EXPECT_FALSE(c->HandleAllocated());
        EXPECT_TRUE(c->WindowWaiting());
    }
    EXPECT_FALSE(sheets[0]->WindowWaiting());
    EXPECT_EQ(edit->Text(), L"typed early");
    // Only the visible first page has announced its windows.
    EXPECT_EQ(made, std::vector<LPARAM>{reinterpret_cast<LPARAM>(sheets[0])});

    // Asking a control for its window makes its page with every control on
    // it, each window once, and tells the form.
    made.clear();
    // Asking for the edit's handle makes the window of sheets[2] and of every control on it, the
    // check box included, while sheets[1] stays without one.
    HWND editWindow = edit->Handle();
    ASSERT_TRUE(editWindow);
    EXPECT_EQ(GetParent(editWindow), sheets[2]->Handle());
    EXPECT_TRUE(box->HandleAllocated());
    int children = 0;
    // Counting the page's child windows shows each control got exactly one window: 2, not more.
    for (HWND c = GetWindow(sheets[2]->Handle(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        ++children;
    EXPECT_EQ(children, 2);
    // A second request returns the same window and makes no new one.
    EXPECT_EQ(edit->Handle(), editWindow);
    EXPECT_EQ(edit->Text(), L"typed early");
    EXPECT_EQ(SendMessageW(box->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(made, std::vector<LPARAM>{reinterpret_cast<LPARAM>(sheets[2])});
    EXPECT_FALSE(sheets[1]->HandleAllocated());

    // Showing a page makes it; the pages' windows stay in tab order.
    made.clear();
    form->Show();
    // Activating page 1 makes its windows, and the form is told once.
    pages->SetActivePageIndex(1);
    ASSERT_TRUE(second->HandleAllocated());
    EXPECT_TRUE(IsWindowVisible(second->Handle()));
    EXPECT_EQ(made, std::vector<LPARAM>{reinterpret_cast<LPARAM>(sheets[1])});
    // sheets[2] got its window before sheets[1], yet the page windows still follow tab order 0, 1,
    // 2 in z-order.
    EXPECT_EQ(GetWindow(sheets[0]->Handle(), GW_HWNDNEXT), sheets[1]->Handle());
    EXPECT_EQ(GetWindow(sheets[1]->Handle(), GW_HWNDNEXT), sheets[2]->Handle());

    // Nothing waits any more: making what waits does nothing.
    made.clear();
    // With every page made, nothing is waiting, so no CM_WINDOWSCREATED arrives.
    form->CreateWaitingWindows();
    EXPECT_TRUE(made.empty());
    form->Hide();
}

TEST_F(ControlsTest, CreateWaitingWindowsMakesEveryHiddenPage) {
    auto pages = Add<TPageControl>(8, 8, 380, 250);
    std::vector<TTabSheet*> sheets;
    for (int i = 0; i < 3; ++i) {
        auto sheet = new TTabSheet(form);
        sheet->SetPageControl(pages);
        sheets.push_back(sheet);
    }
    auto edit = Add<TEdit>(8, 40, 100, 21, sheets[1]);
    // Every page gets its window, the hidden ones and their controls included, but visibility and
    // the active page stay as they were.
    form->CreateWaitingWindows();
    for (auto sheet : sheets)
        EXPECT_TRUE(sheet->HandleAllocated());
    ASSERT_TRUE(edit->HandleAllocated());
    EXPECT_FALSE(IsWindowVisible(sheets[1]->Handle()));
    EXPECT_EQ(pages->ActivePageIndex(), 0);
}

TEST_F(ControlsTest, TabMovesThroughTheControlsInTabOrder) {
    auto first = Add<TEdit>(10, 10, 100, 21);
    // The label is not a tab stop, so Tab passes over it.
    auto label = Add<TLabel>(10, 40, 0, 0);
    label->SetText(L"not a stop");
    auto second = Add<TButton>(10, 70, 75, 25);
    auto third = Add<TEdit>(10, 100, 100, 21);
    // Moving third to tab order 0 gives the order third, first, second.
    third->SetTabOrder(0); // now first in tab order
    form->Show();
    third->SetFocus();
    testsupport::PumpMessages();
    // Tab goes in as CM_DIALOGKEY, as a keystroke would reach the form, and Shift+Tab as
    // SelectNext moving back from the active control. Either way the result is the control that
    // owns the focused window.
    auto pressTab = [&](bool shift) {
        if (shift)
            form->SelectNext(form->ActiveControl(), false);
        else
            form->Perform(CM_DIALOGKEY, VK_TAB, 0);
        return ui::FindControl(GetFocus());
    };
    EXPECT_EQ(form->ActiveControl(), third);
    EXPECT_EQ(pressTab(false), first);
    EXPECT_EQ(pressTab(false), second);
    // After the last stop, Tab wraps round to the first one in tab order.
    EXPECT_EQ(pressTab(false), third); // wraps round
    EXPECT_EQ(pressTab(true), second);
    form->Hide();
}
