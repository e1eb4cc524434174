// Names whose letter case does not count (device names, list names, keys of
// INI files): only A-Z and a-z are taken alike, the same under every locale
// and on every machine. Portable.
#pragma once

#include <string_view>

template <class Char> constexpr Char LowerAscii(Char c) {
    return c >= Char('A') && c <= Char('Z') ? Char(c - Char('A') + Char('a')) : c;
}

template <class Char>
constexpr bool EqualsAsciiNoCase(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

inline bool EqualsAsciiNoCase(std::wstring_view a, std::wstring_view b) {
    return EqualsAsciiNoCase<wchar_t>(a, b);
}
inline bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
    return EqualsAsciiNoCase<char>(a, b);
}
