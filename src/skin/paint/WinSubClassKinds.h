// The control skins of this program's windows and of the platform dialogs,
// one source file per family.
#pragma once

#include "skin/paint/WinSubClass.h"
#include "ui/GraphicControl.h"

namespace skin {

// A program button with this Tag shows its parent's background around the
// skin picture, as xoTransparent does for every button.
inline constexpr int kTransparentTag = 5555;

// Buttons (WinSubClass_Buttons.cpp).
class TSkinButton : public TSkinControl {
  public:
    const wchar_t* SkinClassName() const override { return L"TSkinButton"; }
    void InitControl(TWinControl* control, TWinSkinForm* formSkin, TSkinData* data,
                     bool useSkinColour) override;
    void InitWindow(HWND window, TSkinData* data, TWinSkinForm* formSkin) override;
    Route BeforeMessage(TMessage& msg) override;
    void AfterMessage(TMessage& msg) override;
    void DrawControl(HDC dc, const RECT& rect) override;
    int Frame() const;

  protected:
    void OnMouseMove();
    void OnMouseLeave();
    void OnLeftButtonUp();
    void OnKey(UINT key, bool down);
    void OnKillFocus();
    void ReadFlags();
    // Background and the Buttons picture in the frame; false without a picture.
    bool ComposeFace(HDC dc, const RECT& rect, int frame);
    COLORREF TextColour(int frame) const;
    bool transparent_ = false;
};

class TSkinBitButton : public TSkinButton {
  public:
    const wchar_t* SkinClassName() const override { return L"TSkinBitButton"; }
    void DrawControl(HDC dc, const RECT& rect) override;
    std::wstring glyphProperty = L"Glyph";

  protected:
    // Glyph and caption laid out on a composed face of w x h.
    void DrawGlyphAndCaption(HDC dc, int w, int h, int frame);
};

// A tool button without a window (WinSubClass_SpeedButton.cpp): the skin
// hooks the button object's WindowProc and paints into its parent's window.
class TSkinSpeedButton : public TSkinBitButton {
  public:
    const wchar_t* SkinClassName() const override { return L"TSkinSpeedButton"; }
    void InitSpeedButton(TGraphicControl* button, TWinSkinForm* formSkin, TSkinData* data);
    Route BeforeMessage(TMessage& msg) override;
    void AfterMessage(TMessage& msg) override;
    // Into `dc` with its origin at the button's top left, else straight
    // into the parent's window at the button's bounds.
    void PaintControl(HDC dc) override;
    void DrawControl(HDC dc, const RECT& rect) override;
    bool Gone() const override;
    int Frame() const;
    TGraphicControl* Button() const { return button_; }

  protected:
    void Repaint() override;
    std::wstring Caption() const override;
    HFONT ControlFont() const override;
    COLORREF FontColour() const override;

  private:
    void OnMouseEnter();
    void OnMouseLeave();
    void OnPress(bool down);
    void OnKey(UINT key, bool down);
    TGraphicControl* button_ = nullptr;
    bool flat_ = false;
};

// A button with a drop-down part at its right end, split off by a line.
class TSkinMenuButton : public TSkinButton {
  public:
    const wchar_t* SkinClassName() const override { return L"TSkinMenuButton"; }
    void DrawControl(HDC dc, const RECT& rect) override;
    // Width of the drop-down part of a button of this width.
    static int DropDownWidth(int buttonWidth);
};

class TSkinCheckBox : public TSkinControl {
  public:
    const wchar_t* SkinClassName() const override { return L"TSkinCheckBox"; }
    void InitControl(TWinControl* control, TWinSkinForm* formSkin, TSkinData* data,
                     bool useSkinColour) override;
    void InitWindow(HWND window, TSkinData* data, TWinSkinForm* formSkin) override;
    Route BeforeMessage(TMessage& msg) override;
    void AfterMessage(TMessage& msg) override;
    void DrawControl(HDC dc, const RECT& rect) override;
    virtual int Frame() const;

  protected:
    virtual const Bitmap& Picture() const;
    virtual int FrameCount() const;
    void ReadFlags();
    void OnSetCheck(int check);
    bool transparent_ = false;
    int dataState_ = 0;
};

class TSkinRadioButton : public TSkinCheckBox {
  public:
    const wchar_t* SkinClassName() const override { return L"TSkinRadioButton"; }
    int Frame() const override;

  protected:
    const Bitmap& Picture() const override;
    int FrameCount() const override;
};

// Panels, status bar and group box (WinSubClass_Panels.cpp).
class TSkinBox : public TSkinControl {
  public:
    const wchar_t* SkinClassName() const override { return L"TSkinBox"; }
    // Only the colour follows the skin: the panel keeps its painting.
    void InitControl(TWinControl* control, TWinSkinForm* formSkin, TSkinData* data,
                     bool useSkinColour) override;
};

class TSkinBoxH : public TSkinControl {
  public:
    const wchar_t* SkinClassName() const override { return L"TSkinBoxH"; }
    Route BeforeMessage(TMessage& msg) override;
};

class TSkinStatusBar : public TSkinControl {
  public:
    const wchar_t* SkinClassName() const override { return L"TSkinStatusBar"; }
    Route BeforeMessage(TMessage& msg) override;
    void DrawControl(HDC dc, const RECT& rect) override;
};

class TSkinGroupBox : public TSkinControl {
  public:
    const wchar_t* SkinClassName() const override { return L"TSkinGroupBox"; }
    Route BeforeMessage(TMessage& msg) override;
    void DrawControl(HDC dc, const RECT& rect) override;
};

// Spin buttons (WinSubClass_UpDown.cpp): the arrows are painted from the
// UpDown pictures; pressing, repeating and the buddy stay the control's.
class TSkinUpDown : public TSkinControl {
  public:
    const wchar_t* SkinClassName() const override { return L"TSkinUpDown"; }
    Route BeforeMessage(TMessage& msg) override;
    void AfterMessage(TMessage& msg) override;
    void DrawControl(HDC dc, const RECT& rect) override;
    bool Horizontal() const;
    // Arrow 0 is up (or left), 1 down (or right), each half of `rect`.
    RECT ArrowRect(int arrow, const RECT& rect) const;
    int ArrowFrame(int arrow) const;

  private:
    int ArrowAt(POINT client) const;
    void OnLeftButtonDown(POINT client);
    void OnRelease();
    void OnMouseMove(POINT client);
    void OnMouseLeave();
    bool ArrowEnabled(int arrow) const;
    const TDataSkinBorder* Picture() const;
    int pressed_ = -1, hot_ = -1;
};

// Progress bars (WinSubClass_Progress.cpp).
class TSkinProgress : public TSkinControl {
  public:
    const wchar_t* SkinClassName() const override { return L"TSkinProgress"; }
    Route BeforeMessage(TMessage& msg) override;
    void AfterMessage(TMessage& msg) override;
    void DrawControl(HDC dc, const RECT& rect) override;
    // The chunk lies this far inside the trough.
    static constexpr int kChunkInset = 1;

  private:
    bool Skinned() const;
};

// Column headers (WinSubClass_Header.cpp).
class TSkinHeader : public TSkinControl {
  public:
    const wchar_t* SkinClassName() const override { return L"TSkinHeader"; }
    Route BeforeMessage(TMessage& msg) override;
    void AfterMessage(TMessage& msg) override;
    void DrawControl(HDC dc, const RECT& rect) override;
    int ItemFrame(int item) const;

  private:
    int ItemAt(POINT client, UINT* flags = nullptr) const;
    void OnLeftButtonDown(POINT client);
    void OnRelease();
    void OnMouseMove(POINT client);
    void OnMouseLeave();
    int pressed_ = -1, hot_ = -1;
};

// Size grips (WinSubClass_Sizer.cpp): the grip picture of the Scrollbar
// strip; sizing stays the platform's.
class TSkinSizer : public TSkinControl {
  public:
    const wchar_t* SkinClassName() const override { return L"TSkinSizer"; }
    void InitWindow(HWND window, TSkinData* data, TWinSkinForm* formSkin) override;
    Route BeforeMessage(TMessage& msg) override;
    void AfterMessage(TMessage& msg) override;
    void DrawControl(HDC dc, const RECT& rect) override;
    static constexpr int kGripFrame = 23;

  private:
    void KeepInCorner();
    bool moving_ = false;
};

// Edit boxes (WinSubClass_Edits.cpp).
class TSkinEdit : public TSkinControl {
  public:
    const wchar_t* SkinClassName() const override { return L"TSkinEdit"; }
    Route BeforeMessage(TMessage& msg) override;
    void AfterMessage(TMessage& msg) override;
    void DrawControl(HDC dc, const RECT& rect) override;
    void Unskin() override;
    void Refresh() override;
    const TSkinUpDown* UpDown() const { return upDown_.get(); }

  private:
    void FindSpin();
    void OnPrint(HDC dc);
    std::unique_ptr<TSkinUpDown> upDown_;
};

class TComboxScrollBar;

class TSkinComBox : public TSkinControl {
  public:
    TSkinComBox();
    ~TSkinComBox() override;
    const wchar_t* SkinClassName() const override { return L"TSkinComBox"; }
    void InitControl(TWinControl* control, TWinSkinForm* formSkin, TSkinData* data,
                     bool useSkinColour) override;
    void InitWindow(HWND window, TSkinData* data, TWinSkinForm* formSkin) override;
    Route BeforeMessage(TMessage& msg) override;
    void AfterMessage(TMessage& msg) override;
    void DrawControl(HDC dc, const RECT& rect) override;
    void Unskin() override;
    int Frame() const;
    bool DroppedDown() const { return dropped_; }
    const TComboxScrollBar* ListScrollBar() const { return list_.get(); }

  private:
    void AttachList();
    void OnButtonPress(bool down);
    void OnMouseMove(POINT client);
    void OnMouseLeave();
    void OnNotification(UINT code);
    bool ButtonRect(RECT& r) const; // window coordinates; false when hidden
    bool dropped_ = false;
    std::unique_ptr<TComboxScrollBar> list_;
};

// Tabs and pages (WinSubClass_Tabs.cpp).
class TSkinTab : public TSkinControl {
  public:
    const wchar_t* SkinClassName() const override { return L"TSkinTab"; }
    void InitControl(TWinControl* control, TWinSkinForm* formSkin, TSkinData* data,
                     bool useSkinColour) override;
    void InitWindow(HWND window, TSkinData* data, TWinSkinForm* formSkin) override;
    Route BeforeMessage(TMessage& msg) override;
    void AfterMessage(TMessage& msg) override;
    void DrawControl(HDC dc, const RECT& rect) override;
    void Refresh() override;
    void Unskin() override;
    int Position() const { return position_; }
    const TSkinUpDown* Scroller() const { return scroller_.get(); }
    bool Closable() const { return closable_; }
    // Client rectangles of the close buttons as last painted, by tab index.
    std::vector<std::pair<int, RECT>> CloseButtons() const;

  private:
    void Prepare();
    void FindScroller();
    std::unique_ptr<TSkinUpDown> scroller_;
    void RebuildImages();
    void CloseTab(int index);
    Bitmap image_, image2_; // the Tabs and pane pictures turned for the position
    int position_ = 0;      // 0 top, 1 bottom, 2 left, 3 right
    bool closable_ = false;
    struct CloseButton {
        RECT r;
        int index;
    };
    std::vector<CloseButton> closeRects_;
};

class TSkinTabSheet : public TSkinControl {
  public:
    const wchar_t* SkinClassName() const override { return L"TSkinTabSheet"; }
    Route BeforeMessage(TMessage& msg) override;
};

// Draws the flat edit border over a window's own 3-D border: a frame in
// `shadow`, two inside it in `inside`.
void DrawFlatBorder(HDC dc, const RECT& window, COLORREF shadow,
                    COLORREF inside = RGB(255, 255, 255));

} // namespace skin
