// Names compared without regard to case (window classes, skin words, property
// values), lowered once here for every part of the skin engine. Portable.
#pragma once

#include <string>

namespace skin {

// The text with each character as towlower gives it.
std::wstring Lower(std::wstring text);

} // namespace skin
