// Any text through the path boxes' cleaning: the path is a piece of the
// text, has no blank at either end, and cleaning it again changes nothing.
// Input: little-endian UTF-16 code units (a last odd byte is left out).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "pages/PastedPath.h"

namespace {

bool Blank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\u00A0' || c == L'\u3000';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::wstring text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text.push_back(wchar_t(data[i] | (data[i + 1] << 8)));
    const std::wstring path = PastedPath(text);
    if (text.find(path) == std::wstring::npos)
        std::abort();
    if (!path.empty() && (Blank(path.front()) || Blank(path.back())))
        std::abort();
    if (PastedPath(path) != path)
        std::abort();
    return 0;
}
