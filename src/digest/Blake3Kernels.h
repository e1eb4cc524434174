// BLAKE3's many-input compression, the code every path shares. Internal to
// src/digest.
#pragma once

#include <cstddef>
#include <cstdint>

#include "digest/CpuFeatures.h"

namespace blake3_detail {

inline constexpr uint32_t kIV[8] = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                                    0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};

// Message word order of each of the seven rounds: the permutation applied
// again and again, written out.
inline constexpr uint8_t kSchedule[7][16] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
    {2, 6, 3, 10, 7, 0, 4, 13, 1, 11, 12, 5, 9, 14, 15, 8},
    {3, 4, 10, 12, 13, 2, 7, 14, 6, 5, 9, 0, 11, 15, 8, 1},
    {10, 7, 12, 9, 14, 3, 13, 15, 4, 0, 11, 2, 5, 8, 1, 6},
    {12, 13, 9, 11, 15, 10, 14, 8, 7, 2, 5, 3, 0, 1, 6, 4},
    {9, 14, 11, 5, 8, 12, 15, 1, 13, 3, 0, 10, 2, 6, 4, 7},
    {11, 15, 5, 0, 1, 9, 8, 6, 14, 10, 2, 12, 3, 4, 7, 13},
};

inline constexpr uint32_t kChunkStart = 1;
inline constexpr uint32_t kChunkEnd = 2;
inline constexpr uint32_t kParent = 4;
inline constexpr uint32_t kRoot = 8;

// Compresses `lanes` inputs `stride` bytes apart, each of `blocks` blocks,
// starting from the IV: input i is numbered counter + i * counterStep, its
// first block carries flags | flagsStart, its last flags | flagsEnd. out[i]
// gets input i's chaining value. Whole chunks are 16 blocks with counterStep
// 1; parents are one block of two chaining values with counterStep 0.
struct ManyInputs {
    const uint8_t* input;
    size_t stride;
    size_t blocks;
    uint64_t counter;
    uint32_t counterStep;
    uint32_t flags;
    uint32_t flagsStart;
    uint32_t flagsEnd;
};

// Exactly `lanes` inputs, of any number (the portable code).
void ManyPlain(const ManyInputs& in, size_t lanes, uint32_t (*out)[8]);

#if QUILL_DIGEST_X86
// Exactly 4, 8, 16 inputs: the vector kernels.
void Many4SSE41(const ManyInputs& in, uint32_t (*out)[8]);
void Many8AVX2(const ManyInputs& in, uint32_t (*out)[8]);
void Many16AVX512(const ManyInputs& in, uint32_t (*out)[8]);
#endif

} // namespace blake3_detail
