/*
 * Implements TForm, the top-level window, together with the DPI helpers it uses. A form registers
 * itself in Screen's list, and the first form made becomes the Application's main form.
 * CreateParams turns BorderStyle and the requested client size into window styles and a window
 * size. SetVisible makes the window, scales it once for its monitor, centres it and runs OnShow
 * before the window appears. ShowModal runs the message loop until ModalResult is set. WndProc
 * routes close, menu, activation, dialog-key, DPI and menu-change messages to handlers, and any
 * message left at Route::PassOn goes on to TWinControl.
 */
#include "ui/Forms.h"

#include <algorithm>

#include "ui/Menus.h"
#include "ui/Properties.h"

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
    // Forms start hidden; they appear only through Show or ShowModal.
    visible_ = false;
    color_ = clBtnFace;
    Screen->forms_.push_back(this);
    if (Application && !Application->mainForm_)
        Application->mainForm_ = this;
}

TForm::~TForm() {
    if (HandleAllocated() && menu_)
        ::SetMenu(Handle(), nullptr); // the menu object frees its own handle
    activeControl_ = nullptr;
    auto& forms = Screen->forms_;
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    if (Application)
        Application->FormDestroyed(this);
}

void TForm::GetProperties(TPropList& props) {
    TWinControl::GetProperties(props);
    // This framework's forms never scroll.
    props.Boolean(L"AutoScroll", [] { return false; });
    props.Enumeration(L"BorderStyle", {L"bsNone", L"bsSingle", L"bsSizeable", L"bsDialog"},
                      [this] { return static_cast<long>(BorderStyle); });
    props.Object(L"Menu", [this]() -> TObject* { return menu_; });
}

void TForm::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    // Assigned rather than OR'd, so this replaces every style bit set by
    // TWinControl::CreateParams.
    p.Style = WS_CLIPCHILDREN;
    switch (BorderStyle) {
    case bsNone:
        p.Style |= WS_POPUP;
        break;
    case bsSingle:
        p.Style |= WS_CAPTION | WS_SYSMENU;
        break;
    case bsSizeable:
        p.Style |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
        break;
    case bsDialog:
        p.Style |= WS_POPUP | WS_CAPTION | WS_SYSMENU;
        p.ExStyle |= WS_EX_DLGMODALFRAME;
        break;
    }
    // Minimize and maximize boxes apply only to bsSingle and bsSizeable.
    if (BorderStyle != bsNone && BorderStyle != bsDialog) {
        if (BorderIconMinimize)
            p.Style |= WS_MINIMIZEBOX;
        if (BorderIconMaximize)
            p.Style |= WS_MAXIMIZEBOX;
    }
    if (!enabled_)
        p.Style |= WS_DISABLED;
    p.WndParent = Application ? Application->Handle() : nullptr;
    // Turns the requested client area into the outer window size, counting a single-line menu bar
    // when a menu exists; ApplyClientSize corrects the result once the window exists.
    if (clientWidth_ > 0 || clientHeight_ > 0) {
        RECT r{0, 0, clientWidth_, clientHeight_};
        AdjustWindowRectEx(&r, p.Style, menu_ != nullptr, p.ExStyle);
        width_ = r.right - r.left;
        height_ = r.bottom - r.top;
    }
    p.Width = width_;
    p.Height = height_;
}

void TForm::CreateWindowHandle() {
    if (menu_)
        ::SetMenu(Handle(), menu_->Handle());
    ApplyClientSize();
}

void TForm::SetClientSize(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
    ApplyClientSize();
}

// The menu bar may wrap; measure the real client area and correct for it.
void TForm::ApplyClientSize() {
    if (!HandleAllocated() || (clientWidth_ <= 0 && clientHeight_ <= 0))
        return;
    // A second pass is needed because resizing can change how the menu bar wraps. For example, a
    // client height of 180 against a requested 200 grows the window by 20, and the next pass
    // measures again, stopping once both differences are 0.
    for (int pass = 0; pass < 2; ++pass) {
        RECT client, window;
        GetClientRect(Handle(), &client);
        GetWindowRect(Handle(), &window);
        int dw = clientWidth_ - client.right, dh = clientHeight_ - client.bottom;
        if (dw == 0 && dh == 0)
            break;
        width_ = window.right - window.left + dw;
        height_ = window.bottom - window.top + dh;
        SetWindowPos(Handle(), nullptr, 0, 0, width_, height_,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

int ui::WindowDpi(HWND window) {
    // Per-monitor scales came with Windows 10; older systems have one DPI.
    using ForWindow = UINT(WINAPI*)(HWND);
    // Looked up once at run time, so the program still starts on systems without GetDpiForWindow.
    static const auto forWindow = reinterpret_cast<ForWindow>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    // A null window skips the per-window query and returns the screen DPI, which falls back to 96
    // when no device context can be obtained.
    if (forWindow && window) {
        if (const UINT dpi = forWindow(window); dpi > 0)
            return static_cast<int>(dpi);
    }
    const HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

int ui::MetricForDpi(int index, int dpi) {
    const int system = WindowDpi(nullptr);
    // A DPI of 0 or below, or the system DPI itself, uses the plain metric.
    if (dpi <= 0 || dpi == system)
        return GetSystemMetrics(index);
    using ForDpi = int(WINAPI*)(int, UINT);
    static const auto forDpi = reinterpret_cast<ForDpi>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
    if (forDpi)
        return forDpi(index, static_cast<UINT>(dpi));
    // With neither API available, the metric is scaled in proportion; for example, 20 at a 96 DPI
    // system becomes 30 for 144.
    return MulDiv(GetSystemMetrics(index), dpi, system);
}

void TForm::ScaleForDpi(int dpi) {
    if (dpi <= 0 || dpi == dpi_)
        return;
    const int from = dpi_;
    // Assigned before scaling, so components see the new DPI through the form.
    dpi_ = dpi;
    // Components first: the skin's frame at the new scale decides the
    // window size that gives the scaled client area.
    for (TComponent* c : Components())
        if (!dynamic_cast<TControl*>(c))
            c->ScaleChanged(dpi);
    // The factor is new DPI over old DPI; for example, 96 to 144 gives 1.5.
    ChangeScale(dpi, from);
}

void TForm::ChangeScale(int m, int d) {
    // The window keeps its place; its size follows the client area, or
    // the window's own size for a form given no client size.
    Font().SetHeight(MulDiv(Font().Height(), m, d));
    if (clientWidth_ > 0 || clientHeight_ > 0)
        SetClientSize(MulDiv(clientWidth_, m, d), MulDiv(clientHeight_, m, d));
    else if (HandleAllocated()) {
        width_ = MulDiv(width_, m, d);
        height_ = MulDiv(height_, m, d);
        SetWindowPos(Handle(), nullptr, 0, 0, width_, height_,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Iterates a copy of the list, so changes to the control list during scaling do not disturb
    // the loop.
    const std::vector<TControl*> children = Controls();
    for (TControl* c : children)
        c->ChangeScale(m, d);
}

void TForm::SetMenu(TMainMenu* menu) {
    menu_ = menu;
    if (HandleAllocated()) {
        ::SetMenu(Handle(), menu ? menu->Handle() : nullptr);
        // Attaching or removing the menu bar changes the client height, so the client size is
        // applied again.
        ApplyClientSize();
    }
}

void TForm::Center() {
    RECT r;
    GetWindowRect(Handle(), &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    // Centred on the primary screen's size, not on the work area or the form's own monitor.
    left_ = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
    top_ = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    SetWindowPos(Handle(), nullptr, left_, top_, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetVisible(bool visible) {
    if (visible == visible_)
        return;
    if (visible) {
        // Showing needs the window; if none can be made, the call returns with visible_ still
        // false.
        if (!Handle())
            return;
        // The monitor's DPI is known only once the window exists, so the first showing does the
        // scaling, and does it only once.
        if (!scaledForWindow_) {
            // Every control exists by now, whoever added it.
            scaledForWindow_ = true;
            ScaleForDpi(ui::WindowDpi(Handle()));
        }
        if (Position == poScreenCenter && !centered_) {
            Center();
            centered_ = true;
        }
        // OnShow runs while the form still reports itself hidden and before its window appears.
        DoShow();
        visible_ = true;
        if (Application && Application->MainForm() == this)
            Application->ShowOwnerWindow();
        ShowWindow(Handle(), SW_SHOW);
        SetForegroundWindow(Handle());
    } else {
        visible_ = false;
        if (HandleAllocated())
            ShowWindow(Handle(), SW_HIDE);
    }
    Perform(CM_VISIBLECHANGED, visible);
}

void TForm::DoCreate() {
    if (OnCreate)
        ui::Guarded([this] { OnCreate(this); });
}

void TForm::DoShow() {
    if (OnShow)
        ui::Guarded([this] { OnShow(this); });
}

void TForm::Close() {
    // The main form defaults to caFree and any other form to caHide; OnClose may change the
    // action, and caNone cancels the close.
    TCloseAction action = Application && Application->MainForm() == this ? caFree : caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == caNone)
        return;
    // A modal form only sets ModalResult here; ShowModal's loop then ends and hides it.
    if (modal_) {
        if (ModalResult == mrNone)
            ModalResult = mrCancel;
        return;
    }
    if (action == caMinimize) {
        ShowWindow(Handle(), SW_MINIMIZE);
    } else if (action == caFree && Application && Application->MainForm() == this) {
        Application->Terminate();
    } else {
        Hide();
    }
}

int TForm::ShowModal() {
    std::vector<HWND> disabled;
    // Only the forms that were enabled are recorded, so forms that were already disabled stay
    // disabled afterwards.
    for (auto f : Screen->Forms())
        if (f != this && f->HandleAllocated() && IsWindowEnabled(f->Handle())) {
            EnableWindow(f->Handle(), FALSE);
            disabled.push_back(f->Handle());
        }
    ModalResult = mrNone;
    modal_ = true;
    Show();
    // The loop also ends when the application terminates, in which case ModalResult can still be
    // mrNone when it is returned.
    while (ModalResult == mrNone && Application && !Application->Terminated()) {
        Application->HandleMessage();
        // A modal window that was hidden by other means counts as cancelled.
        if (!IsWindowVisible(Handle()) && ModalResult == mrNone)
            ModalResult = mrCancel;
    }
    for (HWND w : disabled)
        if (IsWindow(w))
            EnableWindow(w, TRUE);
    modal_ = false;
    Hide();
    return ModalResult;
}

void TForm::SelectNext(TWinControl* current, bool forward) {
    std::vector<TWinControl*> all;
    GetTabOrderList(all);
    std::vector<TWinControl*> list;
    for (auto c : all)
        if ((c->TabStop() || c == current) && c->CanFocus())
            list.push_back(c);
    if (list.empty())
        return;
    auto it = std::find(list.begin(), list.end(), current);
    size_t n = list.size();
    // With no current control, starting at n - 1 going forward, or at 0 going backward, makes the
    // first step land on the first or the last entry.
    size_t i = it == list.end() ? (forward ? n - 1 : 0) : static_cast<size_t>(it - list.begin());
    for (size_t step = 1; step <= n; ++step) {
        // Wraps around the list; for example, with n = 3 and i = 1 going forward, it tries entries
        // 2, 0 and then 1, which is skipped as the current control.
        TWinControl* c = list[(forward ? i + step : i + n - step) % n];
        if (c != current && c->TabStop()) {
            c->SetFocus();
            return;
        }
    }
}

void TForm::FocusChanged(TWinControl* control) {
    activeControl_ = control;
    std::vector<TWinControl*> all;
    GetTabOrderList(all);
    auto lp = reinterpret_cast<LPARAM>(control);
    Perform(CM_FOCUSCHANGED, 0, lp);
    // The form hears of the change first, then each focusable descendant in tab order; lParam
    // carries the newly focused control.
    for (auto c : all)
        c->Perform(CM_FOCUSCHANGED, 0, lp);
}

void TForm::WndProc(TMessage& msg) {
    Route route = Route::PassOn;
    switch (msg.Msg) {
    case WM_CLOSE:
        route = OnCloseRequest();
        break;
    case WM_COMMAND:
        route = OnMenuCommand(LOWORD(msg.WParam), HIWORD(msg.WParam), msg.LParam);
        break;
    case WM_ACTIVATE:
        route = OnActivate(msg);
        break;
    case CM_DIALOGKEY:
        route = OnDialogKey(msg);
        break;
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
        route = ui::DispatchMenuItemMessage(msg.Msg, msg.LParam, msg.Result);
        break;
    case WM_DPICHANGED:
        route = OnDpiChanged(HIWORD(msg.WParam), reinterpret_cast<const RECT*>(msg.LParam), msg.Result);
        break;
    case CM_MENUCHANGED:
        route = OnMenuChanged();
        break;
    default:
        break;
    }
    // Only messages whose handler returned PassOn, or that no handler took, reach TWinControl.
    if (route == Route::PassOn)
        TWinControl::WndProc(msg);
}

Route TForm::OnCloseRequest() {
    // WM_CLOSE never reaches the default procedure, so Close alone decides what happens.
    Close();
    return Route::Handled;
}

// A command of the form's menu (no control, not an accelerator).
Route TForm::OnMenuCommand(WORD id, WORD code, LPARAM control) {
    // Commands from controls and accelerators (code 1) are left for TWinControl.
    if (control != 0 || code != 0 || !menu_)
        return Route::PassOn;
    // An id that matches no item is still reported as handled.
    if (auto item = menu_->FindItem(id))
        item->Click();
    return Route::Handled;
}

// The window's own handling first, then the focus back to the control that
// had it (unless the activation was by a click on a minimized form).
Route TForm::OnActivate(TMessage& msg) {
    TWinControl::WndProc(msg);
    // A nonzero high word marks a minimized form.
    if (LOWORD(msg.WParam) != WA_INACTIVE && !HIWORD(msg.WParam)) {
        if (activeControl_ && activeControl_->CanFocus())
            activeControl_->SetFocus();
        else
            SelectNext(nullptr, true);
    }
    return Route::Handled;
}

// Tab moves the focus (not with Ctrl), Enter goes to the focused control;
// no other key is the form's.
Route TForm::OnDialogKey(TMessage& msg) {
    switch (msg.WParam) {
    case VK_TAB:
        if (GetKeyState(VK_CONTROL) < 0)
            break;
        SelectNext(activeControl_, GetKeyState(VK_SHIFT) >= 0);
        // A result of 1 marks Tab as used; Ctrl+Tab leaves the result as it was.
        msg.Result = 1;
        break;
    case VK_RETURN:
        if (activeControl_)
            msg.Result = activeControl_->Perform(CM_DIALOGKEY, msg.WParam, msg.LParam);
        break;
    default:
        break;
    }
    return Route::Handled;
}

// Moved to a monitor of another scale: the suggested rectangle, then the
// layout for the new scale, as at the first showing.
Route TForm::OnDpiChanged(int dpi, const RECT* suggested, LRESULT& result) {
    if (suggested)
        SetWindowPos(Handle(), nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    // The form is marked as scaled, so its first showing does not scale it a second time.
    scaledForWindow_ = true;
    ScaleForDpi(dpi);
    result = 0;
    return Route::Handled;
}

Route TForm::OnMenuChanged() {
    // Attaches the menu's current handle again and redraws the bar; the message counts as handled
    // even without a menu.
    if (HandleAllocated() && menu_) {
        ::SetMenu(Handle(), menu_->Handle());
        DrawMenuBar(Handle());
    }
    return Route::Handled;
}
