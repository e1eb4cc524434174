/*
 * Returns the text lowered one wide character at a time by towlower.
 */
#include "skin/data/TextCase.h"

#include <cwctype>

namespace skin {

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return text;
}

} // namespace skin
