// Pictures, bevels, panels and timers.
#pragma once

#include "ui/Control.h"
#include "ui/Handles.h"

// Shows an icon (STATIC with SS_ICON), centred in its bounds.
class TImage : public TWinControl {
public:
    explicit TImage(TComponent* AOwner);
    std::wstring ClassName() const override { return L"TImage"; }
    // Takes ownership of the icon; nullptr clears the picture.
    void SetIcon(HICON icon);
    HICON Icon() const { return icon_.get(); }
    // An icon of the program's resources (`name` a literal), `size` pixels square at 96 DPI:
    // loaded for the form's display scale, and again when it changes.
    void SetIconResource(const wchar_t* name, int size);
    void ChangeScale(int m, int d) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWindowHandle() override;

private:
    void LoadIconResource();
    ui::IconHandle icon_;
    const wchar_t* iconName_ = nullptr;
    int iconSize_ = 0; // at the current scale
};

// A line or box drawn with an etched edge.
class TBevel : public TWinControl {
public:
    explicit TBevel(TComponent* AOwner);
    std::wstring ClassName() const override { return L"TBevel"; }

protected:
    void WndProc(TMessage& msg) override;
};

enum TBevelCut { bvNone, bvLowered, bvRaised };

class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* AOwner);
    std::wstring ClassName() const override { return L"TPanel"; }
    void GetProperties(TPropList& props) override;
    TBevelCut BevelOuter = bvRaised;

protected:
    void CreateParams(TCreateParams& params) override;
    void WndProc(TMessage& msg) override;
};

// Calls OnTimer every Interval milliseconds while Enabled.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;
    std::wstring ClassName() const override { return L"TTimer"; }
    TNotifyEvent OnTimer;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned ms);

private:
    void Update();
    static LRESULT CALLBACK TimerWndProc(HWND, UINT, WPARAM, LPARAM);
    HWND window_ = nullptr;
    bool enabled_ = true;
    unsigned interval_ = 1000;
};
