// The skin at display scales: lengths, resampling, frames and margins cut
// apart, and every object of the program's own skin scaled as the painters
// read it.
#include "skin/data/SkinScale.h"
#include "skin/data/SkinObjectSet.h"
#include "skin/rules/FrameMetrics.h"
#include "skin/rules/FrameWindow.h"
#include "skin/rules/TitleLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

using namespace skin;

namespace {

constexpr int kScales[] = {120, 144, 192};

TEST(SkinScale, LengthsRoundHalfAwayFromZero) {
    struct Case {
        int value, dpi, expected;
    } cases[] = {
        {0, 144, 0},  {1, 96, 1},  {11, 120, 14}, {-11, 144, -17}, {25, 144, 38},   {25, 120, 31},
        {7, 192, 14}, {1, 120, 1}, {2, 144, 3},   {-2, 144, -3},   {579, 144, 869}, {325, 120, 406},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleLength(c.value, c.dpi), c.expected) << c.value << " at " << c.dpi;
}

// A picture with key-colour holes, a gradient and hard edges.
Bitmap Sample() {
    Bitmap b(10, 6, MakeColour(200, 10, 10));
    for (int x = 0; x < 10; ++x)
        b.FillRect({x, 3, x + 1, 6}, MakeColour(20 * x, 100, 255 - 20 * x));
    b.FillRect({0, 0, 3, 2}, kKeyColour);
    b.SetPixel(9, 0, kKeyColour);
    return b;
}

TEST(SkinScale, DoubleSizeRepeatsEachPixel) {
    const Bitmap in = Sample();
    const Bitmap out = ResampleBitmap(in, 20, 12);
    ASSERT_EQ(out.Width(), 20);
    ASSERT_EQ(out.Height(), 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(out.Pixel(x, y), in.Pixel(x / 2, y / 2)) << x << "," << y;
}

TEST(SkinScale, SmoothScalesKeepKeyOutlinesAndMixOnlyOpaqueColours) {
    const Bitmap in = Sample();
    for (int dpi : {120, 144}) {
        const int w = ScaleLength(in.Width(), dpi), h = ScaleLength(in.Height(), dpi);
        const Bitmap out = ResampleBitmap(in, w, h);
        ASSERT_EQ(out.Width(), w);
        ASSERT_EQ(out.Height(), h);
        int keys = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Colour c = out.Pixel(x, y);
                // The pixel's centre in the source decides where nothing is mixed.
                const int sx = (2 * x + 1) * in.Width() / (2 * w);
                const int sy = (2 * y + 1) * in.Height() / (2 * h);
                if (c == kKeyColour) {
                    ++keys;
                    EXPECT_TRUE(in.Pixel(sx, sy) == kKeyColour ||
                                in.Pixel(std::min(sx + 1, 9), sy) == kKeyColour ||
                                in.Pixel(std::max(sx - 1, 0), sy) == kKeyColour)
                        << x << "," << y << " at " << dpi;
                } else {
                    // Never a pinkish blend with the key colour: the top-left
                    // hole's neighbours are pure red, so is the mix.
                    if (y < ScaleLength(2, dpi) - 1 && x < w - ScaleLength(1, dpi) - 1)
                        EXPECT_EQ(c, MakeColour(200, 10, 10)) << x << "," << y << " at " << dpi;
                }
            }
        // The 3 x 2 hole and the single key pixel, scaled: about the same area.
        const double expected = 7.0 * dpi * dpi / (96.0 * 96.0);
        EXPECT_NEAR(keys, expected, expected * 0.35) << dpi;
    }
}

TEST(SkinScale, FramesAndMarginsAreCutApartAndStayEqual) {
    // Three frames of 12 x 9, margins 3 left, 2 top, 4 right, 1 bottom, each
    // of the nine cells of each frame in a colour of its own, plus two stray
    // columns past the last frame.
    const int fw = 12, fh = 9, left = 3, top = 2, right = 4, bottom = 1;
    Bitmap in(3 * fw + 2, fh, kKeyColour);
    const int xs[] = {0, left, fw - right, fw}, ys[] = {0, top, fh - bottom, fh};
    auto cellColour = [](int frame, int cx, int cy) {
        return MakeColour(40 + 70 * frame, 30 + 80 * cx, 20 + 90 * cy);
    };
    for (int f = 0; f < 3; ++f)
        for (int cx = 0; cx < 3; ++cx)
            for (int cy = 0; cy < 3; ++cy)
                in.FillRect({f * fw + xs[cx], ys[cy], f * fw + xs[cx + 1], ys[cy + 1]},
                            cellColour(f, cx, cy));
    for (int dpi : kScales) {
        const Bitmap out = ScaleSkinPicture(in, {3, false, left, top, right, bottom}, dpi);
        const int sfw = ScaleLength(fw, dpi), sfh = ScaleLength(fh, dpi);
        ASSERT_EQ(out.Width(), 3 * sfw) << dpi;
        ASSERT_EQ(out.Height(), sfh) << dpi;
        const int sxs[] = {0, ScaleLength(left, dpi), sfw - ScaleLength(right, dpi), sfw};
        const int sys[] = {0, ScaleLength(top, dpi), sfh - ScaleLength(bottom, dpi), sfh};
        for (int f = 0; f < 3; ++f)
            for (int cx = 0; cx < 3; ++cx)
                for (int cy = 0; cy < 3; ++cy)
                    for (int y = sys[cy]; y < sys[cy + 1]; ++y)
                        for (int x = sxs[cx]; x < sxs[cx + 1]; ++x)
                            ASSERT_EQ(out.Pixel(f * sfw + x, y), cellColour(f, cx, cy))
                                << "frame " << f << " cell " << cx << "," << cy << " at " << dpi;
    }
    // At 96 DPI the picture is the very same.
    EXPECT_TRUE(
        ScaleSkinPicture(in, {3, false, left, top, right, bottom}, 96).SharesPixelsWith(in));
}

// The title rules' own offsets (a dialog's missing icon, the popup's gap
// before the buttons) grow with the skin's.
TEST(SkinScale, TitleOffsetsFollowTheScale) {
    for (int dpi : {96, 120, 144, 192}) {
        TDataSkinTitle t("Title");
        t.LeftWidth = ScaleLength(30, dpi);
        t.RightWidth = ScaleLength(40, dpi);
        FrameWindow dialog;
        dialog.width = ScaleLength(300, dpi);
        dialog.border = BorderKind::Dialog;
        dialog.dpi = dpi;
        const FrameMetrics m{ScaleLength(24, dpi), ScaleLength(4, dpi), ScaleLength(4, dpi),
                             ScaleLength(4, dpi), 0};
        const TitleLayout a = LayoutTitle(t, dialog, m, 0, 50, 10);
        EXPECT_EQ(a.back.left, ScaleLength(30, dpi) - ScaleLength(16, dpi)) << dpi;

        FrameWindow popup = dialog;
        popup.border = BorderKind::Single;
        popup.popup = true;
        const int room = ScaleLength(60, dpi);
        const TitleLayout b = LayoutTitle(t, popup, m, room, 1000, 10);
        EXPECT_EQ(b.back.right, popup.width - room - ScaleLength(5, dpi)) << dpi;
    }
}

std::vector<uint8_t> ProgramSkin() {
    std::ifstream in(std::filesystem::path(QUILLSUM_SOURCE_DIR) / "assets/skin/Quillsum.skin",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SkinScale, ProgramSkinScalesEveryObject) {
    TSkinObjects base;
    TFixedSystemInfo sys;
    std::string error;
    const auto image = ProgramSkin();
    ASSERT_FALSE(image.empty());
    ASSERT_TRUE(base.Load(image, sys, error)) << error;

    const TSkinObjects same = ScaledSkinObjects(base, 96);
    EXPECT_TRUE(same.Top->Image.SharesPixelsWith(base.Top->Image));

    for (int dpi : kScales) {
        const TSkinObjects s = ScaledSkinObjects(base, dpi);
        EXPECT_TRUE(s.Loaded());
        const FrameWindow window{};
        const FrameMetrics m0 = FrameMetricsOf(base, window), m = FrameMetricsOf(s, window);
        EXPECT_EQ(m.title, ScaleLength(m0.title, dpi)) << dpi;
        EXPECT_EQ(m.left, ScaleLength(m0.left, dpi)) << dpi;
        EXPECT_EQ(m.right, ScaleLength(m0.right, dpi)) << dpi;
        EXPECT_EQ(m.bottom, ScaleLength(m0.bottom, dpi)) << dpi;

        const auto before = base.AllObjects(), after = s.AllObjects();
        ASSERT_EQ(before.size(), after.size());
        for (size_t i = 0; i < before.size(); ++i) {
            const TDataSkinObject& a = *before[i];
            const TDataSkinObject& b = *after[i];
            SCOPED_TRACE(a.IDName + " at " + std::to_string(dpi));
            EXPECT_EQ(b.IDName, a.IDName);
            EXPECT_EQ(b.Frame, a.Frame);
            EXPECT_EQ(b.Image.Empty(), a.Image.Empty());
            if (a.Image.Empty())
                continue;
            // Frames stay equal: the painters divide the picture by the count.
            const bool stacked = &a == base.Top.get() || &a == base.Bottom.get() ||
                                 &a == base.MenuBar.get() || &a == base.Title.get();
            const int frames = a.FrameCount();
            if (stacked) {
                EXPECT_EQ(b.Image.Height(), frames * ScaleLength(a.Image.Height() / frames, dpi));
                EXPECT_EQ(b.Image.Width(), ScaleLength(a.Image.Width(), dpi));
            } else {
                EXPECT_EQ(b.Image.Width(), frames * ScaleLength(a.Image.Width() / frames, dpi));
                EXPECT_EQ(b.Image.Height(), ScaleLength(a.Image.Height(), dpi));
            }
            if (&a != base.MenuBar.get()) {
                EXPECT_EQ(b.LeftWidth, ScaleLength(a.LeftWidth, dpi));
                EXPECT_EQ(b.RightWidth, ScaleLength(a.RightWidth, dpi));
                EXPECT_EQ(b.TopHeight, ScaleLength(a.TopHeight, dpi));
                EXPECT_EQ(b.BottomHeight, ScaleLength(a.BottomHeight, dpi));
            } else {
                // The menu bar's margins are tile switches.
                EXPECT_EQ(b.LeftWidth, a.LeftWidth);
                EXPECT_EQ(b.RightWidth, a.RightWidth);
            }
        }
        for (size_t i = 0; i < base.CaptionButtons.size(); ++i) {
            EXPECT_EQ(s.CaptionButtons[i]->Xcoord,
                      ScaleLength(base.CaptionButtons[i]->Xcoord, dpi));
            EXPECT_EQ(s.CaptionButtons[i]->Ycoord,
                      ScaleLength(base.CaptionButtons[i]->Ycoord, dpi));
        }
        EXPECT_EQ(s.Title->FontHeight, ScaleLength(base.Title->FontHeight, dpi));
        EXPECT_EQ(s.Colours, base.Colours);
        // The key pixels of the caption's corners, where the region is cut,
        // scale with the picture: the count of key pixels in the first row
        // of each corner follows the scale.
        auto keysInRow = [](const Bitmap& b, int y, int from, int to) {
            int n = 0;
            for (int x = from; x < to; ++x)
                n += b.Pixel(x, y) == kKeyColour;
            return n;
        };
        const Bitmap& top0 = base.Top->Image;
        const Bitmap& top1 = s.Top->Image;
        const int corner0 = keysInRow(top0, 0, 0, base.Top->LeftWidth);
        const int corner1 = keysInRow(top1, 0, 0, s.Top->LeftWidth);
        EXPECT_NEAR(corner1, ScaleLength(corner0, dpi), 1) << dpi;
    }
}

} // namespace
