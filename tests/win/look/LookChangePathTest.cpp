// The form skin on the paths a run-time change of look takes: skinning off
// and on again, a re-applied skin, and the main window closing.
#include <windows.h>

#include <gtest/gtest.h>

#include "LookTestUtil.h"
#include "SkinTestUtil.h"
#include "WinTestSupport.h"
#include "app/Unit1.h"
#include "skin/paint/WinSkinForm.h"
#include "skin/win32/SkinManage.h"
#include "skin/win32/WinSkinData.h"
#include "ui/Forms.h"

using namespace skin;
using skintest::Skinned;
using skintest::WaitFor;

namespace {

// Each test starts from a freshly created, shown and skinned main window, counting the skin data's
// OnSkinChanged notifications.
class LookChangePathTest : public testing::Test {
  protected:
    void SetUp() override {
        Application->CreateForm(Form1);
        Form1->Show();
        SetActiveWindow(Form1->Handle());
        ASSERT_TRUE(WaitFor([] { return Skinned(Form1->Handle()); }));
        // Extra pumping lets the messages that follow the skinning settle before the handle is
        // recorded.
        skintest::PumpFor(150);
        main_ = Form1->Handle();
        // Hooked after the skin was applied, so changes_ counts only what the test itself
        // triggers.
        Data().OnSkinChanged = [this](TObject*) { ++changes_; };
    }
    void TearDown() override {
        delete Form1;
        // The manager instance is destroyed after the form and the queue pumped, so the next test
        // builds a new one.
        TSkinManage::DestroyInstance();
        testsupport::PumpMessages();
    }
    TSkinData& Data() { return *Form1->SkinData1; }
    // Waits for the manager's next action to have run.
    bool NextAction() {
        // Waits up to 2000 ms for the counter to pass its value from before the call, then pumps
        // 100 ms for what follows the notification; returns false on time-out.
        const int before = changes_;
        const bool ran = WaitFor([&] { return changes_ > before; }, 2000);
        skintest::PumpFor(100);
        return ran;
    }
    HWND main_ = nullptr;
    int changes_ = 0;
};

TEST_F(LookChangePathTest, SkinOffAndOnAgainKeepsTheWindowShownAndPainted) {
    // Turning skinning off must leave the window unskinned yet visible and still active.
    Data().SetActive(false);
    ASSERT_TRUE(NextAction());
    ASSERT_FALSE(Skinned(main_));
    ASSERT_TRUE(looktest::HasStyleVisible(main_));
    ASSERT_EQ(GetActiveWindow(), main_);
    skintest::PumpFor(100);
    // With the platform frame back, the caption must be drawn in its active colours only.
    const looktest::PlatformCaption caption = looktest::PlatformCaptionColours(main_);
    EXPECT_GT(caption.active, 0) << "the platform's caption shows the window active";
    EXPECT_EQ(caption.inactive, 0);

    Data().SetActive(true);
    ASSERT_TRUE(NextAction());
    ASSERT_TRUE(WaitFor([&] { return Skinned(main_); }));
    skintest::PumpFor(150);
    EXPECT_TRUE(looktest::HasStyleVisible(main_)) << "WS_VISIBLE lost in the skinning";
    EXPECT_TRUE(IsWindowVisible(main_));
    EXPECT_EQ(looktest::CaptionMismatches(main_, Data()), 0);
}

TEST_F(LookChangePathTest, ReappliedSkinLeavesTheClientAreaWhereTheFrameEnds) {
    // The skinned origin is checked against the client origin first, so the comparison after the
    // re-apply means something.
    const POINT skinned = looktest::SkinnedOrigin(main_);
    ASSERT_EQ(looktest::ClientOrigin(main_).y, skinned.y);
    RECT pageBefore;
    GetWindowRect(Form1->PageControl1->Handle(), &pageBefore);

    // The same skin from a file: metrics stay, only the re-apply runs.
    Data().SetSkinFile(skintest::WriteTempFile(L"quill-again.skin", skintest::StoredSkinImage()));
    ASSERT_TRUE(NextAction());
    const SIZE client = looktest::ClientSize(main_);
    // 579 × 325 is the client size expected before and after; a re-apply must neither grow nor
    // shrink it.
    EXPECT_EQ(client.cx, 579);
    EXPECT_EQ(client.cy, 325);
    const POINT origin = looktest::ClientOrigin(main_);
    EXPECT_EQ(origin.x, skinned.x);
    EXPECT_EQ(origin.y, skinned.y)
        << "the client area is where the platform's frame would leave it";
    RECT pageAfter;
    GetWindowRect(Form1->PageControl1->Handle(), &pageAfter);
    EXPECT_TRUE(EqualRect(&pageBefore, &pageAfter)) << "the controls stay under the menu bar";
    EXPECT_EQ(looktest::CaptionMismatches(main_, Data()), 0);
}

// What the main window looks like at each step of its destruction, seen
// from inside its own messages.
struct ClosingWatch {
    // Static because the hook procedure is a plain function with no object; the test sets window
    // and startRect before installing the hook.
    static inline HWND window = nullptr;
    static inline RECT startRect{};
    static inline int resizes = 0;
    static inline bool sawDestroy = false;
    static inline bool regionAtDestroy = false;
    static inline bool menuAtDestroy = false;
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        const auto* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
        // WH_CALLWNDPROC calls the hook before the window procedure, so at WM_DESTROY the region
        // and menu are seen as they were before the window handled its destruction.
        if (code == HC_ACTION && m->hwnd == window) {
            if (m->message == WM_WINDOWPOSCHANGING) {
                const auto* pos = reinterpret_cast<const WINDOWPOS*>(m->lParam);
                // Only size changes count: a call with SWP_NOSIZE or a size equal to the starting
                // rect is ignored.
                if (!(pos->flags & SWP_NOSIZE) && (pos->cx != startRect.right - startRect.left ||
                                                   pos->cy != startRect.bottom - startRect.top))
                    ++resizes;
            } else if (m->message == WM_DESTROY) {
                sawDestroy = true;
                // GetWindowRgn returns ERROR when the window has no region; the empty region only
                // receives the copy.
                HRGN rgn = CreateRectRgn(0, 0, 0, 0);
                regionAtDestroy = GetWindowRgn(window, rgn) != ERROR;
                DeleteObject(rgn);
                menuAtDestroy = GetMenu(window) != nullptr;
            }
        }
        // CallNextHookEx ignores its first argument, so nullptr passes the message on.
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
};

TEST_F(LookChangePathTest, ClosingTheMainWindowChangesNothingOnScreen) {
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    // A region must exist before closing, otherwise regionAtDestroy would prove nothing.
    ASSERT_NE(GetWindowRgn(main_, rgn), ERROR) << "our skin shapes the caption's corners";
    DeleteObject(rgn);
    ClosingWatch::window = main_;
    GetWindowRect(main_, &ClosingWatch::startRect);
    // A hook for this thread only, the thread the main window lives on.
    HHOOK hook =
        SetWindowsHookExW(WH_CALLWNDPROC, &ClosingWatch::Hook, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    // Deleting the form runs its whole destruction inside this call, while the hook watches.
    delete Form1; // as at the end of the program
    UnhookWindowsHookEx(hook);
    EXPECT_FALSE(IsWindow(main_));
    ASSERT_TRUE(ClosingWatch::sawDestroy);
    EXPECT_EQ(ClosingWatch::resizes, 0) << "resized to the platform's frame on the way out";
    EXPECT_TRUE(ClosingWatch::regionAtDestroy) << "the region went before the window";
    EXPECT_FALSE(ClosingWatch::menuAtDestroy) << "a menu the form had let go was put back";
}

} // namespace
