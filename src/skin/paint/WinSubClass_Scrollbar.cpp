// TSkinScrollbar and its two TWScrollbar panels.
#include <windows.h>

#include <algorithm>

#include "skin/data/BitmapOps.h"
#include "skin/data/NineSlice.h"
#include "skin/data/SkinObjects.h"
#include "skin/paint/WinScrollbar.h"
#include "skin/paint/WinSkinForm.h"
#include "skin/paint/WinSubClassKinds.h"
#include "ui/Application.h"
#include "ui/Properties.h"
#include "ui/WindowClass.h"

namespace skin {

namespace {

// This is the window class of the panels that stand over the control's own scroll bars.
constexpr wchar_t kPanelClass[] = L"TWScrollbar";

LRESULT CALLBACK PanelProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* panel = ui::WindowObject<TWScrollbar>(wnd, msg, lParam);
    // The panel knows its window once CreateWindowEx has returned: the
    // messages of the creation are the platform's.
    if (!panel || !panel->Handle())
        return DefWindowProcW(wnd, msg, wParam, lParam);
    return ui::GuardedResult([&] { return panel->Proc(msg, wParam, lParam); });
}

void RegisterPanelClass() {
    // The class is registered once per process.
    static bool done = false;
    if (done)
        return;
    WNDCLASSW wc{};
    wc.lpfnWndProc = &PanelProc;
    // Each window gets ui::kWindowObjectBytes of extra room for its panel object.
    wc.cbWndExtra = ui::kWindowObjectBytes;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kPanelClass;
    RegisterClassW(&wc);
    done = true;
}

// Coordinates go through short so positions left of or above the window keep their sign. For
// example, a low word of 0xFFFF gives x = -1.
POINT PointOf(LPARAM l) {
    return {static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
}

} // namespace

// ---------------------------------------------------------------------------
// TWScrollbar

TWScrollbar::TWScrollbar(TSkinScrollbar& owner, HWND target, int kind)
    : owner_(owner), target_(target), kind_(kind),
      arrow_(GetSystemMetrics(kind == 0 ? SM_CXHSCROLL : SM_CYVSCROLL)) {
    RegisterPanelClass();
    // The panel is created hidden and sized 0 by 0, as a sibling of the target, with this object
    // passed as the create parameter. Place gives it its size and shows it.
    wnd_ = CreateWindowExW(0, kPanelClass, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                           GetParent(target), nullptr, GetModuleHandleW(nullptr), this);
}

TWScrollbar::~TWScrollbar() {
    if (wnd_ && IsWindow(wnd_)) {
        ui::ReleaseWindowObject(wnd_);
        DestroyWindow(wnd_);
    }
}

bool TWScrollbar::ReadInfo(SCROLLBARINFO& info) const {
    // SCROLLBARINFO needs cbSize set. The bar is read through the skin data's
    // SkinGetScrollBarInfo, as horizontal or vertical by kind_.
    info = {};
    info.cbSize = sizeof info;
    return owner_.Data()->SkinGetScrollBarInfo(target_, kind_ == 0 ? OBJID_HSCROLL : OBJID_VSCROLL,
                                               &info) != FALSE;
}

bool TWScrollbar::Usable() const {
    SCROLLBARINFO info;
    // If the info cannot be read, only enabled_ decides.
    return enabled_ && !(ReadInfo(info) && (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE));
}

void TWScrollbar::Hide() {
    // ShowWindow is called only when the panel was shown; the flag is cleared in every case.
    if (wnd_ && shown_)
        ShowWindow(wnd_, SW_HIDE);
    shown_ = false;
}

void TWScrollbar::Place() {
    if (!wnd_ || !IsWindow(target_))
        return;
    SCROLLBARINFO info;
    // The panel hides when the bar cannot be read, the target is not WS_VISIBLE, or the bar is
    // invisible or empty.
    if (!ReadInfo(info) || !(GetWindowLongPtrW(target_, GWL_STYLE) & WS_VISIBLE) ||
        (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) || IsRectEmpty(&info.rcScrollBar)) {
        Hide();
        return;
    }
    HWND parent = GetParent(target_);
    // If the target has been moved under another parent, the panel follows it.
    if (GetParent(wnd_) != parent)
        SetParent(wnd_, parent);
    RECT r = info.rcScrollBar;
    // rcScrollBar is in screen coordinates. Its two corners are mapped into the parent's client
    // area, where the panel lives.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    bar_ = r;
    // For example, a horizontal bar 200 by 17 gives length_ 200 and thickness_ 17.
    length_ = kind_ == 0 ? r.right - r.left : r.bottom - r.top;
    thickness_ = kind_ == 0 ? r.bottom - r.top : r.right - r.left;
    // Just above the target in the z-order, so the control never paints over it.
    HWND above = GetWindow(target_, GW_HWNDPREV);
    UINT flags = SWP_NOACTIVATE | SWP_SHOWWINDOW;
    // Inserting after the window above the target puts the panel directly over the target. If the
    // panel is already there, the z-order is left alone, and if the target is topmost, HWND_TOP is
    // used.
    if (above == wnd_)
        flags |= SWP_NOZORDER;
    else if (!above)
        above = HWND_TOP;
    SetWindowPos(wnd_, above, r.left, r.top, r.right - r.left, r.bottom - r.top, flags);
    shown_ = true;
    InvalidateRect(wnd_, nullptr, FALSE);
}

void TWScrollbar::Invalidate() {
    // RDW_UPDATENOW paints at once instead of waiting for the message queue.
    if (wnd_ && shown_)
        RedrawWindow(wnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void TWScrollbar::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Invalidate();
}

int TWScrollbar::ArrowSize() const {
    // When two full arrows do not fit, each gets half the length. For example, an arrow of 17 on a
    // length of 30 gives 15.
    return 2 * arrow_ > length_ ? length_ / 2 : arrow_;
}

void TWScrollbar::UpdateThumb() {
    SCROLLBARINFO info;
    if (!ReadInfo(info))
        return;
    const int a = ArrowSize();
    int start = info.xyThumbTop, end = info.xyThumbBottom;
    // Part 5 is the thumb, as PartAt reports it.
    if (pressed_ && part_ == 5) {
        // While dragged the thumb follows the cursor, kept on the track.
        POINT cursor;
        GetCursorPos(&cursor);
        const int moved = kind_ == 0 ? cursor.x - pressAt_.x : cursor.y - pressAt_.y;
        const int len = thumbEnd_ - thumbStart_;
        // The thumb start stays between the end of the first arrow and the second arrow less the
        // thumb's length. The max keeps that upper bound from falling below a when the thumb is
        // long. For example, with a=17, length 200, len 40, a start of 50 and a move of 200, the
        // result is clamp(250,17,143)=143.
        start = std::clamp(pressThumbStart_ + moved, a, std::max(a, length_ - a - len));
        end = start + len;
    }
    thumbStart_ = start;
    thumbEnd_ = end;
}

// 0 is the first arrow, 1 the second, 5 the thumb, and -1 the track around it. These numbers are
// the part values ScrollBarPicture reads.
int TWScrollbar::PartAt(POINT p) const {
    const int along = kind_ == 0 ? p.x : p.y;
    const int a = ArrowSize();
    if (along < a)
        return 0;
    if (along >= length_ - a)
        return 1;
    if (along >= thumbStart_ && along < thumbEnd_)
        return 5;
    return -1;
}

Bitmap ScrollBarPicture(const TSkinData& data, const ScrollBarLook& look) {
    const TSkinObjects& s = data.Skin();
    const bool horz = look.kind == 0;
    const int w = horz ? look.length : look.thickness;
    const int h = horz ? look.thickness : look.length;
    // Sizes are kept at zero or more, so no bitmap of negative size is asked for. A bar with no
    // area comes back as a blank bitmap.
    Bitmap picture(std::max(w, 0), std::max(h, 0), data.SkinColour(kSkinButtonFace));
    if (w <= 0 || h <= 0)
        return picture;
    const int a = look.arrow;
    const int length = look.length;
    auto along = [&](int from, int to) {
        return horz ? Rect{from, 0, to, h} : Rect{0, from, w, to};
    };
    const TDataSkinObject* track = horz ? s.HorzScroll.get() : s.VertScroll.get();
    if (track && !track->Image.Empty())
        DrawSkinObject(picture, along(a, length - a), *track, look.enabled ? 1 : 3);
    const TDataSkinObject* arrows = s.Scrollbar.get();
    if (arrows && !arrows->Image.Empty()) {
        // Arrow frames start at 1 for horizontal and 9 for vertical, and the second arrow is 4
        // further on. A hot arrow adds 3 and a pressed one adds 1. For example, a pressed second
        // vertical arrow is 9+4+1=14.
        const int first = horz ? 1 : 9;
        for (int i = 0; i < 2; ++i) {
            int frame = first + 4 * i;
            if (look.part == i)
                frame += look.pressed ? 1 : 3;
            DrawSkinObject(picture, i == 0 ? along(0, a) : along(length - a, length), *arrows,
                           frame);
        }
    }
    const TDataSkinObject* thumb = horz ? s.HorzScrollThumb.get() : s.VertScrollThumb.get();
    // The thumb is drawn only on an enabled bar, with a positive length, inside the track.
    if (look.enabled && thumb && !thumb->Image.Empty() && look.thumbEnd > look.thumbStart &&
        look.thumbStart >= a && look.thumbEnd <= length - a) {
        // Thumb frames are 1 normal, 3 hot and 2 pressed.
        const int frame = look.part == 5 ? (look.pressed ? 2 : 3) : 1;
        DrawSkinObject(picture, along(look.thumbStart, look.thumbEnd), *thumb, frame);
        if (arrows && !arrows->Image.Empty()) {
            // cell is the width of one strip frame. A grip's length along the bar is the cell
            // width when horizontal and the strip height when vertical.
            const int cell = arrows->Image.Width() / arrows->FrameCount();
            const int gripLength = horz ? cell : arrows->Image.Height();
            if (look.thumbEnd - look.thumbStart >= gripLength + 2) {
                // Grip frames are 17 (horizontal) or 20 (vertical), plus 1 when pressed or 2 when
                // hot. The frame is cut at (gripFrame-1)*cell; for example, cell 16 and frame 18
                // give x 272..288.
                int gripFrame = horz ? 17 : 20;
                if (look.part == 5)
                    gripFrame += look.pressed ? 1 : 2;
                const Bitmap grip =
                    CopyRect(arrows->Image,
                             {(gripFrame - 1) * cell, 0, gripFrame * cell, arrows->Image.Height()});
                // The grip is centred on the thumb's midpoint and across the bar.
                const int mid = (look.thumbStart + look.thumbEnd) / 2;
                if (horz)
                    Draw(picture, mid - grip.Width() / 2, (h - grip.Height()) / 2, grip, true);
                else
                    Draw(picture, (w - grip.Width()) / 2, mid - grip.Height() / 2, grip, true);
            }
        }
    }
    return picture;
}

void TWScrollbar::Paint(HDC dc) {
    // Nothing is painted until Place has measured a bar with area.
    if (length_ <= 0 || thickness_ <= 0)
        return;
    // The thumb is re-read on each paint, so during a drag it follows the cursor.
    UpdateThumb();
    ScrollBarLook look;
    look.kind = kind_ == 0 ? 0 : 1;
    look.length = length_;
    look.thickness = thickness_;
    look.arrow = ArrowSize();
    look.thumbStart = thumbStart_;
    look.thumbEnd = thumbEnd_;
    look.enabled = Usable();
    // A greyed bar shows no hot or pressed part.
    look.part = look.enabled ? part_ : -1;
    look.pressed = look.enabled && pressed_;
    DrawOpaque(dc, 0, 0, ScrollBarPicture(*owner_.Data(), look));
}

void TWScrollbar::Press(POINT p) {
    // The press point is kept in screen coordinates, as UpdateThumb compares it with GetCursorPos.
    // pressThumbStart_ anchors the drag offset.
    GetCursorPos(&pressAt_);
    UpdateThumb();
    pressThumbStart_ = thumbStart_;
    part_ = PartAt(p);
    POINT screen = p;
    // WM_NCLBUTTONDOWN takes a screen point.
    ClientToScreen(wnd_, &screen);
    pressed_ = true;
    Invalidate();
    // The control's own tracking loop runs inside this call: arrows repeat,
    // the page steps and the thumb drags exactly as on the platform's bar.
    SendMessageW(target_, WM_NCLBUTTONDOWN, kind_ == 0 ? HTHSCROLL : HTVSCROLL,
                 MAKELPARAM(screen.x, screen.y));
    // After the tracking loop returns, the part under the cursor is worked out again, or -1 if the
    // cursor is outside the panel.
    ReleaseCapture();
    pressed_ = false;
    POINT now;
    GetCursorPos(&now);
    ScreenToClient(wnd_, &now);
    RECT client;
    GetClientRect(wnd_, &client);
    part_ = PtInRect(&client, now) ? PartAt(now) : -1;
    Invalidate();
}

LRESULT TWScrollbar::Proc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: {
        const ui::PaintDC dc(wnd_);
        Paint(dc.get());
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A greyed bar takes no clicks, as the platform's does not.
        if (Usable())
            Press(PointOf(lParam));
        return 0;
    case WM_LBUTTONUP: {
        POINT screen = PointOf(lParam);
        ClientToScreen(wnd_, &screen);
        // The release is passed to the control as a non-client button-up at the same screen point.
        PostMessageW(target_, WM_NCLBUTTONUP, kind_ == 0 ? HTHSCROLL : HTVSCROLL,
                     MAKELPARAM(screen.x, screen.y));
        return 0;
    }
    case WM_MOUSEMOVE: {
        const int part = Usable() ? PartAt(PointOf(lParam)) : -1;
        if (!tracking_) {
            // A single leave notice is asked for. tracking_ stops it being asked for on every move
            // and is cleared on WM_MOUSELEAVE, so the next move asks again.
            owner_.Data()->SkinTrackMouseLeave(wnd_);
            tracking_ = true;
        }
        if (part != part_) {
            part_ = part;
            Invalidate();
        }
        return 0;
    }
    case WM_MOUSELEAVE:
        tracking_ = false;
        // While pressed, the part stays lit even after the mouse leaves.
        if (!pressed_ && part_ != -1) {
            part_ = -1;
            Invalidate();
        }
        return 0;
    case WM_MOUSEWHEEL:
        // The wheel over a panel scrolls the control.
        return SendMessageW(target_, msg, wParam, lParam);
    case WM_MOUSEACTIVATE:
        // A click on the panel does not activate its window, yet the mouse message is still
        // delivered.
        return MA_NOACTIVATE;
    default:
        return DefWindowProcW(wnd_, msg, wParam, lParam);
    }
}

// ---------------------------------------------------------------------------
// TSkinScrollbar

TSkinScrollbar::TSkinScrollbar() = default;
TSkinScrollbar::~TSkinScrollbar() = default;

void TSkinScrollbar::InitControl(TWinControl* control, TWinSkinForm* formSkin, TSkinData* data,
                                 bool useSkinColour) {
    if (attached_)
        return;
    HWND window = control->Handle();
    // A border is drawn unless BorderStyle is bsnone or the class is TImageScrollBox.
    hasBorder_ = !PropIs(control, L"BorderStyle", L"bsnone") &&
                 std::wstring(control->ClassName()) != L"TImageScrollBox";
    horz_ = std::make_unique<TWScrollbar>(*this, window, 0);
    vert_ = std::make_unique<TWScrollbar>(*this, window, 1);
    TSkinControl::InitControl(control, formSkin, data, useSkinColour);
    horz_->SetEnabled(control->Enabled());
    vert_->SetEnabled(control->Enabled());
    if (control->Visible())
        PlaceBoth();
    // SWP_FRAMECHANGED makes the control recompute and repaint its frame, which then goes through
    // BeforeMessage.
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TSkinScrollbar::InitWindow(HWND window, TSkinData* data, TWinSkinForm* formSkin) {
    if (attached_)
        return;
    const auto ex = GetWindowLongPtrW(window, GWL_EXSTYLE);
    // For a raw window, the border follows WS_EX_CLIENTEDGE.
    hasBorder_ = (ex & WS_EX_CLIENTEDGE) != 0;
    horz_ = std::make_unique<TWScrollbar>(*this, window, 0);
    vert_ = std::make_unique<TWScrollbar>(*this, window, 1);
    TSkinControl::InitWindow(window, data, formSkin);
    horz_->SetEnabled(IsWindowEnabled(window) != FALSE);
    vert_->SetEnabled(IsWindowEnabled(window) != FALSE);
    if (IsWindowVisible(window))
        PlaceBoth();
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TSkinScrollbar::PlaceBoth() {
    if (horz_)
        horz_->Place();
    if (vert_)
        vert_->Place();
    // The corner is painted after both panels are placed, as it is taken from their window
    // rectangles.
    PaintCorner();
}

void TSkinScrollbar::Unskin() {
    TSkinControl::Unskin();
    // Resetting the pointers runs each panel's destructor, which destroys its window.
    horz_.reset();
    vert_.reset();
}

void TSkinScrollbar::Refresh() {
    TSkinControl::Refresh();
    if (horz_)
        horz_->Invalidate();
    if (vert_)
        vert_->Invalidate();
}

// Off, the panels go and the control's own bars and border show; on, the
// panels come back over the bars as they are now.
void TSkinScrollbar::SkinSwitched(bool on) {
    if (life_ == csDestroyed || !IsWindow(window_))
        return;
    if (on) {
        PlaceBoth();
    } else {
        if (horz_)
            horz_->Hide();
        if (vert_)
            vert_->Hide();
    }
    // RDW_FRAME redraws the non-client area too, so the border and bars are brought up to date.
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
}

void TSkinScrollbar::PaintBorder() {
    if (!hasBorder_)
        return;
    const ui::NonClientDC dc(window_);
    if (!dc.get())
        return;
    RECT wr, cr;
    GetWindowRect(window_, &wr);
    GetClientRect(window_, &cr);
    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    // The border is drawn only when the client area is smaller than the window both ways. For
    // example, a 100 by 50 window with a 96 by 46 client area gets it.
    if (cr.right < w && cr.bottom < h) {
        // The flat look of the edit boxes, within the control's 2-pixel edge.
        RECT r{0, 0, w, h};
        FrameSolid(dc.get(), r, SkinColourRef(kSkinButtonShadow));
        InflateRect(&r, -1, -1);
        // White around a box of the window colour, else the box's own colour.
        FrameSolid(dc.get(), r,
                   control_ && control_->Color() != clWindow ? ColorToRGB(control_->Color())
                                                             : RGB(255, 255, 255));
    }
}

void TSkinScrollbar::PaintCorner() {
    if (!horz_ || !vert_ || !horz_->Shown() || !vert_->Shown())
        return;
    RECT h, v;
    GetWindowRect(horz_->Handle(), &h);
    GetWindowRect(vert_->Handle(), &v);
    RECT wr;
    GetWindowRect(window_, &wr);
    // The corner takes its x span from the vertical panel and its y span from the horizontal one,
    // relative to the window origin as the window DC needs. For example, with wr at (100,50),
    // v.left..right 180..197 and h.top..bottom 130..147, the corner is (80,80,97,97).
    RECT corner{v.left - wr.left, h.top - wr.top, v.right - wr.left, h.bottom - wr.top};
    if (IsRectEmpty(&corner))
        return;
    const ui::NonClientDC dc(window_);
    if (dc.get())
        FillRect(dc.get(), &corner, data_->FaceBrush());
}

Route TSkinScrollbar::BeforeMessage(TMessage& msg) {
    switch (msg.Msg) {
    case WM_NCPAINT:
        // The control paints its own frame first. The border and corner are then drawn over it,
        // and the panels repaint so they stay on top.
        PassToControl(msg);
        PaintBorder();
        PaintCorner();
        if (horz_)
            horz_->Invalidate();
        if (vert_)
            vert_->Invalidate();
        return Route::Handled;
    case WM_SKIN_FRAMEPAINT:
        // Only a message carrying kSkinSignature is taken, and the signature is returned as the
        // result.
        if (msg.LParam == kSkinSignature) {
            PaintBorder();
            msg.Result = kSkinSignature;
            return Route::Handled;
        }
        break;
    case CM_RECREATEWND:
        // The window goes: the form skin puts a new skin on the new window.
        if (HWND form = GetAncestor(window_, GA_ROOT))
            PostMessageW(form, WM_SKIN_SCROLLRESKIN, reinterpret_cast<WPARAM>(window_), 0);
        break;
    default:
        break;
    }
    return TSkinControl::BeforeMessage(msg);
}

void TSkinScrollbar::AfterMessage(TMessage& msg) {
    switch (msg.Msg) {
    case WM_SIZE:
        PlaceBoth();
        break;
    case WM_WINDOWPOSCHANGED:
        // Placement is skipped for a quiet hide-and-show.
        OnWindowPosChanged(reinterpret_cast<const WINDOWPOS*>(msg.LParam));
        break;
    case WM_HSCROLL:
        OnScrolled(horz_.get(), LOWORD(msg.WParam));
        break;
    case WM_VSCROLL:
        OnScrolled(vert_.get(), LOWORD(msg.WParam));
        break;
    case WM_MOUSEWHEEL:
        OnMouseWheel();
        break;
    case CM_VISIBLECHANGED:
        OnVisibleChanged(msg.WParam != 0);
        break;
    case WM_ENABLE:
        OnEnable(msg.WParam != 0);
        // WM_ENABLE also reaches the base handling; CM_ENABLEDCHANGED does not.
        TSkinControl::AfterMessage(msg);
        break;
    case CM_ENABLEDCHANGED:
        OnEnabledChanged();
        break;
    default:
        TSkinControl::AfterMessage(msg);
        break;
    }
}

// Hidden and shown again without a redraw, in one go, the control was
// updated out of sight; its picture, bars included, is renewed when it is
// next repainted (the frame paint repaints the panels).
void TSkinScrollbar::OnWindowPosChanged(const WINDOWPOS* pos) {
    constexpr UINT kQuiet = SWP_NOREDRAW | SWP_NOMOVE | SWP_NOSIZE;
    // The panels are re-placed unless all three flags are set. For example,
    // SWP_NOREDRAW|SWP_NOMOVE alone still re-places them.
    if (!pos || (pos->flags & kQuiet) != kQuiet)
        PlaceBoth();
}

void TSkinScrollbar::OnScrolled(TWScrollbar* bar, int code) {
    if (!bar)
        return;
    bar->ScrollCode(code);
    // The panel repaints after the scroll, so its thumb shows the new position.
    bar->Invalidate();
}

void TSkinScrollbar::OnMouseWheel() {
    if (horz_)
        horz_->Invalidate();
    if (vert_)
        vert_->Invalidate();
}

void TSkinScrollbar::OnVisibleChanged(bool visible) {
    if (visible)
        PlaceBoth();
    else if (horz_ && vert_)
        horz_->Hide(), vert_->Hide();
}

void TSkinScrollbar::OnEnable(bool enabled) {
    if (horz_)
        horz_->SetEnabled(enabled);
    if (vert_)
        vert_->SetEnabled(enabled);
}

void TSkinScrollbar::OnEnabledChanged() {
    // The framework's Enabled property is used here rather than the window's enabled state.
    if (!control_)
        return;
    if (horz_)
        horz_->SetEnabled(control_->Enabled());
    if (vert_)
        vert_->SetEnabled(control_->Enabled());
}

// Nothing is drawn on dc here: painting the control re-places the panels and refills the corner.
void TSkinScrollbar::DrawControl(HDC, const RECT&) {
    const auto style = Style();
    // A shown panel follows its bar (it may have moved or gone); a hidden
    // one comes back when the control has that bar again.
    if (horz_ && (horz_->Shown() || (style & WS_HSCROLL)))
        horz_->Place();
    if (vert_ && (vert_->Shown() || (style & WS_VSCROLL)))
        vert_->Place();
    PaintCorner();
}

} // namespace skin
