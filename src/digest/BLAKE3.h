// BLAKE3 in its hashing mode (no key, no key derivation), 256-bit output.
// Streaming form. Portable: no allocation, no platform headers; the code that
// compresses many inputs at once is chosen per context (see DigestPath.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "digest/DigestPath.h"

inline constexpr size_t kBLAKE3ChunkBytes = 1024;
inline constexpr size_t kBLAKE3BlockBytes = 64;

namespace blake3_detail {
struct ManyInputs;
}
// Compresses `lanes` inputs alike at once (see Blake3Kernels.h).
using BLAKE3ManyFn = void (*)(const blake3_detail::ManyInputs& in, size_t lanes,
                              uint32_t (*out)[8]);

struct BLAKE3Context {
    uint32_t cv[8]; // of the chunk being read
    uint64_t chunkCounter;
    uint8_t block[kBLAKE3BlockBytes]; // bytes of the chunk's last block read so far
    uint8_t blockLen;
    uint8_t blocksCompressed; // of the chunk being read
    uint8_t stackLen;
    BLAKE3ManyFn many;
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

// A piece of the input digested apart from the stream, on any thread: the
// chaining value of the `length` bytes at `offset` of the input, when they
// form a complete subtree of its tree that is not the root (offset > 0, a
// power of two of whole chunks, at a multiple of their own length); false
// for any other run of bytes.
bool BLAKE3PieceOf(DigestPath path, const void* data, size_t length, uint64_t offset,
                   uint32_t cv[8]);
// Takes such a piece in place of its bytes, the stream having reached its
// offset.
void BLAKE3UpdateWithPiece(BLAKE3Context& ctx, const uint32_t cv[8], size_t length);

// The many-input function of a path, or nullptr where this build or
// processor has none.
BLAKE3ManyFn BLAKE3ManyFor(DigestPath path);
