// Run-length encoded and 16-bit pictures: files written by ImageMagick's
// encoder (tests/host/skin/bmp, made by make-pictures there) and small
// hand-made files for what that encoder never writes.
#include "skin/data/BmpFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace skin;

namespace {

// Checks ReadBmp on run-length encoded and 16-bit pictures in two ways. Files on disk are compared
// pixel by pixel with Indexed and Sixteen, which work out each expected colour from x and y. Small
// files built byte by byte with RawBmp are compared with whole bitmaps that Rows lays out top row
// first. Pixels the codes never reach are expected as K, colour 0, and rejected files are expected
// to read back Empty.
const std::filesystem::path kPictures =
    std::filesystem::path(QUILLSUM_SOURCE_DIR) / "tests/host/skin/bmp";

// A file that cannot be opened reads as an empty vector, which the first test reports as a
// failure.
std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The formulas of make-pictures.
constexpr int kW = 24, kH = 10;

// Moves the channel to the top of a byte and repeats its bits below it: 5-bit 16 gives 128 | 4 =
// 132, and 5-bit 31 gives 248 | 7 = 255.
unsigned Widen(unsigned value, int bits) {
    unsigned wide = value << (8 - bits);
    for (int filled = bits; filled < 8; filled += bits)
        wide |= wide >> bits;
    return wide & 0xFF;
}

// Rows above the middle (y < 5) get indices 0..4 and the rest get 5..15, and each index gives one
// colour.
Colour Indexed(int x, int y) {
    const int c = y < kH / 2 ? (x / 6 + y) % 5 : (x * 7 + y * 3) % 11 + 5;
    return MakeColour(c * 16, 255 - c * 13, (c * 37) % 256);
}

// The + 64 keeps blue's base from going negative: at x = 23, y = 9 it is (31 - 32 + 64) % 32 = 31.
Colour Sixteen(int x, int y, int greenBits) {
    return MakeColour(Widen((x + y * 3) % 32, 5), Widen((x * 5 + y) % (1 << greenBits), greenBits),
                      Widen(static_cast<unsigned>(31 - x - y + 64) % 32, 5));
}

// A bottom-up file with a 40-byte header and the pixel bytes as given.
std::vector<uint8_t> RawBmp(int w, int h, int bpp, uint32_t compression,
                            const std::vector<Colour>& palette, const std::vector<uint8_t>& pixels,
                            const std::vector<uint32_t>& masks = {}) {
    std::vector<uint8_t> out{'B', 'M'};
    auto u16 = [&](uint32_t v) {
        out.push_back(v & 0xFF);
        out.push_back((v >> 8) & 0xFF);
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    // Pixels follow the 14-byte file header, the 40-byte info header and four bytes for each mask
    // and palette entry, so a four-colour palette gives 70.
    const uint32_t offset = 14 + 40 + 4 * static_cast<uint32_t>(palette.size() + masks.size());
    // A positive h is written as given, which makes every picture built here bottom-up.
    for (uint32_t v : {offset + static_cast<uint32_t>(pixels.size()), 0u, offset, 40u,
                       static_cast<uint32_t>(w), static_cast<uint32_t>(h)})
        u32(v);
    u16(1);
    u16(static_cast<uint32_t>(bpp));
    for (uint32_t v : {compression, static_cast<uint32_t>(pixels.size()), 0u, 0u,
                       static_cast<uint32_t>(palette.size()), 0u})
        u32(v);
    // Masks come right after the 40-byte header and before the palette.
    for (uint32_t m : masks)
        u32(m);
    for (Colour c : palette)
        u32(ToDibPixel(c));
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

Bitmap Rows(int w, std::initializer_list<Colour> topRowFirst) {
    Bitmap b(w, static_cast<int>(topRowFirst.size()) / w);
    int i = 0;
    for (Colour c : topRowFirst) {
        b.SetPixel(i % w, i / w, c);
        ++i;
    }
    return b;
}

const Colour A = MakeColour(10, 20, 30), B = MakeColour(40, 50, 60), C = MakeColour(70, 80, 90),
             D = MakeColour(200, 0, 100), K = 0; // K: never reached by the codes

} // namespace

TEST(BmpEncoded, PicturesWrittenByImageMagick) {
    struct Case {
        const char* file;
        Colour (*colour)(int x, int y);
    } cases[] = {
        {"rle8.bmp", Indexed},
        {"rgb565.bmp", [](int x, int y) { return Sixteen(x, y, 6); }},
        {"rgb555.bmp", [](int x, int y) { return Sixteen(x, y, 5); }},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> file = ReadAll(kPictures / c.file);
        ASSERT_FALSE(file.empty()) << c.file;
        const Bitmap b = ReadBmp(file);
        ASSERT_EQ(b.Width(), kW) << c.file;
        ASSERT_EQ(b.Height(), kH) << c.file;
        // wrong++ < 3 runs only on a mismatch, so at most three pixels are reported while wrong
        // still counts every one.
        int wrong = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (b.Pixel(x, y) != c.colour(x, y) && wrong++ < 3)
                    ADD_FAILURE() << c.file << " pixel " << x << "," << y << ": " << std::hex
                                  << b.Pixel(x, y) << " instead of " << c.colour(x, y);
        EXPECT_EQ(wrong, 0) << c.file;
    }
}

TEST(BmpEncoded, RunLengthCodes) {
    // Indices 0..3 name A..D, and in the 4-bit codes each nibble is one index, so 0x12 alternates
    // B and C.
    const std::vector<Colour> pal = {A, B, C, D};
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        Bitmap want;
    } cases[] = {
        {"4 bits: runs, absolute, end of line, delta, end",
         RawBmp(6, 3, 4, 2, pal,
                {0x05, 0x12, 0x00, 0x00,                   // bottom: 1 2 1 2 1, rest unset
                 0x00, 0x03, 0x30, 0x10, 0x03, 0x22, 0x00, // absolute 3 0 1, run 2 2 2
                 0x00,                                     // end of line
                 0x00, 0x02, 0x02, 0x00, 0x02, 0x33,       // delta 2 right, run 3 3
                 0x00, 0x01}),
         Rows(6, {K, K, D, D, K, K, //
                  D, A, B, C, C, C, //
                  B, C, B, C, B, K})},
        {"4 bits: absolute with an odd byte count is padded",
         RawBmp(5, 1, 4, 2, pal, {0x00, 0x05, 0x01, 0x23, 0x20, 0x00, 0x00, 0x01}),
         Rows(5, {A, B, C, D, C})},
        {"8 bits: padded absolute, a run cut at the edge, data ending early",
         RawBmp(4, 2, 8, 1, pal,
                {0x00, 0x03, 0x01, 0x02, 0x03, 0x00, // absolute 1 2 3, padded
                 0x09, 0x00,                         // run of 9: one fits
                 0x00, 0x00, 0x02, 0x01}),           // next line: 1 1, then no more data
         Rows(4, {B, B, K, K,                        //
                  B, C, D, A})},
        {"8 bits: a delta past the top ends the picture",
         RawBmp(2, 2, 8, 1, pal, {0x02, 0x03, 0x00, 0x02, 0x00, 0x05, 0x02, 0x01}),
         Rows(2, {K, K, //
                  D, D})},
    };
    // Last case: 02 03 fills the bottom row with D, and the delta 00 02 00 05 then moves 5 rows up
    // in a 2-row picture, so 02 01 is never drawn and the top row stays K.
    for (const auto& c : cases)
        EXPECT_EQ(ReadBmp(c.file), c.want) << c.what;

    // Top-down and wrong depths are not valid run-length pictures.
    std::vector<uint8_t> topDown = RawBmp(2, 1, 8, 1, pal, {0x02, 0x01, 0x00, 0x01});
    // Bytes 22..25 hold the height, after the file header, the header size and the width, and all
    // 0xFF reads as -1.
    for (size_t at = 22; at < 26; ++at)
        topDown[at] = 0xFF; // height -1
    EXPECT_TRUE(ReadBmp(topDown).Empty());
    // Compression 1 is the 8-bit code and 2 the 4-bit one, so each paired with the other depth is
    // rejected.
    EXPECT_TRUE(ReadBmp(RawBmp(2, 1, 4, 1, pal, {0x02, 0x01, 0x00, 0x01})).Empty());
    EXPECT_TRUE(ReadBmp(RawBmp(2, 1, 8, 2, pal, {0x02, 0x01, 0x00, 0x01})).Empty());
}

TEST(BmpEncoded, SixteenBitPixels) {
    // x RRRRR GGGGG BBBBB without bit fields; a row of two pixels is 4 bytes.
    const std::vector<uint8_t> plain = RawBmp(2, 1, 16, 0, {}, {0x00, 0x7C, 0x10, 0x42});
    // 0x7C00 holds only red 31, which widens to 255, and 0x4210 holds 16 in each channel, which
    // widens to 132.
    EXPECT_EQ(ReadBmp(plain), Rows(2, {MakeColour(255, 0, 0), MakeColour(132, 132, 132)}));
    // With compression 3 the masks give red, green and blue 5, 6 and 5 bits, so 0x07E0 is full
    // green.
    const std::vector<uint8_t> fields =
        RawBmp(2, 1, 16, 3, {}, {0xE0, 0x07, 0x1F, 0x00}, {0xF800, 0x07E0, 0x001F});
    EXPECT_EQ(ReadBmp(fields), Rows(2, {MakeColour(0, 255, 0), MakeColour(0, 0, 255)}));
    // A row too short for its pixels.
    EXPECT_TRUE(ReadBmp(RawBmp(2, 1, 16, 0, {}, {0x00, 0x7C, 0x10})).Empty());
}
