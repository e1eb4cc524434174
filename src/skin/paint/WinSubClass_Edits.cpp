// Edit boxes: a flat skinned border in place of the platform's 3-D one.
#include <cwctype>
#include <optional>
#include <utility>

#include "skin/data/NineSlice.h"
#include "skin/data/SkinObjects.h"
#include "skin/paint/WinScrollbar.h"
#include "skin/paint/WinSkinForm.h"
#include "skin/paint/WinSubClassKinds.h"
#include "ui/Handles.h"

namespace skin {

// Draws a border three pixels deep: the outermost one-pixel ring in `shadow`, then two rings, each
// one pixel further in, in `inside`. For a window rectangle 0,0,100,20 the shadow ring runs along
// 0,0,100,20 and the inside rings run along 1,1,99,19 and 2,2,98,18.
void DrawFlatBorder(HDC dc, const RECT& window, COLORREF shadow, COLORREF inside) {
    RECT r = window;
    FrameSolid(dc, r, shadow);
    for (int i = 0; i < 2; ++i) {
        InflateRect(&r, -1, -1);
        FrameSolid(dc, r, inside);
    }
}

// A WM_SKIN_PRINTSELF that carries kSkinSignature in LParam is answered here and goes no further.
// It is passed straight to the control as a WM_PAINT with the same WParam, and the reply is
// kSkinSignature. Every other message goes to the base class.
Route TSkinEdit::BeforeMessage(TMessage& msg) {
    if (msg.Msg == WM_SKIN_PRINTSELF && msg.LParam == kSkinSignature) {
        TMessage paint{WM_PAINT, msg.WParam, 0, 0};
        PassToControl(paint);
        msg.Result = kSkinSignature;
        return Route::Handled;
    }
    return TSkinControl::BeforeMessage(msg);
}

// Runs after the control has handled the message, so the flat border is drawn over whatever the
// control just painted.
void TSkinEdit::AfterMessage(TMessage& msg) {
    switch (msg.Msg) {
    case WM_PAINT:
        PaintControl(nullptr);
        break;
    case WM_NCPAINT: // the platform's border came back
        PaintControl(nullptr);
        break;
    case WM_PRINT:
        // WParam of WM_PRINT is taken as the target context; it may be zero, which makes OnPrint
        // open a context of its own.
        OnPrint(reinterpret_cast<HDC>(msg.WParam));
        break;
    default:
        TSkinControl::AfterMessage(msg);
        break;
    }
}

// The flat border over the one the platform printed: into the context the
// message brings, else the window's own.
void TSkinEdit::OnPrint(HDC dc) {
    // Holds a non-client context only when the message brought none; the optional keeps that
    // context alive until the function returns, so `dc` stays valid for all the drawing below.
    std::optional<ui::NonClientDC> own;
    if (!dc)
        dc = own.emplace(window_).get();
    RECT wr, cr;
    GetWindowRect(window_, &wr);
    GetClientRect(window_, &cr);
    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    // Draws only when the window is more than two pixels wider and taller than its client area.
    // For example, a 104x24 window with a 100x20 client area draws; a 102x24 window with the same
    // client area does not.
    if (w - cr.right > 2 && h - cr.bottom > 2) {
        RECT r{0, 0, w, h};
        RECT inner = r;
        InflateRect(&inner, -1, -1);
        // The inner ring uses whatever brush is currently selected into `dc`; the outer ring uses
        // the skin's button shadow. Coordinates start at 0,0 because the context covers the whole
        // window.
        FrameRect(dc, &inner, static_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH)));
        FrameSolid(dc, r, SkinColourRef(kSkinButtonShadow));
    }
}

// Attaches at most one up-down. It does nothing once one is attached or when the skin has no spin
// control. It scans direct children, lowercases each class name (read into 64 characters), and
// takes the first one that equals msctls_updown32 or contains "spin" or "updown". If that child
// already answers 1 to WM_SKIN_CTLQUERY, the search stops without attaching anything.
void TSkinEdit::FindSpin() {
    if (upDown_ || !data_->SkinControls.Has(xcSpin))
        return;
    for (HWND c = GetWindow(window_, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t name[64] = {};
        GetClassNameW(c, name, 64);
        std::wstring lower = name;
        for (wchar_t& ch : lower)
            ch = static_cast<wchar_t>(std::towlower(ch));
        if (lower != L"msctls_updown32" && lower.find(L"spin") == std::wstring::npos &&
            lower.find(L"updown") == std::wstring::npos)
            continue;
        if (SendMessageW(c, WM_SKIN_CTLQUERY, 0, 0) == 1)
            return;
        upDown_ = std::make_unique<TSkinUpDown>();
        upDown_->InitWindow(c, data_, formSkin_);
        return;
    }
}

// The up-down's window is invalidated after it is unskinned so that it repaints without the skin;
// resetting `upDown_` lets a later FindSpin attach again.
void TSkinEdit::Unskin() {
    TSkinControl::Unskin();
    if (upDown_) {
        upDown_->Unskin();
        InvalidateRect(upDown_->Window(), nullptr, TRUE);
        upDown_.reset();
    }
}

void TSkinEdit::Refresh() {
    TSkinControl::Refresh();
    if (upDown_)
        upDown_->Refresh();
}

void TSkinEdit::DrawControl(HDC dc, const RECT& rect) {
    // Looked for on every paint, so a spin control created after the edit was skinned is still
    // picked up.
    FindSpin();
    RECT client;
    GetClientRect(window_, &client);
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    // A client area as wide or as tall as the window means there is no frame. For example, w=100
    // with client.right=100 returns here.
    if (client.right >= w || client.bottom >= h)
        return; // no border to replace
    // White around a box of the window colour; a box given a colour of its
    // own (a dark look's) gets a ring of that colour instead of a white one.
    const COLORREF inside = control_ && control_->Color() != clWindow
                                ? ColorToRGB(control_->Color())
                                : RGB(255, 255, 255);
    DrawFlatBorder(dc, rect, SkinColourRef(kSkinButtonShadow), inside);
}

} // namespace skin

// ---------------------------------------------------------------------------
// TSkinComBox: border and drop-down button from the skin's combo picture.

namespace skin {

TSkinComBox::TSkinComBox() = default;
TSkinComBox::~TSkinComBox() = default;

void TSkinComBox::InitControl(TWinControl* control, TWinSkinForm* formSkin, TSkinData* data,
                              bool useSkinColour) {
    // AttachList reads `window_`, `data_` and `formSkin_`, so it runs only after the base
    // initialisation; both init paths do this.
    TSkinControl::InitControl(control, formSkin, data, useSkinColour);
    AttachList();
}

void TSkinComBox::InitWindow(HWND window, TSkinData* data, TWinSkinForm* formSkin) {
    TSkinControl::InitWindow(window, data, formSkin);
    AttachList();
}

void TSkinComBox::AttachList() {
    // The low two style bits equal to CBS_SIMPLE mean a box whose list is always shown, with no
    // drop-down to attach.
    if (list_ || (Style() & 0x3) == CBS_SIMPLE)
        return;
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    // Nothing is attached when the info call fails, when no list window is reported, or when that
    // list already answers 1 to WM_SKIN_CTLQUERY (it is skinned elsewhere).
    if (!data_->SkinGetComboBoxInfo(window_, &info) || !info.hwndList ||
        SendMessageW(info.hwndList, WM_SKIN_CTLQUERY, 0, 0) == 1)
        return;
    list_ = std::make_unique<TComboxScrollBar>();
    list_->InitWindow(info.hwndList, data_, formSkin_);
}

void TSkinComBox::Unskin() {
    TSkinControl::Unskin();
    if (list_) {
        list_->Unskin();
        list_.reset();
    }
}

// Produces the drop-down button in window coordinates, the same space DrawControl and OnMouseMove
// use. rcButton (client coordinates) is mapped to the screen, then shifted by the window's screen
// origin. For example, with the window at 200,100 and the button mapped to 280,103-298,121, the
// result is 80,3-98,21. It returns false when the info call fails or the button is invisible.
bool TSkinComBox::ButtonRect(RECT& r) const {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (!data_->SkinGetComboBoxInfo(window_, &info) || (info.stateButton & STATE_SYSTEM_INVISIBLE))
        return false;
    r = info.rcButton;
    RECT wr;
    GetWindowRect(window_, &wr);
    MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&r), 2);
    // A mirrored window maps its rectangles right to left.
    if (r.left > r.right)
        std::swap(r.left, r.right);
    OffsetRect(&r, -wr.left, -wr.top);
    return true;
}

int TSkinComBox::Frame() const {
    const HWND focus = GetFocus();
    // A focused direct child also counts as focus on the box, as with the edit part of a drop-down
    // combo.
    const bool focused = focus && (focus == window_ || GetParent(focus) == window_);
    return ComboFrameOf(!(Style() & WS_DISABLED), focused, Pressed(),
                        Hot());
}

Route TSkinComBox::BeforeMessage(TMessage& msg) {
    return TSkinControl::BeforeMessage(msg);
}

void TSkinComBox::AfterMessage(TMessage& msg) {
    switch (msg.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnButtonPress(true);
        break;
    case WM_LBUTTONUP:
        OnButtonPress(false);
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(PointOf(msg.LParam));
        break;
    case WM_MOUSELEAVE:
    case CM_MOUSELEAVE:
        OnMouseLeave();
        break;
    // The notification code travels in the high word of WParam.
    case CN_COMMAND:
        OnNotification(HIWORD(msg.WParam));
        break;
    case WM_NCPAINT:
    case WM_DRAWITEM:
        Repaint();
        break;
    // Focus messages are kept from the base class; the reflected CBN_SETFOCUS and CBN_KILLFOCUS
    // repaint instead.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        break;
    default:
        TSkinControl::AfterMessage(msg);
        break;
    }
}

void TSkinComBox::OnButtonPress(bool down) {
    SetPressed(down);
    Repaint();
}

// Hot only over the drop-down button; `client` in client coordinates.
void TSkinComBox::OnMouseMove(POINT client) {
    if (Style() & WS_DISABLED)
        return;
    RECT button;
    RECT wr;
    GetWindowRect(window_, &wr);
    // The client point is moved into window coordinates (to the screen, then less the window
    // origin) to match ButtonRect.
    POINT p = client;
    ClientToScreen(window_, &p);
    p.x -= wr.left;
    p.y -= wr.top;
    const bool over = ButtonRect(button) && PtInRect(&button, p);
    // EnterHot or SetHot(false) is called depending on the position, and a repaint follows only
    // when that call returns true.
    if (over ? EnterHot() : SetHot(false))
        Repaint();
}

void TSkinComBox::OnMouseLeave() {
    if (SetHot(false))
        Repaint();
}

// The box's own notifications, reflected back to it.
void TSkinComBox::OnNotification(UINT code) {
    switch (code) {
    case CBN_DROPDOWN:
        // Opening the list only records the state; the pressed look was already set by the button
        // press.
        dropped_ = true;
        break;
    case CBN_CLOSEUP:
        // The list took the release: the button is up again.
        dropped_ = false;
        SetPressed(false);
        Repaint();
        break;
    case CBN_SETFOCUS:
    case CBN_KILLFOCUS:
        Repaint();
        break;
    default:
        break;
    }
}

// Nothing is drawn without a combo picture, a visible button, or a non-empty rectangle.
void TSkinComBox::DrawControl(HDC dc, const RECT& rect) {
    const TDataSkinBorder* combo = Skin().ComboButton.get();
    if (!combo || combo->Image.Empty())
        return;
    RECT button;
    if (!ButtonRect(button))
        return;
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0)
        return;
    const int frame = Frame();
    // A right-to-left combo box has its button on the left (the platform
    // put it there): the mirrored pictures show it so.
    const bool buttonLeft = button.left + button.right < w;
    // Drawn in the window's own (unmirrored) coordinates, like the button rectangle.
    const DWORD layout = GetLayout(dc);
    if (layout & LAYOUT_RTL)
        SetLayout(dc, 0);
    // In style 2 a left-button box uses SunkEdge, when that has a picture, as its whole picture in
    // place of the combo picture.
    const TDataSkinObject* sunk = Skin().SunkEdge.get();
    if (combo->Style == 2) {
        // Border and button in one picture whose middle is the key colour:
        // the control's own text shows through.
        const TDataSkinObject& whole = buttonLeft && sunk && !sunk->Image.Empty()
                                           ? *sunk
                                           : static_cast<const TDataSkinObject&>(*combo);
        // The whole control is stretched into one picture of the full w x h.
        DrawKeyed(dc, rect.left, rect.top, RenderSkinObject(whole, w, h, frame));
    } else {
        // A left-hand copy built from Image2, with the left and right slice widths swapped and
        // every other setting copied. It is filled only for a left button with an Image2;
        // otherwise `picture` below stays the combo picture.
        TDataSkinObject mirrored("ComboButton");
        if (buttonLeft && !combo->Image2.Empty()) {
            mirrored.Image = combo->Image2;
            mirrored.LeftWidth = combo->RightWidth;
            mirrored.RightWidth = combo->LeftWidth;
            mirrored.TopHeight = combo->TopHeight;
            mirrored.BottomHeight = combo->BottomHeight;
            mirrored.Tile = combo->Tile;
            mirrored.Frame = combo->Frame;
        }
        const TDataSkinObject& picture =
            mirrored.Image.Empty() ? static_cast<const TDataSkinObject&>(*combo) : mirrored;
        // Only the button area is drawn: the picture is sized to the button and placed at its
        // offset inside `rect`.
        DrawKeyed(dc, rect.left + button.left, rect.top + button.top,
                  RenderSkinObject(picture, button.right - button.left, button.bottom - button.top,
                                   frame));
    }
    // Puts back the mirrored layout cleared above; no path returns between the clear and this
    // restore.
    if (layout & LAYOUT_RTL)
        SetLayout(dc, layout);
}

} // namespace skin
