// SHA-512 (FIPS 180-4), streaming form. Portable: no allocation, no platform
// headers; the block function is chosen per context (see DigestPath.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "digest/DigestPath.h"

// Compresses `blocks` consecutive 128-byte blocks into the chaining words.
using SHA512BlockFn = void (*)(uint64_t state[8], const uint8_t* data, size_t blocks);

struct SHA512Context {
    uint64_t state[8];
    uint64_t count;      // message length in bytes (the 128-bit bit count's top is count >> 61)
    uint8_t buffer[128]; // bytes of the incomplete block
    SHA512BlockFn compress;
};

struct SHA512Digest {
    uint8_t bytes[64];
};

// Starts a digest on the active path, or on the path given; a path this
// processor or build lacks (see AvailableDigestPaths) runs the plain code.
void SHA512Init(SHA512Context& ctx);
void SHA512Init(SHA512Context& ctx, DigestPath path);
void SHA512Update(SHA512Context& ctx, const void* data, size_t length);
// Writes the digest and wipes the context.
void SHA512Final(SHA512Context& ctx, SHA512Digest& digest);
SHA512Digest SHA512OfBuffer(const void* data, size_t length);

// The block function of a path, or nullptr where this build or processor
// has none.
SHA512BlockFn SHA512BlocksFor(DigestPath path);
