// SHA-1 (FIPS 180-4), streaming form. Portable: no allocation, no platform
// headers; the block function is chosen per context (see DigestPath.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "digest/DigestPath.h"

// Compresses `blocks` consecutive 64-byte blocks into the chaining words.
using SHA1BlockFn = void (*)(uint32_t state[5], const uint8_t* data, size_t blocks);

struct SHA1Context {
    uint32_t state[5];
    uint64_t count;     // message length in bytes
    uint8_t buffer[64]; // bytes of the incomplete block
    SHA1BlockFn compress;
};

struct SHA1Digest {
    uint8_t bytes[20];
};

// Starts a digest on the active path, or on the path given; a path this
// processor or build lacks (see AvailableDigestPaths) runs the plain code.
void SHA1Init(SHA1Context& ctx);
void SHA1Init(SHA1Context& ctx, DigestPath path);
void SHA1Update(SHA1Context& ctx, const void* data, size_t length);
// Writes the digest and wipes the context.
void SHA1Final(SHA1Context& ctx, SHA1Digest& digest);
SHA1Digest SHA1OfBuffer(const void* data, size_t length);

// The block function of a path, or nullptr where this build or processor
// has none.
SHA1BlockFn SHA1BlocksFor(DigestPath path);
