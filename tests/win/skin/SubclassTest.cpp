// The skins that sit in front of a window's own procedure (form skin,
// popup-menu record, control skin): which messages the window's own
// procedure still gets, and how each lets go of the window, with or without
// a subclass made after it, while the window lives or as it is destroyed.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "MessageLog.h"
#include "SkinTestUtil.h"
#include "WinTestSupport.h"
#include "skin/SkinStreamResource.h"
#include "skin/paint/WinSkinForm.h"
#include "skin/paint/WinSubClass.h"
#include "skin/win32/SkinManage.h"
#include "ui/Forms.h"
#include "ui/WindowSubclass.h"

using namespace skin;
using testsupport::MessageName;

namespace {

// A message that no skin answers, used to check that plain messages still reach the window's own
// procedure.
constexpr UINT kAppMessage = WM_APP + 5;

// What the fixture windows' own procedure got.
std::vector<std::pair<HWND, UINT>> received;

// Shared window procedure of every fixture window; it records each message it sees, WM_NCDESTROY
// included, before default handling.
LRESULT CALLBACK OwnProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    received.emplace_back(wnd, msg);
    return DefWindowProcW(wnd, msg, wParam, lParam);
}

// Counts how many recorded messages match this window and message pair.
int Received(HWND wnd, UINT msg) {
    return static_cast<int>(
        std::count(received.begin(), received.end(), std::pair<HWND, UINT>{wnd, msg}));
}

// A subclass that someone else puts on the window after the skin's.
WNDPROC foreignPrevious = nullptr;

// Forwards everything to the procedure it replaced, so it changes no behaviour and only shows up
// in the GWLP_WNDPROC slot.
LRESULT CALLBACK ForeignProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(foreignPrevious, wnd, msg, wParam, lParam);
}

HWND FixtureWindow(DWORD style, HWND parent = nullptr) {
    // The class is registered once, on first use; if that fails, CreateWindowExW fails and the
    // window handle is null.
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &OwnProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"QuillSubclassFixture";
        return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
    return CreateWindowExW(0, L"QuillSubclassFixture", L"fixture", style, 40, 40, 240, 160, parent,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

// The values 0, 1 and 2 index windows_ and the test's window arrays.
enum class Kind { FormSkin, PopupMenu, ControlSkin };

const char* NameOf(Kind kind) {
    switch (kind) {
    case Kind::FormSkin:
        return "form skin";
    case Kind::PopupMenu:
        return "popup menu";
    case Kind::ControlSkin:
        return "control skin";
    }
    return "";
}

// Each test gets an active skin component from the stored resource, a switched-on manager and a
// hidden popup parent for the control-skin child windows.
class SubclassTest : public testing::Test {
  protected:
    void SetUp() override {
        host_ = new TForm(Application);
        data_ = skintest::MakeSkinData(host_, sfMainform, skin::SkinStreamFromResource());
        data_->Loaded();
        manager_ = TSkinManage::Instance();
        // SetUp stops here when the manager is missing or the skin failed to load, so no fixture
        // window is made.
        ASSERT_TRUE(manager_ && data_->SkinLoaded());
        manager_->SwitchSkinning(true);
        parent_ = FixtureWindow(WS_POPUP);
    }
    // The popup record and control skin are freed first, while their windows still exist.
    void TearDown() override {
        popup_.reset();
        control_.reset();
        // The parent goes first and takes the control-skin child with it, which the IsWindow check
        // then skips.
        for (HWND w : {parent_, windows_[0], windows_[1], windows_[2]})
            if (w && IsWindow(w))
                DestroyWindow(w);
        delete host_;
        // The manager instance is destroyed after the host form, then pending messages are pumped
        // so they do not reach the next test.
        TSkinManage::DestroyInstance();
        testsupport::PumpMessages();
    }

    // A window of the fixture's own class, of the shape the kind skins.
    HWND WindowFor(Kind kind) {
        // A fresh window replaces any earlier one of the same kind, so each test case starts from
        // an unskinned window.
        HWND& w = windows_[static_cast<int>(kind)];
        if (w && IsWindow(w))
            DestroyWindow(w);
        w = kind == Kind::FormSkin    ? FixtureWindow(WS_OVERLAPPEDWINDOW)
            : kind == Kind::PopupMenu ? FixtureWindow(WS_POPUP | WS_BORDER)
                                      : FixtureWindow(WS_CHILD | WS_VISIBLE, parent_);
        return w;
    }

    // True when the skin ended up in front of the window: a form skin once it reaches flSkinned
    // within WaitFor's default time, the popup record and control skin once their FromWindow
    // lookup returns the object just made.
    bool Attach(Kind kind, HWND wnd) {
        switch (kind) {
        case Kind::FormSkin:
            return manager_->SkinForm(wnd) && skintest::WaitFor([wnd] {
                       TWinSkinForm* form = TWinSkinForm::FromWindow(wnd);
                       return form && form->Life() == flSkinned;
                   });
        case Kind::PopupMenu:
            popup_ = std::make_unique<TWinSkinPopMenu>(*manager_, wnd, data_);
            popup_->Attach();
            return TWinSkinPopMenu::FromWindow(wnd) == popup_.get();
        case Kind::ControlSkin:
            control_ = CreateSkinControl(SkinKind::Button);
            control_->InitWindow(wnd, data_, nullptr);
            return TSkinControl::FromWindow(wnd) == control_.get();
        }
        return false;
    }

    // The skin goes while the window stays.
    void LetGo(Kind kind, HWND wnd) {
        // The form skin is found through the manager and nothing happens when there is none; the
        // popup record and control skin go by destroying the object, which is a no-op when it is
        // already gone.
        switch (kind) {
        case Kind::FormSkin:
            if (TFormSkinBase* form = manager_->FindForm(wnd))
                manager_->FreeForm(form);
            break;
        case Kind::PopupMenu:
            popup_.reset();
            break;
        case Kind::ControlSkin:
            control_.reset();
            break;
        }
    }

    // Skins in front of the window: the popup record while the manager is
    // enabled, the control skin until it is switched off.
    void SwitchOn(Kind kind, HWND wnd, bool on) {
        // A form skin has no switch here and stays as attached.
        if (kind == Kind::PopupMenu)
            manager_->SwitchSkinning(on);
        if (kind == Kind::ControlSkin)
            SendMessageW(wnd, WM_SKIN_SWITCH, on ? 1 : 0, 0);
    }

    TForm* host_ = nullptr;
    TSkinData* data_ = nullptr;
    TSkinManage* manager_ = nullptr;
    HWND parent_ = nullptr;
    HWND windows_[3] = {};
    std::unique_ptr<TWinSkinPopMenu> popup_;
    std::unique_ptr<TSkinControl> control_;
};

// All three windows are skinned at once, and each case first sets its kind's switch, then checks
// whether the message reached the window's own procedure at least once.
TEST_F(SubclassTest, WhatTheWindowsOwnProcedureStillGets) {
    HWND window[3];
    for (Kind kind : {Kind::FormSkin, Kind::PopupMenu, Kind::ControlSkin}) {
        window[static_cast<int>(kind)] = WindowFor(kind);
        ASSERT_TRUE(Attach(kind, window[static_cast<int>(kind)])) << NameOf(kind);
    }
    // A writable buffer, passed as lParam to WM_SETTEXT.
    wchar_t text[] = L"new text";
    const auto textParam = reinterpret_cast<LPARAM>(text);
    struct Case {
        Kind kind;
        bool on;
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        bool seen;
    };
    // Cases run in table order, and each `on` value is applied before its message; the last
    // control case sends the switch message itself with the skin off and expects it not to reach
    // the window's own procedure.
    const Case cases[] = {
        // Answered by the skin.
        {Kind::FormSkin, true, WM_SKIN_QUERY, 0, 0, false},
        {Kind::FormSkin, true, WM_THEMED_CAPTION_REDRAW, 0, 0, false},
        {Kind::FormSkin, true, WM_NCPAINT, 1, 0, false},
        {Kind::FormSkin, true, WM_NCACTIVATE, TRUE, 0, false},
        {Kind::FormSkin, true, WM_COMMAND, SC_RESTORE, 0, false},
        // Handed on first, then looked at.
        {Kind::FormSkin, true, WM_NCHITTEST, 0, MAKELPARAM(60, 60), true},
        {Kind::FormSkin, true, WM_ERASEBKGND, 0, 0, true},
        {Kind::FormSkin, true, WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 100), true},
        {Kind::FormSkin, true, WM_COMMAND, 1, 0, true},
        {Kind::FormSkin, true, WM_SKIN_POSTSKIN, 0, 0, true},
        {Kind::FormSkin, true, WM_SETTEXT, 0, textParam, true},
        {Kind::FormSkin, true, kAppMessage, 0, 0, true},

        {Kind::PopupMenu, true, WM_SKIN_QUERY, 0, 0, false},
        {Kind::PopupMenu, true, WM_NCPAINT, 1, 0, false},
        {Kind::PopupMenu, true, WM_ERASEBKGND, 0, 0, true},
        {Kind::PopupMenu, true, WM_PAINT, 0, 0, true},
        {Kind::PopupMenu, true, kAppMessage, 0, 0, true},
        {Kind::PopupMenu, false, WM_NCPAINT, 1, 0, true},
        {Kind::PopupMenu, false, WM_SKIN_QUERY, 0, 0, false},

        {Kind::ControlSkin, true, WM_SKIN_CTLQUERY, 0, 0, false},
        {Kind::ControlSkin, true, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3), false},
        {Kind::ControlSkin, true, WM_TIMER, 1, 0, false},
        {Kind::ControlSkin, true, WM_ERASEBKGND, 0, 0, false},
        {Kind::ControlSkin, true, WM_PAINT, 0, 0, false},
        {Kind::ControlSkin, true, WM_SETTEXT, 0, textParam, true},
        {Kind::ControlSkin, true, kAppMessage, 0, 0, true},
        {Kind::ControlSkin, false, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3), true},
        {Kind::ControlSkin, false, WM_PAINT, 0, 0, true},
        {Kind::ControlSkin, false, WM_SKIN_SWITCH, 1, 0, false},
    };
    for (const Case& c : cases) {
        HWND wnd = window[static_cast<int>(c.kind)];
        SwitchOn(c.kind, wnd, c.on);
        // Cleared after switching, so messages sent by the switch do not count toward the case.
        received.clear();
        SendMessageW(wnd, c.msg, c.wParam, c.lParam);
        EXPECT_EQ(Received(wnd, c.msg) > 0, c.seen)
            << NameOf(c.kind) << (c.on ? "" : " (off)") << ": " << MessageName(c.msg);
    }
}

// Each kind gets six cases: alone or with a later subclass, both let go and destroyed while
// skinned, plus a later subclass removed before or after the skin lets go, 18 in all.
TEST_F(SubclassTest, LettingGoWithAndWithoutALaterSubclass) {
    // When the later subclass goes again, putting back the procedure it
    // found (the skin's).
    enum class LaterGoes { Never, BeforeTheSkin, AfterTheSkin };
    struct Case {
        Kind kind;
        bool later;     // a subclass made after the skin's
        bool destroyed; // the window is destroyed while skinned
        LaterGoes goes = LaterGoes::Never;
    };
    std::vector<Case> cases;
    for (Kind kind : {Kind::FormSkin, Kind::PopupMenu, Kind::ControlSkin}) {
        for (bool later : {false, true})
            for (bool destroyed : {false, true})
                cases.push_back({kind, later, destroyed});
        for (LaterGoes goes : {LaterGoes::BeforeTheSkin, LaterGoes::AfterTheSkin})
            cases.push_back({kind, true, false, goes});
    }
    // Putting back the procedure that the later subclass found, the skin's own procedure.
    auto removeLater = [](HWND wnd) {
        SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(foreignPrevious));
    };
    for (const Case& c : cases) {
        const std::string what =
            std::string(NameOf(c.kind)) + (c.later ? ", later subclass" : ", alone") +
            (c.goes == LaterGoes::BeforeTheSkin  ? " removed before the skin lets go"
             : c.goes == LaterGoes::AfterTheSkin ? " removed after the skin let go"
                                                 : "") +
            (c.destroyed ? ", window destroyed while skinned" : ", let go");
        HWND wnd = WindowFor(c.kind);
        ASSERT_TRUE(Attach(c.kind, wnd)) << what;
        // Taken after Attach, so this is the skin's procedure, which the AfterTheSkin case expects
        // to be back in the slot.
        const LONG_PTR skinProc = GetWindowLongPtrW(wnd, GWLP_WNDPROC);
        if (c.later)
            foreignPrevious = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ForeignProc)));
        // Cleared before letting go, so the counts include anything sent while the skin lets go.
        received.clear();
        if (!c.destroyed) {
            if (c.goes == LaterGoes::BeforeTheSkin)
                removeLater(wnd);
            LetGo(c.kind, wnd);
            if (c.goes == LaterGoes::AfterTheSkin)
                removeLater(wnd);
            // A later subclass that stays stays; one that went put back the
            // skin's procedure, which then only hands messages on.
            const LONG_PTR expectedProc = c.goes == LaterGoes::AfterTheSkin ? skinProc
                                          : c.later && c.goes == LaterGoes::Never
                                              ? reinterpret_cast<LONG_PTR>(&ForeignProc)
                                              : reinterpret_cast<LONG_PTR>(&OwnProc);
            EXPECT_EQ(GetWindowLongPtrW(wnd, GWLP_WNDPROC), expectedProc) << what;
            SendMessageW(wnd, kAppMessage, 0, 0);
            EXPECT_EQ(Received(wnd, kAppMessage), 1)
                << what << ": messages still reach the window's own procedure";
        }
        // In the destroyed cases the skin is still in front of the window here, so it must let go
        // as the window is destroyed.
        DestroyWindow(wnd);
        // WM_NCDESTROY must reach the window's own procedure exactly once, whatever sits in front
        // of it.
        EXPECT_EQ(Received(wnd, WM_NCDESTROY), 1) << what;
        EXPECT_FALSE(ui::WindowSubclass::Registered(wnd)) << what;
        // Frees any skin object the test still holds; for a window already destroyed, the form
        // lookup finds nothing.
        LetGo(c.kind, wnd);
    }
}

} // namespace
