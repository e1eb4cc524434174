// LZHUF encoder for the skin tools: greedy matching through hash chains over
// the input, the same adaptive Huffman code as the decoder.
#include "skin/data/LZH.h"
#include "skin/data/LZHTree.h"

#include <algorithm>
#include <array>
#include <memory>

namespace skin {

using namespace lzh;

namespace {

// Distances are limited as in the original encoder, whose look-ahead shares
// the ring buffer with the history.
constexpr int kMaxDistance = N - F;
constexpr int kChainDepth = 256;
constexpr int kHashBits = 15;

class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Put(int bit) {
        acc_ = (acc_ << 1) | (bit & 1);
        if (++n_ == 8) {
            out_.push_back(static_cast<uint8_t>(acc_));
            acc_ = 0;
            n_ = 0;
        }
    }
    void PutBits(uint32_t value, int count) { // most significant first
        for (int i = count - 1; i >= 0; --i)
            Put((value >> i) & 1);
    }
    void Finish() {
        while (n_ != 0)
            Put(0);
    }

private:
    std::vector<uint8_t>& out_;
    uint32_t acc_ = 0;
    int n_ = 0;
};

struct PositionCode {
    uint8_t code[64];
    uint8_t len[64];
};

PositionCode MakePositionCode() {
    const PositionTables& pt = PositionTable();
    PositionCode pc{};
    for (int i = 255; i >= 0; --i) { // ends on the first index of each value
        pc.code[pt.code[i]] = static_cast<uint8_t>(i);
        pc.len[pt.code[i]] = pt.len[i];
    }
    return pc;
}

void EncodeChar(HuffTree& tree, BitWriter& out, int c) {
    // Children sit in pairs at even/odd positions, so a node's position
    // tells which branch leads to it; collect leaf to root, send root first.
    std::array<uint8_t, T> path;
    int depth = 0;
    for (int k = tree.prnt[c + T]; k != R; k = tree.prnt[k])
        path[depth++] = static_cast<uint8_t>(k & 1);
    for (int i = depth - 1; i >= 0; --i)
        out.Put(path[i]);
    tree.Update(c);
}

void EncodePosition(const PositionCode& pc, BitWriter& out, int p) {
    const int upper = p >> 6;
    out.PutBits(pc.code[upper] >> (8 - pc.len[upper]), pc.len[upper]);
    out.PutBits(static_cast<uint32_t>(p & 0x3F), 6);
}

uint32_t Hash3(const uint8_t* p) {
    const uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
    return (v * 2654435761u) >> (32 - kHashBits);
}

} // namespace

std::vector<uint8_t> LzhEncode(std::span<const uint8_t> plain) {
    if (plain.size() > TLZH::kMaxUnpacked)
        throw ElzhException("LZH : Input exceeds the limit");
    const auto size = static_cast<uint32_t>(plain.size());
    std::vector<uint8_t> out{static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
                             static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 24)};
    out.reserve(plain.size() / 2 + 16);
    BitWriter bits(out);
    auto tree = std::make_unique<HuffTree>();
    const PositionCode pc = MakePositionCode();

    std::vector<int32_t> head(size_t{1} << kHashBits, -1);
    std::vector<int32_t> prev(N, -1);
    const uint8_t* data = plain.data();
    const int total = static_cast<int>(size);
    auto insert = [&](int pos) {
        if (pos + 3 > total)
            return;
        const uint32_t h = Hash3(data + pos);
        prev[pos & (N - 1)] = head[h];
        head[h] = pos;
    };

    int pos = 0;
    while (pos < total) {
        const int maxLen = std::min(F, total - pos);
        int bestLen = 0, bestDist = 0;
        if (maxLen > THRESHOLD) {
            int cand = head[Hash3(data + pos)];
            for (int depth = 0; cand >= 0 && depth < kChainDepth; ++depth) {
                const int dist = pos - cand;
                if (dist > kMaxDistance || dist <= 0)
                    break;
                int len = 0;
                while (len < maxLen && data[cand + len] == data[pos + len])
                    ++len;
                if (len > bestLen) {
                    bestLen = len;
                    bestDist = dist;
                    if (len == maxLen)
                        break;
                }
                const int next = prev[cand & (N - 1)];
                if (next >= cand)
                    break; // slot reused by a newer position
                cand = next;
            }
        }
        if (bestLen > THRESHOLD) {
            EncodeChar(*tree, bits, 255 - THRESHOLD + bestLen);
            EncodePosition(pc, bits, bestDist - 1);
            for (int k = 0; k < bestLen; ++k)
                insert(pos + k);
            pos += bestLen;
        } else {
            EncodeChar(*tree, bits, data[pos]);
            insert(pos);
            ++pos;
        }
    }
    bits.Finish();
    return out;
}

} // namespace skin
