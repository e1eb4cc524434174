// Owner-drawn menu items: routing of WM_MEASUREITEM and WM_DRAWITEM to the
// item, and the plain look used when an item has no handler.
#include <algorithm>
#include <set>

#include "ui/Application.h"
#include "ui/Menus.h"

namespace {

// Item data of a menu entry may come from anywhere (another program's
// owner-drawn menu, a system menu): only pointers of live items count.
std::set<const TMenuItem*>& LiveItems() {
    // Filled by RegisterMenuItem from each TMenuItem constructor and emptied by its destructor;
    // the set is created on first use.
    static std::set<const TMenuItem*> items;
    return items;
}

constexpr int kCheckRoom = 18; // left of the text, where a tick goes
// Height reported for a separator, whose width is given as 0.
constexpr int kSeparatorHeight = 8;

// The same "-" caption that AppendTo turns into a separator entry.
bool IsSeparator(const TMenuItem& item) {
    return item.Caption() == L"-";
}

} // namespace

namespace ui {

void RegisterMenuItem(TMenuItem* item, bool alive) {
    if (alive)
        LiveItems().insert(item);
    else
        LiveItems().erase(item);
}

// Only owner-drawn menu entries whose item data is a live TMenuItem are handled, with result TRUE;
// everything else is passed on untouched.
Route DispatchMenuItemMessage(UINT msg, LPARAM lParam, LRESULT& result) {
    if (msg == WM_MEASUREITEM) {
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        TMenuItem* item =
            m && m->CtlType == ODT_MENU ? TMenuItem::FromItemData(m->itemData) : nullptr;
        if (!item)
            return Route::PassOn;
        // Starts from the size in the message, which the item may change.
        int width = static_cast<int>(m->itemWidth), height = static_cast<int>(m->itemHeight);
        {
            // A screen DC with the menu font is held only while measuring and released before the
            // sizes are written back.
            const WindowDC screen(nullptr);
            const SelectObjectScope font(screen.get(), Screen->MenuFont().Handle());
            item->MeasureItem(screen.get(), width, height);
        }
        // Negative sizes from a handler clamp to 0 before the unsigned cast.
        m->itemWidth = static_cast<UINT>(std::max(width, 0));
        m->itemHeight = static_cast<UINT>(std::max(height, 0));
        result = TRUE;
        return Route::Handled;
    }
    if (msg == WM_DRAWITEM) {
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        TMenuItem* item =
            d && d->CtlType == ODT_MENU ? TMenuItem::FromItemData(d->itemData) : nullptr;
        if (!item)
            return Route::PassOn;
        {
            const SavedDC saved(d->hDC);
            item->DrawItem(d->hDC, d->rcItem, d->itemState);
        }
        result = TRUE;
        return Route::Handled;
    }
    return Route::PassOn;
}

} // namespace ui

TMenuItem* TMenuItem::FromItemData(ULONG_PTR data) {
    auto* item = reinterpret_cast<TMenuItem*>(data);
    // Null and unregistered values yield nullptr, so stray item data is never used as an item.
    return item && LiveItems().count(item) ? item : nullptr;
}

void TMenuItem::MeasureItem(HDC dc, int& width, int& height) {
    if (IsSeparator(*this)) {
        width = 0;
        height = kSeparatorHeight;
    } else {
        RECT r{0, 0, 0, 0};
        ui::SelectObjectScope font(dc, Screen->MenuFont().Handle());
        DrawTextW(dc, accessCaption_.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOCLIP);
        // Text 60 by 16 gives width 60 + 18 + 8 = 86 and height 20, or the menu size metric if
        // larger; OnMeasureItem may then change both.
        width = r.right + kCheckRoom + 8;
        height = std::max<int>(r.bottom + 4, GetSystemMetrics(SM_CYMENUSIZE));
    }
    if (OnMeasureItem)
        OnMeasureItem(this, dc, width, height);
}

void TMenuItem::DrawItem(HDC dc, const RECT& rect, UINT state) {
    // A handler replaces the plain look entirely.
    if (OnDrawItem) {
        OnDrawItem(this, dc, rect, state);
        return;
    }
    const bool selected = (state & ODS_SELECTED) != 0;
    const bool grayed = (state & (ODS_GRAYED | ODS_DISABLED)) != 0;
    FillRect(dc, &rect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    if (IsSeparator(*this)) {
        RECT line = rect;
        // An etched line across the middle of the rectangle.
        line.top = (rect.top + rect.bottom) / 2 - 1;
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    ui::SelectObjectScope font(dc, Screen->MenuFont().Handle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(grayed     ? COLOR_GRAYTEXT
                                 : selected ? COLOR_HIGHLIGHTTEXT
                                            : COLOR_MENUTEXT));
    RECT text = rect;
    text.left += kCheckRoom;
    // DT_HIDEPREFIX hides the access-key underline when the state says keyboard cues are off.
    const UINT format = DT_SINGLELINE | DT_VCENTER | ((state & ODS_NOACCEL) ? DT_HIDEPREFIX : 0);
    DrawTextW(dc, accessCaption_.c_str(), -1, &text, format);
}
