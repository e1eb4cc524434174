// Skinned scroll bars: two panels laid exactly over a control's own scroll
// bars. A panel paints the bar from the skin and hands every click to the
// real bar underneath, so scrolling, limits and notifications stay the
// control's.
#pragma once

#include "skin/paint/WinSubClass.h"

namespace skin {

class TSkinScrollbar;
class TSkinHeader;

// What a skinned bar shows. kind 0 horizontal, 1 vertical; positions along
// the bar; part as TWScrollbar counts them.
struct ScrollBarLook {
    int kind = 1;
    int length = 0, thickness = 0;
    int arrow = 0; // already halved for a short bar
    int thumbStart = 0, thumbEnd = 0;
    int part = -1;
    bool pressed = false, enabled = true;
};

// The bar from the skin's track, arrow and thumb pictures.
Bitmap ScrollBarPicture(const TSkinData& data, const ScrollBarLook& look);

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
    // The control is enabled and the platform has not greyed this bar (a
    // box whose text fits keeps its bar, greyed).
    bool Usable() const;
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
    void InitWindow(HWND window, TSkinData* data, TWinSkinForm* formSkin) override;
    Route BeforeMessage(TMessage& msg) override;
    void AfterMessage(TMessage& msg) override;
    void DrawControl(HDC dc, const RECT& rect) override;
    void Unskin() override;
    void Refresh() override;
    void SkinSwitched(bool on) override;

    TWScrollbar* Horizontal() const { return horz_.get(); }
    TWScrollbar* Vertical() const { return vert_.get(); }
    TSkinData* Data() const { return data_; }

  protected:
    void PlaceBoth();
    void OnWindowPosChanged(const WINDOWPOS* pos);
    void OnScrolled(TWScrollbar* bar, int code);
    void OnMouseWheel();
    void OnVisibleChanged(bool visible);
    void OnEnable(bool enabled);
    void OnEnabledChanged();
    void PaintBorder();
    void PaintCorner();
    std::unique_ptr<TWScrollbar> horz_, vert_;
    bool hasBorder_ = false;
};

// A list view: skinned bars as any scrolling control, and its column
// header (made when the view first shows details) gets the header skin.
class TSkinListView : public TSkinScrollbar {
  public:
    TSkinListView();
    ~TSkinListView() override;
    const wchar_t* SkinClassName() const override { return L"TSkinListView"; }
    void DrawControl(HDC dc, const RECT& rect) override;
    void Unskin() override;
    void Refresh() override;
    const TSkinHeader* Header() const { return header_.get(); }

  private:
    std::unique_ptr<TSkinHeader> header_;
};

// The scroll bar of a combo box's drop-down list. The list is a pop-up
// window holding the mouse while it is open, so clicks already reach its
// own bar: the skin only paints over that bar, after every change of it.
class TComboxScrollBar : public TSkinControl {
  public:
    const wchar_t* SkinClassName() const override { return L"TComboxScrollBar"; }
    void AfterMessage(TMessage& msg) override;
    void DrawControl(HDC dc, const RECT& rect) override;
    // Where the bar is in window coordinates; false while the list has none.
    bool BarRect(RECT& r) const;

  private:
    void PaintBar();
    void OnMouseMove(POINT client);
    int hotPart_ = -1;
};

} // namespace skin
