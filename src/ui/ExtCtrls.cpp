/*
 * Implements four small components. TImage, TBevel and TPanel are window controls that turn on
 * parentBackground_ so they sit on their parent's colour. TImage superclasses STATIC and owns its
 * icon, sending it to the window whenever either the icon or the window appears; a resource icon
 * is reloaded at the new size when the scale changes. TBevel and TPanel paint themselves on
 * WM_PAINT and pass every other message to TWinControl. TTimer owns a message-only window, and
 * that window's WM_TIMER calls OnTimer.
 */
#include "ui/ExtCtrls.h"

#include "ui/Application.h"
#include "ui/Forms.h"
#include "ui/Properties.h"
#include "ui/WindowClass.h"

namespace {

// The one timer of a TTimer's message window.
constexpr UINT_PTR kTimerId = 1;

} // namespace

// ---- TImage ----

// Pictures, bevels and panels sit on their parent's colour.
TImage::TImage(TComponent* AOwner) : TWinControl(AOwner) {
    parentBackground_ = true;
}

void TImage::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    p.SystemClass = L"STATIC";
    // Centred, and the control keeps its size whatever the icon's.
    p.Style |= SS_ICON | SS_CENTERIMAGE | SS_REALSIZECONTROL;
}

void TImage::CreateWindowHandle() {
    // A window created after SetIcon starts without the picture, so the stored icon is sent once
    // the window exists.
    if (icon_)
        SendMessageW(Handle(), STM_SETICON, reinterpret_cast<WPARAM>(icon_.get()), 0);
}

void TImage::SetIcon(HICON icon) {
    ui::IconHandle old = std::move(icon_); // freed after the window lets go of it
    // The icon is stored even without a window; CreateWindowHandle sends it later.
    icon_.reset(icon);
    if (HandleAllocated())
        SendMessageW(Handle(), STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
}

void TImage::SetIconResource(const wchar_t* name, int size) {
    iconName_ = name;
    const TForm* form = ParentForm();
    // Scales from 96 DPI to the form's DPI; for example, size 32 on a 144 DPI form gives 48, and a
    // control without a form stays at 32.
    iconSize_ = MulDiv(size, form ? form->Dpi() : 96, 96);
    LoadIconResource();
}

void TImage::LoadIconResource() {
    // LoadImageW can return nullptr, which SetIcon treats as clearing the picture.
    SetIcon(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), iconName_, IMAGE_ICON,
                                          iconSize_, iconSize_, LR_DEFAULTCOLOR)));
}

void TImage::ChangeScale(int m, int d) {
    TWinControl::ChangeScale(m, d);
    // Only an icon set through SetIconResource is reloaded, because a handle given to SetIcon
    // cannot be rebuilt at another size.
    if (iconName_) {
        // Scales the current size rather than the 96 DPI size; for example, 48 with m = 96 and d =
        // 144 gives 32 before the reload.
        iconSize_ = MulDiv(iconSize_, m, d);
        LoadIconResource();
    }
}

// ---- TBevel ----

TBevel::TBevel(TComponent* AOwner) : TWinControl(AOwner) {
    parentBackground_ = true;
}

// Drawn here rather than by an etched STATIC, which resizes itself.
void TBevel::WndProc(TMessage& msg) {
    if (msg.Msg == WM_PAINT) {
        const ui::PaintDC dc(Handle());
        RECT r;
        GetClientRect(Handle(), &r);
        // A bevel 2 pixels high or less gets only its top edge, so it shows as a single etched
        // horizontal line.
        DrawEdge(dc.get(), &r, EDGE_ETCHED, r.bottom <= 2 ? BF_TOP : BF_RECT);
        return;
    }
    TWinControl::WndProc(msg);
}

// ---- TPanel ----

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner) {
    parentBackground_ = true;
}

void TPanel::GetProperties(TPropList& props) {
    TWinControl::GetProperties(props);
    // Exposed so a panel's background can be switched off in the property list, since the
    // constructor turns it on.
    props.Boolean(L"ParentBackground", [this] { return ParentBackground(); },
                  [this](bool v) { SetParentBackground(v); });
    // The names are in enum order, so each index maps directly onto a TBevelCut value.
    props.Enumeration(L"BevelOuter", {L"bvNone", L"bvLowered", L"bvRaised"},
                      [this] { return static_cast<long>(BevelOuter); },
                      [this](long v) {
                          BevelOuter = static_cast<TBevelCut>(v);
                          // BevelOuter is a plain field, so the panel must be repainted by hand
                          // after it changes.
                          Invalidate();
                      });
}

void TPanel::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    // Keeps the panel's own painting out of its child windows.
    p.Style |= WS_CLIPCHILDREN;
}

void TPanel::WndProc(TMessage& msg) {
    if (msg.Msg == WM_PAINT) {
        const ui::PaintDC paint(Handle());
        const HDC dc = paint.get();
        RECT r;
        GetClientRect(Handle(), &r);
        if (BevelOuter != bvNone)
            DrawEdge(dc, &r, BevelOuter == bvRaised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
        std::wstring caption = Text();
        if (!caption.empty()) {
            ui::SelectObjectScope font(dc, Font().Handle());
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, ColorToRGB(Font().Color()));
            // The caption sits on one line, centred both ways in the whole client rectangle,
            // including any bevel area.
            DrawTextW(dc, caption.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        return;
    }
    TWinControl::WndProc(msg);
}

// ---- TTimer ----

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
    // The class is registered once per process, however many timers are made; a failed
    // registration only shows up as a null window_.
    static bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = TimerWndProc;
        // Reserves room in each window for ui::WindowObject, which TimerWndProc uses to find the
        // owning timer.
        wc.cbWndExtra = ui::kWindowObjectBytes;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TPUtilWindow";
        return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
    // A message-only window, whose creation parameter is this timer.
    window_ = CreateWindowExW(0, L"TPUtilWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), this);
    Update();
}

TTimer::~TTimer() {
    if (window_) {
        KillTimer(window_, kTimerId);
        // The timer is detached from the window before DestroyWindow, which still sends messages
        // to TimerWndProc.
        ui::ReleaseWindowObject(window_);
        DestroyWindow(window_);
    }
}

void TTimer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Update();
}

void TTimer::SetInterval(unsigned ms) {
    interval_ = ms;
    Update();
}

void TTimer::Update() {
    if (!window_)
        return;
    // The timer is always killed first, so changing the interval restarts the count and disabling
    // the timer stops it.
    KillTimer(window_, kTimerId);
    // An interval of 0 leaves the timer stopped even while it is enabled.
    if (enabled_ && interval_ > 0)
        SetTimer(window_, kTimerId, interval_, nullptr);
}

LRESULT CALLBACK TTimer::TimerWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TTimer* timer = ui::WindowObject<TTimer>(wnd, msg, lParam);
    if (msg == WM_TIMER) {
        // The enabled_ check drops WM_TIMER messages already queued before SetEnabled(false).
        if (timer && timer->enabled_ && timer->OnTimer)
            ui::Guarded([timer] { timer->OnTimer(timer); });
        return 0;
    }
    return DefWindowProcW(wnd, msg, wParam, lParam);
}
