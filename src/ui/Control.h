// TControl and TWinControl. A TWinControl has a window; a TGraphicControl
// (ui/GraphicControl.h) has none and lives in its parent's window.
//
// Each message of a control's window passes its WindowProc first. WindowProc
// starts as the control's own WndProc; the skin engine saves it, installs its
// own and calls the saved one to pass a message on. The window procedure
// finds the control through the window property named by the control atom
// (ui/WindowClass.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/Component.h"
#include "ui/Font.h"

class TWinControl;
class TForm;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;
    std::wstring ClassName() const override { return L"TControl"; }
    void GetProperties(TPropList& props) override;

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    virtual void SetBounds(int left, int top, int width, int height);

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);

    // Caption and Text are the same window text.
    virtual std::wstring Text() const { return text_; }
    virtual void SetText(const std::wstring& text);
    std::wstring Caption() const { return Text(); }
    void SetCaption(const std::wstring& caption) { SetText(caption); }

    TFont& Font() { return *font_; }
    const TFont& Font() const { return *font_; }
    TColor Color() const { return color_; }
    virtual void SetColor(TColor color);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor) { cursor_ = cursor; }

    TNotifyEvent OnClick;
    virtual void Click();

    // Replaceable message handler; see the file comment.
    TWndMethod WindowProc;
    // Sends a message through WindowProc (no window needed).
    LRESULT Perform(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

    // The form this control is placed on (itself for a form).
    TForm* ParentForm() const;

    // A new display scale: position, size, font and every other length the
    // control keeps in pixels multiplied by m / d (a window control also
    // scales its controls).
    virtual void ChangeScale(int m, int d);

protected:
    virtual void WndProc(TMessage& msg);
    virtual void FontChanged() {}
    virtual void ColorChanged() {}

    std::wstring text_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    TColor color_ = clBtnFace;

private:
    friend class TWinControl;
    TWinControl* parent_ = nullptr;
    std::unique_ptr<TFont> font_;
    TCursor cursor_ = crDefault;
};

// What CreateWnd needs to make the window.
struct TCreateParams {
    std::wstring WinClassName;           // registered under this name
    const wchar_t* SystemClass = nullptr; // superclassed system class, or own class
    UINT ClassStyle = CS_DBLCLKS;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent = nullptr;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;
    std::wstring ClassName() const override { return L"TWinControl"; }
    void GetProperties(TPropList& props) override;

    // The window; created on first use when the parent chain has windows.
    HWND Handle();
    bool HandleAllocated() const { return handle_ != nullptr; }
    void HandleNeeded() { Handle(); }
    // True while the window of this control, or of the container it sits in,
    // waits to be made on demand (Handle(), the control shown, or
    // CreateWaitingWindows).
    bool WindowWaiting() const;
    // Makes every window below this control that still waits.
    void CreateWaitingWindows();

    // Child controls in tab order.
    const std::vector<TControl*>& Controls() const { return controls_; }
    int ControlCount() const { return static_cast<int>(controls_.size()); }
    int TabOrder() const;
    void SetTabOrder(int order);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop);

    bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();
    // Every focusable descendant in tab order (depth first).
    void GetTabOrderList(std::vector<TWinControl*>& list);

    void SetParent(TWinControl* parent) override;
    void SetBounds(int left, int top, int width, int height) override;
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    std::wstring Text() const override;
    void SetText(const std::wstring& text) override;
    void SetColor(TColor color) override;
    void ChangeScale(int m, int d) override;
    // Destroys and re-creates the window (CM_RECREATEWND).
    void RecreateWnd();
    void Invalidate();
    // A solid brush of BackgroundColor(), owned by the control.
    HBRUSH Brush();
    // With ParentBackground the background is painted in the parent's
    // colour (and follows it), so a re-coloured page shows no boxes of
    // another colour behind pictures, bevels and panels.
    bool ParentBackground() const { return parentBackground_; }
    void SetParentBackground(bool on);
    TColor BackgroundColor() const;

    // The procedure the window had before the framework: the system class's
    // procedure for a superclassed control, DefWindowProc otherwise.
    WNDPROC DefWndProc() const { return defWndProc_; }

protected:
    virtual void CreateParams(TCreateParams& params);
    virtual void CreateWnd();
    // Called once the window exists: apply what the window does not store.
    virtual void CreateWindowHandle() {}
    void DestroyHandle();
    void WndProc(TMessage& msg) override;
    void DefaultHandler(TMessage& msg);
    // Tells the form that this control has the focus now.
    void NotifyFocus();
    void FontChanged() override;
    // Brush and colours for WM_CTLCOLOR* reflected to this control.
    virtual LRESULT ColorMessage(HDC dc);
    // Height given to the window for a control height (combo boxes add their list).
    virtual int WindowHeight(int height) const { return height; }
    // A control that answers true is not given its window (nor are its
    // controls) when its parent gets one: that waits until it is needed.
    // Hidden pages use it so the program starts without their windows.
    virtual bool WindowOnDemand() const { return false; }
    bool parentBackground_ = false;

private:
    friend struct WindowRouter;
    friend struct GraphicRouter;
    void InsertControl(TControl* c);
    void RemoveControl(TControl* c);
    void UpdateZOrder();
    void BackgroundChanged();
    void MouseMove();
    // WndProc's own handling, one handler per message: PassOn sends the
    // message on to the window's procedure.
    Route HandleMessage(TMessage& msg);
    Route ReflectToChild(TMessage& msg);
    Route OnReflectedColor(HDC dc, LRESULT& result);
    Route OnEraseBackground(HDC dc, LRESULT& result);
    Route OnSetCursor(HWND over, UINT hitTest, LRESULT& result);
    Route OnSetFocus(TMessage& msg);
    Route OnMouseMove();
    Route OnMouseLeave(TMessage& msg);
    Route OnRecreateWnd();

    HWND handle_ = nullptr;
    // Its window was left for later by WindowOnDemand.
    bool windowWaits_ = false;
    WNDPROC defWndProc_ = DefWindowProcW;
    std::vector<TControl*> controls_;
    bool tabStop_ = false;
    bool mouseInside_ = false;
    // The child without a window under the mouse, and the one pressed
    // (the window holds the capture for it).
    TControl* mouseControl_ = nullptr;
    TControl* captureControl_ = nullptr;
    ui::BrushHandle brush_;
    TColor brushColor_ = 0;
    friend class TControl;
};
