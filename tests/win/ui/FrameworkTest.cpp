// The framework's contract with the skin engine and the error report.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "WinTestSupport.h"
#include "ui/ComCtrls.h"
#include "ui/Forms.h"
#include "ui/Menus.h"
#include "ui/Properties.h"
#include "ui/StdCtrls.h"
#include "ui/WindowClass.h"

using testsupport::DialogAnswerer;

namespace {

// Overriding ClassName gives the form the window class "TTestForm", which
// ControlAtomPropertyFindsTheControl checks.
class TTestForm : public TForm {
public:
    explicit TTestForm(TComponent* owner) : TForm(owner) {
        SetClientSize(300, 200);
        HandleNeeded();
    }
    std::wstring ClassName() const override { return L"TTestForm"; }
};

// The edit is added before the button, so both tab order and z-order start as edit, button.
class FrameworkTest : public testing::Test {
protected:
    void SetUp() override {
        form = new TTestForm(Application);
        edit = new TEdit(form);
        edit->SetBounds(10, 10, 100, 21);
        edit->SetParent(form);
        button = new TButton(form);
        button->SetBounds(10, 40, 75, 25);
        button->SetText(L"Go");
        button->SetParent(form);
    }
    void TearDown() override { delete form; }
    TTestForm* form = nullptr;
    TEdit* edit = nullptr;
    TButton* button = nullptr;
};

// The class name is read into 64 characters; longer names are cut short.
std::wstring ClassOf(HWND wnd) {
    wchar_t name[64] = {};
    GetClassNameW(wnd, name, 64);
    return name;
}

} // namespace

TEST_F(FrameworkTest, WindowProcSeesMessagesFirstAndCanSwallowThem) {
    std::vector<UINT> seen;
    bool swallowText = true;
    // The earlier WindowProc is kept so the hook can pass messages on, and it is put back at the
    // end because the hook captures locals by reference.
    TWndMethod previous = edit->WindowProc;
    edit->WindowProc = [&](TMessage& msg) {
        seen.push_back(msg.Msg);
        // Returning without calling the earlier WindowProc drops the message, so the text stays
        // empty.
        if (msg.Msg == WM_SETTEXT && swallowText)
            return;
        previous(msg);
    };
    edit->SetText(L"blocked");
    EXPECT_EQ(edit->Text(), L"");
    swallowText = false;
    edit->SetText(L"passed");
    EXPECT_EQ(edit->Text(), L"passed");
    // Both SetText calls go through the hook, the swallowed one included.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), UINT(WM_SETTEXT)), 2);

    // Framework notifications pass the same chain, with or without a window.
    edit->SetVisible(false);
    // Both framework notifications pass through the same hook, and the window's visible and
    // enabled states follow them.
    edit->SetEnabled(false);
    EXPECT_NE(std::find(seen.begin(), seen.end(), CM_VISIBLECHANGED), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), CM_ENABLEDCHANGED), seen.end());
    EXPECT_FALSE(IsWindowVisible(edit->Handle()));
    EXPECT_FALSE(IsWindowEnabled(edit->Handle()));
    edit->WindowProc = previous;
}

TEST_F(FrameworkTest, ChildCommandsAreReflectedToTheControl) {
    std::vector<UINT> seen;
    TWndMethod previous = button->WindowProc;
    button->WindowProc = [&](TMessage& msg) {
        seen.push_back(msg.Msg);
        previous(msg);
    };
    int clicks = 0;
    button->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, button);
        ++clicks;
    };
    SendMessageW(button->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1);
    // The hook must see message number 0xBD11 during the click; OnClick also runs with the button
    // as its sender.
    EXPECT_NE(std::find(seen.begin(), seen.end(), 0xBD11u), seen.end());
    button->WindowProc = previous;
}

TEST_F(FrameworkTest, ControlAtomPropertyFindsTheControl) {
    wchar_t name[40];
    // The atom name is "ControlOfs" followed by the module handle and the thread ID, each as 8
    // hexadecimal digits: 26 characters plus the terminator, which fits in 40.
    std::swprintf(name, 40, L"ControlOfs%.8X%.8X",
                  static_cast<unsigned>(reinterpret_cast<UINT_PTR>(GetModuleHandleW(nullptr))),
                  static_cast<unsigned>(GetCurrentThreadId()));
    ATOM atom = GlobalFindAtomW(name);
    ASSERT_NE(atom, 0);
    EXPECT_EQ(atom, ui::ControlAtom());
    // The property holds the control pointer, and it can be read both with the wide call through
    // MAKEINTATOM and with the ANSI call given the atom cast to a pointer.
    EXPECT_EQ(GetPropW(edit->Handle(), MAKEINTATOM(atom)), static_cast<HANDLE>(edit));
    EXPECT_EQ(GetPropA(edit->Handle(), reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(atom))), static_cast<HANDLE>(edit));
    EXPECT_EQ(ui::FindControl(form->Handle()), form);
    // A window with no such property, like the desktop, gives nullptr.
    EXPECT_EQ(ui::FindControl(GetDesktopWindow()), nullptr);

    // Window classes carry the control class names; forms belong to the
    // hidden application window.
    EXPECT_EQ(ClassOf(edit->Handle()), L"TEdit");
    EXPECT_EQ(ClassOf(button->Handle()), L"TButton");
    EXPECT_EQ(ClassOf(form->Handle()), L"TTestForm");
    EXPECT_EQ(ClassOf(Application->Handle()), L"TApplication");
    // Forms are owned by the application's hidden window.
    EXPECT_EQ(GetWindow(form->Handle(), GW_OWNER), Application->Handle());
}

TEST_F(FrameworkTest, PropertiesByNameWithNeutralResultsForMissingOnes) {
    edit->SetText(L"abc");
    EXPECT_EQ(GetStrProp(edit, L"Text"), L"abc");
    // Lower-case "caption" reads the same text as "Text".
    EXPECT_EQ(GetPropValue(edit, L"caption"), L"abc");
    EXPECT_EQ(GetOrdProp(edit, L"Left"), 10);
    // GetPropValue gives ordinals as decimal text: Width 100 becomes "100".
    EXPECT_EQ(GetPropValue(edit, L"Width"), L"100");
    // Enumerations are read as their identifier, such as "True".
    EXPECT_EQ(GetEnumProp(edit, L"Enabled"), L"True");
    EXPECT_EQ(dynamic_cast<TFont*>(GetObjectProp(edit, L"Font")), &edit->Font());
    EXPECT_EQ(GetStrProp(GetObjectProp(edit, L"Font"), L"Name"), L"Tahoma");

    // Missing, or of another kind: empty, -1, none; writes do nothing.
    EXPECT_EQ(GetStrProp(edit, L"NoSuchProperty"), L"");
    EXPECT_EQ(GetOrdProp(edit, L"NoSuchProperty"), -1);
    EXPECT_EQ(GetObjectProp(edit, L"NoSuchProperty"), nullptr);
    // The test expects an empty string for ParentBackground through GetEnumProp.
    EXPECT_EQ(GetEnumProp(edit, L"ParentBackground"), L"");
    EXPECT_EQ(GetStrProp(edit, L"Left"), L"");
    EXPECT_EQ(GetOrdProp(edit, L"Font"), -1);
    // A null object gives an empty string.
    EXPECT_EQ(GetStrProp(nullptr, L"Text"), L"");
    SetPropValue(edit, L"NoSuchProperty", L"1");
    // The unknown identifier "Maybe" leaves Enabled at true.
    SetEnumProp(edit, L"Enabled", L"Maybe");
    EXPECT_TRUE(edit->Enabled());

    // Ordinal writes take decimal text, enumerations their identifier.
    SetPropValue(edit, L"Left", L"25");
    // "x" is not decimal, so Left stays 25.
    SetPropValue(edit, L"Left", L"x");
    // Lower-case "false" is accepted for Visible.
    SetPropValue(edit, L"Visible", L"false");
    SetPropValue(edit, L"Caption", L"new");
    RECT r;
    GetWindowRect(edit->Handle(), &r);
    // The window rectangle is mapped into the form's client coordinates so that its left edge can
    // be compared with 25.
    MapWindowPoints(nullptr, form->Handle(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 25);
    EXPECT_FALSE(edit->Visible());
    EXPECT_EQ(edit->Text(), L"new");
}

TEST_F(FrameworkTest, OnMessageSeesQueuedMessagesBeforeDispatch) {
    std::vector<UINT> dispatched;
    TWndMethod previous = form->WindowProc;
    form->WindowProc = [&](TMessage& msg) {
        dispatched.push_back(msg.Msg);
        previous(msg);
    };
    const UINT stopped = WM_APP + 1, passed = WM_APP + 2;
    int hooked = 0;
    // OnMessage sees queued messages before they are dispatched; setting handled for the stopped
    // message keeps it from ever reaching WindowProc.
    Application->OnMessage = [&](MSG& msg, bool& handled) {
        if (msg.hwnd == form->Handle() && (msg.message == stopped || msg.message == passed)) {
            ++hooked;
            handled = msg.message == stopped;
        }
    };
    // The messages are posted rather than sent, because only queued messages pass through
    // ProcessMessages and OnMessage.
    PostMessageW(form->Handle(), stopped, 0, 0);
    PostMessageW(form->Handle(), passed, 0, 0);
    Application->ProcessMessages();
    // Both hooks are removed before the checks, so no handler capturing this test's locals
    // outlives it.
    Application->OnMessage = nullptr;
    form->WindowProc = previous;
    EXPECT_EQ(hooked, 2);
    EXPECT_EQ(std::count(dispatched.begin(), dispatched.end(), stopped), 0);
    EXPECT_EQ(std::count(dispatched.begin(), dispatched.end(), passed), 1);
}

TEST(ErrorReport, FullStopAddedWhenTheLastCharacterIsAboveIt) {
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    };
    // A full stop is added only when the last character ranks above '.' (0x2E): "/" (0x2F), digits
    // and Cyrillic get one, but "!", "%", ")" and a space do not. An empty text stays empty.
    const Case cases[] = {
        {L"File not found", L"File not found."}, {L"Done.", L"Done."},  {L"", L""},
        {L"Really!", L"Really!"},                 {L"50%", L"50%"},      {L"trailing ", L"trailing "},
        {L"path/", L"path/."},                    {L"code 7", L"code 7."}, {L"(x)", L"(x)"},
        {L"\x0424\x0430\x0439\x043B", L"\x0424\x0430\x0439\x043B."},
    };
    for (auto& c : cases)
        EXPECT_EQ(TApplication::ErrorReportText(c.in), c.out) << c.in;
}

TEST_F(FrameworkTest, ExceptionInAHandlerIsReportedAndTheProgramGoesOn) {
    struct Case {
        std::function<void()> raise;
        std::wstring text;
    };
    // The three cases are a standard exception's message, a framework Exception with non-ASCII
    // text that must come through unchanged, and a thrown value that is no exception at all, which
    // gets generic text.
    const Case cases[] = {
        {[] { throw std::runtime_error("Disk on fire"); }, L"Disk on fire."},
        {[] { throw Exception(L"\x00C4rger mit \x65E5\x672C"); }, L"\x00C4rger mit \x65E5\x672C."},
        {[] { throw 42; }, L"Unexpected error."},
    };
    for (auto& c : cases) {
        button->OnClick = [&](TObject*) { c.raise(); };
        // The answerer is started before the click so the report box shown during BM_CLICK is
        // recorded; Stop returns the boxes it saw.
        DialogAnswerer box({.caption = L"Quillsum"});
        SendMessageW(button->Handle(), BM_CLICK, 0, 0); // through the window procedure
        const auto seen = box.Stop();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text, c.text);
        EXPECT_TRUE(seen[0].stopIcon);
    }
    // The button's window still exists, so the program went on after each report.
    EXPECT_TRUE(IsWindow(button->Handle()));
}

TEST_F(FrameworkTest, MenuCaptionChangeTellsTheForm) {
    auto menu = new TMainMenu(form);
    auto file = new TMenuItem(form);
    file->SetCaption(L"File");
    menu->Items().Add(file);
    auto exit = new TMenuItem(form);
    exit->SetCaption(L"Exit");
    file->Add(exit);
    form->SetMenu(menu);
    int clicks = 0;
    exit->OnClick = [&](TObject*) { ++clicks; };

    int changed = 0;
    TWndMethod previous = form->WindowProc;
    form->WindowProc = [&](TMessage& msg) {
        if (msg.Msg == CM_MENUCHANGED)
            ++changed;
        previous(msg);
    };
    // The caption is changed through the item tree: first item of the first top-level item, which
    // is Exit.
    menu->Items().Items(0)->Items(0)->SetCaption(L"Beenden");
    form->WindowProc = previous;
    // Exactly one CM_MENUCHANGED reaches the form.
    EXPECT_EQ(changed, 1);

    HMENU bar = GetMenu(form->Handle());
    wchar_t text[32] = {};
    GetMenuStringW(GetSubMenu(bar, 0), 0, text, 32, MF_BYPOSITION);
    EXPECT_STREQ(text, L"&Beenden"); // with the access key the menu gave it
    // A WM_COMMAND with the item's ID, as picking the item would send, runs its OnClick.
    SendMessageW(form->Handle(), WM_COMMAND, GetMenuItemID(GetSubMenu(bar, 0), 0), 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FrameworkTest, RecreatedWindowKeepsTextAndTellsTheControl) {
    edit->SetText(L"kept");
    HWND old = edit->Handle();
    bool told = false;
    TWndMethod previous = edit->WindowProc;
    edit->WindowProc = [&](TMessage& msg) {
        told |= msg.Msg == CM_RECREATEWND;
        previous(msg);
    };
    // RecreateWnd destroys the old window and makes a new one. The text is carried over, the
    // control property is set on the new window, and CM_RECREATEWND passes through the hook.
    edit->RecreateWnd();
    edit->WindowProc = previous;
    EXPECT_TRUE(told);
    EXPECT_FALSE(IsWindow(old));
    EXPECT_TRUE(IsWindow(edit->Handle()));
    EXPECT_EQ(ui::FindControl(edit->Handle()), edit);
    EXPECT_EQ(edit->Text(), L"kept");
}

// Dialog navigation walks the window z-order, so it must follow tab order:
// as controls are added, and after a control moves in the tab order.
TEST_F(FrameworkTest, WindowZOrderFollowsTabOrder) {
    auto check = new TCheckBox(form);
    check->SetBounds(10, 70, 75, 17);
    check->SetParent(form);
    // Walking GW_CHILD and then GW_HWNDNEXT lists the child windows in z-order from top to bottom.
    auto childOrder = [this] {
        std::vector<HWND> windows;
        for (HWND w = GetWindow(form->Handle(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            windows.push_back(w);
        return windows;
    };
    EXPECT_EQ(childOrder(), (std::vector<HWND>{edit->Handle(), button->Handle(), check->Handle()}));
    // Tab order 0 moves the check box to the front and shifts the others down: check, edit,
    // button.
    check->SetTabOrder(0);
    EXPECT_EQ(childOrder(), (std::vector<HWND>{check->Handle(), edit->Handle(), button->Handle()}));
    // Giving the button 1 leaves check, button, edit.
    button->SetTabOrder(1);
    EXPECT_EQ(childOrder(), (std::vector<HWND>{check->Handle(), button->Handle(), edit->Handle()}));
}
