// The order of messages where the order is the behaviour: a form skin
// attaching to a window, letting go under a later subclass and the
// window's end; a caption button's click and the system command after
// it; the system menu's loop from its entry to its exit.
//
// The fixture window's own procedure echoes the messages that concern
// these tests to its owner (kEcho, wParam the message), so the log shows
// not only that a message was sent to the window but that it got through
// every procedure in front of the window's own, and when.
#include <windows.h>

#include <gtest/gtest.h>

#include "MessageLog.h"
#include "SkinTestUtil.h"
#include "WinTestSupport.h"
#include "app/Unit1.h"
#include "skin/paint/WinSkinForm.h"
#include "skin/win32/SkinManage.h"
#include "ui/PrivateMessages.h"
#include "ui/WindowSubclass.h"

using namespace skin;
using testsupport::kDefProc;
using testsupport::kLParam;
using testsupport::kParent;
using testsupport::kWParam;
using testsupport::Posted;
using testsupport::Sent;
using skintest::ButtonWithAction;
using skintest::ScreenPointOf;

namespace {

constexpr UINT kEcho = WM_APP + 7;

void Echo(HWND wnd, UINT msg, LPARAM what = 0) {
    if (HWND owner = GetWindow(wnd, GW_OWNER))
        SendMessageW(owner, kEcho, msg, what);
}

LRESULT CALLBACK OwnProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCDESTROY:
        // lParam: whether the registry still knows the window.
        Echo(wnd, msg, ui::WindowSubclass::Registered(wnd) ? 1 : 0);
        break;
    case WM_SYSCOMMAND:
    case WM_INITMENUPOPUP:
        Echo(wnd, msg);
        break;
    default:
        break;
    }
    return testsupport::MessageLog::DefaultProc(wnd, msg, wParam, lParam);
}

const wchar_t* FixtureClass() {
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &OwnProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = L"QuillOrderFixture";
        return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
    return L"QuillOrderFixture";
}

// A later subclass, as another library would make one.
WNDPROC laterPrevious = nullptr;
LRESULT CALLBACK LaterProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(laterPrevious, wnd, msg, wParam, lParam);
}

class OrderTest : public testing::Test {
  protected:
    void SetUp() override {
        Application->CreateForm(Form1);
        Form1->Show();
        SetActiveWindow(Form1->Handle());
        ASSERT_TRUE(skintest::WaitFor([] { return skintest::Skinned(Form1->Handle()); }));
        skintest::PumpFor(150);
        // The owner hears the echoes; it is never shown, so never skinned.
        owner_ = CreateWindowExW(0, FixtureClass(), L"owner", WS_POPUP, 0, 0, 10, 10, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    void TearDown() override {
        for (HWND w : {wnd_, owner_})
            if (w && IsWindow(w))
                DestroyWindow(w);
        delete Form1;
        TSkinManage::DestroyInstance();
        testsupport::PumpMessages();
    }
    // A normal-size captioned window of the fixture class, made and
    // activated with the log watching: the manager skins it.
    HWND ShowFixture(testsupport::MessageLog& log) {
        wnd_ = CreateWindowExW(0, FixtureClass(), L"Order", WS_OVERLAPPEDWINDOW, 360, 60, 320, 200,
                               owner_, nullptr, GetModuleHandleW(nullptr), nullptr);
        log.Watch(wnd_);
        log.WatchParent(owner_);
        ShowWindow(wnd_, SW_SHOWNORMAL);
        SetForegroundWindow(wnd_);
        SetActiveWindow(wnd_);
        EXPECT_TRUE(skintest::WaitFor([&] {
            TWinSkinForm* form = TWinSkinForm::FromWindow(wnd_);
            return form && form->Life() == flSkinned;
        }));
        skintest::PumpFor(100);
        return wnd_;
    }
    HWND owner_ = nullptr;
    HWND wnd_ = nullptr;
};

// Attaching: the manager asks first, then posts the post-skin message; the
// window is fitted to the frame before the after-skin message announces
// the end. The end of the window, skinned or let go under a later
// subclass: WM_NCDESTROY gets through the chain to the window's own
// procedure while the registry still leads to every procedure in front of
// it, and the registry forgets the window only after that.
TEST_F(OrderTest, AttachLetGoAndTheEndThroughASubclassChain) {
    for (const bool letGo : {false, true}) {
        SCOPED_TRACE(letGo ? "let go under a later subclass" : "destroyed while skinned");
        testsupport::MessageLog log;
        HWND wnd = ShowFixture(log);
        const testsupport::ExpectedMessage attach[] = {
            Sent(WM_SKIN_QUERY),
            Posted(WM_SKIN_POSTSKIN, kLParam, 0, kPostSkinSignature),
            Sent(WM_WINDOWPOSCHANGED),
            Sent(WM_SKIN_AFTERSKIN, kLParam, 0, kSkinSignature),
        };
        EXPECT_TRUE(log.Includes(attach));

        laterPrevious = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LaterProc)));
        if (letGo) {
            Form1->SkinData1->SetActive(false);
            ASSERT_TRUE(skintest::WaitFor([&] { return !TWinSkinForm::FromWindow(wnd); }));
        }
        log.Clear();
        DestroyWindow(wnd);
        wnd_ = nullptr;
        const testsupport::ExpectedMessage end[] = {
            Sent(WM_DESTROY),
            Sent(WM_NCDESTROY),
            Sent(kEcho, kParent | kWParam | kLParam, WM_NCDESTROY, 1),
        };
        EXPECT_TRUE(log.Includes(end));
        EXPECT_FALSE(ui::WindowSubclass::Registered(wnd)) << "cleared once it got through";
        if (letGo) {
            Form1->SkinData1->SetActive(true);
            skintest::PumpFor(400);
        }
    }
}

// A click on the skin's minimize button: press, release, and only then the
// posted system command, which reaches the window's own procedure and its
// default procedure minimizes the window.
TEST_F(OrderTest, CaptionButtonClickThenTheSystemCommand) {
    testsupport::MessageLog log;
    HWND wnd = ShowFixture(log);
    TWinSysButton* minimize = ButtonWithAction(wnd, 2);
    ASSERT_TRUE(minimize);
    const LPARAM at = ScreenPointOf(wnd, minimize->Rect);
    SetCursorPos(short(LOWORD(at)), short(HIWORD(at)));
    log.Clear();
    SendMessageW(wnd, WM_NCLBUTTONDOWN, HTCAPTION, at);
    skintest::PumpFor(60); // anything posted at the press arrives now
    SendMessageW(wnd, WM_NCLBUTTONUP, HTCAPTION, at);
    EXPECT_TRUE(skintest::WaitFor([&] { return IsIconic(wnd) != FALSE; }, 1000));
    const testsupport::ExpectedMessage click[] = {
        Sent(WM_NCLBUTTONDOWN, kLParam, 0, at),
        Sent(WM_NCLBUTTONUP, kLParam, 0, at),
        Posted(WM_SYSCOMMAND, kWParam, SC_MINIMIZE),
        Sent(kEcho, kParent | kWParam, WM_SYSCOMMAND),
        Sent(WM_SIZE, kWParam | kDefProc, SIZE_MINIMIZED),
    };
    EXPECT_TRUE(log.Includes(click));
}

void CALLBACK CloseMenu(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    EndMenu();
}

// The skinned system menu's loop: entered, the popup prepared (and handed
// on to the window's own procedure), and left, in that order, all before
// the right-click that opened it returns.
TEST_F(OrderTest, SystemMenuLoopEntryAndExit) {
    testsupport::MessageLog log;
    HWND wnd = ShowFixture(log);
    skintest::PumpFor(600); // clear of the double-click time
    RECT wr;
    GetWindowRect(wnd, &wr);
    log.Clear();
    SetTimer(nullptr, 0, 300, &CloseMenu);
    const LPARAM at = MAKELPARAM(wr.left + 120, wr.top + 10);
    SendMessageW(wnd, WM_NCRBUTTONDOWN, HTCAPTION, at);
    const testsupport::ExpectedMessage loop[] = {
        Sent(WM_NCRBUTTONDOWN, kLParam, 0, at),
        Sent(WM_ENTERMENULOOP, kWParam, TRUE),
        Sent(WM_INITMENUPOPUP),
        Sent(kEcho, kParent | kWParam, WM_INITMENUPOPUP),
        Sent(WM_EXITMENULOOP, kWParam, TRUE),
    };
    EXPECT_TRUE(log.Includes(loop));
    // Nothing of the loop after it ended.
    size_t exits = 0;
    bool afterExit = false;
    for (const auto& m : log.Messages()) {
        if (m.message == WM_EXITMENULOOP)
            ++exits;
        else if (exits && (m.message == WM_INITMENUPOPUP || m.message == WM_ENTERMENULOOP))
            afterExit = true;
    }
    EXPECT_EQ(exits, 1u);
    EXPECT_FALSE(afterExit);
}

} // namespace
