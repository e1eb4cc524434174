/*
 * Checks the MD5 routines against fixed text digests, then checks that feeding the same bytes in
 * random pieces gives the digest of one call. It also checks that MD5Final leaves the context all
 * zero, that the bit count carries into its high word, and that hex output and MD5Equal behave as
 * expected.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "digest/MD5.h"

namespace {

// Pairs an input text with the lowercase hex digest expected for it.
struct Vector {
    const char* text;
    const char* hex;
};

// RFC 1321's test suite, plus texts at the padding boundaries (55, 56, 63, 64
// bytes), whose digests were taken from md5sum.
const Vector kVectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
     "0",
     "57edf4a22be3c955ac49da2e2107b67a"},
    {"hello world", "5eb63bbbe01eeed093cb22bb8f5acdc3"},
    {" ", "7215ee9c7d9dc229d2921a40e899ec5f"},
    {"0123456789012345678901234567890123456789012345678901234", "6e7a4fc92eb1c3f6e652425bcc8d44b5"},
    {"01234567890123456789012345678901234567890123456789012345", "8af270b2847610e742b0791b53648c09"},
    {"012345678901234567890123456789012345678901234567890123456789012", "c5e256437e758092dbfe06283e489019"},
    {"0123456789012345678901234567890123456789012345678901234567890123", "7f7bfd348709deeaace19e3f535f8c54"},
};

// Each text goes through both MD5OfText and MD5OfBuffer, so the two entry points must agree with
// each other and with the table.
TEST(MD5, KnownDigests) {
    for (const auto& v : kVectors) {
        EXPECT_EQ(MD5ToHex(MD5OfText(v.text)), v.hex) << "text of length " << std::strlen(v.text);
        EXPECT_EQ(MD5ToHex(MD5OfBuffer(v.text, std::strlen(v.text))), v.hex);
    }
}

// Splitting the input anywhere, zero-length calls included, must not change
// the digest: this exercises the buffered head and tail of MD5Update.
TEST(MD5, SplitFeedingMatchesOneCall) {
    // The fixed seed makes both the data and the piece sizes repeatable, so a failing trial number
    // can be reproduced.
    std::mt19937 rng(12345);
    std::vector<uint8_t> data(5000);
    for (auto& b : data)
        b = uint8_t(rng());
    const std::string whole = MD5ToHex(MD5OfBuffer(data.data(), data.size()));

    for (int trial = 0; trial < 200; ++trial) {
        MD5Context ctx;
        MD5Init(ctx);
        size_t pos = 0;
        while (pos < data.size()) {
            size_t n = rng() % 150; // 0 included
            // Clamps the last piece so it never runs past the end of the data.
            if (n > data.size() - pos)
                n = data.size() - pos;
            MD5Update(ctx, data.data() + pos, uint32_t(n));
            pos += n;
        }
        // A null pointer with zero length, after all the data, must leave the digest unchanged.
        MD5Update(ctx, nullptr, 0);
        MD5Digest d;
        MD5Final(ctx, d);
        ASSERT_EQ(MD5ToHex(d), whole) << "trial " << trial;
    }
}

TEST(MD5, FinalWipesContextAndCountsCarry) {
    MD5Context ctx;
    MD5Init(ctx);
    MD5Update(ctx, "abc", 3);
    MD5Digest d;
    MD5Final(ctx, d);
    // Every byte of the context, including the buffer and counts, must read zero after MD5Final.
    const auto* raw = reinterpret_cast<const uint8_t*>(&ctx);
    for (size_t i = 0; i < sizeof ctx; ++i)
        ASSERT_EQ(raw[i], 0) << "byte " << i;

    // The low bit-count word wraps at 512 MiB; the carry must reach the high word.
    MD5Init(ctx);
    // This sits 8 bits short of the wrap: one byte adds 8, so 0xFFFFFFF8 + 8 wraps to 0 and
    // count[1] becomes 1.
    ctx.count[0] = 0xFFFFFFF8u;
    MD5Update(ctx, "x", 1);
    EXPECT_EQ(ctx.count[0], 0u);
    EXPECT_EQ(ctx.count[1], 1u);
}

TEST(MD5, HexAndEquality) {
    MD5Digest d{};
    // 0x0A must print as "0a", keeping its leading zero. Setting the last byte as well shows that
    // bytes print in order.
    d.bytes[0] = 0x0A;
    d.bytes[15] = 0xF0;
    const std::string hex = MD5ToHex(d);
    EXPECT_EQ(hex, "0a0000000000000000000000000000f0");
    EXPECT_EQ(MD5ToHexW(d), L"0a0000000000000000000000000000f0");

    MD5Digest e = d;
    EXPECT_TRUE(MD5Equal(d, e));
    // A single flipped bit in the last byte must make the digests unequal.
    e.bytes[15] ^= 1;
    EXPECT_FALSE(MD5Equal(d, e));
}

} // namespace
