// The choice of a control skin by class tests, Skin3rd kinds and foreign
// window classes; the frame numbers of buttons, check boxes and radio
// buttons; the bitmap-button layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skin/rules/ButtonLayout.h"
#include "skin/rules/ControlSkinChoice.h"

using namespace skin;

namespace {

// Checks the rules that pick a control's skin and its frames, table by table. Facts builds
// ControlFacts with the upper-case class name and a skin that has a Tabs object, and each case
// then sets the flags of its class and compares the chosen SkinKind and ControlMember. Other tests
// cover Skin3rd lines that assign a kind to each class, foreign windows chosen by window class and
// style word, frame numbers picked from control state, and where a bitmap button places its glyph
// and text.
ControlFacts Facts(const std::wstring& cls) {
    ControlFacts f;
    f.upperClass = cls;
    f.skinHasTabs = true;
    return f;
}

} // namespace

TEST(ControlSkinChoice, ClassTestsInOrder) {
    struct Case {
        const char* what;
        ControlFacts facts;
        SkinKind kind;
        ControlMember member;
    };
    std::vector<Case> cases;
    auto add = [&](const char* what, ControlFacts f, SkinKind k, ControlMember m) {
        cases.push_back({what, f, k, m});
    };
    // TBITBTN also sets isButton yet must give BitButton, so the bitmap-button test has to come
    // before the push-button test, just as the memo test must come before the edit test.
    ControlFacts f = Facts(L"TBITBTN");
    f.isBitButton = f.isButton = true; // a bitmap button is also a push button
    add("bitmap button", f, SkinKind::BitButton, cmBitBtn);
    f = Facts(L"TSPEEDBUTTON");
    f.isSpeedButton = true;
    add("speed button", f, SkinKind::SpeedButton, cmSpeedButton);
    f = Facts(L"TMEMO");
    f.isMemo = f.isEdit = true; // a memo is also an edit box
    add("memo", f, SkinKind::Scrollbar, cmScrollbar);
    f = Facts(L"TPAGECONTROL");
    f.isTabControl = true;
    add("page control", f, SkinKind::Tab, cmTab);
    // These are the page control's facts with only pageStyleIsTabs cleared, which turns Tab into
    // TabBtn.
    f.pageStyleIsTabs = false;
    add("button-style page control", f, SkinKind::TabBtn, cmTab);
    f = Facts(L"TPAGECONTROL");
    f.isTabControl = true;
    // If the skin has no Tabs object, a page control gets no skin at all.
    f.skinHasTabs = false;
    add("page control without Tabs object", f, SkinKind::None, cmNone);
    f = Facts(L"TTABSHEET");
    f.isTabSheet = true;
    add("tab sheet", f, SkinKind::TabSheet, cmTab);
    f = Facts(L"TCHECKBOX");
    f.isCheckBox = true;
    add("check box", f, SkinKind::CheckBox, cmCheckBox);
    f = Facts(L"TSTATUSBAR");
    f.isStatusBar = true;
    add("status bar", f, SkinKind::StatusBar, cmStatusBar);
    f = Facts(L"TCOMBOBOX");
    f.isComboBox = true;
    add("combo box", f, SkinKind::ComBox, cmCombo);
    f = Facts(L"TPANEL");
    f.isPanel = true;
    add("panel", f, SkinKind::Box, cmPanel);
    f = Facts(L"TBUTTON");
    f.isButton = true;
    add("push button", f, SkinKind::Button, cmButton);
    f = Facts(L"TEDIT");
    f.isEdit = true;
    add("edit", f, SkinKind::Edit, cmEdit);
    // Rich edit and up-down set no flags, so these two are recognised by class name alone.
    add("rich edit by name", Facts(L"TRICHEDIT"), SkinKind::Scrollbar, cmScrollbar);
    add("spin by name", Facts(L"TUPDOWN"), SkinKind::UpDown, cmSpin);
    // The isComboBox flag is set, yet None is expected, so the excluded name must be checked
    // before the flag.
    f = Facts(L"TDBCOMBOBOXEH");
    f.isComboBox = true;
    add("excluded class", f, SkinKind::None, cmNone);
    add("label", Facts(L"TLABEL"), SkinKind::None, cmNone);
    // With one button TDCEDIT is skinned as a combo box. TDCDBEDIT with none is expected below to
    // get byWindow.
    f = Facts(L"TDCEDIT");
    f.numButtons = 1;
    add("dc edit with a button", f, SkinKind::ComBox, cmCombo);
    for (const Case& c : cases) {
        const SkinChoice r = ChooseByClass(c.facts);
        EXPECT_EQ(r.kind, c.kind) << c.what;
        EXPECT_EQ(r.member, c.member) << c.what;
    }
    // An embedded form is a Box that uses the skin colour and walks its children, and a tab sheet
    // uses the skin colour too.
    f = Facts(L"TFORM3");
    f.isEmbeddedForm = true;
    const SkinChoice embedded = ChooseByClass(f);
    EXPECT_EQ(embedded.kind, SkinKind::Box);
    EXPECT_TRUE(embedded.useSkinColour && embedded.walkChildren);
    f = Facts(L"TTABSHEET");
    f.isTabSheet = true;
    EXPECT_TRUE(ChooseByClass(f).useSkinColour);
    f = Facts(L"TDCDBEDIT");
    f.numButtons = 0;
    EXPECT_TRUE(ChooseByClass(f).byWindow);
}

TEST(ControlSkinChoice, Skin3rdLinesAndKinds) {
    // The fourth line begins with the name looked up but names another class, and the last line
    // has a 60-character kind.
    const std::vector<std::wstring> lines = {L"TAdvMemo=ScrollBar", L"TFancy=nil", L"TAdvMemo=Edit",
                                             L"TAdvMemoX=button",
                                             L"TLong=" + std::wstring(60, L'x')};
    // The name matches regardless of case and the first matching line wins (ScrollBar, not Edit).
    // The kind comes back in lower case.
    EXPECT_EQ(Skin3rdKindOf(L"tadvmemo", lines.data(), lines.size()), L"scrollbar");
    EXPECT_EQ(Skin3rdKindOf(L"TFancy", lines.data(), lines.size()), L"nil");
    // A prefix of a listed class does not match, and a long kind is cut to 50 characters.
    EXPECT_EQ(Skin3rdKindOf(L"TAdv", lines.data(), lines.size()), L"");
    EXPECT_EQ(Skin3rdKindOf(L"TLong", lines.data(), lines.size()).size(), 50u);

    struct Case {
        const wchar_t* kind;
        SkinKind skin;
        ControlMember member;
    } cases[] = {
        {L"combobox", SkinKind::ComBox, cmCombo},
        {L"edit", SkinKind::Edit, cmEdit},
        {L"bitbtn", SkinKind::BitButton, cmButton},
        {L"speedbutton", SkinKind::SpeedButton, cmSpeedButton},
        {L"checkgroup", SkinKind::GroupBox, cmCheckBox},
        {L"nil", SkinKind::None, cmNone},
        {L"whatever", SkinKind::None, cmNone},
        {L"tab", SkinKind::Tab, cmTab},
    };
    for (const Case& c : cases) {
        // matched is expected even for nil and an unknown kind, both of which give None.
        const SkinChoice r = ChooseBySkin3rdKind(c.kind, L"tx", L"", true);
        EXPECT_TRUE(r.matched) << "a listed class never reaches the class tests";
        EXPECT_EQ(r.kind, c.skin);
        EXPECT_EQ(r.member, c.member);
    }
    // The same bitbtn kind gives MenuButton for class tcxbutton with the third argument
    // cxbkDropDownButton.
    EXPECT_EQ(ChooseBySkin3rdKind(L"bitbtn", L"tcxbutton", L"cxbkDropDownButton", true).kind,
              SkinKind::MenuButton);
    // When the last argument is false, tab gives None, where the table above gets Tab with true.
    EXPECT_EQ(ChooseBySkin3rdKind(L"tab", L"tx", L"", false).kind, SkinKind::None);
    // radiogroup sets the kind of its buttons rather than its own.
    EXPECT_EQ(ChooseBySkin3rdKind(L"radiogroup", L"tx", L"", true).buttonKind,
              SkinKind::RadioButton);
    EXPECT_TRUE(ChooseBySkin3rdKind(L"panel", L"tx", L"", true).setTransparent);
}

TEST(ControlSkinChoice, ForeignWindowsByClassAndStyle) {
    // With the tab-stop bit set, a scroll bar that is otherwise a Sizer is left unskinned.
    constexpr uint32_t kTabStop = 0x00010000;
    struct Case {
        const wchar_t* cls;
        uint32_t style;
        SkinKind kind;
    } cases[] = {
        {L"button", 0x0 /*push*/, SkinKind::Button},
        {L"button", 0x1 /*default push*/, SkinKind::Button},
        {L"button", 0x9 /*auto radio*/, SkinKind::RadioButton},
        {L"button", 0x3 /*auto check*/, SkinKind::CheckBox},
        {L"button", 0x6 /*auto three-state*/, SkinKind::CheckBox},
        {L"button", 0x7 /*group box*/, SkinKind::None},
        {L"button", 0xB /*owner-drawn*/, SkinKind::None},
        {L"button", 0x80, SkinKind::None},
        {L"combobox", 0x2 /*drop-down*/, SkinKind::ComBox},
        {L"combobox", 0x1 /*simple*/, SkinKind::None},
        {L"edit", 0, SkinKind::Edit},
        {L"scrollbar", 0, SkinKind::Sizer},
        {L"scrollbar", kTabStop, SkinKind::None},
        {L"#32770", 0, SkinKind::BoxH},
        {L"systabcontrol32", 0, SkinKind::Tab},
        {L"systabcontrol32", 0x2000, SkinKind::None},
        {L"systreeview32", 0, SkinKind::None},
        {L"static", 0, SkinKind::None},
        {L"msctls_progress32", 0, SkinKind::Progress},
        {L"sysheader32", 0, SkinKind::Header},
        {L"syslistview32", 0, SkinKind::ListView},
        {L"shelldll_defview", 0, SkinKind::Container},
    };
    // Buttons are chosen by the low style bits. Push, default push, radio and both check box types
    // are skinned. Group box, owner-drawn and 0x80 are not, even though 0x80 leaves the type bits
    // at push.
    for (const Case& c : cases)
        EXPECT_EQ(ChooseForeign(c.cls, c.style, false).kind, c.kind) << c.cls << " " << c.style;
    // The third argument changes some results: the dialog class then walks its children, and
    // comboboxex32 goes from None to byWindow.
    EXPECT_TRUE(ChooseForeign(L"#32770", 0, true).walkChildren);
    EXPECT_EQ(ChooseForeign(L"comboboxex32", 0, false).kind, SkinKind::None);
    EXPECT_TRUE(ChooseForeign(L"comboboxex32", 0, true).byWindow);
    EXPECT_TRUE(ChooseForeign(L"shelldll_defview", 0, false).walkChildren);
    // A list view's kind is ListView, yet its member is cmScrollbar.
    EXPECT_EQ(ChooseForeign(L"syslistview32", 0, false).member, cmScrollbar);
}

TEST(ControlSkinFrames, UpDownHeaderAndProgress) {
    struct UpDown {
        bool second, enabled, pressed, hot;
        int frame;
    } upDowns[] = {
        {false, true, false, false, 1}, {false, true, true, true, 2},
        {false, false, true, true, 3},  {false, true, false, true, 4},
        {true, true, false, false, 5},  {true, true, true, false, 6},
        {true, false, false, false, 7}, {true, true, false, true, 8},
    };
    // Frames 1 to 4 are the first arrow's normal, pressed, disabled and hot, and the second arrow
    // adds 4. Pressed needs no hot (6), and disabled wins over pressed and hot (3).
    for (const UpDown& c : upDowns)
        EXPECT_EQ(UpDownFrameOf(c.second, c.enabled, c.pressed, c.hot), c.frame)
            << c.second << c.enabled << c.pressed << c.hot;

    struct Arrow {
        int pos, low, high;
        bool wraps, increments, enabled;
    } arrows[] = {
        {5, 0, 10, false, true, true},   {10, 0, 10, false, true, false},
        {0, 0, 10, false, false, false}, {0, 0, 10, false, true, true},
        {10, 0, 10, true, true, true},   {0, 10, 0, false, true, false}, // backwards range
        {10, 10, 0, false, true, true},  {10, 10, 0, false, false, false},
        {3, 3, 3, false, true, false},
    };
    // An arrow is off when pos already sits at the end it moves toward (high for increments, low
    // for decrements) unless the range wraps. With low 10 and high 0, pos 0 is that high end, so
    // increments are off.
    for (const Arrow& c : arrows)
        EXPECT_EQ(UpDownArrowEnabled(c.pos, c.low, c.high, c.wraps, c.increments), c.enabled)
            << c.pos << " in " << c.low << ".." << c.high << " inc " << c.increments;

    // When the first argument is false the frame is 3, even with the other two true.
    EXPECT_EQ(HeaderFrameOf(true, false, false), 1);
    EXPECT_EQ(HeaderFrameOf(true, true, true), 2);
    EXPECT_EQ(HeaderFrameOf(false, true, true), 3);
    EXPECT_EQ(HeaderFrameOf(true, false, true), 4);

    struct Fill {
        int pos, low, high, length, filled;
    } fills[] = {
        {0, 0, 100, 200, 0},     {50, 0, 100, 200, 100},
        {100, 0, 100, 200, 200}, {150, 0, 100, 200, 200},
        {-5, 0, 100, 200, 0},    {5, 5, 5, 200, 0},
        {1, 0, 3, 100, 33},      {2000000000, -2000000000, 2000000000, 400, 400},
    };
    // Expected fills follow length * (pos - low) / (high - low), truncated and kept within
    // 0..length. For example, 1 of 0..3 over 100 gives 33, and an empty range gives 0. The last
    // range spans 4,000,000,000, more than a 32-bit int holds, and still gives 400.
    for (const Fill& c : fills)
        EXPECT_EQ(ProgressFillLength(c.pos, c.low, c.high, c.length), c.filled)
            << c.pos << " in " << c.low << ".." << c.high;
}

TEST(ControlSkinFrames, ButtonsCheckBoxesRadiosAndCombos) {
    // enabled, focused, default, pressed, hot -> frame
    EXPECT_EQ(ButtonFrameOf(true, false, false, false, false), 1);
    // A disabled button is 3 whatever else is set, and focus or default gives 5. Hot without press
    // gives 4 even on a default button, and pressed with hot gives 2.
    EXPECT_EQ(ButtonFrameOf(true, true, false, false, false), 5);
    EXPECT_EQ(ButtonFrameOf(true, false, true, false, false), 5);
    EXPECT_EQ(ButtonFrameOf(true, true, false, true, true), 2);
    EXPECT_EQ(ButtonFrameOf(true, true, true, false, true), 4);
    EXPECT_EQ(ButtonFrameOf(false, false, true, false, false), 3) << "disabled default";
    EXPECT_EQ(ButtonFrameOf(false, true, true, true, true), 3);

    // state, disabled, indeterminate, frames -> frame
    EXPECT_EQ(CheckBoxFrameOf(1, false, false, 12), 1);
    // With 12 frames each state has a block of four: unchecked 1..4, checked 5..8 and
    // indeterminate 9..12, with disabled on the block's last frame. With 4 frames, checked is 2,
    // and both disabled checked and indeterminate fall on 4.
    EXPECT_EQ(CheckBoxFrameOf(2, false, false, 12), 5);
    EXPECT_EQ(CheckBoxFrameOf(1, true, false, 12), 4);
    EXPECT_EQ(CheckBoxFrameOf(2, true, false, 12), 8);
    EXPECT_EQ(CheckBoxFrameOf(1, false, true, 12), 9);
    EXPECT_EQ(CheckBoxFrameOf(1, true, true, 12), 12);
    EXPECT_EQ(CheckBoxFrameOf(2, false, false, 4), 2);
    EXPECT_EQ(CheckBoxFrameOf(2, true, false, 4), 4);
    EXPECT_EQ(CheckBoxFrameOf(1, false, true, 4), 4);

    // Radio frames use blocks of four, checked starting at 5 with disabled last, and with 4 frames
    // checked is 2.
    EXPECT_EQ(RadioFrameOf(false, false, 8), 1);
    EXPECT_EQ(RadioFrameOf(true, false, 8), 5);
    EXPECT_EQ(RadioFrameOf(false, true, 8), 4);
    EXPECT_EQ(RadioFrameOf(true, true, 8), 8);
    EXPECT_EQ(RadioFrameOf(true, false, 4), 2);

    // Combo frames are 1 normal, 4 hot, 2 with the middle flags and hot set, and 3 disabled.
    EXPECT_EQ(ComboFrameOf(true, false, false, false), 1);
    EXPECT_EQ(ComboFrameOf(true, false, false, true), 4);
    EXPECT_EQ(ComboFrameOf(true, true, true, true), 2);
    EXPECT_EQ(ComboFrameOf(false, true, true, true), 3);

    // enabled, down, pressed, hot -> frame: down wins over disabled
    EXPECT_EQ(SpeedButtonFrameOf(true, false, false, false), 1);
    EXPECT_EQ(SpeedButtonFrameOf(true, false, true, true), 2);
    EXPECT_EQ(SpeedButtonFrameOf(true, false, false, true), 4);
    EXPECT_EQ(SpeedButtonFrameOf(false, false, true, true), 3);
    EXPECT_EQ(SpeedButtonFrameOf(true, true, false, true), 2);
    EXPECT_EQ(SpeedButtonFrameOf(false, true, false, false), 2) << "disabled and down";
    // When the first argument is false the picture shows on every frame, and when it is true only
    // on frames 2 and 4.
    for (int frame = 1; frame <= 5; ++frame) {
        EXPECT_TRUE(SpeedButtonShowsPicture(false, frame)) << frame;
        EXPECT_EQ(SpeedButtonShowsPicture(true, frame), frame == 2 || frame == 4) << frame;
    }

    // The state text gives 1, 2 or 4, with cbGrayed 4 and not 3. With it empty, the checked text
    // gives 2 for true and 1 for false.
    EXPECT_EQ(CheckStateFromProperties(L"cbUnchecked", L""), 1);
    EXPECT_EQ(CheckStateFromProperties(L"cbChecked", L""), 2);
    EXPECT_EQ(CheckStateFromProperties(L"cbGrayed", L""), 4);
    EXPECT_EQ(CheckStateFromProperties(L"", L"true"), 2);
    EXPECT_EQ(CheckStateFromProperties(L"", L"false"), 1);
}

TEST(BitButtonLayout, GlyphAndTextPlacement) {
    ButtonLayoutInput in;
    in.clientWidth = 100;
    in.clientHeight = 20;
    in.textWidth = 40;
    in.textHeight = 13;
    // Text only: spacing drops to 0 and the text is centred.
    ButtonLayoutResult r = LayOutBitButton(in);
    // The 7 spare rows give 4, so the odd row goes above the text.
    EXPECT_EQ(r.textX, 30);
    EXPECT_EQ(r.textY, 4);
    // Glyph 16x16 left, spacing 4: margin (100 - 60) / 2 = 20.
    in.glyphWidth = in.glyphHeight = 16;
    // Glyph, spacing and text form one block of 16 + 4 + 40 = 60, and the glyph is centred
    // vertically at (20 - 16) / 2.
    r = LayOutBitButton(in);
    EXPECT_EQ(r.glyphX, 20);
    EXPECT_EQ(r.textX, 40);
    EXPECT_EQ(r.glyphY, 2);
    // Spacing -1: margin = spacing = (100 - 56) / 3 = 14.
    in.spacing = -1;
    // The three equal gaps (before the glyph, between, after the text) take 44 / 3, truncated to
    // 14.
    r = LayOutBitButton(in);
    EXPECT_EQ(r.glyphX, 14);
    EXPECT_EQ(r.textX, 14 + 16 + 14);
    // Margin 5, left-aligned, spacing -1: spacing (100 - 5 - 16 - 40) / 2 = 19.
    in.margin = 5;
    in.alignCentre = false;
    r = LayOutBitButton(in);
    EXPECT_EQ(r.glyphX, 5);
    EXPECT_EQ(r.textX, 5 + 16 + 19);
    // Right layout mirrors it.
    in.layout = GlyphLayout::Right;
    // The glyph sits 5 in from the right edge, at 79, and the text ends 19 left of it, starting at
    // 20.
    r = LayOutBitButton(in);
    EXPECT_EQ(r.glyphX, 100 - 5 - 16);
    EXPECT_EQ(r.textX, r.glyphX - 19 - 40);
    // Top layout: vertical extents.
    in = {};
    in.clientWidth = 60;
    in.clientHeight = 60;
    in.glyphWidth = in.glyphHeight = 16;
    in.textWidth = 30;
    in.textHeight = 13;
    in.layout = GlyphLayout::Top;
    r = LayOutBitButton(in);
    EXPECT_EQ(r.glyphY, (60 - (16 + 4 + 13)) / 2);
    EXPECT_EQ(r.textY, r.glyphY + 16 + 4);
    EXPECT_EQ(r.glyphX, 22);
    EXPECT_EQ(r.textX, 15);
}
