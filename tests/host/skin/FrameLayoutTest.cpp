// Frame rules shared by the window painters and the skin tools: metrics,
// border parts, caption button visibility, layout and frames, title
// placement, and the window facts they start from.
#include "skin/data/BmpFile.h"
#include "skin/data/SkinArchiveWriter.h"
#include "skin/data/SkinObjectSet.h"
#include "skin/rules/CaptionButtons.h"
#include "skin/rules/FrameMetrics.h"
#include "skin/rules/FrameWindow.h"
#include "skin/rules/TitleLayout.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace skin;

namespace {

// Tests the frame rules against a skin that is loaded the same way a real one is. TestSkin writes
// a description and small BMP pictures, packs them with PackSkin and loads them into TSkinObjects.
// FrameWindow values give the window's size, border, state and capabilities, and each test feeds
// both into the metrics, border part, caption button, title and style functions. Rectangles are
// compared as text through Show, and each frame or band of a picture has its own colour, so the
// frame chosen can be read back from one pixel.
constexpr int kW = 300, kH = 120; // the window
constexpr int kTitle = 24;        // top picture height, one frame
// TextShift puts the title 30 from the left, and half of TextShiftVert 5 is added to its top.
// TextRightClip stops the title 130 from the right edge, as the title cases show.
constexpr int kTextShift = 30, kTextShiftVert = 5, kTextRightClip = 130;

// A caption button picture of four frames, each frame one colour, so the
// frame drawn can be told from the pixels.
ArchiveMember ButtonPicture(const std::string& name, int frameWidth) {
    // Frame f covers columns f * frameWidth up to (f + 1) * frameWidth in red 10 * f, so the third
    // frame reads as red 20.
    Bitmap b(4 * frameWidth, 16);
    for (int f = 0; f < 4; ++f)
        b.FillRect({f * frameWidth, 0, (f + 1) * frameWidth, 16}, MakeColour(10 * f, 0, 0));
    return {name, WriteBmp24(b)};
}

// The left border: 4 wide, margins 4 and 4 around four middle rows of
// different colours; two frames.
ArchiveMember LeftPicture() {
    // The left half (frame 1) has grey 4-row margins around rows 4..7, coloured red 100, 130, 160
    // and 190, and the right half (frame 2) is all blue 99.
    Bitmap b(8, 12, MakeColour(20, 20, 20));
    for (int row = 0; row < 4; ++row)
        b.FillRect({0, 4 + row, 4, 5 + row}, MakeColour(100 + 30 * row, 0, 0));
    b.FillRect({4, 0, 8, 12}, MakeColour(0, 0, 99));
    return {"l.bmp", WriteBmp24(b)};
}

// A skin made through the description, so the rules read the fields the
// description's keys land in.
struct TestSkin {
    TSkinObjects skin;
    TFixedSystemInfo sys;
    bool ok = false;
    std::string error;
    explicit TestSkin(int leftStretch = 1, const std::string& extra = "") {
        // TopFrame=0 and RightFrame=1 keep those pictures whole, while LeftFrame=2 halves the
        // 8-wide left one. Each button section sets the action, alignment, position and visibility
        // codes that the caption tests check.
        const std::string ini =
            "[Personality]\nLeft=l.bmp\nRight=r.bmp\nTop=t.bmp\nBottom=b.bmp\n"
            "LeftTopHeight=4\nLeftBotHeight=4\nLeftFrame=2\nLeftStretch=" +
            std::to_string(leftStretch) +
            "\nTopFrame=0\nRightFrame=1\nBottomFrame=1\n"
            "TextShift=" +
            std::to_string(kTextShift) + "\nTextShiftVert=" + std::to_string(kTextShiftVert) +
            "\nTextRightClip=" + std::to_string(kTextRightClip) + "\n" + extra +
            "[Button.SysMenu]\nAction=3\nAlign=0\nXcoord=5\nYcoord=4\nframe=4\nButtonImage=sys."
            "bmp\n"
            "[Button.Close]\nAction=0\nAlign=1\nXcoord=30\nYcoord=3\nframe=4\nButtonImage=close."
            "bmp\n"
            "[Button.Maximize]\nAction=1\nAlign=1\nXcoord=60\nYcoord=3\nVisibility=2\nVisibility1="
            "6\n"
            "frame=4\nButtonImage=max.bmp\n"
            "[Button.Restore]\nAction=1\nAlign=1\nXcoord=60\nYcoord=3\nVisibility=1\nVisibility1="
            "6\n"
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
            {"r.bmp", WriteBmp24(Bitmap(6, 12, MakeColour(30, 30, 30)))},
            {"t.bmp", WriteBmp24(Bitmap(40, kTitle, MakeColour(40, 40, 40)))},
            {"b.bmp", WriteBmp24(Bitmap(40, 5, MakeColour(50, 50, 50)))},
            ButtonPicture("sys.bmp", 10),
            ButtonPicture("close.bmp", 20),
            ButtonPicture("max.bmp", 20),
            ButtonPicture("restore.bmp", 20),
            ButtonPicture("min.bmp", 20),
            ButtonPicture("after.bmp", 10),
            ButtonPicture("before.bmp", 10),
        };
        // ok holds Load's result and error its message, and each test asserts ok before it uses
        // the skin.
        ok = skin.Load(PackSkin(files), sys, error);
    }
    const TDataSkinSysButton& Button(const std::string& name) const {
        // Sections are named in upper case by the build.
        std::string upper = name;
        // The name is uppercased to match IDName, and an unknown name throws instead of returning
        // some other button.
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const auto& b : skin.CaptionButtons)
            if (b->IDName == upper)
                return *b;
        throw std::runtime_error("no button " + name);
    }
};

// Only the size is set to kW by kH, and every field the caller filled in is kept.
FrameWindow Window(FrameWindow w = {}) {
    w.width = kW;
    w.height = kH;
    return w;
}

std::string Show(const Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// Where each button of the test skin goes ("hidden" when not shown), as the
// painter lays out a caption.
std::string Layout(const TestSkin& t, const FrameWindow& w, const std::string& name) {
    const TDataSkinSysButton& b = t.Button(name);
    // Hidden buttons return here, so rectangles and frames are worked out only for buttons that
    // are shown.
    if (!CaptionButtonShown(b, w))
        return "hidden";
    const FrameMetrics m = FrameMetricsOf(t.skin, w);
    // The title is laid out for a text 14 wide and 10 high, because buttons with Align 2 and 3 are
    // placed from the title text's rectangle.
    const TitleLayout title = LayoutTitle(*t.skin.Title, w, m, RightButtonRoom(t.skin, w), 14, 10);
    std::string s = Show(CaptionButtonRect(b, t.skin, w, m, title.text));
    if (!CaptionButtonEnabled(b, w))
        s += " disabled";
    // The frame is the composed one for the window's active flag, so an inactive window or a
    // disabled button gets 4.
    return s + " frame " +
           std::to_string(ComposedButtonFrame(b, w.active, CaptionButtonEnabled(b, w)));
}

} // namespace

TEST(FrameLayout, MetricsFromBorderPicturesWithFrameZeroAsOne) {
    TestSkin t;
    ASSERT_TRUE(t.ok) << t.error;
    FrameWindow w = Window({.menuBarHeight = 19});
    const FrameMetrics m = FrameMetricsOf(t.skin, w);
    // Top has Frame 0: its whole height; Left two frames of 4.
    EXPECT_EQ(m.title, kTitle);
    EXPECT_EQ(m.left, 4);
    EXPECT_EQ(m.right, 6);
    EXPECT_EQ(m.bottom, 5);
    EXPECT_EQ(m.menuBar, 19);
    // A borderless window has no frame parts, and the menu bar height it was given drops to 0 as
    // well.
    w.border = BorderKind::None;
    const FrameMetrics none = FrameMetricsOf(t.skin, w);
    EXPECT_EQ(none.title + none.left + none.right + none.bottom + none.menuBar, 0);

    // The side parts take the full height, the bottom runs between them, and the top spans the
    // full width.
    EXPECT_EQ(Show(BorderPartRect(BorderSide::Left, m, kW, kH)), Show({0, 0, 4, kH}));
    EXPECT_EQ(Show(BorderPartRect(BorderSide::Right, m, kW, kH)), Show({kW - 6, 0, kW, kH}));
    EXPECT_EQ(Show(BorderPartRect(BorderSide::Bottom, m, kW, kH)), Show({4, kH - 5, kW - 6, kH}));
    EXPECT_EQ(Show(BorderPartRect(BorderSide::Top, m, kW, kH)), Show({0, 0, kW, kTitle}));
}

TEST(FrameLayout, BorderPartFrameAndMiddleStretchedOnlyForStretchOne) {
    struct Case {
        int stretch;
        bool tiled;
    };
    // The description's Stretch is kept as Tile up to 1, so 2 stretches too.
    for (const Case c : {Case{1, false}, Case{0, true}, Case{2, false}}) {
        TestSkin t(c.stretch);
        ASSERT_TRUE(t.ok) << t.error;
        // The part is 4 by 60 for an active window: the top and bottom 4 rows are margins, leaving
        // rows 4..55 for the middle.
        const Bitmap part = RenderBorderPart(*t.skin.Left, BorderSide::Left, 4, 60, true);
        // Down the middle (below the top margin, above the bottom one): how
        // often the colour changes. Stretched: the four rows once each.
        int changes = 0;
        // Starting at 5 keeps each comparison inside the middle. Four rows stretched over 52
        // change colour three times, while tiled they repeat 13 times.
        for (int y = 5; y < 60 - 4; ++y)
            changes += part.Pixel(1, y) != part.Pixel(1, y - 1);
        if (c.tiled)
            EXPECT_GT(changes, 3) << "stretch " << c.stretch;
        else
            EXPECT_EQ(changes, 3) << "stretch " << c.stretch;
        // Inactive: the second frame; a part with one frame keeps its first.
        EXPECT_EQ(RenderBorderPart(*t.skin.Left, BorderSide::Left, 4, 60, false).Pixel(1, 1),
                  MakeColour(0, 0, 99));
        // Frames count from 1, so the one-frame right part stays 1 when inactive and the two-frame
        // left part takes 2.
        EXPECT_EQ(BorderPartFrame(*t.skin.Right, false), 1);
        EXPECT_EQ(BorderPartFrame(*t.skin.Left, false), 2);
    }
}

TEST(FrameLayout, CaptionButtonsOfASkinByWindowState) {
    TestSkin t;
    ASSERT_TRUE(t.ok) << t.error;
    // Title text from TextShift, 14 wide: Align 3 counts from its right end,
    // Align 2 from its left.
    const std::string none = "hidden";
    // The title text spans 30..44, so AfterTitle (Xcoord 6, 10 wide) spans 50..60 and BeforeTitle
    // (Xcoord 2) spans 18..28. Right-aligned buttons count Xcoord from the right edge, which puts
    // the 20-wide Close at 270..290.
    const std::string sys = Show({5, 4, 15, 20}), close = Show({kW - 30, 3, kW - 10, 19}),
                      max = Show({kW - 60, 3, kW - 40, 19}), min = Show({kW - 90, 3, kW - 70, 19}),
                      after = Show({kTextShift + 14 + 6, 2, kTextShift + 14 + 16, 18}),
                      before = Show({kTextShift - 10 - 2, 2, kTextShift - 2, 18});
    struct Case {
        const char* what;
        FrameWindow window;
        std::vector<std::pair<std::string, std::string>> expected;
    };
    // Each case lists only the buttons it tests. Maximized swaps Maximize for Restore, and
    // inactive swaps AfterTitle for BeforeTitle with frame 4. Maximize is drawn disabled without a
    // maximize box or a system menu. With neither box, both buttons are hidden, and a dialog
    // border hides SysMenu.
    const std::vector<Case> cases = {
        {"normal",
         {},
         {{"Button.SysMenu", sys + " frame 1"},
          {"Button.Close", close + " frame 1"},
          {"Button.Maximize", max + " frame 1"},
          {"Button.Restore", none},
          {"Button.Minimize", min + " frame 1"},
          {"Button.AfterTitle", after + " frame 1"},
          {"Button.BeforeTitle", none}}},
        {"maximized",
         {.show = ShowState::Maximized},
         {{"Button.Maximize", none}, {"Button.Restore", max + " frame 1"}}},
        {"inactive",
         {.active = false},
         {{"Button.SysMenu", sys + " frame 4"},
          {"Button.Close", close + " frame 4"},
          {"Button.AfterTitle", none},
          {"Button.BeforeTitle", before + " frame 4"}}},
        {"no maximize box",
         {.capabilities = kCapMinimizeBox | kCapSystemMenu},
         {{"Button.Maximize", max + " disabled frame 4"}, {"Button.Minimize", min + " frame 1"}}},
        {"neither box",
         {.capabilities = kCapSystemMenu},
         {{"Button.Close", close + " frame 1"},
          {"Button.Maximize", none},
          {"Button.Minimize", none}}},
        {"no system menu",
         {.capabilities = kCapMaximizeBox | kCapMinimizeBox},
         {{"Button.Close", none},
          {"Button.Maximize", max + " disabled frame 4"},
          {"Button.SysMenu", sys + " frame 1"}}},
        {"dialog border",
         {.border = BorderKind::Dialog},
         {{"Button.SysMenu", none}, {"Button.Close", close + " frame 1"}}},
    };
    for (const Case& c : cases)
        for (const auto& [button, where] : c.expected)
            EXPECT_EQ(Layout(t, Window(c.window), button), where) << c.what << ": " << button;
}

TEST(FrameLayout, VisibilityCodes) {
    TDataSkinSysButton b("Button.X");
    b.Action = 5;
    int asked = 0, answer = 0;
    // The query counts its calls, checks that it receives the button's Action, and answers only
    // code 1500, with the value held in answer.
    const auto query = [&](int code, int action) {
        ++asked;
        EXPECT_EQ(action, 5);
        return code == 1500 ? answer : 0;
    };
    const FrameWindow plain = Window();
    const FrameWindow help = Window({.capabilities = kCapContextHelp | kCapSystemMenu});
    const FrameWindow helpAndBoxes =
        Window({.capabilities = kCapContextHelp | kCapSystemMenu | kCapMinimizeBox});
    const FrameWindow boxesNoMenu = Window({.capabilities = kCapMaximizeBox});
    const FrameWindow mdiFrame =
        Window({.mdi = MdiRole::Frame, .menuBarHeight = 19, .mdiChildMaximized = true});
    const FrameWindow mdiFrameNoBar = Window({.mdi = MdiRole::Frame, .mdiChildMaximized = true});
    const FrameWindow dialog = Window({.border = BorderKind::Dialog});
    const FrameWindow dialogClass = Window({.border = BorderKind::Dialog, .dialogClass = true});
    const FrameWindow asking = Window({.visibilityQuery = query});
    struct Case {
        int visibility, visibility1;
        const FrameWindow* window;
        bool shown;
    };
    // Each case sets both codes. An out-of-range code, -1 or 2001, hides the button in either
    // slot. Codes 6, 10 and 100 give different results as the first code than as the second on the
    // same window.
    const std::vector<Case> cases = {
        {0, 0, &plain, true},
        {5, 0, &plain, false},
        {-1, 0, &plain, false},
        {0, -1, &plain, false},
        {0, 2001, &plain, false},
        {2001, 0, &plain, false},
        {500, 1500, &plain, true},
        {201, 0, &plain, true},
        {6, 0, &boxesNoMenu, false},
        {0, 6, &boxesNoMenu, true},
        {8, 0, &plain, true},
        {0, 8, &help, false},
        {7, 0, &plain, false},
        {9, 0, &help, true},
        {10, 0, &help, true},
        {10, 0, &helpAndBoxes, false},
        {0, 10, &helpAndBoxes, true},
        {0, 10, &plain, false},
        {100, 0, &mdiFrame, true},
        {100, 100, &mdiFrame, true},
        {100, 0, &mdiFrameNoBar, false},
        {100, 0, &plain, false},
        {0, 100, &plain, true}, // the second test repeats the first
        {200, 0, &dialog, true},
        {200, 0, &dialogClass, false},
        {0, 200, &plain, false},
        {1500, 0, &plain, false},
    };
    for (const Case& c : cases) {
        b.Visibility = c.visibility;
        b.Visibility1 = c.visibility1;
        EXPECT_EQ(CaptionButtonShown(b, *c.window), c.shown)
            << "Visibility " << c.visibility << ", Visibility1 " << c.visibility1;
    }
    // Codes 1000..2000 of the first test ask the window; the second never does.
    b.Visibility = 1500;
    b.Visibility1 = 0;
    // Any answer of 1 or more shows the button, and 0 hides it.
    for (const int a : {0, 1, 7}) {
        answer = a;
        EXPECT_EQ(CaptionButtonShown(b, asking), a >= 1) << "answer " << a;
    }
    // The count is reset so the test can show that 1500 as the second code shows the button
    // without calling the query.
    asked = 0;
    b.Visibility = 0;
    b.Visibility1 = 1500;
    EXPECT_TRUE(CaptionButtonShown(b, asking));
    EXPECT_EQ(asked, 0);
}

TEST(FrameLayout, AlignTableAndRightButtonRoom) {
    TSkinObjects s;
    // Each button has three frames of 12 by 14 and Action 5, and Visibility 5 hides it, just as
    // code 5 does on a plain window above.
    auto add = [&](int align, int x, int y, int visibility = 0) -> TDataSkinSysButton& {
        auto b = std::make_unique<TDataSkinSysButton>("Button");
        b->Image = Bitmap(3 * 12, 14);
        b->Frame = 3;
        b->Action = 5;
        b->Align = align;
        b->Xcoord = x;
        b->Ycoord = y;
        b->Visibility = visibility;
        s.CaptionButtons.push_back(std::move(b));
        return *s.CaptionButtons.back();
    };
    TDataSkinSysButton& left = add(0, 7, 2);
    TDataSkinSysButton& right = add(1, 40, 3);
    add(1, 70, 3, 5); // hidden: takes no room
    TDataSkinSysButton& beforeText = add(8, 4, 1);
    TDataSkinSysButton& afterText = add(9, 4, 1);
    TDataSkinSysButton& menuBar = add(100, 20, 0, 100);
    TDataSkinSysButton& noPicture = add(1, 90, 0);
    noPicture.Image = Bitmap();

    const FrameMetrics m{.title = 22, .left = 3, .right = 5, .bottom = 4, .menuBar = 19};
    const FrameWindow w =
        Window({.mdi = MdiRole::Frame, .menuBarHeight = 19, .mdiChildMaximized = true});
    const Rect text{50, 6, 120, 16};
    // The expected room, 90, equals the Xcoord of the right-aligned button with no picture.
    EXPECT_EQ(RightButtonRoom(s, w), 90);
    // Align 0 places the 12 by 14 frame at Xcoord and Ycoord, while Align 1 counts Xcoord from the
    // window's right edge.
    EXPECT_EQ(Show(CaptionButtonRect(left, s, w, m, text)), Show({7, 2, 19, 16}));
    EXPECT_EQ(Show(CaptionButtonRect(right, s, w, m, text)), Show({kW - 40, 3, kW - 28, 17}));
    // Align 8 and 9 are placed like 2 and 3 against the given text rectangle, 4 left of 50 and 4
    // right of 120.
    EXPECT_EQ(Show(CaptionButtonRect(beforeText, s, w, m, text)),
              Show({50 - 12 - 4, 1, 50 - 4, 15}));
    EXPECT_EQ(Show(CaptionButtonRect(afterText, s, w, m, text)), Show({124, 1, 136, 15}));
    EXPECT_TRUE(CaptionButtonRect(noPicture, s, w, m, text).Empty());
    // Align 100: in the menu bar band, halves rounded toward zero.
    EXPECT_EQ(Show(CaptionButtonRect(menuBar, s, w, m, text)),
              Show({kW - 20 - 5, 22 + 2, kW - 20 - 5 + 12, 22 + 2 + 14}));
    // The menu band starts below the 22-high title, with the 14-high button (19 - 14) / 2 = 2 into
    // it. A MenuBar object's LeftWidth of 6 moves the button 6 further left.
    s.MenuBar = std::make_unique<TDataSkinObject>("MenuBar");
    s.MenuBar->LeftWidth = 6;
    EXPECT_EQ(CaptionButtonRect(menuBar, s, w, m, text).left, kW - 20 - 5 - 6);
    EXPECT_FALSE(DrawnInCaption(menuBar));
    EXPECT_TRUE(DrawnInCaption(right));

    // Giving the last button a picture and adding an Align 3 button at 120 leave the room at 90.
    noPicture.Image = Bitmap(12, 14);
    add(1, 120, 0, 0).Align = 3; // not right-aligned: no room
    EXPECT_EQ(RightButtonRoom(s, w), 90);
}

TEST(FrameLayout, ButtonFramesComposedAndAlone) {
    TDataSkinSysButton four("four"), two("two"), bar("bar");
    four.Frame = 4;
    two.Frame = 2;
    bar.Frame = 4;
    // Visibility 100 matches the menu-band button above, and it changes the hot frame of the lone
    // button.
    bar.Visibility = 100;
    struct Case {
        const TDataSkinSysButton* button;
        bool active, enabled;
        int composed;
        ButtonState state;
        int alone;
    };
    // Composed: a four-frame button is 1, or 4 when inactive or disabled, and a two-frame button
    // is always 1. Alone: 1 normal, 2 pressed, 3 hot and 4 disabled, except that Visibility 100
    // makes hot 4.
    const std::vector<Case> cases = {
        {&four, true, true, 1, kButtonPressed, 2},  {&four, true, true, 1, kButtonHot, 3},
        {&four, false, true, 4, kButtonNormal, 1},  {&four, true, false, 4, kButtonHot, 4},
        {&two, false, false, 1, kButtonPressed, 1}, {&two, true, true, 1, kButtonHot, 1},
        {&two, true, false, 1, kButtonNormal, 1},   {&bar, true, true, 1, kButtonHot, 4},
        {&bar, true, true, 1, kButtonPressed, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComposedButtonFrame(*c.button, c.active, c.enabled), c.composed)
            << c.button->IDName << " active " << c.active << " enabled " << c.enabled;
        EXPECT_EQ(AloneButtonFrame(*c.button, c.state, c.enabled), c.alone)
            << c.button->IDName << " state " << c.state << " enabled " << c.enabled;
    }
    // The picture of a frame: frames side by side.
    TestSkin t;
    ASSERT_TRUE(t.ok) << t.error;
    // Frame 3 of Close is columns 40..59 of its picture, the band ButtonPicture fills with red 20.
    const Bitmap third = CaptionButtonPicture(t.Button("Button.Close"), 3);
    EXPECT_EQ(third.Width(), 20);
    EXPECT_EQ(third.Pixel(0, 0), MakeColour(20, 0, 0));
    EXPECT_EQ(third.Pixel(19, 15), MakeColour(20, 0, 0));
}

TEST(FrameLayout, TitlePlacement) {
    // Caption from left border 4 to kW - 6; text 40 wide, 10 high.
    const FrameMetrics m{.title = kTitle, .left = 4, .right = 6};
    // (24 - 10) / 2 = 7 centres the 10-high text, and half of TextShiftVert 5 adds 2, giving 9.
    const int top = (kTitle - 10) / 2 + kTextShiftVert / 2;
    struct Case {
        const char* what;
        int alignment;
        FrameWindow window;
        int room;
        int backLeft, backRight; // TXTBackleft, TXTBackRight
        int textWidth;
        Rect back; // expected, top and bottom of the caption
        Rect text;
    };
    // The caption runs from the left border at 4 to kW - 6 = 294, a width of 290, so centre is 4 +
    // (290 - 40) / 2 = 129.
    const int centre = 4 + (kW - 10 - 40) / 2;
    // The text is centred to the left of the 100-wide room and then moved 10 right: 4 + 78 + 10 =
    // 92.
    const int rtlCentre = 4 + (kW - 100 - 4 - 40) / 2 + 10;
    const FrameWindow ltr{}, dialog{.border = BorderKind::Dialog}, popup{.popup = true},
        rtl{.rightToLeft = true}, rtlDialog{.border = BorderKind::Dialog, .rightToLeft = true};
    // clang-format off
    const std::vector<Case> cases = {
        {"left", 0, ltr, 0, 0, 0, 40, {30, 0, 70, kTitle}, {30, top, 70, top + 10}},
        {"centred", 1, ltr, 0, 0, 0, 40, {centre, 0, centre + 40, kTitle}, {centre, top, centre + 40, top + 10}},
        {"right", 2, ltr, 0, 0, 0, 40, {kW - 170, 0, kW - 130, kTitle}, {kW - 170, top, kW - 130, top + 10}},
        {"long title cut at TextRightClip", 0, ltr, 0, 0, 0, 400, {30, 0, kW - 130, kTitle}, {30, top, kW - 130, top + 10}},
        {"back margins widen and inset", 0, ltr, 0, 5, 7, 40, {30, 0, 82, kTitle}, {35, top, 75, top + 10}},
        {"dialog: no icon, 16 further left", 0, dialog, 0, 0, 0, 40, {14, 0, 54, kTitle}, {14, top, 54, top + 10}},
        {"dialog centred: no shift", 1, dialog, 0, 0, 0, 40, {centre, 0, centre + 40, kTitle}, {centre, top, centre + 40, top + 10}},
        {"popup: against the right buttons", 0, popup, 100, 0, 0, 400, {30, 0, kW - 105, kTitle}, {30, top, kW - 105, top + 10}},
        {"popup with little room: cut at the window's edge", 0, popup, 5, 0, 0, 400, {30, 0, kW, kTitle}, {30, top, kW, top + 10}},
        {"rtl 0: against the room, 10 right", 0, rtl, 100, 0, 0, 40, {170, 0, 210, kTitle}, {170, top, 210, top + 10}},
        {"rtl 1: centred left of the room", 1, rtl, 100, 0, 0, 40, {rtlCentre, 0, rtlCentre + 40, kTitle}, {rtlCentre, top, rtlCentre + 40, top + 10}},
        {"rtl 2: at TextShift, 10 right", 2, rtl, 100, 0, 0, 40, {40, 0, 80, kTitle}, {40, top, 80, top + 10}},
        {"rtl, no room left: TextShift", 0, rtl, 100, 0, 0, 250, {40, 0, 290, kTitle}, {40, top, 290, top + 10}},
        {"rtl: not over the right border", 2, rtl, 0, 0, 0, 400, {40, 0, kW - 6, kTitle}, {40, top, kW - 6, top + 10}},
        {"rtl dialog: no shift", 2, rtlDialog, 100, 0, 0, 40, {40, 0, 80, kTitle}, {40, top, 80, top + 10}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each case fills the title fields that TextShift, TextShiftVert and TextRightClip load
        // into, together with its alignment and back margins.
        TDataSkinTitle t("Title");
        t.LeftWidth = kTextShift;
        t.TopHeight = kTextShiftVert;
        t.RightWidth = kTextRightClip;
        t.TextAlignment = c.alignment;
        t.TXTBackleft = c.backLeft;
        t.TXTBackRight = c.backRight;
        const TitleLayout l = LayoutTitle(t, Window(c.window), m, c.room, c.textWidth, 10);
        EXPECT_EQ(Show(l.back), Show(c.back)) << c.what;
        EXPECT_EQ(Show(l.text), Show(c.text)) << c.what;
    }
}

TEST(FrameLayout, TitleShiftVertHalvedTowardZero) {
    TDataSkinTitle t("Title");
    const FrameMetrics m{.title = 25};
    // An 11-high text in a 25-high title has top 7. Half of 5 adds 2 and half of -5 takes away 2,
    // rounding toward zero both ways.
    for (const auto& [shift, top] : {std::pair{5, 7 + 2}, {-5, 7 - 2}, {0, 7}}) {
        t.TopHeight = shift;
        EXPECT_EQ(LayoutTitle(t, Window(), m, 0, 20, 11).text.top, top)
            << "TextShiftVert " << shift;
    }
}

TEST(FrameLayout, WindowFactsFromStyleWords) {
    constexpr uint32_t caption = 0x00C00000, thick = 0x00040000, sysMenu = 0x00080000,
                       minBox = 0x00020000, maxBox = 0x00010000, modal = 0x80;
    struct Case {
        uint32_t style, exStyle;
        bool dialogClass;
        BorderKind kind;
    };
    // A caption with a thick frame is sizeable, and without one it is single. A border bit without
    // the full caption gives None. The modal-frame bit, extended style 1 or the dialog class each
    // make a dialog, but the dialog class with no style bits gives None.
    const std::vector<Case> kinds = {
        {caption | thick, 0, false, BorderKind::Sizeable},
        {caption, 0, false, BorderKind::Single},
        {0x00800000 | thick, 0, false, BorderKind::None}, // border without title bar
        {caption | modal, 0, false, BorderKind::Dialog},
        {caption | thick, 1, false, BorderKind::Dialog},
        {caption | thick, 0, true, BorderKind::Dialog},
        {0, 0, true, BorderKind::None},
    };
    for (const Case& c : kinds)
        EXPECT_EQ(BorderKindOf(c.style, c.exStyle, c.dialogClass), c.kind)
            << std::hex << c.style << " " << c.exStyle << " " << c.dialogClass;

    // Extended style 0x400 adds context help. With both booleans true the system menu is granted
    // without any style bit, and a caption alone grants nothing.
    EXPECT_EQ(CapabilitiesOf(sysMenu | minBox | maxBox, 0x400, false, false),
              kCapMaximizeBox | kCapMinimizeBox | kCapContextHelp | kCapSystemMenu);
    EXPECT_EQ(CapabilitiesOf(0, 0, true, true), kCapSystemMenu | kCapKeepSystemMenuStyle);
    EXPECT_EQ(CapabilitiesOf(caption, 0, false, false), 0u);

    // Show commands 2, 6 and 7 all minimize, and both 1 and 9 give Normal.
    for (const auto& [command, state] : {std::pair{1u, ShowState::Normal},
                                         {3u, ShowState::Maximized},
                                         {2u, ShowState::Minimized},
                                         {6u, ShowState::Minimized},
                                         {7u, ShowState::Minimized},
                                         {9u, ShowState::Normal}})
        EXPECT_EQ(ShowStateOf(command), state) << "show command " << command;
}

// What the platform greys in a window's system menu, by style.
TEST(FrameLayout, SystemCommandsOfferedByStyle) {
    constexpr uint32_t caption = 0x00C00000, sysMenu = 0x00080000, thick = 0x00040000,
                       minBox = 0x00020000, maxBox = 0x00010000, minimized = 0x20000000,
                       maximized = 0x01000000, noClose = 0x200;
    constexpr unsigned size = 0xF000, move = 0xF010, minimize = 0xF020, maximize = 0xF030,
                       close = 0xF060, restore = 0xF120, other = 0xF200;
    struct Case {
        const char* name;
        uint32_t style, classStyle;
        bool itemEnabled;
        // size, move, minimize, maximize, restore, close, other
        bool want[7];
    };
    const uint32_t normal = caption | sysMenu;
    // Size needs a thick frame and a window that is neither minimized nor maximized, and move is
    // off only when maximized. Minimize and maximize need their box and are off in their own
    // state, and restore is on only when minimized or maximized. Close is off for a class without
    // close, and itemEnabled false turns off close and the other command but not size or move.
    const Case cases[] = {
        {"fixed, no boxes", normal, 0, true, {false, true, false, false, false, true, true}},
        {"fixed with boxes",
         normal | minBox | maxBox,
         0,
         true,
         {false, true, true, true, false, true, true}},
        {"sizeable",
         normal | thick | minBox | maxBox,
         0,
         true,
         {true, true, true, true, false, true, true}},
        {"sizeable, maximized",
         normal | thick | minBox | maxBox | maximized,
         0,
         true,
         {false, false, true, false, true, true, true}},
        {"sizeable, minimized",
         normal | thick | minBox | maxBox | minimized,
         0,
         true,
         {false, true, false, true, true, true, true}},
        {"class without close",
         normal | thick,
         noClose,
         true,
         {true, true, false, false, false, false, true}},
        {"items greyed by the program",
         normal | thick,
         0,
         false,
         {true, true, false, false, false, false, false}},
    };
    // Every command is sent with 2 in its low bits, so only the upper bits can select it.
    const unsigned commands[] = {size, move, minimize, maximize, restore, close, other};
    for (const Case& c : cases)
        for (size_t i = 0; i < 7; ++i)
            EXPECT_EQ(SystemCommandEnabled(commands[i] | 2, c.style, c.classStyle, c.itemEnabled),
                      c.want[i])
                << c.name << ", command " << std::hex << commands[i];
}

TEST(FrameLayout, HintByAction) {
    // Converting to std::wstring compares text, and actions outside the groups listed, such as 3,
    // 4 and 100, give an empty string.
    const std::vector<std::pair<int, std::wstring>> cases = {
        {0, L"Close"},    {9, L"Close"},     {62, L"Close"},   {1, L"Maximize"},  {22, L"Maximize"},
        {2, L"Minimize"}, {23, L"Minimize"}, {7, L"Minimize"}, {60, L"Minimize"}, {8, L"Restore"},
        {61, L"Restore"}, {3, L""},          {4, L""},         {100, L""},
    };
    for (const auto& [action, text] : cases)
        EXPECT_EQ(std::wstring(CaptionButtonHint(action)), text) << "Action " << action;
}
