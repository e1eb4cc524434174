// The sample window frame of skintool preview: caption buttons, title text
// and border middles land where the window painters put them.
#include "SampleWindow.h"

#include "skin/data/BmpFile.h"
#include "skin/data/SkinArchiveWriter.h"
#include "skin/data/SkinObjectSet.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace skin;
using skintool::DrawSampleWindow;
using skintool::SampleWindow;

namespace {

constexpr int kW = 300, kH = 120;  // sample window
// Bounds subtracts these offsets, so every expected rectangle below is in window coordinates.
constexpr int kX = 7, kY = 5;      // where it is drawn on the canvas
constexpr int kTitle = 24;         // top picture height, one frame
// These mirror TextShift, TextShiftVert and TextRightClip in the skin's ini: the title starts at x
// 30 and must end by x 300 − 130 = 170.
constexpr int kTextShift = 30, kTextShiftVert = 4, kTextRightClip = 130;
constexpr Colour kBackground = MakeColour(1, 2, 3);
// Matches TitleTextActive and TitleTextNoActive in the ini, so the title's pixels are found by
// this colour whether or not the window is active.
constexpr Colour kTitleText = MakeColour(250, 240, 10);

// A caption button picture of four frames, 16 high: each frame one colour,
// so the frame drawn can be told from the pixels.
ArchiveMember ButtonPicture(const std::string& name, int frameWidth, Colour normal, Colour disabled) {
    // Frames 1 and 2 stay grey 9,9,9. Only frame 0 (normal) and frame 3 (used by the expectations
    // below for disabled and inactive buttons) get the button's colours.
    Bitmap b(4 * frameWidth, 16, MakeColour(9, 9, 9));
    b.FillRect({0, 0, frameWidth, 16}, normal);
    b.FillRect({3 * frameWidth, 0, 4 * frameWidth, 16}, disabled);
    return {name, WriteBmp24(b)};
}

// The left border: 4 wide, margins 4 and 4 around four middle rows of
// different colours.
ArchiveMember LeftPicture() {
    // Rows 0–3 and 8–11 are the grey margins matching LeftTopHeight and LeftBotHeight of 4. Rows
    // 4–7 are reds 100, 130, 160 and 190, so stretching or tiling the middle can be told apart by
    // how often the red changes.
    Bitmap b(4, 12, MakeColour(20, 20, 20));
    for (int row = 0; row < 4; ++row)
        b.FillRect({0, 4 + row, 4, 5 + row}, MakeColour(100 + 30 * row, 0, 0));
    return {"l.bmp", WriteBmp24(b)};
}

// Builds a complete skin archive in memory from an ini and its pictures, then loads it; ok and
// error hold the Load result, and each test asserts on it before rendering.
struct TestSkin {
    TSkinObjects skin;
    TFixedSystemInfo sys;
    bool ok = false;
    std::string error;
    explicit TestSkin(int leftStretch = 1, int textAlignment = 0) {
        // As the expectations show, Align 0 counts Xcoord from the left edge and 1 from the right
        // edge to the button's left. Align 2 ends the button Xcoord before the title start, and 3
        // starts it Xcoord after the title's right clip. The Visibility keys decide which of
        // Maximize and Restore, and which of AfterTitle and BeforeTitle, is drawn in each window
        // state.
        const std::string ini =
            "[Personality]\nLeft=l.bmp\nRight=r.bmp\nTop=t.bmp\nBottom=b.bmp\n"
            "LeftTopHeight=4\nLeftBotHeight=4\nLeftStretch=" + std::to_string(leftStretch) + "\n"
            "TopTrans=0\nLeftTrans=0\nRightTrans=0\nBottomTrans=0\n"
            "TextShift=" + std::to_string(kTextShift) + "\nTextShiftVert=" +
            std::to_string(kTextShiftVert) + "\nTextRightClip=" + std::to_string(kTextRightClip) +
            "\nTextAlignment=" + std::to_string(textAlignment) + "\n"
            "[Colours]\nTitleTextActive=250 240 10\nTitleTextNoActive=250 240 10\n"
            "[Button.SysMenu]\nAction=3\nAlign=0\nXcoord=5\nYcoord=4\nframe=4\nButtonImage=sys.bmp\n"
            "[Button.Close]\nAction=0\nAlign=1\nXcoord=30\nYcoord=3\nframe=4\nButtonImage=close.bmp\n"
            "[Button.Maximize]\nAction=1\nAlign=1\nXcoord=60\nYcoord=3\nVisibility=2\nVisibility1=6\n"
            "frame=4\nButtonImage=max.bmp\n"
            "[Button.Restore]\nAction=1\nAlign=1\nXcoord=60\nYcoord=3\nVisibility=1\nVisibility1=6\n"
            "frame=4\nButtonImage=restore.bmp\n"
            "[Button.Minimize]\nAction=2\nAlign=1\nXcoord=90\nYcoord=3\nVisibility1=6\nframe=4\n"
            "ButtonImage=min.bmp\n"
            "[Button.AfterTitle]\nAction=5\nAlign=3\nXcoord=6\nYcoord=2\nVisibility=3\nframe=4\n"
            "ButtonImage=after.bmp\n"
            "[Button.BeforeTitle]\nAction=6\nAlign=2\nXcoord=2\nYcoord=2\nVisibility=4\nframe=4\n"
            "ButtonImage=before.bmp\n";
        std::vector<ArchiveMember> files{
            {"skin.ini", {ini.begin(), ini.end()}},
            LeftPicture(),
            {"r.bmp", WriteBmp24(Bitmap(4, 12, MakeColour(30, 30, 30)))},
            {"t.bmp", WriteBmp24(Bitmap(40, kTitle, MakeColour(40, 40, 40)))},
            {"b.bmp", WriteBmp24(Bitmap(40, 4, MakeColour(50, 50, 50)))},
            ButtonPicture("sys.bmp", 10, MakeColour(0, 200, 0), MakeColour(0, 100, 0)),
            ButtonPicture("close.bmp", 20, MakeColour(0, 0, 200), MakeColour(0, 0, 100)),
            ButtonPicture("max.bmp", 20, MakeColour(0, 200, 200), MakeColour(0, 100, 100)),
            ButtonPicture("restore.bmp", 20, MakeColour(200, 0, 200), MakeColour(100, 0, 100)),
            ButtonPicture("min.bmp", 20, MakeColour(200, 200, 0), MakeColour(100, 100, 0)),
            ButtonPicture("after.bmp", 10, MakeColour(200, 100, 0), MakeColour(100, 50, 0)),
            ButtonPicture("before.bmp", 10, MakeColour(0, 100, 200), MakeColour(0, 50, 100)),
        };
        // Load reports failure through its result and fills error with the reason, which the tests
        // print.
        ok = skin.Load(PackSkin(files), sys, error);
    }
};

Bitmap Render(const TSkinObjects& skin, SampleWindow window, const std::string& title) {
    // Width and height are forced here, so the cases set only the window's state flags.
    window.width = kW;
    window.height = kH;
    // A background margin of kX and kY surrounds the window, so a part painted outside it would
    // show up in Bounds with negative or too large coordinates.
    Bitmap canvas(kW + 2 * kX, kH + 2 * kY, kBackground);
    DrawSampleWindow(canvas, kX, kY, skin, window, title);
    return canvas;
}

// The smallest rectangle (window coordinates) holding every pixel of `c`.
std::optional<Rect> Bounds(const Bitmap& canvas, Colour c) {
    // Stays empty when the colour is absent, which Show turns into "hidden".
    std::optional<Rect> r;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            if (canvas.Pixel(x, y) != c)
                continue;
            const int wx = x - kX, wy = y - kY;
            if (!r)
                r = Rect{wx, wy, wx + 1, wy + 1};
            r->left = std::min(r->left, wx);
            r->top = std::min(r->top, wy);
            r->right = std::max(r->right, wx + 1);
            r->bottom = std::max(r->bottom, wy + 1);
        }
    return r;
}

std::string Show(const std::optional<Rect>& r) {
    if (!r)
        return "hidden";
    // Worked: Rect{5, 4, 15, 20} shows as "5,4-15,20"; comparing strings makes a failure print
    // both positions readably.
    return std::to_string(r->left) + "," + std::to_string(r->top) + "-" + std::to_string(r->right) +
           "," + std::to_string(r->bottom);
}

const std::string kLongTitle = "A title far too long for the room the caption leaves";

} // namespace

TEST(SampleWindow, CaptionButtonsFollowAlignVisibilityAndState) {
    TestSkin t;
    ASSERT_TRUE(t.ok) << t.error;
    // Text right end: W - TextRightClip; left: TextShift.
    const int textRight = kW - kTextRightClip;
    struct Button {
        const char* name;
        Colour colour;
    };
    const Button sys{"sysmenu", MakeColour(0, 200, 0)}, close{"close", MakeColour(0, 0, 200)},
        max{"maximize", MakeColour(0, 200, 200)}, restore{"restore", MakeColour(200, 0, 200)},
        min{"minimize", MakeColour(200, 200, 0)}, maxOff{"maximize disabled", MakeColour(0, 100, 100)},
        minOff{"minimize disabled", MakeColour(100, 100, 0)},
        restoreOff{"restore disabled", MakeColour(100, 0, 100)},
        closeOff{"close inactive", MakeColour(0, 0, 100)}, sysOff{"sysmenu inactive", MakeColour(0, 100, 0)},
        after{"after title", MakeColour(200, 100, 0)}, before{"before title", MakeColour(0, 100, 200)},
        beforeOff{"before title inactive", MakeColour(0, 50, 100)};
    const std::string none = "hidden";
    // Worked positions: the system button, 10 wide and 16 high at (5, 4), covers 5–15 by 4–20.
    // Close, 20 wide and 30 in from the right, covers 270–290; maximize covers 240–260 and
    // minimize 210–230. After-title starts 6 past 170, at 176, and before-title ends 2 before 30,
    // at 28.
    const std::string sysAt = Show(Rect{5, 4, 15, 20}), closeAt = Show(Rect{kW - 30, 3, kW - 10, 19}),
                      maxAt = Show(Rect{kW - 60, 3, kW - 40, 19}),
                      minAt = Show(Rect{kW - 90, 3, kW - 70, 19}),
                      afterAt = Show(Rect{textRight + 6, 2, textRight + 16, 18}),
                      beforeAt = Show(Rect{kTextShift - 10 - 2, 2, kTextShift - 2, 18});
    struct Case {
        const char* what;
        SampleWindow window;
        std::vector<std::pair<Button, std::string>> expected;
    };
    // {} is the default window, which "normal" expects drawn active with restore and before-title
    // hidden. Maximized, the restore picture takes the maximize slot; inactive, every button uses
    // its last frame, after-title hides and before-title appears. Without a maximize box that
    // button is drawn in its disabled frame, and without either box both go. Without a system
    // menu, close disappears while maximize and minimize are drawn disabled; a dialog border drops
    // the system button.
    const std::vector<Case> cases = {
        {"normal", {},
         {{sys, sysAt}, {close, closeAt}, {max, maxAt}, {restore, none}, {min, minAt}, {after, afterAt},
          {before, none}}},
        {"maximized", {.maximized = true},
         {{close, closeAt}, {max, none}, {restore, maxAt}, {min, minAt}}},
        {"inactive", {.active = false},
         {{sysOff, sysAt}, {sys, none}, {closeOff, closeAt}, {close, none}, {maxOff, maxAt},
          {minOff, minAt}, {after, none}, {beforeOff, beforeAt}, {before, none}}},
        {"no maximize box", {.maximizeBox = false},
         {{max, none}, {maxOff, maxAt}, {min, minAt}, {restoreOff, none}}},
        {"no minimize or maximize box", {.maximizeBox = false, .minimizeBox = false},
         {{close, closeAt}, {maxOff, none}, {minOff, none}, {min, none}}},
        {"no system menu", {.systemMenu = false},
         {{close, none}, {closeOff, none}, {maxOff, maxAt}, {minOff, minAt}, {sys, sysAt}}},
        {"dialog border", {.dialogBorder = true}, {{sys, none}, {sysOff, none}, {close, closeAt}}},
    };
    for (const Case& c : cases) {
        const Bitmap canvas = Render(t.skin, c.window, kLongTitle);
        for (const auto& [button, where] : c.expected)
            EXPECT_EQ(Show(Bounds(canvas, button.colour)), where) << c.what << ": " << button.name;
    }
}

TEST(SampleWindow, TitleTextPlacement) {
    // "AB" is 14 pixels wide and 10 high and fills its box.
    const int textTop = (kTitle - 10) / 2 + kTextShiftVert / 2;
    struct Case {
        int alignment;
        std::string title;
        int left;
        int maxRight; // the text ends at or before this
    };
    // Centred means within the window less 4 on each side: 4 + (300 − 8 − 14)/2 = 143.
    // Right-aligned ends at the clip: 170 − 14 = 156. The long title is cut at the clip, so it
    // starts at 30 and ends by 170.
    const std::vector<Case> cases = {
        {0, "AB", kTextShift, kTextShift + 14},
        {1, "AB", 4 + (kW - 8 - 14) / 2, 4 + (kW - 8 - 14) / 2 + 14},
        {2, "AB", kW - kTextRightClip - 14, kW - kTextRightClip},
        {0, kLongTitle, kTextShift, kW - kTextRightClip},
    };
    for (const Case& c : cases) {
        TestSkin t(1, c.alignment);
        ASSERT_TRUE(t.ok) << t.error;
        // The title is found by its colour alone, so nothing else in the frame may be painted in
        // kTitleText.
        const auto text = Bounds(Render(t.skin, {}, c.title), kTitleText);
        ASSERT_TRUE(text) << "alignment " << c.alignment;
        EXPECT_EQ(text->left, c.left) << "alignment " << c.alignment << " " << c.title;
        EXPECT_EQ(text->top, textTop) << "alignment " << c.alignment << " " << c.title;
        EXPECT_LE(text->right, c.maxRight) << "alignment " << c.alignment << " " << c.title;
        // A clipped title still fills its room up to the ellipsis.
        EXPECT_GE(text->right, c.maxRight - 8) << "alignment " << c.alignment << " " << c.title;
    }
}

// The left border has four middle rows, and the scanned column stays inside them, from just below
// the top margin to just above the bottom margin.
TEST(SampleWindow, BorderMiddleStretchedOnlyForStretchOne) {
    struct Case {
        int stretch;
        bool tiled;
    };
    // Stretch 1 and 2 both expect the four middle colours as four bands (three changes); only
    // stretch 0 expects them repeated, which gives more changes.
    for (const Case c : {Case{1, false}, Case{0, true}, Case{2, false}}) {
        TestSkin t(c.stretch);
        ASSERT_TRUE(t.ok) << t.error;
        const Bitmap canvas = Render(t.skin, {}, "AB");
        // Down the left border's middle (below the caption and the top margin,
        // above the bottom margin): how often the colour changes.
        int changes = 0;
        // Worked in window terms: the top margin ends at 24 + 4 = 28, so the first comparison is
        // row 29 against 28; the bottom margin starts at 120 − 4 = 116, so the last is row 115
        // against 114.
        for (int y = kY + kTitle + 4 + 1; y < kY + kH - 4; ++y)
            changes += canvas.Pixel(kX + 1, y) != canvas.Pixel(kX + 1, y - 1);
        if (c.tiled)
            EXPECT_GT(changes, 3) << "stretch " << c.stretch;
        else
            EXPECT_EQ(changes, 3) << "stretch " << c.stretch;
    }
}
