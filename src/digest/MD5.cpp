/*
 * Computes MD5 digests in portable code. A context gathers bytes, each full 64-byte block goes
 * through TransformBlocks, and any tail waits in the context's buffer for more data or for the
 * final padding. Call MD5Init first, then any number of MD5Update calls, then MD5Final once.
 * MD5Final wipes the context, so it must be initialised again before reuse. MD5OfBuffer and
 * MD5OfText run that sequence in one call.
 */
#include "digest/MD5.h"

#include <cstring>

namespace {

// A 0x80 byte followed by 63 zeros: MD5Final takes between 1 and 64 bytes of it to pad the
// message.
const uint8_t kPadding[64] = {0x80};

// Reads four bytes little-endian: bytes 01 02 03 04 give 0x04030201. Store32 writes them back in
// the same order.
inline uint32_t Load32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
           (uint32_t(p[3]) << 24);
}

inline void Store32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// n must be from 1 to 31, since a shift by 32 is undefined; every call here passes 4 to 23.
inline uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Round functions in forms with short dependency chains; G is split into two
// disjoint halves in MD5_STEP_G so they can be added instead of or-ed.
#define MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define MD5_H(x, y, z) ((x) ^ ((y) ^ (z)))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))

// The terms that do not depend on b (the word computed last) are added first,
// so only one or two operations per step sit on the critical path.
#if defined(__GNUC__)
// Keeps the compiler from re-associating the sum so that the b-dependent term
// comes first: the independent part must be computed while b is still pending.
#define MD5_PIN(v) __asm__("" : "+r"(v))
#else
#define MD5_PIN(v) ((void)0)
#endif

// One step: a gains the message word, the constant and the round function of b, c and d, is
// rotated by s, and then gets b added. Callers rotate the roles a, d, c, b, so no values are moved
// between variables.
#define MD5_STEP(f, a, b, c, d, x, t, s)                                                   \
    (a) += (x) + (t);                                                                      \
    MD5_PIN(a);                                                                            \
    (a) += f((b), (c), (d));                                                               \
    (a) = Rotl((a), (s)) + (b)
// G splits as (b & d) | (c & ~d). The two halves never share a set bit, so adding them equals
// or-ing them, and the half without b joins the sum before the pin.
#define MD5_STEP_G(a, b, c, d, x, t, s)                                                    \
    (a) += (x) + (t) + ((c) & ~(d));                                                       \
    MD5_PIN(a);                                                                            \
    (a) += (b) & (d);                                                                      \
    (a) = Rotl((a), (s)) + (b)

// Compresses `blocks` consecutive 64-byte blocks; keeps the chaining words in
// registers across blocks, which is where the time goes for large inputs.
void TransformBlocks(uint32_t state[4], const uint8_t* p, size_t blocks) {
    // The chaining words stay in locals for the whole run; with blocks == 0 the loop is skipped
    // and state is written back unchanged.
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    while (blocks--) {
        // Words are read from the block as needed: i686 has too few registers
        // to keep a 16-word copy, which would only be spilled again.
#define x(i) Load32(p + 4 * (i))
        // These are the block's input words, added back after the 64 steps so that each block's
        // result builds on the previous state.
        const uint32_t aa = a, bb = b, cc = c, dd = d;

        // There are four rounds of sixteen steps. The word receiving each step cycles a, d, c, b,
        // and round one reads the message words in order 0 to 15.
        MD5_STEP(MD5_F, a, b, c, d, x(0), 0xd76aa478, 7);
        MD5_STEP(MD5_F, d, a, b, c, x(1), 0xe8c7b756, 12);
        MD5_STEP(MD5_F, c, d, a, b, x(2), 0x242070db, 17);
        MD5_STEP(MD5_F, b, c, d, a, x(3), 0xc1bdceee, 22);
        MD5_STEP(MD5_F, a, b, c, d, x(4), 0xf57c0faf, 7);
        MD5_STEP(MD5_F, d, a, b, c, x(5), 0x4787c62a, 12);
        MD5_STEP(MD5_F, c, d, a, b, x(6), 0xa8304613, 17);
        MD5_STEP(MD5_F, b, c, d, a, x(7), 0xfd469501, 22);
        MD5_STEP(MD5_F, a, b, c, d, x(8), 0x698098d8, 7);
        MD5_STEP(MD5_F, d, a, b, c, x(9), 0x8b44f7af, 12);
        MD5_STEP(MD5_F, c, d, a, b, x(10), 0xffff5bb1, 17);
        MD5_STEP(MD5_F, b, c, d, a, x(11), 0x895cd7be, 22);
        MD5_STEP(MD5_F, a, b, c, d, x(12), 0x6b901122, 7);
        MD5_STEP(MD5_F, d, a, b, c, x(13), 0xfd987193, 12);
        MD5_STEP(MD5_F, c, d, a, b, x(14), 0xa679438e, 17);
        MD5_STEP(MD5_F, b, c, d, a, x(15), 0x49b40821, 22);

        MD5_STEP_G(a, b, c, d, x(1), 0xf61e2562, 5);
        MD5_STEP_G(d, a, b, c, x(6), 0xc040b340, 9);
        MD5_STEP_G(c, d, a, b, x(11), 0x265e5a51, 14);
        MD5_STEP_G(b, c, d, a, x(0), 0xe9b6c7aa, 20);
        MD5_STEP_G(a, b, c, d, x(5), 0xd62f105d, 5);
        MD5_STEP_G(d, a, b, c, x(10), 0x02441453, 9);
        MD5_STEP_G(c, d, a, b, x(15), 0xd8a1e681, 14);
        MD5_STEP_G(b, c, d, a, x(4), 0xe7d3fbc8, 20);
        MD5_STEP_G(a, b, c, d, x(9), 0x21e1cde6, 5);
        MD5_STEP_G(d, a, b, c, x(14), 0xc33707d6, 9);
        MD5_STEP_G(c, d, a, b, x(3), 0xf4d50d87, 14);
        MD5_STEP_G(b, c, d, a, x(8), 0x455a14ed, 20);
        MD5_STEP_G(a, b, c, d, x(13), 0xa9e3e905, 5);
        MD5_STEP_G(d, a, b, c, x(2), 0xfcefa3f8, 9);
        MD5_STEP_G(c, d, a, b, x(7), 0x676f02d9, 14);
        MD5_STEP_G(b, c, d, a, x(12), 0x8d2a4c8a, 20);

        MD5_STEP(MD5_H, a, b, c, d, x(5), 0xfffa3942, 4);
        MD5_STEP(MD5_H, d, a, b, c, x(8), 0x8771f681, 11);
        MD5_STEP(MD5_H, c, d, a, b, x(11), 0x6d9d6122, 16);
        MD5_STEP(MD5_H, b, c, d, a, x(14), 0xfde5380c, 23);
        MD5_STEP(MD5_H, a, b, c, d, x(1), 0xa4beea44, 4);
        MD5_STEP(MD5_H, d, a, b, c, x(4), 0x4bdecfa9, 11);
        MD5_STEP(MD5_H, c, d, a, b, x(7), 0xf6bb4b60, 16);
        MD5_STEP(MD5_H, b, c, d, a, x(10), 0xbebfbc70, 23);
        MD5_STEP(MD5_H, a, b, c, d, x(13), 0x289b7ec6, 4);
        MD5_STEP(MD5_H, d, a, b, c, x(0), 0xeaa127fa, 11);
        MD5_STEP(MD5_H, c, d, a, b, x(3), 0xd4ef3085, 16);
        MD5_STEP(MD5_H, b, c, d, a, x(6), 0x04881d05, 23);
        MD5_STEP(MD5_H, a, b, c, d, x(9), 0xd9d4d039, 4);
        MD5_STEP(MD5_H, d, a, b, c, x(12), 0xe6db99e5, 11);
        MD5_STEP(MD5_H, c, d, a, b, x(15), 0x1fa27cf8, 16);
        MD5_STEP(MD5_H, b, c, d, a, x(2), 0xc4ac5665, 23);

        MD5_STEP(MD5_I, a, b, c, d, x(0), 0xf4292244, 6);
        MD5_STEP(MD5_I, d, a, b, c, x(7), 0x432aff97, 10);
        MD5_STEP(MD5_I, c, d, a, b, x(14), 0xab9423a7, 15);
        MD5_STEP(MD5_I, b, c, d, a, x(5), 0xfc93a039, 21);
        MD5_STEP(MD5_I, a, b, c, d, x(12), 0x655b59c3, 6);
        MD5_STEP(MD5_I, d, a, b, c, x(3), 0x8f0ccc92, 10);
        MD5_STEP(MD5_I, c, d, a, b, x(10), 0xffeff47d, 15);
        MD5_STEP(MD5_I, b, c, d, a, x(1), 0x85845dd1, 21);
        MD5_STEP(MD5_I, a, b, c, d, x(8), 0x6fa87e4f, 6);
        MD5_STEP(MD5_I, d, a, b, c, x(15), 0xfe2ce6e0, 10);
        MD5_STEP(MD5_I, c, d, a, b, x(6), 0xa3014314, 15);
        MD5_STEP(MD5_I, b, c, d, a, x(13), 0x4e0811a1, 21);
        MD5_STEP(MD5_I, a, b, c, d, x(4), 0xf7537e82, 6);
        MD5_STEP(MD5_I, d, a, b, c, x(11), 0xbd3af235, 10);
        MD5_STEP(MD5_I, c, d, a, b, x(2), 0x2ad7d2bb, 15);
        MD5_STEP(MD5_I, b, c, d, a, x(9), 0xeb86d391, 21);

#undef x
        a += aa;
        b += bb;
        c += cc;
        d += dd;
        p += 64;
    }
    state[0] = a;
    state[1] = b;
    state[2] = c;
    state[3] = d;
}

} // namespace

void MD5Transform(const uint8_t block[64], uint32_t state[4]) { TransformBlocks(state, block, 1); }

void MD5Init(MD5Context& ctx) {
    ctx.state[0] = 0x67452301;
    ctx.state[1] = 0xEFCDAB89;
    ctx.state[2] = 0x98BADCFE;
    ctx.state[3] = 0x10325476;
    ctx.count[0] = ctx.count[1] = 0;
    std::memset(ctx.buffer, 0, sizeof ctx.buffer);
}

// length is at most 4 GiB minus one per call, so larger inputs must be split, as MD5OfBuffer does.
void MD5Update(MD5Context& ctx, const void* data, uint32_t length) {
    const uint8_t* input = static_cast<const uint8_t*>(data);
    // The bytes already waiting are the bit count divided by 8, modulo 64: after 70 bytes,
    // count[0] is 560 and index is 6.
    uint32_t index = (ctx.count[0] >> 3) & 63;
    // bits drops the top three bits of length; those are added to count[1] two lines on, and a
    // wrap of count[0] carries one. For example, length 0x40000000 gives bits 0 and adds 2 to
    // count[1].
    const uint32_t bits = length << 3;
    ctx.count[0] += bits;
    if (ctx.count[0] < bits)
        ++ctx.count[1];
    ctx.count[1] += length >> 29;

    // part is the number of bytes that completes the waiting block. With 10 waiting and 100
    // arriving, 54 complete it, (100 - 54) / 64 = 0 whole blocks follow, and the last 46 bytes
    // start a new buffer.
    const uint32_t part = 64 - index;
    uint32_t pos = 0;
    if (length >= part) {
        if (index != 0) {
            std::memcpy(ctx.buffer + index, input, part);
            TransformBlocks(ctx.state, ctx.buffer, 1);
            pos = part;
        }
        // With nothing waiting, even the first block comes straight from the data.
        const uint32_t whole = (length - pos) / 64;
        TransformBlocks(ctx.state, input + pos, whole);
        pos += whole * 64;
        index = 0;
    }
    if (length > pos)
        std::memcpy(ctx.buffer + index, input + pos, length - pos);
}

// The bit count is captured before padding, because padding through MD5Update raises it. The
// padding brings the length to 56 modulo 64 and the 8 count bytes fill the last block. With 55
// bytes waiting, 1 pad byte suffices; with 56, a full 64 are needed.
void MD5Final(MD5Context& ctx, MD5Digest& digest) {
    uint8_t bits[8];
    Store32(bits, ctx.count[0]);
    Store32(bits + 4, ctx.count[1]);
    const uint32_t index = (ctx.count[0] >> 3) & 63;
    const uint32_t padLen = index < 56 ? 56 - index : 120 - index;
    MD5Update(ctx, kPadding, padLen);
    MD5Update(ctx, bits, 8);
    for (int i = 0; i < 4; ++i)
        Store32(digest.bytes + 4 * i, ctx.state[i]);
    std::memset(&ctx, 0, sizeof ctx);
#if defined(__GNUC__)
    // Keeps the wipe of a context about to die from being optimised away.
    __asm__ __volatile__("" : : "r"(&ctx) : "memory");
#endif
}

MD5Digest MD5OfText(const char* text) {
    return MD5OfBuffer(text, std::strlen(text));
}

// Pieces of 2^30 bytes are fed while more than that remains, then the rest in one call, so no
// MD5Update length overflows its 32 bits; 3 GiB goes in as three 1 GiB pieces.
MD5Digest MD5OfBuffer(const void* data, uint64_t length) {
    MD5Context ctx;
    MD5Init(ctx);
    const uint8_t* p = static_cast<const uint8_t*>(data);
    constexpr uint64_t kPiece = 0x40000000; // multiple of 64, fits the 32-bit count
    while (length > kPiece) {
        MD5Update(ctx, p, uint32_t(kPiece));
        p += kPiece;
        length -= kPiece;
    }
    MD5Update(ctx, p, uint32_t(length));
    MD5Digest d;
    MD5Final(ctx, d);
    return d;
}

// High nibble first: byte 0xa5 becomes "a5", so the 16 bytes give 32 characters in byte order.
std::string MD5ToHex(const MD5Digest& digest) {
    static const char kDigits[] = "0123456789abcdef";
    std::string s;
    s.reserve(32);
    for (uint8_t b : digest.bytes) {
        s += kDigits[b >> 4];
        s += kDigits[b & 15];
    }
    return s;
}

std::wstring MD5ToHexW(const MD5Digest& digest) {
    const std::string s = MD5ToHex(digest);
    return std::wstring(s.begin(), s.end());
}

// Compares the 16 bytes in order and returns false at the first one that differs.
bool MD5Equal(const MD5Digest& a, const MD5Digest& b) {
    for (int i = 0; i < 16; ++i)
        if (a.bytes[i] != b.bytes[i])
            return false;
    return true;
}
