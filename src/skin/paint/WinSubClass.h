// Control skins: one object per skinned child control sits in the control's
// message path, lets the control do its work and paints it again from the
// skin. A control of the program is hooked through its WindowProc; a window
// of a foreign dialog through a window subclass.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "skin/data/Bitmap.h"
#include "skin/data/SkinScale.h"
#include "skin/rules/ControlSkinChoice.h"
#include "skin/win32/DibBridge.h"
#include "skin/win32/WinSkinData.h"
#include "ui/Control.h"
#include "ui/PrivateMessages.h"
#include "ui/WindowSubclass.h"

namespace skin {

class TWinSkinForm;
class TDataSkinObject;
class TDataSkinBorder;

inline constexpr COLORREF kTransparentColour = 0xFF00FF;

// Life states of a control skin.
enum : int { csAttached = 1, csDestroyed = 6 };
// Mouse state bits.
enum : int { msHot = 1, msPressed = 2 };

class TSkinControl : private ui::SubclassTarget {
  public:
    TSkinControl();
    virtual ~TSkinControl();
    TSkinControl(const TSkinControl&) = delete;
    TSkinControl& operator=(const TSkinControl&) = delete;

    // The class name of the skin, as the tests list it.
    virtual const wchar_t* SkinClassName() const { return L"TSkinControl"; }

    virtual void InitControl(TWinControl* control, TWinSkinForm* formSkin, TSkinData* data,
                             bool useSkinColour);
    virtual void InitWindow(HWND window, TSkinData* data, TWinSkinForm* formSkin);
    virtual void Unskin();
    // Before the control's own handling: PassOn lets the control have the
    // message and runs AfterMessage; Handled answers it here.
    virtual Route BeforeMessage(TMessage& msg);
    virtual void AfterMessage(TMessage& msg);
    virtual void PaintControl(HDC dc);
    // WM_PAINT: into the context it brings (WM_PRINTCLIENT style), else the window's own.
    void PaintMessage(const TMessage& msg);
    // For a control the skin paints whole: WM_PAINT painted by the skin and
    // WM_ERASEBKGND answered without erasing; any other message passes on.
    Route TakePaint(TMessage& msg);
    virtual void DrawControl(HDC dc, const RECT& rect);
    virtual void Refresh();
    // The switch message turned this skin off or on: repaints.
    virtual void SkinSwitched(bool on);

    // The message entry: the control's replacement handler, and the target
    // of a foreign window's subclass.
    void MessageEntry(TMessage& msg);

    // The skin whose subclass a foreign window has, or none.
    static TSkinControl* FromWindow(HWND wnd);

    TWinControl* Control() const { return control_; }
    // The object whose WindowProc this skin replaced (a control with or
    // without a window of its own), none for a foreign window.
    TControl* Hooked() const { return hooked_; }
    HWND Window() const { return window_; }
    // The skin has nothing left to skin and may be freed.
    virtual bool Gone() const;
    bool Active() const { return active_; }
    int Life() const { return life_; }
    int MouseState() const { return mouse_; }

  protected:
    // Puts the message entry in place of the object's WindowProc; the
    // saved one is given back when the skin goes first.
    void HookHandler(TControl* target);
    void PassToControl(TMessage& msg);
    virtual void Repaint();
    // Paints the skin at once, straight into the window: for messages in
    // which the platform control paints its own look directly.
    void PaintNow();
    LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) const;
    // The mouse over the control and a press on it, one place for every
    // control skin: each answers whether the state changed.
    bool Hot() const { return (mouse_ & msHot) != 0; }
    bool Pressed() const { return (mouse_ & msPressed) != 0; }
    bool SetHot(bool on);
    bool SetPressed(bool on);
    // The mouse came over the control: hot, and told when it leaves.
    bool EnterHot();
    // A mouse message's point, in client coordinates.
    static POINT PointOf(LPARAM lParam) {
        return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    }
    LONG_PTR Style() const;
    virtual std::wstring Caption() const;
    virtual HFONT ControlFont() const;
    virtual COLORREF FontColour() const;
    bool RightToLeft() const;
    const TSkinObjects& Skin() const { return data_->Skin(); }
    // The painters' one scale: the skin component's DPI, which the form
    // follows; lengths at 96 DPI are multiplied with it.
    int Dpi() const { return data_ ? data_->Dpi() : kBaseDpi; }
    int Px(int length) const { return ScaleLength(length, Dpi()); }
    COLORREF Face() const;
    COLORREF SkinColourRef(int index) const;
    // The parent's "Color" when it has one, else the skin's face colour.
    COLORREF ParentColour() const;
    // Paints the parent under the control (for see-through controls).
    void PaintParentBackground(HDC dc, const RECT& rect);
    // A skin object's frame, nine-sliced to the rectangle, onto a picture.
    static void DrawObject(Bitmap& target, const RECT& rect, const TDataSkinObject& object,
                           int frame, bool transparent = false);
    // The focus rectangle around text laid out with `flags` inside `rect`.
    static void DrawFocusAroundText(HDC dc, const std::wstring& text, RECT rect, UINT flags);
    // A composed picture with its own memory DC, kept between paints.
    DibSection& Canvas(int width, int height);

    TWinControl* control_ = nullptr;
    HWND window_ = nullptr;
    bool unicode_ = true;
    std::wstring className_;
    TSkinData* data_ = nullptr;
    TWinSkinForm* formSkin_ = nullptr;
    bool active_ = true;
    bool attached_ = false;
    int life_ = 0;
    bool useSkinColour_ = false;
    TColor savedColour_ = 0;
    bool parentBackgroundWasOn_ = false;
    int mouse_ = 0;
    bool enabled_ = true, focused_ = false;
    RECT windowRect_{};
    bool specialKind_ = false;

  private:
    struct Hook;
    LRESULT SubclassMessage(UINT msg, WPARAM w, LPARAM l) override;
    std::shared_ptr<Hook> hook_; // shared with the control's WindowProc
    TControl* hooked_ = nullptr;
    ui::WindowSubclass subclass_; // a foreign window's
    DibSection canvas_;
};

// Whether a property reads as `value`, ignoring case ("True" is "true").
bool PropIs(TObject* object, const std::wstring& name, const std::wstring& value);

// Creates the control skin of a kind (none for kinds this program has no
// painter for).
std::unique_ptr<TSkinControl> CreateSkinControl(SkinKind kind);

// Walks a form's controls (or a foreign window's children) and gives each
// the control skin the tables choose; skins already in `skins` are kept.
void SkinFormControls(TWinControl* form, HWND window, TSkinData* data, TWinSkinForm* formSkin,
                      std::vector<std::unique_ptr<TSkinControl>>& skins);
// Frees the skins whose window was destroyed.
void PurgeDeadSkins(std::vector<std::unique_ptr<TSkinControl>>& skins);

} // namespace skin
