/*
 * Decodes LZHUF streams. BitReader pulls input through the GetBytes callback in 4096-byte chunks
 * and serves it bit by bit, most significant bit first. DecodeChar walks the adaptive Huffman tree
 * to a literal or a match length. DecodePosition reads the fixed-code match distance. Decode
 * copies literals and matches through a 4096-byte ring into ByteWriter, which hands 4096-byte
 * blocks to PutBytes. LzhDecode runs this over one in-memory buffer that starts with the length
 * prefix.
 */
#include "skin/data/LZH.h"

#include "skin/data/LZHTree.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace skin {

using namespace lzh;

namespace {

// Reads the code bits; an exhausted input supplies zero bytes.
class BitReader {
public:
    explicit BitReader(const TLZH::GetBytes& get) : get_(get) {}

    // Bits come off the top of a 16-bit window. Fill keeps more than 8 bits valid, so Byte always
    // has a whole byte.
    int Bit() {
        Fill();
        const int bit = (buf_ >> 15) & 1;
        buf_ = (buf_ << 1) & 0xFFFF;
        --len_;
        return bit;
    }
    int Byte() {
        Fill();
        const int byte = (buf_ >> 8) & 0xFF;
        buf_ = (buf_ << 8) & 0xFFFF;
        len_ -= 8;
        return byte;
    }

private:
    void Fill() {
        while (len_ <= 8) {
            // The shift places the new byte just below the bits still valid. From empty, two bytes
            // land at shifts 8 and 0, giving len_ 16.
            buf_ |= static_cast<uint32_t>(NextByte()) << (8 - len_);
            len_ += 8;
        }
    }
    uint8_t NextByte() {
        if (pos_ == end_) {
            if (eof_) {
                ++pastEnd_;
                return 0;
            }
            pos_ = 0;
            // Once a read returns nothing, eof_ latches and the callback is not asked again. A
            // reply larger than the chunk is cut to the chunk size.
            end_ = get_ ? get_(chunk_, sizeof chunk_) : 0;
            if (end_ > sizeof chunk_)
                end_ = sizeof chunk_;
            if (end_ == 0) {
                eof_ = true;
                ++pastEnd_;
                return 0;
            }
        }
        return chunk_[pos_++];
    }

    const TLZH::GetBytes& get_;
    uint32_t buf_ = 0; // 16 bits used
    int len_ = 0;      // valid bits in buf_
    uint8_t chunk_[4096];
    size_t pos_ = 0, end_ = 0;
    bool eof_ = false;

public:
    size_t pastEnd_ = 0; // zero bytes supplied after the input ran out
};

// Collects output and hands it on in blocks.
class ByteWriter {
public:
    explicit ByteWriter(const TLZH::PutBytes& put) : put_(put) {}
    ~ByteWriter() = default;
    void Put(uint8_t b) {
        block_[n_++] = b;
        if (n_ == sizeof block_)
            Flush();
    }
    void Flush() {
        if (n_ && put_)
            put_(block_, n_);
        n_ = 0;
    }

private:
    const TLZH::PutBytes& put_;
    uint8_t block_[4096];
    size_t n_ = 0;
};

int DecodeChar(HuffTree& tree, BitReader& in) {
    // Nodes below T are inner nodes whose children sit at son and son+1, and each input bit picks
    // one. Leaves hold symbol+T.
    int c = tree.son[R];
    while (c < T)
        c = tree.son[c + in.Bit()];
    c -= T;
    // The encoder updates the same way after each symbol, which keeps both trees identical.
    tree.Update(c);
    return c;
}

int DecodePosition(BitReader& in) {
    const PositionTables& pt = PositionTable();
    // The first 8 bits index the table. A code of length len, followed by 6 raw bits, needs len -
    // 2 more bits. Example: len 3 reads 1 extra bit, 9 bits in total.
    int i = in.Byte();
    const int upper = pt.code[i] << 6;
    for (int j = pt.len[i] - 2; j > 0; --j)
        i = (i << 1) + in.Bit();
    return upper | (i & 0x3F);
}

} // namespace

void TLZH::Decode(uint32_t unpacked, const GetBytes& get, const PutBytes& put) {
    if (unpacked > kMaxUnpacked)
        throw ElzhException("LZH : Unpacked length exceeds the limit");
    std::vector<uint8_t> ring;
    std::unique_ptr<HuffTree> tree;
    try {
        ring.assign(N + F - 1, 0);
        tree = std::make_unique<HuffTree>();
    } catch (const std::bad_alloc&) {
        throw ElzhException("LZH : Cannot get memory for dictionary tables");
    }
    // A match reaching back before the first output byte reads these spaces.
    std::memset(ring.data(), ' ', N - F);
    int r = N - F;

    BitReader in(get);
    ByteWriter out(put);
    uint32_t count = 0;
    // count caps the output, so exactly `unpacked` bytes are produced. A zero length reads no
    // input and puts nothing.
    while (count < unpacked) {
        const int c = DecodeChar(*tree, in);
        if (c < 256) {
            out.Put(static_cast<uint8_t>(c));
            ring[r] = static_cast<uint8_t>(c);
            r = (r + 1) & (N - 1);
            ++count;
        } else {
            // The distance is the position plus one, so position 0 is the previous byte. Example:
            // r = 5, position 9 gives (5 - 10) & 4095 = 4091.
            int src = (r - DecodePosition(in) - 1) & (N - 1);
            // Symbols 256..313 give lengths 3..60.
            const int length = c - 255 + THRESHOLD;
            // When the distance is shorter than the length, bytes written in this loop are read
            // again. Distance 1 with length 5 repeats the last byte five times.
            for (int k = 0; k < length && count < unpacked; ++k) {
                const uint8_t b = ring[src];
                src = (src + 1) & (N - 1);
                out.Put(b);
                ring[r] = b;
                r = (r + 1) & (N - 1);
                ++count;
            }
        }
    }
    // ByteWriter's destructor does not flush, so without this call the final partial block would
    // be lost.
    out.Flush();
    bytesPastEnd_ = in.pastEnd_;
}

std::vector<uint8_t> LzhDecode(std::span<const uint8_t> packed, size_t* bytesPastEnd) {
    if (packed.size() < 4)
        throw ElzhException("LZH : Missing length field");
    // The top byte is widened to 32 bits before its 24-bit shift.
    const uint32_t unpacked = packed[0] | (packed[1] << 8) | (packed[2] << 16) |
                              (static_cast<uint32_t>(packed[3]) << 24);
    if (unpacked > TLZH::kMaxUnpacked)
        throw ElzhException("LZH : Unpacked length exceeds the limit");
    std::vector<uint8_t> out;
    // The limit check above bounds this reservation.
    out.reserve(unpacked);
    size_t pos = 4;
    TLZH lzh;
    lzh.Decode(
        unpacked,
        [&](uint8_t* buffer, size_t wanted) {
            // Serves the bytes after the prefix and returns 0 once they run out, which BitReader
            // takes as the end.
            const size_t n = std::min(wanted, packed.size() - pos);
            if (n)
                std::memcpy(buffer, packed.data() + pos, n);
            pos += n;
            return n;
        },
        [&](const uint8_t* data, size_t n) { out.insert(out.end(), data, data + n); });
    if (bytesPastEnd)
        *bytesPastEnd = lzh.BytesPastEnd();
    return out;
}

} // namespace skin
