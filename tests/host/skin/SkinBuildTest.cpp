/*
 * Tests that a skin described by ini text and a set of packed pictures builds the expected
 * objects: caption buttons, colour tables, margins and frame counts, the combo and tool-bar
 * pictures derived from other pictures, picture sharing with its decoded-pixel budget, and the
 * rules for picture names. Built packs everything and goes through TSkinObjects::Load.
 * BuiltFromArchive skips packing: it opens a raw archive and calls Build with a parsed ini. The
 * refusal tests expect the earlier objects to stay in place while Loaded() reports false.
 */
#include "skin/data/BitmapOps.h"
#include "skin/data/BmpFile.h"
#include "skin/data/LZH.h"
#include "skin/data/QuickIni.h"
#include "skin/data/SkinArchiveWriter.h"
#include "skin/data/SkinObjectSet.h"
#include "skin/data/SkinReader.h"

#include <gtest/gtest.h>

using namespace skin;

namespace {

// Wraps a solid w x h picture of colour c, written as a 24-bit BMP, into an archive member so that
// a description can name it.
ArchiveMember Picture(const std::string& name, int w, int h, Colour c) {
    return {name, WriteBmp24(Bitmap(w, h, c))};
}

// Builds a skin from a description and pictures through the archive.
struct Built {
    TSkinObjects skin;
    TFixedSystemInfo sys;
    bool ok = false;
    std::string error;
    // The skin.ini member is appended after the pictures. ok holds Load's result, and error holds
    // its message when the skin is refused.
    Built(const std::string& description, std::vector<ArchiveMember> pictures) {
        // Distinct system colours let the tests recognise defaults: (212,208,200) shows up in the
        // tool-bar gradient and the combo arrow, and (1,1,1) wherever window text is not given.
        sys.colours[kButtonFaceColour] = MakeColour(212, 208, 200);
        sys.colours[kWindowTextColour] = MakeColour(1, 1, 1);
        pictures.push_back({"skin.ini", {description.begin(), description.end()}});
        ok = skin.Load(PackSkin(pictures), sys, error);
    }
};

// Exact, case-sensitive match against IDName, which the tests expect upper-cased. Returns nullptr
// when nothing matches, and the callers dereference the result without a check.
const TDataSkinSysButton* CaptionButton(const TSkinObjects& s, const std::string& name) {
    for (const auto& b : s.CaptionButtons)
        if (b->IDName == name)
            return b.get();
    return nullptr;
}

} // namespace

// Section names in any case become upper-case IDNames in file order. [Button.Skipped] (Action=-1,
// no Visibility) is dropped, while [Button.Kept] (Action=-1, Visibility=0) stays. [Buttons],
// [Button.Radio], [Button.CheckBox] and [Button] are not caption buttons, and [MDIControls] adds
// three buttons at the end.
TEST(SkinBuild, CaptionButtonsFramesAndCoordinates) {
    Built b("[Button.Close]\nAction=0\nButtonImage=wide.bmp\nXcoord=5\n"
            "[button.min]\nAction=1\nVisibility=2\nXcoord=40\nYcoord=4\nButtonImage=narrow.bmp\n"
            "[Button.Max]\nAction=4\nXcoord=99\nButtonImage=wide.bmp\n"
            "[Button.Given]\nAction=2\nframe=2\nButtonImage=wide.bmp\n"
            "[Button.Help]\nAction=3\nButtonImage=narrow.bmp\n"
            "[Button.Negative]\nAction=-2\nButtonImage=narrow.bmp\n"
            "[Button.Skipped]\nAction=-1\n"
            "[Button.Kept]\nAction=-1\nVisibility=0\n"
            "[Buttons]\n[Button.Radio]\n[Button.CheckBox]\n[Button]\n"
            "[MDIControls]\nImage=mdi.bmp\n",
            {Picture("wide.bmp", 210, 21, 0x102030), Picture("narrow.bmp", 63, 21, 0x405060),
             Picture("mdi.bmp", 120, 9, 0x708090)});
    ASSERT_TRUE(b.ok);
    std::vector<std::string> names;
    for (const auto& cb : b.skin.CaptionButtons)
        names.push_back(cb->IDName);
    EXPECT_EQ(names, (std::vector<std::string>{"BUTTON.CLOSE", "BUTTON.MIN", "BUTTON.MAX",
                                               "BUTTON.GIVEN", "BUTTON.HELP", "BUTTON.NEGATIVE",
                                               "BUTTON.KEPT", "MDI7", "MDI8", "MDI9"}));
    // The same wide picture gives 6 here, the narrow one gives 3 for Min, and an explicit frame=2
    // wins for Given.
    EXPECT_EQ(CaptionButton(b.skin, "BUTTON.CLOSE")->Frame, 6);
    EXPECT_EQ(CaptionButton(b.skin, "BUTTON.MIN")->Frame, 3);
    EXPECT_EQ(CaptionButton(b.skin, "BUTTON.GIVEN")->Frame, 2);
    EXPECT_EQ(CaptionButton(b.skin, "BUTTON.NEGATIVE")->Frame, 6);
    // Action=3 keeps the button, but its picture is not loaded.
    EXPECT_TRUE(CaptionButton(b.skin, "BUTTON.HELP")->Image.Empty());
    EXPECT_EQ(CaptionButton(b.skin, "BUTTON.KEPT")->Visibility1, -1);
    const auto* max = CaptionButton(b.skin, "BUTTON.MAX");
    // Max expects Min's coordinates (40, 4) and ignores its own Xcoord=99.
    EXPECT_EQ(max->Xcoord, 40);
    EXPECT_EQ(max->Ycoord, 4);
    // The 120 x 9 MDI picture is cut into three 40 x 9 pictures for actions 7 to 9. Their Xcoord
    // values fall in steps of 14: 42, 28 and 14.
    for (int i = 0; i < 3; ++i) {
        const auto* m = CaptionButton(b.skin, "MDI" + std::to_string(7 + i));
        EXPECT_EQ(m->Action, 7 + i);
        EXPECT_EQ(m->Frame, 4);
        EXPECT_EQ(m->Align, 100);
        EXPECT_EQ(m->Image.Width(), 40);
        EXPECT_EQ(m->Image.Height(), 9);
        EXPECT_EQ(m->Xcoord, (3 - i) * 14);
    }
}

// Section names and keys match in any case and in either spelling, Colour or Color. Components may
// be separated by spaces or commas.
TEST(SkinBuild, ColourTableExtraAndCustomColours) {
    Built b("[Colours]\nButtonFace=1 2 3\nHilight=10,20,30\n"
            "[Colour1]\ncolor=4 5 6\n[COLOURS2]\n[Customcolors]\nColor3=7 8 9\n",
            {});
    ASSERT_TRUE(b.ok);
    const TSkinObjects& s = b.skin;
    EXPECT_EQ(s.Colours[kSkinButtonFace], MakeColour(1, 2, 3));
    EXPECT_TRUE(s.ColourGiven[kSkinButtonFace]);
    EXPECT_EQ(s.Colours[kSkinMenubar], MakeColour(1, 2, 3)); // follows ButtonFace
    EXPECT_FALSE(s.ColourGiven[kSkinMenubar]);
    EXPECT_EQ(s.Colours[kSkinHilight], MakeColour(10, 20, 30));
    EXPECT_EQ(s.Colours[kSkinWindowText], MakeColour(1, 1, 1));
    EXPECT_FALSE(s.ColourGiven[kSkinWindowText]);
    EXPECT_EQ(s.Colours[kSkinBorderSample], MakeColour(1, 2, 3)); // no Top picture
    // [Colour1] gives the first entry. The empty [COLOURS2] still adds a second entry, which takes
    // the system window-text colour (1,1,1).
    EXPECT_EQ(s.ExtraColours, (std::vector<Colour>{MakeColour(4, 5, 6), MakeColour(1, 1, 1)}));
    EXPECT_EQ(s.CustomColours[3], MakeColour(7, 8, 9));
    // Custom colours that are not given default to white.
    EXPECT_EQ(s.CustomColours[0], 0xFFFFFFu);
}

// Checks how keys map onto object fields and how out-of-range values are brought back. It also
// checks that a picture which is missing or is not a bitmap still yields an object and records a
// problem.
TEST(SkinBuild, ObjectsMarginsAndFrameCounts) {
    Built b("[Personality]\nTop=top.bmp\nTopTopHeight=5\nTopBotHeight=6\nTopFrame=2\n"
            "LeftTopHeight=7\nLeftStretch=5\nmenuBar=bar.bmp\n"
            "TextShift=3\nActiveTextR=1\nActiveTextG=2\nActiveTextB=3\nInActiveTextR=1\n"
            "[Fonts]\nFontHeight=$10\n"
            "[Tab.Pane]\nImage=pane.bmp\nLeftWidth=6\nTopHeight=2\nRightWidth=6\nBottomHeight=6\n"
            "[Tabs]\nImage=pane.bmp\nBorder=bar.bmp\nFrame=9\n"
            "[ToolBars]\nImage=pane.bmp\nTile=4\n"
            "[HorzScrollThumb]\nImage=pane.bmp\nFrameCount=7\n"
            "[Headerbar]\nImage=pane.bmp\nFrame=2\n"
            "[Progress]\nBitmap=bar.bmp\nStyle=1\nTile=3\n"
            "[Progress.Chunk]\nImage=missing.bmp\nFrame=0\n"
            "[GroupBox]\nImage=pane.bmp\nBackgroundLeftShift=4\n"
            "[Buttons]\nBitmap=pane.bmp\nCheckButton=check.bmp\nRadioButton=radio.bmp\n"
            "NormalColour2=9 9 9\n"
            "[Scrollbar]\nImage=notabitmap.png\n",
            {Picture("top.bmp", 30, 12, 0x0000FF), Picture("bar.bmp", 8, 8, 0x00FF00),
             Picture("pane.bmp", 20, 20, 0x808080), Picture("check.bmp", 78, 13, 0),
             Picture("radio.bmp", 160, 16, 0)});
    ASSERT_TRUE(b.ok);
    const TSkinObjects& s = b.skin;
    // On the Top picture, TopTopHeight lands in LeftWidth and TopBotHeight in RightWidth, and
    // TopHeight stays 0.
    EXPECT_EQ(s.Top->LeftWidth, 5);
    EXPECT_EQ(s.Top->RightWidth, 6);
    EXPECT_EQ(s.Top->TopHeight, 0);
    EXPECT_EQ(s.Top->Frame, 2);
    EXPECT_EQ(s.Left->TopHeight, 7);
    // LeftStretch=5 is expected to end as Tile 1 and Trans 1.
    EXPECT_EQ(s.Left->Tile, 1);
    EXPECT_EQ(s.Left->Trans, 1);
    // With a Top picture, the border sample takes that picture's colour rather than ButtonFace.
    EXPECT_EQ(s.Colours[kSkinBorderSample], 0x0000FFu);

    // TextShift=3 becomes the title's LeftWidth. "$10" is read as hexadecimal, giving 16.
    EXPECT_EQ(s.Title->LeftWidth, 3);
    EXPECT_EQ(s.Title->FontHeight, 16);
    EXPECT_EQ(s.Title->ActiveText, MakeColour(1, 2, 3));
    // Only InActiveTextR is given, so the inactive colour counts as not given at all.
    EXPECT_EQ(s.Title->InActiveText, TDataSkinTitle::kNotGiven);
    EXPECT_EQ(s.Title->Frame, 2);

    // LeftWidth and BottomHeight of 6 on a 20 x 20 picture end as 4, while TopHeight 2 is kept.
    EXPECT_EQ(s.TabPane->LeftWidth, 4);
    EXPECT_EQ(s.TabPane->TopHeight, 2);
    EXPECT_EQ(s.TabPane->BottomHeight, 4);
    EXPECT_EQ(s.TabPane->Frame, 1);
    // Frame=9 ends as 5, and the Border picture (8 wide) becomes Image2.
    EXPECT_EQ(s.Tabs->Frame, 5);
    EXPECT_EQ(s.Tabs->Image2.Width(), 8);
    // Tile=4 becomes 0, and Progress's Tile=3 becomes 1.
    EXPECT_EQ(s.ToolBars->Tile, 0);
    EXPECT_EQ(s.HorzScrollThumb->Frame, 7);
    EXPECT_EQ(s.Headerbar->Frame, 2);
    EXPECT_EQ(s.Progress->Frame, 1);
    EXPECT_EQ(s.Progress->Tile, 1);
    EXPECT_EQ(s.MenuBar->Frame, 2);
    EXPECT_EQ(s.MenuBar->LeftWidth, 1);
    EXPECT_EQ(s.GroupBox->BackgroundLeftShift, 4);
    ASSERT_TRUE(s.ProgressChunk);
    EXPECT_TRUE(s.ProgressChunk->Image.Empty()); // named but missing: object without picture
    ASSERT_TRUE(s.Scrollbar);
    EXPECT_TRUE(s.Scrollbar->Image.Empty());
    EXPECT_EQ(s.Scrollbar->Frame, 23);
    // The two entries match the two picture names that yield no picture: missing.bmp and
    // notabitmap.png.
    EXPECT_EQ(s.Problems.size(), 2u);

    EXPECT_EQ(s.Buttons->Frame, 5);
    EXPECT_EQ(s.Buttons->CheckButtonFrame, 6);  // 78 / 13
    EXPECT_EQ(s.Buttons->RadioButtonFrame, 10); // 160 / 16
    EXPECT_TRUE(s.Buttons->NormalColour2Given);
    EXPECT_FALSE(s.Buttons->PressedColour2Given);
    EXPECT_EQ(s.Buttons->NormalColour2, MakeColour(9, 9, 9));
    // A pressed colour that is not given falls back to the skin's button-text colour.
    EXPECT_EQ(s.Buttons->PressedColour2, s.Colours[kSkinButtonText]);

    // Without [SunkEdge] or [ComboButton] those objects stay null. The combo arrow object is still
    // created, with an empty picture.
    EXPECT_FALSE(s.SunkEdge);
    EXPECT_FALSE(s.ComboButton);
    EXPECT_TRUE(s.ComboxArrow && s.ComboxArrow->Image.Empty());
}

// The skin has no [Track] section, so a built-in 16 x 4 track with margins 3 and one frame is
// expected. The vertical track still comes from the skin.
TEST(SkinBuild, BuiltinTrackWhenTheSkinHasNone) {
    Built b("[TRACKVERT]\nImage=v.bmp\nLeftWidth=1\n", {Picture("v.bmp", 5, 30, 0)});
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.skin.Track->Image.Width(), 16);
    EXPECT_EQ(b.skin.Track->Image.Height(), 4);
    EXPECT_EQ(b.skin.Track->LeftWidth, 3);
    EXPECT_EQ(b.skin.Track->BottomHeight, 3);
    EXPECT_EQ(b.skin.Track->Frame, 1);
    EXPECT_EQ(b.skin.TrackVert->Image.Width(), 5);
    EXPECT_EQ(b.skin.TrackVert->LeftWidth, 1);
}

TEST(SkinBuild, ComboPictureArrowAndToolbar) {
    // Sunken edge: four frames of 10 x 21; combo button: four frames of 19 x 21
    // with a magenta corner.
    Bitmap button(76, 21, MakeColour(0, 0, 200));
    // A key-colour pixel at the first frame's top-left corner, used later to see where mirroring
    // moves it.
    button.SetPixel(0, 0, kKeyColour);
    const std::string ini = "[SunkEdge]\nImage=sunk.bmp\nLeftWidth=2\nRightWidth=2\nTopHeight=2\n"
                            "BottomHeight=2\n[ComboButton]\nImage=button.bmp\n";
    Built b(ini, {Picture("sunk.bmp", 40, 21, MakeColour(0, 100, 0)),
                  {"button.bmp", WriteBmp24(button)}});
    ASSERT_TRUE(b.ok);
    const TSkinObjects& s = b.skin;
    // w is the combo button's frame width of 19 (76 / 4).
    const int w = 17 + 2;
    EXPECT_EQ(s.ComboButton->Style, 2);
    // The built combo picture holds four frames of 50, and its right margin covers the button plus
    // the edge's 2.
    EXPECT_EQ(s.ComboButton->Image.Width(), 200);
    EXPECT_EQ(s.ComboButton->Image.Height(), 21);
    EXPECT_EQ(s.ComboButton->LeftWidth, 2);
    EXPECT_EQ(s.ComboButton->RightWidth, w + 2);
    EXPECT_EQ(s.ComboButton->TopHeight, 2);
    EXPECT_EQ(s.ComboButton->Image2.Width(), 76); // the original, each frame mirrored
    // Column 0 of the first frame, mirrored within its 19 columns, lands on column 18.
    EXPECT_EQ(s.ComboButton->Image2.Pixel(18, 0), kKeyColour);
    // The sunken edge is mirrored as well, so the button's width moves to its left margin.
    EXPECT_EQ(s.SunkEdge->LeftWidth, w + 2);
    EXPECT_EQ(s.SunkEdge->RightWidth, 2);
    // Edit area magenta, button on the right in the combo picture and on the
    // left in the mirrored sunken edge.
    EXPECT_EQ(s.ComboButton->Image.Pixel(10, 10), kKeyColour);
    EXPECT_EQ(s.ComboButton->Image.Pixel(45, 10), MakeColour(0, 0, 200));
    EXPECT_EQ(s.ComboButton->Image.Pixel(1, 10), MakeColour(0, 100, 0));
    EXPECT_EQ(s.SunkEdge->Image.Pixel(4, 10), MakeColour(0, 0, 200));
    // The arrow picture holds four frames of 17 x 17.
    EXPECT_EQ(s.ComboxArrow->Image.Width(), 68);
    EXPECT_EQ(s.ComboxArrow->Image.Height(), 17);
    EXPECT_EQ(s.ComboxArrow->Frame, 4);
    EXPECT_EQ(s.ComboxArrow->Image.Pixel(8, 8), MakeColour(0, 0, 200));

    // Without the sunken edge the arrow is the button picture, magenta in ButtonFace.
    Built plain("[ComboButton]\nImage=button.bmp\n", {{"button.bmp", WriteBmp24(button)}});
    // Without a sunken edge the key-colour corner of the button picture is painted with the system
    // ButtonFace colour.
    EXPECT_EQ(plain.skin.ComboxArrow->Image.Pixel(0, 0), MakeColour(212, 208, 200));
    EXPECT_EQ(plain.skin.ComboxArrow->Frame, 4);

    // Tool-bar gradient: ButtonFace base, not saturated.
    const Colour face = MakeColour(212, 208, 200);
    // The 10 x 40 tool-bar gradient runs from ButtonFace blended toward white to grey blended
    // toward ButtonFace.
    EXPECT_EQ(s.Toolbar->Image.Width(), 10);
    EXPECT_EQ(s.Toolbar->Image.Height(), 40);
    EXPECT_EQ(s.Toolbar->Image.Pixel(0, 0), Blend(face, 0xFFFFFF, 150));
    // The gradient's rounding may stop one step short of a darker end colour.
    EXPECT_EQ(s.Toolbar->Image.Pixel(9, 39),
              GradientArray(40, Blend(face, 0xFFFFFF, 150), Blend(0x808080, face, 150)).back());
}

// Each frame has its own colour, so a frame taken from the wrong position would show up as a wrong
// colour.
TEST(SkinBuild, MirroredComboPicturesKeepTheirFrameOrder) {
    // Four frames of one colour each, with a marker in the first column of
    // every combo-button frame.
    const Colour sunk[4] = {MakeColour(0, 10, 0), MakeColour(0, 20, 0), MakeColour(0, 30, 0),
                            MakeColour(0, 40, 0)};
    const Colour face[4] = {MakeColour(0, 0, 110), MakeColour(0, 0, 120), MakeColour(0, 0, 130),
                            MakeColour(0, 0, 140)};
    const Colour marker = MakeColour(250, 1, 1);
    Bitmap sunkPicture(40, 21), buttonPicture(76, 21);
    for (int f = 0; f < 4; ++f) {
        sunkPicture.FillRect({10 * f, 0, 10 * f + 10, 21}, sunk[f]);
        buttonPicture.FillRect({19 * f, 0, 19 * f + 19, 21}, face[f]);
        buttonPicture.SetPixel(19 * f, 0, marker);
    }
    Built b("[SunkEdge]\nImage=sunk.bmp\nLeftWidth=2\nRightWidth=2\nTopHeight=2\n"
            "BottomHeight=2\n[ComboButton]\nImage=button.bmp\n",
            {{"sunk.bmp", WriteBmp24(sunkPicture)}, {"button.bmp", WriteBmp24(buttonPicture)}});
    ASSERT_TRUE(b.ok);
    const TSkinObjects& s = b.skin;
    for (int f = 0; f < 4; ++f) {
        // Right to left: the button at the frame's left, the edge at its right.
        const int cell = 50 * f;
        EXPECT_EQ(s.SunkEdge->Image.Pixel(cell + 5, 10), face[f]) << "frame " << f + 1;
        EXPECT_EQ(s.SunkEdge->Image.Pixel(cell + 48, 10), sunk[f]) << "frame " << f + 1;
        EXPECT_EQ(s.ComboButton->Image.Pixel(cell + 1, 10), sunk[f]) << "frame " << f + 1;
        EXPECT_EQ(s.ComboButton->Image.Pixel(cell + 45, 10), face[f]) << "frame " << f + 1;
        // The second combo-button picture: the marker moves to the frame's last column.
        EXPECT_EQ(s.ComboButton->Image2.Pixel(19 * f + 18, 0), marker) << "frame " << f + 1;
        // After mirroring, the frame's first column holds the face colour, because the marker has
        // moved away.
        EXPECT_EQ(s.ComboButton->Image2.Pixel(19 * f, 0), face[f]) << "frame " << f + 1;
    }
}

// A pure red Top picture changes the tool-bar gradient's bottom to red blended toward white with
// weight 45, instead of grey blended toward the border colour.
TEST(SkinBuild, SaturatedBorderGivesALighterToolbarBottom) {
    Built b("[Personality]\nTop=top.bmp\n", {Picture("top.bmp", 9, 9, MakeColour(255, 0, 0))});
    ASSERT_TRUE(b.ok);
    const Colour top = Blend(b.sys.colours[kButtonFaceColour], 0xFFFFFF, 150);
    EXPECT_EQ(b.skin.Toolbar->Image.Pixel(0, 39),
              GradientArray(40, top, Blend(MakeColour(255, 0, 0), 0xFFFFFF, 45)).back());
    EXPECT_NE(b.skin.Toolbar->Image.Pixel(0, 39),
              GradientArray(40, top, Blend(0x808080, MakeColour(255, 0, 0), 150)).back());
}

// A second Load that is refused must leave the earlier SkinName in place and make Loaded() false.
TEST(SkinBuild, RefusedSkinKeepsThePreviousObjects) {
    Built b("[TitlebarSkin]\nSkinName=First\n", {});
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.skin.SkinName, "First");
    std::vector<uint8_t> archive = BuildSkinArchive({{"a.ini", {}}});
    archive[0] = 0x10; // version 10000
    archive[1] = 0x27;
    archive[2] = 0;
    std::string error;
    // The raw archive is LZH-encoded by hand, so the changed version word reaches the reader
    // unchanged.
    EXPECT_FALSE(b.skin.Load(LzhEncode(archive), b.sys, error));
    EXPECT_EQ(error, TSkinReader::kOlderSkinMessage);
    EXPECT_EQ(b.skin.SkinName, "First");
    EXPECT_FALSE(b.skin.Loaded());
}

namespace {

// A one-bit picture: small in the archive, four bytes a pixel decoded.
ArchiveMember OneBitPicture(const std::string& name, int w, int h) {
    // Starts from a 24-bit BMP to reuse its header bytes, then cuts it back to the headers and
    // rewrites the fields that differ.
    std::vector<uint8_t> f = WriteBmp24(Bitmap(1, 1));
    // One-bit rows padded to four bytes: 2048 pixels give 256 bytes a row.
    const uint32_t stride = ((static_cast<uint32_t>(w) + 31) / 32) * 4;
    // The 14-byte file header, the 40-byte info header and two 4-byte palette entries.
    const uint32_t offset = 14 + 40 + 8;
    f.resize(offset);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    // BMP fields: file size at 2, pixel-data offset at 10, width at 18, height at 22, bits per
    // pixel at 28 and colours used at 46. The palette follows: black, then white.
    put32(2, offset + stride * h);
    put32(10, offset);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    f[28] = 1; // bits per pixel
    put32(46, 2);
    put32(54, 0x000000);
    put32(58, 0xFFFFFF);
    // Every pixel byte is 0x5A. Its first two bits give the black and then the white pixel that
    // the sharing test reads at (0,0) and (1,0).
    f.resize(offset + stride * h, 0x5A);
    return {name, std::move(f)};
}

// Builds straight from an uncompressed archive and a parsed ini, skipping LZH packing. Build
// returns false without touching ok when the archive does not open.
struct BuiltFromArchive {
    TSkinObjects skin;
    TFixedSystemInfo sys;
    bool ok = false;
    std::string error;
    bool Build(const std::string& description, std::vector<ArchiveMember> pictures) {
        TSkinReader reader;
        if (!reader.OpenArchive(BuildSkinArchive(pictures)))
            return false;
        TQuickIni ini;
        ini.LoadFromStream({reinterpret_cast<const uint8_t*>(description.data()), description.size()});
        ok = skin.Build(ini, reader, sys, error);
        return ok;
    }
};

} // namespace

// Three Personality keys plus 23 sections give 26 objects, all naming one picture in different
// cases. DecodedPixels shows that the picture was decoded only once.
TEST(SkinBuild, EachPictureIsDecodedOnceAndSharedByItsObjects) {
    // 26 objects name one picture of 2048 x 2048 (16 MiB decoded), some with
    // capitals: decoded per object it would take over 400 MiB.
    const char* sections[] = {"GroupBoxEdge", "StatusBarEdges", "Tab.Pane", "ToolBars",
                              "Progress.Chunk", "SunkEdge", "ExtraImages", "Headerbar",
                              "MenuItem", "MenuBackground", "Scrollbar", "HorzScroll",
                              "VertScroll", "HorzScrollThumb", "VertScrollThumb",
                              "Trackbar.ThumbHorz", "Trackbar.ThumbVert", "Trackbar.ThumbLeft",
                              "Trackbar.ThumbRight", "Trackbar.ThumbUp", "Trackbar.ThumbDown",
                              "Track", "TRACKVERT"};
    std::string description = "[Personality]\nTop=big.bmp\nLeft=BIG.bmp\nTextBack=Big.bmp\n";
    for (const char* section : sections)
        description += std::string("[") + section + "]\nImage=big.bmp\n";
    BuiltFromArchive b;
    ASSERT_TRUE(b.Build(description, {OneBitPicture("big.bmp", 2048, 2048)})) << b.error;
    const TSkinObjects& s = b.skin;
    EXPECT_EQ(s.DecodedPixels, 2048 * 2048);
    EXPECT_TRUE(s.Problems.empty());
    int sharing = 0;
    // Each object must share its pixel storage with the Top picture rather than hold a copy.
    for (const TDataSkinObject* o : s.AllObjects())
        sharing += o->Image.SharesPixelsWith(s.Top->Image) ? 1 : 0;
    EXPECT_EQ(sharing, 26);
    EXPECT_EQ(s.Top->Image.Pixel(0, 0), 0u);
    EXPECT_EQ(s.Top->Image.Pixel(1, 0), MakeColour(255, 255, 255));
}

// The budget counts distinct pictures: naming the same 2048 x 2048 picture twice is accepted, but
// adding a 2049 x 2048 one is refused.
TEST(SkinBuild, SkinOverThePictureBudgetIsRefusedAndTheOldOneStays) {
    BuiltFromArchive b;
    ASSERT_TRUE(b.Build("[TitlebarSkin]\nSkinName=First\n[Headerbar]\nImage=a.bmp\n",
                        {Picture("a.bmp", 4, 4, MakeColour(1, 2, 3))}));
    // One picture of 4 Mi pixels is within the budget; a second distinct one
    // of the same size and one pixel more is not.
    const std::vector<ArchiveMember> pictures = {OneBitPicture("half.bmp", 2048, 2048),
                                                 OneBitPicture("more.bmp", 2049, 2048)};
    TSkinReader reader;
    ASSERT_TRUE(reader.OpenArchive(BuildSkinArchive(pictures)));
    struct Case {
        const char* what;
        std::string description;
        bool accepted;
    } cases[] = {
        {"one picture named twice", "[Headerbar]\nImage=half.bmp\n[MenuItem]\nImage=half.bmp\n",
         true},
        {"two pictures over the budget",
         "[TitlebarSkin]\nSkinName=Second\n[Headerbar]\nImage=half.bmp\n[MenuItem]\nImage=more.bmp\n",
         false},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty object set, so only the budget decides the result.
        BuiltFromArchive fresh;
        EXPECT_EQ(fresh.Build(c.description, pictures), c.accepted) << c.what;
    }
    TQuickIni ini;
    const std::string over = cases[1].description;
    ini.LoadFromStream({reinterpret_cast<const uint8_t*>(over.data()), over.size()});
    std::string error;
    // Refused on the loaded skin b: its old name and Headerbar picture must survive even though
    // Loaded() turns false.
    EXPECT_FALSE(b.skin.Build(ini, reader, b.sys, error));
    EXPECT_EQ(error, TSkinObjects::kTooLargeMessage);
    EXPECT_FALSE(b.skin.Loaded());
    EXPECT_EQ(b.skin.SkinName, "First");
    ASSERT_TRUE(b.skin.Headerbar);
    EXPECT_EQ(b.skin.Headerbar->Image.Pixel(0, 0), MakeColour(1, 2, 3));
}

// A name loads when it matches a member in any case and ends in a lower-case ".bmp", even when
// that is the whole name. Upper-case extensions, backslash paths, empty names and absent members
// fail. After a failure the bitmap is emptied, even though it starts 1 x 1.
TEST(SkinBuild, LoadSkinBitmapNameRules) {
    TSkinReader reader;
    ASSERT_TRUE(reader.Open(PackSkin({Picture("a.bmp", 2, 2, 0), Picture("b.BMP", 2, 2, 0),
                                      Picture(".bmp", 2, 2, 0)})));
    struct Case {
        const char* name;
        bool loads;
    };
    for (const Case& c : {Case{"a.bmp", true}, Case{"A.bmp", true}, Case{"b.BMP", false},
                          Case{"a.BMP", false}, Case{"x\\", false}, Case{"", false},
                          Case{".bmp", true}, Case{"dir\\a.bmp", false}, Case{"c.bmp", false}}) {
        Bitmap bmp(1, 1);
        EXPECT_EQ(LoadSkinBitmap(bmp, c.name, reader), c.loads) << c.name;
        EXPECT_EQ(bmp.Empty(), !c.loads) << c.name;
    }
}
