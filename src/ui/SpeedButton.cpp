/*
 * A windowless tool button. WndProc turns mouse messages into MouseDown, MouseMoved and MouseUp,
 * which track a press in dragging_ and pushedByMouse_. A release inside the bounds toggles Down
 * for a grouped button and then fires Click. Buttons under one parent that share a nonzero
 * GroupIndex act as a group: one going down raises the others, and AllowAllUp is copied across
 * them. Paint draws from Pushed, down_ and mouseInControl_.
 */
#include "ui/SpeedButton.h"

#include <windowsx.h>

#include "ui/Properties.h"

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
    width_ = 23;
    height_ = 22;
}

void TSpeedButton::GetProperties(TPropList& props) {
    TGraphicControl::GetProperties(props);
    props.Boolean(L"Down", [this] { return down_; }, [this](bool v) { SetDown(v); });
    props.Ordinal(L"GroupIndex", [this] { return static_cast<long>(groupIndex_); },
                  [this](long v) { SetGroupIndex(static_cast<int>(v)); });
    props.Boolean(L"AllowAllUp", [this] { return allowAllUp_; },
                  [this](bool v) { SetAllowAllUp(v); });
    props.Boolean(L"Flat", [this] { return flat_; }, [this](bool v) { SetFlat(v); });
}

void TSpeedButton::SetDown(bool down) {
    // Group 0 can never be down. A down button stays down unless AllowAllUp is set; for example,
    // clicking the only down button of group 1 with AllowAllUp false leaves it down.
    if (groupIndex_ == 0)
        down = false;
    if (down == down_)
        return;
    if (down_ && !allowAllUp_)
        return;
    down_ = down;
    if (down_)
        RaiseOthersOfGroup();
    Invalidate();
}

void TSpeedButton::SetGroupIndex(int index) {
    if (groupIndex_ == index)
        return;
    groupIndex_ = index;
    // Leaving all groups raises the button. Joining a group while down raises that group's other
    // buttons, so no two stay down.
    if (groupIndex_ == 0) {
        down_ = false;
        Invalidate();
    } else if (down_) {
        RaiseOthersOfGroup();
    }
}

void TSpeedButton::SetAllowAllUp(bool allow) {
    allowAllUp_ = allow;
    // The whole group shares the setting, as it shares the down state.
    if (groupIndex_ != 0 && Parent())
        for (TControl* c : Parent()->Controls())
            if (auto* b = dynamic_cast<TSpeedButton*>(c);
                b && b != this && b->groupIndex_ == groupIndex_)
                b->allowAllUp_ = allow;
}

void TSpeedButton::SetFlat(bool flat) {
    if (flat_ != flat) {
        flat_ = flat;
        Invalidate();
    }
}

// Only siblings under the same Parent count. down_ is written directly, so SetDown's AllowAllUp
// check cannot keep them down and there is no recursion.
void TSpeedButton::RaiseOthersOfGroup() {
    if (groupIndex_ == 0 || !Parent())
        return;
    for (TControl* c : Parent()->Controls())
        if (auto* b = dynamic_cast<TSpeedButton*>(c);
            b && b != this && b->groupIndex_ == groupIndex_ && b->down_) {
            b->down_ = false;
            b->Invalidate();
        }
}

void TSpeedButton::MouseDown() {
    if (!Enabled())
        return;
    dragging_ = true;
    pushedByMouse_ = true;
    Invalidate();
}

void TSpeedButton::MouseMoved(POINT at) {
    if (!dragging_)
        return;
    const RECT r{0, 0, width_, height_};
    const bool inside = PtInRect(&r, at) != FALSE;
    // Repaints only when the pointer crosses the button's edge, flipping between the pushed and
    // raised look while the button is held.
    if (inside != pushedByMouse_) {
        pushedByMouse_ = inside;
        Invalidate();
    }
}

void TSpeedButton::MouseUp(POINT at) {
    if (!dragging_)
        return;
    dragging_ = false;
    pushedByMouse_ = false;
    const RECT r{0, 0, width_, height_};
    // A press that ends off the button is taken back.
    if (!PtInRect(&r, at)) {
        Invalidate();
        return;
    }
    // Click fires even when SetDown leaves the state unchanged.
    if (groupIndex_ != 0)
        SetDown(!down_);
    Invalidate();
    Click();
}

void TSpeedButton::WndProc(TMessage& msg) {
    const POINT at{GET_X_LPARAM(msg.LParam), GET_Y_LPARAM(msg.LParam)};
    switch (msg.Msg) {
    case WM_LBUTTONDOWN:
    // A double click counts as a fresh press.
    case WM_LBUTTONDBLCLK:
        MouseDown();
        return;
    case WM_MOUSEMOVE:
        MouseMoved(at);
        return;
    case WM_LBUTTONUP:
        MouseUp(at);
        return;
    // Ends a press without a Click.
    case WM_CANCELMODE:
        if (dragging_) {
            dragging_ = pushedByMouse_ = false;
            Invalidate();
        }
        return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        // Only the flat look depends on the hover state, so only a flat button repaints.
        mouseInControl_ = msg.Msg == CM_MOUSEENTER;
        if (flat_)
            Invalidate();
        return;
    default:
        TGraphicControl::WndProc(msg);
    }
}

// The platform's tool button: raised (or, when flat, bare until the mouse
// is over it), sunk while pushed.
void TSpeedButton::Paint(HDC dc) {
    RECT r{0, 0, width_, height_};
    const bool pushed = Pushed();
    if (flat_) {
        // The flat button shows its parent's background and draws edges only when pushed or when
        // hovered and enabled. BF_ADJUST and DFCS_ADJUSTRECT shrink r to the interior, so the text
        // is centred inside the border.
        ui::BrushHandle back(CreateSolidBrush(
            ColorToRGB(Parent() ? Parent()->BackgroundColor() : Color())));
        FillRect(dc, &r, back.get());
        if (pushed)
            DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        else if (mouseInControl_ && Enabled())
            DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
    } else {
        UINT state = DFCS_BUTTONPUSH | DFCS_ADJUSTRECT;
        if (pushed)
            state |= DFCS_PUSHED;
        // While the mouse holds the button, it shows pushed instead of checked.
        if (down_ && !(dragging_ && pushedByMouse_))
            state |= DFCS_CHECKED;
        DrawFrameControl(dc, &r, DFC_BUTTON, state);
    }
    const std::wstring text = Caption();
    if (text.empty())
        return;
    // Moves the text one pixel right and down while pushed.
    if (pushed)
        OffsetRect(&r, 1, 1);
    ui::SelectObjectScope font(dc, Font().Handle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Enabled() ? ColorToRGB(Font().Color()) : GetSysColor(COLOR_GRAYTEXT));
    DrawTextW(dc, text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
