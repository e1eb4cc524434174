// Spin buttons, the tab scroller, progress bars and size grips on small
// fixture windows (the program's own windows have none): their pictures
// against the skin objects rendered to the control's size, and that the
// controls still count, scroll and size as the platform's do.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "ControlSkinTestUtil.h"
#include "skin/data/BitmapOps.h"
#include "skin/paint/WinSubClassKinds.h"

using namespace skinctl;

namespace {

// The expected picture starts as face colour. Frame `first` fills the left or top half and frame
// `second` the rest. The halves split by integer division: with h 21, the first frame gets rows 0
// to 9 and the second rows 10 to 20.
Bitmap ExpectedUpDown(const TDataSkinBorder& picture, bool horizontal, int w, int h, int first,
                      int second) {
    Bitmap want(w, h, Data().SkinColour(kSkinButtonFace));
    if (horizontal) {
        DrawSkinObject(want, {0, 0, w / 2, h}, picture, first);
        DrawSkinObject(want, {w / 2, 0, w, h}, picture, second);
    } else {
        DrawSkinObject(want, {0, 0, w, h / 2}, picture, first);
        DrawSkinObject(want, {0, h / 2, w, h}, picture, second);
    }
    return want;
}

// Every pixel is compared, with no mask.
int AllDifferences(const Bitmap& got, const Bitmap& want) {
    return Differences(got, want, [](int, int) { return true; });
}

std::wstring TextOf(HWND wnd) {
    // The buffer is zero-filled and holds at most 63 characters plus the terminator.
    wchar_t text[64] = {};
    GetWindowTextW(wnd, text, 64);
    return text;
}

class SpinProgressGripTest : public testing::Test {
  protected:
    void SetUp() override {
        // This registers the up-down, progress and tab classes that the fixtures create.
        INITCOMMONCONTROLSEX icc{sizeof icc,
                                 ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS | ICC_TAB_CLASSES};
        InitCommonControlsEx(&icc);
        ASSERT_TRUE(Data().SkinLoaded());
        // Every test dereferences these skin objects without a check, so all of them must be
        // present.
        ASSERT_TRUE(Objects().UpDownVert && Objects().UpDownHorz && Objects().Progress &&
                    Objects().ProgressChunk && Objects().Scrollbar);
    }
};

} // namespace

TEST_F(SpinProgressGripTest, EditSpinIsSkinnedInEachStateAndCountsAsThePlatformsDoes) {
    FixtureHost host;
    // The spin inside its edit box, as spin-edit controls build it.
    auto makeSpinEdit = [&](int y, HWND& edit) {
        edit = host.Child(L"EDIT", L"5", ES_NUMBER, 10, y, 90, 24, nullptr, WS_EX_CLIENTEDGE);
        RECT c;
        GetClientRect(edit, &c);
        HWND spin = host.Child(UPDOWN_CLASSW, L"", UDS_SETBUDDYINT | UDS_ARROWKEYS, c.right - 16, 0,
                               16, c.bottom, edit);
        SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
        SendMessageW(spin, UDM_SETRANGE32, 0, 10);
        SendMessageW(spin, UDM_SETPOS32, 0, 5);
        return spin;
    };
    HWND edit = nullptr, plainEdit = nullptr;
    HWND spin = makeSpinEdit(10, edit);
    // The second pair gets no skin. It is the reference for how the platform steps.
    HWND plainSpin = makeSpinEdit(50, plainEdit);
    auto* editSkin = host.Attach<TSkinEdit>(edit);
    // Attaching the edit skin does not look for the spin yet; the first paint finds it.
    ASSERT_EQ(editSkin->UpDown(), nullptr) << "found on the first paint, not before";
    Settle(host.Handle());
    ASSERT_NE(editSkin->UpDown(), nullptr);
    EXPECT_EQ(editSkin->UpDown()->Window(), spin);
    // The spin answering 1 shows the edit skin hooked a skin onto it.
    EXPECT_EQ(SendMessageW(spin, WM_SKIN_CTLQUERY, 0, 0), 1);
    Settle(host.Handle());
    // A second paint must keep the same spin skin, not hook another.
    EXPECT_EQ(editSkin->UpDown()->Window(), spin) << "skinned once";

    RECT r;
    GetClientRect(spin, &r);
    const int w = r.right, h = r.bottom;
    const TDataSkinBorder& picture = *Objects().UpDownVert;
    // Frames per arrow: 1-4 up (normal, pressed, disabled, hot), 5-8 down.
    ASSERT_FALSE(ExpectedUpDown(picture, false, w, h, 1, 5) ==
                 ExpectedUpDown(picture, false, w, h, 2, 5));
    EXPECT_EQ(AllDifferences(PaintMessage(spin), ExpectedUpDown(picture, false, w, h, 1, 5)), 0)
        << "normal";

    // A press on the up arrow: shown pressed while held (the control holds
    // the mouse), and the number steps as the platform's own spin steps it.
    const LPARAM up = MAKELPARAM(w / 2, h / 4);
    // y = h/4 is in the upper half, so the press is on the up arrow.
    SendMessageW(spin, WM_LBUTTONDOWN, MK_LBUTTON, up);
    EXPECT_EQ(GetCapture(), spin);
    EXPECT_EQ(AllDifferences(PaintMessage(spin), ExpectedUpDown(picture, false, w, h, 2, 5)), 0)
        << "pressed";
    SendMessageW(spin, WM_LBUTTONUP, 0, up);
    // The same press on the unskinned spin steps 5 to 6. The skinned edit must then show the same
    // text.
    SendMessageW(plainSpin, WM_LBUTTONDOWN, MK_LBUTTON, up);
    SendMessageW(plainSpin, WM_LBUTTONUP, 0, up);
    EXPECT_EQ(TextOf(plainEdit), L"6");
    EXPECT_EQ(TextOf(edit), TextOf(plainEdit));
    EXPECT_EQ(AllDifferences(PaintMessage(spin), ExpectedUpDown(picture, false, w, h, 1, 5)), 0)
        << "released";

    // Hot: the mouse over the down arrow.
    SendMessageW(spin, WM_MOUSEMOVE, 0, MAKELPARAM(w / 2, h * 3 / 4));
    EXPECT_EQ(AllDifferences(PaintMessage(spin), ExpectedUpDown(picture, false, w, h, 1, 8)), 0)
        << "hot";
    // This clears the hot state before the next check.
    SendMessageW(spin, WM_MOUSELEAVE, 0, 0);

    // At the top of the range the up arrow can do nothing more: greyed.
    SendMessageW(spin, UDM_SETPOS32, 0, 10);
    EXPECT_EQ(AllDifferences(PaintMessage(spin), ExpectedUpDown(picture, false, w, h, 3, 5)), 0)
        << "at the end of the range";
    // Disabled, both arrows are greyed: 3 for up and 7 for down.
    EnableWindow(spin, FALSE);
    EXPECT_EQ(AllDifferences(PaintMessage(spin), ExpectedUpDown(picture, false, w, h, 3, 7)), 0)
        << "disabled";
}

TEST_F(SpinProgressGripTest, NarrowTabControlsScrollerIsSkinnedAndScrollsTheTabs) {
    FixtureHost host;
    HWND tabs = host.Child(WC_TABCONTROLW, L"", WS_CLIPSIBLINGS, 10, 10, 150, 80);
    // Eight tabs do not fit across 150 pixels, so the tab control adds its own up-down child,
    // found below.
    for (int i = 0; i < 8; ++i) {
        std::wstring text = L"Page " + std::to_wstring(i + 1);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        SendMessageW(tabs, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    HWND scroller = FindWindowExW(tabs, nullptr, UPDOWN_CLASSW, nullptr);
    ASSERT_TRUE(scroller) << "the tabs do not fit: the platform adds its scroller";
    // The skin is attached after the scroller exists. The settle that follows lets it find and
    // skin that child.
    auto* tabSkin = host.Attach<TSkinTab>(tabs);
    Settle(host.Handle());
    ASSERT_NE(tabSkin->Scroller(), nullptr);
    EXPECT_EQ(tabSkin->Scroller()->Window(), scroller);
    EXPECT_EQ(SendMessageW(scroller, WM_SKIN_CTLQUERY, 0, 0), 1);

    RECT r;
    GetClientRect(scroller, &r);
    const int w = r.right, h = r.bottom;
    const TDataSkinBorder& picture = *Objects().UpDownHorz;
    // Leftmost tab shown: nothing more to the left, so that arrow is greyed.
    EXPECT_EQ(AllDifferences(PaintMessage(scroller), ExpectedUpDown(picture, true, w, h, 3, 5)), 0)
        << "at the first tab";

    RECT before{};
    SendMessageW(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&before));
    // x = 3w/4 is in the right half of the horizontal scroller, so the press is on the right
    // arrow. That arrow scrolls the tabs, so tab 1's left edge moves left.
    const LPARAM right = MAKELPARAM(w * 3 / 4, h / 2);
    SendMessageW(scroller, WM_LBUTTONDOWN, MK_LBUTTON, right);
    SendMessageW(scroller, WM_LBUTTONUP, 0, right);
    Settle(host.Handle());
    RECT after{};
    SendMessageW(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&after));
    EXPECT_LT(after.left, before.left) << "the tabs moved left";
    // After one step right both ways are open, so both arrows are normal: frames 1 and 5.
    EXPECT_EQ(AllDifferences(PaintMessage(scroller), ExpectedUpDown(picture, true, w, h, 1, 5)), 0)
        << "both ways open";
}

TEST_F(SpinProgressGripTest, ProgressBarShowsTheTroughAndTheDonePart) {
    FixtureHost host;
    const TDataSkinBorder& trough = *Objects().Progress;
    const TDataSkinObject& chunk = *Objects().ProgressChunk;
    // Frame 1 is the trough across and frame 2 the upright trough, as used below.
    ASSERT_EQ(trough.FrameCount(), 2) << "Style 0: across and upright troughs";
    struct Case {
        bool vertical;
        int pos;
        int done; // pixels of the 198 (or 78) inside the trough
    } cases[] = {
        {false, 0, 0}, {false, 50, 99}, {false, 100, 198}, {true, 50, 39}, {true, 100, 78},
    };
    HWND across = host.Child(PROGRESS_CLASSW, L"", 0, 10, 10, 200, 18);
    HWND upright = host.Child(PROGRESS_CLASSW, L"", PBS_VERTICAL, 230, 10, 20, 80);
    host.Attach<TSkinProgress>(across);
    host.Attach<TSkinProgress>(upright);
    for (const Case& c : cases) {
        HWND bar = c.vertical ? upright : across;
        SendMessageW(bar, PBM_SETRANGE32, 0, 100);
        SendMessageW(bar, PBM_SETPOS, c.pos, 0);
        RECT r;
        GetClientRect(bar, &r);
        const int w = r.right, h = r.bottom;
        const int in = TSkinProgress::kChunkInset;
        Bitmap want(w, h, Data().SkinColour(kSkinButtonFace));
        // The trough covers the whole bar over face colour, and the done part is drawn over it,
        // inset on every side.
        DrawSkinObject(want, {0, 0, w, h}, trough, c.vertical ? 2 : 1);
        if (c.done > 0) {
            if (c.vertical) {
                // The upright chunk is rendered lying down, done pixels long and as deep as the
                // inner width. It is then turned counterclockwise and placed so it grows up from
                // the bottom inset.
                const Bitmap part = RenderSkinObject(chunk, c.done, w - 2 * in, 1);
                Draw(want, in, h - in - c.done, RotateCounterClockwise(part));
            } else {
                Draw(want, in, in, RenderSkinObject(chunk, c.done, h - 2 * in, 1));
            }
        }
        // At 0 no chunk is drawn, so the bar must be the bare trough.
        EXPECT_EQ(AllDifferences(PaintMessage(bar), want), 0)
            << (c.vertical ? "upright " : "across ") << c.pos << "%";
    }
    // The trough alone and a full bar must differ, or the cases prove nothing.
    Bitmap empty(200, 18, 0), full(200, 18, 0);
    DrawSkinObject(empty, {0, 0, 200, 18}, trough, 1);
    full = empty;
    // The 198 by 16 chunk at (1, 1) fills a 200 by 18 trough less one pixel on each side, matching
    // the inner sizes the cases use.
    Draw(full, 1, 1, RenderSkinObject(chunk, 198, 16, 1));
    EXPECT_FALSE(empty == full);
}

TEST_F(SpinProgressGripTest, SizeGripIsTheGripPictureAndStillSizesTheWindow) {
    // The thick frame makes the host resizable, which the drag at the end needs.
    FixtureHost host(WS_THICKFRAME, 300, 200);
    RECT client;
    GetClientRect(host.Handle(), &client);
    const int gw = GetSystemMetrics(SM_CXVSCROLL), gh = GetSystemMetrics(SM_CYHSCROLL);
    // Placed for a larger client area, as a dialog's grip is before the
    // dialog is fitted to the skin's frame: it comes back into the corner.
    HWND grip = host.Child(L"SCROLLBAR", L"", SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN,
                           client.right - gw + 3, client.bottom - gh + 8, gw, gh);
    // The grip was created 3 pixels right of and 8 below the client corner. After the skin is
    // attached, its right and bottom edges must lie on the corner again.
    host.Attach<TSkinSizer>(grip);
    RECT placed;
    GetWindowRect(grip, &placed);
    MapWindowPoints(nullptr, host.Handle(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.right, client.right);
    EXPECT_EQ(placed.bottom, client.bottom);
    // The platform sizes an aligned grip itself.
    RECT own;
    GetClientRect(grip, &own);
    // The size is read back from the grip, not taken from the metrics it was created with.
    const int sw = own.right, sh = own.bottom;
    const TDataSkinObject& strip = *Objects().Scrollbar;
    // The strip is cut into FrameCount equal cells, and cell 22 is taken at full image height. It
    // is placed in the grip's bottom-right corner over face colour.
    const int cell = strip.Image.Width() / strip.FrameCount();
    const Bitmap picture = CopyRect(strip.Image, {22 * cell, 0, 23 * cell, strip.Image.Height()});
    Bitmap want(sw, sh, Data().SkinColour(kSkinButtonFace));
    Draw(want, sw - picture.Width(), sh - picture.Height(), picture, true);
    EXPECT_EQ(AllDifferences(PaintMessage(grip), want), 0);

    RECT before;
    GetWindowRect(host.Handle(), &before);
    RECT g;
    GetWindowRect(grip, &g);
    const POINT at{(g.left + g.right) / 2, (g.top + g.bottom) / 2};
    // The real mouse presses at the grip's centre and releases 40 pixels right and 30 down. The
    // window must grow by that much, within 2 pixels, with its top-left corner unmoved.
    Click(at, 600, {at.x + 40, at.y + 30});
    RECT after;
    GetWindowRect(host.Handle(), &after);
    EXPECT_NEAR(after.right - after.left, before.right - before.left + 40, 2);
    EXPECT_NEAR(after.bottom - after.top, before.bottom - before.top + 30, 2);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
}
