// SHA-1 and SHA-256 for processors without the SHA instructions: the
// message schedule runs four words at a time in SSE registers, one block
// ahead, interleaved with the rounds of the current block, which stay in
// general registers and read W[t]+K[t] from memory. The AVX2 build of the
// same code gets VEX forms and BMI2 rotates that leave their source intact.
// Each function is compiled for its own instruction set and called only
// where CPUID reports it.
#include "digest/ShaCommon.h"
#include "digest/ShaKernels.h"

#if QUILL_DIGEST_X86

#include <immintrin.h>

using sha_detail::Rotl32;
using sha_detail::Rotr32;

namespace {

// Input blocks may sit at any address, so they are read with unaligned loads.
#define LOADU(p) _mm_loadu_si128(reinterpret_cast<const __m128i*>(p))
// Aligned store. Its only targets are the alignas(16) wkBuffers at offsets of 4n words (16n
// bytes).
#define STORE(p, v) _mm_store_si128(reinterpret_cast<__m128i*>(p), v)
// SSE has no lane rotate. A rotate is two shifts whose bits do not overlap, so xor combines them
// like or. It works on four 32-bit lanes at once.
#define ROTR_V(x, n) _mm_xor_si128(_mm_srli_epi32(x, n), _mm_slli_epi32(x, 32 - (n)))
// The left rotate, used by the SHA-1 schedule's rotl1 and rotl2.
#define ROTL_V(x, n) _mm_xor_si128(_mm_slli_epi32(x, n), _mm_srli_epi32(x, 32 - (n)))

// --- SHA-256 ---------------------------------------------------------------

#define SSIG0_V(x) _mm_xor_si128(_mm_xor_si128(ROTR_V(x, 7), ROTR_V(x, 18)), _mm_srli_epi32(x, 3))
// The small sigma0 (previous line) and sigma1 of the SHA-256 schedule, lane by lane, each ending
// in a plain shift.
#define SSIG1_V(x) _mm_xor_si128(_mm_xor_si128(ROTR_V(x, 17), ROTR_V(x, 19)), _mm_srli_epi32(x, 10))

// Words 4n..4n+3 of the schedule of the block at src into out[], from the
// ring x[4] of the last sixteen words; steps 0 to 15 in order.
#define SHA256_STEP(src, out, n)                                                                   \
    do {                                                                                           \
        const int sn = (n);                                                                        \
        __m128i& w = x[sn & 3];                                                                    \
        if (sn < 4) {                                                                              \
            w = _mm_shuffle_epi8(LOADU(src + 16 * sn), byteSwap);                                  \
        } else {                                                                                   \
            /* w holds W[t-16..t-13] */                                                            \
            const __m128i x1 = x[(sn + 1) & 3], x2 = x[(sn + 2) & 3], x3 = x[(sn + 3) & 3];        \
            w = _mm_add_epi32(_mm_add_epi32(w, SSIG0_V(_mm_alignr_epi8(x1, w, 4))),                \
                              _mm_alignr_epi8(x3, x2, 4));                                         \
            /* sigma1 of W[t-2], W[t-1] gives W[t], W[t+1]; of those, W[t+2], W[t+3] */            \
            w = _mm_add_epi32(w, SSIG1_V(_mm_srli_si128(x3, 8)));                                  \
            w = _mm_add_epi32(w, SSIG1_V(_mm_slli_si128(w, 8)));                                   \
        }                                                                                          \
        STORE(out + 4 * sn, _mm_add_epi32(w, LOADU(kSHA256RoundConstants + 4 * sn)));              \
    } while (0)

// A scalar SHA-256 round in general registers. wk[t] already holds W[t]+K[t], so the round adds a
// single memory operand. As in the portable code, the caller rotates the names instead of moving
// values.
#define SHA256_ROUND(a, b, c, d, e, f, g, h, t)                                                    \
    do {                                                                                           \
        const uint32_t t1 =                                                                        \
            h + (Rotr32(e, 6) ^ Rotr32(e, 11) ^ Rotr32(e, 25)) + (g ^ (e & (f ^ g))) + wk[(t)];    \
        d += t1;                                                                                   \
        h = t1 + (Rotr32(a, 2) ^ Rotr32(a, 13) ^ Rotr32(a, 22)) + ((a & b) | (c & (a | b)));       \
    } while (0)

// A software pipeline over two schedule buffers. Before the loop, block 0's schedule fills
// wkBuffers[0]. Each iteration then runs its rounds from wk while writing the next block's
// schedule into the other buffer, two steps per eight rounds. For example, t=24 runs steps 6 and
// 7, giving words 24 to 31, so all sixteen steps finish before cur flips. When blocks is 1, more
// is false and nothing past data+64 is read. When blocks is 0, the state is left unchanged. a =
// state[0] += a does the feed-forward and reloads the next block's start together.
#define SHA256_BODY                                                                                \
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);         \
    alignas(16) uint32_t wkBuffers[2][64];                                                         \
    __m128i x[4];                                                                                  \
    if (blocks)                                                                                    \
        for (int n = 0; n < 16; ++n)                                                               \
            SHA256_STEP(data, wkBuffers[0], n);                                                    \
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4], f = state[5],   \
             g = state[6], h = state[7];                                                           \
    for (int cur = 0; blocks; cur ^= 1) {                                                          \
        const uint32_t* wk = wkBuffers[cur];                                                       \
        uint32_t* out = wkBuffers[cur ^ 1];                                                        \
        const uint8_t* next = data + 64;                                                           \
        const bool more = blocks > 1;                                                              \
        for (int t = 0; t < 64; t += 8) {                                                          \
            if (more) {                                                                            \
                SHA256_STEP(next, out, t / 4);                                                     \
                SHA256_STEP(next, out, t / 4 + 1);                                                 \
            }                                                                                      \
            SHA256_ROUND(a, b, c, d, e, f, g, h, t);                                               \
            SHA256_ROUND(h, a, b, c, d, e, f, g, t + 1);                                           \
            SHA256_ROUND(g, h, a, b, c, d, e, f, t + 2);                                           \
            SHA256_ROUND(f, g, h, a, b, c, d, e, t + 3);                                           \
            SHA256_ROUND(e, f, g, h, a, b, c, d, t + 4);                                           \
            SHA256_ROUND(d, e, f, g, h, a, b, c, t + 5);                                           \
            SHA256_ROUND(c, d, e, f, g, h, a, b, t + 6);                                           \
            SHA256_ROUND(b, c, d, e, f, g, h, a, t + 7);                                           \
        }                                                                                          \
        a = state[0] += a;                                                                         \
        b = state[1] += b;                                                                         \
        c = state[2] += c;                                                                         \
        d = state[3] += d;                                                                         \
        e = state[4] += e;                                                                         \
        f = state[5] += f;                                                                         \
        g = state[6] += g;                                                                         \
        h = state[7] += h;                                                                         \
        data = next;                                                                               \
        --blocks;                                                                                  \
    }

// --- SHA-1 -----------------------------------------------------------------

// Words 4n..4n+3 of the schedule of the block at src into out[] (with the
// round constant of their twenty), from the ring x[8] of the last 32 words.
// From word 32 on, W[t] = rotl2(W[t-6] ^ W[t-16] ^ W[t-28] ^ W[t-32]), the
// same recurrence applied twice, has no dependency inside four words.
#define SHA1_STEP(src, out, n)                                                                     \
    do {                                                                                           \
        const int sn = (n);                                                                        \
        __m128i& w = x[sn & 7];                                                                    \
        if (sn < 4) {                                                                              \
            w = _mm_shuffle_epi8(LOADU(src + 16 * sn), byteSwap);                                  \
        } else if (sn < 8) {                                                                       \
            const __m128i x0 = x[(sn + 4) & 7], x1 = x[(sn + 5) & 7];                              \
            const __m128i x2 = x[(sn + 6) & 7], x3 = x[(sn + 7) & 7];                              \
            /* W[t-3..t] with W[t] still unknown (0), W[t-8..], W[t-14..], W[t-16..] */            \
            const __m128i v = _mm_xor_si128(_mm_xor_si128(_mm_srli_si128(x3, 4), x2),              \
                                            _mm_xor_si128(_mm_alignr_epi8(x1, x0, 8), x0));        \
            const __m128i r = ROTL_V(v, 1);                                                        \
            /* W[t+3] misses rotl1(W[t]): add it from lane 0 */                                    \
            w = _mm_xor_si128(r, ROTL_V(_mm_slli_si128(r, 12), 1));                                \
        } else {                                                                                   \
            const __m128i v =                                                                      \
                _mm_xor_si128(_mm_xor_si128(_mm_alignr_epi8(x[(sn + 7) & 7], x[(sn + 6) & 7], 8),  \
                                            x[(sn + 4) & 7]),                                      \
                              _mm_xor_si128(x[(sn + 1) & 7], w));                                  \
            w = ROTL_V(v, 2);                                                                      \
        }                                                                                          \
        STORE(out + 4 * sn, _mm_add_epi32(w, k[sn / 5]));                                          \
    } while (0)

// SHA-1's Ch in the same one-fewer-operation form as SHA-256, with b selecting between c and d.
#define SHA1_CH(b, c, d) ((d) ^ ((b) & ((c) ^ (d))))
// Parity, used for rounds 20 to 39 and 60 to 79.
#define SHA1_PARITY(b, c, d) ((b) ^ (c) ^ (d))
// Maj, used for rounds 40 to 59.
#define SHA1_MAJ(b, c, d) (((b) & (c)) | ((d) & ((b) | (c))))
// Two statements with no do-while wrapper, so it is only used inside SHA1_FIVE's braces. It adds
// rotl5(a), f and W+K into e, which becomes the new a, then rotates b by 30. wk[t] already holds
// the round constant.
#define SHA1_ROUND(f, a, b, c, d, e, t)                                                            \
    (e) += Rotl32((a), 5) + f((b), (c), (d)) + wk[(t)];                                            \
    (b) = Rotl32((b), 30)
// After five rounds the names are back in a..e order. Each group does one schedule step of four
// words for the next block; for example, t=35 runs step 7, giving words 28 to 31. Sixteen groups
// cover steps 0 to 15, and steps 16 to 19 follow the round loop.
#define SHA1_FIVE(f, t)                                                                            \
    do {                                                                                           \
        if (more)                                                                                  \
            SHA1_STEP(next, out, (t) / 5);                                                         \
        SHA1_ROUND(f, a, b, c, d, e, t);                                                           \
        SHA1_ROUND(f, e, a, b, c, d, t + 1);                                                       \
        SHA1_ROUND(f, d, e, a, b, c, t + 2);                                                       \
        SHA1_ROUND(f, c, d, e, a, b, t + 3);                                                       \
        SHA1_ROUND(f, b, c, d, e, a, t + 4);                                                       \
    } while (0)

// The same double-buffered pipeline as SHA-256, with twenty steps per block and an eight-register
// ring. k[sn / 5] works because step n yields words 4n to 4n+3, which all lie in round group 4n /
// 20. For example, step 4 (words 16 to 19) takes k[0] and step 5 (words 20 to 23) takes k[1]. When
// blocks is 0, the state is left unchanged.
#define SHA1_BODY                                                                                  \
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);         \
    const __m128i k[4] = {_mm_set1_epi32(0x5a827999), _mm_set1_epi32(0x6ed9eba1),                  \
                          _mm_set1_epi32(int(0x8f1bbcdc)), _mm_set1_epi32(int(0xca62c1d6))};       \
    alignas(16) uint32_t wkBuffers[2][80];                                                         \
    __m128i x[8];                                                                                  \
    if (blocks)                                                                                    \
        for (int n = 0; n < 20; ++n)                                                               \
            SHA1_STEP(data, wkBuffers[0], n);                                                      \
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];                 \
    for (int cur = 0; blocks; cur ^= 1) {                                                          \
        const uint32_t* wk = wkBuffers[cur];                                                       \
        uint32_t* out = wkBuffers[cur ^ 1];                                                        \
        const uint8_t* next = data + 64;                                                           \
        const bool more = blocks > 1;                                                              \
        for (int t = 0; t < 20; t += 5)                                                            \
            SHA1_FIVE(SHA1_CH, t);                                                                 \
        for (int t = 20; t < 40; t += 5)                                                           \
            SHA1_FIVE(SHA1_PARITY, t);                                                             \
        for (int t = 40; t < 60; t += 5)                                                           \
            SHA1_FIVE(SHA1_MAJ, t);                                                                \
        for (int t = 60; t < 80; t += 5)                                                           \
            SHA1_FIVE(SHA1_PARITY, t);                                                             \
        if (more)                                                                                  \
            for (int n = 16; n < 20; ++n)                                                          \
                SHA1_STEP(next, out, n);                                                           \
        a = state[0] += a;                                                                         \
        b = state[1] += b;                                                                         \
        c = state[2] += c;                                                                         \
        d = state[3] += d;                                                                         \
        e = state[4] += e;                                                                         \
        data = next;                                                                               \
        --blocks;                                                                                  \
    }

// The 32-bit Windows build compiles this unit alone expecting a 16-byte
// aligned stack (see CMakeLists.txt): every function entered from outside
// realigns it once, and the SHA-1 rounds, which need every general
// register, run in a function of their own that does not have to give one
// up to a realigned frame (the others lost a sixth of their speed so).
#if defined(_WIN32) && defined(__i386__)
#define QUILL_REALIGNED_ENTRY __attribute__((force_align_arg_pointer))
#else
#define QUILL_REALIGNED_ENTRY
#endif

// Reached only through the exported SHA1BlocksSSSE3. noinline keeps this body out of that
// wrapper's realigned frame.
__attribute__((target("ssse3"), noinline)) void
SHA1RoundsSSSE3(uint32_t state[5], const uint8_t* data, size_t blocks) {
    SHA1_BODY
}

// The AVX2 and BMI2 build of the same body, reached only through SHA1BlocksAVX2.
__attribute__((target("avx2,bmi2"), noinline)) void
SHA1RoundsAVX2(uint32_t state[5], const uint8_t* data, size_t blocks) {
    SHA1_BODY
}

} // namespace

// Exported SHA-256 kernel. It needs SSSE3 for the byte shuffle and alignr, and data must hold 64 *
// blocks bytes.
QUILL_REALIGNED_ENTRY __attribute__((target("ssse3"))) void
SHA256BlocksSSSE3(uint32_t state[8], const uint8_t* data, size_t blocks){SHA256_BODY}

// Gives the same result as the SSSE3 kernel. The compiler may use AVX2 and BMI2 instructions
// anywhere in it, so it must run only where the processor has both.
QUILL_REALIGNED_ENTRY
    __attribute__((target("avx2,bmi2"))) void SHA256BlocksAVX2(uint32_t state[8],
                                                               const uint8_t* data,
                                                               size_t blocks){SHA256_BODY}

// Exported SHA-1 entry. It realigns the stack where that is needed, then hands over all its work
// to the separate round function.
QUILL_REALIGNED_ENTRY
    __attribute__((target("ssse3"))) void SHA1BlocksSSSE3(uint32_t state[5], const uint8_t* data,
                                                          size_t blocks) {
    // The arguments pass through unchanged, with state as five 32-bit words and data as 64 *
    // blocks bytes.
    SHA1RoundsSSSE3(state, data, blocks);
}

// The AVX2 and BMI2 entry. It must be called only where both features are present.
QUILL_REALIGNED_ENTRY __attribute__((target("avx2,bmi2"))) void
SHA1BlocksAVX2(uint32_t state[5], const uint8_t* data, size_t blocks) {
    // Delegates to the AVX2 round function, whose frame needs no realignment.
    SHA1RoundsAVX2(state, data, blocks);
}

#endif
