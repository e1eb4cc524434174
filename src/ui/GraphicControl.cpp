/*
 * Controls with no window of their own are shown and driven through their parent's window. The
 * parent's window procedure passes mouse messages to RouteMouseToGraphicChild. It takes
 * GraphicPaintRegion before it paints itself and calls PaintGraphicChildren afterwards.
 * GraphicRouter keeps the parent's mouseControl_ (the hovered child) and captureControl_ (the
 * child that got the last button press). Each child then receives ordinary messages (WM_PAINT with
 * a DC, mouse messages in its own coordinates, CM_MOUSEENTER/CM_MOUSELEAVE, WM_CANCELMODE) through
 * Perform, and its WndProc turns WM_PAINT into Paint.
 */
#include "ui/GraphicControl.h"

#include <windowsx.h>

// ---- TGraphicControl ----

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}

TGraphicControl::~TGraphicControl() {
    // The parent repaints the area the control covered, so nothing of it stays on screen once it
    // is gone.
    Invalidate();
    // The last message of the object, as WM_NCDESTROY is a window's: whoever
    // hooked its WindowProc lets go of it here.
    Perform(WM_NCDESTROY);
}

HWND TGraphicControl::ParentHandle() const {
    return Parent() && Parent()->HandleAllocated() ? Parent()->Handle() : nullptr;
}

void TGraphicControl::Invalidate() {
    if (HWND parent = ParentHandle()) {
        const RECT r = BoundsRect();
        InvalidateRect(parent, &r, TRUE);
    }
}

// Both the old and the new bounds are invalidated, so the parent erases the old place and draws
// the new one.
void TGraphicControl::SetBounds(int left, int top, int width, int height) {
    Invalidate();
    TControl::SetBounds(left, top, width, height);
    Invalidate();
}

// An unchanged state returns early and costs no repaint; otherwise the bounds are invalidated
// after the change, showing or erasing the control.
void TGraphicControl::SetVisible(bool visible) {
    if (visible == Visible())
        return;
    TControl::SetVisible(visible);
    Invalidate();
}

void TGraphicControl::WndProc(TMessage& msg) {
    switch (msg.Msg) {
    // Only a WM_PAINT that carries a DC is painted. PaintChildren sends it already clipped and
    // offset, so Paint draws from (0, 0).
    case WM_PAINT:
        if (msg.WParam)
            Paint(reinterpret_cast<HDC>(msg.WParam));
        break;
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
        Invalidate();
        break;
    default:
        break;
    }
}

void TGraphicControl::Paint(HDC) {}

// ---- routing in the parent's window ----

// Friend of TWinControl: keeps the parent's record of the child under the
// mouse and of the pressed one.
struct GraphicRouter {
    // `at` is in the parent's client coordinates. Hidden and disabled children are skipped, so a
    // click falls through to one below. PtInRect leaves out the right and bottom edges: a child at
    // left 10, width 20 takes x 10 to 29, not 30.
    static TGraphicControl* ChildAt(TWinControl* parent, POINT at) {
        // The last child is on top.
        const auto& children = parent->Controls();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            auto* g = dynamic_cast<TGraphicControl*>(*it);
            if (!g || !g->Visible() || !g->Enabled())
                continue;
            const RECT r = g->BoundsRect();
            if (PtInRect(&r, at))
                return g;
        }
        return nullptr;
    }

    static void Hover(TWinControl* parent, TControl* now) {
        if (parent->mouseControl_ == now)
            return;
        // The record is cleared before the leave notice, so it never names a child that has
        // already been told the mouse left.
        if (TControl* old = parent->mouseControl_) {
            parent->mouseControl_ = nullptr;
            old->Perform(CM_MOUSELEAVE);
        }
        parent->mouseControl_ = now;
        if (now) {
            // The window's own leave notice ends the hover when the mouse
            // leaves the window straight from the child.
            parent->MouseMove();
            now->Perform(CM_MOUSEENTER);
        }
    }

    // The message with its point moved into the child's coordinates.
    static void Deliver(TControl* child, TMessage& msg) {
        // Parent point (50, 40) for a child at (30, 10) arrives as (20, 30); the child's answer
        // goes back in msg.Result.
        const int x = GET_X_LPARAM(msg.LParam) - child->Left();
        const int y = GET_Y_LPARAM(msg.LParam) - child->Top();
        msg.Result = child->Perform(msg.Msg, msg.WParam, MAKELPARAM(x, y));
    }

    static Route RouteMouse(TWinControl* parent, TMessage& msg) {
        switch (msg.Msg) {
        case WM_MOUSEMOVE: {
            const POINT at{GET_X_LPARAM(msg.LParam), GET_Y_LPARAM(msg.LParam)};
            TGraphicControl* under = ChildAt(parent, at);
            Hover(parent, under);
            // While a child holds the press, it gets every move, even outside its bounds.
            // Otherwise the child under the mouse gets it. A copy is sent so the parent's own
            // result for the move is left alone.
            if (TControl* target = parent->captureControl_ ? parent->captureControl_ : under) {
                TMessage copy = msg;
                Deliver(target, copy);
            }
            return Route::PassOn; // the window tracks the mouse too
        }
        case WM_MOUSELEAVE:
            if (!parent->captureControl_)
                Hover(parent, nullptr);
            return Route::PassOn;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK: {
            const POINT at{GET_X_LPARAM(msg.LParam), GET_Y_LPARAM(msg.LParam)};
            TGraphicControl* target = ChildAt(parent, at);
            if (!target)
                return Route::PassOn;
            // Held until the button comes up, so the child sees a release
            // outside its bounds and can tell that press from a click.
            parent->captureControl_ = target;
            // The parent's window takes the mouse so that the release comes back here even if it
            // happens outside the window.
            SetCapture(parent->Handle());
            Deliver(target, msg);
            return Route::Handled;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP: {
            // Any button release goes to the captured child first, else to the child under the
            // point.
            TControl* target = parent->captureControl_;
            if (!target) {
                const POINT at{GET_X_LPARAM(msg.LParam), GET_Y_LPARAM(msg.LParam)};
                target = ChildAt(parent, at);
            }
            if (!target)
                return Route::PassOn;
            // captureControl_ is cleared before ReleaseCapture. Releasing sends WM_CAPTURECHANGED,
            // which then finds no child and sends no WM_CANCELMODE for a normal release.
            parent->captureControl_ = nullptr;
            if (GetCapture() == parent->Handle())
                ReleaseCapture();
            Deliver(target, msg);
            return Route::Handled;
        }
        case WM_CAPTURECHANGED:
            if (TControl* target = parent->captureControl_) {
                // Another window took the mouse: the press is abandoned.
                parent->captureControl_ = nullptr;
                target->Perform(WM_CANCELMODE);
            }
            return Route::PassOn;
        default:
            return Route::PassOn;
        }
    }

    // Lets painting skip all region and DC work for parents whose children all have windows.
    static bool HasGraphicChildren(TWinControl* parent) {
        for (TControl* c : parent->Controls())
            if (dynamic_cast<TGraphicControl*>(c))
                return true;
        return false;
    }
};

namespace ui {

Route RouteMouseToGraphicChild(TWinControl* parent, TMessage& msg) {
    // WM_MOUSELEAVE and WM_CAPTURECHANGED lie outside the WM_MOUSEFIRST..WM_MOUSELAST range, so
    // they are let through by name.
    if (msg.Msg < WM_MOUSEFIRST || msg.Msg > WM_MOUSELAST) {
        if (msg.Msg != WM_MOUSELEAVE && msg.Msg != WM_CAPTURECHANGED)
            return Route::PassOn;
    }
    if (!parent->HandleAllocated())
        return Route::PassOn;
    return GraphicRouter::RouteMouse(parent, msg);
}

// Only a WM_PAINT without a DC qualifies. The update region has to be read before the window
// paints itself, because painting validates it and it would then be empty.
RegionHandle GraphicPaintRegion(TWinControl* parent, const TMessage& msg) {
    if (msg.Msg != WM_PAINT || msg.WParam || !parent->HandleAllocated() ||
        !GraphicRouter::HasGraphicChildren(parent))
        return RegionHandle{};
    RegionHandle region(CreateRectRgn(0, 0, 0, 0));
    // FALSE asks for no erase. An empty region (NULLREGION) or an error (0) yields no region, and
    // PaintGraphicChildren then does nothing.
    if (GetUpdateRgn(parent->Handle(), region.get(), FALSE) <= NULLREGION)
        return RegionHandle{};
    return region;
}

namespace {

// Children are painted in list order, so later ones cover earlier ones, which matches ChildAt
// taking the last child as topmost. Empty-sized children and those outside the DC's clip are
// skipped.
void PaintChildren(TWinControl* parent, HDC dc) {
    for (TControl* c : parent->Controls()) {
        auto* g = dynamic_cast<TGraphicControl*>(c);
        if (!g || !g->Visible() || g->Width() <= 0 || g->Height() <= 0)
            continue;
        const RECT r = g->BoundsRect();
        if (!RectVisible(dc, &r))
            continue;
        // The saved state puts back the clip and the origin after each child, so offsets never add
        // up from one child to the next.
        SavedDC saved(dc);
        IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
        OffsetViewportOrgEx(dc, r.left, r.top, nullptr);
        g->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc));
    }
}

} // namespace

// WM_PRINTCLIENT and WM_PAINT with a DC are painted straight into the given context. A plain
// WM_PAINT needs the region from GraphicPaintRegion and gets its own DC.
void PaintGraphicChildren(TWinControl* parent, const TMessage& msg, HRGN region) {
    if (msg.Msg == WM_PRINTCLIENT || (msg.Msg == WM_PAINT && msg.WParam)) {
        if (GraphicRouter::HasGraphicChildren(parent))
            PaintChildren(parent, reinterpret_cast<HDC>(msg.WParam));
        return;
    }
    if (msg.Msg != WM_PAINT || !region || !parent->HandleAllocated())
        return;
    // DCX_CLIPCHILDREN keeps windowed children from being painted over. The clip region limits
    // drawing to what was invalid.
    NonClientDC dc(parent->Handle(), nullptr, DCX_CACHE | DCX_CLIPCHILDREN | DCX_CLIPSIBLINGS);
    if (!dc.get())
        return;
    ClipRegionScope clip(dc.get(), region);
    PaintChildren(parent, dc.get());
}

} // namespace ui
