/*
 * Implements reading and writing properties by name. Each TObject builds its TPropList on the
 * first call to Properties(), through its virtual GetProperties, and keeps that list from then on.
 * The free Get and Set functions find an entry case-insensitively. They call its getter or setter
 * only when the entry's Kind matches and that function is set; otherwise reads give empty text, -1
 * or nullptr and writes do nothing. GetPropValue and SetPropValue convert each kind to and from
 * text, and Boolean is stored as an enumeration of "False" and "True".
 */
#include "ui/Properties.h"

#include <cwchar>
#include <cwctype>

namespace {

// Compares one character at a time through towlower, so "Down" and "dOWN" are equal. Strings of
// different length are never equal.
bool SameText(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    return true;
}

const TPropInfo* Lookup(TObject* obj, const std::wstring& name) {
    return obj ? obj->Properties().Find(name) : nullptr;
}

} // namespace

TObject::TObject() = default;
TObject::~TObject() = default;

// The list is filled on first use, after construction, so the most derived GetProperties runs. It
// is never rebuilt afterwards.
const TPropList& TObject::Properties() {
    if (!properties_) {
        auto list = std::make_unique<TPropList>();
        GetProperties(*list);
        // Assigned only once filling is done, so a GetProperties that throws leaves nothing cached
        // and the next call tries again.
        properties_ = std::move(list);
    }
    return *properties_;
}

// A name already present, in any case, is overwritten where it stands. A derived class that
// re-adds a base property therefore keeps the base's position and leaves one entry per name.
void TPropList::Add(TPropInfo info) {
    for (auto& p : props_)
        if (SameText(p.Name, info.Name)) {
            p = std::move(info);
            return;
        }
    props_.push_back(std::move(info));
}

void TPropList::Text(const std::wstring& name, std::function<std::wstring()> get,
                     std::function<void(const std::wstring&)> set) {
    TPropInfo p;
    p.Name = name;
    p.Kind = TPropKind::Text;
    p.GetText = std::move(get);
    p.SetText = std::move(set);
    Add(std::move(p));
}

void TPropList::Ordinal(const std::wstring& name, std::function<long()> get,
                        std::function<void(long)> set) {
    TPropInfo p;
    p.Name = name;
    p.Kind = TPropKind::Ordinal;
    p.GetOrd = std::move(get);
    p.SetOrd = std::move(set);
    Add(std::move(p));
}

void TPropList::Enumeration(const std::wstring& name, std::vector<std::wstring> identifiers,
                            std::function<long()> get, std::function<void(long)> set) {
    TPropInfo p;
    p.Name = name;
    p.Kind = TPropKind::Enumeration;
    p.Identifiers = std::move(identifiers);
    p.GetOrd = std::move(get);
    p.SetOrd = std::move(set);
    Add(std::move(p));
}

void TPropList::Boolean(const std::wstring& name, std::function<bool()> get,
                        std::function<void(bool)> set) {
    // The setter is wrapped only when one is given. A read-only Boolean thus keeps an empty
    // SetOrd, and SetOrdProp ignores writes to it.
    std::function<void(long)> setOrd;
    if (set)
        setOrd = [set](long v) { set(v != 0); };
    Enumeration(name, {L"False", L"True"}, [get] { return get() ? 1L : 0L; }, std::move(setOrd));
}

void TPropList::Object(const std::wstring& name, std::function<TObject*()> get,
                       std::function<void(TObject*)> set) {
    TPropInfo p;
    p.Name = name;
    p.Kind = TPropKind::Object;
    p.GetObject = std::move(get);
    p.SetObject = std::move(set);
    Add(std::move(p));
}

const TPropInfo* TPropList::Find(const std::wstring& name) const {
    for (auto& p : props_)
        if (SameText(p.Name, name))
            return &p;
    return nullptr;
}

bool IsPublishedProp(TObject* obj, const std::wstring& name) {
    return Lookup(obj, name) != nullptr;
}

std::wstring GetStrProp(TObject* obj, const std::wstring& name) {
    auto p = Lookup(obj, name);
    return p && p->Kind == TPropKind::Text && p->GetText ? p->GetText() : std::wstring();
}

void SetStrProp(TObject* obj, const std::wstring& name, const std::wstring& value) {
    auto p = Lookup(obj, name);
    if (p && p->Kind == TPropKind::Text && p->SetText)
        p->SetText(value);
}

long GetOrdProp(TObject* obj, const std::wstring& name) {
    auto p = Lookup(obj, name);
    if (p && (p->Kind == TPropKind::Ordinal || p->Kind == TPropKind::Enumeration) && p->GetOrd)
        return p->GetOrd();
    return -1;
}

void SetOrdProp(TObject* obj, const std::wstring& name, long value) {
    auto p = Lookup(obj, name);
    if (!p || !p->SetOrd)
        return;
    // Ordinals pass unchecked. An enumeration index must name an identifier: for a Boolean, 0 and
    // 1 are applied and 2 or -1 are dropped.
    if (p->Kind == TPropKind::Ordinal)
        p->SetOrd(value);
    else if (p->Kind == TPropKind::Enumeration && value >= 0 &&
             value < static_cast<long>(p->Identifiers.size()))
        p->SetOrd(value);
}

std::wstring GetEnumProp(TObject* obj, const std::wstring& name) {
    auto p = Lookup(obj, name);
    if (!p || p->Kind != TPropKind::Enumeration || !p->GetOrd)
        return {};
    long v = p->GetOrd();
    // A getter value outside the identifier list reads as empty text.
    if (v < 0 || v >= static_cast<long>(p->Identifiers.size()))
        return {};
    return p->Identifiers[static_cast<size_t>(v)];
}

void SetEnumProp(TObject* obj, const std::wstring& name, const std::wstring& identifier) {
    auto p = Lookup(obj, name);
    if (!p || p->Kind != TPropKind::Enumeration || !p->SetOrd)
        return;
    // Identifiers match regardless of case, so "true" sets a Boolean to index 1. An identifier
    // that is not in the list changes nothing.
    for (size_t i = 0; i < p->Identifiers.size(); ++i)
        if (SameText(p->Identifiers[i], identifier)) {
            p->SetOrd(static_cast<long>(i));
            return;
        }
}

TObject* GetObjectProp(TObject* obj, const std::wstring& name) {
    auto p = Lookup(obj, name);
    return p && p->Kind == TPropKind::Object && p->GetObject ? p->GetObject() : nullptr;
}

void SetObjectProp(TObject* obj, const std::wstring& name, TObject* value) {
    auto p = Lookup(obj, name);
    if (p && p->Kind == TPropKind::Object && p->SetObject)
        p->SetObject(value);
}

std::wstring GetPropValue(TObject* obj, const std::wstring& name) {
    auto p = Lookup(obj, name);
    if (!p)
        return {};
    // Ordinals come back in decimal, so 22 becomes "22". Object properties have no text form and
    // read as empty.
    switch (p->Kind) {
    case TPropKind::Text:
        return GetStrProp(obj, name);
    case TPropKind::Ordinal:
        return p->GetOrd ? std::to_wstring(p->GetOrd()) : std::wstring();
    case TPropKind::Enumeration:
        return GetEnumProp(obj, name);
    case TPropKind::Object:
        break;
    }
    return {};
}

void SetPropValue(TObject* obj, const std::wstring& name, const std::wstring& value) {
    auto p = Lookup(obj, name);
    if (!p)
        return;
    switch (p->Kind) {
    case TPropKind::Text:
        SetStrProp(obj, name, value);
        break;
    case TPropKind::Ordinal: {
        wchar_t* end = nullptr;
        // The whole string must be a base-10 number. "12" sets 12, while "12px" stops at 'p' and
        // is ignored, and so is "". Leading white space and a sign are accepted by wcstol.
        long v = std::wcstol(value.c_str(), &end, 10);
        if (!value.empty() && end && *end == 0)
            SetOrdProp(obj, name, v);
        break;
    }
    case TPropKind::Enumeration:
        SetEnumProp(obj, name, value);
        break;
    case TPropKind::Object:
        break;
    }
}
