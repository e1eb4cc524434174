/*
 * Implements SHA-1 on shared streaming helpers. Each context holds a block function chosen through
 * SHA1BlocksFor; BufferedUpdate feeds it whole blocks, and PadAndFinish closes the message before
 * the big-endian output. SHA1BlocksPlain is the portable block function. On x86 builds,
 * processor-specific kernels are returned for their paths when the detected features allow.
 */
#include "digest/SHA1.h"

#include "digest/ShaCommon.h"
#include "digest/ShaKernels.h"

using namespace sha_detail;

// Round functions in forms with short dependency chains.
#define SHA1_CH(b, c, d) ((d) ^ ((b) & ((c) ^ (d))))
#define SHA1_PARITY(b, c, d) ((b) ^ (c) ^ (d))
// Majority of b, c and d: a bit is set when at least two of the three have it.
#define SHA1_MAJ(b, c, d) (((b) & (c)) | ((d) & ((b) | (c))))

// Works in locals over all blocks; the five saved words are added back after the 80 steps of each
// block.
void SHA1BlocksPlain(uint32_t state[5], const uint8_t* p, size_t blocks) {
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    while (blocks--) {
        uint32_t w[16];
        for (int i = 0; i < 16; ++i)
            w[i] = Load32BE(p + 4 * i);
        const uint32_t aa = a, bb = b, cc = c, dd = d, ee = e;
        // The schedule is kept as a ring of 16 words, extended in place.
#define SHA1_W(i)                                                                                  \
    ((i) < 16 ? w[(i)]                                                                             \
              : (w[(i)&15] = Rotl32(                                                               \
                     w[((i) + 13) & 15] ^ w[((i) + 8) & 15] ^ w[((i) + 2) & 15] ^ w[(i)&15], 1)))
// For i of 16 and above, w[i & 15] is replaced by the rotated xor of words i-3, i-8, i-14 and i-16
// from the ring; at i = 16 these are w[13], w[8], w[2] and w[0]. Each step then adds into e and
// rotates b by 30.
#define SHA1_STEP(f, k, a, b, c, d, e, i)                                                          \
    (e) += Rotl32((a), 5) + f((b), (c), (d)) + (k) + SHA1_W(i);                                    \
    (b) = Rotl32((b), 30)
// Five steps bring the roles back to a, b, c, d, e, so sixteen groups make the 80 steps, with the
// constant and function changing every 20.
#define SHA1_FIVE(f, k, i)                                                                         \
    SHA1_STEP(f, k, a, b, c, d, e, i);                                                             \
    SHA1_STEP(f, k, e, a, b, c, d, i + 1);                                                         \
    SHA1_STEP(f, k, d, e, a, b, c, i + 2);                                                         \
    SHA1_STEP(f, k, c, d, e, a, b, i + 3);                                                         \
    SHA1_STEP(f, k, b, c, d, e, a, i + 4)
        SHA1_FIVE(SHA1_CH, 0x5a827999, 0);
        SHA1_FIVE(SHA1_CH, 0x5a827999, 5);
        SHA1_FIVE(SHA1_CH, 0x5a827999, 10);
        SHA1_FIVE(SHA1_CH, 0x5a827999, 15);
        SHA1_FIVE(SHA1_PARITY, 0x6ed9eba1, 20);
        SHA1_FIVE(SHA1_PARITY, 0x6ed9eba1, 25);
        SHA1_FIVE(SHA1_PARITY, 0x6ed9eba1, 30);
        SHA1_FIVE(SHA1_PARITY, 0x6ed9eba1, 35);
        SHA1_FIVE(SHA1_MAJ, 0x8f1bbcdc, 40);
        SHA1_FIVE(SHA1_MAJ, 0x8f1bbcdc, 45);
        SHA1_FIVE(SHA1_MAJ, 0x8f1bbcdc, 50);
        SHA1_FIVE(SHA1_MAJ, 0x8f1bbcdc, 55);
        SHA1_FIVE(SHA1_PARITY, 0xca62c1d6, 60);
        SHA1_FIVE(SHA1_PARITY, 0xca62c1d6, 65);
        SHA1_FIVE(SHA1_PARITY, 0xca62c1d6, 70);
        SHA1_FIVE(SHA1_PARITY, 0xca62c1d6, 75);
#undef SHA1_FIVE
#undef SHA1_STEP
#undef SHA1_W
        a += aa;
        b += bb;
        c += cc;
        d += dd;
        e += ee;
        p += 64;
    }
    state[0] = a;
    state[1] = b;
    state[2] = c;
    state[3] = d;
    state[4] = e;
}

// Returns nullptr when the detected processor lacks a feature the kernel needs, or when the path
// has no case in this build; non-x86 builds have only Plain.
SHA1BlockFn SHA1BlocksFor(DigestPath path) {
    switch (path) {
    case DigestPath::Plain:
        return SHA1BlocksPlain;
#if QUILL_DIGEST_X86
    case DigestPath::SSSE3:
        return DetectedCpuFeatures().ssse3 ? SHA1BlocksSSSE3 : nullptr;
    case DigestPath::AVX2: {
        const CpuFeatures& cpu = DetectedCpuFeatures();
        return cpu.avx2 && cpu.bmi2 ? SHA1BlocksAVX2 : nullptr;
    }
    case DigestPath::SHANI: {
        const CpuFeatures& cpu = DetectedCpuFeatures();
        return cpu.sha && cpu.sse41 && cpu.ssse3 ? SHA1BlocksSHANI : nullptr;
    }
#endif
    default:
        return nullptr;
    }
}

void SHA1Init(SHA1Context& ctx) {
    SHA1Init(ctx, ActiveDigestPath(DigestAlgorithm::SHA1));
}

void SHA1Init(SHA1Context& ctx, DigestPath path) {
    static const uint32_t kInitial[5] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476,
                                         0xc3d2e1f0};
    std::memcpy(ctx.state, kInitial, sizeof kInitial);
    ctx.count = 0;
    std::memset(ctx.buffer, 0, sizeof ctx.buffer);
    // An unusable path falls back to the plain code, so compress is never null after Init.
    ctx.compress = SHA1BlocksFor(path);
    if (!ctx.compress)
        ctx.compress = SHA1BlocksPlain;
}

void SHA1Update(SHA1Context& ctx, const void* data, size_t length) {
    BufferedUpdate(ctx.state, ctx.buffer, ctx.count, ctx.compress, data, length);
}

void SHA1Final(SHA1Context& ctx, SHA1Digest& digest) {
    // Pads with the length and writes the five words big-endian, then wipes the context, which
    // needs SHA1Init again before reuse.
    PadAndFinish<64, 8>(ctx.state, ctx.buffer, ctx.count, ctx.compress);
    for (int i = 0; i < 5; ++i)
        Store32BE(digest.bytes + 4 * i, ctx.state[i]);
    Wipe(&ctx, sizeof ctx);
}

SHA1Digest SHA1OfBuffer(const void* data, size_t length) {
    SHA1Context ctx;
    SHA1Init(ctx);
    SHA1Update(ctx, data, length);
    SHA1Digest d;
    SHA1Final(ctx, d);
    return d;
}
