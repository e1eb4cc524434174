/*
 * Turns framework colours into RGB, builds a user-facing exception with a UTF-8 copy of its
 * message, and decodes text as UTF-8, falling back to the ANSI code page.
 */
#include "ui/Types.h"

#include "platform/Utf8.h"

COLORREF ColorToRGB(TColor c) {
    // clWindow (clSystemColor | COLOR_WINDOW) becomes GetSysColor(COLOR_WINDOW), while clNavy
    // 0x800000 is returned as it stands.
    if ((c & 0xFF000000) == clSystemColor)
        return GetSysColor(static_cast<int>(c & 0xFF));
    return static_cast<COLORREF>(c & 0xFFFFFF);
}

Exception::Exception(std::wstring message)
    : message_(std::move(message)), utf8_(ToUtf8(message_)) {}

namespace ui {

std::wstring Utf8ToWide(const std::string& s) {
    if (std::optional<std::wstring> text = FromUtf8(s))
        return std::move(*text);
    // The first call asks for the length. A length of 0 or less gives an empty string.
    const int n = MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

} // namespace ui
