/*
 * Implements SHA-256 the same way as SHA-1. A per-context block function comes from
 * SHA256BlocksFor, whole blocks are fed through BufferedUpdate, and a final PadAndFinish closes
 * the message, with big-endian output. SHA256BlocksPlain is the portable block function. On x86
 * builds, processor-specific kernels are returned for their paths when the detected features
 * allow.
 */
#include "digest/SHA256.h"

#include "digest/ShaCommon.h"
#include "digest/ShaKernels.h"

using namespace sha_detail;

// One constant per round, indexed as j + i by the plain code. The table is aligned to 64 bytes and
// has external linkage, so other translation units can use it too.
alignas(64) const uint32_t kSHA256RoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

#define SHA256_S0(x) (Rotr32((x), 2) ^ Rotr32((x), 13) ^ Rotr32((x), 22))
#define SHA256_S1(x) (Rotr32((x), 6) ^ Rotr32((x), 11) ^ Rotr32((x), 25))
#define SHA256_s0(x) (Rotr32((x), 7) ^ Rotr32((x), 18) ^ ((x) >> 3))
#define SHA256_s1(x) (Rotr32((x), 17) ^ Rotr32((x), 19) ^ ((x) >> 10))
#define SHA256_CH(e, f, g) ((g) ^ ((e) & ((f) ^ (g))))
#define SHA256_MAJ(a, b, c) (((a) & (b)) | ((c) & ((a) | (b))))

// The chaining words are copied to s and back once per call. a to h are reset from s at the start
// of each block and added back at its end.
void SHA256BlocksPlain(uint32_t state[8], const uint8_t* p, size_t blocks) {
    uint32_t s[8];
    for (int i = 0; i < 8; ++i)
        s[i] = state[i];
    while (blocks--) {
        uint32_t w[16];
        for (int i = 0; i < 16; ++i)
            w[i] = Load32BE(p + 4 * i);
        uint32_t a = s[0], b = s[1], c = s[2], d = s[3], e = s[4], f = s[5], g = s[6], h = s[7];
        // Eight rounds per pass, the variables renamed instead of shifted.
#define SHA256_W(i)                                                                                \
    (j == 0 ? w[(i)]                                                                               \
            : (w[(i)] +=                                                                           \
               SHA256_s1(w[((i) + 14) & 15]) + w[((i) + 9) & 15] + SHA256_s0(w[((i) + 1) & 15])))
// In the first pass (j == 0) the loaded words are used as they are. Later passes add to w[i], the
// old word i-16, from ring slots i-2, i-7 and i-15: at j = 16, i = 0 this is w[0] += s1(w[14]) +
// w[9] + s0(w[1]). Each round adds t1 into d and leaves the new working value in h.
#define SHA256_ROUND(a, b, c, d, e, f, g, h, i)                                                    \
    do {                                                                                           \
        const uint32_t t1 = (h) + SHA256_S1(e) + SHA256_CH(e, f, g) +                              \
                            kSHA256RoundConstants[j + (i)] + SHA256_W(i);                          \
        (d) += t1;                                                                                 \
        (h) = t1 + SHA256_S0(a) + SHA256_MAJ(a, b, c);                                             \
    } while (0)
        // Four passes of sixteen rounds cover all 64. Each call names a to h one place later, so
        // after eight calls the names are back where they started.
        for (int j = 0; j < 64; j += 16) {
            SHA256_ROUND(a, b, c, d, e, f, g, h, 0);
            SHA256_ROUND(h, a, b, c, d, e, f, g, 1);
            SHA256_ROUND(g, h, a, b, c, d, e, f, 2);
            SHA256_ROUND(f, g, h, a, b, c, d, e, 3);
            SHA256_ROUND(e, f, g, h, a, b, c, d, 4);
            SHA256_ROUND(d, e, f, g, h, a, b, c, 5);
            SHA256_ROUND(c, d, e, f, g, h, a, b, 6);
            SHA256_ROUND(b, c, d, e, f, g, h, a, 7);
            SHA256_ROUND(a, b, c, d, e, f, g, h, 8);
            SHA256_ROUND(h, a, b, c, d, e, f, g, 9);
            SHA256_ROUND(g, h, a, b, c, d, e, f, 10);
            SHA256_ROUND(f, g, h, a, b, c, d, e, 11);
            SHA256_ROUND(e, f, g, h, a, b, c, d, 12);
            SHA256_ROUND(d, e, f, g, h, a, b, c, 13);
            SHA256_ROUND(c, d, e, f, g, h, a, b, 14);
            SHA256_ROUND(b, c, d, e, f, g, h, a, 15);
        }
#undef SHA256_ROUND
#undef SHA256_W
        // The feed-forward adds the block's result to the chaining words.
        s[0] += a;
        s[1] += b;
        s[2] += c;
        s[3] += d;
        s[4] += e;
        s[5] += f;
        s[6] += g;
        s[7] += h;
        p += 64;
    }
    for (int i = 0; i < 8; ++i)
        state[i] = s[i];
}

// Returns nullptr when the detected processor lacks a needed feature, or when the path has no case
// in this build.
SHA256BlockFn SHA256BlocksFor(DigestPath path) {
    switch (path) {
    case DigestPath::Plain:
        return SHA256BlocksPlain;
#if QUILL_DIGEST_X86
    case DigestPath::SSSE3:
        return DetectedCpuFeatures().ssse3 ? SHA256BlocksSSSE3 : nullptr;
    case DigestPath::AVX2: {
        const CpuFeatures& cpu = DetectedCpuFeatures();
        return cpu.avx2 && cpu.bmi2 ? SHA256BlocksAVX2 : nullptr;
    }
    case DigestPath::SHANI: {
        const CpuFeatures& cpu = DetectedCpuFeatures();
        return cpu.sha && cpu.sse41 && cpu.ssse3 ? SHA256BlocksSHANI : nullptr;
    }
#endif
    default:
        return nullptr;
    }
}

void SHA256Init(SHA256Context& ctx) {
    SHA256Init(ctx, ActiveDigestPath(DigestAlgorithm::SHA256));
}

void SHA256Init(SHA256Context& ctx, DigestPath path) {
    static const uint32_t kInitial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::memcpy(ctx.state, kInitial, sizeof kInitial);
    ctx.count = 0;
    std::memset(ctx.buffer, 0, sizeof ctx.buffer);
    // An unusable path falls back to the plain code, so compress is never null after Init.
    ctx.compress = SHA256BlocksFor(path);
    if (!ctx.compress)
        ctx.compress = SHA256BlocksPlain;
}

void SHA256Update(SHA256Context& ctx, const void* data, size_t length) {
    BufferedUpdate(ctx.state, ctx.buffer, ctx.count, ctx.compress, data, length);
}

void SHA256Final(SHA256Context& ctx, SHA256Digest& digest) {
    // Pads with the length, writes the eight words big-endian and wipes the context, which must go
    // through SHA256Init again before reuse.
    PadAndFinish<64, 8>(ctx.state, ctx.buffer, ctx.count, ctx.compress);
    for (int i = 0; i < 8; ++i)
        Store32BE(digest.bytes + 4 * i, ctx.state[i]);
    Wipe(&ctx, sizeof ctx);
}

SHA256Digest SHA256OfBuffer(const void* data, size_t length) {
    SHA256Context ctx;
    SHA256Init(ctx);
    SHA256Update(ctx, data, length);
    SHA256Digest d;
    SHA256Final(ctx, d);
    return d;
}
