// The block functions of every path, chosen by SHA1.cpp, SHA256.cpp and
// SHA512.cpp. Internal to src/digest.
#pragma once

#include <cstddef>
#include <cstdint>

#include "digest/CpuFeatures.h"

// The SHA-256 table is read through _mm_load_si128 in ShaNi.cpp, an aligned load, so its
// definition must keep 16-byte alignment.
extern const uint32_t kSHA256RoundConstants[64];
extern const uint64_t kSHA512RoundConstants[80];

// Each block function takes a count of whole blocks (64 bytes for SHA-1 and SHA-256, 128 for
// SHA-512) and updates the chaining words in place; buffering and padding stay with the callers.
void SHA1BlocksPlain(uint32_t state[5], const uint8_t* data, size_t blocks);
void SHA256BlocksPlain(uint32_t state[8], const uint8_t* data, size_t blocks);
void SHA512BlocksPlain(uint64_t state[8], const uint8_t* data, size_t blocks);

#if QUILL_DIGEST_X86
// These exist only on x86 builds, and each may be called only after the processor is known to have
// its instructions.
void SHA1BlocksSSSE3(uint32_t state[5], const uint8_t* data, size_t blocks);
void SHA1BlocksAVX2(uint32_t state[5], const uint8_t* data, size_t blocks);
void SHA1BlocksSHANI(uint32_t state[5], const uint8_t* data, size_t blocks);
void SHA256BlocksSSSE3(uint32_t state[8], const uint8_t* data, size_t blocks);
void SHA256BlocksAVX2(uint32_t state[8], const uint8_t* data, size_t blocks);
void SHA256BlocksSHANI(uint32_t state[8], const uint8_t* data, size_t blocks);
void SHA512BlocksSSSE3(uint64_t state[8], const uint8_t* data, size_t blocks);
void SHA512BlocksAVX2(uint64_t state[8], const uint8_t* data, size_t blocks);
void SHA512BlocksAVX512(uint64_t state[8], const uint8_t* data, size_t blocks);
#endif
