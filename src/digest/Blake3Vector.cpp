// BLAKE3 across chunks: 4, 8 or 16 inputs compressed at once, each in one
// 32-bit lane of the vector registers, so the rounds need no shuffling
// between words. The message words are transposed into lanes as they are
// loaded. Each kernel is compiled for its own instruction set and called only
// where CPUID reports it.
#include "digest/Blake3Kernels.h"

#if QUILL_DIGEST_X86

// GCC 12 takes the undefined upper halves that some AVX-512 intrinsics
// start from for uninitialised variables.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

namespace blake3_detail {
namespace {

// G mixes the two message words x and y into the state words a, b, c, d with additions, XORs and
// right rotations by 16, 12, 8 and 7. Every operation is lane-wise, so each lane carries only its
// own input's state. The same body serves all three instruction sets through the operation macros
// passed in.
#define B3_G(ADD, XOR, R16, R12, R8, R7, a, b, c, d, x, y)                                         \
    do {                                                                                           \
        a = ADD(ADD(a, b), x);                                                                     \
        d = R16(XOR(d, a));                                                                        \
        c = ADD(c, d);                                                                             \
        b = R12(XOR(b, c));                                                                        \
        a = ADD(ADD(a, b), y);                                                                     \
        d = R8(XOR(d, a));                                                                         \
        c = ADD(c, d);                                                                             \
        b = R7(XOR(b, c));                                                                         \
    } while (0)

// The seven rounds over v[16] with the message m[16], in any vector type.
#define B3_ROUNDS(ADD, XOR, R16, R12, R8, R7, v, m)                                                \
    _Pragma("GCC unroll 7") for (int r = 0; r < 7; ++r) {                                          \
        const uint8_t* s = kSchedule[r];                                                           \
        B3_G(ADD, XOR, R16, R12, R8, R7, v[0], v[4], v[8], v[12], m[s[0]], m[s[1]]);               \
        B3_G(ADD, XOR, R16, R12, R8, R7, v[1], v[5], v[9], v[13], m[s[2]], m[s[3]]);               \
        B3_G(ADD, XOR, R16, R12, R8, R7, v[2], v[6], v[10], v[14], m[s[4]], m[s[5]]);              \
        B3_G(ADD, XOR, R16, R12, R8, R7, v[3], v[7], v[11], v[15], m[s[6]], m[s[7]]);              \
        B3_G(ADD, XOR, R16, R12, R8, R7, v[0], v[5], v[10], v[15], m[s[8]], m[s[9]]);              \
        B3_G(ADD, XOR, R16, R12, R8, R7, v[1], v[6], v[11], v[12], m[s[10]], m[s[11]]);            \
        B3_G(ADD, XOR, R16, R12, R8, R7, v[2], v[7], v[8], v[13], m[s[12]], m[s[13]]);             \
        B3_G(ADD, XOR, R16, R12, R8, R7, v[3], v[4], v[9], v[14], m[s[14]], m[s[15]]);             \
    }

// One kernel: VEC holds LANES words; LOAD_MSG fills m[16] with block `b` of
// every input, transposed.
#define B3_KERNEL_BODY(VEC, LANES, SET1, LOADU, STOREU, ADD, XOR, R16, R12, R8, R7, LOAD_MSG)      \
    VEC h[8];                                                                                      \
    for (int i = 0; i < 8; ++i)                                                                    \
        h[i] = SET1(kIV[i]);                                                                       \
    alignas(64) uint32_t lo[LANES], hi[LANES];                                                     \
    for (int k = 0; k < LANES; ++k) {                                                              \
        const uint64_t c = in.counter + uint64_t(k) * in.counterStep;                              \
        lo[k] = uint32_t(c);                                                                       \
        hi[k] = uint32_t(c >> 32);                                                                 \
    }                                                                                              \
    const VEC counterLo = LOADU(lo), counterHi = LOADU(hi);                                        \
    for (size_t b = 0; b < in.blocks; ++b) {                                                       \
        VEC m[16];                                                                                 \
        LOAD_MSG(m, in.input + b * 64, in.stride);                                                 \
        uint32_t flags = in.flags;                                                                 \
        if (b == 0)                                                                                \
            flags |= in.flagsStart;                                                                \
        if (b + 1 == in.blocks)                                                                    \
            flags |= in.flagsEnd;                                                                  \
        VEC v[16] = {h[0],          h[1],          h[2],          h[3],     h[4],     h[5],        \
                     h[6],          h[7],          SET1(kIV[0]),  SET1(kIV[1]), SET1(kIV[2]),      \
                     SET1(kIV[3]),  counterLo,     counterHi,     SET1(64), SET1(flags)};          \
        B3_ROUNDS(ADD, XOR, R16, R12, R8, R7, v, m)                                                \
        for (int i = 0; i < 8; ++i)                                                                \
            h[i] = XOR(v[i], v[i + 8]);                                                            \
    }                                                                                              \
    alignas(64) uint32_t words[8][LANES];                                                          \
    for (int i = 0; i < 8; ++i)                                                                    \
        STOREU(words[i], h[i]);                                                                    \
    for (int k = 0; k < LANES; ++k)                                                                \
        for (int i = 0; i < 8; ++i)                                                                \
            out[k][i] = words[i][k];

// --- SSE4.1: four lanes ---------------------------------------------------

#define SSE_TARGET __attribute__((target("sse4.1")))
// SET1 broadcasts one 32-bit word to every lane; the kernel body uses it for the IV words, the
// block length 64 and the flags. The int cast matches the intrinsic's parameter type and keeps the
// bit pattern.
#define SSE_SET1(x) _mm_set1_epi32(int(x))
#define SSE_LOADU(p) _mm_loadu_si128(reinterpret_cast<const __m128i*>(p))
#define SSE_STOREU(p, v) _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v)
#define SSE_ADD(a, b) _mm_add_epi32(a, b)
#define SSE_XOR(a, b) _mm_xor_si128(a, b)
// R16 and R8 rotate by whole bytes, so each is a single byte shuffle. They name rot16 and rot8,
// which exist only as locals of Many4SSE41, so these macros expand correctly only inside that
// function.
#define SSE_R16(x) _mm_shuffle_epi8(x, rot16)
#define SSE_R8(x) _mm_shuffle_epi8(x, rot8)
// 12 and 7 are not byte multiples, so the rotation is a right shift by n ORed with a left shift by
// 32 − n (12 + 20 = 32, 7 + 25 = 32), giving a right rotation by n in each lane.
#define SSE_R12(x) _mm_or_si128(_mm_srli_epi32(x, 12), _mm_slli_epi32(x, 20))
#define SSE_R7(x) _mm_or_si128(_mm_srli_epi32(x, 7), _mm_slli_epi32(x, 25))

// Input i of the four starts at p + i * stride, and 64 bytes are read from each. Afterwards m[w]
// holds message word w of every input, with input i in lane i. x86 loads are little-endian, as
// BLAKE3's message words are, so no byte swap is needed.
SSE_TARGET inline void SseLoadMessage(__m128i m[16], const uint8_t* p, size_t stride) {
    for (int q = 0; q < 4; ++q) {
        const __m128i r0 = SSE_LOADU(p + 16 * q), r1 = SSE_LOADU(p + stride + 16 * q),
                      r2 = SSE_LOADU(p + 2 * stride + 16 * q),
                      r3 = SSE_LOADU(p + 3 * stride + 16 * q);
        // A 4 × 4 transpose of words 4q..4q+3. t0 is (r0.w0, r1.w0, r0.w1, r1.w1) and t2 is
        // (r2.w0, r3.w0, r2.w1, r3.w1). So unpacklo_epi64(t0, t2) = (r0.w0, r1.w0, r2.w0, r3.w0),
        // which is word 4q of inputs 0..3.
        const __m128i t0 = _mm_unpacklo_epi32(r0, r1), t1 = _mm_unpackhi_epi32(r0, r1),
                      t2 = _mm_unpacklo_epi32(r2, r3), t3 = _mm_unpackhi_epi32(r2, r3);
        m[4 * q] = _mm_unpacklo_epi64(t0, t2);
        m[4 * q + 1] = _mm_unpackhi_epi64(t0, t2);
        m[4 * q + 2] = _mm_unpacklo_epi64(t1, t3);
        m[4 * q + 3] = _mm_unpackhi_epi64(t1, t3);
    }
}

// --- AVX2: eight lanes -----------------------------------------------------

#define AVX2_TARGET __attribute__((target("avx2")))
// The same operations as the SSE macros, over eight 32-bit lanes.
#define AVX2_SET1(x) _mm256_set1_epi32(int(x))
#define AVX2_LOADU(p) _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))
#define AVX2_STOREU(p, v) _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v)
#define AVX2_ADD(a, b) _mm256_add_epi32(a, b)
#define AVX2_XOR(a, b) _mm256_xor_si256(a, b)
#define AVX2_R16(x) _mm256_shuffle_epi8(x, rot16)
#define AVX2_R8(x) _mm256_shuffle_epi8(x, rot8)
#define AVX2_R12(x) _mm256_or_si256(_mm256_srli_epi32(x, 12), _mm256_slli_epi32(x, 20))
#define AVX2_R7(x) _mm256_or_si256(_mm256_srli_epi32(x, 7), _mm256_slli_epi32(x, 25))

// Each half handles 32 bytes, words 8·half..8·half+7, of all eight inputs. The unpacks act within
// each 128-bit half, so after them u[4g + j] holds word j of inputs 4g..4g+3 in its low half and
// word 4 + j of the same inputs in its high half.
AVX2_TARGET inline void Avx2LoadMessage(__m256i m[16], const uint8_t* p, size_t stride) {
    for (int half = 0; half < 2; ++half) {
        __m256i r[8];
        for (int k = 0; k < 8; ++k)
            r[k] = AVX2_LOADU(p + k * stride + 32 * half);
        __m256i t[8], u[8];
        for (int k = 0; k < 4; ++k) {
            t[2 * k] = _mm256_unpacklo_epi32(r[2 * k], r[2 * k + 1]);
            t[2 * k + 1] = _mm256_unpackhi_epi32(r[2 * k], r[2 * k + 1]);
        }
        for (int g = 0; g < 2; ++g) {
            u[4 * g] = _mm256_unpacklo_epi64(t[4 * g], t[4 * g + 2]);
            u[4 * g + 1] = _mm256_unpackhi_epi64(t[4 * g], t[4 * g + 2]);
            u[4 * g + 2] = _mm256_unpacklo_epi64(t[4 * g + 1], t[4 * g + 3]);
            u[4 * g + 3] = _mm256_unpackhi_epi64(t[4 * g + 1], t[4 * g + 3]);
        }
        for (int j = 0; j < 4; ++j) {
            // Selector 0x20 joins the low halves of u[j] and u[4+j], giving word j of inputs 0..7.
            // Selector 0x31 joins their high halves, giving word 4 + j.
            m[8 * half + j] = _mm256_permute2x128_si256(u[j], u[4 + j], 0x20);
            m[8 * half + 4 + j] = _mm256_permute2x128_si256(u[j], u[4 + j], 0x31);
        }
    }
}

// --- AVX-512: sixteen lanes ------------------------------------------------

#define AVX512_TARGET __attribute__((target("avx512f")))
// LOADU takes the byte pointer directly, since the AVX-512 load and store intrinsics accept
// untyped pointers.
#define AVX512_SET1(x) _mm512_set1_epi32(int(x))
#define AVX512_LOADU(p) _mm512_loadu_si512(p)
#define AVX512_STOREU(p, v) _mm512_storeu_si512(p, v)
#define AVX512_ADD(a, b) _mm512_add_epi32(a, b)
#define AVX512_XOR(a, b) _mm512_xor_si512(a, b)
// AVX-512F rotates 32-bit lanes in one instruction, so all four rotations are a single ror and no
// shuffle masks are needed.
#define AVX512_R16(x) _mm512_ror_epi32(x, 16)
#define AVX512_R12(x) _mm512_ror_epi32(x, 12)
#define AVX512_R8(x) _mm512_ror_epi32(x, 8)
#define AVX512_R7(x) _mm512_ror_epi32(x, 7)

// Inputs are loaded in pairs, a = input 2k and b = input 2k + 1, 64 bytes each. The result has
// m[w] holding word w of all sixteen inputs in lane order.
AVX512_TARGET inline void Avx512LoadMessage(__m512i m[16], const uint8_t* p, size_t stride) {
    __m512i t[16], u[16];
    for (int k = 0; k < 8; ++k) {
        const __m512i a = AVX512_LOADU(p + 2 * k * stride),
                      b = AVX512_LOADU(p + (2 * k + 1) * stride);
        t[2 * k] = _mm512_unpacklo_epi32(a, b);
        t[2 * k + 1] = _mm512_unpackhi_epi32(a, b);
    }
    // u[4g + j], 128-bit lane L: word 4L + j of inputs 4g..4g+3.
    for (int g = 0; g < 4; ++g) {
        u[4 * g] = _mm512_unpacklo_epi64(t[4 * g], t[4 * g + 2]);
        u[4 * g + 1] = _mm512_unpackhi_epi64(t[4 * g], t[4 * g + 2]);
        u[4 * g + 2] = _mm512_unpacklo_epi64(t[4 * g + 1], t[4 * g + 3]);
        u[4 * g + 3] = _mm512_unpackhi_epi64(t[4 * g + 1], t[4 * g + 3]);
    }
    // Then the 4 x 4 transpose of 128-bit lanes.
    for (int j = 0; j < 4; ++j) {
        // 0x44 keeps 128-bit lanes 0 and 1 of each operand, and 0xEE keeps lanes 2 and 3. So v0
        // holds, in turn, word j of inputs 0–3, word 4 + j of inputs 0–3, word j of inputs 4–7 and
        // word 4 + j of inputs 4–7. v2 holds the same words for inputs 8–15.
        const __m512i v0 = _mm512_shuffle_i32x4(u[j], u[4 + j], 0x44),
                      v1 = _mm512_shuffle_i32x4(u[j], u[4 + j], 0xEE),
                      v2 = _mm512_shuffle_i32x4(u[8 + j], u[12 + j], 0x44),
                      v3 = _mm512_shuffle_i32x4(u[8 + j], u[12 + j], 0xEE);
        // 0x88 takes the even 128-bit lanes of each operand and 0xDD the odd ones. For example,
        // m[j] = (v0 lane 0, v0 lane 2, v2 lane 0, v2 lane 2) is word j of inputs 0–3, 4–7, 8–11
        // and 12–15.
        m[j] = _mm512_shuffle_i32x4(v0, v2, 0x88);
        m[4 + j] = _mm512_shuffle_i32x4(v0, v2, 0xDD);
        m[8 + j] = _mm512_shuffle_i32x4(v1, v3, 0x88);
        m[12 + j] = _mm512_shuffle_i32x4(v1, v3, 0xDD);
    }
}

} // namespace

// The kernel body starts every lane from the IV and gives lane k the counter counter +
// k·counterStep, split into low and high words. For chunks at counter 10 with step 1, lane 3 gets
// 13; parents use step 0, so every lane gets 0. Each block sets v to h, then IV words 0–3, the
// counter words, the length 64 and the flags, and h becomes v[i] ^ v[i+8]. With blocks == 1 that
// block takes both the start and end flags. With blocks == 0 every output is the IV. The words are
// transposed back through words[8][LANES].
SSE_TARGET void Many4SSE41(const ManyInputs& in, uint32_t (*out)[8]) {
    // These masks must be locals with these exact names, because SSE_R16 and SSE_R8 refer to them.
    const __m128i rot16 = _mm_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13);
    const __m128i rot8 = _mm_setr_epi8(1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12);
    B3_KERNEL_BODY(__m128i, 4, SSE_SET1, SSE_LOADU, SSE_STOREU, SSE_ADD, SSE_XOR, SSE_R16, SSE_R12,
                   SSE_R8, SSE_R7, SseLoadMessage)
}

// Each AVX2 mask repeats one 16-byte pattern in both halves, because the 256-bit byte shuffle
// works within each 128-bit half separately.
AVX2_TARGET void Many8AVX2(const ManyInputs& in, uint32_t (*out)[8]) {
    const __m256i rot16 =
        _mm256_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13, 2, 3, 0, 1, 6, 7, 4,
                         5, 10, 11, 8, 9, 14, 15, 12, 13);
    const __m256i rot8 =
        _mm256_setr_epi8(1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12, 1, 2, 3, 0, 5, 6, 7,
                         4, 9, 10, 11, 8, 13, 14, 15, 12);
    B3_KERNEL_BODY(__m256i, 8, AVX2_SET1, AVX2_LOADU, AVX2_STOREU, AVX2_ADD, AVX2_XOR, AVX2_R16,
                   AVX2_R12, AVX2_R8, AVX2_R7, Avx2LoadMessage)
}

// All sixteen inputs must each have in.blocks * 64 readable bytes at in.stride apart, since no
// lane count is checked here.
AVX512_TARGET void Many16AVX512(const ManyInputs& in, uint32_t (*out)[8]) {
    B3_KERNEL_BODY(__m512i, 16, AVX512_SET1, AVX512_LOADU, AVX512_STOREU, AVX512_ADD, AVX512_XOR,
                   AVX512_R16, AVX512_R12, AVX512_R8, AVX512_R7, Avx512LoadMessage)
}

} // namespace blake3_detail

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#endif
