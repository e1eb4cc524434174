// Caption buttons, the mouse on the frame, hints, system commands and the
// skinned system menu of a form skin.
#include <windowsx.h>

#include <algorithm>

#include "skin/data/BitmapOps.h"
#include "skin/paint/WinSkinForm.h"
#include "skin/paint/WinSkinMenu.h"
#include "skin/win32/SkinManage.h"
#include "ui/Application.h"
#include "ui/ExtCtrls.h"

namespace skin {

// ---------------------------------------------------------------------------
// Frame objects

void TNCObject::Press() {
    // Pressing one object takes the hot mark from any other. The previous hot object is asked to
    // leave even when this one is hidden and then returns early.
    if (Owner.Hot() && Owner.Hot() != this)
        Owner.Hot()->Leave();
    if (!Visible)
        return;
    Owner.SetHot(this);
    State = kButtonPressed;
    Paint();
}

// Release sets the hot state, not normal, because the cursor is still over the object.
// OnNcLButtonUp calls it just before the button's action runs.
void TNCObject::Release() {
    if (!Visible)
        return;
    State = kButtonHot;
    Paint();
}

void TNCObject::Hover() {
    if (Owner.Hot() && Owner.Hot() != this)
        Owner.Hot()->Leave();
    // Hover runs on every non-client mouse move. The check against the current hot object keeps
    // repeated moves over the same button from repainting it each time.
    if (!Visible || Owner.Hot() == this)
        return;
    Owner.SetHot(this);
    State = kButtonHot;
    Paint();
}

void TNCObject::Leave() {
    if (!Visible)
        return;
    if (Owner.Hot() == this)
        Owner.SetHot(nullptr);
    State = kButtonNormal;
    Paint();
    if (Owner.SkinData()) {
        // The next button hovered waits its own full pause for its hint.
        Owner.SkinData()->HideCaptionHint();
        Owner.SkinData()->HintElapsed = 0;
    }
}

const TDataSkinSysButton& TWinSysButton::Object() const {
    // Index is the button's position in the skin's CaptionButtons list, as set by RebuildButtons.
    // at() throws if that list no longer has the index, and the owner must still have skin data.
    return *Owner.SkinData()->Skin().CaptionButtons.at(static_cast<size_t>(Index));
}

const Bitmap& TWinSysButton::Picture() const {
    // An icon picture set by BuildIconBitmap takes precedence over the skin's picture.
    return IconPicture.Empty() ? Object().Image : IconPicture;
}

// The skin's picture is a strip of FrameCount equal frames side by side, while an icon picture
// counts as one frame.
int TWinSysButton::FrameCount() const { return IconPicture.Empty() ? Object().FrameCount() : 1; }

void TWinSysButton::Paint() { Owner.PaintButton(*this); }

void TWinSysButton::DrawAt(HDC dc, int frame) const {
    const Bitmap& pic = Picture();
    if (pic.Empty())
        return;
    // With an icon handle set, the icon is drawn at the picture's size. The picture then serves
    // only to give that size.
    if (Icon) {
        DrawIconEx(dc, Rect.left, Rect.top, Icon, pic.Width(), pic.Height(), 0, nullptr, DI_NORMAL);
        return;
    }
    // Frames are 1-based. For a 60-pixel strip of 3 frames, fw is 20 and frame 2 copies columns 20
    // to 40. Integer division leaves any remainder columns at the right unused.
    const int fw = pic.Width() / FrameCount();
    DrawKeyed(dc, Rect.left, Rect.top,
              skin::CopyRect(pic, {(frame - 1) * fw, 0, frame * fw, pic.Height()}));
}

void TWinSkinForm::PaintButton(TWinSysButton& b) {
    // A button whose skin Visibility is 100 is drawn only when the form has a menu bar.
    if (!PaintingAllowed() || !b.Visible || (b.Object().Visibility == 100 && !menuBar_))
        return;
    if (b.Picture().Empty())
        return;
    ui::NonClientDC dc(hwnd);
    if (!dc.get())
        return;
    if (b.Object().Visibility != 100 && caption_.Width() > 0) {
        // Restore what is under the button from the composed caption first,
        // so frames with transparent pixels do not pile up.
        BitBlt(dc.get(), b.Rect.left, b.Rect.top, b.Rect.right - b.Rect.left,
               b.Rect.bottom - b.Rect.top, caption_.DC(), b.Rect.left, b.Rect.top, SRCCOPY);
    }
    b.DrawAt(dc.get(), ButtonFrame(b, false));
}

// The system-menu button shows the window's small icon, else its large one
// scaled down; the skin's picture only when the window has no icon.
void TWinSkinForm::BuildIconBitmap() {
    // Clearing first means the loop below hands an empty picture and a null icon to the buttons
    // when no icon is found, so Picture() falls back to the skin's image.
    iconBitmap_.Clear();
    smallIcon_.reset();
    // The search order is the window's small icon, its big icon, the class's small icon, then the
    // application window's big icon. The first non-null handle wins.
    auto icon = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0));
    if (!icon)
        icon = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0));
    if (!icon)
        icon = reinterpret_cast<HICON>(GetClassLongPtrW(hwnd, GCLP_HICONSM));
    if (!icon && Application && Application->Handle())
        icon = reinterpret_cast<HICON>(SendMessageW(Application->Handle(), WM_GETICON, ICON_BIG, 0));
    iconHandle_ = icon;
    if (icon) {
        const int w = GetSystemMetrics(SM_CXSMICON), h = GetSystemMetrics(SM_CYSMICON);
        // CopyImage scales the found icon to the system small-icon size, so a big icon is shrunk.
        // The copy is held by smallIcon_, while iconHandle_ keeps the found handle itself.
        smallIcon_.reset(static_cast<HICON>(CopyImage(icon, IMAGE_ICON, w, h, 0)));
        if (smallIcon_)
            iconBitmap_ = Bitmap(w, h, kKeyColour);
    }
    for (auto& b : buttons_) {
        const int action = b->Object().Action;
        // DoButtonAction answers actions 3, 11 and 12 with the system menu, so only those buttons
        // show the window's icon.
        if (action == 3 || action == 11 || action == 12) {
            b->IconPicture = iconBitmap_;
            b->Icon = smallIcon_.get();
        }
    }
}

void TWinSkinForm::RebuildButtons() {
    // hot_ is cleared before the buttons it may point to are destroyed.
    hot_ = nullptr;
    buttons_.clear();
    if (!data_ || data_->SkinNotLoaded())
        return;
    const auto& objects = data_->Skin().CaptionButtons;
    for (size_t i = 0; i < objects.size(); ++i)
        buttons_.push_back(std::make_unique<TWinSysButton>(*this, static_cast<int>(i)));
    // The icon is assigned last because it is written into the buttons just made.
    BuildIconBitmap();
}

TNCObject* TWinSkinForm::ObjectAt(POINT pt) {
    for (auto& b : buttons_) {
        // Buttons are tested before the menu bar and in list order, so the first visible match
        // wins where rectangles overlap. A button with a negative Action is never hit.
        if (b->Visible && b->Object().Action >= 0 && PtInRect(&b->Rect, pt))
            return b.get();
    }
    if (menuBar_)
        return menuBar_->HitTest(pt);
    return nullptr;
}

// ---------------------------------------------------------------------------
// The mouse on the frame

TNCObject* TWinSkinForm::ObjectAtScreen(LPARAM lParam) {
    // lParam holds screen coordinates. FramePoint turns them into the window-relative coordinates
    // that button rectangles use.
    return ObjectAt(FramePoint(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
}

Route TWinSkinForm::OnNcMouseMove(LPARAM lParam, LRESULT& result) {
    if (!active_)
        return Route::PassOn;
    if (TNCObject* object = ObjectAtScreen(lParam)) {
        object->Hover();
        result = 0;
        return Route::Handled;
    }
    if (hot_)
        hot_->Leave();
    return Route::PassOn;
}

Route TWinSkinForm::OnNcLButtonDown(WPARAM hitTest, LPARAM lParam, LRESULT& result) {
    data_->HideCaptionHint();
    if (TNCObject* object = ObjectAtScreen(lParam)) {
        // A click on an object of an inactive window brings the window forward before the press.
        if (!active_)
            SetForegroundWindow(hwnd);
        object->Press();
        // A menu-bar item opens its popup on the press, while a system button acts only on
        // release.
        if (auto* item = dynamic_cast<TMenuBtn*>(object))
            menuBar_->OpenItem(*item);
        result = 0;
        return Route::Handled;
    }
    if (show_ == TShowState::Maximized && active_ && hitTest == HTCAPTION) {
        // A maximized window is not dragged by its caption.
        result = CallPrev(WM_NCLBUTTONDOWN, HTMENU, lParam);
        return Route::Handled;
    }
    return Route::PassOn;
}

Route TWinSkinForm::OnNcLButtonUp(LPARAM lParam, LRESULT& result) {
    data_->HideCaptionHint();
    TNCObject* object = ObjectAtScreen(lParam);
    if (!object)
        return Route::PassOn;
    // An action runs only when the released button is still the hot one, so pressing one button
    // and releasing over another runs nothing. A release over any object is swallowed.
    if (auto* button = dynamic_cast<TWinSysButton*>(object); button && hot_ == button) {
        button->Release();
        DoButtonAction(*button);
    }
    result = 0;
    return Route::Handled;
}

Route TWinSkinForm::OnNcLButtonDblClk(LPARAM lParam, LRESULT& result) {
    TNCObject* object = ObjectAtScreen(lParam);
    if (auto* button = dynamic_cast<TWinSysButton*>(object)) {
        const int action = button->Object().Action;
        // Double-clicking a button with action 3 or 11 closes the window; the hover timer is
        // stopped before the close is posted.
        if (action == 3 || action == 11) {
            timer_->SetEnabled(false);
            PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        result = 0;
        return Route::Handled;
    }
    if (object) {
        result = 0;
        return Route::Handled;
    }
    // A double click on bare caption restores a minimized or maximized window. A normal window is
    // maximized only when caps_ has wcMaximizeBox.
    if (show_ != TShowState::Normal) {
        PostMessageW(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
        result = 0;
        return Route::Handled;
    }
    if (caps_ & wcMaximizeBox) {
        PostMessageW(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        result = 0;
        return Route::Handled;
    }
    return Route::PassOn;
}

Route TWinSkinForm::OnNcRButtonDown(WPARAM hitTest, LPARAM lParam, LRESULT& result) {
    if (hitTest != HTCAPTION || mdi_ == TMdiRole::Child)
        return Route::PassOn;
    data_->HideCaptionHint();
    ShowSystemMenu(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    result = 0;
    return Route::Handled;
}

void TWinSkinForm::DoButtonAction(TWinSysButton& b) {
    const int action = b.Object().Action;
    auto post = [this](WPARAM command) { PostMessageW(hwnd, WM_SYSCOMMAND, command, 0); };
    switch (action) {
    case 0:
        // GetMenuState returns -1 when the menu has no SC_CLOSE item. The close is posted when no
        // system menu is held yet or when that item exists.
        if (!sysMenu_ || GetMenuState(sysMenu_, SC_CLOSE, MF_BYCOMMAND) != static_cast<UINT>(-1)) {
            timer_->SetEnabled(false);
            post(SC_CLOSE);
        }
        break;
    case 1:
    case 22:
        if (b.Enabled) {
            // Actions 1 and 22 toggle maximize. show_ is updated now rather than when the posted
            // command arrives.
            if (show_ == TShowState::Maximized) {
                post(SC_RESTORE);
            } else {
                if (mdi_ == TMdiRole::Child)
                    if (TSkinManage* m = TSkinManage::Instance())
                        m->SetMenuLoop(true);
                show_ = TShowState::Maximized;
                post(SC_MAXIMIZE);
            }
            hot_ = nullptr;
        }
        break;
    case 2:
    case 23:
        if (b.Enabled) {
            if (show_ == TShowState::Minimized) {
                post(SC_RESTORE);
            } else {
                show_ = TShowState::Minimized;
                // Minimizing puts WS_SYSMENU back; OnNcPaint strips it again unless caps_ has
                // wcKeepSysMenu.
                SetLong(GWL_STYLE, GetLong(GWL_STYLE) | WS_SYSMENU);
                post(SC_MINIMIZE);
            }
        }
        break;
    case 3:
    case 11:
    case 12: {
        POINT pt;
        GetCursorPos(&pt);
        // The menu opens one pixel below and right of the cursor.
        ShowSystemMenu(POINT{pt.x + 1, pt.y + 1});
        break;
    }
    case 4:
        post(SC_CONTEXTHELP);
        break;
    case 7:
    case 60:
    case 8:
    case 61:
    case 9:
    case 62: {
        TSkinManage* m = TSkinManage::Instance();
        HWND client = m ? m->MdiClient() : nullptr;
        // Paired actions minimize, restore or close the MDI frame's active child, sending the
        // command to that child directly.
        if (mdi_ == TMdiRole::Frame && client) {
            auto child = reinterpret_cast<HWND>(SendMessageW(client, WM_MDIGETACTIVE, 0, 0));
            const WPARAM command = action == 7 || action == 60   ? SC_MINIMIZE
                                   : action == 8 || action == 61 ? SC_RESTORE
                                                                 : SC_CLOSE;
            if (child)
                SendMessageW(child, WM_SYSCOMMAND, command, 0);
        }
        break;
    }
    default:
        // Any other action is posted to the window as WM_SKIN_BUTTONACTION with the action number
        // in wParam.
        PostMessageW(hwnd, WM_SKIN_BUTTONACTION, static_cast<WPARAM>(action), 0);
        break;
    }
}

// ---------------------------------------------------------------------------
// Hover tracking and hints

void TWinSkinForm::TimerTick() {
    // The tick does nothing while the window is inactive, a popup is open, the skin is detached or
    // no object is hot.
    if (!active_ || PopupOpen || !attached_)
        return;
    if (!hot_)
        return;
    POINT cursor;
    GetCursorPos(&cursor);
    const POINT pt = FramePoint(cursor);
    if (PtInRect(&hot_->Rect, pt)) {
        auto* button = dynamic_cast<TWinSysButton*>(hot_);
        if (!button || !Application)
            return;
        // HintElapsed grows by one tick per call. With HintPause 500 and HintHidePause 2500, the
        // hint shows from 1000 ms and hides from 3500 ms. It then stays hidden, since the count
        // keeps growing until a leave resets it.
        data_->HintElapsed += kHoverTickMs;
        const int pause = 2 * Application->HintPause;
        const std::wstring_view hint = CaptionButtonHint(button->Object().Action);
        if (data_->HintElapsed >= pause + Application->HintHidePause) {
            data_->HideCaptionHint();
        } else if (data_->HintElapsed >= pause && !hint.empty() && !data_->HintShowing()) {
            RECT wr;
            GetWindowRect(hwnd, &wr);
            const std::wstring text(hint);
            // The hint's left edge is the button's left edge in screen terms, window left plus
            // frame-relative left, and its top is 24 pixels below the cursor.
            data_->ShowCaptionHint(RECT{wr.left + button->Rect.left, cursor.y + 24, 0, 0}, text);
        }
        return;
    }
    // hot_ is cleared here as well because Leave returns early without clearing it for a hidden
    // object.
    hot_->Leave();
    hot_ = nullptr;
    data_->HideCaptionHint();
    data_->HintElapsed = 0;
}

// ---------------------------------------------------------------------------
// System commands and the system menu

Route TWinSkinForm::OnSysCommand(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (PopupOpen)
        return Route::PassOn;
    // The low four bits of a system command's wParam are masked off before comparing.
    const UINT command = static_cast<UINT>(wParam & 0xFFF0);
    if (command == SC_KEYMENU) {
        const auto ch = static_cast<wchar_t>(lParam);
        if (ch == L' ') {
            POINT origin{0, 0};
            ClientToScreen(hwnd, &origin);
            ShowSystemMenu(origin);
            result = 0;
            return Route::Handled;
        }
        // Alt+Shift+letter is not a menu key.
        const bool plainAlt =
            ch == 0 || (GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0);
        // The '-' key, a key pressed during mouse capture and a key with Shift or Ctrl are left to
        // the system. Result 1 reports that the menu bar took the key.
        if (ch != L'-' && plainAlt && GetCapture() == nullptr && menuBar_) {
            if (menuBar_->KeyMenu(ch)) {
                result = 1;
                return Route::Handled;
            }
        }
    } else if (command == SC_MINIMIZE) {
        show_ = TShowState::Minimized;
    } else if (command == SC_MAXIMIZE) {
        show_ = TShowState::Maximized;
    } else if (command == SC_RESTORE) {
        show_ = TShowState::Normal;
        // Restoring an MDI child clears the manager's menu-loop flag, which DoButtonAction sets
        // when maximizing such a child.
        if (mdi_ == TMdiRole::Child)
            if (TSkinManage* m = TSkinManage::Instance(); m && m->MenuLoop())
                m->SetMenuLoop(false);
    }
    return Route::PassOn;
}

void TWinSkinForm::ShowSystemMenu(POINT screen) {
    const DWORD now = GetTickCount();
    // Unsigned subtraction keeps the difference right across GetTickCount's wrap. With a 500 ms
    // double-click time, requests at 10000 and 10300 differ by 300, so the second closes the
    // window, but only when a button is hot.
    if (lastSysMenuTime_ && now - lastSysMenuTime_ < doubleClickTime_) {
        // The second request of a double click closes instead.
        lastSysMenuTime_ = 0;
        if (hot_) {
            timer_->SetEnabled(false);
            PostMessageW(hwnd, WM_CLOSE, 0, 0);
        }
        return;
    }
    lastSysMenuTime_ = now;
    if (!sysMenu_)
        sysMenu_ = GetSystemMenu(hwnd, FALSE);
    // The hot button is left before the popup's loop starts.
    if (hot_) {
        hot_->Leave();
        hot_ = nullptr;
    }
    TSystemMenuPopup popup(*this);
    popup.CopyFrom(sysMenu_);
    if (TSkinManage* m = TSkinManage::Instance())
        m->NextPopupsAre(TMenuKind::SystemMenu);
    // The skin may be taken away while the menu's loop runs.
    const std::weak_ptr<bool> alive = alive_;
    // The handle is copied, and lastSysMenuTime_ is touched only if alive_ has not expired,
    // because this object may be gone once Track returns.
    HWND wnd = hwnd;
    const UINT chosen = popup.Track(screen);
    // Restamping after the menu closes makes the next request count from the close, not from the
    // open.
    if (!alive.expired())
        lastSysMenuTime_ = GetTickCount();
    if (chosen && IsWindow(wnd))
        PostMessageW(wnd, WM_SYSCOMMAND, chosen, 0);
}

} // namespace skin
