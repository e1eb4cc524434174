/*
 * Keeps an ownership tree: a component adds itself to its owner's list when built, and on
 * destruction frees the components it owns before leaving its owner's list.
 */
#include "ui/Component.h"

#include <algorithm>

#include "ui/Properties.h"

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_)
        owner_->RemoveComponent(this);
}

void TComponent::GetProperties(TPropList& props) {
    props.Text(L"Name", [this] { return name_; }, [this](const std::wstring& v) { name_ = v; });
    props.Ordinal(L"Tag", [this] { return Tag; }, [this](long v) { Tag = v; });
}

TComponent* TComponent::FindComponent(const std::wstring& name) const {
    for (auto c : components_)
        if (c->name_ == name)
            return c;
    return nullptr;
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* c = components_.back();
        // Nulling owner_ first stops the child's destructor from erasing itself from the vector
        // being emptied here.
        c->owner_ = nullptr;
        components_.pop_back();
        delete c;
    }
}

void TComponent::RemoveComponent(TComponent* c) {
    components_.erase(std::remove(components_.begin(), components_.end(), c), components_.end());
}
