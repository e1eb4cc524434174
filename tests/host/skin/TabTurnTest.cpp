// The tab picture turned for bottom, left and right tabs: each tab drawn from
// the turned picture is the upright tab turned the same way, the frames stay
// in their order, and the open edge faces the page.
#include <gtest/gtest.h>

#include "skin/data/BitmapOps.h"
#include "skin/rules/TabTurn.h"

using namespace skin;

namespace {

// Three frames side by side, 12 x 8 each; every pixel tells its frame, its
// column and its row apart, so any misplaced pixel shows.
Bitmap Frames() {
    Bitmap b(36, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 36; ++x)
            b.SetPixel(x, y,
                       MakeColour(static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 30),
                                  static_cast<uint8_t>(40 + (x / 12) * 70)));
    return b;
}

} // namespace

TEST(TabTurn, PositionFromTheTabControlStyle) {
    EXPECT_EQ(TabPositionOf(0), tpTop);
    EXPECT_EQ(TabPositionOf(0x0002), tpBottom);
    EXPECT_EQ(TabPositionOf(0x0080), tpLeft);
    EXPECT_EQ(TabPositionOf(0x0082), tpRight);
    EXPECT_EQ(TabPositionOf(0x0200 | 0x0080), tpLeft) << "other bits do not count";
}

TEST(TabTurn, EachPositionDrawsTheUprightTabTurned) {
    const Bitmap upright = Frames();
    const Margins m{2, 3, 4, 1};
    struct Case {
        int position;
        Bitmap (*turn)(const Bitmap&);
        bool sideways;
    } cases[] = {
        {tpTop, [](const Bitmap& b) { return b; }, false},
        {tpBottom,
         [](const Bitmap& b) {
             Bitmap f = b;
             Flip(f);
             return f;
         },
         false},
        {tpLeft, RotateCounterClockwise, true},
        {tpRight, RotateClockwise, true},
    };
    const Bitmap turnedBack = TurnTabPicture(upright, tpLeft);
    EXPECT_EQ(turnedBack.Width(), 8);
    EXPECT_EQ(turnedBack.Height(), 36);
    for (const Case& c : cases) {
        const Bitmap turned = TurnTabPicture(upright, c.position);
        for (int frame = 1; frame <= 3; ++frame) {
            // A tab 30 long along the strip and 17 deep across it.
            const int w = c.sideways ? 17 : 30, h = c.sideways ? 30 : 17;
            const Bitmap want = c.turn(RenderNineSlice(30, 17, upright, m, false, false, 3, frame));
            const Bitmap got = RenderTurnedTab(turned, m, false, 3, frame, c.position, w, h);
            // Corners are copied as they are (the stretched parts may round
            // a row apart when turned before or after stretching).
            const Margins e = TurnTabMargins(m, c.position);
            ASSERT_EQ(got.Width(), want.Width());
            ASSERT_EQ(got.Height(), want.Height());
            int compared = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if ((x < e.left || x >= w - e.right) && (y < e.top || y >= h - e.bottom)) {
                        EXPECT_EQ(got.Pixel(x, y), want.Pixel(x, y))
                            << "position " << c.position << " frame " << frame << " at " << x << ","
                            << y;
                        ++compared;
                    }
            EXPECT_EQ(compared, (m.left + m.right) * (m.top + m.bottom));
        }
    }
}

TEST(TabTurn, OpenEdgeFacesThePage) {
    // Row 0 of the upright picture is the closed top edge of a tab, away
    // from the page; after turning it lies on the far side from the page.
    Bitmap upright(4, 4, MakeColour(0, 0, 0));
    for (int x = 0; x < 4; ++x)
        upright.SetPixel(x, 0, MakeColour(255, 0, 0));
    const Colour red = MakeColour(255, 0, 0);
    EXPECT_EQ(TurnTabPicture(upright, tpBottom).Pixel(1, 3), red);
    EXPECT_EQ(TurnTabPicture(upright, tpLeft).Pixel(0, 1), red) << "page on the right";
    EXPECT_EQ(TurnTabPicture(upright, tpRight).Pixel(3, 1), red) << "page on the left";
    const Margins m = TurnTabMargins({1, 2, 3, 4}, tpLeft);
    EXPECT_EQ(m.left, 2);
    EXPECT_EQ(m.right, 4);
    const Margins r = TurnTabMargins({1, 2, 3, 4}, tpRight);
    EXPECT_EQ(r.right, 2);
    EXPECT_EQ(r.left, 4);
}
