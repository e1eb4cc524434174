// Which control skin a control gets, and which frame of a skin picture a
// control shows in a state. Rules only: no window is needed, so the
// painters, the tools and the tests share them.
#pragma once

#include <cstdint>
#include <string>

namespace skin {

// The control skins; None means the control keeps its own look.
enum class SkinKind {
    None,
    Tab,
    TabBtn,
    Tab31,
    TabSheet,
    CheckBox,
    RadioButton,
    UpDown,
    MediaPlayer,
    Box,
    BoxH,
    ObjImage,
    StatusBar,
    ComBox,
    Scrollbar,
    BitButton,
    Button,
    Edit,
    SpeedButton,
    MenuButton,
    TrackBar,
    DateTime,
    Progress,
    ScControl,
    GroupBox,
    AdvPage,
    Sizer,
    Header,
    ListView,
    Container, // no skin of its own; its controls are walked
};

// The SkinControls member a row needs; numbered as TSkinControlType.
enum ControlMember : int {
    cmNone = -1,
    cmCombo = 5,
    cmCheckBox = 6,
    cmRadioButton = 7,
    cmProgress = 8,
    cmScrollbar = 9,
    cmEdit = 10,
    cmButton = 11,
    cmBitBtn = 12,
    cmSpeedButton = 13,
    cmSpin = 14,
    cmPanel = 15,
    cmGroupBox = 16,
    cmStatusBar = 17,
    cmTab = 18,
    cmTrackBar = 19,
};

struct SkinChoice {
    SkinKind kind = SkinKind::None;
    ControlMember member = cmNone;
    bool walkChildren = false;   // the control's own controls are walked too
    bool useSkinColour = false;  // the control takes the skin's face colour
    bool setTransparent = false; // "Transparent" := "True" before attaching
    bool byWindow = false;       // attached by window handle
    bool pngGlyph = false;       // the glyph comes from "PngImage"
    // A radio or check group: the group gets `kind`, each button `buttonKind`.
    SkinKind buttonKind = SkinKind::None;
    bool matched = false; // a row (or a Skin3rd line) spoke for the control
};

// What the class tests of a program control look at.
struct ControlFacts {
    std::wstring upperClass; // class name in upper case
    bool isTabControl = false;
    bool pageStyleIsTabs = true; // "Style" of a page control is "tsTabs"
    bool isTabSheet = false;
    bool isCheckBox = false;
    bool isStatusBar = false;
    bool isComboBox = false;
    bool isBitButton = false;
    bool isPanel = false;
    bool isMemo = false;
    bool isButton = false;
    bool isSpeedButton = false; // a tool button without a window
    bool isEdit = false;
    bool isEmbeddedForm = false;
    long numButtons = -1; // "NumButtons"
    bool skinHasTabs = false;
};

// Class tests of program controls, in order; the first matching row wins.
SkinChoice ChooseByClass(const ControlFacts& facts);

// A Skin3rd kind word (lower case). `matched` is true for every kind, also
// for "nil" or an unknown word: such a control gets no class tests.
SkinChoice ChooseBySkin3rdKind(const std::wstring& kind, const std::wstring& lowerClass,
                               const std::wstring& kindProperty, bool skinHasTabs);

// The Skin3rd kind of a class: the text after "=" of the first line that
// begins with the class name and "=" (case-insensitive), at most 50
// characters; empty when no line names the class.
std::wstring Skin3rdKindOf(const std::wstring& className, const std::wstring* lines, size_t count);

// A child window of a foreign dialog. `lowerClass` in lower case.
SkinChoice ChooseForeign(const std::wstring& lowerClass, uint32_t style, bool hasChild);

// Frame of the Buttons picture: 1 normal, 2 pressed, 3 disabled, 4 hot,
// 5 focused or default.
int ButtonFrameOf(bool enabled, bool focused, bool isDefault, bool pressed, bool hot);

// Frame of the Buttons picture for a tool button without a window: a down
// button shows pressed even when disabled, and it never shows focus.
int SpeedButtonFrameOf(bool enabled, bool down, bool pressed, bool hot);

// A flat tool button shows the Buttons picture only pressed or hot.
bool SpeedButtonShowsPicture(bool flat, int frame);

// Frame of an up-down arrow in the UpDown pictures: the first arrow (up or
// left) uses 1 to 4, the second 5 to 8, each normal, pressed, disabled, hot.
int UpDownFrameOf(bool secondArrow, bool enabled, bool pressed, bool hot);

// Whether an up-down arrow can still move the position: without wrapping
// the arrow that would step past the end of the range is greyed.
bool UpDownArrowEnabled(int pos, int low, int high, bool wraps, bool increments);

// Frame of a Headerbar item: 1 normal, 2 pressed, 3 disabled, 4 hot.
int HeaderFrameOf(bool enabled, bool pressed, bool hot);

// The filled part of a progress bar of `length` pixels, the position kept
// within the range; an empty or inverted range fills nothing.
int ProgressFillLength(int pos, int low, int high, int length);

// Check-box picture frame. `state`: 1 unchecked, 2 checked, 4 grayed.
int CheckBoxFrameOf(int state, bool disabled, bool indeterminate, int frameCount);
int RadioFrameOf(bool checked, bool disabled, int frameCount);

// Drop-down button frame of a combo box.
int ComboFrameOf(bool enabled, bool focused, bool pressed, bool hot);

// The check-box state of a program control from its "State" or "Checked"
// property texts (empty when the property is missing).
int CheckStateFromProperties(const std::wstring& state, const std::wstring& checked);

} // namespace skin
