/*
 * Creates the hidden owner window, runs the message loop and turns exceptions into message boxes.
 * The constructor sets the global Application and registers the window class before creating the
 * window. Each queued message passes OnMessage first, then IsKeyMsg, which can route dialog keys
 * to the form. Only unclaimed messages are translated and dispatched. AppWndProc answers only for
 * the owner window: it forwards closing and focus to the main form and owner-drawn menu messages
 * to the menu code.
 */
#include "ui/Application.h"

#include <commctrl.h>
#include <objbase.h>

#include <algorithm>

#include "ui/Forms.h"
#include "ui/Menus.h"
#include "ui/WindowClass.h"

// Cleared by the destructor only while it still points to that object.
TApplication* Application = nullptr;
namespace {
TScreen screenInstance;
}
TScreen* Screen = &screenInstance;

TApplication::TApplication() : TComponent(nullptr) {
    Application = this;
    // Registers the common control classes before any form creates one of them.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = AppWndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = LoadIconW(wc.hInstance, L"MAINICON");
    wc.hIconSm = static_cast<HICON>(LoadImageW(wc.hInstance, L"MAINICON", IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    wc.lpszClassName = L"TApplication";
    RegisterClassExW(&wc); // a second application object finds it registered
    // A zero-sized captioned window: it carries the taskbar button and owns the forms.
    handle_ = CreateWindowExW(0, L"TApplication", L"",
                              WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU |
                                  WS_MINIMIZEBOX,
                              GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2,
                              0, 0, nullptr, nullptr, wc.hInstance, nullptr);
}

TApplication::~TApplication() {
    // Owned components, forms among them, are destroyed while the owner window still exists.
    DestroyComponents();
    if (handle_)
        DestroyWindow(handle_);
    // S_FALSE also counts as success, and it needs its own CoUninitialize.
    if (comInitialized_)
        CoUninitialize();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize() { comWanted_ = true; }

void TApplication::UseCom() {
    // Initialize then two UseCom calls start COM once. If CoInitializeEx fails, comInitialized_
    // stays false and the next UseCom tries again.
    if (comWanted_ && !comInitialized_)
        comInitialized_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

void TApplication::SetTitle(const std::wstring& title) {
    title_ = title;
    if (handle_)
        SetWindowTextW(handle_, title.c_str());
}

void TApplication::AfterFormConstruction(TForm* form) { form->DoCreate(); }

void TApplication::FormDestroyed(TForm* form) {
    if (mainForm_ == form)
        mainForm_ = nullptr;
}

void TApplication::ShowOwnerWindow() {
    // The window keeps its zero size and position and takes no activation, so only its taskbar
    // button appears.
    if (handle_ && !IsWindowVisible(handle_))
        SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

void TApplication::Run() {
    if (mainForm_)
        ui::Guarded([this] { mainForm_->Show(); });
    // Terminate only posts WM_QUIT, so messages queued before it are still handled before
    // terminated_ becomes true.
    while (!terminated_)
        HandleMessage();
}

void TApplication::ProcessMessages() {
    MSG msg;
    while (ProcessMessage(msg)) {
    }
}

void TApplication::HandleMessage() {
    MSG msg;
    if (!ProcessMessage(msg) && !terminated_)
        WaitMessage();
}

void TApplication::Terminate() {
    PostQuitMessage(0);
}

bool TApplication::ProcessMessage(MSG& msg) {
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    // WM_QUIT is never dispatched. Returning true keeps ProcessMessages draining whatever follows
    // it.
    if (msg.message == WM_QUIT) {
        terminated_ = true;
        return true;
    }
    bool handled = false;
    if (OnMessage)
        ui::Guarded([&] { OnMessage(msg, handled); });
    // A key that the form claims is not translated either, so no WM_CHAR follows it.
    if (!handled && !IsKeyMsg(msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

// Tab, arrows and Alt+letter reach the form as CM_DIALOGKEY / CM_DIALOGCHAR
// unless the focused control wants them itself.
bool TApplication::IsKeyMsg(MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSCHAR)
        return false;
    // GA_ROOT maps a child control to its top-level form. A disabled form, for example one behind
    // a modal dialog, gets no dialog keys.
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    auto form = dynamic_cast<TForm*>(ui::FindControl(root));
    if (!form || !IsWindowEnabled(root))
        return false;
    bool result = false;
    ui::Guarded([&] {
        if (msg.message == WM_SYSCHAR) {
            result = form->Perform(CM_DIALOGCHAR, msg.wParam, msg.lParam) != 0;
            return;
        }
        LRESULT mask = 0;
        // Example: Tab in a control that answers DLGC_WANTTAB gives code & mask nonzero, so the
        // control keeps the key. Letters hit default, and result stays false.
        switch (msg.wParam) {
        case VK_TAB:
            mask = DLGC_WANTTAB;
            break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            mask = DLGC_WANTARROWS;
            break;
        case VK_RETURN:
        case VK_ESCAPE:
            mask = DLGC_WANTALLKEYS;
            break;
        default:
            return;
        }
        // By convention, lParam points at the message, so the control can judge the exact key.
        LRESULT code = SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam,
                                    reinterpret_cast<LPARAM>(&msg));
        if (code & mask)
            return;
        result = form->Perform(CM_DIALOGKEY, msg.wParam, msg.lParam) != 0;
    });
    return result;
}

void TApplication::HandleException() {
    // The outer catch swallows failures in text conversion or ShowException, so nothing escapes
    // into a Guarded caller.
    try {
        std::wstring text;
        try {
            throw;
        } catch (const Exception& e) {
            text = e.Message();
        } catch (const std::exception& e) {
            text = ui::Utf8ToWide(e.what());
        } catch (...) {
            text = L"Unexpected error";
        }
        ShowException(text);
    } catch (...) {
        // Reporting must not fail in turn: nothing more can be done.
    }
}

std::wstring TApplication::ErrorReportText(const std::wstring& message) {
    // "Disk full" ends in 'l', above '.', and becomes "Disk full."; "Done!" ends in '!', below
    // '.', and stays as it is.
    if (!message.empty() && message.back() > L'.')
        return message + L".";
    return message;
}

void TApplication::ShowException(const std::wstring& message) {
    MessageBoxW(GetActiveWindow(), ErrorReportText(message).c_str(), title_.c_str(),
                MB_OK | MB_ICONSTOP);
}

LRESULT CALLBACK TApplication::AppWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    bool done = false;
    ui::Guarded([&] {
        // During CreateWindowExW handle_ is still null, so the creation messages go to
        // DefWindowProcW.
        if (!Application || Application->handle_ != wnd)
            return;
        switch (msg) {
        case WM_CLOSE:
            if (Application->mainForm_)
                Application->mainForm_->Close();
            // Handled even without a main form, so DefWindowProcW never destroys the owner window.
            done = true;
            break;
        case WM_SETFOCUS:
            // The taskbar button activates this window: pass it on to the main form.
            if (auto f = Application->mainForm_; f && f->HandleAllocated() && f->Visible()) {
                ::SetFocus(f->Handle());
                done = true;
            }
            break;
        case WM_MEASUREITEM:
        case WM_DRAWITEM:
            // Popup menus are tracked with this window as their owner.
            done = ui::DispatchMenuItemMessage(msg, lParam, result) == Route::Handled;
            break;
        default:
            break;
        }
    });
    return done ? result : DefWindowProcW(wnd, msg, wParam, lParam);
}

TForm* TScreen::ActiveForm() const {
    HWND active = GetActiveWindow();
    // Returns nullptr when the active window is the owner window or belongs to another thread.
    for (auto f : forms_)
        if (f->HandleAllocated() && f->Handle() == active)
            return f;
    return nullptr;
}
