// The control skin base: attaching, the message pipeline, the paint cycle
// and the drawing helpers every control skin shares.
#include "skin/paint/WinSubClass.h"

#include <algorithm>
#include <cwctype>

#include "skin/data/NineSlice.h"
#include "skin/data/SkinObjects.h"
#include "ui/Application.h"
#include "ui/Handles.h"
#include "ui/Properties.h"

namespace skin {

// Both enumerations give these kinds the same values, so one converts to the other by value.
static_assert(int{cmTab} == int{xcTab} && int{cmCombo} == int{xcCombo} &&
              int{cmBitBtn} == int{xcBitBtn} && int{cmTrackBar} == int{xcTrackBar} &&
              int{cmStatusBar} == int{xcStatusBar} && int{cmSpin} == int{xcSpin});

// What the control's WindowProc holds: it outlives the skin when the control
// keeps the handler after its window went (the skin then only forwards).
struct TSkinControl::Hook {
    // Null once the skin is destroyed; the handler then only forwards to saved.
    TSkinControl* skin = nullptr;
    TWndMethod saved;
};

TSkinControl::TSkinControl() = default;

// Clearing skin makes the hook forward only, including for a message already running through it.
TSkinControl::~TSkinControl() {
    if (hook_) {
        hook_->skin = nullptr;
        // A control whose window went may be gone too: leave its handler,
        // which now only forwards.
        if (hooked_ && life_ != csDestroyed)
            hooked_->WindowProc = hook_->saved;
    }
    subclass_.Remove();
}

// Runs once per skin. With skin colours it turns ParentBackground off unless the skin keeps it,
// and saves the control's colour; Unskin restores both.
void TSkinControl::InitControl(TWinControl* control, TWinSkinForm* formSkin, TSkinData* data,
                               bool useSkinColour) {
    if (attached_)
        return;
    useSkinColour_ = useSkinColour;
    data_ = data;
    formSkin_ = formSkin;
    control_ = control;
    window_ = control->Handle();
    unicode_ = IsWindowUnicode(window_) != FALSE;
    wchar_t name[256] = {};
    GetClassNameW(window_, name, 256);
    className_ = name;
    HookHandler(control);
    if (useSkinColour_) {
        if (!data_->Options.Has(xoParentBackGround) &&
            PropIs(control, L"ParentBackground", L"true")) {
            parentBackgroundWasOn_ = true;
            SetPropValue(control, L"ParentBackground", L"False");
        }
        savedColour_ = control->Color();
        control->SetColor(data_->SkinColour(kSkinButtonFace));
    }
    control->Invalidate();
    attached_ = true;
    life_ = csAttached;
}

// For a window without a control object: a window subclass instead of a handler hook.
void TSkinControl::InitWindow(HWND window, TSkinData* data, TWinSkinForm* formSkin) {
    if (attached_)
        return;
    data_ = data;
    formSkin_ = formSkin;
    window_ = window;
    unicode_ = IsWindowUnicode(window) != FALSE;
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    className_ = name;
    subclass_.Install(window, &ui::SubclassProc<TSkinControl>, this, unicode_);
    InvalidateRect(window, nullptr, TRUE);
    attached_ = true;
    life_ = csAttached;
}

// Shared by the skin and the handler lambda, so the hook lives while either holds it.
void TSkinControl::HookHandler(TControl* target) {
    hooked_ = target;
    hook_ = std::make_shared<Hook>();
    hook_->skin = this;
    hook_->saved = target->WindowProc;
    std::shared_ptr<Hook> hook = hook_;
    target->WindowProc = [hook](TMessage& msg) {
        // The handler may be replaced, and the skin deleted, while a message
        // runs through them: the hook stays until the message is done.
        const std::shared_ptr<Hook> keep = hook;
        if (keep->skin)
            keep->skin->MessageEntry(msg);
        else if (keep->saved)
            keep->saved(msg);
    };
}

// Read by PurgeDeadSkins to drop skins whose window is gone.
bool TSkinControl::Gone() const {
    return life_ == csDestroyed || !IsWindow(window_);
}

LRESULT TSkinControl::SubclassMessage(UINT msg, WPARAM w, LPARAM l) {
    TMessage m{msg, w, l, 0};
    MessageEntry(m);
    return m.Result;
}

TSkinControl* TSkinControl::FromWindow(HWND wnd) {
    return static_cast<TSkinControl*>(ui::WindowSubclass::TargetOf(wnd, &ui::SubclassProc<TSkinControl>));
}

void TSkinControl::MessageEntry(TMessage& msg) {
    // WM_SKIN_SWITCH is consumed: a positive wParam turns the skin on, anything else off. Inactive
    // skins forward everything; otherwise BeforeMessage may claim the message, or it is forwarded
    // and AfterMessage follows.
    if (msg.Msg == WM_SKIN_SWITCH) {
        active_ = msg.WParam > 0;
        SkinSwitched(active_);
        return;
    }
    if (!active_) {
        PassToControl(msg);
        return;
    }
    if (BeforeMessage(msg) == Route::PassOn) {
        // The destructor clears the shared hook's skin, so after forwarding a changed skin pointer
        // means this object was deleted.
        const std::shared_ptr<Hook> keep = hook_;
        PassToControl(msg);
        // A handler of the message may have deleted this skin.
        if (keep && keep->skin != this)
            return;
        if (life_ != csDestroyed)
            AfterMessage(msg);
    }
}

// Handler-hooked controls forward to the saved handler, with a copy of the hook held for the call;
// subclassed windows call the previous window procedure.
void TSkinControl::PassToControl(TMessage& msg) {
    if (hook_) {
        const std::shared_ptr<Hook> keep = hook_;
        if (keep->saved)
            keep->saved(msg);
        return;
    }
    if (subclass_.Window())
        msg.Result = subclass_.CallPrevious(msg.Msg, msg.WParam, msg.LParam);
}

// A control only invalidates; a bare window is also updated at once.
void TSkinControl::Repaint() {
    if (life_ == csDestroyed || !IsWindow(window_))
        return;
    if (control_) {
        control_->Invalidate();
    } else {
        InvalidateRect(window_, nullptr, TRUE);
        UpdateWindow(window_);
    }
}

void TSkinControl::SkinSwitched(bool) {
    // The control repaints its own look when the skin goes off.
    Repaint();
}

void TSkinControl::PaintNow() {
    if (life_ == csDestroyed || !IsWindow(window_))
        return;
    PaintControl(nullptr);
}

Route TSkinControl::BeforeMessage(TMessage& msg) {
    switch (msg.Msg) {
    // Marks the window destroyed before forwarding, so later calls stay off it; Unskin then
    // restores no colours, and AfterMessage is not reached because the message counts as handled.
    case WM_NCDESTROY: {
        life_ = csDestroyed;
        PassToControl(msg);
        if (active_)
            Unskin();
        // A foreign window's subclass entry goes when this message is done.
        return Route::Handled;
    }
    // Answered with 1 without reaching the control.
    case WM_SKIN_CTLQUERY:
        msg.Result = 1;
        return Route::Handled;
    default:
        return Route::PassOn;
    }
}

// Returns whether the flag changed, so callers can repaint only on a change; msHot and msPressed
// are independent bits of mouse_.
bool TSkinControl::SetHot(bool on) {
    if (Hot() == on)
        return false;
    mouse_ = on ? (mouse_ | msHot) : (mouse_ & ~msHot);
    return true;
}

bool TSkinControl::SetPressed(bool on) {
    if (Pressed() == on)
        return false;
    mouse_ = on ? (mouse_ | msPressed) : (mouse_ & ~msPressed);
    return true;
}

// Mouse-leave tracking is requested only when the control turns hot, not on each further move.
bool TSkinControl::EnterHot() {
    if (!SetHot(true))
        return false;
    data_->SkinTrackMouseLeave(window_);
    return true;
}

void TSkinControl::AfterMessage(TMessage& msg) {
    switch (msg.Msg) {
    // Paints over what the control drew, on the DC in wParam, or on a window DC when it is null.
    case WM_PAINT:
        PaintControl(reinterpret_cast<HDC>(msg.WParam));
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
    case CM_ENABLEDCHANGED:
        Repaint();
        break;
    default:
        break;
    }
}

// Claims WM_PAINT to paint it here and answers WM_ERASEBKGND with 1, so the background is not
// erased first.
Route TSkinControl::TakePaint(TMessage& msg) {
    if (msg.Msg == WM_PAINT) {
        PaintMessage(msg);
        return Route::Handled;
    }
    if (msg.Msg == WM_ERASEBKGND) {
        msg.Result = 1;
        return Route::Handled;
    }
    return Route::PassOn;
}

void TSkinControl::PaintMessage(const TMessage& msg) {
    if (msg.WParam) {
        PaintControl(reinterpret_cast<HDC>(msg.WParam));
        return;
    }
    ui::PaintDC dc(window_);
    PaintControl(dc.get());
}

void TSkinControl::PaintControl(HDC dc) {
    // The rectangle covers the whole window from its own corner: a window at (50,50)-(150,70)
    // draws into {0,0,100,20}; enabled and focus state are refreshed before each draw.
    GetWindowRect(window_, &windowRect_);
    RECT r{0, 0, windowRect_.right - windowRect_.left, windowRect_.bottom - windowRect_.top};
    enabled_ = !(Style() & WS_DISABLED);
    focused_ = GetFocus() == window_;
    if (dc) {
        DrawControl(dc, r);
        return;
    }
    const ui::NonClientDC own(window_);
    if (own.get())
        DrawControl(own.get(), r);
}

void TSkinControl::DrawControl(HDC, const RECT&) {}

void TSkinControl::Unskin() {
    if (!active_)
        return;
    active_ = false;
    // A destroyed window gets no colour back; the skin is off either way.
    if (life_ == csDestroyed)
        return;
    if (useSkinColour_ && control_) {
        if (parentBackgroundWasOn_)
            SetPropValue(control_, L"ParentBackground", L"True");
        control_->SetColor(savedColour_);
    }
}

void TSkinControl::Refresh() {
    if (useSkinColour_ && control_)
        control_->SetColor(data_->SkinColour(kSkinButtonFace));
    Repaint();
}

LRESULT TSkinControl::Send(UINT msg, WPARAM w, LPARAM l) const {
    return SendMessageW(window_, msg, w, l);
}

LONG_PTR TSkinControl::Style() const {
    return unicode_ ? GetWindowLongPtrW(window_, GWL_STYLE) : GetWindowLongPtrA(window_, GWL_STYLE);
}

std::wstring TSkinControl::Caption() const {
    if (control_)
        return control_->Caption();
    // One extra character for the terminator; the string is cut at the first null in case the text
    // got shorter between the two calls.
    const int n = GetWindowTextLengthW(window_);
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(window_, text.data(), n + 1);
    text.resize(wcslen(text.c_str()));
    return text;
}

HFONT TSkinControl::ControlFont() const {
    if (control_)
        return control_->Font().Handle();
    auto font = reinterpret_cast<HFONT>(Send(WM_GETFONT));
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

COLORREF TSkinControl::FontColour() const {
    if (control_)
        return ColorToRGB(control_->Font().Color());
    return SkinColourRef(kSkinButtonText);
}

bool TSkinControl::RightToLeft() const {
    // Only the RTL-reading extended style counts.
    const auto ex = GetWindowLongPtrW(window_, GWL_EXSTYLE);
    return (ex & WS_EX_RTLREADING) != 0;
}

COLORREF TSkinControl::SkinColourRef(int index) const {
    const Colour c = data_->SkinColour(index);
    return RGB(RedOf(c), GreenOf(c), BlueOf(c));
}

COLORREF TSkinControl::Face() const {
    return SkinColourRef(kSkinButtonFace);
}

COLORREF TSkinControl::ParentColour() const {
    if (control_ && control_->Parent()) {
        // A result of -1 falls back to the skin face.
        const long c = GetOrdProp(control_->Parent(), L"Color");
        if (c != -1)
            return ColorToRGB(static_cast<TColor>(c));
    }
    return Face();
}

// Lets the parent paint its own background under the control by shifting the viewport: for a
// control at (10,20) in the parent's client area, the parent's point (10,20) is drawn at (0,0).
// The clip and the saved DC keep the change local.
void TSkinControl::PaintParentBackground(HDC dc, const RECT& rect) {
    HWND parent = GetParent(window_);
    if (!parent) {
        FillSolid(dc, rect, Face());
        return;
    }
    RECT wr;
    GetWindowRect(window_, &wr);
    POINT at{wr.left, wr.top};
    ScreenToClient(parent, &at);
    const ui::SavedDC saved(dc);
    IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    OffsetViewportOrgEx(dc, -at.x, -at.y, nullptr);
    SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
}

void TSkinControl::DrawObject(Bitmap& target, const RECT& r, const TDataSkinObject& object,
                              int frame, bool transparent) {
    if (r.right <= r.left || r.bottom <= r.top || object.Image.Empty())
        return;
    DrawSkinObject(target, Rect{r.left, r.top, r.right, r.bottom}, object, frame, transparent);
}

// Measures the text, places the box as DrawText would, inflates it 2 by 1 and clips it to rect:
// centred 40x14 text in {0,0,100,20} gives left 30 and top (20-14)/2-1 = 2, so {28,1,72,17}.
void TSkinControl::DrawFocusAroundText(HDC dc, const std::wstring& text, RECT rect, UINT flags) {
    RECT t = rect;
    DrawSkinnedText(dc, text, t, flags | DT_CALCRECT | DT_NOCLIP);
    const int w = t.right - t.left, h = t.bottom - t.top;
    RECT f = rect;
    if (flags & DT_CENTER) {
        f.left = rect.left + (rect.right - rect.left - w) / 2;
        f.top = rect.top + (rect.bottom - rect.top - h) / 2 - 1;
    } else if (flags & DT_RIGHT) {
        f.left = rect.right - w;
        f.top = rect.top + (rect.bottom - rect.top - h) / 2;
    } else {
        f.top = rect.top + (rect.bottom - rect.top - h) / 2;
    }
    f.right = f.left + w;
    f.bottom = f.top + h;
    InflateRect(&f, 2, 1);
    IntersectRect(&f, &f, &rect);
    if (!IsRectEmpty(&f))
        DrawFocusRect(dc, &f);
}

// The skin's one canvas, resized to the requested size on each call.
DibSection& TSkinControl::Canvas(int width, int height) {
    canvas_.Resize(width, height);
    return canvas_;
}

// Case-insensitive, one character at a time; different lengths never match.
bool PropIs(TObject* object, const std::wstring& name, const std::wstring& value) {
    const std::wstring got = GetPropValue(object, name);
    return got.size() == value.size() &&
           std::equal(got.begin(), got.end(), value.begin(),
                      [](wchar_t a, wchar_t b) { return towlower(a) == towlower(b); });
}

// Destroys every skin whose window is destroyed or gone.
void PurgeDeadSkins(std::vector<std::unique_ptr<TSkinControl>>& skins) {
    std::erase_if(skins, [](const std::unique_ptr<TSkinControl>& s) { return s->Gone(); });
}

} // namespace skin
