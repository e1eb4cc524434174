/*
 * Builds a platform menu from a tree of TMenuItem objects: each item holds its children and a
 * parent link, and the root item inside TMenu points back to the menu, so any item finds its menu
 * by walking up. Handle creates the platform menu on first use through Rebuild, which computes
 * access-key captions per group of siblings and appends every item recursively with its command id
 * and its own pointer as item data. Caption and enabled changes rewrite entries in place, while
 * adding or removing items rebuilds a menu that already exists. Popup maps the chosen command id
 * back to its item through FindItem.
 */
#include "ui/Menus.h"

#include <algorithm>

#include "ui/AccessKeys.h"
#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/Properties.h"

namespace {
// Command ids are handed out from 100 in construction order and shared by all menus; FindItem
// looks items up by them.
UINT nextCommand = 100;
}

// ---- TMenuItem ----

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), command_(nextCommand++) {
    // Registered so owner-draw messages can recognise this pointer in item data.
    ui::RegisterMenuItem(this, true);
}

TMenuItem::~TMenuItem() {
    ui::RegisterMenuItem(this, false);
    // Children are only detached, not destroyed, and this item leaves its parent's list before the
    // menu is rebuilt without it.
    for (auto item : items_)
        item->parent_ = nullptr;
    if (parent_) {
        auto& siblings = parent_->items_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        if (auto menu = parent_->Menu(); menu && menu->handle_)
            menu->Rebuild();
    }
}

void TMenuItem::GetProperties(TPropList& props) {
    TComponent::GetProperties(props);
    props.Text(L"Caption", [this] { return caption_; },
               [this](const std::wstring& v) { SetCaption(v); });
    props.Boolean(L"Enabled", [this] { return enabled_; }, [this](bool v) { SetEnabled(v); });
}

TMenu* TMenuItem::Menu() const {
    const TMenuItem* item = this;
    // Only the topmost item's menu_ is read.
    while (item->parent_)
        item = item->parent_;
    return item->menu_;
}

void TMenuItem::Add(TMenuItem* item) {
    item->parent_ = this;
    items_.push_back(item);
    // Adding reassigns the children's access keys, then rebuilds an existing platform menu.
    AssignAccessKeys();
    if (auto menu = Menu(); menu && menu->handle_)
        menu->Rebuild();
}

void TMenuItem::SetCaption(const std::wstring& caption) {
    if (caption == caption_)
        return; // no menu-bar redraw for an unchanged caption
    caption_ = caption;
    Changed();
}

void TMenuItem::SetEnabled(bool enabled) {
    // No equality check here, so every call rewrites the entry and notifies the menu.
    enabled_ = enabled;
    Changed();
}

void TMenuItem::Click() {
    if (OnClick)
        OnClick(this);
}

void TMenuItem::AppendTo(HMENU menu) {
    // Remembered so SetMenuText can later find this entry by command id in the menu holding it.
    parentMenu_ = menu;
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_DATA;
    mii.wID = command_;
    mii.fState = enabled_ ? MFS_ENABLED : MFS_GRAYED;
    mii.dwItemData = reinterpret_cast<ULONG_PTR>(this);
    if (caption_ == L"-") {
        mii.fType = MFT_SEPARATOR;
    } else {
        mii.fMask |= MIIM_STRING;
        mii.dwTypeData = const_cast<wchar_t*>(accessCaption_.c_str());
    }
    // Owner draw is decided per menu and applies to separators too.
    if (TMenu* owner = Menu(); owner && owner->OwnerDraw())
        mii.fType |= MFT_OWNERDRAW; // the text stays for the keyboard mnemonics
    subMenu_ = nullptr;
    if (!items_.empty()) {
        subMenu_ = CreatePopupMenu();
        // Children get their access-key captions before they are appended.
        AssignAccessKeys();
        for (auto item : items_)
            item->AppendTo(subMenu_);
        mii.fMask |= MIIM_SUBMENU;
        mii.hSubMenu = subMenu_;
    }
    // Appended after the entries already there, so entries follow the order of items_.
    InsertMenuItemW(menu, GetMenuItemCount(menu), TRUE, &mii);
}

bool TMenuItem::AssignAccessKeys() {
    std::vector<std::wstring> captions;
    for (auto item : items_)
        captions.push_back(item->caption_);
    const std::vector<std::wstring> shown = ui::WithAccessKeys(captions);
    bool changed = false;
    // shown is indexed like items_; the result says whether any caption changed.
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->accessCaption_ != shown[i]) {
            items_[i]->accessCaption_ = shown[i];
            changed = true;
        }
    }
    return changed;
}

void TMenuItem::SetMenuText() const {
    if (!parentMenu_)
        return;
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_STATE;
    mii.fState = enabled_ ? MFS_ENABLED : MFS_GRAYED;
    if (caption_ != L"-") {
        mii.fMask |= MIIM_STRING;
        mii.dwTypeData = const_cast<wchar_t*>(accessCaption_.c_str());
    }
    // FALSE addresses the entry by command id rather than by position.
    SetMenuItemInfoW(parentMenu_, command_, FALSE, &mii);
}

// Updates the item in place, then tells the menu's form. A new caption may
// move the access keys of its neighbours, so they are written again too.
void TMenuItem::Changed() {
    // An item without a parent shows its caption unchanged.
    if (parent_)
        parent_->AssignAccessKeys();
    else
        accessCaption_ = caption_;
    TMenu* menu = Menu();
    // Until the platform menu and this entry exist only the captions are updated.
    if (!menu || !menu->handle_ || !parentMenu_)
        return;
    if (parent_) {
        // All siblings are rewritten because the new caption may have moved their access keys.
        for (auto sibling : parent_->items_)
            sibling->SetMenuText();
    } else {
        SetMenuText();
    }
    menu->Changed();
}

// ---- TMenu ----

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner) { root_.menu_ = this; }

HMENU TMenu::Handle() {
    if (!handle_)
        Rebuild();
    return handle_.get();
}

void TMenu::Rebuild() {
    ui::MenuHandle old = std::move(handle_); // freed once the form holds the new one
    handle_.reset(NewMenu());
    root_.AssignAccessKeys();
    for (auto item : root_.items_)
        item->AppendTo(handle_.get());
    // Only a rebuild that replaces an earlier handle notifies, so the first build from Handle does
    // not.
    if (old)
        Changed();
}

void TMenu::SetOwnerDraw(bool ownerDraw) {
    if (ownerDraw_ == ownerDraw)
        return;
    ownerDraw_ = ownerDraw;
    if (handle_)
        Rebuild();
}

TMenuItem* TMenu::FindItem(UINT command) const {
    // Depth-first search with an explicit stack; the root carries no command of its own and is
    // skipped.
    std::vector<const TMenuItem*> stack{&root_};
    while (!stack.empty()) {
        const TMenuItem* item = stack.back();
        stack.pop_back();
        if (item != &root_ && item->command_ == command)
            return const_cast<TMenuItem*>(item);
        for (auto child : item->items_)
            stack.push_back(child);
    }
    return nullptr;
}

void TMainMenu::Changed() {
    // Only an owner that is a TControl is told.
    if (auto control = dynamic_cast<TControl*>(Owner()))
        control->Perform(CM_MENUCHANGED);
}

void TPopupMenu::Popup(int x, int y) {
    HWND owner = Application ? Application->Handle() : nullptr;
    // TPM_RETURNCMD returns the chosen command instead of sending it and TPM_NONOTIFY suppresses
    // notification messages; 0 means the menu was dismissed.
    UINT command = static_cast<UINT>(TrackPopupMenuEx(
        Handle(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, x, y, owner, nullptr));
    if (command)
        if (auto item = FindItem(command))
            item->Click();
}
