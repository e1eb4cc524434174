// The skinned copy of the system menu: rebuilt on each use from the real
// one, its items owner-drawn from the skin with the four window glyphs.
#include "skin/paint/WinSkinMenu.h"

#include "skin/rules/FrameWindow.h"
#include "skin/win32/SkinManage.h"
#include "ui/AccessKeys.h"

namespace skin {

namespace {
// Set only while Track runs, so owner messages can find the popup through Current.
TSystemMenuPopup* currentSystemPopup = nullptr;
} // namespace

TSystemMenuPopup::TSystemMenuPopup(TWinSkinForm& form) : form_(form) {}

// Clears the pointer so Current never returns a destroyed popup.
TSystemMenuPopup::~TSystemMenuPopup() {
    if (currentSystemPopup == this)
        currentSystemPopup = nullptr;
}

TSystemMenuPopup* TSystemMenuPopup::Current() {
    return currentSystemPopup;
}

// Each readable item of the real menu, with up to 255 characters of text, becomes an entry; items
// whose information cannot be read are skipped, and a null menu gives none.
void TSystemMenuPopup::CopyFrom(HMENU systemMenu) {
    entries_.clear();
    // Greyed exactly as the platform greys its own menu before showing it.
    const auto style = static_cast<uint32_t>(GetWindowLongW(form_.hwnd, GWL_STYLE));
    const auto classStyle = static_cast<uint32_t>(GetClassLongW(form_.hwnd, GCL_STYLE));
    const int n = systemMenu ? GetMenuItemCount(systemMenu) : 0;
    for (int i = 0; i < n; ++i) {
        wchar_t text[256] = {};
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
        mii.dwTypeData = text;
        mii.cch = 255;
        if (!GetMenuItemInfoW(systemMenu, static_cast<UINT>(i), TRUE, &mii))
            continue;
        TSkinMenuEntry e;
        e.SetItemText(text, (mii.fType & MFT_SEPARATOR) != 0);
        e.Command = mii.wID;
        // SystemCommandEnabled decides from the window style, the class style and the item's own
        // greyed state.
        e.Enabled = SystemCommandEnabled(mii.wID, style, classStyle, !(mii.fState & MFS_GRAYED));
        e.Checked = (mii.fState & MFS_CHECKED) != 0;
        // The low four bits of a system command ID are used internally by the platform, so they
        // are masked before the glyph is chosen.
        switch (mii.wID & 0xFFF0) {
        case SC_MINIMIZE:
            e.Glyph = 2;
            break;
        case SC_MAXIMIZE:
            e.Glyph = 1;
            break;
        case SC_CLOSE:
            e.Glyph = 3;
            break;
        case SC_RESTORE:
            e.Glyph = 0;
            break;
        default:
            break;
        }
        entries_.push_back(std::move(e));
    }
    // A new owner-drawn popup in entry order; each item's data points at its entry, so the
    // pointers stay valid until the next CopyFrom clears entries_ and replaces the menu.
    menu_.reset(CreatePopupMenu());
    for (size_t i = 0; i < entries_.size(); ++i) {
        const TSkinMenuEntry& e = entries_[i];
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA;
        mii.fType = MFT_OWNERDRAW | (e.Caption == L"-" ? MFT_SEPARATOR : 0);
        mii.fState = (e.Enabled ? 0 : MFS_GRAYED) | (e.Checked ? MFS_CHECKED : 0);
        mii.wID = e.Command;
        mii.dwItemData = reinterpret_cast<ULONG_PTR>(&entries_[i]);
        InsertMenuItemW(menu_.get(), static_cast<UINT>(i), TRUE, &mii);
    }
}

// TPM_RETURNCMD makes the choice the return value, 0 when dismissed, instead of a posted
// WM_COMMAND; without CopyFrom there is no menu and nothing is shown.
UINT TSystemMenuPopup::Track(POINT screen) {
    if (!menu_)
        return 0;
    currentSystemPopup = this;
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(
        menu_.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, form_.hwnd, nullptr));
    currentSystemPopup = nullptr;
    return chosen;
}

// Owner-drawn items carry no text for the platform to find access keys in.
Route TSystemMenuPopup::MenuChar(WPARAM wParam, LPARAM lParam, LRESULT& result) const {
    // Only for our popup: the first non-separator entry with that access key is executed, and its
    // entry index is its menu position because items were inserted in order.
    if (!menu_ || reinterpret_cast<HMENU>(lParam) != menu_.get())
        return Route::PassOn;
    const auto key = static_cast<wchar_t>(LOWORD(wParam));
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].Caption != L"-" && ui::IsAccel(key, entries_[i].Caption)) {
            result = MAKELRESULT(i, MNC_EXECUTE);
            return Route::Handled;
        }
    return Route::PassOn;
}

Route TSystemMenuPopup::OwnerDraw(UINT msg, LPARAM lParam, LRESULT& result) {
    // Only item data equal to one of our entries' addresses is ours, so other owner-drawn items
    // pass on. Any message other than WM_MEASUREITEM is read as WM_DRAWITEM.
    auto owns = [this](ULONG_PTR data) {
        for (const auto& e : entries_)
            if (reinterpret_cast<ULONG_PTR>(&e) == data)
                return true;
        return false;
    };
    if (msg == WM_MEASUREITEM) {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (mis->CtlType != ODT_MENU || !owns(mis->itemData))
            return Route::PassOn;
        MeasureSkinMenuItem(*form_.SkinData(), *reinterpret_cast<TSkinMenuEntry*>(mis->itemData),
                            true, *mis);
        result = TRUE;
        return Route::Handled;
    }
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    if (dis->CtlType != ODT_MENU || !owns(dis->itemData))
        return Route::PassOn;
    DrawSkinMenuItem(*form_.SkinData(), *reinterpret_cast<TSkinMenuEntry*>(dis->itemData), true,
                     *dis);
    result = TRUE;
    return Route::Handled;
}

} // namespace skin
