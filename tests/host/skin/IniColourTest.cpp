/*
 * Exercises the INI reader and the colour helpers through their results alone. TQuickIni is filled
 * by LoadFromText and then queried with ReadString, ReadInteger and ReadSections, where each query
 * passes a default that comes back when nothing usable is found. ParseColour, Blend, Saturation
 * and GradientArray are checked as pure functions against worked colours. GradientLines,
 * FillGradient and ResolveColour are checked together: lines and fills must use the colours of
 * GradientArray over the whole rectangle, and colours built as 0xFF000000 | index are looked up in
 * a TFixedSystemInfo before painting.
 */
#include "skin/data/Colour.h"
#include "skin/data/QuickIni.h"

#include <gtest/gtest.h>

using namespace skin;

// The text mixes CRLF, bare LF and bare CR line ends, puts spaces around section headers, repeats
// keys in other letter cases and embeds a NUL before a last section, so one load covers every
// parsing rule the reads below rely on.
TEST(QuickIni, FindsKeysAndSectionsIgnoringCaseFirstOccurrenceWins) {
    TQuickIni ini;
    ini.LoadFromText("; comment\r\n\r\n [Buttons] \r\n"
                     "Rightwidth = 7\n"
                     "rightwidth=9\r"
                     "Empty=\r\n"
                     "Empty=given later\r\n"
                     ";Hidden=1\r\n"
                     "[Other]\r\nRightWidth=3\r\n"
                     "  [ Spaced ]  \r\nk=v\0[After]\r\nx=1");
    EXPECT_EQ(ini.ReadString("buttons", "RightWidth", "d"), "7");
    // The later "given later" line is not used as a fallback: the empty first value settles the
    // lookup and yields the default.
    EXPECT_EQ(ini.ReadString("BUTTONS", "Empty", "d"), "d"); // first occurrence is empty
    // A line starting with ';' is a comment even when it looks like a key, so Hidden stays
    // undefined.
    EXPECT_EQ(ini.ReadString("Buttons", "Hidden", "d"), "d");
    // Keys belong to their section: the same name under Other reads 3 while under Buttons it reads
    // 7.
    EXPECT_EQ(ini.ReadString("Other", "rightwidth", "d"), "3");
    EXPECT_EQ(ini.ReadString("Missing", "RightWidth", "d"), "d");
    // The header was written "  [ Spaced ]  " and the query itself has spaces, yet they match, so
    // spaces around a section name are ignored on both sides.
    EXPECT_EQ(ini.ReadString(" Spaced ", "k", "d"), "v");
    EXPECT_EQ(ini.ReadString("After", "x", "d"), "d"); // text ends at NUL
    std::vector<std::string> sections;
    ini.ReadSections(sections);
    // Sections come back in file order with their names trimmed; After is absent because it lies
    // past the NUL.
    EXPECT_EQ(sections, (std::vector<std::string>{"Buttons", "Other", "Spaced"}));
}

// Both 0x (in either letter case) and $ mark hexadecimal, while a leading zero is still decimal,
// so 010 is 10. Trailing junk, a bare prefix, or a decimal value too large for 32 bits returns the
// default, yet $FFFFFFFF is accepted as the bit pattern of -1.
TEST(QuickIni, ReadIntegerForms) {
    TQuickIni ini;
    ini.LoadFromText("[S]\na=0x1F\nb=$1F\nc=010\nd=-12\ne=12abc\nf=0x\ng=99999999999\n"
                     "h=$FFFFFFFF\ni=0XfF\n");
    struct Case {
        const char* key;
        int32_t want;
    };
    // Worked: 0x1F and $1F are 16 + 15 = 31, and 0XfF is 15·16 + 15 = 255; -5 is the default, so
    // every case expecting -5 is a rejected or missing value.
    const Case cases[] = {{"a", 31}, {"b", 31}, {"c", 10},  {"d", -12}, {"e", -5},
                          {"f", -5}, {"g", -5}, {"h", -1},  {"i", 255}, {"missing", -5}};
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadInteger("S", c.key, -5), c.want) << c.key;
}

// Numbers are separated by spaces or commas and taken as red, green and blue in that order; a
// fourth number is ignored and a missing channel is 0.
TEST(Colour, ParseColourTexts) {
    struct Case {
        const char* text;
        Colour want;
    };
    const Case cases[] = {
        {"236 233 216", MakeColour(236, 233, 216)},
        {"255,255,255", 0xFFFFFF},
        {"  10, 20, 30  ", MakeColour(10, 20, 30)},
        {"200", 0},                  // a single number ends the text: dropped
        {"10 20", MakeColour(10, 0, 0)},
        {"10 20 ", MakeColour(10, 0, 0)},   // trimmed first
        {"10,20,", MakeColour(10, 20, 0)},  // ends right after the separator: blue 0
        {"1,2,3,4", MakeColour(1, 2, 3)},
        {"256 257 258", MakeColour(0, 1, 2)}, // modulo 256
        {"", 0},
    };
    // Worked for the long number: it is 10^24 + 256, and 10^24 = 2^24·5^24 is a multiple of 256,
    // so red comes out as 0.
    for (const Case& c : cases)
        EXPECT_EQ(ParseColour(c.text), c.want) << c.text;
    // Long runs of digits are taken modulo 256 without overflowing.
    EXPECT_EQ(ParseColour("1000000000000000000000256 1 2"), MakeColour(0, 1, 2));
}

// Blend mixes a into b by its third argument: 0 gives b alone and 1000 gives a alone.
TEST(Colour, BlendSaturationAndGradients) {
    const Colour a = MakeColour(200, 100, 0), b = MakeColour(0, 50, 255);
    EXPECT_EQ(Blend(a, b, 0), b);
    // Worked: red (200 + 0)/2 = 100, green (100 + 50)/2 = 75, blue 255/2 = 127.5 rounded up to
    // 128.
    EXPECT_EQ(Blend(a, b, 50), MakeColour(100, 75, 128)); // rounded mean
    // Worked: red 0.15·200 = 30, green 0.15·100 + 0.85·50 = 57.5 → 58, blue 0.85·255 = 216.75 →
    // 217.
    EXPECT_EQ(Blend(a, b, 150), MakeColour(30, 58, 217)); // 15 percent of a
    EXPECT_EQ(Blend(a, b, 1000), a);

    // Pure red gives the top value 255 and white gives 0, while black and a dark grey both give
    // 200.
    EXPECT_EQ(Saturation(MakeColour(255, 0, 0)), 255);
    EXPECT_EQ(Saturation(MakeColour(32, 32, 32)), 200);
    EXPECT_EQ(Saturation(0), 200);
    EXPECT_EQ(Saturation(MakeColour(255, 255, 255)), 0);
    EXPECT_EQ(Saturation(MakeColour(200, 100, 100)), 128);

    // A single entry is the midpoint of the two ends, here 127 per channel, rather than either
    // end.
    EXPECT_EQ(GradientArray(1, 0, 0xFFFFFF), std::vector<Colour>{MakeColour(127, 127, 127)});
    // With three entries the middle one is halfway: 10/2 = 5, and 255/2 = 127.5 is expected as
    // 128.
    EXPECT_EQ(GradientArray(3, 0, MakeColour(10, 255, 0)),
              (std::vector<Colour>{0, MakeColour(5, 128, 0), MakeColour(10, 255, 0)}));
    EXPECT_EQ(GradientArray(2, MakeColour(255, 0, 0), 0),
              (std::vector<Colour>{MakeColour(255, 0, 0), 0}));
    // More gradients than cache slots still give the right arrays.
    for (int n = 2; n < 40; ++n) {
        const auto g = GradientArray(n, 0, MakeColour(0, 0, 200));
        ASSERT_EQ(g.size(), static_cast<size_t>(n));
        EXPECT_EQ(g.front(), 0u);
        EXPECT_EQ(g.back(), MakeColour(0, 0, 200));
    }

    TFixedSystemInfo sys;
    Bitmap bmp(3, 4, kKeyColour);
    // Worked: the rectangle spans rows -1 to 2, so the vertical gradient has four steps of green
    // 0, 10, 20, 30. Row -1 lies off the bitmap and is skipped without shifting the rest, so row 0
    // gets 10 and row 2 gets 30. Column 0 and row 3 lie outside the rectangle and keep the key
    // colour.
    FillGradient(bmp, {1, -1, 3, 3}, 0, true, MakeColour(0, 30, 0), sys); // partly outside
    EXPECT_EQ(bmp.Pixel(0, 0), kKeyColour);
    EXPECT_EQ(bmp.Pixel(1, 0), MakeColour(0, 10, 0));
    EXPECT_EQ(bmp.Pixel(2, 2), MakeColour(0, 30, 0));
    EXPECT_EQ(bmp.Pixel(2, 3), kKeyColour);
}

// GradientLines splits the rectangle into one-pixel rows (vertical) or columns (horizontal) and
// keeps only those inside the clip, each coloured by its index in the gradient over the whole
// rectangle. Worked for "top cut": rows -2 to 5 give eight lines, and clip top 0 drops indices 0
// and 1, leaving six from index 2. For "both ends cut", clip rows 3 and 4 keep indices 3 and 4.
TEST(Colour, GradientLinesStepAcrossTheRectangleInsideTheClip) {
    const Colour from = MakeColour(0, 0, 0), to = MakeColour(0, 200, 40);
    struct Case {
        const char* what;
        bool vertical;
        Rect rect, clip;
        int first, count; // index in the whole gradient of the first line kept
    } cases[] = {
        {"vertical, all inside", true, {2, 1, 5, 6}, {0, 0, 8, 8}, 0, 5},
        {"vertical, top cut", true, {2, -2, 5, 6}, {0, 0, 8, 8}, 2, 6},
        {"vertical, both ends cut", true, {0, 0, 3, 9}, {0, 3, 8, 5}, 3, 2},
        {"horizontal, right cut", false, {4, 0, 10, 2}, {0, 0, 7, 8}, 0, 3},
        {"horizontal, none inside", false, {4, 0, 10, 2}, {0, 0, 4, 8}, 0, 0},
        {"empty", true, {0, 3, 5, 3}, {0, 0, 8, 8}, 0, 0},
    };
    for (const auto& c : cases) {
        const auto lines = GradientLines(c.rect, c.vertical, from, to, c.clip);
        ASSERT_EQ(lines.size(), static_cast<size_t>(c.count)) << c.what;
        // The gradient length is the rectangle's full extent, not the clipped one, so a line's
        // colour depends on its position and not on how much was cut.
        const int n = c.vertical ? c.rect.Height() : c.rect.Width();
        const auto colours = GradientArray(n, from, to);
        for (int i = 0; i < c.count; ++i) {
            const int k = c.first + i;
            // The expected line sits at offset k from the rectangle's start edge and spans its
            // full breadth.
            const Rect want = c.vertical ? Rect{c.rect.left, c.rect.top + k, c.rect.right,
                                                c.rect.top + k + 1}
                                         : Rect{c.rect.left + k, c.rect.top, c.rect.left + k + 1,
                                                c.rect.bottom};
            const Rect& got = lines[static_cast<size_t>(i)].line;
            EXPECT_TRUE(got.left == want.left && got.top == want.top && got.right == want.right &&
                        got.bottom == want.bottom)
                << c.what << ", line " << i;
            EXPECT_EQ(lines[static_cast<size_t>(i)].colour, colours[static_cast<size_t>(k)])
                << c.what << ", line " << i;
        }
    }
}

// A colour built as 0xFF000000 | index refers to that system colour, so FillGradient must look up
// both ends in sys before mixing.
TEST(Colour, GradientFillResolvesSystemColours) {
    TFixedSystemInfo sys;
    const Colour face = MakeColour(212, 208, 200), shadow = MakeColour(128, 120, 100);
    sys.colours[kButtonFaceColour] = face;
    sys.colours[kButtonShadowColour] = shadow;
    const Colour faceRef = 0xFF000000u | kButtonFaceColour;
    const Colour shadowRef = 0xFF000000u | kButtonShadowColour;

    // The button face to itself is the button face throughout.
    Bitmap same(4, 6, kKeyColour);
    FillGradient(same, {0, 0, 4, 6}, faceRef, true, faceRef, sys);
    // Equal ends resolve to one colour, so every pixel, key-coloured ones included, is overwritten
    // with face.
    EXPECT_EQ(same, Bitmap(4, 6, face));

    // Any mix of system and plain colours paints as their resolved values.
    struct Case {
        const char* what;
        Colour from, to, resolvedFrom, resolvedTo;
    } cases[] = {
        {"system to plain", faceRef, 0, face, 0},
        {"plain to system", MakeColour(255, 255, 255), shadowRef, MakeColour(255, 255, 255), shadow},
        {"system to system", shadowRef, faceRef, shadow, face},
    };
    for (const auto& c : cases) {
        for (bool vertical : {true, false}) {
            Bitmap painted(6, 6, kKeyColour), expected(6, 6, kKeyColour);
            FillGradient(painted, {0, 0, 6, 6}, c.from, vertical, c.to, sys);
            // The reference fill uses the already resolved plain colours in the same direction, so
            // the two bitmaps must match pixel for pixel.
            FillGradient(expected, {0, 0, 6, 6}, c.resolvedFrom, vertical, c.resolvedTo, sys);
            EXPECT_EQ(painted, expected) << c.what << (vertical ? ", vertical" : ", horizontal");
            // The top-left pixel is the start of the gradient in both directions, so it must equal
            // the resolved from colour exactly.
            EXPECT_EQ(painted.Pixel(0, 0), c.resolvedFrom) << c.what;
        }
    }
}

TEST(Colour, SystemColourReferencesResolve) {
    TFixedSystemInfo sys;
    sys.colours[kButtonFaceColour] = MakeColour(1, 2, 3);
    // A reference reads the stored system colour, while a plain colour passes through unchanged.
    EXPECT_EQ(ResolveColour(0xFF000000u | kButtonFaceColour, sys), MakeColour(1, 2, 3));
    EXPECT_EQ(ResolveColour(MakeColour(9, 8, 7), sys), MakeColour(9, 8, 7));
}
