/*
 * Maps key 7 of the settings to a Look and back, and builds the ordered entries of the look list
 * from the skin file names found. LookEntryIndex finds the entry for the look currently shown. The
 * contrast functions forward to the skin component's rules. Names compare without regard to case
 * throughout, so a file found as "ocean.skin" still matches a setting of "Ocean.skin".
 */
#include "settings/LookChoice.h"

#include "skin/data/TextCase.h"
#include "skin/rules/TextContrast.h"

#include <algorithm>
#include <cmath>

namespace {

bool SameName(std::wstring_view a, std::wstring_view b) {
    return skin::Lower(std::wstring(a)) == skin::Lower(std::wstring(b));
}

std::wstring WithoutExtension(const std::wstring& name) {
    const size_t dot = name.find_last_of(L'.');
    // A leading dot is not an extension: ".skin" stays ".skin", while "Ocean.skin" gives "Ocean".
    return dot == std::wstring::npos || dot == 0 ? name : name.substr(0, dot);
}

} // namespace

Look LookFromSetting(std::wstring_view value) {
    if (value.empty())
        return {};
    if (value == kStandardLookSetting)
        return {LookKind::Standard, {}};
    // Any other text becomes a file look without checks here; ShowLook refuses names that fail
    // PlainSkinFileName.
    return {LookKind::File, std::wstring(value)};
}

std::wstring SettingOfLook(const Look& look) {
    switch (look.kind) {
    case LookKind::Standard:
        return kStandardLookSetting;
    case LookKind::File:
        return look.file;
    case LookKind::BuiltIn:
        break;
    }
    return {};
}

bool PlainSkinFileName(std::wstring_view name) {
    if (name.empty() || name == L"." || name == L"..")
        return false;
    return name.find_first_of(L"\\/:") == std::wstring_view::npos &&
           std::none_of(name.begin(), name.end(), [](wchar_t c) { return c < 0x20; });
}

std::vector<LookEntry> LookEntries(const std::wstring& builtInText, const std::wstring& darkText,
                                   const std::wstring& standardText,
                                   std::vector<std::wstring> skinFiles) {
    std::vector<LookEntry> entries{
        {builtInText, {}},
        {darkText, {LookKind::File, kDarkSkinFileName}},
        {standardText, {LookKind::Standard, {}}},
    };
    // The dark skin is removed because it is already the second entry, and names that would leave
    // the Skins folder are never offered.
    std::erase_if(skinFiles, [](const std::wstring& f) {
        return SameName(f, kDarkSkinFileName) || !PlainSkinFileName(f);
    });
    std::sort(skinFiles.begin(), skinFiles.end(), [](const std::wstring& a, const std::wstring& b) {
        const std::wstring fa = skin::Lower(a), fb = skin::Lower(b);
        // Names equal apart from case are ordered by exact comparison, so "Ocean.skin" sorts
        // before "ocean.skin" and the order does not depend on search order.
        return fa != fb ? fa < fb : a < b;
    });
    for (const std::wstring& f : skinFiles)
        entries.push_back({WithoutExtension(f), {LookKind::File, f}});
    return entries;
}

int LookEntryIndex(const std::vector<LookEntry>& entries, const Look& look) {
    for (size_t i = 0; i < entries.size(); ++i) {
        const Look& l = entries[i].look;
        // Built-in and standard looks match by kind alone; a file look also needs the same name,
        // ignoring case. The first match wins.
        if (l.kind == look.kind && (l.kind != LookKind::File || SameName(l.file, look.file)))
            return static_cast<int>(i);
    }
    return -1;
}

double ContrastRatio(uint32_t a, uint32_t b) {
    return skin::ContrastRatio(a, b);
}

uint32_t ReadableTextColour(uint32_t text, uint32_t background) {
    return skin::ReadableTextColour(text, background);
}
