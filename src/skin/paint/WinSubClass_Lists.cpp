// Lists: a list view's skinned bars and header, and the bar of a combo
// box's drop-down list.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "skin/data/SkinObjects.h"
#include "skin/paint/WinScrollbar.h"
#include "skin/paint/WinSubClassKinds.h"
#include "ui/Forms.h"

namespace skin {

// ---------------------------------------------------------------------------
// TSkinListView

TSkinListView::TSkinListView() = default;
TSkinListView::~TSkinListView() = default;

void TSkinListView::DrawControl(HDC dc, const RECT& rect) {
    // The skinned bars are drawn first; the header is attached afterwards, at most once, while the
    // skin is active.
    TSkinScrollbar::DrawControl(dc, rect);
    if (header_ || !active_)
        return;
    // The header comes with the first details view, long after attaching.
    HWND header = FindWindowExW(window_, nullptr, WC_HEADERW, nullptr);
    // No header is attached when none exists yet or when it already answers 1 to WM_SKIN_CTLQUERY.
    if (!header || SendMessageW(header, WM_SKIN_CTLQUERY, 0, 0) == 1)
        return;
    header_ = std::make_unique<TSkinHeader>();
    header_->InitWindow(header, data_, formSkin_);
}

void TSkinListView::Refresh() {
    TSkinScrollbar::Refresh();
    if (header_)
        header_->Refresh();
}

void TSkinListView::Unskin() {
    TSkinScrollbar::Unskin();
    if (header_) {
        header_->Unskin();
        InvalidateRect(header_->Window(), nullptr, TRUE);
        header_.reset();
    }
}

// ---------------------------------------------------------------------------
// TComboxScrollBar

bool TComboxScrollBar::BarRect(RECT& r) const {
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    if (!data_->SkinGetScrollBarInfo(window_, OBJID_VSCROLL, &info) ||
        (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) || IsRectEmpty(&info.rcScrollBar))
        return false;
    RECT wr;
    GetWindowRect(window_, &wr);
    r = info.rcScrollBar;
    OffsetRect(&r, -wr.left, -wr.top);
    return true;
}

void TComboxScrollBar::PaintBar() {
    if (IsWindowVisible(window_))
        PaintControl(nullptr);
}

// Each of these can move or restyle the bar, so it is redrawn after the list has handled them.
void TComboxScrollBar::AfterMessage(TMessage& msg) {
    switch (msg.Msg) {
    case WM_MOUSEMOVE:
        OnMouseMove(PointOf(msg.LParam));
        break;
    case WM_NCPAINT:
    case WM_PAINT:
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_WINDOWPOSCHANGED:
    case LB_SETTOPINDEX:
    case LB_SETCURSEL:
        PaintBar();
        break;
    default:
        TSkinControl::AfterMessage(msg);
        break;
    }
}

// The open list holds the mouse: moves over its bar come here too.
void TComboxScrollBar::OnMouseMove(POINT client) {
    RECT bar;
    int part = -1;
    if (BarRect(bar)) {
        POINT p = client;
        ClientToScreen(window_, &p);
        RECT wr;
        GetWindowRect(window_, &wr);
        p.x -= wr.left;
        p.y -= wr.top;
        if (PtInRect(&bar, p)) {
            const int length = bar.bottom - bar.top;
            const int arrow = std::min<int>(
                ui::MetricForDpi(SM_CYVSCROLL, Dpi()), length / 2);
            const int at = p.y - bar.top;
            part = at < arrow ? 0 : at >= length - arrow ? 1 : -1;
        }
    }
    if (part == hotPart_)
        return;
    hotPart_ = part;
    PaintBar();
}

void TComboxScrollBar::DrawControl(HDC dc, const RECT& rect) {
    RECT bar;
    if (!BarRect(bar))
        return;
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    if (!data_->SkinGetScrollBarInfo(window_, OBJID_VSCROLL, &info))
        return;
    ScrollBarLook look;
    look.kind = 1;
    look.length = bar.bottom - bar.top;
    look.thickness = bar.right - bar.left;
    // The platform draws the bar at the window's scale, which on a monitor
    // of another scale is not the system's.
    const int arrow = ui::MetricForDpi(SM_CYVSCROLL, Dpi());
    // The arrow is capped at half the bar length: a 30-pixel bar with a 17-pixel metric gets
    // 15-pixel arrows.
    look.arrow = 2 * arrow > look.length ? look.length / 2 : arrow;
    look.thumbStart = info.xyThumbTop;
    look.thumbEnd = info.xyThumbBottom;
    look.enabled = IsWindowEnabled(window_) && !(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
    // The platform marks the part its tracking holds down.
    if (info.rgstate[1] & STATE_SYSTEM_PRESSED)
        look.part = 0, look.pressed = true;
    else if (info.rgstate[5] & STATE_SYSTEM_PRESSED)
        look.part = 1, look.pressed = true;
    else if (info.rgstate[3] & STATE_SYSTEM_PRESSED)
        look.part = 5, look.pressed = true;
    else
        look.part = hotPart_;
    DrawOpaque(dc, rect.left + bar.left, rect.top + bar.top, ScrollBarPicture(*data_, look));
}

} // namespace skin
