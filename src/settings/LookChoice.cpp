#include "settings/LookChoice.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

namespace {

std::wstring Folded(std::wstring_view s) {
    std::wstring out(s);
    for (auto& c : out)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return out;
}

bool SameName(std::wstring_view a, std::wstring_view b) {
    return Folded(a) == Folded(b);
}

std::wstring WithoutExtension(const std::wstring& name) {
    const size_t dot = name.find_last_of(L'.');
    return dot == std::wstring::npos || dot == 0 ? name : name.substr(0, dot);
}

} // namespace

Look LookFromSetting(std::wstring_view value) {
    if (value.empty())
        return {};
    if (value == kStandardLookSetting)
        return {LookKind::Standard, {}};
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
    std::erase_if(skinFiles, [](const std::wstring& f) {
        return SameName(f, kDarkSkinFileName) || !PlainSkinFileName(f);
    });
    std::sort(skinFiles.begin(), skinFiles.end(), [](const std::wstring& a, const std::wstring& b) {
        const std::wstring fa = Folded(a), fb = Folded(b);
        return fa != fb ? fa < fb : a < b;
    });
    for (const std::wstring& f : skinFiles)
        entries.push_back({WithoutExtension(f), {LookKind::File, f}});
    return entries;
}

int LookEntryIndex(const std::vector<LookEntry>& entries, const Look& look) {
    for (size_t i = 0; i < entries.size(); ++i) {
        const Look& l = entries[i].look;
        if (l.kind == look.kind && (l.kind != LookKind::File || SameName(l.file, look.file)))
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

double Linear(unsigned v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

unsigned Encoded(double v) {
    v = std::clamp(v, 0.0, 1.0);
    const double s = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    return static_cast<unsigned>(std::lround(s * 255));
}

double Luminance(uint32_t c) {
    return 0.2126 * Linear(c & 0xFF) + 0.7152 * Linear((c >> 8) & 0xFF) +
           0.0722 * Linear((c >> 16) & 0xFF);
}

// The colour with its Oklab lightness L turned into 1 - L, hue and chroma kept.
uint32_t LightnessTurned(uint32_t c) {
    const double r = Linear(c & 0xFF), g = Linear((c >> 8) & 0xFF), b = Linear((c >> 16) & 0xFF);
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    const double L = 1.0 - (0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s);
    const double A = 1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s;
    const double B = 0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s;
    const double l2 = std::pow(L + 0.3963377774 * A + 0.2158037573 * B, 3);
    const double m2 = std::pow(L - 0.1055613458 * A - 0.0638541728 * B, 3);
    const double s2 = std::pow(L - 0.0894841775 * A - 1.2914855480 * B, 3);
    const unsigned R = Encoded(4.0767416621 * l2 - 3.3077115913 * m2 + 0.2309699292 * s2);
    const unsigned G = Encoded(-1.2684380046 * l2 + 2.6097574011 * m2 - 0.3413193965 * s2);
    const unsigned Bl = Encoded(-0.0041960863 * l2 - 0.7034186147 * m2 + 1.7076949153 * s2);
    return R | G << 8 | Bl << 16;
}

} // namespace

double ContrastRatio(uint32_t a, uint32_t b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

uint32_t ReadableTextColour(uint32_t text, uint32_t background) {
    constexpr double kReadable = 4.5;
    text &= 0xFFFFFF;
    if (ContrastRatio(text, background) >= kReadable)
        return text;
    const uint32_t turned = LightnessTurned(text);
    if (ContrastRatio(turned, background) >= kReadable)
        return turned;
    return ContrastRatio(0xFFFFFF, background) >= ContrastRatio(0, background) ? 0xFFFFFF : 0;
}
