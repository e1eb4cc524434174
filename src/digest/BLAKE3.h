// BLAKE3 in its hashing mode (no key, no key derivation), 256-bit output.
// Streaming form. Portable: no allocation, no platform headers; the code that
// compresses whole chunks is chosen per context (see DigestPath.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "digest/DigestPath.h"

inline constexpr size_t kBLAKE3ChunkBytes = 1024;
inline constexpr size_t kBLAKE3BlockBytes = 64;

// Compresses `chunks` whole chunks that follow each other in the input, the
// first numbered `counter`, into one chaining value (eight words) each.
using BLAKE3ChunksFn = void (*)(const uint8_t* input, size_t chunks, uint64_t counter,
                                uint32_t (*cvs)[8]);

struct BLAKE3Context {
    uint32_t cv[8]; // of the chunk being read
    uint64_t chunkCounter;
    uint8_t block[kBLAKE3BlockBytes]; // bytes of the chunk's last block read so far
    uint8_t blockLen;
    uint8_t blocksCompressed; // of the chunk being read
    uint8_t stackLen;
    BLAKE3ChunksFn chunks;
    // The chaining values of the complete subtrees to the left of the chunk
    // being read, largest first: one per bit of the chunk count (2^54 chunks
    // at most in 2^64 bytes), and one more pushed before they are merged.
    uint32_t stack[56][8];
};

struct BLAKE3Digest {
    uint8_t bytes[32];
};

void BLAKE3Init(BLAKE3Context& ctx, DigestPath path);
void BLAKE3Update(BLAKE3Context& ctx, const void* data, size_t length);
// Writes the digest and wipes the context.
void BLAKE3Final(BLAKE3Context& ctx, BLAKE3Digest& digest);

// The chunk function of a path, or nullptr where this build or processor
// has none.
BLAKE3ChunksFn BLAKE3ChunksFor(DigestPath path);

// The portable code: one chunk at a time.
void BLAKE3ChunksPlain(const uint8_t* input, size_t chunks, uint64_t counter, uint32_t (*cvs)[8]);
