// CRC-32 as zip, PNG and .sfv files use it: the IEEE polynomial, reflected
// (0xEDB88320), starting from and finished with all ones. Streaming form.
// Portable: no allocation, no platform headers; the code is chosen per
// context (see DigestPath.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "digest/DigestPath.h"

// Carries the running (inverted) remainder over `length` more bytes.
using CRC32UpdateFn = uint32_t (*)(uint32_t crc, const uint8_t* data, size_t length);

struct CRC32Context {
    uint32_t crc; // the remainder so far, kept inverted as the update functions take it
    CRC32UpdateFn update;
};

// The digest's bytes in big-endian order, so the hexadecimal digits read as
// the number that zip and .sfv files write ("123456789" gives cbf43926).
struct CRC32Digest {
    uint8_t bytes[4];
};

void CRC32Init(CRC32Context& ctx, DigestPath path);
void CRC32Update(CRC32Context& ctx, const void* data, size_t length);
void CRC32Final(CRC32Context& ctx, CRC32Digest& digest);

// The update function of a path, or nullptr where this build or processor
// has none.
CRC32UpdateFn CRC32UpdateFor(DigestPath path);

// The table-driven code, eight bytes per step: every path's fallback.
uint32_t CRC32UpdatePlain(uint32_t crc, const uint8_t* data, size_t length);
