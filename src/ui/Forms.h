// TForm: a top-level window owned by the application window.
#pragma once

#include <functional>
#include <string>

#include "ui/Application.h"
#include "ui/Control.h"

class TMainMenu;

namespace ui {
// The window's DPI: its monitor's where the system tells it, else the screen's.
int WindowDpi(HWND window);
// A system metric (SM_CYMENU, ...) at `dpi`: the system's own value at its
// DPI, else its value for that DPI where the system can tell, else scaled.
int MetricForDpi(int index, int dpi);
} // namespace ui

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TPosition { poDesigned, poScreenCenter };

inline constexpr int mrNone = 0;
inline constexpr int mrOk = IDOK;
inline constexpr int mrCancel = IDCANCEL;

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;
    std::wstring ClassName() const override { return L"TForm"; }
    void GetProperties(TPropList& props) override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    std::function<void(TObject* Sender, TCloseAction& Action)> OnClose;

    // Set before the window is created (in the constructor).
    TFormBorderStyle BorderStyle = bsSizeable;
    bool BorderIconMinimize = true;
    bool BorderIconMaximize = true;
    TPosition Position = poDesigned;

    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    void SetClientSize(int width, int height);

    // The display scale the form is laid out for; 96 until it is first shown.
    int Dpi() const { return dpi_; }
    // Lays the form out for `dpi`: every control, font and the client size
    // scaled from the current scale, after the owned components are told. Runs
    // at the first showing (with the window's DPI) and at WM_DPICHANGED.
    void ScaleForDpi(int dpi);
    void ChangeScale(int m, int d) override;

    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu);

    void SetVisible(bool visible) override;
    // Runs OnClose; the main form ends the application, others hide.
    void Close();
    // Shows the form with every other form disabled until it closes.
    int ShowModal();
    int ModalResult = mrNone;

    TWinControl* ActiveControl() const { return activeControl_; }
    // Moves the focus to the next (or previous) control in tab order.
    void SelectNext(TWinControl* current, bool forward);

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWindowHandle() override;
    void WndProc(TMessage& msg) override;
    virtual void DoCreate();
    virtual void DoShow();

private:
    friend class TApplication;
    friend class TWinControl;
    void FocusChanged(TWinControl* control);
    Route OnCloseRequest();
    Route OnMenuCommand(WORD id, WORD code, LPARAM control);
    Route OnActivate(TMessage& msg);
    Route OnDialogKey(TMessage& msg);
    Route OnDpiChanged(int dpi, const RECT* suggested, LRESULT& result);
    Route OnMenuChanged();
    void ApplyClientSize();
    void Center();
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    bool centered_ = false;
    bool scaledForWindow_ = false;
    int dpi_ = 96;
    TMainMenu* menu_ = nullptr;
    TWinControl* activeControl_ = nullptr;
    bool modal_ = false;
};
