/*
 * Wraps the system's STATIC, EDIT, BUTTON and COMBOBOX classes and the program's own memo class as
 * TWinControl subclasses. Each control describes its window in CreateParams and copies state set
 * before the window existed into the new window in CreateWindowHandle. It reacts in WndProc to
 * CN_COMMAND, the WM_COMMAND notification the parent reflects back to the child it concerns.
 * Fields such as readOnly_, checked_, items_ and itemIndex_ hold the state, so setters work with
 * or without a handle. TMemoLines reads lines through edit messages when the memo has a window and
 * by splitting the stored text when it has none. TComboBox sets settingText_ around its own text
 * changes so that they are not taken for typing.
 */
#include "ui/StdCtrls.h"

#include <cwctype>

#include "ui/Handles.h"
#include "ui/MemoBox.h"
#include "ui/Properties.h"
#include "ui/WindowClass.h"

// ---- TLabel ----

TLabel::TLabel(TComponent* AOwner) : TWinControl(AOwner) {}

void TLabel::GetProperties(TPropList& props) {
    TWinControl::GetProperties(props);
    // The setter only stores the flag and does not call AdjustSize, so turning AutoSize on takes
    // effect at the next text, font or scale change.
    props.Boolean(L"AutoSize", [this] { return AutoSize; }, [this](bool v) { AutoSize = v; });
    // The background is always the parent's colour.
    props.Boolean(L"Transparent", [] { return true; });
}

void TLabel::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    // SS_NOTIFY makes the static send STN_CLICKED, which WndProc turns into Click.
    // SS_LEFTNOWORDWRAP keeps the text on one line, which matches AdjustSize measuring a single
    // line.
    p.SystemClass = L"STATIC";
    p.Style |= SS_LEFTNOWORDWRAP | SS_NOTIFY;
}

// AdjustSize returns early while there is no handle, so the first sizing happens here, as soon as
// the window exists.
void TLabel::CreateWindowHandle() { AdjustSize(); }

void TLabel::SetText(const std::wstring& text) {
    TWinControl::SetText(text);
    // This runs after the base SetText, so the measurement reads the new Text().
    AdjustSize();
    // The parent's colour shows through: repaint it under the old text too.
    if (Parent() && HandleAllocated()) {
        // This is the label's rectangle in the parent's coordinates as AdjustSize has just left
        // it.
        RECT r{left_, top_, left_ + width_, top_ + height_};
        InvalidateRect(Parent()->Handle(), &r, TRUE);
    }
}

void TLabel::ChangeScale(int m, int d) {
    TWinControl::ChangeScale(m, d);
    // This runs after the base scaling so the extent is measured in the scaled font.
    AdjustSize();
}

void TLabel::FontChanged() {
    TWinControl::FontChanged();
    // This is remeasured after the base has applied the new font.
    AdjustSize();
}

// An empty text is measured as one space, so the label keeps one line's height while its width
// becomes 0. For example, an extent of 28 with overhang 0 and an average character width of 7
// gives a width of 35 and the height of the extent. Position is kept; only width and height
// change.
void TLabel::AdjustSize() {
    if (!AutoSize || !HandleAllocated())
        return;
    ui::WindowDC dc(Handle());
    // The label's font is selected into the window's DC so the extent and metrics come from that
    // font and not the DC's default.
    ui::SelectObjectScope font(dc.get(), Font().Handle());
    std::wstring t = Text();
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), t.empty() ? L" " : t.c_str(),
                          t.empty() ? 1 : static_cast<int>(t.size()), &size);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc.get(), &tm);
    // Some room beyond the measured extent: text renderers differ by a few
    // pixels from the measurement, and a cut-off last glyph reads wrong.
    SetBounds(left_, top_, t.empty() ? 0 : size.cx + tm.tmOverhang + tm.tmAveCharWidth, size.cy);
}

// This answers the control-colour message. Text takes the font colour, the text background is not
// filled, and the returned brush, the parent's or the label's own when there is no parent, paints
// the background.
LRESULT TLabel::ColorMessage(HDC dc) {
    SetTextColor(dc, ColorToRGB(Font().Color()));
    SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<LRESULT>(Parent() ? Parent()->Brush() : Brush());
}

void TLabel::WndProc(TMessage& msg) {
    // STN_CLICKED arrives as a reflected CN_COMMAND. It runs Click and goes no further.
    if (msg.Msg == CN_COMMAND && HIWORD(msg.WParam) == STN_CLICKED) {
        Click();
        return;
    }
    TWinControl::WndProc(msg);
}

// ---- TCustomEdit, TEdit ----

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    // The background is the system window colour, as for a text field, and not the parent's
    // colour.
    color_ = clWindow;
    SetTabStop(true);
}

void TCustomEdit::GetProperties(TPropList& props) {
    TWinControl::GetProperties(props);
    props.Boolean(L"ReadOnly", [this] { return readOnly_; },
                  [this](bool v) { SetReadOnly(v); });
}

void TCustomEdit::SetReadOnly(bool readOnly) {
    // The stored value lets a setting made before the window exists reach it later through
    // CreateWindowHandle.
    readOnly_ = readOnly;
    if (HandleAllocated())
        SendMessageW(Handle(), EM_SETREADONLY, readOnly, 0);
}

void TCustomEdit::SelectAll() {
    if (HandleAllocated())
        SendMessageW(Handle(), EM_SETSEL, 0, -1);
}

void TCustomEdit::CreateWindowHandle() {
    // This applies a ReadOnly set before the window existed. Only true needs sending.
    if (readOnly_)
        SendMessageW(Handle(), EM_SETREADONLY, TRUE, 0);
}

void TCustomEdit::WndProc(TMessage& msg) {
    switch (msg.Msg) {
    // Every reflected command stops here. Only EN_CHANGE runs OnChange.
    case CN_COMMAND:
        if (HIWORD(msg.WParam) == EN_CHANGE && OnChange)
            OnChange(this);
        return;
    case WM_GETDLGCODE:
        // Tab moves to the next control, also out of a multi-line box.
        TWinControl::WndProc(msg);
        // The base answer is computed first and then the tab bit is cleared, so dialog navigation
        // takes the Tab key.
        msg.Result &= ~static_cast<LRESULT>(DLGC_WANTTAB);
        return;
    default:
        break;
    }
    TWinControl::WndProc(msg);
}

TEdit::TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TEdit::CreateParams(TCreateParams& p) {
    TCustomEdit::CreateParams(p);
    p.SystemClass = L"EDIT";
    // ES_AUTOHSCROLL scrolls text wider than the box instead of refusing further typing.
    p.Style |= ES_AUTOHSCROLL;
    p.ExStyle |= WS_EX_CLIENTEDGE;
}

// ---- TMemo ----

TMemo::TMemo(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TMemo::CreateParams(TCreateParams& p) {
    TCustomEdit::CreateParams(p);
    // This box is not the system EDIT class but answers the same EM_ messages that TCustomEdit and
    // TMemoLines send.
    p.SystemClass = ui::MemoBoxClass();
    p.Style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | WS_VSCROLL |
               WS_HSCROLL | ES_NOHIDESEL;
    p.ExStyle |= WS_EX_CLIENTEDGE;
}

void TMemo::CreateWindowHandle() {
    TCustomEdit::CreateWindowHandle();
    // The default limit (32K characters) would stop a long scan listing.
    SendMessageW(Handle(), EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
    // Only a margin other than the default 2 is sent. A margin scaled before the window existed is
    // applied here, for example ChangeScale(144, 96) turns 2 into 3, ApplyMargin does nothing
    // then, and this call sends 3.
    if (margin_ != 2)
        ApplyMargin();
}

void TMemo::ChangeScale(int m, int d) {
    // MulDiv multiplies before dividing and rounds, so 2 at 144/96 gives 3. Each call scales the
    // current value, so successive scale changes compound.
    margin_ = MulDiv(margin_, m, d);
    ApplyMargin();
    TCustomEdit::ChangeScale(m, d);
}

void TMemo::ApplyMargin() {
    if (HandleAllocated())
        SendMessageW(Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                     MAKELPARAM(margin_, margin_));
}

void TMemo::Append(const std::wstring& text) {
    if (!HandleAllocated()) {
        // Without a window the text is appended to the stored text_.
        text_ += text;
        return;
    }
    // At the end, the user's selection and view left alone.
    SendMessageW(Handle(), ui::MM_APPEND, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

namespace {
// Only CR LF separates lines. A trailing break adds no empty entry, so "a\r\nb\r\n" gives
// {"a","b"}, "a\r\n\r\nb" gives {"a","","b"}, and an empty text gives no entries.
std::vector<std::wstring> SplitLines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}
} // namespace

// Clearing is setting the text to empty.
void TMemoLines::Clear() { memo_.SetText(L""); }

// The code decides whether the new line needs a break before it or after it. Text "a\r\n" ends in
// an empty line, so "b\r\n" is appended. Text "a" ends in a non-empty line, so "\r\nb" is
// appended. Either way the line count grows by one.
void TMemoLines::Add(const std::wstring& line) {
    bool endsWithBreak;
    if (memo_.HandleAllocated()) {
        HWND h = memo_.Handle();
        auto count = SendMessageW(h, EM_GETLINECOUNT, 0, 0);
        // EM_LINELENGTH takes a character index, not a line number, so the last line's first
        // character index is looked up first.
        auto lastStart = SendMessageW(h, EM_LINEINDEX, static_cast<WPARAM>(count - 1), 0);
        endsWithBreak = SendMessageW(h, EM_LINELENGTH, static_cast<WPARAM>(lastStart), 0) == 0;
    } else {
        std::wstring t = memo_.Text();
        // Without a window the stored text is checked directly. An empty text counts as ending
        // with a break.
        endsWithBreak = t.empty() || t.ends_with(L"\r\n");
    }
    memo_.Append(endsWithBreak ? line + L"\r\n" : L"\r\n" + line);
}

void TMemoLines::AddQuietly(const std::wstring& line) {
    // With no window there is no picture to hold back, so this is a plain Add.
    if (!memo_.HandleAllocated()) {
        Add(line);
        return;
    }
    // The box keeps its picture (and its bars) until Repaint; one with the
    // focus or the capture shows every change as it comes.
    HWND h = memo_.Handle();
    SendMessageW(h, ui::MM_QUIET, TRUE, 0);
    struct Back {
        HWND h;
        // The destructor turns quiet mode off on every way out of this function, an exception from
        // Add included, so the box is not left quiet.
        ~Back() { SendMessageW(h, ui::MM_QUIET, FALSE, 0); }
    } back{h};
    Add(line);
}

void TMemoLines::Repaint(bool now) {
    if (memo_.HandleAllocated())
        RedrawWindow(memo_.Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | (now ? RDW_UPDATENOW : 0));
}

int TMemoLines::Count() const {
    if (memo_.HandleAllocated()) {
        HWND h = memo_.Handle();
        auto count = SendMessageW(h, EM_GETLINECOUNT, 0, 0);
        auto lastStart = SendMessageW(h, EM_LINEINDEX, static_cast<WPARAM>(count - 1), 0);
        // The empty line after a trailing break is not counted. For "a\r\nb\r\n" the box reports 3
        // lines, the last of length 0, so 2 is returned, the same as SplitLines. An empty box
        // reports one empty line, which gives 0.
        if (SendMessageW(h, EM_LINELENGTH, static_cast<WPARAM>(lastStart), 0) == 0)
            --count;
        return static_cast<int>(count);
    }
    return static_cast<int>(SplitLines(memo_.Text()).size());
}

std::wstring TMemoLines::operator[](int index) const {
    // An index outside 0 to Count()-1 gives an empty string.
    if (index < 0 || index >= Count())
        return {};
    if (memo_.HandleAllocated()) {
        HWND h = memo_.Handle();
        const auto start = SendMessageW(h, EM_LINEINDEX, static_cast<WPARAM>(index), 0);
        const auto length = SendMessageW(h, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
        // The first word of the buffer holds the length as one 16-bit character. A line of 0xFFFF
        // characters or more cannot be described that way and is read from the split text instead.
        if (length < 0xFFFF) {
            // EM_GETLINE reads the room left in the buffer from its first word.
            std::wstring line(static_cast<size_t>(std::max<LRESULT>(length, 1)), L'\0');
            line[0] = static_cast<wchar_t>(length);
            const auto got =
                SendMessageW(h, EM_GETLINE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(line.data()));
            // EM_GETLINE returns the number of characters copied and writes no terminator, so the
            // string is cut to that count.
            line.resize(static_cast<size_t>(std::max<LRESULT>(got, 0)));
            return line;
        }
    }
    // This is reached with no window, or for a very long line.
    return SplitLines(memo_.Text())[static_cast<size_t>(index)];
}

std::wstring TMemoLines::Text() const { return memo_.Text(); }

void TMemoLines::SetText(const std::wstring& text) { memo_.SetText(text); }

// ---- TButton, TBitBtn ----

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) { SetTabStop(true); }

void TButton::GetProperties(TPropList& props) {
    TWinControl::GetProperties(props);
    // No button of this program is a default or cancel button.
    props.Boolean(L"Default", [] { return false; });
    props.Boolean(L"Cancel", [] { return false; });
}

void TButton::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    p.SystemClass = L"BUTTON";
    p.Style |= BS_PUSHBUTTON;
}

void TButton::WndProc(TMessage& msg) {
    switch (msg.Msg) {
    case CN_COMMAND:
        // Every reflected command stops here. BN_CLICKED runs Click.
        if (HIWORD(msg.WParam) == BN_CLICKED)
            Click();
        return;
    case CM_DIALOGKEY:
        // Return on the focused button presses it.
        if (msg.WParam == VK_RETURN && Focused()) {
            Click();
            msg.Result = 1;
        }
        return;
    default:
        break;
    }
    TWinControl::WndProc(msg);
}

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {}

void TBitBtn::GetProperties(TPropList& props) {
    TButton::GetProperties(props);
    // The glyph-button settings this program's buttons have: text only.
    props.Enumeration(L"Kind", {L"bkCustom"}, [] { return 0L; });
    props.Enumeration(L"Layout", {L"blGlyphLeft", L"blGlyphRight", L"blGlyphTop", L"blGlyphBottom"},
                      [] { return 0L; });
    props.Ordinal(L"Margin", [] { return -1L; });
    props.Ordinal(L"Spacing", [] { return 4L; });
    props.Ordinal(L"NumGlyphs", [] { return 1L; });
    props.Object(L"Glyph", []() -> TObject* { return nullptr; });
    // No image list either, and none is flat or held down.
    props.Object(L"Images", []() -> TObject* { return nullptr; });
    props.Ordinal(L"ImageIndex", [] { return -1L; });
    props.Ordinal(L"DisabledIndex", [] { return -1L; });
    props.Boolean(L"Flat", [] { return false; });
    props.Boolean(L"Down", [] { return false; });
}

// ---- TCheckBox ----

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) { SetTabStop(true); }

void TCheckBox::GetProperties(TPropList& props) {
    TWinControl::GetProperties(props);
    // The setter goes through SetChecked so the window state and OnClick follow the property.
    props.Boolean(L"Checked", [this] { return checked_; }, [this](bool v) { SetChecked(v); });
    // This is a fixed index 1, taRightJustify.
    props.Enumeration(L"Alignment", {L"taLeftJustify", L"taRightJustify"}, [] { return 1L; });
}

void TCheckBox::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    p.SystemClass = L"BUTTON";
    p.Style |= BS_CHECKBOX; // not automatic: SetChecked is the one place the state changes
}

void TCheckBox::CreateWindowHandle() {
    // This copies the stored state into the new window.
    SendMessageW(Handle(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TCheckBox::SetChecked(bool checked) {
    // Setting the state it already has returns without Click, so OnClick runs only on a real
    // change.
    if (checked_ == checked)
        return;
    checked_ = checked;
    if (HandleAllocated())
        SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    // Click runs after the field and the window are updated, so a handler reads the new Checked.
    Click();
}

void TCheckBox::WndProc(TMessage& msg) {
    if (msg.Msg == CN_COMMAND) {
        if (HIWORD(msg.WParam) == BN_CLICKED)
            SetChecked(!checked_);
        return;
    }
    TWinControl::WndProc(msg);
}

// This is the same answer as TLabel's: font colour, transparent text background, and the parent's
// brush when there is one.
LRESULT TCheckBox::ColorMessage(HDC dc) {
    SetTextColor(dc, ColorToRGB(Font().Color()));
    SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<LRESULT>(Parent() ? Parent()->Brush() : Brush());
}

// ---- TComboBox ----

TComboBox::TComboBox(TComponent* AOwner) : TWinControl(AOwner) {
    // The background is the system window colour, as for a text field.
    color_ = clWindow;
    SetTabStop(true);
}

void TComboBox::GetProperties(TPropList& props) {
    TWinControl::GetProperties(props);
    props.Enumeration(L"Style", {L"csDropDown", L"csSimple", L"csDropDownList"},
                      [this] { return DropDownList ? 2L : 0L; });
    props.Ordinal(L"ItemIndex", [this] { return static_cast<long>(ItemIndex()); },
                  [this](long v) { SetItemIndex(static_cast<int>(v)); });
}

void TComboBox::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    p.SystemClass = L"COMBOBOX";
    // The conditional binds below |, so the editable style gets CBS_DROPDOWN | CBS_AUTOHSCROLL and
    // the list style gets CBS_DROPDOWNLIST alone. WS_VSCROLL goes to both.
    p.Style |= (DropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN | CBS_AUTOHSCROLL) | WS_VSCROLL;
}

// The window height includes room for the dropped list, 8 rows of 16 pixels plus 2. A height of 21
// gives 21 + 128 + 2 = 151.
int TComboBox::WindowHeight(int height) const { return height + 8 * 16 + 2; }

void TComboBox::CreateWindowHandle() {
    HWND h = Handle();
    // Items added before the window existed go in first, so itemIndex_ can select among them.
    for (auto& item : items_)
        SendMessageW(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    // Any CBN_EDITCHANGE that arrives while this flag is set is skipped by OnNotification, so
    // setup does not run OnChange.
    settingText_ = true;
    if (itemIndex_ >= 0)
        SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(itemIndex_), 0);
    else
        SetWindowTextW(h, text_.c_str());
    settingText_ = false;
}

void TComboBox::SetText(const std::wstring& text) {
    settingText_ = true;
    TWinControl::SetText(text);
    settingText_ = false;
}

void TComboBox::ClearItems() {
    items_.clear();
    itemIndex_ = -1;
    if (HandleAllocated()) {
        // The text is read before CB_RESETCONTENT and written back after it, so clearing the list
        // keeps what is shown.
        std::wstring text = Text();
        settingText_ = true;
        SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
        SetWindowTextW(Handle(), text.c_str()); // the typed text stays
        settingText_ = false;
    }
}

void TComboBox::AddItem(const std::wstring& item) {
    // The style sets no sort flag, so the window's list keeps the order of items_ and indexes
    // match.
    items_.push_back(item);
    if (HandleAllocated())
        SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

int TComboBox::IndexOfItem(const std::wstring& item) const {
    // CompareStringW with NORM_IGNORECASE compares case-insensitively under the user's locale. The
    // first match wins.
    for (size_t i = 0; i < items_.size(); ++i)
        if (CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, items_[i].c_str(), -1,
                           item.c_str(), -1) == CSTR_EQUAL)
            return static_cast<int>(i);
    return -1;
}

int TComboBox::ItemIndex() const {
    // With a window this is the window's current selection, CB_ERR (-1) when none. Without one it
    // is the stored value.
    if (HandleAllocated())
        return static_cast<int>(
            SendMessageW(const_cast<TComboBox*>(this)->Handle(), CB_GETCURSEL, 0, 0));
    return itemIndex_;
}

void TComboBox::SetItemIndex(int index) {
    // The value is stored for a window made later. With a window, index -1 clears the selection.
    itemIndex_ = index;
    if (HandleAllocated()) {
        settingText_ = true;
        SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        settingText_ = false;
    }
}

bool TComboBox::DroppedDown() {
    // Without a window this is false.
    return HandleAllocated() && SendMessageW(Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TComboBox::WndProc(TMessage& msg) {
    Route route = Route::PassOn;
    switch (msg.Msg) {
    // The combo's own edit part and list send these colour messages here, to their parent.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        route = OnPartColour(reinterpret_cast<HDC>(msg.WParam), reinterpret_cast<HWND>(msg.LParam),
                             msg.Result);
        break;
    case CN_COMMAND:
        // Every CN_COMMAND is answered by OnNotification and is not passed on.
        route = OnNotification(HIWORD(msg.WParam));
        break;
    default:
        break;
    }
    if (route == Route::PassOn)
        TWinControl::WndProc(msg);
}

// The edit part and the open list are the box's own windows, no controls of
// ours: they take the box's colours, as a text box does (in a dark look the
// box is dark, not a white field beside it).
Route TComboBox::OnPartColour(HDC dc, HWND part, LRESULT& result) {
    // A part that is one of the framework's controls keeps its own colouring. Only the box's
    // system-made parts get the box's colours.
    if (ui::FindControl(part))
        return Route::PassOn;
    result = ColorMessage(dc);
    return Route::Handled;
}

Route TComboBox::OnNotification(WORD code) {
    switch (code) {
    case CBN_EDITCHANGE:
        // Typing runs OnChange. Text set by this class with settingText_ raised does not.
        if (!settingText_ && OnChange)
            OnChange(this);
        break;
    case CBN_SELCHANGE:
        OnSelectionChange();
        break;
    case CBN_CLOSEUP:
        if (OnCloseUp)
            OnCloseUp(this);
        break;
    case CBN_SETFOCUS:
        // Clicking into the edit part focuses it without a WM_SETFOCUS here.
        NotifyFocus();
        break;
    default:
        break;
    }
    return Route::Handled;
}

// The edit part takes the picked item's text only after this notification;
// give it now so OnChange reads the new text.
void TComboBox::OnSelectionChange() {
    const int index = static_cast<int>(SendMessageW(Handle(), CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL gives -1 when nothing is selected. Then no text is written and only OnChange
    // runs.
    if (index >= 0 && index < static_cast<int>(items_.size())) {
        // The flag keeps the edit change caused by this SetWindowTextW from running OnChange a
        // second time.
        settingText_ = true;
        SetWindowTextW(Handle(), items_[static_cast<size_t>(index)].c_str());
        settingText_ = false;
    }
    if (OnChange)
        OnChange(this);
}
