// The page control's tabs and the combo box against the skin objects, and
// the memo's skinned scroll bar driven with real mouse input: it must scroll
// exactly as the platform's bar underneath does.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <thread>

#include "ControlSkinTestUtil.h"
#include "WindowCapture.h"
#include "skin/data/BitmapOps.h"
#include "skin/paint/WinScrollbar.h"
#include "skin/paint/WinSubClassKinds.h"
#include "ui/Application.h"

using namespace skinctl;

namespace {

// Fixture on the main window. SetUp brings the window to the front and fails the test when the
// form has no skin object; Page switches the page control and then settles.
class SkinnedPagesTest : public testing::Test {
  protected:
    void SetUp() override {
        form_ = &testsupport::MainWindow();
        // The window is put in front so that the real cursor and key input the tests send reaches
        // it.
        SetForegroundWindow(form_->Handle());
        formSkin_ = FormSkinOf(form_);
        ASSERT_TRUE(formSkin_);
    }
    // The form settles after each page change, so the new page's controls have been painted before
    // a test reads their pixels or geometry.
    void Page(int index) {
        form_->PageControl1->SetActivePageIndex(index);
        Settle(form_->Handle());
    }
    TForm1* form_ = nullptr;
    TWinSkinForm* formSkin_ = nullptr;
};

// Top visible line of an edit control. The scroll tests measure scrolling with it, independently
// of either bar.
int FirstLine(HWND memo) {
    return static_cast<int>(SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0));
}

} // namespace

TEST_F(SkinnedPagesTest, SelectedAndUnselectedTabsAreTheTabsPicture) {
    Page(1);
    form_->Edit5->SetFocus(); // no focus rectangle on the selected tab
    HWND tabs = form_->PageControl1->Handle();
    const TDataSkinBorder& t = *Objects().Tabs;
    const Bitmap shot = PaintMessage(tabs);
    // Page 1 is active, so tab 1 is the selected tab and tab 3 an unselected one.
    for (int index : {1, 3}) {
        RECT r{};
        ASSERT_TRUE(SendMessageW(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)));
        // The skin's tab picture sits one pixel lower than the rectangle the control reports; the
        // shot is compared at that offset.
        OffsetRect(&r, 0, 1);
        const int w = r.right - r.left, h = r.bottom - r.top;
        Bitmap want(w, h, kKeyColour);
        // Frame 2 is the selected look and frame 1 the unselected one, as the index choice here
        // shows.
        DrawSkinObject(want, {0, 0, w, h}, t, index == 1 ? 2 : 1);
        const Bitmap got = CopyRect(shot, {r.left, r.top, r.right, r.bottom});
        int compared = 0;
        // Only the nine-slice border bands are compared, because the middle holds the caption.
        // With LeftWidth 3 and w 60, columns 0-2 are compared on the left. Pixels in the key
        // colour are transparent in the picture and are skipped too.
        const int diff = Differences(got, want, [&](int x, int y) {
            const bool edge = x < t.LeftWidth || x >= w - t.RightWidth || y < t.TopHeight ||
                              y >= h - t.BottomHeight;
            const bool used = edge && want.Pixel(x, y) != kKeyColour;
            compared += used;
            return used;
        });
        EXPECT_EQ(diff, 0) << "tab " << index;
        // At least 21 compared pixels, so a zero difference cannot come from comparing nothing.
        EXPECT_GT(compared, 20);
    }
    // The two frames differ, so the comparison tells selected from not.
    Bitmap one(60, 20, kKeyColour), two(60, 20, kKeyColour);
    DrawSkinObject(one, {0, 0, 60, 20}, t, 1);
    DrawSkinObject(two, {0, 0, 60, 20}, t, 2);
    EXPECT_FALSE(one == two);
}

TEST_F(SkinnedPagesTest, ArrowKeysStillTurnThePages) {
    Page(0);
    form_->PageControl1->SetFocus();
    // The key is posted rather than sent, so the page control handles it from its queue as it
    // would a real key press.
    PostMessageW(form_->PageControl1->Handle(), WM_KEYDOWN, VK_RIGHT, 0x014D0001);
    // WaitFor also returns on timeout; the EXPECT after it decides the result.
    WaitFor([&] { return form_->PageControl1->ActivePageIndex() == 1; }, 2000);
    EXPECT_EQ(form_->PageControl1->ActivePageIndex(), 1);
    PostMessageW(form_->PageControl1->Handle(), WM_KEYDOWN, VK_LEFT, 0x014B0001);
    WaitFor([&] { return form_->PageControl1->ActivePageIndex() == 0; }, 2000);
    EXPECT_EQ(form_->PageControl1->ActivePageIndex(), 0);
}

TEST_F(SkinnedPagesTest, ComboButtonNormalAndHot) {
    Page(5);
    HWND cb = form_->cb->Handle();
    // Focus is moved elsewhere, so the combo draws no focus state over the button.
    form_->CheckBox1->SetFocus();
    RECT wr;
    GetWindowRect(cb, &wr);
    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    const TDataSkinBorder& combo = *Objects().ComboButton;
    // Renders frame `frame` of the ComboButton object at the combo's window size and compares it
    // with a fresh paint of the combo, only where the picture is not key colour.
    auto differs = [&](int frame) {
        const Bitmap want = RenderSkinObject(combo, w, h, frame);
        const Bitmap shot = PaintMessage(cb);
        return Differences(shot, want,
                           [&](int x, int y) { return want.Pixel(x, y) != kKeyColour; });
    };
    // Unless frames 1 and 4 differ, the hot and normal checks could not tell the states apart.
    ASSERT_FALSE(RenderSkinObject(combo, w, h, 1) == RenderSkinObject(combo, w, h, 4));
    EXPECT_EQ(differs(1), 0) << "normal";
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(cb, &info));
    // Centre of the drop-down button, in the combo's client coordinates, as the message needs
    // them.
    POINT mid{(info.rcButton.left + info.rcButton.right) / 2,
              (info.rcButton.top + info.rcButton.bottom) / 2};
    POINT screen = mid;
    ClientToScreen(cb, &screen);
    // The real cursor is placed on the same point the message names, so any later check of the
    // cursor position also finds it over the button.
    SetCursorPos(screen.x, screen.y);
    SendMessageW(cb, WM_MOUSEMOVE, 0, MAKELPARAM(mid.x, mid.y));
    EXPECT_EQ(differs(4), 0) << "hot";
    SetCursorPos(0, 0);
    // The leave notification is sent directly, so the normal look returns without waiting for
    // mouse tracking to notice.
    SendMessageW(cb, CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(differs(1), 0) << "normal after leaving";
}

TEST_F(SkinnedPagesTest, MemoScrollsThroughTheSkinnedBarAsThroughItsOwn) {
    Page(0);
    TMemo* memo = form_->Memo1;
    HWND wnd = memo->Handle();
    memo->Lines().Clear();
    for (int i = 0; i < 300; ++i)
        memo->Lines().Add(L"line " + std::to_wstring(i));
    // Scrolling far past the end stops at the highest possible top line; that line becomes `last`,
    // the target of the drag checks below.
    SendMessageW(wnd, EM_LINESCROLL, 0, 100000);
    const int last = FirstLine(wnd);
    ASSERT_GT(last, 100);
    SendMessageW(wnd, WM_VSCROLL, SB_TOP, 0);
    Settle(form_->Handle());

    auto* skin = dynamic_cast<const TSkinScrollbar*>(SkinOf(formSkin_, memo));
    ASSERT_TRUE(skin);
    TWScrollbar* bar = skin->Vertical();
    ASSERT_TRUE(bar && bar->Shown());
    RECT pr;
    GetWindowRect(bar->Handle(), &pr);
    const int a = bar->ArrowSize();
    // The middle of the bottom arrow: centred across the bar, half an arrow above its bottom edge
    // (bottom 500 with arrow 17 gives y 492).
    const POINT down{(pr.left + pr.right) / 2, pr.bottom - a / 2};
    // The skinned panel must be the window under that point; otherwise the click below would reach
    // the platform bar instead.
    EXPECT_EQ(WindowFromPoint(down), bar->Handle());

    // One click on each: the skinned arrow and, with the panel out of the
    // way, the platform's own.
    Click(down, 60);
    const int skinned = FirstLine(wnd);
    SendMessageW(wnd, WM_VSCROLL, SB_TOP, 0);
    // With the panel hidden, the same screen point hits the platform's own arrow. SW_SHOWNA later
    // brings the panel back without activating it.
    ShowWindow(bar->Handle(), SW_HIDE);
    Click(down, 60);
    const int platform = FirstLine(wnd);
    ShowWindow(bar->Handle(), SW_SHOWNA);
    // A platform result above 0 proves the click scrolled, so the equality that follows is not
    // trivially 0 == 0.
    EXPECT_GT(platform, 0);
    EXPECT_EQ(skinned, platform);

    // Held down, the arrow repeats.
    SendMessageW(wnd, WM_VSCROLL, SB_TOP, 0);
    Settle(form_->Handle());
    // Held for 900 ms, the arrow must auto-repeat well past a single click's distance.
    Click(down, 900);
    EXPECT_GT(FirstLine(wnd), skinned + 3);

    // The thumb dragged past the end (not so far that the platform puts it
    // back) stops at the last line, as on the platform's bar, and is drawn
    // on the track.
    SendMessageW(wnd, WM_VSCROLL, SB_TOP, 0);
    Settle(form_->Handle());
    // A synchronous repaint of the panel, so the thumb position read next matches the top
    // position.
    InvalidateRect(bar->Handle(), nullptr, FALSE);
    UpdateWindow(bar->Handle());
    ASSERT_GT(bar->ThumbEnd(), bar->ThumbStart());
    // Centre of the thumb on screen. ThumbStart and ThumbEnd are offsets from the top of the
    // panel.
    const POINT thumb{(pr.left + pr.right) / 2, pr.top + (bar->ThumbStart() + bar->ThumbEnd()) / 2};
    ShowWindow(bar->Handle(), SW_HIDE);
    // The platform's bar goes first, to show that this drag stops at `last` there; the skinned bar
    // must then do the same.
    Click(thumb, 600, {thumb.x, pr.bottom + 12});
    EXPECT_EQ(FirstLine(wnd), last) << "platform's bar";
    SendMessageW(wnd, WM_VSCROLL, SB_TOP, 0);
    ShowWindow(bar->Handle(), SW_SHOWNA);
    Settle(form_->Handle());
    Click(thumb, 600, {thumb.x, pr.bottom + 12});
    EXPECT_EQ(FirstLine(wnd), last);
    Settle(form_->Handle());
    // Even at the end, the thumb stays on the track between the two arrows: at least `a` from the
    // top and at least `a` from the bottom.
    EXPECT_LE(bar->ThumbEnd(), (pr.bottom - pr.top) - a);
    EXPECT_GE(bar->ThumbStart(), a);
    memo->Lines().Clear();
}

TEST_F(SkinnedPagesTest, SkinnedBarFollowsThePlatformBarOutOfSightAndBack) {
    Page(0);
    TMemo* memo = form_->Memo1;
    HWND wnd = memo->Handle();
    auto* skin = dynamic_cast<const TSkinScrollbar*>(SkinOf(formSkin_, memo));
    ASSERT_TRUE(skin);
    // Counts the platform bar as shown only when it is not flagged invisible and the memo also has
    // WS_VSCROLL.
    auto platformShows = [&] {
        SCROLLBARINFO info{};
        info.cbSize = sizeof info;
        GetScrollBarInfo(wnd, OBJID_VSCROLL, &info);
        return !(info.rgstate[0] & STATE_SYSTEM_INVISIBLE) &&
               (GetWindowLongW(wnd, GWL_STYLE) & WS_VSCROLL);
    };
    memo->Lines().Clear();
    memo->Lines().Add(L"fits");
    // The bar is hidden explicitly, because one line of text alone may not make the platform drop
    // it.
    ShowScrollBar(wnd, SB_VERT, FALSE);
    Settle(form_->Handle());
    ASSERT_FALSE(platformShows());
    EXPECT_FALSE(skin->Vertical()->Shown());
    EXPECT_FALSE(IsWindowVisible(skin->Vertical()->Handle()));

    // One hundred lines overflow the memo; ShowScrollBar then brings the platform bar back, and
    // the skin must follow it.
    for (int i = 0; i < 100; ++i)
        memo->Lines().Add(L"more " + std::to_wstring(i));
    ShowScrollBar(wnd, SB_VERT, TRUE);
    Settle(form_->Handle());
    ASSERT_TRUE(platformShows());
    EXPECT_TRUE(skin->Vertical()->Shown());
    EXPECT_TRUE(IsWindowVisible(skin->Vertical()->Handle()));
    memo->Lines().Clear();
}

// An empty result box keeps its vertical bar, greyed by the platform: the
// skinned bar shows the disabled track and neither lights up under the
// mouse nor looks pressed when clicked.
TEST_F(SkinnedPagesTest, DisabledBarOfAnEmptyBoxNeitherLightsUpNorLooksPressed) {
    Page(0);
    TMemo* memo = form_->Memo1;
    HWND wnd = memo->Handle();
    memo->Lines().Clear();
    Settle(form_->Handle());
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetScrollBarInfo(wnd, OBJID_VSCROLL, &info));
    ASSERT_TRUE(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) << "the platform greys the bar";
    auto* skin = dynamic_cast<const TSkinScrollbar*>(SkinOf(formSkin_, memo));
    ASSERT_TRUE(skin);
    TWScrollbar* bar = skin->Vertical();
    ASSERT_TRUE(bar && bar->Shown());
    RECT pr;
    GetWindowRect(bar->Handle(), &pr);
    // kind 1 is the vertical bar, the one that is not kind 0 elsewhere in these tests. Size and
    // arrow length come from the live panel, so the picture lines up pixel for pixel.
    ScrollBarLook look;
    look.kind = 1;
    look.length = pr.bottom - pr.top;
    look.thickness = pr.right - pr.left;
    look.arrow = bar->ArrowSize();
    look.enabled = false;
    const Bitmap want = ScrollBarPicture(Data(), look);
    auto differences = [&](const Bitmap& shot) {
        // Every pixel counts here; the picture has no transparent parts to skip.
        return Differences(shot, want, [](int, int) { return true; });
    };
    EXPECT_EQ(differences(testsupport::CaptureWindow(bar->Handle())), 0) << "at rest";

    const POINT down{(pr.left + pr.right) / 2, pr.bottom - look.arrow / 2};
    MoveMouse(down);
    // The predicate is never true, so this just pumps messages for 150 ms while hover handling
    // runs.
    WaitFor([] { return false; }, 150);
    EXPECT_EQ(differences(testsupport::CaptureWindow(bar->Handle())), 0) << "hovered";

    // Held down for a while; what the panel shows meanwhile is read from
    // another thread, since a tracking loop may hold this one.
    Bitmap held;
    std::thread releaser([&] {
        Sleep(250);
        // The shot is taken about 250 ms after the press, while the button is still held; the
        // button is released about 100 ms later.
        held = testsupport::CaptureWindow(bar->Handle());
        Sleep(100);
        MouseButton(false);
    });
    MouseButton(true);
    // The main thread pumps for 600 ms, longer than the helper thread needs, so the release lands
    // inside the pump.
    WaitFor([] { return false; }, 600);
    releaser.join();
    EXPECT_EQ(differences(held), 0) << "held down";
    // A click on the disabled arrow must not scroll.
    EXPECT_EQ(FirstLine(wnd), 0);
    MoveMouse({0, 0});
    WaitFor([] { return false; }, 100);
}

// The skin of one box switched off and on again (the switch message): its
// bar panels go with it, the platform's bars show and work, and they come
// back over the bars when the skin does.
TEST_F(SkinnedPagesTest, SwitchingABoxSkinOffTakesItsBarPanelsAway) {
    Page(0);
    TMemo* memo = form_->Memo1;
    HWND wnd = memo->Handle();
    memo->Lines().Clear();
    for (int i = 0; i < 100; ++i)
        memo->Lines().Add(L"line " + std::to_wstring(i) + std::wstring(80, L'w'));
    Settle(form_->Handle());
    auto* skin = dynamic_cast<const TSkinScrollbar*>(SkinOf(formSkin_, memo));
    ASSERT_TRUE(skin);
    struct Step {
        const char* what;
        WPARAM on;
    };
    // Two full off/on cycles, to show that turning the skin on restores the panels more than once.
    const Step steps[] = {{"off", 0}, {"on again", 1}, {"off once more", 0}, {"on", 1}};
    for (const Step& step : steps) {
        SendMessageW(wnd, WM_SKIN_SWITCH, step.on, 0);
        Settle(form_->Handle());
        for (TWScrollbar* bar : {skin->Vertical(), skin->Horizontal()}) {
            SCOPED_TRACE(std::string(step.what) +
                         (bar->Kind() == 0 ? ", horizontal" : ", vertical"));
            SCROLLBARINFO info{};
            info.cbSize = sizeof info;
            ASSERT_TRUE(
                GetScrollBarInfo(wnd, bar->Kind() == 0 ? OBJID_HSCROLL : OBJID_VSCROLL, &info));
            // Centre of the platform's bar in screen coordinates. When the skin is on, the panel
            // must cover it; when off, the point belongs to the memo itself.
            const POINT middle{(info.rcScrollBar.left + info.rcScrollBar.right) / 2,
                               (info.rcScrollBar.top + info.rcScrollBar.bottom) / 2};
            EXPECT_EQ(bar->Shown(), step.on != 0);
            EXPECT_EQ(IsWindowVisible(bar->Handle()) != FALSE, step.on != 0);
            EXPECT_EQ(WindowFromPoint(middle), step.on ? bar->Handle() : wnd);
        }
    }
    // Text added while the skin was off is followed once it is on.
    SendMessageW(wnd, WM_SKIN_SWITCH, 0, 0);
    // The scroll happens while the skin is off, so the panel has to take up the new position when
    // it is switched back on.
    SendMessageW(wnd, WM_VSCROLL, SB_BOTTOM, 0);
    SendMessageW(wnd, WM_SKIN_SWITCH, 1, 0);
    Settle(form_->Handle());
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetScrollBarInfo(wnd, OBJID_VSCROLL, &info));
    EXPECT_EQ(skin->Vertical()->ThumbEnd(), info.xyThumbBottom);
    memo->Lines().Clear();
}

TEST_F(SkinnedPagesTest, RecreatedMemoGetsAFreshScrollBarSkin) {
    Page(0);
    TMemo* memo = form_->Memo1;
    const HWND before = memo->Handle();
    // RecreateWnd must produce a new handle; the skin attached to the old one must not carry over.
    memo->RecreateWnd();
    const HWND after = memo->Handle();
    ASSERT_NE(before, after);
    // The skin may be reattached through the message queue, so the test waits until the lookup
    // finds a skin on the new handle.
    WaitFor([&] {
        const TSkinControl* s = SkinOf(formSkin_, memo);
        return s && s->Window() == after;
    });
    const TSkinControl* s = SkinOf(formSkin_, memo);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Window(), after);
    EXPECT_STREQ(s->SkinClassName(), L"TSkinScrollbar");
    int onOld = 0;
    // Skins still bound to the old handle count only if they are not already destroyed; any such
    // count would mean a leftover skin.
    for (const auto& k : formSkin_->ControlSkins())
        onOld += k->Window() == before && k->Life() != csDestroyed;
    EXPECT_EQ(onOld, 0);
    Settle(form_->Handle());
    auto* sb = dynamic_cast<const TSkinScrollbar*>(s);
    ASSERT_TRUE(sb);
    // The bar panel lives under the memo's parent, as a sibling, so it can lie over the memo's own
    // bar.
    EXPECT_EQ(GetParent(sb->Vertical()->Handle()), GetParent(after));
}

TEST_F(SkinnedPagesTest, SkinnedBarsFollowTheMemoWithoutARepaintOfTheForm) {
    Page(1);
    TMemo* memo = form_->Memo2;
    HWND wnd = memo->Handle();
    auto* skin = dynamic_cast<const TSkinScrollbar*>(SkinOf(formSkin_, memo));
    ASSERT_TRUE(skin);
    // The keyboard state is set with Ctrl held before the key is sent, so the memo's handler sees
    // Ctrl (VK_END with Ctrl moves to the end of the text). The state is cleared afterwards so no
    // key stays down.
    auto key = [wnd](UINT vk, bool ctrl) {
        BYTE state[256] = {};
        if (ctrl)
            state[VK_CONTROL] = 0x80;
        SetKeyboardState(state);
        SendMessageW(wnd, WM_KEYDOWN, vk, 1);
        BYTE none[256] = {};
        SetKeyboardState(none);
    };
    // Builds `n` CRLF-terminated lines, each with `tail` appended.
    auto lines = [](int n, const std::wstring& tail) {
        std::wstring t;
        for (int i = 0; i < n; ++i)
            t += L"entry " + std::to_wstring(i) + tail + L"\r\n";
        return t;
    };
    struct Case {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"added", [&] { memo->Lines().Add(lines(150, L"")); }},
        {"added quietly, then repainted",
         [&] {
             for (int i = 0; i < 50; ++i)
                 memo->Lines().AddQuietly(L"quiet " + std::to_wstring(i));
             memo->Lines().Repaint();
         }},
        {"set text", [&] { memo->SetText(lines(40, std::wstring(300, L'w'))); }},
        {"keyboard", [&] { key(VK_END, true); }},
        {"page up", [&] { key(VK_PRIOR, false); }},
        {"wheel", [&] { SendMessageW(wnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 2 * WHEEL_DELTA), 0); }},
        {"line end", [&] { key(VK_END, false); }},
        {"scroll message", [&] { SendMessageW(wnd, WM_VSCROLL, SB_TOP, 0); }},
        {"short text", [&] { memo->SetText(L"short"); }},
    };
    // The cases run in order on one memo, each starting from the text and position the previous
    // one left.
    for (const auto& c : cases) {
        c.act();
        WaitFor([] { return false; }, 200); // the queue only: no redraw of the form
        SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
        ASSERT_TRUE(GetScrollInfo(wnd, SB_VERT, &si));
        // First the platform bar is checked against the memo, so it can serve as the reference:
        // its position equals the top line, and nMax + 1 equals the line count (40 lines give nMax
        // 39).
        EXPECT_EQ(si.nPos, FirstLine(wnd)) << c.what;
        EXPECT_EQ(si.nMax + 1, SendMessageW(wnd, EM_GETLINECOUNT, 0, 0)) << c.what;
        for (TWScrollbar* bar : {skin->Vertical(), skin->Horizontal()}) {
            ASSERT_TRUE(bar);
            SCROLLBARINFO info{};
            info.cbSize = sizeof info;
            ASSERT_TRUE(GetScrollBarInfo(wnd, bar->Kind() == 0 ? OBJID_HSCROLL : OBJID_VSCROLL,
                                         &info));
            EXPECT_TRUE(bar->Shown()) << c.what;
            // The panel's thumb must match the platform's thumb exactly, at both ends.
            EXPECT_EQ(bar->ThumbStart(), info.xyThumbTop) << c.what << " kind " << bar->Kind();
            EXPECT_EQ(bar->ThumbEnd(), info.xyThumbBottom) << c.what << " kind " << bar->Kind();
        }
    }
    memo->Lines().Clear();
}
