// Scrolling of the multi-line text box and its two scroll bars.
#include <algorithm>

#include "ui/MemoBoxImpl.h"

namespace ui {

namespace {

// How far EM_SCROLLCARET jumps sideways: a third of the width, as the
// platform's edit control does.
constexpr int kSideStep = 3;

} // namespace

// Both targets are worked out in 64 bits before clamping, so a huge dy or dx cannot overflow; with
// 100 lines and 20 visible, firstLine_ 75 plus dy 10 stops at 80.
void MemoBox::LineScroll(int dx, int dy) {
    const int vlc = VisibleLines();
    const long long maxFirst = std::max(0, text_.LineCount() - vlc);
    const auto first = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(firstLine_) + dy, 0, maxFirst));
    const RECT fr = FormatRect();
    // The sideways limit is the widest line less the format width, never below 0.
    const int maxX = std::max(0, text_.MaxWidth() - static_cast<int>(fr.right - fr.left));
    const auto x =
        static_cast<int>(std::clamp<long long>(static_cast<long long>(xOffset_) + dx, 0, maxX));
    // A clamped move that changes nothing returns early: no repaint, no caret move, no scroll
    // update and no notification.
    if (first == firstLine_ && x == xOffset_)
        return;
    const bool vertical = first != firstLine_, horizontal = x != xOffset_;
    firstLine_ = first;
    xOffset_ = x;
    InvalidateAll();
    PlaceCaret();
    // Only marks the bars as pending; they are set by one later UpdateScrollInfo.
    ScrollInfoChanged();
    // While a thumb is dragged, no EN_HSCROLL or EN_VSCROLL goes to the parent for that direction.
    if (horizontal && !hTracking_)
        Notify(EN_HSCROLL);
    if (vertical && !vTracking_)
        Notify(EN_VSCROLL);
}

bool MemoBox::ScrollCaret() {
    const LineCol lc = text_.ToLineCol(caret_);
    const int vlc = VisibleLines();
    int dy = 0, dx = 0;
    if (lc.line >= firstLine_ + vlc)
        dy = lc.line - vlc + 1 - firstLine_;
    if (lc.line < firstLine_)
        dy = lc.line - firstLine_;
    const RECT fr = FormatRect();
    const int ww = fr.right - fr.left, cw = widths_.AveChar();
    const int x = margin_ + XOfCol(lc.line, lc.col) - xOffset_;
    // Sideways jumps are rounded down to whole average characters: width 300 and average 7 give 98
    // pixels, so a caret off the left lands about 98 pixels inside.
    if (x < fr.left)
        dx = x - fr.left - ww / kSideStep / cw * cw;
    // Off the right, the caret lands two thirds in: (2 * 300) / 3 = 200, rounded to 196 with an
    // average width of 7.
    if (x > fr.right)
        dx = x - fr.left - (kSideStep - 1) * ww / kSideStep / cw * cw;
    const int firstBefore = firstLine_, xBefore = xOffset_;
    LineScroll(dx, dy); // also brings a view scrolled past the end back
    // True only when the view actually moved, after LineScroll's clamping.
    return firstBefore != firstLine_ || xBefore != xOffset_;
}

LRESULT MemoBox::Scroll(int action) {
    const int vlc = VisibleLines();
    int dy = 0;
    switch (action) {
    case SB_LINEUP:
        dy = -1;
        break;
    case SB_LINEDOWN:
        dy = 1;
        break;
    case SB_PAGEUP:
        dy = -vlc;
        break;
    case SB_PAGEDOWN:
        dy = vlc;
        break;
    default:
        return FALSE;
    }
    const int before = firstLine_;
    LineScroll(0, dy);
    UpdateScrollInfo();
    const int moved = firstLine_ - before;
    // The lines actually moved go in the low word as a signed 16-bit value, with TRUE in the high
    // word; no movement, or an action outside the four, answers FALSE.
    return moved ? MAKELONG(static_cast<short>(moved), TRUE) : FALSE;
}

void MemoBox::VScroll(int code) {
    const int vlc = VisibleLines();
    auto trackPos = [this] {
        SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(wnd_, SB_VERT, &si);
        // Reads the live thumb position through GetScrollInfo instead of the message's 16-bit
        // value, so documents past 65535 lines still track.
        return si.nTrackPos; // 32 bits, unlike the message's position
    };
    switch (code) {
    case SB_LINEUP:
        LineScroll(0, -1);
        break;
    case SB_LINEDOWN:
        LineScroll(0, 1);
        break;
    case SB_PAGEUP:
        LineScroll(0, -vlc);
        break;
    case SB_PAGEDOWN:
        LineScroll(0, vlc);
        break;
    case SB_TOP:
        LineScroll(0, -firstLine_);
        break;
    case SB_BOTTOM:
        // The full line count as dy is clamped by LineScroll to the last full page.
        LineScroll(0, text_.LineCount());
        break;
    case SB_THUMBTRACK:
        // Setting vTracking_ before scrolling suppresses EN_VSCROLL and bar updates until the
        // thumb is released.
        vTracking_ = true;
        LineScroll(0, trackPos() - firstLine_);
        break;
    case SB_THUMBPOSITION:
        vTracking_ = false;
        LineScroll(0, trackPos() - firstLine_);
        break;
    case SB_ENDSCROLL:
        vTracking_ = false;
        break;
    default:
        return;
    }
    // While the thumb is held the bar is not reset, so its thumb is not moved under the mouse.
    if (!vTracking_)
        UpdateScrollInfo();
}

void MemoBox::HScroll(int code) {
    const RECT fr = FormatRect();
    const int ww = fr.right - fr.left, cw = widths_.AveChar();
    auto trackPos = [this] {
        SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(wnd_, SB_HORZ, &si);
        return si.nTrackPos;
    };
    switch (code) {
    case SB_LINELEFT:
        LineScroll(-cw, 0);
        break;
    case SB_LINERIGHT:
        LineScroll(cw, 0);
        break;
    case SB_PAGELEFT:
        // A page is a third of the width in whole average characters, at least one character: 300
        // pixels at 7 give 98.
        LineScroll(-std::max(cw, ww / kSideStep / cw * cw), 0);
        break;
    case SB_PAGERIGHT:
        LineScroll(std::max(cw, ww / kSideStep / cw * cw), 0);
        break;
    case SB_LEFT:
        LineScroll(-xOffset_, 0);
        break;
    case SB_RIGHT:
        // MaxWidth as dx always reaches the right limit once LineScroll clamps it.
        LineScroll(text_.MaxWidth(), 0);
        break;
    case SB_THUMBTRACK:
        hTracking_ = true;
        LineScroll(trackPos() - xOffset_, 0);
        break;
    case SB_THUMBPOSITION:
        hTracking_ = false;
        LineScroll(trackPos() - xOffset_, 0);
        break;
    case SB_ENDSCROLL:
        hTracking_ = false;
        break;
    default:
        return;
    }
    if (!hTracking_)
        UpdateScrollInfo();
}

void MemoBox::Wheel(int delta, bool horizontal) {
    // Vertical and horizontal wheels keep separate remainders, so partial turns on one never count
    // toward the other.
    int& rest = horizontal ? hWheelRest_ : wheelRest_;
    // Turning the wheel the other way drops the partial turn: a remainder of 60 followed by -240
    // gives two notches up, not fewer.
    if ((rest > 0 && delta < 0) || (rest < 0 && delta > 0))
        rest = 0; // turned the other way
    rest += delta;
    const int notches = rest / WHEEL_DELTA;
    // The remainder keeps the sign of rest; two deltas of 60 make 120, one notch, rest 0.
    rest %= WHEEL_DELTA;
    if (!notches)
        return;
    UINT step = 3;
    if (horizontal) {
        SystemParametersInfoW(SPI_GETWHEELSCROLLCHARS, 0, &step, 0);
        LineScroll(notches * static_cast<int>(step) * widths_.AveChar(), 0);
    } else {
        SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &step, 0);
        // WHEEL_PAGESCROLL means a page a notch, which here is the visible line count.
        const int lines = step == WHEEL_PAGESCROLL ? VisibleLines() : static_cast<int>(step);
        // A positive delta turns the wheel away from the user and moves the view toward the top,
        // hence the minus sign.
        LineScroll(0, -notches * lines);
    }
    UpdateScrollInfo();
}

void MemoBox::ScrollInfoChanged() {
    scrollPending_ = true;
    // One update for a whole run of changes: after them, or at the next paint.
    if (!scrollPosted_)
        scrollPosted_ = PostMessageW(wnd_, MM_SCROLLINFO, 0, 0) != FALSE;
}

void MemoBox::UpdateScrollInfo() {
    scrollPending_ = false;
    // Changes made out of sight show their bars with the next repaint.
    const BOOL redraw = !quietSincePaint_;
    const LONG style = GetWindowLongW(wnd_, GWL_STYLE);
    // Only a bar present in the style is set, and never while its thumb is being dragged.
    if ((style & WS_VSCROLL) && !vTracking_) {
        SCROLLINFO si{sizeof si, SIF_PAGE | SIF_POS | SIF_RANGE | SIF_DISABLENOSCROLL, 0, 0, 0, 0,
                      0};
        // The vertical range counts lines, with the page equal to the visible lines;
        // SIF_DISABLENOSCROLL keeps a bar that cannot scroll shown but disabled.
        si.nMax = std::max(0, text_.LineCount() - 1);
        si.nPage = static_cast<UINT>(VisibleLines());
        si.nPos = firstLine_;
        SetScrollInfo(wnd_, SB_VERT, &si, redraw);
    }
    if ((style & WS_HSCROLL) && !hTracking_) {
        const RECT fr = FormatRect();
        SCROLLINFO si{sizeof si, SIF_PAGE | SIF_POS | SIF_RANGE | SIF_DISABLENOSCROLL, 0, 0, 0, 0,
                      0};
        // The horizontal bar works in pixels: range up to the widest line, page the format width.
        si.nMax = std::max(0, text_.MaxWidth() - 1);
        si.nPage = static_cast<UINT>(fr.right - fr.left);
        si.nPos = xOffset_;
        SetScrollInfo(wnd_, SB_HORZ, &si, redraw);
    }
}

} // namespace ui
