// The form skin's list of control skins: made after skinning and on
// re-apply, freed on detach.
#include "skin/paint/WinSkinForm.h"
#include "skin/paint/WinSubClass.h"
#include "ui/Forms.h"

namespace skin {

void TWinSkinForm::SkinControls() {
    if (!data_ || data_->SkinNotLoaded())
        return;
    SkinFormControls(form_, hwnd, data_, this, controlSkins_);
}

void TWinSkinForm::FreeControlSkins(bool destroying) {
    // Taken out first: a control skin going away may send messages that
    // reach this form skin again.
    std::vector<std::unique_ptr<TSkinControl>> skins = std::move(controlSkins_);
    controlSkins_.clear();
    if (!destroying)
        for (auto& skin : skins)
            skin->Unskin();
    skins.clear();
    if (!destroying && IsWindow(hwnd))
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

} // namespace skin
