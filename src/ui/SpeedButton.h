// A tool button without a window: pressed with the mouse, optionally held
// down as one of a group, flat until the mouse is over it.
#pragma once

#include "ui/GraphicControl.h"

class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* AOwner);
    std::wstring ClassName() const override { return L"TSpeedButton"; }
    void GetProperties(TPropList& props) override;

    // Only a button of a group (GroupIndex not 0) stays down; raising the
    // down button of a group needs AllowAllUp.
    bool Down() const { return down_; }
    void SetDown(bool down);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int index);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool allow);
    bool Flat() const { return flat_; }
    void SetFlat(bool flat);

    bool MouseInControl() const { return mouseInControl_; }
    // Shown pushed: held by the mouse over it, or down.
    bool Pushed() const { return (dragging_ && pushedByMouse_) || down_; }

protected:
    void WndProc(TMessage& msg) override;
    void Paint(HDC dc) override;

private:
    void MouseDown();
    void MouseMoved(POINT at);
    void MouseUp(POINT at);
    // The other buttons of the group come up when this one goes down.
    void RaiseOthersOfGroup();

    bool down_ = false;
    int groupIndex_ = 0;
    bool allowAllUp_ = false;
    bool flat_ = false;
    bool mouseInControl_ = false;
    bool dragging_ = false;
    bool pushedByMouse_ = false;
};
