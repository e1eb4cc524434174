// The control skins of this program's windows and of the platform dialogs,
// one source file per family.
#pragma once

#include "skin/paint/WinSubClass.h"

namespace skin {

// Buttons (WinSubClass_Buttons.cpp).
class TSkinButton : public TSkinControl {
  public:
    const wchar_t* SkinClassName() const override { return L"TSkinButton"; }
    void InitControl(TWinControl* control, TWinSkinForm* formSkin, TSkinData* data,
                     bool useSkinColour) override;
    void InitWindow(HWND window, TSkinData* data, TWinSkinForm* formSkin) override;
    bool BeforeMessage(TMessage& msg) override;
    void AfterMessage(TMessage& msg) override;
    void DrawControl(HDC dc, const RECT& rect) override;
    int Frame() const;

  protected:
    void ReadFlags();
    void PaintNow();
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
    bool BeforeMessage(TMessage& msg) override;
    void AfterMessage(TMessage& msg) override;
    void DrawControl(HDC dc, const RECT& rect) override;
    virtual int Frame() const;

  protected:
    virtual const Bitmap& Picture() const;
    virtual int FrameCount() const;
    void ReadFlags();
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
    bool BeforeMessage(TMessage& msg) override;
};

class TSkinStatusBar : public TSkinControl {
  public:
    const wchar_t* SkinClassName() const override { return L"TSkinStatusBar"; }
    bool BeforeMessage(TMessage& msg) override;
    void DrawControl(HDC dc, const RECT& rect) override;
};

class TSkinGroupBox : public TSkinControl {
  public:
    const wchar_t* SkinClassName() const override { return L"TSkinGroupBox"; }
    bool BeforeMessage(TMessage& msg) override;
    void DrawControl(HDC dc, const RECT& rect) override;
};

// Edit boxes (WinSubClass_Edits.cpp).
class TSkinEdit : public TSkinControl {
  public:
    const wchar_t* SkinClassName() const override { return L"TSkinEdit"; }
    bool BeforeMessage(TMessage& msg) override;
    void AfterMessage(TMessage& msg) override;
    void DrawControl(HDC dc, const RECT& rect) override;
};

class TSkinComBox : public TSkinControl {
  public:
    const wchar_t* SkinClassName() const override { return L"TSkinComBox"; }
    bool BeforeMessage(TMessage& msg) override;
    void AfterMessage(TMessage& msg) override;
    void DrawControl(HDC dc, const RECT& rect) override;
    int Frame() const;
    bool DroppedDown() const { return dropped_; }

  private:
    bool ButtonRect(RECT& r) const; // window coordinates; false when hidden
    bool dropped_ = false;
};

// Tabs and pages (WinSubClass_Tabs.cpp).
class TSkinTab : public TSkinControl {
  public:
    const wchar_t* SkinClassName() const override { return L"TSkinTab"; }
    void InitControl(TWinControl* control, TWinSkinForm* formSkin, TSkinData* data,
                     bool useSkinColour) override;
    void InitWindow(HWND window, TSkinData* data, TWinSkinForm* formSkin) override;
    bool BeforeMessage(TMessage& msg) override;
    void AfterMessage(TMessage& msg) override;
    void DrawControl(HDC dc, const RECT& rect) override;
    void Refresh() override;
    int Position() const { return position_; }
    bool Closable() const { return closable_; }
    // Client rectangles of the close buttons as last painted, by tab index.
    std::vector<std::pair<int, RECT>> CloseButtons() const;

  private:
    void Prepare();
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
    bool BeforeMessage(TMessage& msg) override;
};

// Draws the flat edit border over a window's own 3-D border.
void DrawFlatBorder(HDC dc, const RECT& window, COLORREF shadow);

} // namespace skin
