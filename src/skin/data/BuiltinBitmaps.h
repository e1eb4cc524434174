// Bitmap resources built into the program, as BMP files.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace skin {

// "TRACK" (16 x 4), "TRACKVERT" (4 x 16), "ORBELLEMENU" (64 x 16); empty for
// any other name.
std::span<const uint8_t> BuiltinBitmap(std::string_view name);

} // namespace skin
