/*
 * Decides, without touching a window, how the skinned frame is laid out: border thicknesses from
 * the skin pictures, whether each caption button is shown and enabled, where it sits, which
 * picture frame it draws, its hint, and where the title goes. Button visibility runs two code
 * tests, FirstTest on Visibility and SecondTest on Visibility1, against a WindowFacts snapshot;
 * both must pass before the action-based exclusions apply. LayoutTitle takes the FrameMetrics from
 * MetricsOf and the width the right-hand buttons use, and yields the back and text rectangles of
 * the title.
 */
#include "skin/paint/FrameRules.h"

#include <algorithm>

namespace skin {

namespace {

// Codes 201 to 999 always pass; 1000 to 2000 go to the application's askVisibility callback and
// fail when none is set; any other unlisted code, such as 5 or a negative one, fails.
bool FirstTest(int code, int action, const WindowFacts& w) {
    switch (code) {
    case 0: return true;
    case 1: return w.maximized;
    case 2: return !w.maximized;
    case 3: return w.active;
    case 4: return !w.active;
    case 6:
    case 8: return w.systemMenu && (w.maximizeBox || w.minimizeBox);
    case 7: return !w.maximizeBox;
    case 9: return !w.minimizeBox;
    case 10: return w.contextHelp && !w.minimizeBox && !w.maximizeBox;
    case 100: return w.mdiMaximizedChild;
    case 200: return w.dialogBorder && !w.dialogClass;
    default:
        if (code >= 201 && code <= 999)
            return true;
        if (code >= 1000 && code <= 2000)
            return w.askVisibility && w.askVisibility(code, action);
        return false; // -1 and anything unknown: hidden
    }
}

// A looser form of FirstTest: 6 and 8 drop the system-menu condition, 10 drops the box conditions,
// 100 repeats the first result, and 201 to 2000 pass without asking the application. -1 and
// anything above 2000 fail first; every other code falls back to FirstTest.
bool SecondTest(int code, int action, bool first, const WindowFacts& w) {
    if (code == -1 || code > 2000)
        return false;
    switch (code) {
    case 6:
    case 8: return w.maximizeBox || w.minimizeBox;
    case 10: return w.contextHelp;
    case 100: return first;
    default:
        if (code >= 201 && code <= 2000)
            return true; // no query for the second test
        return FirstTest(code, action, w);
    }
}

bool IsSystemMenuButton(int action) { return action == 3 || action == 11 || action == 12; }

} // namespace

// Each thickness is one frame of that side's picture: top and bottom divide the height by the
// frame count, left and right divide the width, so a 90-pixel-high top picture with 3 frames gives
// a 30-pixel title. Every FrameCount must be nonzero.
FrameMetrics MetricsOf(const TSkinObjects& s) {
    return {s.Top->Image.Height() / s.Top->FrameCount(), s.Left->Image.Width() / s.Left->FrameCount(),
            s.Right->Image.Width() / s.Right->FrameCount(),
            s.Bottom->Image.Height() / s.Bottom->FrameCount()};
}

// SecondTest runs only when the first test passes. A button with action 0 also needs a system
// menu, and actions 3, 11 and 12 are hidden on a dialog border.
bool CaptionButtonShown(const TDataSkinSysButton& b, const WindowFacts& w) {
    const bool first = FirstTest(b.Visibility, b.Action, w);
    if (!first || !SecondTest(b.Visibility1, b.Action, first, w))
        return false;
    if (b.Action == 0 && !w.systemMenu)
        return false;
    if (IsSystemMenuButton(b.Action) && w.dialogBorder)
        return false;
    return true;
}

// Only actions 1 and 2 can be disabled, each needing its box style and the system menu; every
// other action is enabled.
bool CaptionButtonEnabled(const TDataSkinSysButton& b, const WindowFacts& w) {
    if (b.Action == 1)
        return w.maximizeBox && w.systemMenu;
    if (b.Action == 2)
        return w.minimizeBox && w.systemMenu;
    return true;
}

// A zero or negative size, or Align 100, gives an empty rect. Align 1 counts Xcoord back from the
// right edge, so Xcoord 50 on a 400-wide window puts the left at 350; 2 and 8 end the button
// Xcoord before the title text, 3 and 9 start it Xcoord after; any other Align uses Xcoord as the
// left. Ycoord is always the top.
Rect CaptionButtonRect(const TDataSkinSysButton& b, int width, int height, int windowWidth,
                       const Rect& titleText) {
    if (width <= 0 || height <= 0 || b.Align == 100)
        return {};
    int left = b.Xcoord; // Align 0, and codes the painters do not know
    switch (b.Align) {
    case 1: left = windowWidth - b.Xcoord; break;
    case 2:
    case 8: left = titleText.left - width - b.Xcoord; break;
    case 3:
    case 9: left = titleText.right + b.Xcoord; break;
    default: break;
    }
    return {left, b.Ycoord, left + width, b.Ycoord + height};
}

// Returns 1 to 4. Pictures with fewer than 4 frames always use 1. Composed, a button shows 1 when
// the window is active and it is enabled, else 4. Alone, disabled gives 4, a menu-bar button in
// state 3 gives 4, and other states clamp to 1..3, so state 0 draws 1 and state 7 draws 3.
int CaptionButtonFrame(int frames, bool composed, bool active, bool enabled, int state,
                       bool menuBarButton) {
    if (frames < 4)
        return 1;
    if (composed)
        return active && enabled ? 1 : 4;
    if (!enabled)
        return 4;
    if (menuBarButton && state == 3)
        return 4;
    return std::clamp(state, 1, 3);
}

// Returns string literals; several actions share one, and unlisted actions get the empty literal.
const char* CaptionButtonHint(int action) {
    switch (action) {
    case 0:
    case 9:
    case 62: return "Close";
    case 1:
    case 22: return "Maximize";
    case 2:
    case 23:
    case 7:
    case 60: return "Minimize";
    case 8:
    case 61: return "Restore";
    default: return "";
    }
}

// Example: window 400, borders 4 and 4, text 100, back margins 5 and 5 give a 110-wide back;
// centred left-to-right it starts at 4 + (396 - 4 - 110) / 2 = 145 and ends at 255.
TitleLayout LayoutTitle(const TDataSkinTitle& t, const WindowFacts& w, const FrameMetrics& m,
                        int textWidth, int textHeight, int rightRoom) {
    // The caption text object keeps TextShift in LeftWidth, TextShiftVert in
    // TopHeight and TextRightClip in RightWidth.
    const int shift = t.LeftWidth, shiftVert = t.TopHeight, rightClip = t.RightWidth;
    const int width = textWidth + t.TXTBackleft + t.TXTBackRight;
    const int captionLeft = m.left, captionRight = w.width - m.right;
    int left = shift;
    // Left-to-right: alignment 1 centres the back between the side borders, 2 ends it rightClip
    // from the edge, 0 keeps it at the shift (16 further left on a dialog border); other values
    // keep the shift.
    if (!w.rightToLeft) {
        if (t.TextAlignment == 1)
            left = captionLeft + (captionRight - captionLeft - width) / 2;
        else if (t.TextAlignment == 2)
            left = w.width - rightClip - width;
        else if (t.TextAlignment == 0 && w.dialogBorder)
            left -= 16; // a dialog frame has no icon before the title
    } else {
        // Right-to-left: 0 ends the back where the button room begins, 1 centres it between the
        // left border and that room, and a start at or left of 0 falls back to the shift.
        const int roomRight = w.width - rightRoom;
        if (t.TextAlignment == 0)
            left = roomRight - width;
        else if (t.TextAlignment == 1)
            left = captionLeft + (roomRight - captionLeft - width) / 2;
        if (left <= 0)
            left = shift;
    }
    int limit;
    // Popups stop 5 pixels before the button room, or at the window edge when that room is under 6
    // pixels.
    if (!w.popup)
        limit = w.width - rightClip;
    else
        limit = rightRoom >= 6 ? w.width - rightRoom - 5 : w.width;
    int right = left + width;
    // The right end is clipped to the limit but never left of the start, so a narrow room gives an
    // empty back instead of a negative width.
    if (!w.rightToLeft)
        right = std::max(left, std::min(right, limit));
    else {
        // Right-to-left moves the back 10 pixels right and clips against the right border instead
        // of the limit.
        left += 10;
        right += 10;
        right = std::max(left, std::min(right, w.width - m.right));
    }
    // Text is centred in the title height, then moved by half of TextShiftVert: title 30, text 16,
    // shift 4 gives top 7 + 2 = 9.
    const int top = (m.title - textHeight) / 2 + shiftVert / 2;

    TitleLayout out;
    out.back = {left, 0, right, m.title};
    // The text rect is the back less its margins, with each end held within the back.
    out.text = {std::min(left + t.TXTBackleft, right), top, std::max(left, right - t.TXTBackRight),
                top + textHeight};
    return out;
}

} // namespace skin
