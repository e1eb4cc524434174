// The form skin's window procedure, in stages: what it always answers, the
// frame's messages and the non-client messages, each message with a handler
// of its own; and the messages of a program form's replaced WindowProc.
#include <windowsx.h>

#include "skin/paint/WinSkinForm.h"
#include "skin/paint/WinSkinMenu.h"
#include "skin/rules/TextContrast.h"
#include "skin/win32/SkinManage.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"

namespace skin {

namespace {

Route Answer(LRESULT& result, LRESULT value) {
    result = value;
    return Route::Handled;
}

POINT PointOf(LPARAM lParam) {
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

} // namespace

// ---------------------------------------------------------------------------
// The window procedure

LRESULT TWinSkinForm::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (StageAlways(msg, wParam, lParam, result) == Route::Handled)
        return result;
    if (!frameSkinned_ || (child_ && mdi_ != TMdiRole::Child))
        return CallPrev(msg, wParam, lParam);
    if (StageFrame(msg, wParam, lParam, result) == Route::Handled)
        return result;
    if (mdi_ == TMdiRole::Child && show_ == TShowState::Maximized)
        return CallPrev(msg, wParam, lParam);
    // Fitting and re-applying resize the window for the skin's frame: the
    // client area must already be where that frame leaves it, and while
    // re-applying the frame change must meet the skin's frame.
    if (life_ != flSkinned && life_ != flReapplying && !(msg == WM_NCCALCSIZE && life_ == flFitting))
        return CallPrev(msg, wParam, lParam);
    if (StageNonClient(msg, wParam, lParam, result) == Route::Handled)
        return result;
    return CallPrev(msg, wParam, lParam);
}

// Whether the frame is skinned or not.
Route TWinSkinForm::StageAlways(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
    case WM_NCPAINT:
        return OnNcPaintBeforeSkinning(result);
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        return OnCtlColor(msg, wParam, lParam, result);
    case WM_NCACTIVATE:
        return OnNcActivateBeforeSkinning(result);
    case WM_ERASEBKGND:
        return OnEraseBackground(wParam, lParam, result);
    case WM_NCDESTROY:
        return OnNcDestroy(wParam, lParam, result);
    case WM_THEMED_CAPTION_REDRAW:
        return Answer(result, 0);
    case WM_INITMENUPOPUP:
        return OnInitMenuPopup(wParam, lParam, result);
    case WM_SKIN_POSTSKIN:
        return OnPostSkin(lParam, result);
    case WM_SKIN_QUERY:
        return OnSkinQuery(result);
    case WM_SKIN_SCROLLRESKIN:
        return OnScrollReskin(reinterpret_cast<HWND>(wParam), result);
    default:
        return Route::PassOn;
    }
}

// The frame's messages, for a skinned frame of a top-level window or an
// MDI child.
Route TWinSkinForm::StageFrame(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
    case WM_COMMAND:
        return OnCommand(LOWORD(wParam), result);
    case WM_WINDOWPOSCHANGED:
    case WM_GETMINMAXINFO:
        return OnPlacementChanged(msg, wParam, lParam, result);
    case WM_SIZE:
        return OnSize(wParam, lParam, result);
    case WM_ACTIVATE:
        return OnActivate(LOWORD(wParam) != WA_INACTIVE);
    case WM_SETICON:
        return OnSetIcon(wParam, lParam, result);
    case WM_SYSCOMMAND:
        return OnSysCommand(wParam, lParam, result);
    case WM_SKIN_MENUOPEN:
        return OnMenuOpen(PointOf(lParam), result);
    default:
        return Route::PassOn;
    }
}

// The non-client area, once the frame is skinned (not for a maximized MDI
// child, whose frame is the MDI frame's).
Route TWinSkinForm::StageNonClient(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
    case WM_NCACTIVATE:
        return OnNcActivate(wParam, lParam, result);
    case WM_NCCALCSIZE:
        return OnNcCalcSize(wParam, lParam, result);
    case WM_NCHITTEST:
        return OnNcHitTest(wParam, lParam, result);
    case WM_NCPAINT:
        return OnNcPaint(wParam, lParam, result);
    case WM_SKIN_FRAMEREPAINT:
        return OnFrameRepaint(result);
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
        return OnOwnerDraw(msg, wParam, lParam, result);
    case WM_MENUSELECT:
        return OnMenuSelect(wParam, lParam);
    case WM_MENUCHAR:
        if (TSystemMenuPopup* popup = TSystemMenuPopup::Current();
            popup && popup->MenuChar(wParam, lParam, result) == Route::Handled)
            return Route::Handled;
        return menuBar_ ? menuBar_->MenuChar(wParam, lParam, result) : Route::PassOn;
    case WM_NCMOUSEMOVE:
        return OnNcMouseMove(lParam, result);
    case WM_NCLBUTTONDOWN:
        return OnNcLButtonDown(wParam, lParam, result);
    case WM_NCLBUTTONUP:
        return OnNcLButtonUp(lParam, result);
    case WM_NCLBUTTONDBLCLK:
        return OnNcLButtonDblClk(lParam, result);
    case WM_NCRBUTTONDOWN:
        return OnNcRButtonDown(wParam, lParam, result);
    default:
        return Route::PassOn;
    }
}

// ---------------------------------------------------------------------------
// Always

// Nothing of the frame is painted before the skinning is done.
Route TWinSkinForm::OnNcPaintBeforeSkinning(LRESULT& result) {
    return life_ != flSkinned ? Answer(result, 0) : Route::PassOn;
}

// A foreign dialog's static texts and buttons on the skin's face colour.
Route TWinSkinForm::OnCtlColor(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = CallPrev(msg, wParam, lParam);
    if (!form_) {
        const HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkMode(dc, TRANSPARENT);
        // The system's text colour was chosen for its own face; on a dark
        // skin's face a message box's text would be black on near-black.
        SetTextColor(dc, TextColourOnFace(GetTextColor(dc), data_->SkinColour(kSkinButtonFace),
                                          data_->SkinColour(kSkinWindowText)));
        if (msg == WM_CTLCOLORSTATIC)
            result = reinterpret_cast<LRESULT>(data_->FaceBrush());
    }
    return Route::Handled;
}

// No platform caption before the skinned one.
Route TWinSkinForm::OnNcActivateBeforeSkinning(LRESULT& result) {
    return life_ != flSkinned && mdi_ != TMdiRole::Child ? Answer(result, TRUE) : Route::PassOn;
}

Route TWinSkinForm::OnEraseBackground(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = CallPrev(WM_ERASEBKGND, wParam, lParam);
    if (!form_ && data_) {
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, data_->FaceBrush());
        result = 1;
    }
    return Route::Handled;
}

Route TWinSkinForm::OnNcDestroy(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    life_ = flDestroying;
    Detach(true);
    result = CallPrev(WM_NCDESTROY, wParam, lParam);
    life_ = flDestroyed; // the manager frees a foreign window's skin at its next purge
    return Route::Handled;
}

// The popup about to open is the system menu or one of the menu bar's.
Route TWinSkinForm::OnInitMenuPopup(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (TSkinManage* m = TSkinManage::Instance())
        m->NextPopupsAre(reinterpret_cast<HMENU>(wParam) == sysMenu_ ? TMenuKind::SystemMenu
                                                                     : TMenuKind::MenuBar);
    return Answer(result, CallPrev(WM_INITMENUPOPUP, wParam, lParam));
}

Route TWinSkinForm::OnPostSkin(LPARAM signature, LRESULT& result) {
    if (signature != kPostSkinSignature)
        return Route::PassOn;
    PerformSkinning();
    return Answer(result, 0);
}

Route TWinSkinForm::OnSkinQuery(LRESULT& result) {
    PostMessageW(hwnd, WM_SKIN_AFTERSKIN, 0, kSkinSignature);
    return Answer(result, 1);
}

Route TWinSkinForm::OnScrollReskin(HWND old, LRESULT& result) {
    ReskinScrollbar(old);
    return Answer(result, 0);
}

// ---------------------------------------------------------------------------
// The frame

// System commands sent as WM_COMMAND (by a menu of the program) go the
// system's way.
Route TWinSkinForm::OnCommand(WORD id, LRESULT& result) {
    switch (id & 0xFFF0) {
    case SC_SIZE:
    case SC_MOVE:
    case SC_MINIMIZE:
    case SC_MAXIMIZE:
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
    case SC_CLOSE:
    case SC_RESTORE:
        if (id < 0xF000)
            return Route::PassOn;
        PostMessageW(hwnd, WM_SYSCOMMAND, id, 0);
        return Answer(result, 0);
    default:
        return Route::PassOn;
    }
}

Route TWinSkinForm::OnPlacementChanged(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = CallPrev(msg, wParam, lParam);
    RefreshShowState();
    return Route::Handled;
}

Route TWinSkinForm::OnSize(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = CallPrev(WM_SIZE, wParam, lParam);
    show_ = wParam == SIZE_MINIMIZED   ? TShowState::Minimized
            : wParam == SIZE_MAXIMIZED ? TShowState::Maximized
                                       : TShowState::Normal;
    if (show_ == TShowState::Minimized || (life_ != flSkinned && life_ != flReapplying))
        return Route::Handled;
    TSkinManage* m = TSkinManage::Instance();
    if (mdi_ == TMdiRole::Child && (show_ != TShowState::Normal || (m && m->MenuLoop())))
        return Route::Handled;
    BuildRegion();
    return Route::Handled;
}

Route TWinSkinForm::OnActivate(bool active) {
    active_ = active;
    return Route::PassOn;
}

Route TWinSkinForm::OnSetIcon(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = CallPrev(WM_SETICON, wParam, lParam);
    BuildIconBitmap();
    PaintFrame();
    return Route::Handled;
}

// Opens the menu-bar item at a screen point.
Route TWinSkinForm::OnMenuOpen(POINT screen, LRESULT& result) {
    if (menuBar_)
        if (TMenuBtn* item = menuBar_->HitTest(FramePoint(screen)))
            menuBar_->OpenItem(*item);
    return Answer(result, 0);
}

// ---------------------------------------------------------------------------
// The non-client area

Route TWinSkinForm::OnNcActivate(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    active_ = wParam != 0;
    if (timer_)
        timer_->SetEnabled(active_);
    if (!active_ && hot_) {
        hot_->Leave();
        hot_ = nullptr;
    }
    if (mdi_ == TMdiRole::Child)
        CallPrev(WM_NCACTIVATE, wParam, lParam);
    PaintFrame();
    return Answer(result, TRUE);
}

Route TWinSkinForm::OnNcCalcSize(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = CallPrev(WM_NCCALCSIZE, wParam, lParam);
    if (!wParam)
        return Route::Handled;
    auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
    const bool excepted = (mdi_ == TMdiRole::Child && show_ != TShowState::Normal) ||
                          border_ == TBorderKind::None;
    if (!excepted && p->lppos) {
        const WINDOWPOS& pos = *p->lppos;
        p->rgrc[0] = RECT{pos.x + left_, pos.y + title_ + menuHeight_, pos.x + pos.cx - right_,
                          pos.y + pos.cy - bottom_};
    }
    p->rgrc[1] = p->rgrc[0];
    return Answer(result, WVR_VALIDRECTS);
}

Route TWinSkinForm::OnNcHitTest(WPARAM wParam, LPARAM lParam, LRESULT& result) {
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
        const POINT pt = FramePoint(PointOf(lParam));
        if (pt.y > 3)
            r = HTCAPTION;
        if (pt.y > title_ && menuBar_)
            r = HTMENU;
    }
    return Answer(result, r);
}

Route TWinSkinForm::OnNcPaint(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (!data_->SkinLoaded())
        return Answer(result, 0);
    if (border_ == TBorderKind::None)
        return Answer(result, CallPrev(WM_NCPAINT, wParam, lParam));
    if (!(caps_ & wcKeepSysMenu) && (GetLong(GWL_STYLE) & WS_SYSMENU))
        SetLong(GWL_STYLE, GetLong(GWL_STYLE) & ~static_cast<LONG_PTR>(WS_SYSMENU));
    PaintFrame();
    return Answer(result, 0);
}

Route TWinSkinForm::OnFrameRepaint(LRESULT& result) {
    PaintFrame();
    return Answer(result, 0);
}

// The items of the skinned system menu and of the menu bar's popups.
Route TWinSkinForm::OnOwnerDraw(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (TSystemMenuPopup* popup = TSystemMenuPopup::Current();
        popup && popup->OwnerDraw(msg, lParam, result) == Route::Handled)
        return Route::Handled;
    return menuBar_ ? menuBar_->OwnerDraw(msg, wParam, lParam, result) : Route::PassOn;
}

// Sent, not queued: the menu loop's message hook never sees it.
Route TWinSkinForm::OnMenuSelect(WPARAM wParam, LPARAM lParam) {
    if (menuBar_)
        menuBar_->MenuSelect(wParam, lParam);
    return Route::PassOn;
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

// ---------------------------------------------------------------------------
// A program form's WindowProc, in front of the form's own

void TWinSkinForm::FormMessage(TMessage& msg) {
    if (FormMessageBefore(msg) == Route::Handled)
        return;
    // The dispatcher may be replaced while this runs: keep our own copy.
    if (const TWndMethod saved = prevFormProc_)
        saved(msg);
    FormMessageAfter(msg);
}

// Answered here, without the form's own handling.
Route TWinSkinForm::FormMessageBefore(TMessage& msg) {
    switch (msg.Msg) {
    case WM_SKIN_REAPPLY:
        Reapply();
        return Route::Handled;
    case WM_SKIN_FRAMEPAINT:
        return OnFramePaintRequest(reinterpret_cast<HDC>(msg.WParam), msg.LParam, msg.Result);
    case WM_SKIN_PROBE:
        return Answer(msg.Result, msg.LParam == kSkinSignature ? kSkinSignature : 1);
    default:
        return Route::PassOn;
    }
}

// After the form's own handling.
void TWinSkinForm::FormMessageAfter(TMessage& msg) {
    switch (msg.Msg) {
    case WM_SETTEXT:
        FormCaptionChanged();
        break;
    case CM_WINDOWSCREATED:
        FormWindowsCreated();
        break;
    case CM_MENUCHANGED:
        FormMenuChanged();
        break;
    case CM_DIALOGCHAR:
        FormDialogChar(msg.WParam, msg.LParam, msg.Result);
        break;
    default:
        break;
    }
}

// Paints the frame into a given context (the signature guards against the
// number's other uses).
Route TWinSkinForm::OnFramePaintRequest(HDC dc, LPARAM signature, LRESULT& result) {
    if (signature != kSkinSignature)
        return Route::PassOn;
    if (dc)
        PaintFrame(dc);
    return Answer(result, kSkinSignature);
}

void TWinSkinForm::FormCaptionChanged() {
    if (!IsWindowVisible(hwnd))
        return;
    if (show_ == TShowState::Minimized)
        PaintFrame();
    else if (show_ == TShowState::Normal || mdi_ != TMdiRole::Child)
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Controls whose windows waited (a page shown for the first time) are
// skinned now, before anything can look at them. Until the first skinning,
// that walk finds them anyway.
void TWinSkinForm::FormWindowsCreated() {
    if (life_ == flSkinned)
        SkinControls();
}

// The framework puts the platform menu back; the skinned bar takes it.
void TWinSkinForm::FormMenuChanged() {
    HMENU menu = GetMenu(hwnd);
    if (!menu)
        return;
    if (menuBar_ && data_->MenuUpdate)
        menuBar_->ReadMenu(menu);
    SetMenu(hwnd, nullptr);
    PaintFrame();
}

// Alt+letter for the skinned menu bar when the form did not use the key.
void TWinSkinForm::FormDialogChar(WPARAM ch, LPARAM keyData, LRESULT& result) {
    if (!result && menuBar_ && menuBar_->DialogChar(ch, keyData))
        result = 1;
}

} // namespace skin
