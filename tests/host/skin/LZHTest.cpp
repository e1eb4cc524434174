/*
 * Checks the LZH packer and unpacker, whose packed form starts with the unpacked length as four
 * little-endian bytes followed by the coded bits. LzhEncode and LzhDecode are tested on round
 * trips, on damaged or truncated input, and on headers that must be refused with ElzhException.
 * One test builds code bits by hand from a fresh HuffTree to pin down the decoder's starting ring
 * buffer. Another drives TLZH::Decode directly with a read callback and a put callback.
 */
#include "skin/data/LZH.h"
#include "skin/data/LZHTree.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace skin;

namespace {

std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
    // A fixed seed gives the same bytes on every run; each byte is the low eight bits of one draw.
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v)
        b = static_cast<uint8_t>(rng());
    return v;
}

std::vector<uint8_t> Repetitive(size_t n) {
    // Few distinct symbols with long runs: the root count reaches the rebuild
    // limit again and again.
    const std::string pattern = "abababab  quill quill quill\r\n0000000000000000";
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(pattern[(i / 7 + i) % pattern.size()]);
    return v;
}

} // namespace

TEST(LZH, RoundTripRestoresEveryByte) {
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one byte", {0x42}},
        {"random 256 KiB", RandomBytes(256 * 1024, 7)},
        {"repetitive 1 MiB", Repetitive(1024 * 1024)},
        {"all byte values", [] {
             std::vector<uint8_t> v;
             for (int r = 0; r < 40; ++r)
                 for (int b = 0; b < 256; ++b)
                     v.push_back(static_cast<uint8_t>(b ^ r));
             return v;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> packed = LzhEncode(c.data);
        ASSERT_GE(packed.size(), 4u);
        // The header is read little-endian and must equal the input length, including 0 for the
        // empty case.
        const uint32_t u = packed[0] | packed[1] << 8 | packed[2] << 16 | packed[3] << 24;
        EXPECT_EQ(u, c.data.size());
        EXPECT_EQ(LzhDecode(packed), c.data);
    }
    // The highly repetitive megabyte must shrink below 64 KiB.
    EXPECT_LT(LzhEncode(Repetitive(1024 * 1024)).size(), 64u * 1024);
}

// Builds code bits by hand from a fresh tree: a match of three bytes at
// distance 100 right at the start can only copy the spaces the ring buffer
// starts with.
TEST(LZH, RingBufferStartsWithSpaces) {
    using namespace skin::lzh;
    HuffTree tree;
    std::vector<int> bits;
    const int symbol = 256; // match length 3
    std::vector<int> path;
    // Walks from the symbol's leaf up to the root R, collecting each node's branch bit k & 1.
    // Reversing the bits gives the code from the root down, the order in which the decoder reads
    // them.
    for (int k = tree.prnt[symbol + T]; k != R; k = tree.prnt[k])
        path.push_back(k & 1);
    bits.insert(bits.end(), path.rbegin(), path.rend());
    // Worked: 99 is 64 + 35, so the upper bits are 1 and the low six bits are 35, written 100011.
    const int p = 99; // upper bits 1: code "0010" then "100011"
    for (int b : {0, 0, 1, 0})
        bits.push_back(b);
    for (int i = 5; i >= 0; --i)
        bits.push_back((p >> i) & 1);

    // The header claims three unpacked bytes, the length of the match.
    std::vector<uint8_t> packed = {3, 0, 0, 0};
    // Packs the bits most significant first, padding the last byte with zeros.
    for (size_t i = 0; i < bits.size(); i += 8) {
        uint8_t byte = 0;
        for (size_t j = 0; j < 8; ++j)
            byte = static_cast<uint8_t>(byte << 1 | (i + j < bits.size() ? bits[i + j] : 0));
        packed.push_back(byte);
    }
    EXPECT_EQ(LzhDecode(packed), std::vector<uint8_t>(3, ' '));
}

TEST(LZH, DamagedInputStillGivesExactlyTheUnpackedLength) {
    std::vector<uint8_t> packed = LzhEncode(RandomBytes(5000, 3));
    const std::vector<std::vector<uint8_t>> damaged = {
        {0x10, 0x27, 0, 0},                                  // no code bits at all
        std::vector<uint8_t>(packed.begin(), packed.begin() + 100), // cut short
        [&] { auto v = packed; v[4000] ^= 0x5A; v[10] ^= 0xFF; return v; }(),
    };
    for (const auto& d : damaged) {
        // Whatever the code bits hold, the output length follows the header; for the first case
        // 0x2710 is 10000, with no bits to decode at all.
        const uint32_t u = d[0] | d[1] << 8 | d[2] << 16 | d[3] << 24;
        EXPECT_EQ(LzhDecode(d).size(), u);
    }
}

TEST(LZH, RefusesMissingOrAbsurdLength) {
    // Fewer than four bytes cannot hold the header, and 0xFFFFFFFF is far beyond the limit; one
    // past kMaxUnpacked is refused as well, even with no code bits after it.
    EXPECT_THROW(LzhDecode(std::vector<uint8_t>{1, 2}), ElzhException);
    EXPECT_THROW(LzhDecode(std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0}), ElzhException);
    const uint32_t justAbove = TLZH::kMaxUnpacked + 1;
    std::vector<uint8_t> v = {static_cast<uint8_t>(justAbove), static_cast<uint8_t>(justAbove >> 8),
                              static_cast<uint8_t>(justAbove >> 16),
                              static_cast<uint8_t>(justAbove >> 24)};
    EXPECT_THROW(LzhDecode(v), ElzhException);
}

TEST(LZH, DecoderHandsOutputThroughThePutProcedure) {
    const std::vector<uint8_t> plain = RandomBytes(10000, 11);
    const std::vector<uint8_t> packed = LzhEncode(plain);
    // Starts past the four header bytes, since Decode takes the length as its own argument.
    size_t pos = 4;
    std::vector<uint8_t> out;
    TLZH().Decode(
        static_cast<uint32_t>(plain.size()),
        [&](uint8_t* buf, size_t wanted) { // deliver one byte at a time
            if (pos >= packed.size() || wanted == 0)
                return size_t{0};
            *buf = packed[pos++];
            return size_t{1};
        },
        [&](const uint8_t* d, size_t n) { out.insert(out.end(), d, d + n); });
    EXPECT_EQ(out, plain);
}
