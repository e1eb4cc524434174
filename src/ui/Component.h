// TComponent: name, owner, tag and the components it owns (and frees).
#pragma once

#include <string>
#include <vector>

#include "ui/Types.h"

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    std::wstring ClassName() const override { return L"TComponent"; }
    void GetProperties(TPropList& props) override;

    TComponent* Owner() const { return owner_; }
    const std::wstring& Name() const { return name_; }
    void SetName(const std::wstring& name) { name_ = name; }
    long Tag = 0;

    // Owned components in the order they were created.
    const std::vector<TComponent*>& Components() const { return components_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* FindComponent(const std::wstring& name) const;

    // The owner form is drawn at `dpi` from now on. Controls scale through
    // TControl::ChangeScale; other components with pixels of their own
    // follow here.
    virtual void ScaleChanged(int /*dpi*/) {}

protected:
    // Frees the owned components, newest first. Containers call it early in
    // their destructor so children go while their parent is still whole.
    void DestroyComponents();

private:
    void RemoveComponent(TComponent* c);
    TComponent* owner_;
    std::wstring name_;
    std::vector<TComponent*> components_;
};
