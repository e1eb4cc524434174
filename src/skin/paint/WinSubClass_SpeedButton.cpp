// Tool buttons without a window drawn from the skin's Buttons picture. The
// button keeps deciding its clicks and its down state; the skin follows the
// mouse through the framework's enter and leave notices and paints into the
// parent's window.
#include <algorithm>

#include "skin/data/NineSlice.h"
#include "skin/data/SkinObjects.h"
#include "skin/paint/WinSubClassKinds.h"
#include "ui/Properties.h"

namespace skin {

void TSkinSpeedButton::InitSpeedButton(TGraphicControl* button, TWinSkinForm* formSkin,
                                       TSkinData* data) {
    if (attached_)
        return;
    data_ = data;
    formSkin_ = formSkin;
    button_ = button;
    HookHandler(button);
    transparent_ = button->Tag == kTransparentTag || data_->Options.Has(xoTransparent);
    button->Invalidate();
    attached_ = true;
    life_ = csAttached;
}

bool TSkinSpeedButton::Gone() const {
    return life_ == csDestroyed;
}

void TSkinSpeedButton::Repaint() {
    if (life_ != csDestroyed && button_)
        button_->Invalidate();
}

std::wstring TSkinSpeedButton::Caption() const {
    return button_ ? GetStrProp(button_, L"Caption") : std::wstring();
}

HFONT TSkinSpeedButton::ControlFont() const {
    return button_->Font().Handle();
}

COLORREF TSkinSpeedButton::FontColour() const {
    return ColorToRGB(button_->Font().Color());
}

Route TSkinSpeedButton::BeforeMessage(TMessage& msg) {
    switch (msg.Msg) {
    case WM_PAINT:
        PaintControl(reinterpret_cast<HDC>(msg.WParam));
        return Route::Handled;
    default:
        // Not the windowed button's handling: the button itself takes the
        // press, and there is no focus or timer to look after.
        return TSkinControl::BeforeMessage(msg);
    }
}

void TSkinSpeedButton::AfterMessage(TMessage& msg) {
    switch (msg.Msg) {
    case CM_MOUSEENTER:
        OnMouseEnter();
        break;
    case CM_MOUSELEAVE:
        OnMouseLeave();
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnPress(true);
        break;
    case WM_LBUTTONUP:
        OnPress(false);
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
        OnKey(static_cast<UINT>(msg.WParam), msg.Msg == WM_KEYDOWN);
        break;
    case WM_ENABLE:
    case CM_FOCUSCHANGED:
    case CM_ENABLEDCHANGED:
        break; // the button repaints itself when its state changes
    default:
        TSkinControl::AfterMessage(msg);
        break;
    }
}

void TSkinSpeedButton::OnMouseEnter() {
    SetHot(true);
    PaintControl(nullptr);
}

// A raised button shows the hot picture too: painting only flat ones left
// a raised button looking hot after the mouse had gone.
void TSkinSpeedButton::OnMouseLeave() {
    const bool wasHot = SetHot(false);
    const bool wasPressed = SetPressed(false);
    if (wasHot || wasPressed || PropIs(button_, L"Flat", L"true"))
        PaintControl(nullptr);
}

void TSkinSpeedButton::OnPress(bool down) {
    SetPressed(down);
    PaintControl(nullptr);
}

// Space presses the button as the mouse does.
void TSkinSpeedButton::OnKey(UINT key, bool down) {
    if (key == VK_SPACE)
        OnPress(down);
}

int TSkinSpeedButton::Frame() const {
    return SpeedButtonFrameOf(PropIs(button_, L"Enabled", L"true"),
                              PropIs(button_, L"Down", L"true"), Pressed(),
                              Hot());
}

void TSkinSpeedButton::PaintControl(HDC dc) {
    if (!button_ || life_ == csDestroyed)
        return;
    const int w = button_->Width(), h = button_->Height();
    if (dc) {
        DrawControl(dc, RECT{0, 0, w, h});
        return;
    }
    HWND parent = button_->ParentHandle();
    if (!parent || !button_->Visible() || !IsWindowVisible(parent))
        return;
    ui::NonClientDC own(parent, nullptr, DCX_CACHE | DCX_CLIPCHILDREN | DCX_CLIPSIBLINGS);
    if (!own.get())
        return;
    const RECT bounds = button_->BoundsRect();
    IntersectClipRect(own.get(), bounds.left, bounds.top, bounds.right, bounds.bottom);
    DrawControl(own.get(), bounds);
}

void TSkinSpeedButton::DrawControl(HDC dc, const RECT& rect) {
    const TDataSkinButton* b = Skin().Buttons.get();
    if (!b || b->Image.Empty() || PropIs(button_, L"Visible", L"false"))
        return;
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0)
        return;
    DibSection& canvas = Canvas(w, h);
    if (canvas.Empty())
        return;
    flat_ = PropIs(button_, L"Flat", L"true");
    const int frame = Frame();
    // The parent paints this button, so its picture cannot be asked for the
    // background underneath: a see-through button shows the parent's colour.
    COLORREF back = Face();
    if (transparent_ && button_->Parent()) {
        const long c = GetOrdProp(button_->Parent(), L"Color");
        if (c != -1)
            back = ColorToRGB(static_cast<TColor>(c));
    }
    FillSolid(canvas.DC(), RECT{0, 0, w, h}, back);
    if (SpeedButtonShowsPicture(flat_, frame)) {
        const Bitmap picture = RenderSkinObject(*b, w, h, frame);
        if (b->Trans == 1)
            DrawKeyed(canvas.DC(), 0, 0, picture);
        else
            DrawOpaque(canvas.DC(), 0, 0, picture);
    }
    DrawGlyphAndCaption(canvas.DC(), w, h, frame);
    GdiFlush();
    BitBlt(dc, rect.left, rect.top, w, h, canvas.DC(), 0, 0, SRCCOPY);
}

} // namespace skin
