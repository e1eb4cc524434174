// SHA-256 (FIPS 180-4), streaming form. Portable: no allocation, no platform
// headers; the block function is chosen per context (see DigestPath.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "digest/DigestPath.h"

// Compresses `blocks` consecutive 64-byte blocks into the chaining words.
using SHA256BlockFn = void (*)(uint32_t state[8], const uint8_t* data, size_t blocks);

struct SHA256Context {
    uint32_t state[8];
    uint64_t count;     // message length in bytes
    uint8_t buffer[64]; // bytes of the incomplete block
    SHA256BlockFn compress;
};

struct SHA256Digest {
    uint8_t bytes[32];
};

// Starts a digest on the active path, or on the path given; a path this
// processor or build lacks (see AvailableDigestPaths) runs the plain code.
void SHA256Init(SHA256Context& ctx);
void SHA256Init(SHA256Context& ctx, DigestPath path);
void SHA256Update(SHA256Context& ctx, const void* data, size_t length);
// Writes the digest and wipes the context.
void SHA256Final(SHA256Context& ctx, SHA256Digest& digest);
SHA256Digest SHA256OfBuffer(const void* data, size_t length);

// The block function of a path, or nullptr where this build or processor
// has none.
SHA256BlockFn SHA256BlocksFor(DigestPath path);
