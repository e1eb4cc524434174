#include "digest/BLAKE3.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kIV[8] = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                             0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};

enum : uint8_t {
    kChunkStart = 1,
    kChunkEnd = 2,
    kParent = 4,
    kRoot = 8,
};

// Message word order of each of the seven rounds: the permutation applied
// again and again, written out.
constexpr uint8_t kSchedule[7][16] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
    {2, 6, 3, 10, 7, 0, 4, 13, 1, 11, 12, 5, 9, 14, 15, 8},
    {3, 4, 10, 12, 13, 2, 7, 14, 6, 5, 9, 0, 11, 15, 8, 1},
    {10, 7, 12, 9, 14, 3, 13, 15, 4, 0, 11, 2, 5, 8, 1, 6},
    {12, 13, 9, 11, 15, 10, 14, 8, 7, 2, 5, 3, 0, 1, 6, 4},
    {9, 14, 11, 5, 8, 12, 15, 1, 13, 3, 0, 10, 2, 6, 4, 7},
    {11, 15, 5, 0, 1, 9, 8, 6, 14, 10, 2, 12, 3, 4, 7, 13},
};

inline uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

inline uint32_t Load32LE(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline void G(uint32_t* v, int a, int b, int c, int d, uint32_t x, uint32_t y) {
    v[a] += v[b] + x;
    v[d] = Rotr(v[d] ^ v[a], 16);
    v[c] += v[d];
    v[b] = Rotr(v[b] ^ v[c], 12);
    v[a] += v[b] + y;
    v[d] = Rotr(v[d] ^ v[a], 8);
    v[c] += v[d];
    v[b] = Rotr(v[b] ^ v[c], 7);
}

// The compression function; out gets all sixteen words, of which the first
// eight are the next chaining value.
void Compress(const uint32_t cv[8], const uint32_t m[16], uint64_t counter, uint32_t blockLen,
              uint32_t flags, uint32_t out[16]) {
    uint32_t v[16] = {cv[0],  cv[1],  cv[2],  cv[3],  cv[4],           cv[5],
                      cv[6],  cv[7],  kIV[0], kIV[1], kIV[2],          kIV[3],
                      uint32_t(counter), uint32_t(counter >> 32), blockLen, flags};
    for (const auto& s : kSchedule) {
        G(v, 0, 4, 8, 12, m[s[0]], m[s[1]]);
        G(v, 1, 5, 9, 13, m[s[2]], m[s[3]]);
        G(v, 2, 6, 10, 14, m[s[4]], m[s[5]]);
        G(v, 3, 7, 11, 15, m[s[6]], m[s[7]]);
        G(v, 0, 5, 10, 15, m[s[8]], m[s[9]]);
        G(v, 1, 6, 11, 12, m[s[10]], m[s[11]]);
        G(v, 2, 7, 8, 13, m[s[12]], m[s[13]]);
        G(v, 3, 4, 9, 14, m[s[14]], m[s[15]]);
    }
    for (int i = 0; i < 8; ++i) {
        out[i] = v[i] ^ v[i + 8];
        out[i + 8] = v[i + 8] ^ cv[i];
    }
}

void LoadBlock(const uint8_t* p, uint32_t m[16]) {
    for (int i = 0; i < 16; ++i)
        m[i] = Load32LE(p + 4 * i);
}

// Compresses one block into the chaining value in place.
void CompressInPlace(uint32_t cv[8], const uint8_t block[64], uint64_t counter, uint32_t blockLen,
                     uint32_t flags) {
    uint32_t m[16], out[16];
    LoadBlock(block, m);
    Compress(cv, m, counter, blockLen, flags, out);
    std::memcpy(cv, out, 32);
}

void ParentCv(const uint32_t left[8], const uint32_t right[8], uint32_t flags, uint32_t cv[8]) {
    uint32_t m[16], out[16];
    std::memcpy(m, left, 32);
    std::memcpy(m + 8, right, 32);
    Compress(kIV, m, 0, 64, kParent | flags, out);
    std::memcpy(cv, out, 32);
}

unsigned PopCount(uint64_t x) {
    unsigned n = 0;
    for (; x; x &= x - 1)
        ++n;
    return n;
}

size_t ChunkLen(const BLAKE3Context& ctx) {
    return size_t(ctx.blocksCompressed) * kBLAKE3BlockBytes + ctx.blockLen;
}

void StartChunk(BLAKE3Context& ctx, uint64_t counter) {
    std::memcpy(ctx.cv, kIV, sizeof ctx.cv);
    ctx.chunkCounter = counter;
    ctx.blockLen = 0;
    ctx.blocksCompressed = 0;
}

uint32_t StartFlag(const BLAKE3Context& ctx) {
    return ctx.blocksCompressed == 0 ? kChunkStart : 0;
}

// Takes bytes into the chunk being read, up to its end. The last block read
// stays in ctx.block: whether it ends the chunk is known only later.
size_t FeedChunk(BLAKE3Context& ctx, const uint8_t* p, size_t length) {
    const size_t take = std::min(length, kBLAKE3ChunkBytes - ChunkLen(ctx));
    size_t left = take;
    while (left) {
        if (ctx.blockLen == kBLAKE3BlockBytes) {
            CompressInPlace(ctx.cv, ctx.block, ctx.chunkCounter, 64, StartFlag(ctx));
            ++ctx.blocksCompressed;
            ctx.blockLen = 0;
        }
        // Whole blocks straight from the input while more follows them.
        while (ctx.blockLen == 0 && left > kBLAKE3BlockBytes) {
            CompressInPlace(ctx.cv, p, ctx.chunkCounter, 64, StartFlag(ctx));
            ++ctx.blocksCompressed;
            p += kBLAKE3BlockBytes;
            left -= kBLAKE3BlockBytes;
        }
        const size_t n = std::min(left, kBLAKE3BlockBytes - ctx.blockLen);
        std::memcpy(ctx.block + ctx.blockLen, p, n);
        ctx.blockLen = uint8_t(ctx.blockLen + n);
        p += n;
        left -= n;
    }
    return take;
}

// Merges the top of the stack until it holds one subtree per bit of
// `chunks`, the number of chunks left of the one being read. Only done once
// a later chunk exists, so none of these merges is the root.
void MergeStack(BLAKE3Context& ctx, uint64_t chunks) {
    const unsigned keep = PopCount(chunks);
    while (ctx.stackLen > keep) {
        uint32_t(*top)[8] = &ctx.stack[ctx.stackLen - 2];
        ParentCv(top[0], top[1], 0, top[0]);
        --ctx.stackLen;
    }
}

void PushCv(BLAKE3Context& ctx, const uint32_t cv[8], uint64_t chunkIndex) {
    MergeStack(ctx, chunkIndex);
    std::memcpy(ctx.stack[ctx.stackLen++], cv, 32);
}

} // namespace

void BLAKE3ChunksPlain(const uint8_t* input, size_t chunks, uint64_t counter, uint32_t (*cvs)[8]) {
    for (size_t c = 0; c < chunks; ++c, ++counter) {
        uint32_t* cv = cvs[c];
        std::memcpy(cv, kIV, 32);
        for (size_t b = 0; b < kBLAKE3ChunkBytes / kBLAKE3BlockBytes; ++b) {
            const uint32_t flags = (b == 0 ? kChunkStart : 0) | (b == 15 ? kChunkEnd : 0);
            CompressInPlace(cv, input, counter, 64, flags);
            input += kBLAKE3BlockBytes;
        }
    }
}

BLAKE3ChunksFn BLAKE3ChunksFor(DigestPath path) {
    switch (path) {
    case DigestPath::Plain:
        return BLAKE3ChunksPlain;
    default:
        return nullptr;
    }
}

void BLAKE3Init(BLAKE3Context& ctx, DigestPath path) {
    StartChunk(ctx, 0);
    std::memset(ctx.block, 0, sizeof ctx.block);
    ctx.stackLen = 0;
    ctx.chunks = BLAKE3ChunksFor(path);
    if (!ctx.chunks)
        ctx.chunks = BLAKE3ChunksPlain;
}

void BLAKE3Update(BLAKE3Context& ctx, const void* data, size_t length) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    while (length) {
        if (ChunkLen(ctx) == kBLAKE3ChunkBytes) {
            // More follows, so the full chunk is not the root.
            CompressInPlace(ctx.cv, ctx.block, ctx.chunkCounter, 64, StartFlag(ctx) | kChunkEnd);
            PushCv(ctx, ctx.cv, ctx.chunkCounter);
            StartChunk(ctx, ctx.chunkCounter + 1);
        }
        if (ChunkLen(ctx) == 0 && length > kBLAKE3ChunkBytes) {
            // Whole chunks straight from the input, in batches for the
            // engines that take several at once; the last byte stays for
            // the chunk that may be the root.
            constexpr size_t kBatch = 16;
            uint32_t cvs[kBatch][8];
            size_t whole = (length - 1) / kBLAKE3ChunkBytes;
            while (whole) {
                const size_t n = std::min(whole, kBatch);
                ctx.chunks(p, n, ctx.chunkCounter, cvs);
                for (size_t i = 0; i < n; ++i)
                    PushCv(ctx, cvs[i], ctx.chunkCounter + i);
                ctx.chunkCounter += n;
                p += n * kBLAKE3ChunkBytes;
                length -= n * kBLAKE3ChunkBytes;
                whole -= n;
            }
        }
        const size_t took = FeedChunk(ctx, p, length);
        p += took;
        length -= took;
    }
}

void BLAKE3Final(BLAKE3Context& ctx, BLAKE3Digest& digest) {
    MergeStack(ctx, ctx.chunkCounter);
    // The node that is to be the root: the chunk being read, or a parent.
    uint32_t nodeCv[8];
    uint32_t m[16];
    std::memcpy(nodeCv, ctx.cv, 32);
    uint8_t block[64] = {}; // a short last block is padded with zeros
    std::memcpy(block, ctx.block, ctx.blockLen);
    LoadBlock(block, m);
    uint64_t counter = ctx.chunkCounter;
    uint32_t blockLen = ctx.blockLen;
    uint32_t flags = StartFlag(ctx) | kChunkEnd;
    for (size_t i = ctx.stackLen; i-- > 0;) {
        uint32_t out[16];
        Compress(nodeCv, m, counter, blockLen, flags, out);
        std::memcpy(m, ctx.stack[i], 32);
        std::memcpy(m + 8, out, 32);
        std::memcpy(nodeCv, kIV, 32);
        counter = 0;
        blockLen = 64;
        flags = kParent;
    }
    uint32_t out[16];
    Compress(nodeCv, m, counter, blockLen, flags | kRoot, out);
    for (int i = 0; i < 8; ++i) {
        digest.bytes[4 * i] = uint8_t(out[i]);
        digest.bytes[4 * i + 1] = uint8_t(out[i] >> 8);
        digest.bytes[4 * i + 2] = uint8_t(out[i] >> 16);
        digest.bytes[4 * i + 3] = uint8_t(out[i] >> 24);
    }
    volatile uint8_t* wipe = reinterpret_cast<uint8_t*>(&ctx);
    for (size_t i = 0; i < sizeof ctx; ++i)
        wipe[i] = 0;
}
