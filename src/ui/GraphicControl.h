// TGraphicControl: a control without a window of its own. The parent window
// paints it in its own WM_PAINT and hands it the mouse messages over its
// bounds; every message still passes the control's WindowProc, so a skin
// hooks it the same way as a windowed control.
#pragma once

#include "ui/Control.h"
#include "ui/Handles.h"

class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    std::wstring ClassName() const override { return L"TGraphicControl"; }

    void SetBounds(int left, int top, int width, int height) override;
    void SetVisible(bool visible) override;
    // Repaints the control's bounds in the parent's window.
    void Invalidate();
    // The window this control is painted in (none while the parent has none).
    HWND ParentHandle() const;
    RECT BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }

protected:
    void WndProc(TMessage& msg) override;
    // The control's own look; the origin of `dc` is the control's top left.
    virtual void Paint(HDC dc);
};

namespace ui {

// Called by the window procedure of every framework window: a mouse message
// meant for a child without a window is handed to it (Handled: the window
// does not handle it itself).
Route RouteMouseToGraphicChild(TWinControl* parent, TMessage& msg);

// The part of the window that its WM_PAINT is about to paint, when the
// window has children without a window; none otherwise.
RegionHandle GraphicPaintRegion(TWinControl* parent, const TMessage& msg);

// Paints the visible children without a window after the window painted
// itself: into the context the message brought, else clipped to `region`.
void PaintGraphicChildren(TWinControl* parent, const TMessage& msg, HRGN region);

} // namespace ui
