// The form skin's life: attach, the window procedure, performing the
// skinning, fitting the window to the frame, re-applying and detaching.
#include "skin/paint/WinSkinForm.h"

#include <algorithm>

#include <windowsx.h>

#include "skin/paint/WinSkinMenu.h"
#include "skin/paint/WinSubClass.h"
#include "skin/win32/SkinManage.h"
#include "ui/Application.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/Menus.h"

namespace skin {

namespace {

LRESULT CALLBACK FormSkinProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return ui::WindowSubclass::Dispatch(&FormSkinProc, wnd, msg, wParam, lParam);
}

} // namespace

TFormSkinBase* CreateWinSkinForm(TComponent* owner) { return new TWinSkinForm(owner); }

TWinSkinForm* TWinSkinForm::FromWindow(HWND wnd) {
    return static_cast<TWinSkinForm*>(ui::WindowSubclass::TargetOf(wnd, &FormSkinProc));
}

TWinSkinForm::TWinSkinForm(TComponent* owner) : TFormSkinBase(owner) {
    doubleClickTime_ = GetDoubleClickTime();
}

TWinSkinForm::~TWinSkinForm() {
    if (attached_)
        Detach(life_ == flDestroying || !IsWindow(hwnd));
    timer_.reset();
    if (TSkinManage* manager = TSkinManage::Instance())
        manager->RemoveForm(this);
}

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
    form_ = dynamic_cast<TForm*>(control);
    if (data->OnBeforeSkinForm)
        data->OnBeforeSkinForm(control, hwnd, WindowClass);
    AttachWindow(data);
    if (!form_)
        return;
    if (frameSkinned_)
        HookForm();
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
    const bool keepSystemMenuStyle =
        manager && manager->NtFamily() && manager->MajorVersion() >= 5 &&
        manager->MinorVersion() == 0 &&
        ((ex & WS_EX_APPWINDOW) || (!owner_ && !(ex & WS_EX_MDICHILD)));
    caps_ = static_cast<int>(CapabilitiesOf(static_cast<uint32_t>(style_), static_cast<uint32_t>(ex),
                                            GetSystemMenu(hwnd, FALSE) != nullptr,
                                            keepSystemMenuStyle));

    mdi_ = TMdiRole::None;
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
    if (!GetWindowPlacement(hwnd, &wp))
        return;
    show_ = IsIconic(hwnd) ? TShowState::Minimized : ShowStateOf(wp.showCmd);
}

void TWinSkinForm::AttachWindow(TSkinData* data) {
    if (attached_)
        return;
    TSkinManage* manager = TSkinManage::Instance();
    if (manager)
        manager->State = TManagerState::Started;
    data_ = data;
    timer_ = std::make_unique<TTimer>(nullptr);
    timer_->SetEnabled(false);
    timer_->SetInterval(kHoverTickMs);
    timer_->OnTimer = [this](TObject*) { TimerTick(); };

    frameSkinned_ = data->SkinControls.Has(xcMainMenu);
    unicode_ = IsWindowUnicode(hwnd) != FALSE;
    ReadStyles();
    if (mdi_ == TMdiRole::Child && data->Options.Has(xoMDIChildBorder))
        frameSkinned_ = false;
    if (manager && manager->Scanning && !child_ && frameSkinned_ && border_ != TBorderKind::None)
        SetLong(GWL_STYLE, GetLong(GWL_STYLE) & ~static_cast<LONG_PTR>(WS_VISIBLE));

    RECT client;
    GetClientRect(hwnd, &client);
    clientAtAttach_ = SIZE{client.right, client.bottom};
    subclass_.Install(hwnd, &FormSkinProc, this, unicode_);
    attached_ = true;

    if (frameSkinned_) {
        if (GetMenu(hwnd) && mdi_ != TMdiRole::Child) {
            menuBefore_ = GetMenu(hwnd);
            menuBar_ = std::make_unique<TWinSkinMenu>(*this, form_ ? form_->Menu() : nullptr);
            menuHeight_ = GetSystemMetrics(SM_CYMENU);
            menuBar_->ReadMenu(menuBefore_);
        }
        ComputeMetrics();
        RebuildButtons();
    } else {
        life_ = flSkinned;
    }
}

void TWinSkinForm::HookForm() {
    if (formHooked_ || !form_)
        return;
    prevFormProc_ = form_->WindowProc;
    form_->WindowProc = [this](TMessage& msg) { FormMessage(msg); };
    formHooked_ = true;
}

void TWinSkinForm::UnhookForm() {
    if (!formHooked_ || !form_)
        return;
    form_->WindowProc = prevFormProc_;
    prevFormProc_ = nullptr;
    formHooked_ = false;
}

void TWinSkinForm::FormMessage(TMessage& msg) {
    // The dispatcher may be replaced while this runs: keep our own copy.
    TWndMethod saved = prevFormProc_;
    auto passOn = [&] {
        if (saved)
            saved(msg);
    };
    switch (msg.Msg) {
    case WM_SETTEXT:
        if (IsWindowVisible(hwnd)) {
            passOn();
            if (show_ == TShowState::Minimized)
                PaintFrame();
            else if (show_ == TShowState::Normal || mdi_ != TMdiRole::Child)
                SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        } else {
            passOn();
        }
        return;
    case WM_SKIN_REAPPLY:
        Reapply();
        return;
    case CM_WINDOWSCREATED:
        // Controls whose windows waited (a page shown for the first time):
        // skinned now, before anything can look at them. Until the first
        // skinning, that walk finds them anyway.
        passOn();
        if (life_ == flSkinned)
            SkinControls();
        return;
    case WM_SKIN_FRAMEPAINT:
        if (msg.LParam == kSkinSignature) {
            if (msg.WParam)
                PaintFrame(reinterpret_cast<HDC>(msg.WParam));
            msg.Result = kSkinSignature;
            return;
        }
        break;
    case WM_SKIN_PROBE:
        msg.Result = msg.LParam == kSkinSignature ? kSkinSignature : 1;
        return;
    case CM_MENUCHANGED: {
        // The framework puts the platform menu back; the skinned bar takes it.
        passOn();
        if (HMENU menu = GetMenu(hwnd)) {
            if (menuBar_ && data_->MenuUpdate)
                menuBar_->ReadMenu(menu);
            SetMenu(hwnd, nullptr);
            PaintFrame();
        }
        return;
    }
    case CM_DIALOGCHAR:
        passOn();
        if (!msg.Result && menuBar_ && menuBar_->DialogChar(msg.WParam, msg.LParam))
            msg.Result = 1;
        return;
    default:
        break;
    }
    passOn();
}

// ---------------------------------------------------------------------------
// Performing the skinning

void TWinSkinForm::PerformSkinning() {
    sysMenu_ = GetSystemMenu(hwnd, FALSE);
    BuildIconBitmap();
    RECT wr, cr;
    GetWindowRect(hwnd, &wr);
    GetClientRect(hwnd, &cr);
    initialW_ = (wr.right - wr.left) - cr.right;
    initialH_ = (wr.bottom - wr.top) - cr.bottom;
    if (menuBar_ && GetMenu(hwnd)) {
        // The platform's menu band is part of the client-to-window difference.
        initialH_ -= GetSystemMetrics(SM_CYMENU);
    }
    TSkinManage* manager = TSkinManage::Instance();
    if (manager && manager->Scanning) {
        manager->Scanning = false;
        if (!(GetLong(GWL_STYLE) & WS_VISIBLE))
            SetLong(GWL_STYLE, GetLong(GWL_STYLE) | WS_VISIBLE);
    }
    SkinControls();
    if (life_ != flSkinned && frameSkinned_) {
        RefreshShowState();
        if (mdi_ == TMdiRole::Child) {
            if (show_ == TShowState::Normal) {
                life_ = flFitting;
                FitToFrame(false);
                life_ = flSkinned;
                BuildRegion();
            } else if (show_ == TShowState::Maximized && manager && manager->MdiClient) {
                PostMessageW(manager->MdiClient, WM_SKIN_MDICAPTION, reinterpret_cast<WPARAM>(hwnd), 0);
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
    SendMessageW(hwnd, WM_SKIN_AFTERSKIN, 0, kSkinSignature);
    if (data_->OnAfterSkinForm)
        data_->OnAfterSkinForm(form_, hwnd, WindowClass);
    life_ = flSkinned;
    active_ = GetActiveWindow() == hwnd;
    timer_->SetEnabled(active_);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
}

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
    if (attached_)
        Detach(!IsWindow(hwnd) || life_ == flDestroying);
}

void TWinSkinForm::Detach(bool destroying) {
    if (!attached_)
        return;
    if (timer_)
        timer_->SetEnabled(false);
    sysPopup_.reset();
    UnhookForm();
    subclass_.Remove();
    attached_ = false;
    FreeControlSkins(destroying);
    if (!frameSkinned_ || !IsWindow(hwnd))
        return;
    if (form_ && colourRecorded_ && !destroying)
        form_->SetColor(colourBefore_);
    if (caps_ & wcSystemMenu)
        SetLong(GWL_STYLE, GetLong(GWL_STYLE) | WS_SYSMENU);
    if (menuBar_) {
        HMENU menu = menuBar_->MenuHandle() ? menuBar_->MenuHandle() : menuBefore_;
        if (form_ && form_->Menu())
            menu = form_->Menu()->Handle();
        menuBar_.reset();
        if (!destroying && menu && IsMenu(menu))
            SetMenu(hwnd, menu);
    }
    if (!destroying && (!child_ || mdi_ == TMdiRole::Child) && life_ != flNotSkinned) {
        RECT wr;
        GetWindowRect(hwnd, &wr);
        const int w = (wr.right - wr.left) - (left_ + right_ - initialW_);
        const int h = (wr.bottom - wr.top) - (title_ + bottom_ - initialH_);
        SetWindowPos(hwnd, nullptr, 0, 0, w, h,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    SetWindowRgn(hwnd, nullptr, TRUE);
    region_.reset();
    regionW_ = regionH_ = -1;
    life_ = flNotSkinned;
}

// ---------------------------------------------------------------------------
// The window procedure

bool TWinSkinForm::PaintingAllowed() const {
    return data_ && data_->SkinLoaded() && (life_ == flSkinned || life_ == flReapplying) &&
           border_ != TBorderKind::None &&
           !(mdi_ == TMdiRole::Child && show_ == TShowState::Maximized);
}

LRESULT TWinSkinForm::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Stage 1: nothing of the frame is painted before the skinning is done.
    if (life_ != flSkinned && msg == WM_NCPAINT)
        return 0;

    // Stage 2: always handled.
    switch (msg) {
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: {
        LRESULT r = CallPrev(msg, wParam, lParam);
        if (!form_) {
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            if (msg == WM_CTLCOLORSTATIC)
                r = reinterpret_cast<LRESULT>(data_->FaceBrush());
        }
        return r;
    }
    case WM_NCACTIVATE:
        if (life_ != flSkinned && mdi_ != TMdiRole::Child)
            return TRUE; // no platform caption before the skinned one
        if (!frameSkinned_)
            return CallPrev(msg, wParam, lParam);
        break;
    case WM_ERASEBKGND:
        if (!form_ && data_) {
            CallPrev(msg, wParam, lParam);
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(reinterpret_cast<HDC>(wParam), &r, data_->FaceBrush());
            return 1;
        }
        return CallPrev(msg, wParam, lParam);
    case WM_NCDESTROY: {
        life_ = flDestroying;
        Detach(true);
        const LRESULT r = CallPrev(msg, wParam, lParam);
        life_ = flDestroyed; // the manager frees a foreign window's skin at its next purge
        return r;
    }
    case WM_THEMED_CAPTION_REDRAW:
        return 0;
    case WM_INITMENUPOPUP:
        if (TSkinManage* m = TSkinManage::Instance())
            m->MenuKind = reinterpret_cast<HMENU>(wParam) == sysMenu_ ? TMenuKind::SystemMenu
                                                                      : TMenuKind::MenuBar;
        return CallPrev(msg, wParam, lParam);
    case WM_SKIN_POSTSKIN:
        if (lParam == kPostSkinSignature) {
            PerformSkinning();
            return 0;
        }
        break;
    case WM_SKIN_QUERY:
        PostMessageW(hwnd, WM_SKIN_AFTERSKIN, 0, kSkinSignature);
        return 1;
    case WM_SKIN_SCROLLRESKIN:
        ReskinScrollbar(reinterpret_cast<HWND>(wParam));
        return 0;
    default:
        break;
    }
    if (!frameSkinned_)
        return CallPrev(msg, wParam, lParam);

    LRESULT result = 0;
    // Stage 3: frame messages.
    if (child_ && mdi_ != TMdiRole::Child)
        return CallPrev(msg, wParam, lParam);
    if (StageFrame(msg, wParam, lParam, result) == Route::Handled)
        return result;
    // Stage 4: non-client messages.
    if ((mdi_ == TMdiRole::Child && show_ == TShowState::Maximized) || life_ != flSkinned)
        return CallPrev(msg, wParam, lParam);
    if (StageNonClient(msg, wParam, lParam, result) == Route::Handled)
        return result;
    return CallPrev(msg, wParam, lParam);
}

Route TWinSkinForm::StageFrame(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
    case WM_COMMAND:
        switch (LOWORD(wParam) & 0xFFF0) {
        case SC_SIZE:
        case SC_MOVE:
        case SC_MINIMIZE:
        case SC_MAXIMIZE:
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
        case SC_CLOSE:
        case SC_RESTORE:
            if (LOWORD(wParam) >= 0xF000) {
                PostMessageW(hwnd, WM_SYSCOMMAND, LOWORD(wParam), 0);
                result = 0;
                return Route::Handled;
            }
            break;
        default:
            break;
        }
        return Route::PassOn;
    case WM_WINDOWPOSCHANGED:
        result = CallPrev(msg, wParam, lParam);
        RefreshShowState();
        return Route::Handled;
    case WM_SIZE:
        result = CallPrev(msg, wParam, lParam);
        OnSize(wParam);
        return Route::Handled;
    case WM_ACTIVATE:
        active_ = LOWORD(wParam) != WA_INACTIVE;
        return Route::PassOn;
    case WM_GETMINMAXINFO:
        result = CallPrev(msg, wParam, lParam);
        RefreshShowState();
        return Route::Handled;
    case WM_SETICON:
        result = CallPrev(msg, wParam, lParam);
        BuildIconBitmap();
        return Route::Handled;
    case WM_SYSCOMMAND:
        return OnSysCommand(wParam, lParam, result);
    case WM_SKIN_MENUOPEN: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (menuBar_)
            if (TMenuBtn* item = menuBar_->HitTest(FramePoint(pt)))
                menuBar_->OpenItem(*item);
        result = 0;
        return Route::Handled;
    }
    default:
        return Route::PassOn;
    }
}

void TWinSkinForm::OnSize(WPARAM wParam) {
    show_ = wParam == SIZE_MINIMIZED   ? TShowState::Minimized
            : wParam == SIZE_MAXIMIZED ? TShowState::Maximized
                                       : TShowState::Normal;
    if (show_ == TShowState::Minimized)
        return;
    if (life_ != flSkinned && life_ != flReapplying)
        return;
    TSkinManage* m = TSkinManage::Instance();
    if (mdi_ == TMdiRole::Child && (show_ != TShowState::Normal || (m && m->MenuLoop())))
        return;
    BuildRegion();
}

Route TWinSkinForm::StageNonClient(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
    case WM_NCACTIVATE: {
        active_ = wParam != 0;
        if (timer_)
            timer_->SetEnabled(active_);
        if (!active_ && hot_) {
            hot_->Leave();
            hot_ = nullptr;
        }
        if (mdi_ == TMdiRole::Child)
            CallPrev(msg, wParam, lParam);
        PaintFrame();
        result = TRUE;
        return Route::Handled;
    }
    case WM_WINDOWPOSCHANGING:
        result = CallPrev(msg, wParam, lParam);
        return Route::Handled;
    case WM_NCCALCSIZE:
        result = OnNcCalcSize(wParam, lParam);
        return Route::Handled;
    case WM_NCHITTEST:
        result = OnNcHitTest(wParam, lParam);
        return Route::Handled;
    case WM_NCPAINT:
        if (!data_->SkinLoaded()) {
            result = 0;
            return Route::Handled;
        }
        if (border_ == TBorderKind::None) {
            result = CallPrev(msg, wParam, lParam);
            return Route::Handled;
        }
        if (!(caps_ & wcKeepSysMenu) && (GetLong(GWL_STYLE) & WS_SYSMENU))
            SetLong(GWL_STYLE, GetLong(GWL_STYLE) & ~static_cast<LONG_PTR>(WS_SYSMENU));
        PaintFrame();
        result = 0;
        return Route::Handled;
    case WM_SKIN_FRAMEREPAINT:
        PaintFrame();
        result = 0;
        return Route::Handled;
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
        if (TSystemMenuPopup* popup = TSystemMenuPopup::Current();
            popup && popup->OwnerDraw(msg, lParam, result) == Route::Handled)
            return Route::Handled;
        if (menuBar_)
            return menuBar_->OwnerDraw(msg, wParam, lParam, result);
        return Route::PassOn;
    case WM_MENUSELECT:
        // Sent, not queued: the menu loop's message hook never sees it.
        if (menuBar_)
            menuBar_->MenuSelect(wParam, lParam);
        return Route::PassOn;
    case WM_MENUCHAR:
        return menuBar_ ? menuBar_->MenuChar(wParam, lParam, result) : Route::PassOn;
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
        return OnNcMouse(msg, wParam, lParam, result);
    default:
        return Route::PassOn;
    }
}

LRESULT TWinSkinForm::OnNcCalcSize(WPARAM wParam, LPARAM lParam) {
    LRESULT r = CallPrev(WM_NCCALCSIZE, wParam, lParam);
    if (!wParam)
        return r;
    auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
    const bool excepted = (mdi_ == TMdiRole::Child && show_ != TShowState::Normal) ||
                          border_ == TBorderKind::None;
    if (!excepted && p->lppos) {
        const WINDOWPOS& pos = *p->lppos;
        p->rgrc[0] = RECT{pos.x + left_, pos.y + title_ + menuHeight_, pos.x + pos.cx - right_,
                          pos.y + pos.cy - bottom_};
    }
    p->rgrc[1] = p->rgrc[0];
    return WVR_VALIDRECTS;
}

LRESULT TWinSkinForm::OnNcHitTest(WPARAM wParam, LPARAM lParam) {
    LRESULT r = CallPrev(WM_NCHITTEST, wParam, lParam);
    // The platform's own caption buttons and menu are not where the skin
    // draws its frame: their spots are caption too.
    switch (r) {
    case HTSYSMENU:
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
    case HTHELP:
    case HTMENU:
        r = HTCAPTION;
        break;
    default:
        break;
    }
    if (r == HTNOWHERE || r == HTCAPTION) {
        const POINT pt = FramePoint(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (pt.y > 3)
            r = HTCAPTION;
        if (pt.y > title_ && menuBar_)
            r = HTMENU;
    }
    return r;
}

POINT TWinSkinForm::FramePoint(POINT screen) const {
    POINT pt = screen;
    ScreenToClient(hwnd, &pt);
    if (mdi_ == TMdiRole::Child && show_ == TShowState::Maximized)
        return pt;
    pt.x += left_;
    pt.y += title_ + menuHeight_;
    return pt;
}

} // namespace skin
