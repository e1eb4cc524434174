// SHA-512 in vector registers. A 32-bit program has no 64-bit general
// registers, so its plain code spends two instructions on every 64-bit
// operation and spills constantly. The SSSE3 kernel keeps each working
// variable in the low half of an XMM register and computes the message
// schedule two words at a time; the AVX2 and AVX-512 kernels pair the
// variables (see "Paired rounds" below) and compute the next two blocks'
// schedule in YMM lanes during the rounds. Each function is compiled for its
// own instruction set and called only where CPUID reports it.
#include "digest/ShaKernels.h"

#if QUILL_DIGEST_X86

#include <immintrin.h>

namespace {

#define LOADU(p) _mm_loadu_si128(reinterpret_cast<const __m128i*>(p))
#define LOAD(p) _mm_load_si128(reinterpret_cast<const __m128i*>(p))
#define STORE(p, v) _mm_store_si128(reinterpret_cast<__m128i*>(p), v)
#define LOADQ(p) _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))

// --- Operations on 64-bit lanes, one set per instruction set -------------

// SSE2: rotates are two shifts; three-way xor is two instructions.
#define SSE_ROR(x, n) _mm_xor_si128(_mm_srli_epi64(x, n), _mm_slli_epi64(x, 64 - (n)))
#define SSE_BSIG0(x)                                                                               \
    _mm_xor_si128(_mm_xor_si128(_mm_srli_epi64(x, 28), _mm_slli_epi64(x, 36)),                     \
                  _mm_xor_si128(_mm_xor_si128(_mm_srli_epi64(x, 34), _mm_slli_epi64(x, 30)),       \
                                _mm_xor_si128(_mm_srli_epi64(x, 39), _mm_slli_epi64(x, 25))))
#define SSE_BSIG1(x)                                                                               \
    _mm_xor_si128(_mm_xor_si128(_mm_srli_epi64(x, 14), _mm_slli_epi64(x, 50)),                     \
                  _mm_xor_si128(_mm_xor_si128(_mm_srli_epi64(x, 18), _mm_slli_epi64(x, 46)),       \
                                _mm_xor_si128(_mm_srli_epi64(x, 41), _mm_slli_epi64(x, 23))))
#define SSE_SSIG0(x)                                                                               \
    _mm_xor_si128(_mm_xor_si128(SSE_ROR(x, 1), SSE_ROR(x, 8)), _mm_srli_epi64(x, 7))
#define SSE_SSIG1(x)                                                                               \
    _mm_xor_si128(_mm_xor_si128(SSE_ROR(x, 19), SSE_ROR(x, 61)), _mm_srli_epi64(x, 6))
#define SSE_CH(e, f, g) _mm_xor_si128(g, _mm_and_si128(e, _mm_xor_si128(f, g)))
#define SSE_MAJ(a, b, c) _mm_or_si128(_mm_and_si128(a, b), _mm_and_si128(c, _mm_or_si128(a, b)))

// AVX-512VL: one instruction per rotate, one for any three-way logic.
#define AVX512_XOR3(x, y, z) _mm_ternarylogic_epi64(x, y, z, 0x96)
#define AVX512_SSIG0(x) AVX512_XOR3(_mm_ror_epi64(x, 1), _mm_ror_epi64(x, 8), _mm_srli_epi64(x, 7))
#define AVX512_SSIG1(x)                                                                            \
    AVX512_XOR3(_mm_ror_epi64(x, 19), _mm_ror_epi64(x, 61), _mm_srli_epi64(x, 6))

// --- The message schedule --------------------------------------------------

// W[t..t+1] from the ring of eight word pairs x[], for even t >= 16: x[i]
// holds W[t-16..t-15] on entry and W[t..t+1] after.
#define SCHEDULE_PAIR(ALIGNR, ADD, SSIG0, SSIG1, x, i)                                             \
    do {                                                                                           \
        const auto w7 = ALIGNR(x[((i) + 5) & 7], x[((i) + 4) & 7], 8);                             \
        const auto w15 = ALIGNR(x[((i) + 1) & 7], x[(i)], 8);                                      \
        x[(i)] = ADD(ADD(x[(i)], SSIG0(w15)), ADD(w7, SSIG1(x[((i) + 7) & 7])));                   \
    } while (0)

// W[t] + K[t] for a whole block, into wk[80], from x[] loaded with W[0..15].
#define SCHEDULE_BLOCK(SSIG0, SSIG1)                                                               \
    do {                                                                                           \
        for (int i = 0; i < 8; ++i)                                                                \
            STORE(wk + 2 * i, _mm_add_epi64(x[i], LOAD(kSHA512RoundConstants + 2 * i)));           \
        for (int t = 16; t < 80; t += 16) {                                                        \
            for (int i = 0; i < 8; ++i) {                                                          \
                SCHEDULE_PAIR(_mm_alignr_epi8, _mm_add_epi64, SSIG0, SSIG1, x, i);                 \
                STORE(wk + t + 2 * i,                                                              \
                      _mm_add_epi64(x[i], LOAD(kSHA512RoundConstants + t + 2 * i)));               \
            }                                                                                      \
        }                                                                                          \
    } while (0)

// --- The rounds ------------------------------------------------------------

#define ROUND(BSIG0, BSIG1, CH, MAJ, a, b, c, d, e, f, g, h, t)                                    \
    do {                                                                                           \
        const __m128i t1 = _mm_add_epi64(_mm_add_epi64(h, LOADQ(wk + (t))),                        \
                                         _mm_add_epi64(CH(e, f, g), BSIG1(e)));                    \
        d = _mm_add_epi64(d, t1);                                                                  \
        h = _mm_add_epi64(t1, _mm_add_epi64(BSIG0(a), MAJ(a, b, c)));                              \
    } while (0)

// Eighty rounds from wk[] into the state s[] (one word per register).
#define ROUNDS_BLOCK(BSIG0, BSIG1, CH, MAJ)                                                        \
    do {                                                                                           \
        __m128i a = s[0], b = s[1], c = s[2], d = s[3], e = s[4], f = s[5], g = s[6], h = s[7];    \
        for (int t = 0; t < 80; t += 8) {                                                          \
            ROUND(BSIG0, BSIG1, CH, MAJ, a, b, c, d, e, f, g, h, t);                               \
            ROUND(BSIG0, BSIG1, CH, MAJ, h, a, b, c, d, e, f, g, t + 1);                           \
            ROUND(BSIG0, BSIG1, CH, MAJ, g, h, a, b, c, d, e, f, t + 2);                           \
            ROUND(BSIG0, BSIG1, CH, MAJ, f, g, h, a, b, c, d, e, t + 3);                           \
            ROUND(BSIG0, BSIG1, CH, MAJ, e, f, g, h, a, b, c, d, t + 4);                           \
            ROUND(BSIG0, BSIG1, CH, MAJ, d, e, f, g, h, a, b, c, t + 5);                           \
            ROUND(BSIG0, BSIG1, CH, MAJ, c, d, e, f, g, h, a, b, t + 6);                           \
            ROUND(BSIG0, BSIG1, CH, MAJ, b, c, d, e, f, g, h, a, t + 7);                           \
        }                                                                                          \
        s[0] = _mm_add_epi64(s[0], a);                                                             \
        s[1] = _mm_add_epi64(s[1], b);                                                             \
        s[2] = _mm_add_epi64(s[2], c);                                                             \
        s[3] = _mm_add_epi64(s[3], d);                                                             \
        s[4] = _mm_add_epi64(s[4], e);                                                             \
        s[5] = _mm_add_epi64(s[5], f);                                                             \
        s[6] = _mm_add_epi64(s[6], g);                                                             \
        s[7] = _mm_add_epi64(s[7], h);                                                             \
    } while (0)

// The state moves between memory and the registers' low halves.
#define LOAD_STATE()                                                                               \
    __m128i s[8];                                                                                  \
    for (int i = 0; i < 8; ++i)                                                                    \
    s[i] = LOADQ(state + i)
#define STORE_STATE()                                                                              \
    for (int i = 0; i < 8; ++i)                                                                    \
    _mm_storel_epi64(reinterpret_cast<__m128i*>(state + i), s[i])

// The same on 256-bit registers: two blocks' schedules side by side.
#define Y_ROR(x, n) _mm256_xor_si256(_mm256_srli_epi64(x, n), _mm256_slli_epi64(x, 64 - (n)))
#define Y_SSIG0(x)                                                                                 \
    _mm256_xor_si256(_mm256_xor_si256(Y_ROR(x, 1), Y_ROR(x, 8)), _mm256_srli_epi64(x, 7))
#define Y_SSIG1(x)                                                                                 \
    _mm256_xor_si256(_mm256_xor_si256(Y_ROR(x, 19), Y_ROR(x, 61)), _mm256_srli_epi64(x, 6))

// --- Paired rounds (AVX2, AVX-512) -----------------------------------------
//
// The state sits in four registers as the pairs (a,e), (b,f), (c,g), (d,h):
// one round computes the new (a,e) with both Sigma functions at once (the
// lanes rotate by different amounts) and Maj beside Ch, and the other pairs
// only move down by one, which unrolling turns into renaming. Four registers
// for the state leave room in the eight a 32-bit program has. The schedule
// is stored as (0, W[t]+K[t]) so that it adds straight to (d, h).

// Keeps the compiler from re-associating a sum so that the value computed
// last is added first: the Sigma term is last, and one addition should
// follow it, not two.
#define PIN(v) __asm__("" : "+x"(v))

// (Sigma0(a), Sigma1(e)).
#define PAIR_SIGMA_AVX512(p)                                                                       \
    _mm_ternarylogic_epi64(_mm_rorv_epi64(p, rot1), _mm_rorv_epi64(p, rot2),                       \
                           _mm_rorv_epi64(p, rot3), 0x96)
// (Maj(a,b,c), Ch(e,f,g)) as p ? z1 : z0 with z1 = (b | c, f), z0 = (b & c, g):
// both come from the older pairs, so the new pair p is one operation from
// the result. (The AVX2 round computes the same as z0 ^ (p & (q ^ r)).)
#define PAIR_FUNC_AVX512(p, q, r)                                                                  \
    _mm_ternarylogic_epi64(p, _mm_ternarylogic_epi64(q, r, lowLane, 0xF8),                         \
                           _mm_ternarylogic_epi64(r, q, highLane, 0xE0), 0xCA)

#define PAIR_ROUND(SIGMA, FUNC, p, q, r, d, t)                                                     \
    do {                                                                                           \
        /* (0, h + W + K) + (Maj, Ch) + (Sigma0, Sigma1) = (Sigma0 + Maj, T1) */                   \
        __m128i hwk = _mm_add_epi64(_mm_and_si128(d, highLane), LOAD(wk + 2 * (t)));               \
        PIN(hwk);                                                                                  \
        __m128i fh = _mm_add_epi64(FUNC(p, q, r), hwk);                                            \
        PIN(fh);                                                                                   \
        const __m128i u = _mm_add_epi64(SIGMA(p), fh);                                             \
        /* (T1, T1) + (Sigma0 + Maj, d) = (a', e') */                                              \
        d = _mm_add_epi64(_mm_unpackhi_epi64(u, u), _mm_unpacklo_epi64(u, d));                     \
    } while (0)

#define PAIR_ROUND_AVX512(p, q, r, d, t)                                                           \
    PAIR_ROUND(PAIR_SIGMA_AVX512, PAIR_FUNC_AVX512, p, q, r, d, t)

// The same round for AVX2 written out: with the pair state in four registers
// and four temporaries it fills the eight registers exactly, and GCC, left
// to itself, spilled state to the stack in the middle of the round, where
// the reload sits on the chain from one round to the next.
#define PAIR_ROUND_AVX2(p, q, r, d, t)                                                             \
    __asm__("vpor     %[high], %[q_], %[t0]\n\t" /* F = (r & (q | high)) */                        \
            "vpand    %[r_], %[t0], %[t0]\n\t"                                                     \
            "vpxor    %[r_], %[q_], %[t1]\n\t" /*   ^ (p & (q ^ r)) */                             \
            "vpand    %[p_], %[t1], %[t1]\n\t"                                                     \
            "vpxor    %[t1], %[t0], %[t0]\n\t"                                                     \
            "vpand    %[high], %[d_], %[t1]\n\t" /* + (0, h) + (0, W + K) */                       \
            "vpaddq   %[wk_], %[t1], %[t1]\n\t"                                                    \
            "vpaddq   %[t1], %[t0], %[t0]\n\t"                                                     \
            "vpsrlvq  %[rot1], %[p_], %[t1]\n\t" /* Sigma pair, as a tree of xors */               \
            "vpsllvq  %[rot1c], %[p_], %[t2]\n\t"                                                  \
            "vpsrlvq  %[rot2], %[p_], %[t3]\n\t"                                                   \
            "vpxor    %[t2], %[t1], %[t1]\n\t"                                                     \
            "vpsllvq  %[rot2c], %[p_], %[t2]\n\t"                                                  \
            "vpxor    %[t3], %[t2], %[t2]\n\t"                                                     \
            "vpsrlvq  %[rot3], %[p_], %[t3]\n\t"                                                   \
            "vpxor    %[t3], %[t1], %[t1]\n\t"                                                     \
            "vpsllvq  %[rot3c], %[p_], %[t3]\n\t"                                                  \
            "vpxor    %[t3], %[t2], %[t2]\n\t"                                                     \
            "vpxor    %[t2], %[t1], %[t1]\n\t"                                                     \
            "vpaddq   %[t0], %[t1], %[t1]\n\t"    /* (Sigma0 + Maj, T1) */                         \
            "vpunpcklqdq %[d_], %[t1], %[t2]\n\t" /* (Sigma0 + Maj, d) */                          \
            "vpunpckhqdq %[t1], %[t1], %[t1]\n\t" /* (T1, T1) */                                   \
            "vpaddq   %[t2], %[t1], %[d_]"                                                         \
            : [d_] "+x"(d), [t0] "=&x"(t0), [t1] "=&x"(t1), [t2] "=&x"(t2), [t3] "=&x"(t3)         \
            : [p_] "x"(p), [q_] "x"(q), [r_] "x"(r),                                               \
              [wk_] "m"(*reinterpret_cast<const __m128i*>(wk + 2 * (t))), [high] "m"(highLane),    \
              [rot1] "m"(rot1), [rot1c] "m"(rot1c), [rot2] "m"(rot2), [rot2c] "m"(rot2c),          \
              [rot3] "m"(rot3), [rot3c] "m"(rot3c))

// Eighty rounds from wk[]; every four rounds, one step of the next two
// blocks' schedule (STEP), which fills the issue slots the rounds' chain
// of dependencies leaves idle.
#define PAIR_ROUNDS_BLOCK(ROUND, STEP)                                                             \
    do {                                                                                           \
        __m128i p = ae, q = bf, r = cg, d = dh;                                                    \
        for (int t = 0; t < 80; t += 4) {                                                          \
            STEP(t / 4);                                                                           \
            ROUND(p, q, r, d, t);                                                                  \
            ROUND(d, p, q, r, t + 1);                                                              \
            ROUND(r, d, p, q, t + 2);                                                              \
            ROUND(q, r, d, p, t + 3);                                                              \
        }                                                                                          \
        ae = _mm_add_epi64(ae, p);                                                                 \
        bf = _mm_add_epi64(bf, q);                                                                 \
        cg = _mm_add_epi64(cg, r);                                                                 \
        dh = _mm_add_epi64(dh, d);                                                                 \
    } while (0)
#define NO_STEP(n) ((void)0)

#define PAIR_LOAD_STATE()                                                                          \
    __m128i ae = _mm_set_epi64x(int64_t(state[4]), int64_t(state[0]));                             \
    __m128i bf = _mm_set_epi64x(int64_t(state[5]), int64_t(state[1]));                             \
    __m128i cg = _mm_set_epi64x(int64_t(state[6]), int64_t(state[2]));                             \
    __m128i dh = _mm_set_epi64x(int64_t(state[7]), int64_t(state[3]))
#define PAIR_STORE_STATE()                                                                         \
    do {                                                                                           \
        const __m128i pairs[4] = {ae, bf, cg, dh};                                                 \
        for (int i = 0; i < 4; ++i) {                                                              \
            _mm_storel_epi64(reinterpret_cast<__m128i*>(state + i), pairs[i]);                     \
            _mm_storel_epi64(reinterpret_cast<__m128i*>(state + 4 + i),                            \
                             _mm_unpackhi_epi64(pairs[i], pairs[i]));                              \
        }                                                                                          \
    } while (0)

// Two blocks' schedules in the lanes of 256-bit registers, stored as
// (0, W[t]+K[t]) pairs into out[0] and out[1], in forty steps of two words:
// step n computes W[t], W[t+1] with t = 16 * (n / 8) + 2 * (n % 8) from the
// ring y[] of eight pairs, after steps 0 to n-1.
#define PAIR_SCHEDULE_STEP(SSIG0, SSIG1, src, out, n)                                              \
    do {                                                                                           \
        const int si = (n)&7;                                                                      \
        const int st = 16 * ((n) >> 3) + 2 * si;                                                   \
        if ((n) < 8)                                                                               \
            y[si] = _mm256_shuffle_epi8(                                                           \
                _mm256_set_m128i(LOADU(src + 128 + 16 * si), LOADU(src + 16 * si)), byteSwap2);    \
        else                                                                                       \
            SCHEDULE_PAIR(_mm256_alignr_epi8, _mm256_add_epi64, SSIG0, SSIG1, y, si);              \
        const __m256i v = _mm256_add_epi64(                                                        \
            y[si], _mm256_broadcastsi128_si256(LOAD(kSHA512RoundConstants + st)));                 \
        const __m256i lo = _mm256_bslli_epi128(v, 8);                                              \
        const __m256i hi = _mm256_and_si256(v, highLanes);                                         \
        STORE(out[0] + 2 * st, _mm256_castsi256_si128(lo));                                        \
        STORE(out[0] + 2 * st + 2, _mm256_castsi256_si128(hi));                                    \
        STORE(out[1] + 2 * st, _mm256_extracti128_si256(lo, 1));                                   \
        STORE(out[1] + 2 * st + 2, _mm256_extracti128_si256(hi, 1));                               \
    } while (0)

// One block's schedule, likewise into wk.
#define PAIR_SCHEDULE_ONE(SSIG0, SSIG1)                                                            \
    do {                                                                                           \
        __m128i x[8];                                                                              \
        for (int i = 0; i < 8; ++i)                                                                \
            x[i] = _mm_shuffle_epi8(LOADU(data + 16 * i), byteSwap);                               \
        for (int t = 0; t < 80; t += 16) {                                                         \
            for (int i = 0; i < 8; ++i) {                                                          \
                if (t != 0)                                                                        \
                    SCHEDULE_PAIR(_mm_alignr_epi8, _mm_add_epi64, SSIG0, SSIG1, x, i);             \
                const __m128i v = _mm_add_epi64(x[i], LOAD(kSHA512RoundConstants + t + 2 * i));    \
                const int at = 2 * (t + 2 * i);                                                    \
                STORE(wk + at, _mm_slli_si128(v, 8));                                              \
                STORE(wk + at + 2, _mm_and_si128(v, highLane));                                    \
            }                                                                                      \
        }                                                                                          \
    } while (0)

// The AVX-512 schedule: rotates are single instructions there too.
#define Y512_SSIG0(x)                                                                              \
    _mm256_ternarylogic_epi64(_mm256_ror_epi64(x, 1), _mm256_ror_epi64(x, 8),                      \
                              _mm256_srli_epi64(x, 7), 0x96)
#define Y512_SSIG1(x)                                                                              \
    _mm256_ternarylogic_epi64(_mm256_ror_epi64(x, 19), _mm256_ror_epi64(x, 61),                    \
                              _mm256_srli_epi64(x, 6), 0x96)

// The whole loop of a paired kernel: two blocks at a time, the schedule of
// the next two computed during the rounds of these, then the last block.
#define PAIR_KERNEL_BODY(ROUND, YSSIG0, YSSIG1, XSSIG0, XSSIG1)                                    \
    const __m128i byteSwap = _mm_set_epi64x(0x08090a0b0c0d0e0fULL, 0x0001020304050607ULL);         \
    const __m256i byteSwap2 = _mm256_broadcastsi128_si256(byteSwap);                               \
    [[maybe_unused]] const __m128i lowLane = _mm_set_epi64x(0, -1);                                \
    const __m128i highLane = _mm_set_epi64x(-1, 0);                                                \
    const __m256i highLanes = _mm256_broadcastsi128_si256(highLane);                               \
    alignas(32) uint64_t wkPairs[2][2][160];                                                       \
    __m256i y[8];                                                                                  \
    PAIR_LOAD_STATE();                                                                             \
    if (blocks >= 2)                                                                               \
        for (int n = 0; n < 40; ++n)                                                               \
            PAIR_SCHEDULE_STEP(YSSIG0, YSSIG1, data, wkPairs[0], n);                               \
    for (int cur = 0; blocks >= 2; cur ^= 1) {                                                     \
        const uint8_t* next = data + 256;                                                          \
        uint64_t(*const out)[160] = wkPairs[cur ^ 1];                                              \
        if (blocks >= 4) {                                                                         \
            const uint64_t* wk = wkPairs[cur][0];                                                  \
            PAIR_ROUNDS_BLOCK(ROUND, NEXT_STEP_FIRST);                                             \
            wk = wkPairs[cur][1];                                                                  \
            PAIR_ROUNDS_BLOCK(ROUND, NEXT_STEP_SECOND);                                            \
        } else {                                                                                   \
            for (const uint64_t* wk : wkPairs[cur])                                                \
                PAIR_ROUNDS_BLOCK(ROUND, NO_STEP);                                                 \
        }                                                                                          \
        data = next;                                                                               \
        blocks -= 2;                                                                               \
    }                                                                                              \
    if (blocks) {                                                                                  \
        uint64_t* wk = wkPairs[0][0];                                                              \
        PAIR_SCHEDULE_ONE(XSSIG0, XSSIG1);                                                         \
        PAIR_ROUNDS_BLOCK(ROUND, NO_STEP);                                                         \
    }                                                                                              \
    PAIR_STORE_STATE()

} // namespace

__attribute__((target("ssse3"))) void SHA512BlocksSSSE3(uint64_t state[8], const uint8_t* data,
                                                        size_t blocks) {
    const __m128i byteSwap = _mm_set_epi64x(0x08090a0b0c0d0e0fULL, 0x0001020304050607ULL);
    alignas(16) uint64_t wk[80];
    LOAD_STATE();
    while (blocks--) {
        __m128i x[8];
        for (int i = 0; i < 8; ++i)
            x[i] = _mm_shuffle_epi8(LOADU(data + 16 * i), byteSwap);
        SCHEDULE_BLOCK(SSE_SSIG0, SSE_SSIG1);
        ROUNDS_BLOCK(SSE_BSIG0, SSE_BSIG1, SSE_CH, SSE_MAJ);
        data += 128;
    }
    STORE_STATE();
}

__attribute__((target("avx2"))) void SHA512BlocksAVX2(uint64_t state[8], const uint8_t* data,
                                                      size_t blocks) {
    // Rotate counts of Sigma0 (lane 0) and Sigma1 (lane 1), and 64 minus them.
    const __m128i rot1 = _mm_set_epi64x(14, 28), rot1c = _mm_set_epi64x(50, 36);
    const __m128i rot2 = _mm_set_epi64x(18, 34), rot2c = _mm_set_epi64x(46, 30);
    const __m128i rot3 = _mm_set_epi64x(41, 39), rot3c = _mm_set_epi64x(23, 25);
    __m128i t0, t1, t2, t3; // the round's temporaries
#define NEXT_STEP_FIRST(n) PAIR_SCHEDULE_STEP(Y_SSIG0, Y_SSIG1, next, out, (n))
#define NEXT_STEP_SECOND(n) PAIR_SCHEDULE_STEP(Y_SSIG0, Y_SSIG1, next, out, 20 + (n))
    PAIR_KERNEL_BODY(PAIR_ROUND_AVX2, Y_SSIG0, Y_SSIG1, SSE_SSIG0, SSE_SSIG1);
#undef NEXT_STEP_FIRST
#undef NEXT_STEP_SECOND
}

__attribute__((target("avx512f,avx512vl"))) void
SHA512BlocksAVX512(uint64_t state[8], const uint8_t* data, size_t blocks) {
    const __m128i rot1 = _mm_set_epi64x(14, 28);
    const __m128i rot2 = _mm_set_epi64x(18, 34);
    const __m128i rot3 = _mm_set_epi64x(41, 39);
#define NEXT_STEP_FIRST(n) PAIR_SCHEDULE_STEP(Y512_SSIG0, Y512_SSIG1, next, out, (n))
#define NEXT_STEP_SECOND(n) PAIR_SCHEDULE_STEP(Y512_SSIG0, Y512_SSIG1, next, out, 20 + (n))
    PAIR_KERNEL_BODY(PAIR_ROUND_AVX512, Y512_SSIG0, Y512_SSIG1, AVX512_SSIG0, AVX512_SSIG1);
#undef NEXT_STEP_FIRST
#undef NEXT_STEP_SECOND
}

#endif
