/*
 * Maps a control to the control skin it gets and to the picture frame it shows in a given state.
 * ChooseByClass walks class tests on ControlFacts in a fixed order. ChooseBySkin3rdKind turns a
 * Skin3rd kind word, found by Skin3rdKindOf, into a choice. ChooseForeign reads a foreign child
 * window's class and style bits. Each chooser sets `matched` when a rule spoke for the control,
 * even when the kind stays None. The frame functions map enabled, pressed, hot and similar flags
 * to 1-based frame numbers of the skin pictures.
 */
#include "skin/rules/ControlSkinChoice.h"

#include <cwctype>

#include "skin/data/TextCase.h"

namespace skin {

namespace {

// Builds a matched row with only kind and member set; the other flags keep their defaults unless
// the caller sets them.
SkinChoice Row(SkinKind kind, ControlMember member) {
    SkinChoice c;
    c.kind = kind;
    c.member = member;
    c.matched = true;
    return c;
}

// The comparison is exact and case-sensitive, so ChooseByClass relies on the class already being
// upper case.
bool OneOf(const std::wstring& s, std::initializer_list<const wchar_t*> names) {
    for (const wchar_t* n : names)
        if (s == n)
            return true;
    return false;
}

} // namespace

SkinChoice ChooseByClass(const ControlFacts& f) {
    const std::wstring& c = f.upperClass;
    // These classes are matched with kind None, so they keep their own look and no later row is
    // tried.
    if (OneOf(c, {L"TDBCOMBOBOXEH", L"TFRDESIGNERPAGE", L"TFRPBOX"})) {
        SkinChoice none;
        none.matched = true;
        return none;
    }
    // The tab rows apply only when the skin has tabs; without tabs such controls fall through to
    // the later rows.
    if (f.isTabControl && f.skinHasTabs)
        return Row(f.pageStyleIsTabs ? SkinKind::Tab : SkinKind::TabBtn, cmTab);
    if (c == L"TTABSET" && f.skinHasTabs)
        return Row(SkinKind::Tab31, cmTab);
    if (f.isTabSheet && f.skinHasTabs) {
        // The page takes the face colour itself, so the labels on it, which
        // paint in their parent's colour, match what the skin fills.
        SkinChoice r = Row(SkinKind::TabSheet, cmTab);
        r.useSkinColour = true;
        return r;
    }
    if (c == L"TTABBEDNOTEBOOK" && f.skinHasTabs)
        return Row(SkinKind::Tab, cmTab);
    if (f.isCheckBox)
        return Row(SkinKind::CheckBox, cmCheckBox);
    if (OneOf(c, {L"TUPDOWN", L"TSPINBUTTON"}))
        return Row(SkinKind::UpDown, cmSpin);
    if (c == L"TMEDIAPLAYER")
        return Row(SkinKind::MediaPlayer, cmButton);
    if (c == L"TDBNAVIGATOR")
        return Row(SkinKind::Box, cmPanel);
    if (OneOf(c, {L"TRZDBCHECKBOX", L"TRZCHECKBOX", L"TCXDBCHECKBOX", L"TCXCHECKBOX"}))
        return Row(SkinKind::ObjImage, cmCheckBox);
    if (OneOf(c, {L"TRZRADIOBUTTON", L"TRZDBRADIOBUTTON"}))
        return Row(SkinKind::ObjImage, cmRadioButton);
    if (f.isStatusBar)
        return Row(SkinKind::StatusBar, cmStatusBar);
    if (c == L"TTNTCOMBOBOX" || f.isComboBox)
        return Row(SkinKind::ComBox, cmCombo);
    if (OneOf(c, {L"TRICHEDIT", L"TWWDBRICHEDIT", L"TDXDBMEMO"}))
        return Row(SkinKind::Scrollbar, cmScrollbar);
    if (f.isBitButton)
        return Row(SkinKind::BitButton, cmBitBtn);
    if (f.isSpeedButton)
        return Row(SkinKind::SpeedButton, cmSpeedButton);
    if (f.isPanel)
        return Row(SkinKind::Box, cmPanel);
    if (OneOf(c, {L"TDXTREELIST", L"TDXDBTREELIST", L"TDXDBGRID"}))
        return Row(SkinKind::Scrollbar, cmScrollbar);
    if (f.isMemo)
        return Row(SkinKind::Scrollbar, cmScrollbar);
    if (f.isButton)
        return Row(SkinKind::Button, cmButton);
    if (f.isEdit)
        return Row(SkinKind::Edit, cmEdit);
    const bool dcEdit = c == L"TDCEDIT" || c == L"TDCDBEDIT";
    // An embedded form is walked and takes the skin colour, except for the two DC edit classes,
    // which are decided below by their NumButtons.
    if (f.isEmbeddedForm && !dcEdit) {
        SkinChoice r = Row(SkinKind::Box, cmNone);
        r.useSkinColour = true;
        r.walkChildren = true;
        return r;
    }
    if (dcEdit && f.numButtons == 1)
        return Row(SkinKind::ComBox, cmCombo);
    if (dcEdit && f.numButtons == 0) {
        SkinChoice r = Row(SkinKind::Edit, cmEdit);
        r.byWindow = true;
        return r;
    }
    // A DC edit whose NumButtons is neither 0 nor 1, such as the default -1, ends here unmatched,
    // like any class no row names.
    return {};
}

SkinChoice ChooseBySkin3rdKind(const std::wstring& kind, const std::wstring& lowerClass,
                               const std::wstring& kindProperty, bool skinHasTabs) {
    SkinChoice r;
    r.matched = true;
    auto set = [&](SkinKind k, ControlMember m) {
        r.kind = k;
        r.member = m;
    };
    if (kind == L"combobox" || kind == L"comboboxex")
        set(SkinKind::ComBox, cmCombo);
    else if (kind == L"edit")
        set(SkinKind::Edit, cmEdit);
    else if (kind == L"radiobutton")
        set(SkinKind::RadioButton, cmRadioButton);
    else if (kind == L"panel") {
        set(SkinKind::Box, cmPanel);
        r.setTransparent = true;
    } else if (kind == L"trackbar") {
        set(SkinKind::TrackBar, cmButton);
        r.setTransparent = true;
    } else if (kind == L"button")
        set(SkinKind::Button, cmButton);
    else if (kind == L"datetimepicker")
        set(SkinKind::DateTime, cmCombo);
    else if (kind == L"mediaplayer")
        set(SkinKind::MediaPlayer, cmButton);
    else if (kind == L"bitbtn") {
        // Only the tcxbutton class with that kind property becomes a menu button; every other
        // bitbtn gets the bitmap button skin.
        const bool dropDown =
            lowerClass == L"tcxbutton" && Lower(kindProperty) == L"cxbkdropdownbutton";
        set(dropDown ? SkinKind::MenuButton : SkinKind::BitButton, cmButton);
    } else if (kind == L"pngbitbtn") {
        set(SkinKind::BitButton, cmButton);
        r.pngGlyph = true;
    } else if (kind == L"pngspeedbutton") {
        set(SkinKind::SpeedButton, cmButton);
        r.pngGlyph = true;
    } else if (kind == L"menubtn")
        set(SkinKind::MenuButton, cmButton);
    else if (kind == L"speedbutton")
        set(SkinKind::SpeedButton, cmSpeedButton);
    else if (kind == L"tab") {
        // Without tabs in the skin a tab stays None but matched, so no class test gets it either.
        if (skinHasTabs)
            set(SkinKind::Tab, cmTab);
    } else if (kind == L"progress")
        set(SkinKind::Progress, cmProgress);
    else if (kind == L"scrollbar") {
        set(SkinKind::Scrollbar, cmScrollbar);
        r.walkChildren = true;
    } else if (kind == L"singlescrollbar")
        set(SkinKind::Scrollbar, cmScrollbar);
    else if (kind == L"embedscrollbar")
        set(SkinKind::ScControl, cmScrollbar);
    else if (kind == L"container") {
        // The kind is set directly, so the member stays cmNone.
        r.kind = SkinKind::Container;
        r.walkChildren = true;
    } else if (kind == L"groupbox")
        set(SkinKind::GroupBox, cmGroupBox);
    else if (kind == L"advpagecontrol")
        set(SkinKind::AdvPage, cmTab);
    else if (kind == L"radiogroup" || kind == L"checkgroup") {
        // The group gets the GroupBox skin and the member of its button type, while buttonKind
        // tells what each inner button gets.
        const bool radio = kind == L"radiogroup";
        set(SkinKind::GroupBox, radio ? cmRadioButton : cmCheckBox);
        r.buttonKind = radio ? SkinKind::RadioButton : SkinKind::CheckBox;
    } else if (kind == L"checkbox")
        set(SkinKind::CheckBox, cmCheckBox);
    return r;
}

std::wstring Skin3rdKindOf(const std::wstring& className, const std::wstring* lines, size_t count) {
    // Both the class name and each line are lower-cased, so "TMyEdit=Edit" matches class "tmyedit"
    // and returns "edit". The rfind at position 0 is a prefix test, and the first matching line
    // wins.
    const std::wstring prefix = Lower(className) + L"=";
    for (size_t i = 0; i < count; ++i) {
        const std::wstring lower = Lower(lines[i]);
        if (lower.rfind(prefix, 0) == 0)
            return lower.substr(prefix.size(), 50);
    }
    return {};
}

SkinChoice ChooseForeign(const std::wstring& c, uint32_t style, bool hasChild) {
    constexpr uint32_t kTabStop = 0x00010000;
    SkinChoice r;
    auto set = [&](SkinKind k, ControlMember m) {
        r.kind = k;
        r.member = m;
        r.matched = true;
    };
    if (c == L"button") {
        // The low four bits hold the button type. Group boxes, owner-drawn buttons and bit 0x80
        // are matched with kind None so they keep their look, and types not listed stay unmatched.
        const uint32_t type = style & 0x0F;
        if (type == 0x07 /*BS_GROUPBOX*/ || type == 0x0B /*BS_OWNERDRAW*/ || (style & 0x80))
            r.matched = true;
        else if (type == 0x00 || type == 0x01 || type == 0x08 /*push, default, user*/)
            set(SkinKind::Button, cmButton);
        else if (type == 0x04 || type == 0x09 /*radio, auto radio*/)
            set(SkinKind::RadioButton, cmRadioButton);
        else if (type == 0x02 || type == 0x03 || type == 0x05 || type == 0x06)
            set(SkinKind::CheckBox, cmCheckBox);
    } else if (c == L"combobox") {
        if ((style & 0x3) != 0x1 /*CBS_SIMPLE*/)
            set(SkinKind::ComBox, cmCombo);
    } else if (c == L"comboboxex32") {
        if (hasChild)
            set(SkinKind::ComBox, cmCombo);
        // byWindow is set even without a child, though in that case nothing is matched.
        r.byWindow = true; // the skin goes on the child window
    } else if (c == L"scrollbar") {
        if (!(style & kTabStop))
            set(SkinKind::Sizer, cmNone);
    } else if (c == L"#32770") {
        if (!(style & kTabStop)) {
            set(SkinKind::BoxH, cmNone);
            r.walkChildren = true;
        }
    } else if (c == L"tpanel" || c == L"ttntpanel.unicodeclass" ||
               c == L"ttntsilentpaintpanel.unicodeclass") {
        set(SkinKind::Container, cmNone);
        r.walkChildren = true;
        r.useSkinColour = true;
    } else if (c == L"tsilentpaintpanel") {
        set(SkinKind::Container, cmNone);
        r.useSkinColour = true;
    } else if (c == L"tcheckbox")
        set(SkinKind::CheckBox, cmCheckBox);
    else if (c == L"tcombobox")
        set(SkinKind::ComBox, cmCombo);
    else if (c == L"tbutton")
        set(SkinKind::Button, cmButton);
    else if (c == L"tprogressbar")
        set(SkinKind::Progress, cmNone);
    else if (c == L"msctls_progress32")
        set(SkinKind::Progress, cmProgress);
    else if (c == L"sysheader32")
        set(SkinKind::Header, cmNone);
    else if (c == L"syslistview32")
        set(SkinKind::ListView, cmScrollbar);
    else if (c == L"shelldll_defview") {
        // The file dialog's shell view: its list view is inside.
        set(SkinKind::Container, cmNone);
        r.walkChildren = true;
    } else if (c == L"systabcontrol32") {
        if (!(style & 0x2000 /*TCS_OWNERDRAWFIXED*/))
            set(SkinKind::Tab, cmTab);
    } else if (c == L"toolbarwindow32")
        set(SkinKind::BoxH, cmNone);
    else if (c == L"edit")
        set(SkinKind::Edit, cmEdit);
    else if (c == L"systreeview32")
        r.matched = true;
    return r;
}

// The checks run in priority order: disabled beats pressed, pressed beats hot, and focus or
// default shows only when none of these applies.
int ButtonFrameOf(bool enabled, bool focused, bool isDefault, bool pressed, bool hot) {
    if (!enabled)
        return 3;
    if (pressed)
        return 2;
    if (hot)
        return 4;
    return focused || isDefault ? 5 : 1;
}

int SpeedButtonFrameOf(bool enabled, bool down, bool pressed, bool hot) {
    // Later assignments win: a down button shows 2 even when disabled, and disabled overrides
    // pressed and hot.
    int frame = pressed ? 2 : hot ? 4 : 1;
    if (!enabled)
        frame = 3;
    if (down)
        frame = 2;
    return frame;
}

bool SpeedButtonShowsPicture(bool flat, int frame) {
    return !flat || frame == 2 || frame == 4;
}

int CheckBoxFrameOf(int state, bool disabled, bool indeterminate, int frameCount) {
    if (indeterminate) {
        // An indeterminate box uses 9 or 12 in a 12-frame picture and 4 otherwise, whatever the
        // state.
        if (frameCount == 12)
            return disabled ? 12 : 9;
        return 4;
    }
    // Disabled adds 2 to the state. A 12-frame picture remaps the plain numbers: checked 2 becomes
    // 5, unchecked disabled 3 becomes 4, checked disabled 4 becomes 8, and unchecked 1 stays 1.
    int n = state + (disabled ? 2 : 0);
    if (frameCount == 12) {
        if (n == 2)
            n = 5;
        else if (n == 3)
            n = 4;
        else if (n == 4)
            n = 8;
    }
    return n;
}

int RadioFrameOf(bool checked, bool disabled, int frameCount) {
    int n = (checked ? 2 : 1) + (disabled ? 2 : 0);
    // An 8-frame radio picture uses the same remap: checked and enabled gives 5, checked and
    // disabled gives 8.
    if (frameCount == 8) {
        if (n == 2)
            n = 5;
        else if (n == 3)
            n = 4;
        else if (n == 4)
            n = 8;
    }
    return n;
}

int ComboFrameOf(bool enabled, bool focused, bool pressed, bool hot) {
    if (!enabled)
        return 3;
    if (pressed)
        return 2;
    // Focus shows the hot frame.
    if (hot || focused)
        return 4;
    return 1;
}

int UpDownFrameOf(bool secondArrow, bool enabled, bool pressed, bool hot) {
    int state = 1;
    if (!enabled)
        state = 3;
    else if (pressed)
        state = 2;
    else if (hot)
        state = 4;
    // The second arrow's four frames follow the first's: a hot second arrow gives 4 + 4 = 8.
    return (secondArrow ? 4 : 0) + state;
}

bool UpDownArrowEnabled(int pos, int low, int high, bool wraps, bool increments) {
    // Wrapping keeps both arrows enabled, and an empty range (low equal to high) disables both.
    if (wraps || low == high)
        return wraps;
    // The range may run backwards: "increment" moves towards `high` either way.
    if (increments)
        return low < high ? pos < high : pos > high;
    return low < high ? pos > low : pos < low;
}

int HeaderFrameOf(bool enabled, bool pressed, bool hot) {
    if (!enabled)
        return 3;
    if (pressed)
        return 2;
    return hot ? 4 : 1;
}

int ProgressFillLength(int pos, int low, int high, int length) {
    if (high <= low || length <= 0)
        return 0;
    // Clamping keeps the fill within 0..length, and 64-bit arithmetic keeps the product from
    // overflowing: pos 30 in 0..120 over 200 pixels fills 50.
    const long long p = pos < low ? low : pos > high ? high : pos;
    return static_cast<int>((p - low) * length / (static_cast<long long>(high) - low));
}

int CheckStateFromProperties(const std::wstring& state, const std::wstring& checked) {
    if (!state.empty()) {
        const std::wstring s = Lower(state);
        // "uncheck" is tested before "check" because it contains it: "cbUnchecked" gives 1,
        // "cbChecked" 2, "cbGrayed" 4, and any other text 1.
        if (s.find(L"uncheck") != std::wstring::npos)
            return 1;
        if (s.find(L"check") != std::wstring::npos)
            return 2;
        if (s.find(L"gray") != std::wstring::npos)
            return 4;
        return 1;
    }
    // Without a State text, only a Checked text of "true", in any case, means checked.
    return Lower(checked) == L"true" ? 2 : 1;
}

} // namespace skin
