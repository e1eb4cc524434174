// Skinned scroll bars: two panels laid exactly over a control's own scroll
// bars. A panel paints the bar from the skin and hands every click to the
// real bar underneath, so scrolling, limits and notifications stay the
// control's.
#pragma once

#include "skin/paint/WinSubClass.h"

namespace skin {

class TSkinScrollbar;

// One skinned bar. Part codes: -1 none, 0 first arrow, 1 second arrow, 5 thumb.
class TWScrollbar {
  public:
    TWScrollbar(TSkinScrollbar& owner, HWND target, int kind);
    ~TWScrollbar();
    TWScrollbar(const TWScrollbar&) = delete;
    TWScrollbar& operator=(const TWScrollbar&) = delete;

    // Lays the panel over the target's bar, or hides it when the platform
    // hides the bar.
    void Place();
    void Hide();
    void Invalidate();
    void SetEnabled(bool enabled);
    void ScrollCode(int code) { lastCode_ = code; }

    HWND Handle() const { return wnd_; }
    bool Shown() const { return shown_; }
    bool Pressed() const { return pressed_; }
    // The thumb as the panel draws it, along the bar.
    int ThumbStart() const { return thumbStart_; }
    int ThumbEnd() const { return thumbEnd_; }
    int ArrowSize() const;
    int Kind() const { return kind_; }

    void Paint(HDC dc);
    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam);

  private:
    bool ReadInfo(SCROLLBARINFO& info) const;
    int PartAt(POINT p) const;
    void Press(POINT p);
    void UpdateThumb();

    TSkinScrollbar& owner_;
    HWND target_;
    int kind_;
    HWND wnd_ = nullptr;
    RECT bar_{}; // in the target parent's client coordinates
    int length_ = 0, thickness_ = 0;
    int arrow_;
    int thumbStart_ = 0, thumbEnd_ = 0;
    int pressThumbStart_ = 0;
    POINT pressAt_{};
    int part_ = -1;
    bool pressed_ = false;
    bool shown_ = false;
    bool enabled_ = true;
    bool tracking_ = false;
    int lastCode_ = -1;
};

class TSkinScrollbar : public TSkinControl {
  public:
    TSkinScrollbar();
    ~TSkinScrollbar() override;
    const wchar_t* SkinClassName() const override { return L"TSkinScrollbar"; }
    void InitControl(TWinControl* control, TWinSkinForm* formSkin, TSkinData* data,
                     bool useSkinColour) override;
    bool BeforeMessage(TMessage& msg) override;
    void AfterMessage(TMessage& msg) override;
    void DrawControl(HDC dc, const RECT& rect) override;
    void Unskin() override;
    void Refresh() override;

    TWScrollbar* Horizontal() const { return horz_.get(); }
    TWScrollbar* Vertical() const { return vert_.get(); }
    TSkinData* Data() const { return data_; }

  private:
    void PlaceBoth();
    void PaintBorder();
    void PaintCorner();
    std::unique_ptr<TWScrollbar> horz_, vert_;
    bool hasBorder_ = false;
};

} // namespace skin
