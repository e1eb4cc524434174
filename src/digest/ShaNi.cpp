// SHA-1 and SHA-256 on the processor's SHA instructions. Compiled for those
// instructions function by function, so the rest of the program still runs
// on processors without them; called only where CPUID reports them.
#include "digest/ShaKernels.h"

#if QUILL_DIGEST_X86

#include <immintrin.h>

// Enables these instruction sets for tagged functions alone: SSSE3 covers _mm_shuffle_epi8 and
// _mm_alignr_epi8, SSE4.1 covers _mm_blend_epi16 and _mm_extract_epi32.
#define QUILL_SHANI __attribute__((target("sha,sse4.1,ssse3")))

QUILL_SHANI void SHA256BlocksSHANI(uint32_t state[8], const uint8_t* data, size_t blocks) {
    // Reverses the bytes inside each 32-bit lane, so the big-endian message words become the
    // native lane values the instructions read.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    // k + g addresses the four constants for group g; the aligned load needs the table on a
    // 16-byte boundary.
    const __m128i* k = reinterpret_cast<const __m128i*>(kSHA256RoundConstants);

    // The instructions keep the state as ABEF and CDGH.
    __m128i tmp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
    __m128i cdgh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));
    tmp = _mm_shuffle_epi32(tmp, 0xB1);           // CDAB
    cdgh = _mm_shuffle_epi32(cdgh, 0x1B);         // EFGH
    __m128i abef = _mm_alignr_epi8(tmp, cdgh, 8); // ABEF
    cdgh = _mm_blend_epi16(cdgh, tmp, 0xF0);      // CDGH

    // With zero blocks the loop is skipped and the state goes through both shuffles unchanged.
    while (blocks--) {
        // Kept for the feed-forward addition once all 64 rounds of the block are done.
        const __m128i abefSaved = abef, cdghSaved = cdgh;
        // A ring of four schedule vectors indexed by g&3: group g reads m[g&3] as words
        // W[4g..4g+3].
        __m128i m[4];
        // Four rounds per group; the schedule runs three groups ahead.
#define SHA256_NI_GROUP(g)                                                                         \
    do {                                                                                           \
        if ((g) < 4)                                                                               \
            m[(g)&3] = _mm_shuffle_epi8(                                                           \
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * ((g)&3))), byteSwap); \
        __m128i wk = _mm_add_epi32(m[(g)&3], _mm_load_si128(k + (g)));                             \
        cdgh = _mm_sha256rnds2_epu32(cdgh, abef, wk);                                              \
        if ((g) >= 3 && (g) <= 14) {                                                               \
            const __m128i t = _mm_alignr_epi8(m[(g)&3], m[((g) + 3) & 3], 4);                      \
            m[((g) + 1) & 3] = _mm_add_epi32(m[((g) + 1) & 3], t);                                 \
            m[((g) + 1) & 3] = _mm_sha256msg2_epu32(m[((g) + 1) & 3], m[(g)&3]);                   \
        }                                                                                          \
        wk = _mm_shuffle_epi32(wk, 0x0E);                                                          \
        abef = _mm_sha256rnds2_epu32(abef, cdgh, wk);                                              \
        if ((g) >= 1 && (g) <= 12)                                                                 \
            m[((g) + 3) & 3] = _mm_sha256msg1_epu32(m[((g) + 3) & 3], m[(g)&3]);                   \
    } while (0)
        // Sixteen groups of four rounds make 64, with two rnds2 calls each doing two rounds; the
        // 0x0E shuffle brings the upper two W+K words down. msg1 (groups 1–12), the alignr term
        // and msg2 (groups 3–14) build the vectors for groups 4–15. For example, at g=3 m[0]
        // becomes W16..19, using alignr(m[3], m[2], 4) = W9..12 as the W[t-7] term.
        SHA256_NI_GROUP(0);
        SHA256_NI_GROUP(1);
        SHA256_NI_GROUP(2);
        SHA256_NI_GROUP(3);
        SHA256_NI_GROUP(4);
        SHA256_NI_GROUP(5);
        SHA256_NI_GROUP(6);
        SHA256_NI_GROUP(7);
        SHA256_NI_GROUP(8);
        SHA256_NI_GROUP(9);
        SHA256_NI_GROUP(10);
        SHA256_NI_GROUP(11);
        SHA256_NI_GROUP(12);
        SHA256_NI_GROUP(13);
        SHA256_NI_GROUP(14);
        SHA256_NI_GROUP(15);
#undef SHA256_NI_GROUP
        // Both addends share the ABEF/CDGH layout, so a lane-wise add is the feed-forward.
        abef = _mm_add_epi32(abef, abefSaved);
        cdgh = _mm_add_epi32(cdgh, cdghSaved);
        data += 64;
    }

    // Undoes the ABEF/CDGH split so state[0..7] gets A..H again.
    tmp = _mm_shuffle_epi32(abef, 0x1B);     // FEBA
    cdgh = _mm_shuffle_epi32(cdgh, 0xB1);    // DCHG
    abef = _mm_blend_epi16(tmp, cdgh, 0xF0); // DCBA
    cdgh = _mm_alignr_epi8(cdgh, tmp, 8);    // HGFE
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), abef);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), cdgh);
}

QUILL_SHANI void SHA1BlocksSHANI(uint32_t state[5], const uint8_t* data, size_t blocks) {
    // Reverses all 16 bytes, which fixes byte order and also word order, putting W0 in the top
    // lane where the instructions expect it.
    const __m128i byteSwap = _mm_set_epi64x(0x0001020304050607ULL, 0x08090a0b0c0d0e0fULL);
    __m128i abcd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
    // _mm_set_epi32 lists the highest lane first, so E sits in lane 3 and the other lanes are
    // zero.
    __m128i e0 = _mm_set_epi32(int(state[4]), 0, 0, 0);
    // Puts A in the top lane, the order sha1rnds4 uses.
    abcd = _mm_shuffle_epi32(abcd, 0x1B);

    while (blocks--) {
        const __m128i abcdSaved = abcd, eSaved = e0;
        __m128i e1;
        __m128i m[4];
        // Four rounds per group, E alternating between two registers; the
        // schedule runs three groups ahead.
#define SHA1_NI_GROUP(g, ecur, enext)                                                              \
    do {                                                                                           \
        if ((g) < 4)                                                                               \
            m[(g)&3] = _mm_shuffle_epi8(                                                           \
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * ((g)&3))), byteSwap); \
        if ((g) == 0)                                                                              \
            ecur = _mm_add_epi32(ecur, m[0]);                                                      \
        else                                                                                       \
            ecur = _mm_sha1nexte_epu32(ecur, m[(g)&3]);                                            \
        enext = abcd;                                                                              \
        if ((g) >= 3 && (g) <= 18)                                                                 \
            m[((g) + 1) & 3] = _mm_sha1msg2_epu32(m[((g) + 1) & 3], m[(g)&3]);                     \
        abcd = _mm_sha1rnds4_epu32(abcd, ecur, (g) / 5);                                           \
        if ((g) >= 1 && (g) <= 16)                                                                 \
            m[((g) + 3) & 3] = _mm_sha1msg1_epu32(m[((g) + 3) & 3], m[(g)&3]);                     \
        if ((g) >= 2 && (g) <= 17)                                                                 \
            m[((g) + 2) & 3] = _mm_xor_si128(m[((g) + 2) & 3], m[(g)&3]);                          \
    } while (0)
        // Twenty groups of four rounds make 80; the rnds4 selector g/5 is 0 for groups 0–4, 1 for
        // 5–9, and so on. Group 0 adds E to W directly. Later groups use sha1nexte to derive E
        // from the abcd saved before the previous group. msg1, xor and msg2 run at groups 1–16,
        // 2–17 and 3–18, building the vectors for groups 4–19.
        SHA1_NI_GROUP(0, e0, e1);
        SHA1_NI_GROUP(1, e1, e0);
        SHA1_NI_GROUP(2, e0, e1);
        SHA1_NI_GROUP(3, e1, e0);
        SHA1_NI_GROUP(4, e0, e1);
        SHA1_NI_GROUP(5, e1, e0);
        SHA1_NI_GROUP(6, e0, e1);
        SHA1_NI_GROUP(7, e1, e0);
        SHA1_NI_GROUP(8, e0, e1);
        SHA1_NI_GROUP(9, e1, e0);
        SHA1_NI_GROUP(10, e0, e1);
        SHA1_NI_GROUP(11, e1, e0);
        SHA1_NI_GROUP(12, e0, e1);
        SHA1_NI_GROUP(13, e1, e0);
        SHA1_NI_GROUP(14, e0, e1);
        SHA1_NI_GROUP(15, e1, e0);
        SHA1_NI_GROUP(16, e0, e1);
        SHA1_NI_GROUP(17, e1, e0);
        SHA1_NI_GROUP(18, e0, e1);
        SHA1_NI_GROUP(19, e1, e0);
#undef SHA1_NI_GROUP
        // e0 holds abcd from before the last rnds4; sha1nexte rotates that A to get E and adds the
        // saved E, while the zero low lanes stay zero.
        e0 = _mm_sha1nexte_epu32(e0, eSaved);
        abcd = _mm_add_epi32(abcd, abcdSaved);
        data += 64;
    }

    // Reverses back so A..D land in state[0..3]; E is then read from lane 3.
    abcd = _mm_shuffle_epi32(abcd, 0x1B);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), abcd);
    state[4] = uint32_t(_mm_extract_epi32(e0, 3));
}

#endif
