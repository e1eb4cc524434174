// TApplication: the hidden window that owns the forms, the message loop with
// its OnMessage hook, and the default error report. TScreen lists the forms.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Component.h"
#include "ui/Font.h"

class TForm;

class TApplication : public TComponent {
public:
    // Sets the global Application; one per process.
    TApplication();
    ~TApplication() override;
    std::wstring ClassName() const override { return L"TApplication"; }

    // Asks for COM on this thread as a single-threaded apartment (undone at
    // destruction). It starts at the first UseCom, not here: loading COM is
    // a good part of the start-up, and the first paint needs none of it.
    void Initialize();
    // Starts COM if Initialize asked for it and it has not started yet. Code
    // that may call COM before the first paint has ended calls it first.
    void UseCom();
    HWND Handle() const { return handle_; }
    const std::wstring& Title() const { return title_; }
    void SetTitle(const std::wstring& title);

    // Constructs a form owned by the application and runs its OnCreate.
    // The first form created becomes the main form.
    template <typename T> void CreateForm(T*& ref) {
        ref = new T(this);
        AfterFormConstruction(ref);
    }
    TForm* MainForm() const { return mainForm_; }

    // Sees every queued message before dispatch; set Handled to stop it.
    std::function<void(MSG& Msg, bool& Handled)> OnMessage;
    int HintPause = 500;
    int HintHidePause = 2500;

    // Shows the main form and runs the loop until Terminate or WM_QUIT.
    void Run();
    // Handles every waiting message, then returns.
    void ProcessMessages();
    // Handles one message, waiting for it when none is queued.
    void HandleMessage();
    void Terminate();
    bool Terminated() const { return terminated_; }

    // The default error report for the exception being handled (call inside
    // a catch block): message box captioned Title, stop icon.
    void HandleException();
    void ShowException(const std::wstring& message);
    // The text shown for an error message: "." added when the last
    // character's code is above '.'.
    static std::wstring ErrorReportText(const std::wstring& message);

private:
    friend class TForm;
    void AfterFormConstruction(TForm* form);
    void FormDestroyed(TForm* form);
    bool ProcessMessage(MSG& msg);
    bool IsKeyMsg(MSG& msg);
    void ShowOwnerWindow();
    static LRESULT CALLBACK AppWndProc(HWND, UINT, WPARAM, LPARAM);

    HWND handle_ = nullptr;
    std::wstring title_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    bool comWanted_ = false;
    bool comInitialized_ = false;
};

class TScreen {
public:
    TScreen();
    ~TScreen();
    const std::vector<TForm*>& Forms() const { return forms_; }
    int FormCount() const { return static_cast<int>(forms_.size()); }
    // The form of the active window, or nullptr.
    TForm* ActiveForm() const;

    // The system's menu and window caption fonts (non-client metrics),
    // read on first use; a default font when the system gives none.
    TFont& MenuFont();
    TFont& CaptionFont();
    // Reads both again, after the user changed them.
    void RefreshFonts();

private:
    friend class TForm;
    std::vector<TForm*> forms_;
    std::unique_ptr<TFont> menuFont_;
    std::unique_ptr<TFont> captionFont_;
};

extern TApplication* Application;
extern TScreen* Screen;

namespace ui {
// Runs f; an exception goes to the default error report instead of
// crossing into Windows. Every callback from the system goes through this.
template <typename F> void Guarded(F&& f) noexcept {
    try {
        f();
    } catch (...) {
        if (Application)
            Application->HandleException();
    }
}
// As Guarded, for callbacks that answer: an exception gives `fallback`.
template <typename F> LRESULT GuardedResult(F&& f, LRESULT fallback = 0) noexcept {
    try {
        return f();
    } catch (...) {
        if (Application)
            Application->HandleException();
        return fallback;
    }
}
} // namespace ui
