/*
 * Paints a skinned menu bar inside a form's frame and draws the popups opened from it. ReadMenu
 * turns a window menu's top items into TMenuBtn buttons and detaches the window's own menu. Layout
 * and Draw place and paint those buttons into background_, which PaintItem reuses to redraw a
 * single button. OpenItem tracks a submenu after MakeOwnerDrawn points each item's data at a
 * TSkinMenuEntry held in a stack record listed in TrackedMenus; OwnerDraw and MenuChar recognise
 * items by that address, and RestoreItems puts the original types and data back. The static
 * tracking_ lets only one menu loop run at a time.
 */
#include "skin/paint/WinSkinMenu.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "skin/data/BitmapOps.h"
#include "skin/data/NineSlice.h"
#include "skin/data/SkinScale.h"
#include "skin/win32/SkinManage.h"
#include "ui/AccessKeys.h"
#include "ui/Application.h"
#include "ui/Forms.h"
#include "ui/Menus.h"

namespace skin {

// A separator's caption becomes "-", which the measuring and drawing code test for. Text after the
// first tab becomes the shortcut: "Open\tCtrl+O" gives caption "Open" and shortcut "Ctrl+O".
void TSkinMenuEntry::SetItemText(const std::wstring& text, bool separator) {
    Caption = separator ? L"-" : text;
    const size_t tab = Caption.find(L'\t');
    if (tab != std::wstring::npos) {
        ShortCut = Caption.substr(tab + 1);
        Caption.resize(tab);
    }
}

namespace {

// The platform's menu font as the framework exposes it, scaled when the
// skin draws at a scale other than the screen's.
HFONT MenuFont(const TSkinData* data) {
    if (HFONT scaled = data ? data->ScaledMenuFont() : nullptr)
        return scaled;
    return Screen->MenuFont().Handle();
}

// DT_CALCRECT only measures, so nothing is drawn.
SIZE TextSize(HDC dc, const std::wstring& text) {
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_NOCLIP | DT_SINGLELINE);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// The entries of one owner-drawn submenu while it is tracked; each item's
// own type and data come back afterwards. The text stays in the item, so
// the menu still finds the access keys.
struct OwnerDrawnMenu {
    HMENU menu = nullptr;
    // Sized once before any address is taken. Each changed item's data points into this vector, so
    // it must not grow while the menu is tracked.
    std::vector<TSkinMenuEntry> entries;
    std::vector<UINT> types;
    std::vector<ULONG_PTR> data;
    // Marks the items whose type and data were replaced and must be put back.
    std::vector<bool> changed;
    // Each submenu record lives on the heap, so its address stays fixed as this vector grows.
    std::vector<std::unique_ptr<OwnerDrawnMenu>> subs;
};

// Items that cannot be read, or that are already owner-drawn, keep a default entry and stay
// unchanged. Only type and data are rewritten; the item's string is left in place.
void MakeOwnerDrawn(HMENU menu, OwnerDrawnMenu& record) {
    record.menu = menu;
    const int n = std::max(GetMenuItemCount(menu), 0);
    record.entries.resize(static_cast<size_t>(n));
    record.types.assign(static_cast<size_t>(n), 0);
    record.data.assign(static_cast<size_t>(n), 0);
    record.changed.assign(static_cast<size_t>(n), false);
    for (int i = 0; i < n; ++i) {
        wchar_t text[256] = {};
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_DATA;
        mii.dwTypeData = text;
        // 255 characters plus the terminator fill the 256-character buffer.
        mii.cch = 255;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &mii))
            continue;
        const auto at = static_cast<size_t>(i);
        TSkinMenuEntry& e = record.entries[at];
        if (mii.fType & MFT_OWNERDRAW)
            continue; // drawn by whoever made it so
        e.SetItemText(text, (mii.fType & MFT_SEPARATOR) != 0);
        e.Enabled = !(mii.fState & (MFS_GRAYED | MFS_DISABLED));
        e.Checked = (mii.fState & MFS_CHECKED) != 0;
        e.Command = mii.wID;
        if (mii.hSubMenu) {
            record.subs.push_back(std::make_unique<OwnerDrawnMenu>());
            MakeOwnerDrawn(mii.hSubMenu, *record.subs.back());
        }
        record.types[at] = mii.fType;
        record.data[at] = mii.dwItemData;
        record.changed[at] = true;
        MENUITEMINFOW od{};
        od.cbSize = sizeof(od);
        od.fMask = MIIM_FTYPE | MIIM_DATA;
        od.fType = mii.fType | MFT_OWNERDRAW;
        od.dwItemData = reinterpret_cast<ULONG_PTR>(&e);
        SetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &od);
    }
}

// Restores only the changed items, then recurses into every submenu record.
void RestoreItems(OwnerDrawnMenu& record) {
    for (size_t i = 0; i < record.entries.size(); ++i) {
        if (!record.changed[i])
            continue;
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE | MIIM_DATA;
        mii.fType = record.types[i];
        mii.dwItemData = record.data[i];
        SetMenuItemInfoW(record.menu, static_cast<UINT>(i), TRUE, &mii);
    }
    for (auto& sub : record.subs)
        RestoreItems(*sub);
}

// Records of the menus currently inside TrackPopupMenu. OpenItem pushes a record before the loop
// and pops it afterwards.
std::vector<OwnerDrawnMenu*>& TrackedMenus() {
    static std::vector<OwnerDrawnMenu*> menus;
    return menus;
}

// Searches depth-first through the records and their submenus on a copy of the list, so only item
// data pointing at an entry made here is claimed.
bool IsTrackedEntry(const void* data) {
    std::vector<OwnerDrawnMenu*> stack = TrackedMenus();
    while (!stack.empty()) {
        OwnerDrawnMenu* m = stack.back();
        stack.pop_back();
        for (const auto& e : m->entries)
            if (&e == data)
                return true;
        for (auto& s : m->subs)
            stack.push_back(s.get());
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// Owner-drawn items

void MeasureSkinMenuItem(TSkinData& data, const TSkinMenuEntry& e, bool hasGlyphs,
                         MEASUREITEMSTRUCT& mis) {
    // The item's fixed spacings, at the display scale.
    const auto px = [&data](int v) { return ScaleLength(v, data.Dpi()); };
    // A separator takes a fixed 10 by 8 in unscaled units.
    if (e.Caption == L"-") {
        mis.itemWidth = static_cast<UINT>(px(10));
        mis.itemHeight = static_cast<UINT>(px(8));
        return;
    }
    SIZE text{}, shortcut{};
    {
        const ui::WindowDC screen(nullptr);
        const ui::SelectObjectScope font(screen.get(), MenuFont(&data));
        // An empty caption is measured as a space so the item keeps a text height.
        text = TextSize(screen.get(), e.Caption.empty() ? L" " : e.Caption);
        shortcut = e.ShortCut.empty() ? SIZE{0, 0} : TextSize(screen.get(), e.ShortCut);
    }
    // For example, text 60 wide with a shortcut 40 wide gives 60 + 40 + 20 + 16 + 8 = 144 in
    // unscaled spacings, before the skin's left width and the glyph allowance are added.
    int width = text.cx + (shortcut.cx ? shortcut.cx + px(20) : 0) + px(16) + px(8);
    if (const TDataSkinObject* item = data.Skin().MenuItem.get())
        width += item->LeftWidth;
    width += hasGlyphs ? px(12) : px(35);
    mis.itemWidth = static_cast<UINT>(width);
    mis.itemHeight =
        static_cast<UINT>(std::max<int>(text.cy + px(6), ui::MetricForDpi(SM_CYMENU, data.Dpi())));
}

void DrawSkinMenuItem(TSkinData& data, const TSkinMenuEntry& e, bool hasGlyphs,
                      const DRAWITEMSTRUCT& dis) {
    const RECT& r = dis.rcItem;
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0)
        return;
    // Separators never show as selected.
    const bool selected = (dis.itemState & ODS_SELECTED) && e.Caption != L"-";
    const auto px = [&data](int v) { return ScaleLength(v, data.Dpi()); };
    DibSection canvas(w, h);
    if (canvas.Empty())
        return;
    // Background: the popup's own back buffer where the manager keeps one.
    RECT all{0, 0, w, h};
    bool haveBack = false;
    // The whole popup background is rendered at the menu window's size and only the part under
    // this item is cut out, so the picture lines up across items. For example, a window at
    // (100,200) with the item at screen (103,223) takes its piece from (3,23).
    if (HWND menuWnd = WindowFromDC(dis.hDC)) {
        RECT wr;
        GetWindowRect(menuWnd, &wr);
        POINT origin{r.left, r.top};
        ClientToScreen(menuWnd, &origin);
        if (data.Skin().MenuBackground && !data.Skin().MenuBackground->Image.Empty()) {
            const Bitmap back = RenderSkinObject(*data.Skin().MenuBackground, wr.right - wr.left,
                                                 wr.bottom - wr.top, 1);
            const Bitmap piece =
                skin::CopyRect(back, {origin.x - wr.left, origin.y - wr.top, origin.x - wr.left + w,
                                      origin.y - wr.top + h});
            DibSection pieceDib(piece);
            BitBlt(canvas.DC(), 0, 0, w, h, pieceDib.DC(), 0, 0, SRCCOPY);
            haveBack = true;
        }
    }
    if (!haveBack)
        FillSolid(canvas.DC(), all, data.SkinColour(kSkinMenu));
    const TDataSkinObject* itemObject = data.Skin().MenuItem.get();
    // Two one-pixel lines at mid height: the shadow colour above the light colour.
    if (e.Caption == L"-") {
        const int y = h / 2;
        const ui::PenHandle dark(CreatePen(PS_SOLID, 1, data.SkinColour(kSkinButtonShadow)));
        const ui::PenHandle light(CreatePen(PS_SOLID, 1, data.SkinColour(kSkinButtonlight)));
        {
            const ui::SelectObjectScope pen(canvas.DC(), dark.get());
            MoveToEx(canvas.DC(), px(4), y - 1, nullptr);
            LineTo(canvas.DC(), w - px(4), y - 1);
        }
        const ui::SelectObjectScope pen(canvas.DC(), light.get());
        MoveToEx(canvas.DC(), px(4), y, nullptr);
        LineTo(canvas.DC(), w - px(4), y);
    } else {
        if (itemObject && !itemObject->Image.Empty()) {
            // Five frames: 1 normal, 4 selected.
            Bitmap piece = RenderNineSlice(w, h, itemObject->Image,
                                           {itemObject->LeftWidth, itemObject->TopHeight,
                                            itemObject->RightWidth, itemObject->BottomHeight},
                                           false, itemObject->Tile == 1, 5, selected ? 4 : 1);
            if (itemObject->Trans == 1)
                DrawKeyed(canvas.DC(), 0, 0, piece);
            else
                DrawOpaque(canvas.DC(), 0, 0, piece);
        } else if (selected) {
            FillSolid(canvas.DC(), all, data.SkinColour(kSkinHilight));
        }
        const int textLeft = px(4) + px(16) + px(8) + (itemObject ? itemObject->LeftWidth : 0);
        if (e.Glyph >= 0 && data.MenuGlyphs())
            ImageList_Draw(data.MenuGlyphs(), e.Glyph, canvas.DC(),
                           px(4) + (px(16) - 16) / 2 + (itemObject ? itemObject->LeftWidth : 0),
                           (h - 16) / 2,
                           e.Enabled ? ILD_TRANSPARENT : ILD_TRANSPARENT | ILD_BLEND50);
        else if (e.Checked) {
            // The check mark is drawn only when the item has no glyph.
            RECT check{px(4), (h - px(16)) / 2, px(20), (h + px(16)) / 2};
            const ui::SelectObjectScope font(canvas.DC(), MenuFont(&data));
            SetBkMode(canvas.DC(), TRANSPARENT);
            DrawTextW(canvas.DC(), L"\x2713", 1, &check, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        (void)hasGlyphs;
        const ui::SelectObjectScope font(canvas.DC(), MenuFont(&data));
        SetBkMode(canvas.DC(), TRANSPARENT);
        // The selected frame of the skin's picture is light: its text keeps
        // the menu colour; the highlight colour pairs with a highlight fill.
        const bool onPicture = itemObject && !itemObject->Image.Empty();
        SetTextColor(canvas.DC(), !e.Enabled               ? data.SkinColour(kSkinButtonShadow)
                                  : selected && !onPicture ? data.SkinColour(kSkinHilightText)
                                                           : data.SkinColour(kSkinMenuText));
        RECT text{textLeft, 0, w - px(8), h};
        UINT flags = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
        // Honours the system's choice to hide access-key underlines.
        if (dis.itemState & ODS_NOACCEL)
            flags |= DT_HIDEPREFIX;
        DrawSkinnedText(canvas.DC(), e.Caption, text, flags);
        // The shortcut is right-aligned in the same rectangle as the caption.
        if (!e.ShortCut.empty())
            DrawSkinnedText(canvas.DC(), e.ShortCut, text,
                            DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    }
    // Everything is composed on canvas and reaches the menu in a single copy.
    BitBlt(dis.hDC, r.left, r.top, w, h, canvas.DC(), 0, 0, SRCCOPY);
}

// ---------------------------------------------------------------------------
// Menu-bar items

void TMenuBtn::Paint() {
    Menu.PaintItem(*this);
}

TWinSkinMenu::TWinSkinMenu(TWinSkinForm& form, TMainMenu* mainMenu)
    : form_(form), mainMenu_(mainMenu) {}

TWinSkinMenu* TWinSkinMenu::tracking_ = nullptr;

// Clearing the shared flag tells an OpenItem that is still inside its menu loop on this object
// that the object is gone.
TWinSkinMenu::~TWinSkinMenu() {
    *alive_ = false;
    hook_.reset();
    if (tracking_ == this)
        tracking_ = nullptr;
}

HFONT TWinSkinMenu::Font() const {
    return MenuFont(form_.SkinData());
}

// A null argument rereads the current menu. The hot pointer is cleared first because it may refer
// to a button that is about to be destroyed.
void TWinSkinMenu::ReadMenu(HMENU menu) {
    if (menu)
        menu_ = menu;
    items_.clear();
    form_.SetHot(nullptr);
    if (!menu_)
        return;
    const int n = GetMenuItemCount(menu_);
    for (int i = 0; i < n; ++i) {
        wchar_t text[81] = {};
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        mii.dwTypeData = text;
        mii.cch = 80;
        if (!GetMenuItemInfoW(menu_, static_cast<UINT>(i), TRUE, &mii))
            continue;
        auto item = std::make_unique<TMenuBtn>(form_, *this, i);
        item->Visible = true;
        item->ItemEnabled = !(mii.fState & (MFS_GRAYED | MFS_DISABLED));
        item->SubMenu = mii.hSubMenu;
        item->Command = mii.wID;
        item->Caption = text;
        // When the form's main menu knows the command, its access caption and enabled state win.
        // An item with no children gets no submenu.
        if (mainMenu_) {
            if (TMenuItem* mi = mainMenu_->FindItem(mii.wID)) {
                item->Caption = mi->AccessCaption();
                item->ItemEnabled = mi->Enabled();
                item->Item = mi;
                if (mi->Count() == 0)
                    item->SubMenu = nullptr;
            }
        }
        item->Enabled = item->ItemEnabled;
        items_.push_back(std::move(item));
    }
    // Detaches the window's own menu bar.
    if (GetMenu(form_.hwnd))
        SetMenu(form_.hwnd, nullptr);
}

void TWinSkinMenu::Layout(const RECT& band) {
    band_ = band;
    const TDataSkinObject* bar = form_.SkinData()->Skin().MenuBar.get();
    const int bandWidth = band.right - band.left;
    const int dpi = form_.SkinData()->Dpi();
    // The first item starts after the bar picture's left edge plus 4, or after 6 without a
    // picture. If that is wider than the band, 12 is used instead.
    int offset = bar ? bar->LeftWidth + ScaleLength(4, dpi) : ScaleLength(6, dpi);
    if (bar && offset > bandWidth)
        offset = ScaleLength(12, dpi);
    const ui::WindowDC screen(nullptr);
    const ui::SelectObjectScope font(screen.get(), Font());
    int x = band.left + offset;
    for (auto& item : items_) {
        if (!item->Visible) {
            item->Rect = RECT{};
            continue;
        }
        SIZE size = TextSize(screen.get(), item->Caption);
        // Each caption gets 10 scaled pixels of padding; an empty caption takes no width.
        const int w = size.cx ? size.cx + ScaleLength(10, dpi) : 0;
        item->Rect = RECT{x, band.top, x + w, band.bottom - 1};
        x += w;
    }
}

void TWinSkinMenu::Draw(HDC dc, const RECT& band) {
    // Layout runs on every draw, so the item rectangles always match the band being painted.
    Layout(band);
    const int w = band.right - band.left, h = band.bottom - band.top;
    if (w <= 0 || h <= 0)
        return;
    TSkinData& data = *form_.SkinData();
    const TDataSkinObject* bar = data.Skin().MenuBar.get();
    if (bar && !bar->Image.Empty()) {
        // Two frames stacked: 1 active, 2 inactive; the middle stretched.
        const Bitmap picture = RenderNineSlice(
            w, h, bar->Image, {bar->LeftWidth, bar->TopHeight, bar->RightWidth, bar->BottomHeight},
            true, false, 2, form_.Active() ? 1 : 2);
        if (bar->Tile == 1) {
            background_ = picture;
        } else {
            background_ = Bitmap(w, h, data.SkinColour(kSkinMenubar));
            DibSection keyed(background_);
            DrawKeyed(keyed.DC(), 0, 0, picture);
            background_ = keyed.ToBitmap();
        }
    } else {
        background_ = Bitmap(w, h, data.SkinColour(kSkinMenubar));
    }
    DibSection canvas(background_);
    if (canvas.Empty())
        return;
    const ui::SelectObjectScope font(canvas.DC(), Font());
    SetBkMode(canvas.DC(), TRANSPARENT);
    for (auto& item : items_) {
        if (!item->Visible || item->Caption.empty())
            continue;
        RECT r = item->Rect;
        OffsetRect(&r, -band.left, -band.top);
        // Only the form's hot item, and only when it is not in the normal state, gets the
        // highlight fill.
        if (item->State != kButtonNormal && form_.Hot() == item.get())
            FillSolid(canvas.DC(), r, data.SkinColour(kSkinButtonHilight));
        SetTextColor(canvas.DC(),
                     data.SkinColour(item->ItemEnabled ? kSkinMenuBarText : kSkinButtonShadow));
        DrawSkinnedText(canvas.DC(), item->Caption, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
    BitBlt(dc, band.left, band.top, w, h, canvas.DC(), 0, 0, SRCCOPY);
}

// Redraws one button straight to the frame from its part of background_. Item rectangles are
// turned into band-relative coordinates to find that part.
void TWinSkinMenu::PaintItem(TMenuBtn& item) {
    if (!item.Visible || IsRectEmpty(&item.Rect) || background_.Empty())
        return;
    const int w = item.Rect.right - item.Rect.left, h = item.Rect.bottom - item.Rect.top;
    TSkinData& data = *form_.SkinData();
    const Bitmap piece =
        skin::CopyRect(background_, {item.Rect.left - band_.left, item.Rect.top - band_.top,
                                     item.Rect.right - band_.left, item.Rect.bottom - band_.top});
    DibSection canvas(piece);
    if (canvas.Empty())
        return;
    RECT r{0, 0, w, h};
    if (item.State == kButtonPressed || item.State == kButtonHot)
        FillSolid(canvas.DC(), r, data.SkinColour(kSkinButtonHilight));
    const ui::SelectObjectScope font(canvas.DC(), Font());
    SetBkMode(canvas.DC(), TRANSPARENT);
    SetTextColor(canvas.DC(),
                 data.SkinColour(item.ItemEnabled ? kSkinMenuBarText : kSkinButtonShadow));
    DrawSkinnedText(canvas.DC(), item.Caption, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    ui::NonClientDC dc(form_.hwnd);
    if (dc.get())
        BitBlt(dc.get(), item.Rect.left, item.Rect.top, w, h, canvas.DC(), 0, 0, SRCCOPY);
}

// Buttons with empty captions are never hit. The point is in the same coordinates as the band.
TMenuBtn* TWinSkinMenu::HitTest(POINT pt) {
    for (auto& item : items_)
        if (item->Visible && !item->Caption.empty() && PtInRect(&item->Rect, pt))
            return item.get();
    return nullptr;
}

bool TWinSkinMenu::OpenItem(TMenuBtn& item) {
    // The command is posted even for items that open a submenu. Items without a submenu return
    // false after posting.
    PostMessageW(form_.hwnd, WM_COMMAND, item.Command, 0);
    if (!item.SubMenu)
        return false;
    if (tracking_)
        return true; // one menu loop at a time
    // The copied flag outlives this object, so the check after the loop stays valid even if the
    // menu is destroyed during it.
    const std::shared_ptr<bool> alive = alive_;
    const HWND wnd = form_.hwnd;
    OpenIndex = item.Index;
    form_.PopupOpen = true;
    if (TSkinManage* manager = TSkinManage::Instance())
        manager->BeginMenuBarPopups();
    RECT wr;
    GetWindowRect(wnd, &wr);
    // The window rectangle turns the item's lower-left corner into the screen point where the
    // popup opens.
    const int x = wr.left + item.Rect.left;
    const int y = wr.top + item.Rect.bottom;
    tracking_ = this;
    // A message-filter hook on this thread is installed for the duration of the loop.
    hook_.reset(SetWindowsHookExW(WH_MSGFILTER, &FilterHook, nullptr, GetCurrentThreadId()));
    GetCursorPos(&lastMouse_);
    firstKey_ = false;
    switching_ = false;
    switchTo_ = -1;
    barNext_ = -1;
    selectedSub_ = nullptr;
    selectedCommand_ = 0;
    selectedInTop_ = true;
    trackedSub_ = item.SubMenu;
    // A disabled item opens no popup, but the hook and state reset around it still run.
    if (item.ItemEnabled) {
        OwnerDrawnMenu record{};
        MakeOwnerDrawn(item.SubMenu, record);
        TrackedMenus().push_back(&record);
        TrackPopupMenu(item.SubMenu, TPM_NONOTIFY | TPM_RIGHTBUTTON, x, y, 0, wnd, nullptr);
        TrackedMenus().pop_back();
        RestoreItems(record);
    }
    if (TSkinManage* manager = TSkinManage::Instance())
        manager->EndMenuBarPopups();
    // Nothing of this object may be touched once it is destroyed.
    if (!*alive)
        return true; // the skin went away while the menu was open
    hook_.reset();
    tracking_ = nullptr;
    OpenIndex = -1;
    form_.PopupOpen = false;
    if (form_.Hot() == &item)
        item.Leave();
    // The loop may have asked for another bar item to open. The requests are copied and reset
    // before acting on them, so a newly opened menu starts from a clean state.
    const int switchTo = switchTo_, barNext = barNext_;
    switchTo_ = barNext_ = -1;
    switching_ = false;
    if (switchTo >= 0 && switchTo < static_cast<int>(items_.size()))
        PostPress(*items_[static_cast<size_t>(switchTo)]);
    else if (barNext >= 0)
        RunBar(barNext);
    return true;
}

Route TWinSkinMenu::OwnerDraw(UINT msg, WPARAM, LPARAM lParam, LRESULT& result) {
    // Any other message is read as WM_DRAWITEM. Only entries made by MakeOwnerDrawn are handled
    // here.
    if (msg == WM_MEASUREITEM) {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (mis->CtlType != ODT_MENU || !IsTrackedEntry(reinterpret_cast<void*>(mis->itemData)))
            return Route::PassOn;
        MeasureSkinMenuItem(*form_.SkinData(), *reinterpret_cast<TSkinMenuEntry*>(mis->itemData),
                            false, *mis);
        result = TRUE;
        return Route::Handled;
    }
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    if (dis->CtlType != ODT_MENU || !IsTrackedEntry(reinterpret_cast<void*>(dis->itemData)))
        return Route::PassOn;
    DrawSkinMenuItem(*form_.SkinData(), *reinterpret_cast<TSkinMenuEntry*>(dis->itemData), false,
                     *dis);
    result = TRUE;
    return Route::Handled;
}

// Where the platform does not read access keys from owner-drawn items.
Route TWinSkinMenu::MenuChar(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    auto menu = reinterpret_cast<HMENU>(lParam);
    // Finds the tracked record for the menu in lParam. The first entry whose caption matches the
    // typed key is executed, addressed by its position. An untracked menu or no match passes the
    // message on.
    std::vector<OwnerDrawnMenu*> stack = TrackedMenus();
    while (!stack.empty()) {
        OwnerDrawnMenu* m = stack.back();
        stack.pop_back();
        if (m->menu == menu) {
            for (size_t i = 0; i < m->entries.size(); ++i)
                if (ui::IsAccel(static_cast<wchar_t>(LOWORD(wParam)), m->entries[i].Caption)) {
                    result = MAKELRESULT(i, MNC_EXECUTE);
                    return Route::Handled;
                }
            return Route::PassOn;
        }
        for (auto& sub : m->subs)
            stack.push_back(sub.get());
    }
    return Route::PassOn;
}

} // namespace skin
