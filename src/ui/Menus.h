// Main menu and popup menus. Item captions can be changed at any time (the
// language switch does); the form is told with CM_MENUCHANGED.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/Component.h"
#include "ui/Handles.h"

class TMenu;
class TMenuItem;

// Owner-drawn menu items. `state` holds the item's ODS_* bits (selected,
// grayed, checked, ...); the measure handler may change both sizes.
using TMenuDrawItemEvent =
    std::function<void(TMenuItem* Sender, HDC dc, const RECT& rect, UINT state)>;
using TMenuMeasureItemEvent =
    std::function<void(TMenuItem* Sender, HDC dc, int& width, int& height)>;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;
    std::wstring ClassName() const override { return L"TMenuItem"; }
    void GetProperties(TPropList& props) override;

    const std::wstring& Caption() const { return caption_; }
    // "-" makes a separator.
    void SetCaption(const std::wstring& caption);
    // The caption as the menu shows it: with the access key ("&") that the
    // menu gave it when the caption has none of its own.
    const std::wstring& AccessCaption() const { return accessCaption_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    void Add(TMenuItem* item);
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const { return items_.at(index); }
    TMenuItem* Parent() const { return parent_; }
    UINT Command() const { return command_; }
    HMENU SubMenuHandle() const { return subMenu_; }

    TNotifyEvent OnClick;
    void Click();

    // Used while the item's menu is owner-drawn; without a handler the item
    // is drawn and measured plainly in the menu font and colours.
    TMenuDrawItemEvent OnDrawItem;
    TMenuMeasureItemEvent OnMeasureItem;
    void DrawItem(HDC dc, const RECT& rect, UINT state);
    void MeasureItem(HDC dc, int& width, int& height);
    // The item an owner-drawn entry's item data names, if it still exists.
    static TMenuItem* FromItemData(ULONG_PTR data);

private:
    friend class TMenu;
    void AppendTo(HMENU menu);
    void Changed();
    // Gives the subitems their access keys; false when none changed.
    bool AssignAccessKeys();
    void SetMenuText() const;
    TMenu* Menu() const;
    std::wstring caption_;
    std::wstring accessCaption_;
    bool enabled_ = true;
    std::vector<TMenuItem*> items_;
    TMenuItem* parent_ = nullptr;
    TMenu* menu_ = nullptr; // set on top-level items
    UINT command_;
    HMENU parentMenu_ = nullptr; // borrowed: the menu this item sits in
    HMENU subMenu_ = nullptr;    // borrowed: freed with the menu it sits in
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* AOwner);
    // The invisible root; top-level entries are its Items.
    TMenuItem& Items() { return root_; }
    const TMenuItem& Items() const { return root_; }
    HMENU Handle();
    // The item with this command id anywhere in the menu, or nullptr.
    TMenuItem* FindItem(UINT command) const;
    // Rebuilds the menu handle from the items.
    void Rebuild();
    // Every item of the menu drawn by its draw and measure handlers
    // (WM_DRAWITEM and WM_MEASUREITEM of type ODT_MENU); rebuilds the menu.
    bool OwnerDraw() const { return ownerDraw_; }
    void SetOwnerDraw(bool ownerDraw);

protected:
    friend class TMenuItem;
    virtual HMENU NewMenu() const = 0;
    virtual void Changed() {}
    ui::MenuHandle handle_;

private:
    TMenuItem root_{nullptr};
    bool ownerDraw_ = false;
};

class TMainMenu : public TMenu {
public:
    explicit TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}
    std::wstring ClassName() const override { return L"TMainMenu"; }

protected:
    HMENU NewMenu() const override { return CreateMenu(); }
    void Changed() override;
};

namespace ui {
// Hands WM_MEASUREITEM and WM_DRAWITEM of a menu item (ODT_MENU) to its
// TMenuItem; PassOn when the message is not about one of ours.
Route DispatchMenuItemMessage(UINT msg, LPARAM lParam, LRESULT& result);
// Keeps the set of live items that FromItemData checks against.
void RegisterMenuItem(TMenuItem* item, bool alive);
} // namespace ui

class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}
    std::wstring ClassName() const override { return L"TPopupMenu"; }
    // Tracks the menu at a screen point and runs the chosen item's OnClick.
    void Popup(int x, int y);

protected:
    HMENU NewMenu() const override { return CreatePopupMenu(); }
};
