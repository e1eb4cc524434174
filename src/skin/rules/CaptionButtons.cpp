/*
 * Decides, for each caption button of a skinned frame, whether it shows, whether it is enabled,
 * where it sits and which picture frame to draw. Showing runs two code tests, FirstTest on
 * Visibility and SecondTest on Visibility1, which share CommonCode for the codes both read; the
 * button's Action then filters the result. Placement counts from the window edge, the title text
 * or the menu bar band, chosen by Align. Picture frames are 1-based slices of a strip laid side by
 * side.
 */
#include "skin/rules/CaptionButtons.h"

#include "skin/data/BitmapOps.h"

#include <algorithm>

namespace skin {

namespace {

bool MinOrMaxBox(const FrameWindow& w) {
    return w.Has(kCapMaximizeBox) || w.Has(kCapMinimizeBox);
}

bool MdiChildMaximizedInFrame(const FrameWindow& w) {
    return w.mdi == MdiRole::Frame && w.menuBarHeight > 0 && w.mdiChildMaximized;
}

bool DialogBorderOfOtherWindow(const FrameWindow& w) {
    return w.border == BorderKind::Dialog && !w.dialogClass;
}

// The codes both tests read the same way.
bool CommonCode(int code, const FrameWindow& w) {
    switch (code) {
    case 0:
        return true;
    case 1:
        return w.Maximized();
    case 2:
        return !w.Maximized();
    case 3:
        return w.active;
    case 4:
        return !w.active;
    case 7:
        return !w.Has(kCapMaximizeBox);
    case 9:
        return !w.Has(kCapMinimizeBox);
    case 200:
        return DialogBorderOfOtherWindow(w);
    default:
        return false; // 5, and anything unknown
    }
}

// Codes 6 and 8 need the system menu and a minimize or maximize box, and 10 needs a help box
// without either. Codes 201 to 999 always pass. Codes 1000 to 2000 ask the window's query with the
// code and the button's Action, pass on a result of 1 or more, and fail when no query is set.
bool FirstTest(const TDataSkinSysButton& b, const FrameWindow& w) {
    const int code = b.Visibility;
    const bool sysMenu = w.Has(kCapSystemMenu);
    switch (code) {
    case 6:
        return sysMenu && MinOrMaxBox(w);
    case 8:
        return sysMenu && MinOrMaxBox(w);
    case 10:
        return w.Has(kCapContextHelp) && !MinOrMaxBox(w);
    case 100:
        return MdiChildMaximizedInFrame(w);
    default:
        break;
    }
    if (code >= 201 && code <= 999)
        return true;
    if (code >= 1000 && code <= 2000)
        return w.visibilityQuery && w.visibilityQuery(code, b.Action) >= 1;
    return CommonCode(code, w);
}

// Code 100 repeats the first test's result, and codes 201 to 2000 pass outright, so Visibility1
// never triggers a query.
bool SecondTest(int code, bool first, const FrameWindow& w) {
    switch (code) {
    case 6:
    case 8:
        return MinOrMaxBox(w);
    case 10:
        return w.Has(kCapContextHelp);
    case 100:
        return first;
    default:
        break;
    }
    if (code >= 201 && code <= 2000)
        return true; // the second test sends no query
    return CommonCode(code, w);
}

bool IsSystemMenuButton(int action) {
    return action == 3 || action == 11 || action == 12;
}

int FrameWidth(const TDataSkinSysButton& b) {
    return b.Image.Width() / b.FrameCount();
}

} // namespace

bool CaptionButtonShown(const TDataSkinSysButton& b, const FrameWindow& w) {
    const bool first = FirstTest(b, w);
    if (!first || !SecondTest(b.Visibility1, first, w))
        return false;
    if (b.Action == 0 && !w.Has(kCapSystemMenu))
        return false;
    if (IsSystemMenuButton(b.Action) && w.border == BorderKind::Dialog)
        return false;
    return true;
}

bool CaptionButtonEnabled(const TDataSkinSysButton& b, const FrameWindow& w) {
    if (b.Action == 1)
        return w.Has(kCapMaximizeBox) && w.Has(kCapSystemMenu);
    if (b.Action == 2)
        return w.Has(kCapMinimizeBox) && w.Has(kCapSystemMenu);
    return true;
}

// Align 1 puts a button's left edge Xcoord pixels in from the right edge, so the largest Xcoord is
// the widest strip those buttons cover.
int RightButtonRoom(const TSkinObjects& s, const FrameWindow& w) {
    int room = 0;
    for (const auto& b : s.CaptionButtons)
        if (b->Align == 1 && CaptionButtonShown(*b, w))
            room = std::max(room, b->Xcoord);
    return room;
}

Rect CaptionButtonRect(const TDataSkinSysButton& b, const TSkinObjects& s, const FrameWindow& w,
                       const FrameMetrics& m, const Rect& titleText) {
    if (b.Image.Empty())
        return {};
    return CaptionButtonRect(b, FrameWidth(b), b.Image.Height(), s, w, m, titleText);
}

Rect CaptionButtonRect(const TDataSkinSysButton& b, int width, int height, const TSkinObjects& s,
                       const FrameWindow& w, const FrameMetrics& m, const Rect& titleText) {
    int left = b.Xcoord; // Align 0, and codes no painter knows
    int top = b.Ycoord;
    switch (b.Align) {
    case 1:
        left = w.width - b.Xcoord;
        break;
    case 2:
    case 8:
        left = titleText.left - width - b.Xcoord;
        break;
    case 3:
    case 9:
        left = titleText.right + b.Xcoord;
        break;
    case 100:
        left = w.width - b.Xcoord - m.right - (s.MenuBar ? s.MenuBar->LeftWidth : 0);
        // Centres the button vertically in the menu bar band below the caption: a band of 20 and a
        // height of 16 give top = title + 2.
        top = m.title + (m.menuBar - height) / 2;
        break;
    default:
        break;
    }
    return {left, top, left + width, top + height};
}

bool DrawnInCaption(const TDataSkinSysButton& b) {
    return b.Visibility != 100;
}

int ComposedButtonFrame(const TDataSkinSysButton& b, bool active, bool enabled) {
    return ComposedButtonFrame(b.FrameCount(), active, enabled);
}

int ComposedButtonFrame(int frameCount, bool active, bool enabled) {
    if (frameCount < 4)
        return 1;
    return active && enabled ? 1 : 4;
}

int AloneButtonFrame(const TDataSkinSysButton& b, ButtonState state, bool enabled) {
    return AloneButtonFrame(b.FrameCount(), b.Visibility == 100, state, enabled);
}

int AloneButtonFrame(int frameCount, bool menuBarButton, ButtonState state, bool enabled) {
    int frame = state;
    // The state number is the frame number, and a frame past the strip falls back to 1, so a
    // disabled button in a 3-frame picture shows frame 1.
    if (!enabled || (state == kButtonHot && menuBarButton))
        frame = 4;
    return frame > frameCount ? 1 : frame;
}

Bitmap CaptionButtonPicture(const TDataSkinSysButton& b, int frame) {
    const int width = FrameWidth(b);
    // Frames are 1-based and of equal width: a 60-pixel strip of 3 frames gives frame 2 the
    // columns 20 to 40.
    return CopyRect(b.Image, {(frame - 1) * width, 0, frame * width, b.Image.Height()});
}

std::wstring_view CaptionButtonHint(int action) {
    switch (action) {
    case 0:
    case 9:
    case 62:
        return L"Close";
    case 1:
    case 22:
        return L"Maximize";
    case 2:
    case 23:
    case 7:
    case 60:
        return L"Minimize";
    case 8:
    case 61:
        return L"Restore";
    default:
        return {};
    }
}

} // namespace skin
