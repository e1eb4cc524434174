// The form skin's life: attach, performing the skinning, fitting the
// window to the frame, re-applying and detaching.
#include "skin/paint/WinSkinForm.h"

#include <algorithm>

#include "skin/paint/WinSkinMenu.h"
#include "skin/paint/WinSubClass.h"
#include "skin/win32/SkinManage.h"
#include "ui/Application.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/Menus.h"

namespace skin {

// The new form skin is not attached to any window until one of its InitSkin overloads runs.
std::unique_ptr<TFormSkinBase> CreateWinSkinForm() {
    return std::make_unique<TWinSkinForm>();
}

// Finds the form skin by the subclass procedure it installed; the cast holds only because that
// procedure is instantiated for TWinSkinForm.
TWinSkinForm* TWinSkinForm::FromWindow(HWND wnd) {
    return static_cast<TWinSkinForm*>(ui::WindowSubclass::TargetOf(wnd, &ui::SubclassProc<TWinSkinForm>));
}

TWinSkinForm::TWinSkinForm() {
    doubleClickTime_ = GetDoubleClickTime();
}

TWinSkinForm::~TWinSkinForm() {
    // Still attached here only when the manager frees us because the form
    // is being destroyed (otherwise it detaches before it frees): the form's
    // own part is gone and its window is about to go, so nothing of it is
    // put back.
    if (attached_) {
        form_ = nullptr; // only its control part, which holds the hook, is left
        Detach(true);
    }
    // Destroyed after Detach, which has already disabled it.
    timer_.reset();
}

// Uses the A or W call matching the window's character set; unicode_ is set in AttachWindow before
// ReadStyles first calls this.
LONG_PTR TWinSkinForm::GetLong(int index) const {
    return unicode_ ? GetWindowLongPtrW(hwnd, index) : GetWindowLongPtrA(hwnd, index);
}

void TWinSkinForm::SetLong(int index, LONG_PTR value) const {
    if (unicode_)
        SetWindowLongPtrW(hwnd, index, value);
    else
        SetWindowLongPtrA(hwnd, index, value);
}

LRESULT TWinSkinForm::CallPrev(UINT msg, WPARAM wParam, LPARAM lParam) {
    return subclass_.CallPrevious(msg, wParam, lParam);
}

LRESULT TWinSkinForm::SubclassMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return WindowProc(msg, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Attaching

void TWinSkinForm::InitSkin(TSkinData* data, TWinControl* control) {
    // Null for a non-form control, which then gets the frame skin but no colour change or
    // WindowProc hook.
    form_ = dynamic_cast<TForm*>(control);
    if (data->OnBeforeSkinForm)
        data->OnBeforeSkinForm(control, hwnd, WindowClass);
    AttachWindow(data);
    if (!form_)
        return;
    // Needs AttachWindow to have decided frameSkinned_ first.
    if (frameSkinned_)
        HookForm();
    // The colour before skinning is recorded so Detach can give it back.
    colourBefore_ = form_->Color();
    colourRecorded_ = true;
    form_->SetColor(data->SkinColour(kSkinButtonFace));
}

void TWinSkinForm::InitSkin(TSkinData* data) { AttachWindow(data); }

void TWinSkinForm::ReadStyles() {
    style_ = static_cast<LONG>(GetLong(GWL_STYLE));
    const auto ex = static_cast<LONG>(GetLong(GWL_EXSTYLE));
    rtl_ = (ex & WS_EX_LEFTSCROLLBAR) != 0;
    child_ = (style_ & WS_CHILD) != 0;
    sizeable_ = (style_ & WS_THICKFRAME) != 0;
    owner_ = GetWindow(hwnd, GW_OWNER);
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    WindowClass = name;
    dialogClass_ = WindowClass == L"#32770" || WindowClass == L"TMessageForm";

    TSkinManage* manager = TSkinManage::Instance();
    // True only on an NT-family system with major version 5 or above and minor version 0, for an
    // app window or an unowned window that is not an MDI child; it goes to CapabilitiesOf.
    const bool keepSystemMenuStyle =
        manager && manager->NtFamily() && manager->MajorVersion() >= 5 &&
        manager->MinorVersion() == 0 &&
        ((ex & WS_EX_APPWINDOW) || (!owner_ && !(ex & WS_EX_MDICHILD)));
    caps_ = static_cast<int>(CapabilitiesOf(static_cast<uint32_t>(style_), static_cast<uint32_t>(ex),
                                            GetSystemMenu(hwnd, FALSE) != nullptr,
                                            keepSystemMenuStyle));

    mdi_ = TMdiRole::None;
    // An MDI child is known by its extended style, an MDI frame by having an MDIClient child
    // window.
    if (ex & WS_EX_MDICHILD)
        mdi_ = TMdiRole::Child;
    else if (FindWindowExW(hwnd, nullptr, L"MDIClient", nullptr))
        mdi_ = TMdiRole::Frame;

    border_ = BorderKindOf(static_cast<uint32_t>(style_), static_cast<uint32_t>(ex), dialogClass_);
    RefreshShowState();
}

void TWinSkinForm::RefreshShowState() {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    // show_ stays as it was when the placement cannot be read; an iconic window counts as
    // minimized whatever showCmd says.
    if (!GetWindowPlacement(hwnd, &wp))
        return;
    show_ = IsIconic(hwnd) ? TShowState::Minimized : ShowStateOf(wp.showCmd);
}

// A second call does nothing. The order matters: unicode_ before ReadStyles, ReadStyles before the
// MDI-child and hiding checks, and the client size is taken before the subclass is installed, so
// it is the platform's client area.
void TWinSkinForm::AttachWindow(TSkinData* data) {
    if (attached_)
        return;
    TSkinManage* manager = TSkinManage::Instance();
    if (manager)
        manager->MarkStarted();
    data_ = data;
    timer_ = std::make_unique<TTimer>(nullptr);
    timer_->SetEnabled(false);
    timer_->SetInterval(kHoverTickMs);
    timer_->OnTimer = [this](TObject*) { TimerTick(); };

    // The frame is skinned only when the skin's controls include xcMainMenu; an MDI child loses it
    // again under xoMDIChildBorder.
    frameSkinned_ = data->SkinControls.Has(xcMainMenu);
    unicode_ = IsWindowUnicode(hwnd) != FALSE;
    ReadStyles();
    if (mdi_ == TMdiRole::Child && data->Options.Has(xoMDIChildBorder))
        frameSkinned_ = false;
    if (manager && manager->Scanning() && !child_ && frameSkinned_ && border_ != TBorderKind::None &&
        (GetLong(GWL_STYLE) & WS_VISIBLE)) {
        // Cleared through the style long, so no hide message is sent; ShowAgainIfHidden sets it
        // back the same way.
        SetLong(GWL_STYLE, GetLong(GWL_STYLE) & ~static_cast<LONG_PTR>(WS_VISIBLE));
        // The manager's walk is over before the post-skin message comes, so
        // the window itself remembers to be shown again.
        hiddenUntilSkinned_ = true;
    }

    RECT client;
    GetClientRect(hwnd, &client);
    clientAtAttach_ = SIZE{client.right, client.bottom};
    subclass_.Install(hwnd, &ui::SubclassProc<TWinSkinForm>, this, unicode_);
    attached_ = true;

    // A skinned frame reads the window's menu into a skinned bar (not for MDI children) and builds
    // metrics and buttons, leaving life_ for PerformSkinning; otherwise the window counts as
    // skinned at once.
    if (frameSkinned_) {
        if (GetMenu(hwnd) && mdi_ != TMdiRole::Child) {
            menuBefore_ = GetMenu(hwnd);
            menuBar_ = std::make_unique<TWinSkinMenu>(*this, form_ ? form_->Menu() : nullptr);
            // FitToFrame adds this band to the frame height.
            menuHeight_ = GetSystemMetrics(SM_CYMENU);
            menuBar_->ReadMenu(menuBefore_);
        }
        ComputeMetrics();
        RebuildButtons();
    } else {
        life_ = flSkinned;
    }
}

// Keeps the form's previous WindowProc so UnhookForm can put it back; a second call does nothing.
void TWinSkinForm::HookForm() {
    if (formHooked_ || !form_)
        return;
    hookedControl_ = form_;
    prevFormProc_ = hookedControl_->WindowProc;
    hookedControl_->WindowProc = [this](TMessage& msg) { FormMessage(msg); };
    formHooked_ = true;
}

void TWinSkinForm::UnhookForm() {
    if (!formHooked_ || !hookedControl_)
        return;
    hookedControl_->WindowProc = prevFormProc_;
    prevFormProc_ = nullptr;
    hookedControl_ = nullptr;
    formHooked_ = false;
}

// ---------------------------------------------------------------------------
// Performing the skinning

void TWinSkinForm::PerformSkinning() {
    sysMenu_ = GetSystemMenu(hwnd, FALSE);
    BuildIconBitmap();
    RECT wr, cr;
    GetWindowRect(hwnd, &wr);
    GetClientRect(hwnd, &cr);
    // The platform's non-client size, kept so Detach can give it back: window 416x338 with client
    // 400x300 gives 16 and 38, less a 20-pixel menu band gives 18.
    initialW_ = (wr.right - wr.left) - cr.right;
    initialH_ = (wr.bottom - wr.top) - cr.bottom;
    if (menuBar_ && GetMenu(hwnd)) {
        // The platform's menu band is part of the client-to-window difference.
        initialH_ -= ui::MetricForDpi(SM_CYMENU, data_->Dpi());
    }
    TSkinManage* manager = TSkinManage::Instance();
    if (manager)
        manager->EndScanning();
    ShowAgainIfHidden();
    SkinControls();
    // Only a frame not yet skinned is fitted: a normal MDI child is fitted and given a region, a
    // maximized one is left to the MDI client by message; a top-level bordered window that is not
    // minimized is fitted, and when maximized only has its frame recalculated instead of a region.
    if (life_ != flSkinned && frameSkinned_) {
        RefreshShowState();
        if (mdi_ == TMdiRole::Child) {
            if (show_ == TShowState::Normal) {
                life_ = flFitting;
                // With keepClient false and life_ not flReapplying, a form is fitted to the client
                // size recorded at attach.
                FitToFrame(false);
                life_ = flSkinned;
                BuildRegion();
            } else if (show_ == TShowState::Maximized && manager && manager->MdiClient()) {
                PostMessageW(manager->MdiClient(), WM_SKIN_MDICAPTION, reinterpret_cast<WPARAM>(hwnd), 0);
            }
        } else if (!child_ && border_ != TBorderKind::None && show_ != TShowState::Minimized) {
            life_ = flFitting;
            FitToFrame(false);
            life_ = flSkinned;
            if (show_ == TShowState::Maximized)
                SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                             SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
            else
                BuildRegion();
        }
    }
    // Sent, not posted, so the post-skin handler has run before OnAfterSkinForm.
    SendMessageW(hwnd, WM_SKIN_AFTERSKIN, 0, kSkinSignature);
    if (data_->OnAfterSkinForm)
        data_->OnAfterSkinForm(form_, hwnd, WindowClass);
    life_ = flSkinned;
    active_ = GetActiveWindow() == hwnd;
    // The hover timer runs only while the window is active.
    timer_->SetEnabled(active_);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
}

void TWinSkinForm::ShowAgainIfHidden() {
    if (!hiddenUntilSkinned_)
        return;
    hiddenUntilSkinned_ = false;
    if (IsWindow(hwnd) && !(GetLong(GWL_STYLE) & WS_VISIBLE))
        SetLong(GWL_STYLE, GetLong(GWL_STYLE) | WS_VISIBLE);
}

// New size is client plus skin borders, plus the menu band unless an MDI child: client 400x300
// with sides 4 and 4, title 30, bottom 4 and menu 20 gives 408x354. A maximized window keeps its
// size.
void TWinSkinForm::FitToFrame(bool keepClient) {
    if (border_ == TBorderKind::None)
        return;
    if (show_ == TShowState::Maximized) {
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        return;
    }
    // A form's first fitting keeps the client area it had when the skin came
    // (the platform's menu band was outside it); a dialog may still have
    // been sizing itself then, so it and later fittings take the current one.
    int cw, ch;
    if (!keepClient && life_ != flReapplying && form_ && !dialogClass_) {
        cw = clientAtAttach_.cx;
        ch = clientAtAttach_.cy;
    } else {
        RECT cr;
        GetClientRect(hwnd, &cr);
        cw = cr.right;
        ch = cr.bottom;
    }
    int w = cw + left_ + right_;
    const int h = ch + title_ + bottom_ + (mdi_ == TMdiRole::Child ? 0 : menuHeight_);
    // A dialog too narrow for its title widens to the title's side widths plus the text, and each
    // child moves right by half the growth: need 300 on a 260 window moves children by 20.
    if (dialogClass_ && data_) {
        const std::wstring text = TitleText();
        SIZE size{};
        {
            const ui::WindowDC dc(hwnd);
            const ui::SelectObjectScope font(dc.get(), data_->CaptionFont());
            GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
        }
        const TDataSkinTitle& t = *data_->Skin().Title;
        const int need = t.LeftWidth + size.cx + t.RightWidth;
        if (need > w) {
            const int shift = (need - w) / 2;
            w = need;
            for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                RECT r;
                GetWindowRect(c, &r);
                // Screen to the dialog's client coordinates, which SetWindowPos takes for child
                // windows.
                MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
                SetWindowPos(c, nullptr, r.left + shift, r.top, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER |
                                 SWP_NOSENDCHANGING);
            }
        }
    }
    SetWindowPos(hwnd, nullptr, 0, 0, w, h,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TWinSkinForm::ReloadSkin() {
    if (!data_ || data_->SkinNotLoaded())
        return;
    // Cleared because RebuildButtons may replace the button it points to; the region size goes
    // back to -1 as in Detach.
    hot_ = nullptr;
    regionW_ = regionH_ = -1;
    if (frameSkinned_) {
        ComputeMetrics();
        RebuildButtons();
    }
}

void TWinSkinForm::Reapply() {
    if (!attached_)
        return;
    if (form_)
        form_->SetColor(data_->SkinColour(kSkinButtonFace));
    // flReapplying makes FitToFrame use the current client area.
    life_ = flReapplying;
    for (auto& skin : controlSkins_)
        skin->Refresh();
    SkinControls();
    if (frameSkinned_ && form_) {
        FitToFrame(true);
        BuildRegion();
        // One pixel taller and back, so the form lays out its controls again.
        RECT wr;
        GetWindowRect(hwnd, &wr);
        const int w = wr.right - wr.left, h = wr.bottom - wr.top;
        const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
        SetWindowPos(hwnd, nullptr, 0, 0, w, h + 1, flags);
        SetWindowPos(hwnd, nullptr, 0, 0, w, h, flags);
    } else if (frameSkinned_) {
        FitToFrame(true);
        BuildRegion();
    }
    SendMessageW(hwnd, WM_SKIN_AFTERSKIN, 0, kSkinSignature);
    if (data_->OnAfterSkinForm)
        data_->OnAfterSkinForm(form_, hwnd, WindowClass);
    life_ = flSkinned;
}

void TWinSkinForm::Repaint() {
    if (!attached_)
        return;
    PaintFrame();
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void TWinSkinForm::Unskin() {
    // A window already gone or being destroyed is treated as destruction, so nothing of it is put
    // back.
    if (attached_)
        Detach(!IsWindow(hwnd) || life_ == flDestroying);
}

// First, for any window: stop the timer and popup, unhook the form, restore visibility, remove the
// subclass, free the control skins. Then, only for a live skinned frame: colour, system-menu
// style, menu, size, region and caption state.
void TWinSkinForm::Detach(bool destroying) {
    if (!attached_)
        return;
    if (timer_)
        timer_->SetEnabled(false);
    sysPopup_.reset();
    UnhookForm();
    if (!destroying)
        ShowAgainIfHidden();
    subclass_.Remove();
    attached_ = false;
    FreeControlSkins(destroying);
    if (!frameSkinned_ || !IsWindow(hwnd))
        return;
    if (form_ && colourRecorded_ && !destroying)
        form_->SetColor(colourBefore_);
    // WS_SYSMENU goes back on when the window's capabilities include a system menu.
    if (caps_ & wcSystemMenu)
        SetLong(GWL_STYLE, GetLong(GWL_STYLE) | WS_SYSMENU);
    if (menuBar_) {
        // The skinned bar's current menu, else the original one, but a form's own menu object
        // takes precedence.
        HMENU menu = menuBar_->MenuHandle() ? menuBar_->MenuHandle() : menuBefore_;
        if (form_ && form_->Menu())
            menu = form_->Menu()->Handle();
        menuBar_.reset();
        if (!destroying && menu && IsMenu(menu))
            SetMenu(hwnd, menu);
    }
    // Shrinks by how much the skin borders exceed the platform's recorded ones: a 408-wide window
    // with skin sides totalling 8 and initialW 16 becomes 416.
    if (!destroying && (!child_ || mdi_ == TMdiRole::Child) && life_ != flNotSkinned) {
        RECT wr;
        GetWindowRect(hwnd, &wr);
        const int w = (wr.right - wr.left) - (left_ + right_ - initialW_);
        const int h = (wr.bottom - wr.top) - (title_ + bottom_ - initialH_);
        SetWindowPos(hwnd, nullptr, 0, 0, w, h,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    // A window on its way out takes its region with it; taking it away
    // first would only flash the corners.
    if (!destroying)
        SetWindowRgn(hwnd, nullptr, TRUE);
    region_.reset();
    regionW_ = regionH_ = -1;
    // The platform never saw the activations the skin answered: its caption
    // would come back drawn as it was when the skin came.
    if (!destroying && life_ != flNotSkinned && mdi_ != TMdiRole::Child)
        SendMessageW(hwnd, WM_NCACTIVATE, GetActiveWindow() == hwnd, 0);
    life_ = flNotSkinned;
}

} // namespace skin
