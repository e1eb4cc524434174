// Which look the program shows: the built-in skin, the Windows standard
// look (the skin off), or a skin file from the Skins folder. Options.ini
// keeps the choice in key 7; the Settings page lists the looks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class LookKind { BuiltIn, Standard, File };

struct Look {
    LookKind kind = LookKind::BuiltIn;
    std::wstring file; // the file name in Skins, for LookKind::File
    bool operator==(const Look&) const = default;
};

// The skin that ships beside the program, always offered second.
inline constexpr wchar_t kDarkSkinFileName[] = L"Quillsum Dark.skin";
// Key 7's value for the Windows standard look.
inline constexpr wchar_t kStandardLookSetting[] = L"*";

// Key 7: empty = built-in, "*" = Windows standard, otherwise a file name.
Look LookFromSetting(std::wstring_view value);
// What key 7 holds for a look; empty for the built-in one (the key is then
// left out, so an untouched file stays as it was).
std::wstring SettingOfLook(const Look& look);
// A file name that stays inside the Skins folder: no folder part, no drive,
// not "." or "..".
bool PlainSkinFileName(std::wstring_view name);

// The entries of the look list, in order: the built-in skin, the dark skin,
// the Windows standard look, then every other skin file by name (without
// its extension), sorted without regard to case.
struct LookEntry {
    std::wstring text;
    Look look;
};
std::vector<LookEntry> LookEntries(const std::wstring& builtInText, const std::wstring& darkText,
                                   const std::wstring& standardText,
                                   std::vector<std::wstring> skinFiles);
// The entry showing a look, or -1.
int LookEntryIndex(const std::vector<LookEntry>& entries, const Look& look);

// A text colour that reads on `background` (colours with red in the low
// byte): `text` itself when it has a contrast of at least 4.5 : 1 there;
// otherwise the same hue with its lightness turned over, or, when even that
// is too faint, black or white, whichever reads better.
uint32_t ReadableTextColour(uint32_t text, uint32_t background);
double ContrastRatio(uint32_t a, uint32_t b);
