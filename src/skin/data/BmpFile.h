// Windows bitmap files: the reader for the skin archive's pictures and the
// built-in resources, and a 24-bit writer for the tools.
#pragma once

#include "skin/data/Bitmap.h"

#include <span>
#include <vector>

namespace skin {

// 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed (16 and 32 also with
// bit fields) bottom-up or top-down, and run-length encoded 4 and 8 bits.
// A malformed or truncated uncompressed file gives an empty picture.
Bitmap ReadBmp(std::span<const uint8_t> file);

// A complete 24-bit bottom-up file.
std::vector<uint8_t> WriteBmp24(const Bitmap& bitmap);

} // namespace skin
