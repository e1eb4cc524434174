/*
 * Computes CRC-32 with eight lookup tables built at compile time, taking eight bytes per step.
 * CRC32Init sets the inverted start value and the path's update function, falling back to the
 * table code. CRC32Update folds bytes into the running remainder. CRC32Final inverts it, writes it
 * high byte first and clears it.
 */
#include "digest/CRC32.h"

#include <array>
#include <cstring>

namespace {

constexpr uint32_t kPolynomial = 0xEDB88320u;

// Table k gives the remainder of a byte followed by k zero bytes, so eight
// bytes are folded in with eight independent lookups.
constexpr std::array<std::array<uint32_t, 256>, 8> MakeTables() {
    std::array<std::array<uint32_t, 256>, 8> t{};
    // Table 0 is the single-byte table: eight shift-and-XOR steps of the reflected polynomial, one
    // per bit.
    for (uint32_t b = 0; b < 256; ++b) {
        uint32_t c = b;
        for (int i = 0; i < 8; ++i)
            c = (c >> 1) ^ ((c & 1) ? kPolynomial : 0);
        t[0][b] = c;
    }
    for (size_t k = 1; k < 8; ++k)
        for (uint32_t b = 0; b < 256; ++b)
            t[k][b] = (t[k - 1][b] >> 8) ^ t[0][t[k - 1][b] & 0xff];
    return t;
}

alignas(64) constexpr std::array<std::array<uint32_t, 256>, 8> kTables = MakeTables();

uint32_t Load32LE(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

uint32_t CRC32UpdatePlain(uint32_t crc, const uint8_t* p, size_t length) {
    while (length >= 8) {
        // In this reflected form the remainder meets the lowest-addressed bytes first, so it is
        // XORed into the first four. Byte 0 is followed by seven more bytes in this step and so
        // uses table 7; the last byte uses table 0.
        const uint32_t lo = Load32LE(p) ^ crc;
        const uint32_t hi = Load32LE(p + 4);
        crc = kTables[7][lo & 0xff] ^ kTables[6][(lo >> 8) & 0xff] ^
              kTables[5][(lo >> 16) & 0xff] ^ kTables[4][lo >> 24] ^ kTables[3][hi & 0xff] ^
              kTables[2][(hi >> 8) & 0xff] ^ kTables[1][(hi >> 16) & 0xff] ^ kTables[0][hi >> 24];
        p += 8;
        length -= 8;
    }
    // Up to seven trailing bytes, one lookup each.
    while (length--)
        crc = (crc >> 8) ^ kTables[0][(crc ^ *p++) & 0xff];
    return crc;
}

CRC32UpdateFn CRC32UpdateFor(DigestPath path) {
    switch (path) {
    case DigestPath::Plain:
        return CRC32UpdatePlain;
    default:
        return nullptr;
    }
}

void CRC32Init(CRC32Context& ctx, DigestPath path) {
    ctx.crc = 0xFFFFFFFFu;
    ctx.update = CRC32UpdateFor(path);
    // Every path gets a working function, so Update never calls through a null pointer.
    if (!ctx.update)
        ctx.update = CRC32UpdatePlain;
}

void CRC32Update(CRC32Context& ctx, const void* data, size_t length) {
    if (length)
        ctx.crc = ctx.update(ctx.crc, static_cast<const uint8_t*>(data), length);
}

void CRC32Final(CRC32Context& ctx, CRC32Digest& digest) {
    const uint32_t crc = ~ctx.crc;
    digest.bytes[0] = uint8_t(crc >> 24);
    digest.bytes[1] = uint8_t(crc >> 16);
    digest.bytes[2] = uint8_t(crc >> 8);
    digest.bytes[3] = uint8_t(crc);
    ctx.crc = 0;
}
