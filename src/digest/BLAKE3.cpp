#include "digest/BLAKE3.h"

#include "digest/Blake3Kernels.h"

#include <algorithm>
#include <cstring>

using namespace blake3_detail;


namespace {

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

namespace blake3_detail {

void ManyPlain(const ManyInputs& in, size_t lanes, uint32_t (*out)[8]) {
    for (size_t k = 0; k < lanes; ++k) {
        // Written to out[k] only at the end: a parent's output may replace
        // its own input.
        uint32_t cv[8];
        std::memcpy(cv, kIV, 32);
        const uint8_t* p = in.input + k * in.stride;
        const uint64_t counter = in.counter + k * in.counterStep;
        for (size_t b = 0; b < in.blocks; ++b, p += kBLAKE3BlockBytes) {
            const uint32_t flags = in.flags | (b == 0 ? in.flagsStart : 0) |
                                   (b + 1 == in.blocks ? in.flagsEnd : 0);
            CompressInPlace(cv, p, counter, 64, flags);
        }
        std::memcpy(out[k], cv, 32);
    }
}

} // namespace blake3_detail

namespace {

#if QUILL_DIGEST_X86
// The widest kernel first, then narrower ones, then the plain code for the
// inputs left over.
template <size_t Lanes, void (*Kernel)(const ManyInputs&, uint32_t (*)[8])>
size_t Across(ManyInputs& in, size_t lanes, uint32_t (*&out)[8]) {
    size_t done = 0;
    while (lanes - done >= Lanes) {
        Kernel(in, out);
        in.input += Lanes * in.stride;
        in.counter += Lanes * in.counterStep;
        out += Lanes;
        done += Lanes;
    }
    return done;
}

void ManySSE41(const ManyInputs& inputs, size_t lanes, uint32_t (*out)[8]) {
    ManyInputs in = inputs;
    lanes -= Across<4, Many4SSE41>(in, lanes, out);
    ManyPlain(in, lanes, out);
}

void ManyAVX2(const ManyInputs& inputs, size_t lanes, uint32_t (*out)[8]) {
    ManyInputs in = inputs;
    lanes -= Across<8, Many8AVX2>(in, lanes, out);
    lanes -= Across<4, Many4SSE41>(in, lanes, out);
    ManyPlain(in, lanes, out);
}

void ManyAVX512(const ManyInputs& inputs, size_t lanes, uint32_t (*out)[8]) {
    ManyInputs in = inputs;
    lanes -= Across<16, Many16AVX512>(in, lanes, out);
    lanes -= Across<8, Many8AVX2>(in, lanes, out);
    lanes -= Across<4, Many4SSE41>(in, lanes, out);
    ManyPlain(in, lanes, out);
}
#endif

// The most chunks compressed into one subtree at a time: their chaining
// values are held on the stack.
constexpr size_t kMaxSubtreeChunks = 256;

// The chaining value of `chunks` whole chunks (a power of two) that form a
// complete subtree, not the root: the chunks, then each level of parents,
// all with the many-input code.
void Subtree(BLAKE3ManyFn many, const uint8_t* p, size_t chunks, uint64_t counter,
             uint32_t cv[8]) {
    uint32_t cvs[kMaxSubtreeChunks][8];
    many(ManyInputs{p, kBLAKE3ChunkBytes, kBLAKE3ChunkBytes / kBLAKE3BlockBytes, counter, 1, 0,
                    kChunkStart, kChunkEnd},
         chunks, cvs);
    // Two neighbouring chaining values are a parent's block; each level is
    // written over the one below, read ahead of it.
    for (; chunks > 1; chunks /= 2)
        many(ManyInputs{reinterpret_cast<const uint8_t*>(cvs), 64, 1, 0, 0, kParent, 0, 0},
             chunks / 2, cvs);
    std::memcpy(cv, cvs[0], 32);
}

// As Subtree, for any power of two of chunks.
void LargeSubtree(BLAKE3ManyFn many, const uint8_t* p, uint64_t chunks, uint64_t counter,
                  uint32_t cv[8]) {
    if (chunks <= kMaxSubtreeChunks) {
        Subtree(many, p, size_t(chunks), counter, cv);
        return;
    }
    uint32_t halves[2][8];
    const uint64_t half = chunks / 2;
    LargeSubtree(many, p, half, counter, halves[0]);
    LargeSubtree(many, p + half * kBLAKE3ChunkBytes, half, counter + half, halves[1]);
    many(ManyInputs{reinterpret_cast<const uint8_t*>(halves), 64, 1, 0, 0, kParent, 0, 0}, 1,
         reinterpret_cast<uint32_t(*)[8]>(cv));
}

} // namespace

bool BLAKE3PieceOf(DigestPath path, const void* data, size_t length, uint64_t offset,
                   uint32_t cv[8]) {
    const uint64_t chunks = length / kBLAKE3ChunkBytes;
    if (offset == 0 || length % kBLAKE3ChunkBytes != 0 || (chunks & (chunks - 1)) != 0 ||
        offset % kBLAKE3ChunkBytes != 0 || (offset / kBLAKE3ChunkBytes) % chunks != 0)
        return false;
    BLAKE3ManyFn many = BLAKE3ManyFor(path);
    LargeSubtree(many ? many : ManyPlain, static_cast<const uint8_t*>(data), chunks,
                 offset / kBLAKE3ChunkBytes, cv);
    return true;
}

void BLAKE3UpdateWithPiece(BLAKE3Context& ctx, const uint32_t cv[8], size_t length) {
    if (ChunkLen(ctx) == kBLAKE3ChunkBytes) {
        // The piece follows, so the full chunk is not the root.
        CompressInPlace(ctx.cv, ctx.block, ctx.chunkCounter, 64, StartFlag(ctx) | kChunkEnd);
        PushCv(ctx, ctx.cv, ctx.chunkCounter);
        StartChunk(ctx, ctx.chunkCounter + 1);
    }
    PushCv(ctx, cv, ctx.chunkCounter);
    StartChunk(ctx, ctx.chunkCounter + length / kBLAKE3ChunkBytes);
}

BLAKE3ManyFn BLAKE3ManyFor(DigestPath path) {
    switch (path) {
    case DigestPath::Plain:
        return ManyPlain;
#if QUILL_DIGEST_X86
    case DigestPath::SSE41:
        return DetectedCpuFeatures().sse41 ? ManySSE41 : nullptr;
    case DigestPath::AVX2:
        return DetectedCpuFeatures().avx2 ? ManyAVX2 : nullptr;
    case DigestPath::AVX512:
        return DetectedCpuFeatures().avx512f ? ManyAVX512 : nullptr;
#endif
    default:
        return nullptr;
    }
}

void BLAKE3Init(BLAKE3Context& ctx, DigestPath path) {
    StartChunk(ctx, 0);
    std::memset(ctx.block, 0, sizeof ctx.block);
    ctx.stackLen = 0;
    ctx.many = BLAKE3ManyFor(path);
    if (!ctx.many)
        ctx.many = ManyPlain;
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
            // Whole chunks straight from the input, as complete subtrees:
            // each as many chunks as the count so far is a multiple of, so
            // it is one subtree of the tree. The last byte stays for the
            // chunk that may be the root.
            size_t whole = (length - 1) / kBLAKE3ChunkBytes;
            while (whole) {
                size_t n = kMaxSubtreeChunks;
                while (n > whole || (ctx.chunkCounter & (n - 1)) != 0)
                    n /= 2;
                uint32_t cv[8];
                Subtree(ctx.many, p, n, ctx.chunkCounter, cv);
                PushCv(ctx, cv, ctx.chunkCounter);
                ctx.chunkCounter += n;
                p += n * kBLAKE3ChunkBytes;
                length -= n * kBLAKE3ChunkBytes;
                whole -= n;
            }
            StartChunk(ctx, ctx.chunkCounter);
        }
        const size_t took = FeedChunk(ctx, p, length);
        p += took;
        length -= took;
    }
}

void BLAKE3Final(BLAKE3Context& ctx, BLAKE3Digest& digest) {
    // The node that is to be the root, or the first of those that lead to
    // it: the chunk being read, or (after a piece, which is never the whole
    // input) the parent of the last two subtrees.
    uint32_t nodeCv[8];
    uint32_t m[16];
    uint64_t counter;
    uint32_t blockLen;
    uint32_t flags;
    size_t below;
    if (ChunkLen(ctx) == 0 && ctx.chunkCounter > 0) {
        below = ctx.stackLen - 2;
        std::memcpy(nodeCv, kIV, 32);
        std::memcpy(m, ctx.stack[below], 32);
        std::memcpy(m + 8, ctx.stack[below + 1], 32);
        counter = 0;
        blockLen = 64;
        flags = kParent;
    } else {
        MergeStack(ctx, ctx.chunkCounter);
        below = ctx.stackLen;
        std::memcpy(nodeCv, ctx.cv, 32);
        uint8_t block[64] = {}; // a short last block is padded with zeros
        std::memcpy(block, ctx.block, ctx.blockLen);
        LoadBlock(block, m);
        counter = ctx.chunkCounter;
        blockLen = ctx.blockLen;
        flags = StartFlag(ctx) | kChunkEnd;
    }
    for (size_t i = below; i-- > 0;) {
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
