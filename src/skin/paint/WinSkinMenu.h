// The skinned menu bar of a form skin (TWinSkinMenu with one TMenuBtn per
// top-level item), the owner-drawn items of the popups it opens, and the
// skinned copy of the system menu.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "skin/paint/WinSkinForm.h"
#include "skin/win32/DibBridge.h"
#include "ui/Handles.h"

class TMainMenu;
class TMenuItem;

namespace skin {

class TWinSkinMenu;

class TMenuBtn : public TNCObject {
  public:
    TMenuBtn(TWinSkinForm& owner, TWinSkinMenu& menu, int index)
        : TNCObject(owner), Menu(menu), Index(index) {}
    void Paint() override;
    TWinSkinMenu& Menu;
    int Index;
    std::wstring Caption;
    bool ItemEnabled = true;
    HMENU SubMenu = nullptr;
    UINT Command = 0;
    TMenuItem* Item = nullptr;
};

class TWinSkinMenu {
  public:
    TWinSkinMenu(TWinSkinForm& form, TMainMenu* mainMenu);
    ~TWinSkinMenu();
    TWinSkinMenu(const TWinSkinMenu&) = delete;
    TWinSkinMenu& operator=(const TWinSkinMenu&) = delete;

    // Takes the items of `menu` (the window's menu) and removes it from the window.
    void ReadMenu(HMENU menu);
    HMENU MenuHandle() const { return menu_; }
    const std::vector<std::unique_ptr<TMenuBtn>>& Items() const { return items_; }

    void Layout(const RECT& band);
    void Draw(HDC dc, const RECT& band);
    void PaintItem(TMenuBtn& item);
    TMenuBtn* HitTest(POINT frame);
    // Runs the item: its command first, then its submenu under it. False
    // when there is no submenu to open.
    bool OpenItem(TMenuBtn& item);
    TMenuBtn* Neighbour(const TMenuBtn& item, bool next);
    // Alt+letter (0: Alt alone or F10, the first item); true when an item
    // was opened or highlighted.
    bool KeyMenu(wchar_t ch);
    // The form's dialog-character notification: Alt+letter, Alt alone held.
    bool DialogChar(WPARAM ch, LPARAM keyData);

    // Owner-drawn popup items of the form's menus.
    Route OwnerDraw(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // WM_MENUSELECT and WM_MENUCHAR of the owner while a popup of ours is open.
    void MenuSelect(WPARAM wParam, LPARAM lParam);
    Route MenuChar(WPARAM wParam, LPARAM lParam, LRESULT& result);

    int OpenIndex = -1; // the item whose popup is open
    // The item highlighted from the keyboard while no popup is open (the
    // bar's keyboard mode), or -1.
    int BarIndex() const { return barIndex_; }

  private:
    friend class TMenuBtn;
    static LRESULT CALLBACK FilterHook(int code, WPARAM wParam, LPARAM lParam);
    // Handled: the menu loop does not see the message.
    Route OnFilterMessage(MSG& msg);
    // Moves the menu loop to another top-level item: one with a submenu
    // opens, one without is only highlighted.
    void SwitchTo(TMenuBtn& target);
    // The bar's keyboard mode: arrows move the highlight, Enter or a click
    // runs the item, Escape leaves; an item with a submenu opens on arrival.
    void RunBar(int index);
    // Posts the press on an item that opens it, as a click would.
    void PostPress(const TMenuBtn& item) const;
    HFONT Font() const;

    TWinSkinForm& form_;
    TMainMenu* mainMenu_;
    HMENU menu_ = nullptr; // borrowed: the window's menu, which the form skin gives back
    std::vector<std::unique_ptr<TMenuBtn>> items_;
    RECT band_{};
    Bitmap background_;
    ui::HookHandle hook_; // the menu loop's message filter while a popup is open
    POINT lastMouse_{-1, -1};
    bool firstKey_ = false;
    bool switching_ = false;
    int switchTo_ = -1;
    int barNext_ = -1;
    int barIndex_ = -1;
    HMENU selectedSub_ = nullptr;
    UINT selectedCommand_ = 0;
    bool selectedInTop_ = true;
    HMENU trackedSub_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    static TWinSkinMenu* tracking_; // one menu loop at a time
};

// One entry of an owner-drawn popup: what the item drawing needs.
struct TSkinMenuEntry {
    std::wstring Caption; // "-" for a separator
    std::wstring ShortCut;
    int Glyph = -1; // in the skin's menu glyphs, or -1
    bool Enabled = true;
    bool Checked = false;
    UINT Command = 0;
    // A platform menu item's text: the caption, and the shortcut after a
    // tab; a separator's caption is "-".
    void SetItemText(const std::wstring& text, bool separator);
};

// Measures and draws an owner-drawn popup item from the skin.
void MeasureSkinMenuItem(TSkinData& data, const TSkinMenuEntry& entry, bool hasGlyphs,
                         MEASUREITEMSTRUCT& mis);
void DrawSkinMenuItem(TSkinData& data, const TSkinMenuEntry& entry, bool hasGlyphs,
                      const DRAWITEMSTRUCT& dis);

// The skinned copy of the system menu, rebuilt on each use.
class TSystemMenuPopup {
  public:
    static constexpr int kTag = 33333;
    explicit TSystemMenuPopup(TWinSkinForm& form);
    ~TSystemMenuPopup();
    TSystemMenuPopup(const TSystemMenuPopup&) = delete;
    TSystemMenuPopup& operator=(const TSystemMenuPopup&) = delete;
    void CopyFrom(HMENU systemMenu);
    const std::vector<TSkinMenuEntry>& Entries() const { return entries_; }
    // Shows it and returns the chosen command (0 for none).
    UINT Track(POINT screen);
    // The popup being tracked, for the owner's measure and draw messages.
    static TSystemMenuPopup* Current();
    Route OwnerDraw(UINT msg, LPARAM lParam, LRESULT& result);
    // The owner's WM_MENUCHAR: the item whose access key was typed runs.
    Route MenuChar(WPARAM wParam, LPARAM lParam, LRESULT& result) const;

  private:
    TWinSkinForm& form_;
    ui::MenuHandle menu_;
    std::vector<TSkinMenuEntry> entries_;
};

} // namespace skin
