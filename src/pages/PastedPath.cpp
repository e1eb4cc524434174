#include "pages/PastedPath.h"

namespace {

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\u00A0' || c == L'\u3000';
}

std::wstring_view Trimmed(std::wstring_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::wstring PastedPath(std::wstring_view text) {
    text = Trimmed(text);
    // A name never holds a quote: with one inside, the text is not one
    // quoted path (two pasted paths, say), and stays as it is for the
    // page to refuse.
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"' &&
        text.substr(1, text.size() - 2).find(L'"') == std::wstring_view::npos)
        text = Trimmed(text.substr(1, text.size() - 2));
    return std::wstring(text);
}
