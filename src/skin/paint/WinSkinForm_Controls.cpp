// The form skin's list of control skins: made after skinning and on
// re-apply, freed on detach.
#include <algorithm>

#include "skin/paint/WinScrollbar.h"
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
        RedrawWindow(hwnd, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void TWinSkinForm::ReskinScrollbar(HWND old) {
    auto it = std::find_if(controlSkins_.begin(), controlSkins_.end(),
                           [&](const auto& s) { return s->Window() == old; });
    if (it == controlSkins_.end() || !(*it)->Control())
        return;
    TWinControl* control = (*it)->Control();
    const bool listView = dynamic_cast<TSkinListView*>(it->get()) != nullptr;
    controlSkins_.erase(it);
    if (!control->HandleAllocated())
        return;
    auto skin = CreateSkinControl(listView ? SkinKind::ListView : SkinKind::Scrollbar);
    TSkinControl* raw = skin.get();
    controlSkins_.push_back(std::move(skin));
    raw->InitControl(control, this, data_, false);
}

} // namespace skin
