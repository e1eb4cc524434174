/*
 * Implements the base control and the windowed control. TControl keeps bounds, text, colour, font
 * and visibility as fields and reports changes through Perform, which runs the replaceable
 * WindowProc. TWinControl adds a window made on first need, a child list whose order is both tab
 * order and z-order, and message routing. CreateWnd builds windows top-down; children that want
 * theirs on demand are flagged windowWaits_ and made when shown, asked for through Handle(), or by
 * CreateWaitingWindows. WM_COMMAND, WM_NOTIFY and colour messages from a child window are
 * reflected to that child's control as CN_* messages.
 */
#include "ui/Control.h"

#include <algorithm>
#include <utility>

#include "ui/Forms.h"
#include "ui/Properties.h"
#include "ui/WindowClass.h"

// ---- TControl ----

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), font_(std::make_unique<TFont>()) {
    // Any font change reaches FontChanged, which for a windowed control resends the font to its
    // window.
    font_->OnChange = [this] { FontChanged(); };
    // Messages go to the virtual WndProc by default; replacing this member intercepts them.
    WindowProc = [this](TMessage& msg) { WndProc(msg); };
}

TControl::~TControl() {
    // Leaves the parent's list, which also clears any mouse, capture or active-control reference
    // to it.
    if (parent_)
        parent_->RemoveControl(this);
}

void TControl::GetProperties(TPropList& props) {
    TComponent::GetProperties(props);
    // Each coordinate setter goes through SetBounds with the other three unchanged, so a windowed
    // control moves its window too.
    props.Ordinal(L"Left", [this] { return static_cast<long>(left_); },
                  [this](long v) { SetBounds(static_cast<int>(v), top_, width_, height_); });
    props.Ordinal(L"Top", [this] { return static_cast<long>(top_); },
                  [this](long v) { SetBounds(left_, static_cast<int>(v), width_, height_); });
    props.Ordinal(L"Width", [this] { return static_cast<long>(width_); },
                  [this](long v) { SetBounds(left_, top_, static_cast<int>(v), height_); });
    props.Ordinal(L"Height", [this] { return static_cast<long>(height_); },
                  [this](long v) { SetBounds(left_, top_, width_, static_cast<int>(v)); });
    props.Boolean(L"Visible", [this] { return visible_; }, [this](bool v) { SetVisible(v); });
    props.Boolean(L"Enabled", [this] { return enabled_; }, [this](bool v) { SetEnabled(v); });
    // Caption and Text are two names for the same text.
    props.Text(L"Caption", [this] { return Text(); },
               [this](const std::wstring& v) { SetText(v); });
    props.Text(L"Text", [this] { return Text(); }, [this](const std::wstring& v) { SetText(v); });
    props.Object(L"Font", [this]() -> TObject* { return font_.get(); });
    props.Ordinal(L"Color", [this] { return static_cast<long>(color_); },
                  [this](long v) { SetColor(static_cast<TColor>(v)); });
    // The position in the name list is the value cast to TCursor; the setter stores it without a
    // message, and OnSetCursor reads it at the next WM_SETCURSOR.
    props.Enumeration(L"Cursor", {L"crDefault", L"crHandPoint", L"crHourGlass"},
                      [this] { return static_cast<long>(cursor_); },
                      [this](long v) { cursor_ = static_cast<TCursor>(v); });
}

void TControl::SetParent(TWinControl* parent) {
    if (parent_ == parent)
        return;
    // Removed from the old parent before the new one inserts it, so a control is in one child list
    // at a time.
    if (parent_)
        parent_->RemoveControl(this);
    parent_ = parent;
    if (parent_)
        parent_->InsertControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // Fields only; TWinControl's override moves the window as well.
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

void TControl::ChangeScale(int m, int d) {
    // The font first: a label sized by its text measures it anew.
    font_->SetHeight(MulDiv(font_->Height(), m, d));
    // Each value scales by m/d with rounding, e.g. a width of 80 going from 96 to 144 dpi becomes
    // 120.
    SetBounds(MulDiv(left_, m, d), MulDiv(top_, m, d), MulDiv(width_, m, d),
              MulDiv(height_, m, d));
}

void TControl::SetVisible(bool visible) {
    if (visible_ != visible) {
        visible_ = visible;
        Perform(CM_VISIBLECHANGED, visible);
    }
}

void TControl::SetEnabled(bool enabled) {
    if (enabled_ != enabled) {
        enabled_ = enabled;
        Perform(CM_ENABLEDCHANGED);
    }
}

void TControl::SetText(const std::wstring& text) {
    // An unchanged text is not set again: re-applying the same captions (as a
    // language switch to the same texts does) must not repaint anything.
    if (text == Text())
        return;
    text_ = text;
    Perform(CM_TEXTCHANGED);
}

void TControl::SetColor(TColor color) {
    if (color_ != color) {
        color_ = color;
        ColorChanged();
    }
}

void TControl::Click() {
    if (OnClick)
        OnClick(this);
}

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Result starts at 0, which is what a message nobody handles returns.
    TMessage m{msg, wParam, lParam, 0};
    // A copy, as in the window procedure: the handler may replace itself.
    if (const TWndMethod proc = WindowProc)
        proc(m);
    else
        WndProc(m);
    return m.Result;
}

TForm* TControl::ParentForm() const {
    const TControl* c = this;
    // Walks to the topmost parent; the result is null unless that control is a form, e.g. for a
    // control not yet placed on one.
    while (c->parent_)
        c = c->parent_;
    return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

// A control without a window ignores every message.
void TControl::WndProc(TMessage&) {}

// ---- TWinControl ----

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    // Owned children go first, while this control and its window still exist.
    DestroyComponents();
    // Children parented here but owned elsewhere stay alive; nulling their parent_ stops their
    // destructor from calling RemoveControl on this object.
    for (auto c : controls_)
        c->parent_ = nullptr;
    controls_.clear();
    DestroyHandle();
}

void TWinControl::GetProperties(TPropList& props) {
    TControl::GetProperties(props);
    props.Ordinal(L"TabOrder", [this] { return static_cast<long>(TabOrder()); },
                  [this](long v) { SetTabOrder(static_cast<int>(v)); });
    props.Boolean(L"TabStop", [this] { return tabStop_; }, [this](bool v) { SetTabStop(v); });
}

// Makes the window on first use, parent first. The second !handle_ test covers a parent whose
// Handle() already made this window; when the parent yields no window nothing is made and null is
// returned.
HWND TWinControl::Handle() {
    // Making the parent's window may make this one too (a page that waited
    // makes its controls with it).
    if (!handle_ && (!Parent() || Parent()->Handle()) && !handle_)
        CreateWnd();
    return handle_;
}

bool TWinControl::WindowWaiting() const {
    // Walks up until a window or a flag decides: a button on a hidden sheet has neither itself,
    // but its sheet waits, so it is waiting; an ancestor with a window found before any flag means
    // it is not.
    for (const TWinControl* c = this; c; c = c->Parent()) {
        if (c->handle_)
            return false;
        if (c->windowWaits_)
            return true;
    }
    return false;
}

void TWinControl::CreateWaitingWindows() {
    // Only a control that has a window can host its children's windows.
    if (!handle_)
        return;
    for (auto c : controls_)
        if (auto w = dynamic_cast<TWinControl*>(c)) {
            // CreateWnd also makes the child's non-waiting children; the recursion then finds
            // flagged ones deeper down.
            if (!w->handle_ && w->windowWaits_)
                w->CreateWnd();
            w->CreateWaitingWindows();
        }
}

void TWinControl::CreateParams(TCreateParams& p) {
    // The class name doubles as the window class name, so each control class registers its own.
    p.WinClassName = ClassName();
    p.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (visible_)
        p.Style |= WS_VISIBLE;
    if (tabStop_)
        p.Style |= WS_TABSTOP;
    if (!enabled_)
        p.Style |= WS_DISABLED;
    p.X = left_;
    p.Y = top_;
    p.Width = width_;
    p.Height = WindowHeight(height_);
    // The parent's handle_ is read directly, so building the params never creates the parent's
    // window.
    p.WndParent = Parent() ? Parent()->handle_ : nullptr;
}

void TWinControl::CreateWnd() {
    TCreateParams p;
    CreateParams(p);
    // Keeps the default window procedure that DefaultHandler passes unhandled messages to.
    defWndProc_ = ui::RegisterControlClass(p.WinClassName, p.SystemClass, p.ClassStyle);
    ui::CreateControlWindow(this, p.WinClassName, p.ExStyle, p.Style, p.X, p.Y, p.Width, p.Height,
                            p.WndParent);
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), FALSE);
    // Text set before the window existed is applied now; empty text needs no call.
    if (!text_.empty())
        SetWindowTextW(handle_, text_.c_str());
    // Subclasses fill the new window here (tabs, panels) before any child window exists.
    CreateWindowHandle();
    for (auto c : controls_)
        if (auto w = dynamic_cast<TWinControl*>(c); w && !w->handle_) {
            if (w->WindowOnDemand())
                w->windowWaits_ = true;
            else
                w->CreateWnd();
        }
    UpdateZOrder();
    // std::exchange reads and clears the flag, so these steps run once, and only for a window that
    // had waited.
    if (std::exchange(windowWaits_, false)) {
        // Made late, it goes where its siblings' order puts it.
        if (Parent())
            Parent()->UpdateZOrder();
        if (auto form = ParentForm(); form && form != this)
            form->Perform(CM_WINDOWSCREATED, 0, reinterpret_cast<LPARAM>(this));
    }
}

void TWinControl::DestroyHandle() {
    if (handle_) {
        // Keeps the current window text so a recreated window gets it back in CreateWnd.
        text_ = Text();
        DestroyWindow(handle_); // WM_NCDESTROY clears handle_
        handle_ = nullptr;
    }
}

void TWinControl::RecreateWnd() {
    // Sent through Perform so a replaced WindowProc sees it; without a window there is nothing to
    // recreate.
    if (handle_)
        Perform(CM_RECREATEWND);
}

void TWinControl::InsertControl(TControl* c) {
    controls_.push_back(c);
    auto w = dynamic_cast<TWinControl*>(c);
    // Three cases: with no parent window the child is made later by CreateWnd; a child wanting its
    // window on demand is only flagged; otherwise it is made now.
    if (w && handle_ && !w->handle_ && w->WindowOnDemand()) {
        w->windowWaits_ = true;
    } else if (w && handle_ && !w->handle_) {
        w->CreateWnd();
        // It belongs right below the window before it in tab order, which is
        // where a new child window usually lands already. Restacking every
        // sibling on each insertion cost a window move per sibling per control.
        HWND before = nullptr;
        // Ends on the last other child that has a window, which is the one before the new control,
        // as the new one was appended.
        for (auto other : controls_)
            if (auto o = dynamic_cast<TWinControl*>(other); o && o != w && o->handle_)
                before = o->handle_;
        if (GetWindow(w->handle_, GW_HWNDPREV) != before)
            SetWindowPos(w->handle_, before ? before : HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
}

void TWinControl::RemoveControl(TControl* c) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
    // Clearing these keeps the parent and the form from pointing at a control that is leaving.
    if (mouseControl_ == c)
        mouseControl_ = nullptr;
    if (captureControl_ == c) {
        captureControl_ = nullptr;
        if (handle_ && GetCapture() == handle_)
            ReleaseCapture();
    }
    if (auto form = ParentForm(); form && form->activeControl_ == c)
        form->activeControl_ = nullptr;
}

int TWinControl::TabOrder() const {
    if (!Parent())
        return -1;
    auto& list = Parent()->controls_;
    // Non-windowed controls count too, since they share the list.
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int order) {
    if (!Parent())
        return;
    auto& list = Parent()->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The list no longer holds this control, so the top index is list.size(); e.g. order 10 among
    // 3 siblings puts it last, at 3.
    order = std::clamp(order, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + order, this);
    Parent()->UpdateZOrder();
}

// Window z-order follows tab order, so keyboard and dialog navigation agree.
void TWinControl::UpdateZOrder() {
    if (!handle_)
        return;
    // The first child goes to the top, each next one just below the one before.
    HWND after = HWND_TOP;
    for (auto c : controls_)
        if (auto w = dynamic_cast<TWinControl*>(c); w && w->handle_) {
            SetWindowPos(w->handle_, after, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
            after = w->handle_;
        }
}

void TWinControl::SetTabStop(bool tabStop) {
    tabStop_ = tabStop;
    if (handle_) {
        // A live window's style is updated as well, so dialog navigation sees the change at once.
        LONG style = GetWindowLongW(handle_, GWL_STYLE);
        SetWindowLongW(handle_, GWL_STYLE, tabStop ? style | WS_TABSTOP : style & ~WS_TABSTOP);
    }
}

bool TWinControl::CanFocus() const {
    // A control still waiting for its window, hidden or disabled, can't take focus.
    return handle_ && IsWindowVisible(handle_) && IsWindowEnabled(handle_);
}

bool TWinControl::Focused() const {
    HWND focus = GetFocus();
    // Also true when focus is in a descendant window.
    return handle_ && (focus == handle_ || IsChild(handle_, focus));
}

void TWinControl::SetFocus() {
    // Handle() may create the window first.
    if (HWND h = Handle())
        ::SetFocus(h);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) {
    // Depth first: each control comes before its own children, in list order.
    for (auto c : controls_)
        if (auto w = dynamic_cast<TWinControl*>(c)) {
            list.push_back(w);
            w->GetTabOrderList(list);
        }
}

void TWinControl::SetParent(TWinControl* parent) {
    if (parent == Parent())
        return;
    // The window is bound to the old parent, so it is destroyed; InsertControl on the new parent
    // makes a new one if that parent has a window.
    DestroyHandle();
    TControl::SetParent(parent);
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    TControl::SetBounds(left, top, width, height);
    if (handle_)
        SetWindowPos(handle_, nullptr, left, top, width, WindowHeight(height),
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWinControl::ChangeScale(int m, int d) {
    TControl::ChangeScale(m, d);
    // A copy: a control may re-order its parent's list while it scales.
    const std::vector<TControl*> children = controls_;
    for (TControl* c : children)
        c->ChangeScale(m, d);
}

void TWinControl::SetVisible(bool visible) {
    if (visible_ == visible)
        return;
    // visible_ is set before CreateWnd so the new window gets WS_VISIBLE.
    visible_ = visible;
    if (handle_)
        ShowWindow(handle_, visible ? SW_SHOWNOACTIVATE : SW_HIDE);
    else if (visible && windowWaits_ && Parent() && Parent()->handle_)
        CreateWnd(); // shown: what waited is needed now
    Perform(CM_VISIBLECHANGED, visible);
}

void TWinControl::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    if (handle_)
        EnableWindow(handle_, enabled);
    Perform(CM_ENABLEDCHANGED);
}

std::wstring TWinControl::Text() const {
    if (!handle_)
        return text_;
    int n = GetWindowTextLengthW(handle_);
    // One extra character for the terminator GetWindowTextW writes.
    std::wstring s(static_cast<size_t>(n) + 1, L'\0');
    n = GetWindowTextW(handle_, s.data(), n + 1);
    // Cut back to the characters actually copied.
    s.resize(static_cast<size_t>(std::max(n, 0)));
    return s;
}

void TWinControl::SetText(const std::wstring& text) {
    // Equal text still refreshes the cached text_, but sends neither the window text nor
    // CM_TEXTCHANGED.
    if (text == Text()) {
        text_ = text;
        return;
    }
    text_ = text;
    if (handle_)
        SetWindowTextW(handle_, text.c_str());
    Perform(CM_TEXTCHANGED);
}

void TWinControl::SetColor(TColor color) {
    if (color == Color())
        return;
    TControl::SetColor(color);
    // Children with ParentBackground inherit the colour, so they repaint too.
    BackgroundChanged();
}

void TWinControl::SetParentBackground(bool on) {
    if (parentBackground_ == on)
        return;
    parentBackground_ = on;
    BackgroundChanged();
}

TColor TWinControl::BackgroundColor() const {
    const TWinControl* c = this;
    // Climbs while the control takes its parent's background: a sheet in a page control without
    // ParentBackground gets the page control's Color.
    while (c->parentBackground_ && c->Parent())
        c = c->Parent();
    return c->Color();
}

// Repaints this control and the children that paint in its colour.
void TWinControl::BackgroundChanged() {
    Invalidate();
    for (auto c : controls_)
        if (auto w = dynamic_cast<TWinControl*>(c); w && w->parentBackground_)
            w->BackgroundChanged();
}

void TWinControl::Invalidate() {
    if (handle_)
        InvalidateRect(handle_, nullptr, TRUE);
}

HBRUSH TWinControl::Brush() {
    const TColor colour = BackgroundColor();
    // The brush is cached and remade only when the effective colour changes.
    if (!brush_ || brushColor_ != colour) {
        brush_.reset(CreateSolidBrush(ColorToRGB(colour)));
        brushColor_ = colour;
    }
    return brush_.get();
}

void TWinControl::FontChanged() {
    // Without a window the font is applied later in CreateWnd.
    if (handle_) {
        SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), TRUE);
        Invalidate();
    }
}

LRESULT TWinControl::ColorMessage(HDC dc) {
    SetTextColor(dc, ColorToRGB(Font().Color()));
    SetBkColor(dc, ColorToRGB(BackgroundColor()));
    // WM_CTLCOLOR* expects the brush handle as the result.
    return reinterpret_cast<LRESULT>(Brush());
}

// WM_COMMAND, WM_NOTIFY and WM_CTLCOLOR* concern the child that sent them:
// hand them to that control as CN_* so it handles its own notifications.
Route TWinControl::ReflectToChild(TMessage& msg) {
    HWND child = nullptr;
    switch (msg.Msg) {
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        // For these the sender is the lParam; a menu or accelerator WM_COMMAND has a null lParam
        // and passes on.
        child = reinterpret_cast<HWND>(msg.LParam);
        break;
    case WM_NOTIFY:
        child = reinterpret_cast<NMHDR*>(msg.LParam)->hwndFrom;
        break;
    default:
        return Route::PassOn;
    }
    // A message from this window itself, or from a window with no control, is not reflected.
    TWinControl* control = child && child != handle_ ? ui::FindControl(child) : nullptr;
    if (!control)
        return Route::PassOn;
    // The child's result becomes the parent's, so e.g. a brush from ColorMessage reaches the
    // system.
    msg.Result = control->Perform(CN_BASE + msg.Msg, msg.WParam, msg.LParam);
    return Route::Handled;
}

void TWinControl::WndProc(TMessage& msg) {
    if (HandleMessage(msg) == Route::PassOn)
        DefaultHandler(msg);
}

// What the control handles itself; the rest goes to the window's procedure.
Route TWinControl::HandleMessage(TMessage& msg) {
    switch (msg.Msg) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        return ReflectToChild(msg);
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORLISTBOX:
    case CN_CTLCOLORBTN:
    case CN_CTLCOLORSTATIC:
        return OnReflectedColor(reinterpret_cast<HDC>(msg.WParam), msg.Result);
    case WM_ERASEBKGND:
        return OnEraseBackground(reinterpret_cast<HDC>(msg.WParam), msg.Result);
    case WM_SETCURSOR:
        return OnSetCursor(reinterpret_cast<HWND>(msg.WParam), LOWORD(msg.LParam), msg.Result);
    case WM_SETFOCUS:
        return OnSetFocus(msg);
    case WM_MOUSEMOVE:
        return OnMouseMove();
    case WM_MOUSELEAVE:
        return OnMouseLeave(msg);
    case CM_RECREATEWND:
        return OnRecreateWnd();
    default:
        // Framework notifications end here unless a WindowProc took them.
        return msg.Msg >= CM_BASE && msg.Msg < CM_BASE + 0x100 ? Route::Handled : Route::PassOn;
    }
}

Route TWinControl::OnReflectedColor(HDC dc, LRESULT& result) {
    result = ColorMessage(dc);
    return Route::Handled;
}

// A window of our own class has no background brush: it is painted here
// in the control's colour.
Route TWinControl::OnEraseBackground(HDC dc, LRESULT& result) {
    // System-class controls erase their own background, so this runs only when the default
    // procedure is DefWindowProcW.
    if (defWndProc_ != DefWindowProcW)
        return Route::PassOn;
    RECT r;
    GetClientRect(handle_, &r);
    FillRect(dc, &r, Brush());
    // Nonzero tells the system the background is erased.
    result = 1;
    return Route::Handled;
}

Route TWinControl::OnSetCursor(HWND over, UINT hitTest, LRESULT& result) {
    // Only this window's client area gets the cursor; child windows and the frame keep the default
    // handling.
    if (Cursor() == crDefault || hitTest != HTCLIENT || over != handle_)
        return Route::PassOn;
    // crHandPoint shows the hand, any other non-default value the wait cursor.
    auto id = Cursor() == crHandPoint ? IDC_HAND : IDC_WAIT;
    ::SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(id)));
    result = TRUE;
    return Route::Handled;
}

Route TWinControl::OnSetFocus(TMessage& msg) {
    // The default procedure runs first, so the window has focus before the form hears of it.
    DefaultHandler(msg);
    NotifyFocus();
    return Route::Handled;
}

void TWinControl::MouseMove() {
    if (mouseInside_)
        return;
    mouseInside_ = true;
    // Asks for one WM_MOUSELEAVE; OnMouseLeave clears mouseInside_ so the next move arms tracking
    // again.
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, handle_, 0};
    TrackMouseEvent(&tme);
    Perform(CM_MOUSEENTER);
}

Route TWinControl::OnMouseMove() {
    MouseMove();
    // Passed on so the default procedure also sees the move.
    return Route::PassOn;
}

Route TWinControl::OnMouseLeave(TMessage& msg) {
    mouseInside_ = false;
    DefaultHandler(msg);
    Perform(CM_MOUSELEAVE);
    return Route::Handled;
}

Route TWinControl::OnRecreateWnd() {
    if (handle_) {
        DestroyHandle();
        // A child whose parent has no window is left without one until it is next needed, e.g.
        // through Handle().
        if (!Parent() || Parent()->handle_)
            CreateWnd();
    }
    return Route::Handled;
}

void TWinControl::NotifyFocus() {
    if (auto form = ParentForm(); form && form != this)
        form->FocusChanged(this);
}

void TWinControl::DefaultHandler(TMessage& msg) {
    // Without a window the result stays as it was, 0 when called through Perform.
    if (handle_)
        msg.Result = CallWindowProcW(defWndProc_, handle_, msg.Msg, msg.WParam, msg.LParam);
}
