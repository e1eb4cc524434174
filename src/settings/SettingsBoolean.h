// The rule by which a stored settings value counts as a boolean.
#pragma once

#include <optional>
#include <string_view>

// A decimal number (zero is false, any other number true) or "True"/"False" in
// any letter case; anything else, the empty text included, is no boolean.
std::optional<bool> ParseSettingsBoolean(std::wstring_view text);

// How a check box state is stored.
inline const wchar_t* SettingsBooleanText(bool on) {
    return on ? L"-1" : L"0";
}
