/*
 * Computes SHA-512 in streaming form. SHA512Init loads the initial chaining words and picks a
 * block function for the context. SHA512Update passes bytes to the shared buffering helper, which
 * calls that function on each full 128-byte block. SHA512Final pads the message, compresses what
 * remains, writes the eight words big-endian and wipes the context, so the context needs a new
 * Init before it can be used again. The portable block function defined here is also the fallback
 * whenever SHA512BlocksFor has nothing for the requested path.
 */
#include "digest/SHA512.h"

#include "digest/ShaCommon.h"
#include "digest/ShaKernels.h"

using namespace sha_detail;

// The 80 round constants K[t]. The vector kernels read them in pairs with aligned 16-byte loads
// (K[2i], K[2i+1]), so the table must be at least 16-byte aligned; 64 covers that.
alignas(64) const uint64_t kSHA512RoundConstants[80] = {
    0x428a2f98d728ae22, 0x7137449123ef65cd, 0xb5c0fbcfec4d3b2f, 0xe9b5dba58189dbbc,
    0x3956c25bf348b538, 0x59f111f1b605d019, 0x923f82a4af194f9b, 0xab1c5ed5da6d8118,
    0xd807aa98a3030242, 0x12835b0145706fbe, 0x243185be4ee4b28c, 0x550c7dc3d5ffb4e2,
    0x72be5d74f27b896f, 0x80deb1fe3b1696b1, 0x9bdc06a725c71235, 0xc19bf174cf692694,
    0xe49b69c19ef14ad2, 0xefbe4786384f25e3, 0x0fc19dc68b8cd5b5, 0x240ca1cc77ac9c65,
    0x2de92c6f592b0275, 0x4a7484aa6ea6e483, 0x5cb0a9dcbd41fbd4, 0x76f988da831153b5,
    0x983e5152ee66dfab, 0xa831c66d2db43210, 0xb00327c898fb213f, 0xbf597fc7beef0ee4,
    0xc6e00bf33da88fc2, 0xd5a79147930aa725, 0x06ca6351e003826f, 0x142929670a0e6e70,
    0x27b70a8546d22ffc, 0x2e1b21385c26c926, 0x4d2c6dfc5ac42aed, 0x53380d139d95b3df,
    0x650a73548baf63de, 0x766a0abb3c77b2a8, 0x81c2c92e47edaee6, 0x92722c851482353b,
    0xa2bfe8a14cf10364, 0xa81a664bbc423001, 0xc24b8b70d0f89791, 0xc76c51a30654be30,
    0xd192e819d6ef5218, 0xd69906245565a910, 0xf40e35855771202a, 0x106aa07032bbd1b8,
    0x19a4c116b8d2d0c8, 0x1e376c085141ab53, 0x2748774cdf8eeb99, 0x34b0bcb5e19b48a8,
    0x391c0cb3c5c95a63, 0x4ed8aa4ae3418acb, 0x5b9cca4f7763e373, 0x682e6ff3d6b2b8a3,
    0x748f82ee5defb2fc, 0x78a5636f43172f60, 0x84c87814a1f0ab72, 0x8cc702081a6439ec,
    0x90befffa23631e28, 0xa4506cebde82bde9, 0xbef9a3f7b2c67915, 0xc67178f2e372532b,
    0xca273eceea26619c, 0xd186b8c721c0c207, 0xeada7dd6cde0eb1e, 0xf57d4f7fee6ed178,
    0x06f067aa72176fba, 0x0a637dc5a2c898a6, 0x113f9804bef90dae, 0x1b710b35131c471b,
    0x28db77f523047d84, 0x32caab7b40c72493, 0x3c9ebe0a15c9bebc, 0x431d67c49c100d4c,
    0x4cc5d4becb3e42b6, 0x597f299cfc657e2a, 0x5fcb6fab3ad6faec, 0x6c44198c4a475817};

// The big Sigma functions (S0 on a, S1 on e) and the small sigma functions of the schedule (s0,
// s1). The last term of each small sigma is a plain shift, not a rotate.
#define SHA512_S0(x) (Rotr64((x), 28) ^ Rotr64((x), 34) ^ Rotr64((x), 39))
#define SHA512_S1(x) (Rotr64((x), 14) ^ Rotr64((x), 18) ^ Rotr64((x), 41))
#define SHA512_s0(x) (Rotr64((x), 1) ^ Rotr64((x), 8) ^ ((x) >> 7))
#define SHA512_s1(x) (Rotr64((x), 19) ^ Rotr64((x), 61) ^ ((x) >> 6))
// Ch written as g ^ (e & (f ^ g)): each bit comes from f where e has a 1 and from g where e has a
// 0, using one operation fewer than the textbook form.
#define SHA512_CH(e, f, g) ((g) ^ ((e) & ((f) ^ (g))))
// Maj: a bit is set when at least two of a, b, c have it. If a and b agree, the first term
// decides; if they differ, c decides through a | b.
#define SHA512_MAJ(a, b, c) (((a) & (b)) | ((c) & ((a) | (b))))

// Works on a local copy s and writes it back only at the end. When blocks is 0 the state is left
// unchanged. p must point to 128 * blocks bytes.
void SHA512BlocksPlain(uint64_t state[8], const uint8_t* p, size_t blocks) {
    uint64_t s[8];
    for (int i = 0; i < 8; ++i)
        s[i] = state[i];
    while (blocks--) {
        // A ring of sixteen schedule words. Word t lives at w[t & 15] and overwrites W[t-16] in
        // place.
        uint64_t w[16];
        for (int i = 0; i < 16; ++i)
            w[i] = Load64BE(p + 8 * i);
        uint64_t a = s[0], b = s[1], c = s[2], d = s[3], e = s[4], f = s[5], g = s[6], h = s[7];
        // Eight rounds per pass, the variables renamed instead of shifted.
#define SHA512_W(i)                                                                                \
    (j == 0 ? w[(i)]                                                                               \
            : (w[(i)] +=                                                                           \
               SHA512_s1(w[((i) + 14) & 15]) + w[((i) + 9) & 15] + SHA512_s0(w[((i) + 1) & 15])))
// The caller passes the names rotated, so no variables are moved. The round adds T1 to d and
// replaces h with the new a. SHA512_W(i) yields word j+i. In later passes it reads W[t-2], W[t-7]
// and W[t-15] at (i+14)&15, (i+9)&15 and (i+1)&15. Example: j=16, i=0 gives w[0] = W0 + s1(w[14])
// + w[9] + s0(w[1]) = W16.
#define SHA512_ROUND(a, b, c, d, e, f, g, h, i)                                                    \
    do {                                                                                           \
        const uint64_t t1 = (h) + SHA512_S1(e) + SHA512_CH(e, f, g) +                              \
                            kSHA512RoundConstants[j + (i)] + SHA512_W(i);                          \
        (d) += t1;                                                                                 \
        (h) = t1 + SHA512_S0(a) + SHA512_MAJ(a, b, c);                                             \
    } while (0)
        // Five passes of sixteen rounds, with j as the base round, so j+i covers 0 to 79. Sixteen
        // rounds return the names to a..h order and match the ring size, so i indexes w directly.
        for (int j = 0; j < 80; j += 16) {
            SHA512_ROUND(a, b, c, d, e, f, g, h, 0);
            SHA512_ROUND(h, a, b, c, d, e, f, g, 1);
            SHA512_ROUND(g, h, a, b, c, d, e, f, 2);
            SHA512_ROUND(f, g, h, a, b, c, d, e, 3);
            SHA512_ROUND(e, f, g, h, a, b, c, d, 4);
            SHA512_ROUND(d, e, f, g, h, a, b, c, 5);
            SHA512_ROUND(c, d, e, f, g, h, a, b, 6);
            SHA512_ROUND(b, c, d, e, f, g, h, a, 7);
            SHA512_ROUND(a, b, c, d, e, f, g, h, 8);
            SHA512_ROUND(h, a, b, c, d, e, f, g, 9);
            SHA512_ROUND(g, h, a, b, c, d, e, f, 10);
            SHA512_ROUND(f, g, h, a, b, c, d, e, 11);
            SHA512_ROUND(e, f, g, h, a, b, c, d, 12);
            SHA512_ROUND(d, e, f, g, h, a, b, c, 13);
            SHA512_ROUND(c, d, e, f, g, h, a, b, 14);
            SHA512_ROUND(b, c, d, e, f, g, h, a, 15);
        }
#undef SHA512_ROUND
#undef SHA512_W
        // Feed-forward: the block's output is added to the chaining words it started from.
        s[0] += a;
        s[1] += b;
        s[2] += c;
        s[3] += d;
        s[4] += e;
        s[5] += f;
        s[6] += g;
        s[7] += h;
        p += 128;
    }
    for (int i = 0; i < 8; ++i)
        state[i] = s[i];
}

// A vector kernel is returned only when the build has the x86 kernels and DetectedCpuFeatures
// reports the feature. Every other path, except Plain, yields nullptr.
SHA512BlockFn SHA512BlocksFor(DigestPath path) {
    switch (path) {
    case DigestPath::Plain:
        return SHA512BlocksPlain;
#if QUILL_DIGEST_X86
    case DigestPath::SSSE3:
        return DetectedCpuFeatures().ssse3 ? SHA512BlocksSSSE3 : nullptr;
    case DigestPath::AVX2:
        return DetectedCpuFeatures().avx2 ? SHA512BlocksAVX2 : nullptr;
    case DigestPath::AVX512:
        return DetectedCpuFeatures().avx512vl ? SHA512BlocksAVX512 : nullptr;
#endif
    default:
        return nullptr;
    }
}

void SHA512Init(SHA512Context& ctx) {
    // Uses whichever path ActiveDigestPath reports for SHA-512.
    SHA512Init(ctx, ActiveDigestPath(DigestAlgorithm::SHA512));
}

void SHA512Init(SHA512Context& ctx, DigestPath path) {
    static const uint64_t kInitial[8] = {0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b,
                                         0xa54ff53a5f1d36f1, 0x510e527fade682d1, 0x9b05688c2b3e6c1f,
                                         0x1f83d9abfb41bd6b, 0x5be0cd19137e2179};
    // The initial hash value H(0) of SHA-512 becomes the starting state.
    std::memcpy(ctx.state, kInitial, sizeof kInitial);
    ctx.count = 0;
    std::memset(ctx.buffer, 0, sizeof ctx.buffer);
    // Init never leaves compress null. A path that is missing falls back to the portable function.
    ctx.compress = SHA512BlocksFor(path);
    if (!ctx.compress)
        ctx.compress = SHA512BlocksPlain;
}

void SHA512Update(SHA512Context& ctx, const void* data, size_t length) {
    // Counting and buffering of partial blocks are done by the shared helper, using the block
    // function chosen at Init.
    BufferedUpdate(ctx.state, ctx.buffer, ctx.count, ctx.compress, data, length);
}

void SHA512Final(SHA512Context& ctx, SHA512Digest& digest) {
    // The template arguments are SHA-512's 128-byte block and the 16 bytes of its length field.
    PadAndFinish<128, 16>(ctx.state, ctx.buffer, ctx.count, ctx.compress);
    // Each word is written big-endian: word i goes to bytes 8i to 8i+7.
    for (int i = 0; i < 8; ++i)
        Store64BE(digest.bytes + 8 * i, ctx.state[i]);
    // Clears the chaining words, count, buffer and block function pointer alike.
    Wipe(&ctx, sizeof ctx);
}

// One-shot helper: Init on the active path, then a single Update and Final.
SHA512Digest SHA512OfBuffer(const void* data, size_t length) {
    SHA512Context ctx;
    SHA512Init(ctx);
    SHA512Update(ctx, data, length);
    SHA512Digest d;
    SHA512Final(ctx, d);
    return d;
}
