#include "settings/SettingsBoolean.h"

namespace {

bool EqualsNoCase(std::wstring_view text, std::wstring_view word) {
    if (text.size() != word.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c >= L'A' && c <= L'Z')
            c = wchar_t(c - L'A' + L'a');
        if (c != word[i])
            return false;
    }
    return true;
}

} // namespace

std::optional<bool> ParseSettingsBoolean(std::wstring_view text) {
    if (EqualsNoCase(text, L"true"))
        return true;
    if (EqualsNoCase(text, L"false"))
        return false;
    std::wstring_view digits = text;
    if (!digits.empty() && (digits.front() == L'-' || digits.front() == L'+'))
        digits.remove_prefix(1);
    if (digits.empty())
        return std::nullopt;
    bool nonZero = false;
    for (wchar_t c : digits) {
        if (c < L'0' || c > L'9')
            return std::nullopt;
        nonZero |= c != L'0';
    }
    // Any length is accepted: a long run of digits is still a number, and
    // only its being zero or not matters here.
    return nonZero;
}
