// What the skin manager needs of a form skin. The manager lives with the
// skin data; the form skins are painters, made through CreateWinSkinForm,
// which the painting side defines.
#pragma once

#include <cstdint>
#include <memory>

#include <windows.h>

#include <string>

#include "ui/Component.h"

class TWinControl;

namespace skin {

class TSkinData;

// Life states of a form skin.
enum TFormLife : int {
    flNotSkinned = 0,
    flSkinned = 1,
    flReapplying = 3,
    flDestroying = 4,
    flFitting = 5,
    flDestroyed = 6,
};

// The manager alone owns the form skins; none has a component owner.
class TFormSkinBase : public TComponent {
public:
    TFormSkinBase() : TComponent(nullptr) {}
    std::wstring ClassName() const override { return L"TWinSkinForm"; }

    HWND hwnd = nullptr;
    int ManagerId = 0;
    // Tells this skin from one made later at the same address.
    uint64_t Serial = 0;
    std::wstring WindowClass;

    // Attach to a form of the program, or to a foreign window.
    virtual void InitSkin(TSkinData* data, TWinControl* form) = 0;
    virtual void InitSkin(TSkinData* data) = 0;

    virtual TFormLife Life() const = 0;
    virtual void SetLife(TFormLife life) = 0;
    virtual TSkinData* SkinData() const = 0;
    virtual bool MdiChild() const = 0;

    // The skin changed: re-read the skin objects (metrics, caption buttons).
    virtual void ReloadSkin() = 0;
    // Redo colours, control skins, size and region for the current skin.
    virtual void Reapply() = 0;
    // Repaint the frame and every control.
    virtual void Repaint() = 0;
    // Undo the skinning: the window gets its own procedure, menu, style,
    // client size and no region back.
    virtual void Unskin() = 0;
    // A size grip scroll bar was created in the window.
    virtual void SizeGripCreated(HWND grip) = 0;
    // The manager's menu-loop flag changed (MDI children redraw their frame).
    virtual void MenuLoopChanged() = 0;
};

// Defined by the painters.
std::unique_ptr<TFormSkinBase> CreateWinSkinForm();

} // namespace skin
