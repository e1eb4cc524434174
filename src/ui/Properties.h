// Properties readable and writable by name. The skin engine reads and sets
// control properties this way; a missing property, or one of another kind,
// reads as the neutral value (empty text, -1, none) and ignores writes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/Types.h"

enum class TPropKind { Text, Ordinal, Enumeration, Object };

struct TPropInfo {
    std::wstring Name;
    TPropKind Kind = TPropKind::Text;
    std::function<std::wstring()> GetText;           // Text
    std::function<void(const std::wstring&)> SetText; // Text
    std::function<long()> GetOrd;                      // Ordinal, Enumeration (index)
    std::function<void(long)> SetOrd;                  // Ordinal, Enumeration (index)
    std::vector<std::wstring> Identifiers;             // Enumeration
    std::function<TObject*()> GetObject;               // Object
    std::function<void(TObject*)> SetObject;           // Object
};

// Filled by TObject::GetProperties; each class adds its own after its base's.
// A later entry of the same name replaces an earlier one.
class TPropList {
public:
    void Text(const std::wstring& name, std::function<std::wstring()> get,
              std::function<void(const std::wstring&)> set = {});
    void Ordinal(const std::wstring& name, std::function<long()> get,
                 std::function<void(long)> set = {});
    void Enumeration(const std::wstring& name, std::vector<std::wstring> identifiers,
                     std::function<long()> get, std::function<void(long)> set = {});
    void Boolean(const std::wstring& name, std::function<bool()> get,
                 std::function<void(bool)> set = {});
    void Object(const std::wstring& name, std::function<TObject*()> get,
                std::function<void(TObject*)> set = {});
    // Case-insensitive lookup; nullptr when missing.
    const TPropInfo* Find(const std::wstring& name) const;

private:
    void Add(TPropInfo info);
    std::vector<TPropInfo> props_;
};

bool IsPublishedProp(TObject* obj, const std::wstring& name);
std::wstring GetStrProp(TObject* obj, const std::wstring& name);
void SetStrProp(TObject* obj, const std::wstring& name, const std::wstring& value);
long GetOrdProp(TObject* obj, const std::wstring& name); // -1 when missing
void SetOrdProp(TObject* obj, const std::wstring& name, long value);
std::wstring GetEnumProp(TObject* obj, const std::wstring& name); // identifier, "" when missing
void SetEnumProp(TObject* obj, const std::wstring& name, const std::wstring& identifier);
TObject* GetObjectProp(TObject* obj, const std::wstring& name);
void SetObjectProp(TObject* obj, const std::wstring& name, TObject* value);
// Any text, ordinal (decimal) or enumeration (identifier) property as text.
std::wstring GetPropValue(TObject* obj, const std::wstring& name);
// Text as is, ordinal by decimal conversion, enumeration by identifier.
void SetPropValue(TObject* obj, const std::wstring& name, const std::wstring& value);
