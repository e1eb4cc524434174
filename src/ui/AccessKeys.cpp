#include "ui/AccessKeys.h"

#include <algorithm>

namespace ui {

namespace {

// Case folding that does not depend on the C library's locale, for the
// scripts our language files use.
wchar_t Fold(wchar_t c) {
    if (c >= L'a' && c <= L'z')
        return static_cast<wchar_t>(c - 0x20);
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) ||
        (c >= 0x430 && c <= 0x44F))
        return static_cast<wchar_t>(c - 0x20);
    if (c >= 0x450 && c <= 0x45F)
        return static_cast<wchar_t>(c - 0x50);
    return c;
}

bool IsKeyChar(wchar_t c) {
    if (c < 0x80)
        return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
    // Letters of the Latin, Greek and Cyrillic blocks; not the signs among them.
    if (c == 0xD7 || c == 0xF7)
        return false;
    return (c >= 0xC0 && c <= 0x24F) || (c >= 0x386 && c <= 0x3FF) || (c >= 0x400 && c <= 0x4FF);
}

bool IsSpace(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'-' || c == L'/';
}

} // namespace

wchar_t AccessKeyOf(const std::wstring& caption) {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != L'&')
            continue;
        if (caption[i + 1] == L'&') {
            ++i;
            continue;
        }
        return Fold(caption[i + 1]);
    }
    return 0;
}

bool IsAccel(wchar_t key, const std::wstring& caption) {
    const wchar_t own = AccessKeyOf(caption);
    return key != 0 && own != 0 && own == Fold(key);
}

std::vector<std::wstring> WithAccessKeys(const std::vector<std::wstring>& captions) {
    std::vector<std::wstring> out = captions;
    std::vector<wchar_t> taken;
    auto free = [&](wchar_t c) {
        return std::find(taken.begin(), taken.end(), Fold(c)) == taken.end();
    };
    auto skipped = [](const std::wstring& c) { return c.empty() || c == L"-"; };
    for (const std::wstring& c : captions)
        if (!skipped(c))
            if (const wchar_t key = AccessKeyOf(c))
                taken.push_back(key);
    for (std::wstring& c : out) {
        if (skipped(c) || AccessKeyOf(c))
            continue;
        // Candidates in order of preference: the first letter, the first
        // letters of the later words, then any letter or digit.
        std::vector<size_t> order;
        for (size_t i = 0; i < c.size(); ++i)
            if (IsKeyChar(c[i]) && (i == 0 || IsSpace(c[i - 1])))
                order.push_back(i);
        for (size_t i = 0; i < c.size(); ++i)
            if (IsKeyChar(c[i]) && std::find(order.begin(), order.end(), i) == order.end())
                order.push_back(i);
        for (size_t i : order) {
            if (!free(c[i]))
                continue;
            taken.push_back(Fold(c[i]));
            c.insert(i, 1, L'&');
            break;
        }
    }
    return out;
}

} // namespace ui
