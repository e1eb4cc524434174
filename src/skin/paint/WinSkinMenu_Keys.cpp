// The menu bar from the keyboard and the menu loop: Alt+letter, Alt alone
// and F10, moving between the top-level items while a popup is open, and
// the bar's keyboard mode on an item without a submenu.
#include <windowsx.h>

#include <string>

#include "skin/paint/WinSkinMenu.h"
#include "ui/AccessKeys.h"
#include "ui/Application.h"

namespace skin {

namespace {

// Stops the enumeration at the first visible window of the platform's popup-menu class "#32768";
// longer class names are cut to 16 characters and never match.
BOOL CALLBACK FindPopupWindow(HWND wnd, LPARAM out) {
    wchar_t name[16] = {};
    GetClassNameW(wnd, name, 16);
    if (std::wstring(name) == L"#32768" && IsWindowVisible(wnd)) {
        *reinterpret_cast<HWND*>(out) = wnd;
        return FALSE;
    }
    return TRUE;
}

// The first visible menu window among this thread's windows, or null when none is shown.
HWND PopupWindowOfThread() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindPopupWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

bool IsKeyDown(UINT msg) {
    return msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN;
}

} // namespace

// Walks the bar cyclically, skipping hidden and caption-less items; adding n before subtracting
// keeps the index non-negative, e.g. n = 4 and Index 0 going backwards gives 3. The last step
// lands on item itself, so null means no item is eligible.
TMenuBtn* TWinSkinMenu::Neighbour(const TMenuBtn& item, bool next) {
    const int n = static_cast<int>(items_.size());
    if (n == 0)
        return nullptr;
    int i = item.Index;
    for (int step = 0; step < n; ++step) {
        i = next ? (i + 1) % n : (i + n - 1) % n;
        TMenuBtn* candidate = items_[static_cast<size_t>(i)].get();
        if (candidate->Visible && !candidate->Caption.empty())
            return candidate;
    }
    return nullptr;
}

// Item.Rect is relative to the window's corner, so adding the window rectangle gives the screen
// point one pixel inside the item; the form's own non-client click handling then opens it.
void TWinSkinMenu::PostPress(const TMenuBtn& item) const {
    RECT wr;
    GetWindowRect(form_.hwnd, &wr);
    PostMessageW(form_.hwnd, WM_NCLBUTTONDOWN, HTMENU,
                 MAKELPARAM(wr.left + item.Rect.left + 1, wr.top + item.Rect.top + 1));
}

// Picks the first visible, captioned item whose access key is ch, or the first such item for 0.
bool TWinSkinMenu::KeyMenu(wchar_t ch) {
    TMenuBtn* target = nullptr;
    for (auto& item : items_) {
        if (!item->Visible || item->Caption.empty())
            continue;
        if (ch == 0 || ui::IsAccel(ch, item->Caption)) {
            target = item.get();
            break;
        }
    }
    if (!target)
        return false;
    if (ch == 0 && !target->SubMenu) {
        // Alt alone only points at the first item; it runs on Enter.
        RunBar(target->Index);
        return true;
    }
    // A letter, or Alt alone on an item with a submenu, acts as a click.
    PostPress(*target);
    return true;
}

bool TWinSkinMenu::DialogChar(WPARAM ch, LPARAM keyData) {
    // Exactly Alt: Alt+Shift+letter and AltGr (Ctrl+Alt) characters are not
    // menu keys.
    const bool alt = (keyData & (1 << 29)) != 0 || GetKeyState(VK_MENU) < 0;
    // Bit 29 of the key data is set when Alt was held as the character was made.
    if (!alt || GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0)
        return false;
    return ch != 0 && KeyMenu(static_cast<wchar_t>(ch));
}

// Records what the popup highlights, for the arrow keys in OnFilterMessage: whether it lies in the
// top popup, and its submenu or its command.
void TWinSkinMenu::MenuSelect(WPARAM wParam, LPARAM lParam) {
    if (tracking_ != this)
        return;
    const UINT flags = HIWORD(wParam);
    auto menu = reinterpret_cast<HMENU>(lParam);
    // Flags 0xFFFF with no menu mean the menu closed; while switching another popup follows, so
    // PopupOpen stays set.
    if (flags == 0xFFFF && !menu) {
        if (!switching_)
            form_.PopupOpen = false;
        return;
    }
    selectedInTop_ = menu == trackedSub_;
    if (flags & MF_POPUP) {
        selectedSub_ = GetSubMenu(menu, LOWORD(wParam));
        selectedCommand_ = 0;
    } else {
        selectedSub_ = nullptr;
        selectedCommand_ = LOWORD(wParam);
    }
}

// A nonzero answer from the next hook is returned unchanged; only menu-loop messages (MSGF_MENU)
// while one of our popups is tracked reach OnFilterMessage.
LRESULT CALLBACK TWinSkinMenu::FilterHook(int code, WPARAM wParam, LPARAM lParam) {
    HHOOK hook = tracking_ ? tracking_->hook_.get() : nullptr;
    const LRESULT next = CallNextHookEx(hook, code, wParam, lParam);
    if (next || code != MSGF_MENU || !tracking_)
        return next;
    auto* msg = reinterpret_cast<MSG*>(lParam);
    Route route = Route::PassOn;
    ui::Guarded([&] { route = tracking_->OnFilterMessage(*msg); });
    // A filter hook that returns nonzero keeps the message from the menu.
    return route == Route::Handled ? 1 : 0;
}

void TWinSkinMenu::SwitchTo(TMenuBtn& target) {
    // switching_ stops further redirects in OnFilterMessage and keeps PopupOpen set while EndMenu
    // closes the running loop.
    switching_ = true;
    if (target.SubMenu)
        switchTo_ = target.Index;
    else
        barNext_ = target.Index; // highlighted only: passing over it must not run it
    EndMenu();
}

Route TWinSkinMenu::OnFilterMessage(MSG& msg) {
    if (!firstKey_) {
        // The popup opens with its first entry selected, as from the keyboard.
        firstKey_ = true;
        if (HWND popup = PopupWindowOfThread())
            PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
    }
    // During a switch, or with no valid open item, the menu loop gets everything.
    if (switching_ || OpenIndex < 0 || OpenIndex >= static_cast<int>(items_.size()))
        return Route::PassOn;
    TMenuBtn& open = *items_[static_cast<size_t>(OpenIndex)];
    TMenuBtn* candidate = nullptr;
    switch (msg.message) {
    case WM_SYSKEYDOWN:
        // Alt inside the menu loop ends it; the key itself still reaches the loop.
        if (msg.wParam == VK_MENU)
            form_.PopupOpen = false;
        return Route::PassOn;
    case WM_MOUSEMOVE: {
        // Popup client coordinates, brought to the frame coordinates that HitTest uses; unchanged
        // positions are ignored.
        POINT pt{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
        ClientToScreen(msg.hwnd, &pt);
        if (pt.x == lastMouse_.x && pt.y == lastMouse_.y)
            return Route::PassOn;
        lastMouse_ = pt;
        candidate = HitTest(form_.FramePoint(pt));
        break;
    }
    case WM_KEYDOWN: {
        WPARAM key = msg.wParam;
        if (form_.RightToLeft() && (key == VK_LEFT || key == VK_RIGHT))
            key = key == VK_LEFT ? VK_RIGHT : VK_LEFT;
        // Right moves on only when the highlighted entry opens no submenu, which the loop opens
        // instead; Left moves back only from the top popup or with nothing highlighted, since in a
        // cascade it closes the cascade.
        if (key == VK_RIGHT && !selectedSub_)
            candidate = Neighbour(open, true);
        else if (key == VK_LEFT && (selectedInTop_ || (!selectedSub_ && !selectedCommand_)))
            candidate = Neighbour(open, false);
        break;
    }
    default:
        return Route::PassOn;
    }
    if (!candidate || candidate == &open)
        return Route::PassOn;
    SwitchTo(*candidate);
    return Route::Handled;
}

void TWinSkinMenu::RunBar(int index) {
    // Refused for an invalid index and while a popup menu is tracked.
    if (index < 0 || index >= static_cast<int>(items_.size()) || tracking_)
        return;
    // The copy of alive_ outlives this object and tells whether a dispatched message destroyed it;
    // wasActive ends the mode when the form loses activation.
    const std::shared_ptr<bool> alive = alive_;
    const HWND wnd = form_.hwnd;
    const bool wasActive = GetActiveWindow() == wnd;
    auto item = [this](int i) -> TMenuBtn& { return *items_[static_cast<size_t>(i)]; };
    barIndex_ = index;
    form_.PopupOpen = true; // the frame's hover tracking leaves the highlight alone
    item(barIndex_).Hover();
    int runs = -1, opens = -1;
    bool done = false;
    while (!done) {
        MSG msg;
        // Only peeked at first, so a click or WM_QUIT that ends the mode stays queued for the
        // outer loop.
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT || (wasActive && GetActiveWindow() != wnd))
            break; // left for the outer loop
        const UINT m = msg.message;
        // A click anywhere ends the mode and then does what it does: on the
        // highlighted item it runs it.
        if (m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN ||
            m == WM_NCLBUTTONDOWN || m == WM_NCRBUTTONDOWN || m == WM_NCMBUTTONDOWN)
            break;
        PeekMessageW(&msg, nullptr, m, m, PM_REMOVE);
        if (m == WM_CANCELMODE && msg.hwnd == wnd)
            break;
        if (IsKeyDown(m)) {
            WPARAM key = msg.wParam;
            if (form_.RightToLeft() && (key == VK_LEFT || key == VK_RIGHT))
                key = key == VK_LEFT ? VK_RIGHT : VK_LEFT;
            switch (key) {
            case VK_LEFT:
            case VK_RIGHT:
                if (TMenuBtn* next = Neighbour(item(barIndex_), key == VK_RIGHT)) {
                    if (next->SubMenu) {
                        opens = next->Index;
                        done = true;
                    } else {
                        barIndex_ = next->Index;
                        next->Hover();
                    }
                }
                break;
            case VK_RETURN:
                runs = barIndex_;
                done = true;
                break;
            case VK_ESCAPE:
            case VK_MENU:
            case VK_F10:
                done = true;
                break;
            default:
                TranslateMessage(&msg); // letters come back as characters
                break;
            }
            continue;
        }
        // A typed character opens the first visible item with that access key; on an item without
        // a submenu the posted press runs it.
        if (m == WM_CHAR || m == WM_SYSCHAR) {
            for (auto& it : items_)
                if (it->Visible && ui::IsAccel(static_cast<wchar_t>(msg.wParam), it->Caption)) {
                    opens = it->Index;
                    done = true;
                    break;
                }
            continue;
        }
        if (m == WM_KEYUP || m == WM_SYSKEYUP || m == WM_DEADCHAR || m == WM_SYSDEADCHAR)
            continue;
        // Hovering another item opens it if it has a submenu, otherwise moves the highlight.
        if (m == WM_NCMOUSEMOVE && msg.hwnd == wnd) {
            TMenuBtn* under = HitTest(
                form_.FramePoint(POINT{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)}));
            if (under && under->Index != barIndex_) {
                if (under->SubMenu) {
                    opens = under->Index;
                    done = true;
                } else {
                    barIndex_ = under->Index;
                    under->Hover();
                }
            }
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        if (!*alive || !IsWindow(wnd))
            return;
    }
    TMenuBtn& last = item(barIndex_);
    barIndex_ = -1;
    form_.PopupOpen = false;
    if (form_.Hot() == &last)
        last.Leave();
    // At most one of opens and runs is set, since each ends the loop; Escape, Alt, F10, a click or
    // lost activation set neither.
    if (opens >= 0)
        PostPress(item(opens));
    else if (runs >= 0)
        PostMessageW(wnd, WM_COMMAND, item(runs).Command, 0); // a disabled item too, as a click
}

} // namespace skin
