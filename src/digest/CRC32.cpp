#include "digest/CRC32.h"

#include <array>
#include <cstring>

#include "digest/CpuFeatures.h"

#if QUILL_DIGEST_X86
#include <immintrin.h>
#endif

namespace {

constexpr uint32_t kPolynomial = 0xEDB88320u;

// Table k gives the remainder of a byte followed by k zero bytes, so eight
// bytes are folded in with eight independent lookups.
constexpr std::array<std::array<uint32_t, 256>, 8> MakeTables() {
    std::array<std::array<uint32_t, 256>, 8> t{};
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
        const uint32_t lo = Load32LE(p) ^ crc;
        const uint32_t hi = Load32LE(p + 4);
        crc = kTables[7][lo & 0xff] ^ kTables[6][(lo >> 8) & 0xff] ^
              kTables[5][(lo >> 16) & 0xff] ^ kTables[4][lo >> 24] ^ kTables[3][hi & 0xff] ^
              kTables[2][(hi >> 8) & 0xff] ^ kTables[1][(hi >> 16) & 0xff] ^ kTables[0][hi >> 24];
        p += 8;
        length -= 8;
    }
    while (length--)
        crc = (crc >> 8) ^ kTables[0][(crc ^ *p++) & 0xff];
    return crc;
}

#if QUILL_DIGEST_X86
namespace {

// Folding with carry-less multiplication (Intel's "Fast CRC Computation for
// Generic Polynomials Using PCLMULQDQ"), in the bit-reflected form. Four
// 128-bit lanes are carried 512 bits forward at a time, folded into one,
// then reduced to 64 and 32 bits and by Barrett's method to the remainder.
// The constants are powers of x modulo the polynomial, bit-reflected:
// x^(4*128+32) and x^(4*128-32) fold by four lanes, x^(128+32) and
// x^(128-32) by one, x^64 takes 64 bits to 32; then P(x) and
// floor(x^64 / P(x)).
constexpr uint64_t kFold4Lo = 0x154442bd4, kFold4Hi = 0x1c6e41596;
constexpr uint64_t kFold1Lo = 0x1751997d0, kFold1Hi = 0x0ccaa009e;
constexpr uint64_t kFold64To32 = 0x163cd6124;
constexpr uint64_t kPolynomialReflected = 0x1db710641, kBarrettMu = 0x1f7011641;

#define CRC_TARGET __attribute__((target("pclmul,sse2")))

CRC_TARGET inline __m128i Fold(__m128i x, __m128i k) {
    return _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11));
}

CRC_TARGET inline __m128i Load(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

CRC_TARGET uint32_t CRC32UpdatePCLMUL(uint32_t crc, const uint8_t* p, size_t length) {
    if (length < 64)
        return CRC32UpdatePlain(crc, p, length);
    __m128i x0 = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(int(crc)));
    __m128i x1 = Load(p + 16), x2 = Load(p + 32), x3 = Load(p + 48);
    p += 64;
    length -= 64;
    const __m128i k4 = _mm_set_epi64x(int64_t(kFold4Hi), int64_t(kFold4Lo));
    while (length >= 64) {
        x0 = _mm_xor_si128(Fold(x0, k4), Load(p));
        x1 = _mm_xor_si128(Fold(x1, k4), Load(p + 16));
        x2 = _mm_xor_si128(Fold(x2, k4), Load(p + 32));
        x3 = _mm_xor_si128(Fold(x3, k4), Load(p + 48));
        p += 64;
        length -= 64;
    }
    const __m128i k1 = _mm_set_epi64x(int64_t(kFold1Hi), int64_t(kFold1Lo));
    x0 = _mm_xor_si128(Fold(x0, k1), x1);
    x0 = _mm_xor_si128(Fold(x0, k1), x2);
    x0 = _mm_xor_si128(Fold(x0, k1), x3);
    while (length >= 16) {
        x0 = _mm_xor_si128(Fold(x0, k1), Load(p));
        p += 16;
        length -= 16;
    }
    // 128 bits to 64, with 32 zero bits appended.
    x0 = _mm_xor_si128(_mm_srli_si128(x0, 8), _mm_clmulepi64_si128(x0, k1, 0x10));
    // 64 bits to 32.
    const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);
    x0 = _mm_xor_si128(_mm_srli_si128(x0, 4),
                       _mm_clmulepi64_si128(_mm_and_si128(x0, low32),
                                            _mm_set_epi64x(0, int64_t(kFold64To32)), 0x00));
    // Barrett reduction to the 32-bit remainder.
    const __m128i poly = _mm_set_epi64x(int64_t(kBarrettMu), int64_t(kPolynomialReflected));
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x0, low32), poly, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), poly, 0x00);
    x0 = _mm_xor_si128(x0, t);
    crc = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(x0, 4)));
    return CRC32UpdatePlain(crc, p, length);
}

} // namespace
#endif

CRC32UpdateFn CRC32UpdateFor(DigestPath path) {
    switch (path) {
    case DigestPath::Plain:
        return CRC32UpdatePlain;
#if QUILL_DIGEST_X86
    case DigestPath::PCLMUL:
        return DetectedCpuFeatures().pclmul && DetectedCpuFeatures().sse2 ? CRC32UpdatePCLMUL
                                                                           : nullptr;
#endif
    default:
        return nullptr;
    }
}

void CRC32Init(CRC32Context& ctx, DigestPath path) {
    ctx.crc = 0xFFFFFFFFu;
    ctx.update = CRC32UpdateFor(path);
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
