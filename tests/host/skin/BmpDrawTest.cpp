#include "skin/data/BitmapOps.h"
#include "skin/data/BmpFile.h"
#include "skin/data/BuiltinBitmaps.h"
#include "skin/data/NineSlice.h"
#include "skin/data/SkinObjects.h"

#include <gtest/gtest.h>

using namespace skin;

namespace {

// A BMP file with a 40-byte header; `indices` (or colours for 24/32 bits)
// given top row first.
std::vector<uint8_t> MakeBmp(int w, int h, int bpp, const std::vector<Colour>& palette,
                             const std::vector<uint32_t>& values, bool topDown = false,
                             uint32_t compression = 0, std::vector<uint32_t> masks = {}) {
    std::vector<uint8_t> out;
    auto u16 = [&](uint32_t v) { out.push_back(v & 0xFF); out.push_back((v >> 8) & 0xFF); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    const uint32_t stride = ((w * bpp + 31) / 32) * 4;
    const uint32_t offset = 14 + 40 + 4 * (palette.size() + masks.size());
    out = {'B', 'M'};
    u32(offset + stride * h);
    u32(0);
    u32(offset);
    u32(40);
    u32(static_cast<uint32_t>(w));
    u32(static_cast<uint32_t>(topDown ? -h : h));
    u16(1);
    u16(bpp);
    u32(compression);
    u32(stride * h);
    u32(0);
    u32(0);
    u32(palette.size());
    u32(0);
    for (uint32_t m : masks)
        u32(m);
    for (Colour c : palette)
        u32(ToDibPixel(c));
    for (int i = 0; i < h; ++i) {
        const int y = topDown ? i : h - 1 - i;
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < w; ++x) {
            const uint32_t v = values[y * w + x];
            if (bpp <= 8) {
                const int bit = x * bpp;
                row[bit / 8] |= static_cast<uint8_t>(v << (8 - bpp - bit % 8));
            } else if (bpp == 24) {
                row[x * 3] = BlueOf(v);
                row[x * 3 + 1] = GreenOf(v);
                row[x * 3 + 2] = RedOf(v);
            } else {
                for (int k = 0; k < 4; ++k)
                    row[x * 4 + k] = static_cast<uint8_t>(v >> (8 * k));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

const Colour A = MakeColour(10, 20, 30), B = MakeColour(40, 50, 60), C = MakeColour(70, 80, 90),
             D = MakeColour(255, 0, 255);

Bitmap Pic(int w, int h, std::initializer_list<Colour> px) {
    Bitmap b(w, h);
    int i = 0;
    for (Colour c : px) {
        b.SetPixel(i % w, i / w, c);
        ++i;
    }
    return b;
}

} // namespace

TEST(BmpFile, ReadsEveryDepthAndOrientation) {
    const Bitmap want = Pic(3, 2, {A, B, C, D, A, B});
    const std::vector<Colour> pal = {A, B, C, D};
    const std::vector<uint32_t> idx = {0, 1, 2, 3, 0, 1};
    std::vector<uint32_t> dib;
    for (Colour c : want.Pixels())
        dib.push_back(ToDibPixel(c));
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    };
    const Case cases[] = {
        {"4 bpp", MakeBmp(3, 2, 4, pal, idx)},
        {"8 bpp", MakeBmp(3, 2, 8, pal, idx)},
        {"8 bpp top-down", MakeBmp(3, 2, 8, pal, idx, true)},
        {"24 bpp", MakeBmp(3, 2, 24, {}, want.Pixels())},
        {"24 bpp top-down", MakeBmp(3, 2, 24, {}, want.Pixels(), true)},
        {"32 bpp", MakeBmp(3, 2, 32, {}, dib)},
        {"32 bpp bit fields", MakeBmp(3, 2, 32, {}, dib, false, 3, {0xFF0000, 0xFF00, 0xFF})},
        {"written by us", WriteBmp24(want)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadBmp(c.file), want) << c.name;
    EXPECT_EQ(ReadBmp(MakeBmp(9, 1, 1, {0, 0xFFFFFF}, {1, 0, 1, 0, 0, 0, 0, 0, 1})),
              Pic(9, 1, {0xFFFFFF, 0, 0xFFFFFF, 0, 0, 0, 0, 0, 0xFFFFFF}));
}

TEST(BmpFile, MalformedFilesGiveAnEmptyPicture) {
    const std::vector<uint8_t> good = MakeBmp(3, 2, 24, {}, {A, B, C, D, A, B});
    auto patched = [&](size_t at, uint32_t v) {
        auto f = good;
        for (int i = 0; i < 4; ++i)
            f[at + i] = static_cast<uint8_t>(v >> (8 * i));
        return f;
    };
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {'B', 'M'},
        std::vector<uint8_t>(good.begin(), good.end() - 1), // one byte short
        patched(0, 0x4D42 ^ 0x0100),                          // not "BM"
        patched(18, 0x7FFFFFFF),                              // absurd width
        patched(22, 0x80000000),                              // absurd height
        patched(10, 0xFFFFFFF0),                              // pixels past the end
        patched(14, 0xFFFFFFFF),                              // header size past the end
        patched(30, 1),                                       // 24 bpp run-length encoded
        patched(28, 16 | (1 << 16)),                          // 16 bpp run-length encoded
    };
    for (size_t i = 0; i < bad.size(); ++i)
        EXPECT_TRUE(ReadBmp(bad[i]).Empty()) << i;
    // An index past a short palette reads as black instead of past the table.
    EXPECT_EQ(ReadBmp(MakeBmp(2, 1, 8, {A}, {0, 5})), Pic(2, 1, {A, 0}));
}

TEST(BmpFile, BuiltinPicturesHaveTheirSizes) {
    struct Case {
        const char* name;
        int w, h;
    };
    for (const Case& c : {Case{"TRACK", 16, 4}, Case{"TRACKVERT", 4, 16}, Case{"ORBELLEMENU", 64, 16}}) {
        const Bitmap b = ReadBmp(BuiltinBitmap(c.name));
        EXPECT_EQ(b.Width(), c.w) << c.name;
        EXPECT_EQ(b.Height(), c.h) << c.name;
    }
    EXPECT_TRUE(BuiltinBitmap("OTHER").empty());
}

TEST(BitmapOps, MirrorFlipRotateAndKeyColour) {
    const Bitmap abc = Pic(3, 1, {A, B, C});
    Bitmap m = abc;
    Mirror(m);
    EXPECT_EQ(m, Pic(3, 1, {C, B, A}));
    EXPECT_EQ(RotateClockwise(abc), Pic(1, 3, {A, B, C}));
    EXPECT_EQ(RotateCounterClockwise(abc), Pic(1, 3, {C, B, A}));

    const Bitmap sq = Pic(2, 2, {A, B, C, D});
    EXPECT_EQ(RotateClockwise(sq), Pic(2, 2, {C, A, D, B}));
    EXPECT_EQ(RotateCounterClockwise(RotateClockwise(sq)), sq);
    Bitmap f = sq;
    Flip(f);
    EXPECT_EQ(f, Pic(2, 2, {C, D, A, B}));
    ReplaceKeyColour(f, A);
    EXPECT_EQ(f, Pic(2, 2, {C, A, A, B}));

    // Frames mirrored in place keep their order; a column past the last
    // whole frame stays.
    Bitmap frames = Pic(7, 1, {1, 2, 3, 4, 5, 6, 7});
    MirrorFrames(frames, 3);
    EXPECT_EQ(frames, Pic(7, 1, {2, 1, 4, 3, 6, 5, 7}));
}

TEST(NineSlice, CornersEdgesAndStretchedMiddle) {
    // 3 x 3 frame, one pixel margins: every piece a single colour.
    const Colour k[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const Bitmap src = Pic(3, 3, {k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], k[8]});
    const Bitmap out = RenderNineSlice(5, 4, src, {1, 1, 1, 1}, false, false, 1, 1);
    const Bitmap want = Pic(5, 4, {1, 2, 2, 2, 3, //
                                   4, 5, 5, 5, 6, //
                                   4, 5, 5, 5, 6, //
                                   7, 8, 8, 8, 9});
    EXPECT_EQ(out, want);
}

TEST(NineSlice, MarginsThatDoNotFitAreDropped) {
    const Bitmap src = Pic(4, 1, {A, B, C, D});
    // left + right = 4 > 3: the whole width is middle, stretched from 4 to 3.
    EXPECT_EQ(RenderNineSlice(3, 1, src, {2, 0, 2, 0}, false, false, 1, 1), Pic(3, 1, {A, B, C}));
    // They fit in 4: copied as they are.
    EXPECT_EQ(RenderNineSlice(4, 1, src, {2, 0, 2, 0}, false, false, 1, 1), src);

    // Margins of any size a description can give: their sum must not wrap
    // around into something that seems to fit.
    const Bitmap column = RotateClockwise(src);
    const Bitmap whole = Pic(3, 1, {A, B, C});
    const Bitmap wholeColumn = RotateClockwise(whole);
    struct Case {
        Margins margins;
        bool vertical;
    } cases[] = {
        {{INT32_MAX, 0, 1, 0}, false},
        {{1, 0, INT32_MAX, 0}, false},
        {{INT32_MAX, 0, INT32_MAX, 0}, false},
        {{0, INT32_MAX, 0, 1}, true},
        {{0, 1, 0, INT32_MAX}, true},
        {{0, INT32_MAX, 0, INT32_MAX}, true},
    };
    for (const auto& c : cases) {
        const Margins& m = c.margins;
        if (c.vertical)
            EXPECT_EQ(RenderNineSlice(1, 3, column, m, false, false, 1, 1), wholeColumn)
                << m.top << "," << m.bottom;
        else
            EXPECT_EQ(RenderNineSlice(3, 1, src, m, false, false, 1, 1), whole)
                << m.left << "," << m.right;
    }
}

TEST(NineSlice, TiledMiddleSpillIsCoveredByLaterEdges) {
    // Middle tile A B (2 wide) into a middle 5 wide: A B A B A, then the
    // right edge covers the spilled B.
    const Bitmap src = Pic(4, 1, {C, A, B, D});
    EXPECT_EQ(RenderNineSlice(7, 1, src, {1, 0, 1, 0}, false, true, 1, 1),
              Pic(7, 1, {C, A, B, A, B, A, D}));
    // Same vertically, with the tile spilling under the bottom edge.
    const Bitmap vsrc = RotateClockwise(src);
    EXPECT_EQ(RenderNineSlice(1, 7, vsrc, {0, 1, 0, 1}, false, true, 1, 1),
              Pic(1, 7, {C, A, B, A, B, A, D}));
}

TEST(NineSlice, SkinObjectTilesOnlyForTileOne) {
    TDataSkinObject o("Probe");
    o.Image = Pic(4, 1, {C, A, B, D});
    o.LeftWidth = o.RightWidth = 1;
    o.Frame = 1;
    const Bitmap tiled = Pic(7, 1, {C, A, B, A, B, A, D});
    const Bitmap stretched = Pic(7, 1, {C, A, A, A, B, B, D});
    for (const auto& [tile, want] : {std::pair{1, tiled}, std::pair{0, stretched},
                                     std::pair{-1, stretched}, std::pair{-7, stretched}}) {
        o.Tile = tile;
        EXPECT_EQ(RenderSkinObject(o, 7, 1, 1), want) << "Tile " << tile;
    }
}

TEST(NineSlice, FramesSideBySideOrStacked) {
    const Bitmap side = Pic(4, 1, {A, B, C, D});
    EXPECT_EQ(RenderNineSlice(2, 1, side, {}, false, false, 2, 2), Pic(2, 1, {C, D}));
    const Bitmap stacked = Pic(1, 4, {A, B, C, D});
    EXPECT_EQ(RenderNineSlice(1, 2, stacked, {}, true, false, 2, 2), Pic(1, 2, {C, D}));
    // Frame count 0 counts as one; an index past the frames stays inside them.
    EXPECT_EQ(RenderNineSlice(4, 1, side, {}, false, false, 0, 1), side);
    EXPECT_EQ(RenderNineSlice(2, 1, side, {}, false, false, 2, 9), Pic(2, 1, {C, D}));
}

TEST(NineSlice, DegenerateSourcesNeitherHangNorReadOutside) {
    // Margins as wide as the frame leave no source middle: a tiled middle
    // would never advance.
    const Bitmap src = Pic(2, 2, {A, B, C, D});
    const Bitmap out = RenderNineSlice(40, 40, src, {1, 1, 1, 1}, false, true, 1, 1);
    EXPECT_EQ(out.Pixel(0, 0), A);
    EXPECT_EQ(out.Pixel(39, 39), D);
    // Margins larger than the frame, more frames than pixels.
    EXPECT_EQ(RenderNineSlice(10, 10, src, {5, 5, 5, 5}, false, true, 1, 1).Width(), 10);
    EXPECT_EQ(RenderNineSlice(10, 10, src, {1, 1, 1, 1}, false, false, 5, 3).Width(), 10);
    EXPECT_TRUE(RenderNineSlice(0, 10, src, {}, false, false, 1, 1).Empty());
}
