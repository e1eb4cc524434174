// MD5 message digest (RFC 1321), streaming form. Portable: no allocation,
// no platform headers.
#pragma once

#include <cstdint>
#include <string>

struct MD5Context {
    uint32_t state[4];  // chaining words A, B, C, D
    uint32_t count[2];  // message length in bits, low word first
    uint8_t buffer[64]; // bytes of the incomplete block
};

struct MD5Digest {
    uint8_t bytes[16];
};

void MD5Init(MD5Context& ctx);
void MD5Update(MD5Context& ctx, const void* data, uint32_t length);
void MD5Final(MD5Context& ctx, MD5Digest& digest);
void MD5Transform(const uint8_t block[64], uint32_t state[4]);

// Digest of the bytes before the first NUL.
MD5Digest MD5OfText(const char* text);
// Digest of a memory block; sizes above 4 GiB are fed in pieces.
MD5Digest MD5OfBuffer(const void* data, uint64_t length);
// 32 lower-case hexadecimal digits.
std::string MD5ToHex(const MD5Digest& digest);
std::wstring MD5ToHexW(const MD5Digest& digest);
bool MD5Equal(const MD5Digest& a, const MD5Digest& b);
