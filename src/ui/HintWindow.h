// A small hint window: a borderless top-most popup showing one text in the
// system's tooltip colours, never taking the focus.
#pragma once

#include <string>

#include "ui/Control.h"
#include "ui/Handles.h"

class THintWindow : public TWinControl {
public:
    explicit THintWindow(TComponent* AOwner);
    std::wstring ClassName() const override { return L"THintWindow"; }

    // The rectangle, at (0, 0), that shows `hint` wrapped at `maxWidth`.
    RECT CalcHintRect(int maxWidth, const std::wstring& hint);
    // Shows the hint in `rect` (screen coordinates) without activating it.
    void ActivateHint(const RECT& rect, const std::wstring& hint);
    void ReleaseHint();
    bool Showing() const;

protected:
    void CreateParams(TCreateParams& params) override;
    void WndProc(TMessage& msg) override;

private:
    void Paint(HDC dc);
    ui::FontHandle font_;
};
