// Push buttons, bitmap buttons, check boxes and radio buttons drawn from the
// skin's Buttons picture. The skin decides the pressed look; the click stays
// the control's.
#include <windowsx.h>

#include <algorithm>

#include "skin/data/BitmapOps.h"
#include "skin/data/NineSlice.h"
#include "skin/data/SkinObjects.h"
#include "skin/data/TextCase.h"
#include "skin/paint/WinSubClassKinds.h"
#include "skin/rules/ButtonLayout.h"
#include "ui/Handles.h"
#include "ui/Properties.h"

namespace skin {

namespace {

// "||" in a caption is a line break.
std::wstring WithLineBreaks(std::wstring s) {
    // Each "||" becomes "\r\n", also two characters, and the search goes on two past it, so the
    // inserted break is never searched again. For example, "a||||b" gives "a\r\n\r\nb", and
    // "a|||b" gives "a\r\n|b".
    for (size_t at = s.find(L"||"); at != std::wstring::npos; at = s.find(L"||", at + 2))
        s.replace(at, 2, L"\r\n");
    return s;
}

// Timer 1 of a button's own window: the skin stops it and keeps its ticks
// from the control.
constexpr UINT_PTR kButtonTimer = 1;

// Builds the GDI colour from the skin colour's three channels.
COLORREF Ref(Colour c) {
    return RGB(RedOf(c), GreenOf(c), BlueOf(c));
}

// Text drawing state of a memory DC, put back on leaving.
class TextScope {
  public:
    // saved_ is built before this body runs, so the DC state it keeps is the one from before the
    // font, colour and background mode below are set.
    TextScope(HDC dc, HFONT font, COLORREF colour) : saved_(dc) {
        SelectObject(dc, font);
        SetTextColor(dc, colour);
        SetBkMode(dc, TRANSPARENT);
    }

  private:
    ui::SavedDC saved_;
};

} // namespace

// ---------------------------------------------------------------------------
// TSkinButton

void TSkinButton::ReadFlags() {
    // A class name starting with "trz" or "tel", in any case, marks the special kind; rfind at
    // position 0 tests only the start. A program control is judged by its class, a foreign window
    // by the class name kept for it.
    const std::wstring cls = Lower(control_ ? control_->ClassName() : className_);
    specialKind_ = cls.rfind(L"trz", 0) == 0 || cls.rfind(L"tel", 0) == 0;
    // The parent shows through when the program button carries kTransparentTag or the skin sets
    // xoTransparent; data_ is read here, so it must already be set.
    transparent_ =
        (control_ && control_->Tag == kTransparentTag) || data_->Options.Has(xoTransparent);
}

void TSkinButton::InitControl(TWinControl* control, TWinSkinForm* formSkin, TSkinData* data,
                              bool useSkinColour) {
    // ReadFlags reads control_, className_ and data_, so it runs only after the base
    // initialisation.
    TSkinControl::InitControl(control, formSkin, data, useSkinColour);
    ReadFlags();
}

void TSkinButton::InitWindow(HWND window, TSkinData* data, TWinSkinForm* formSkin) {
    TSkinControl::InitWindow(window, data, formSkin);
    ReadFlags();
}

// The press is answered here and not passed on, so the platform never draws its own pushed look;
// because the control does not see the press, focus is moved by hand. The release goes on to the
// control and is seen again in AfterMessage.
Route TSkinButton::BeforeMessage(TMessage& msg) {
    switch (msg.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (GetFocus() != window_)
            SetFocus(window_);
        // The pressed look is painted at once instead of waiting for the next WM_PAINT.
        SetPressed(true);
        PaintNow();
        return Route::Handled;
    case WM_TIMER:
        // The control never gets these ticks; the timer is stopped on the first one.
        KillTimer(window_, kButtonTimer);
        return Route::Handled;
    case WM_PAINT:
        PaintMessage(msg);
        return Route::Handled;
    case WM_ERASEBKGND:
        // A result of 1 reports the background as erased; the skin paints the whole face, so
        // erasing first would only flicker.
        msg.Result = 1;
        return Route::Handled;
    default:
        return TSkinControl::BeforeMessage(msg);
    }
}

void TSkinButton::AfterMessage(TMessage& msg) {
    switch (msg.Msg) {
    case WM_MOUSEMOVE:
        OnMouseMove();
        break;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        break;
    case WM_LBUTTONUP:
        OnLeftButtonUp();
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
        OnKey(static_cast<UINT>(msg.WParam), msg.Msg == WM_KEYDOWN);
        break;
    case WM_KILLFOCUS:
        OnKillFocus();
        break;
    case WM_SETTEXT:
    case WM_SETFOCUS:
    case WM_ENABLE:
    case BM_SETSTYLE: // the dialog moves the default look; the platform drew it
    case BM_SETSTATE: // the platform painted its own look in these
        PaintNow();
        break;
    // These two messages get a Repaint, not the immediate PaintNow that the messages above use.
    case CM_DIALOGKEY:
    case CM_FOCUSCHANGED:
        Repaint();
        break;
    default:
        TSkinControl::AfterMessage(msg);
        break;
    }
}

void TSkinButton::OnMouseMove() {
    // A disabled button never turns hot. EnterHot is true only when the state changes, so the
    // button repaints once on entering, not on every move.
    if (!(Style() & WS_DISABLED) && EnterHot())
        Repaint();
}

void TSkinButton::OnMouseLeave() {
    // A press dragged off the button is dropped too, so a later release over it does not click.
    SetHot(false);
    SetPressed(false);
    Repaint();
}

// A press that ends over the button clicks it: the control's Click, or the
// command a dialog's button sends its parent.
void TSkinButton::OnLeftButtonUp() {
    // Only a release that ends a press the skin saw clicks: if the mouse left in between, or the
    // press came through BM_SETSTATE alone, SetPressed(false) reports no change and nothing is
    // sent.
    if (!SetPressed(false))
        return;
    Repaint();
    if (control_) {
        control_->Click();
        return;
    }
    // Buttons of class "tbutton" or "TButton" send id 0, others their dialog ID. The high word of
    // wParam stays 0, which is BN_CLICKED, and the command is posted, not sent.
    const WPARAM id = className_ == L"tbutton" || className_ == L"TButton"
                          ? 0
                          : static_cast<WPARAM>(GetDlgCtrlID(window_));
    PostMessageW(GetParent(window_), WM_COMMAND, id, reinterpret_cast<LPARAM>(window_));
}

// Space presses the button as the mouse does.
void TSkinButton::OnKey(UINT key, bool down) {
    // Only Space matters: key-down shows the press and key-up takes it away. The skin sends no
    // click here because the control has already handled the key.
    if (key != VK_SPACE)
        return;
    SetPressed(down);
    PaintNow();
}

// Space comes up elsewhere: the platform lets the button go, so does the skin.
void TSkinButton::OnKillFocus() {
    SetPressed(false);
    PaintNow();
}

int TSkinButton::Frame() const {
    // For a program control the default look follows its "Default" property; for a foreign window
    // it follows the button type in the low four style bits.
    const bool enabled = !(Style() & WS_DISABLED);
    const bool focused = GetFocus() == window_;
    const bool isDefault =
        control_ ? PropIs(control_, L"Default", L"true") : (Style() & 0x0F) == BS_DEFPUSHBUTTON;
    // Pushed by the mouse or Space through the skin, or by BM_SETSTATE.
    const bool pressed =
        Pressed() || (static_cast<UINT>(Send(BM_GETSTATE)) & BST_PUSHED);
    return ButtonFrameOf(enabled, focused, isDefault, pressed, Hot());
}

// Without a Buttons picture, or for an empty rectangle, nothing is drawn and false tells the
// caller to stop. The background is laid first so that pixels skipped by keyed drawing (Trans 1)
// show the parent or the face colour.
bool TSkinButton::ComposeFace(HDC dc, const RECT& rect, int frame) {
    const TDataSkinButton* b = Skin().Buttons.get();
    if (!b || b->Image.Empty())
        return false;
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0)
        return false;
    if (transparent_) {
        PaintParentBackground(dc, rect);
    } else {
        FillSolid(dc, rect, Face());
    }
    const Bitmap picture = RenderSkinObject(*b, w, h, frame);
    if (b->Trans == 1)
        DrawKeyed(dc, rect.left, rect.top, picture);
    else
        DrawOpaque(dc, rect.left, rect.top, picture);
    return true;
}

COLORREF TSkinButton::TextColour(int frame) const {
    // Frame 3 always takes the system shadow colour. Frame 4 takes MouseOverColour2 and frame 2
    // PressedColour2, but only when the skin gives them; any other case takes NormalColour2 if it
    // is given, else the control's font colour. Buttons is read without a check, so this runs only
    // after ComposeFace has succeeded.
    if (frame == 3)
        return GetSysColor(COLOR_BTNSHADOW);
    const TDataSkinButton& b = *Skin().Buttons;
    if (frame == 4 && b.MouseOverColour2Given)
        return Ref(b.MouseOverColour2);
    if (frame == 2 && b.PressedColour2Given)
        return Ref(b.PressedColour2);
    if (b.NormalColour2Given)
        return Ref(b.NormalColour2);
    return FontColour();
}

// The whole face is composed on a kept canvas at origin 0,0 and copied to dc in one blit, so the
// window never shows a half-drawn button.
void TSkinButton::DrawControl(HDC dc, const RECT& rect) {
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    DibSection& canvas = Canvas(w, h);
    if (canvas.Empty())
        return;
    const RECT r{0, 0, w, h};
    const int frame = Frame();
    if (!ComposeFace(canvas.DC(), r, frame))
        return;
    const std::wstring text = WithLineBreaks(Caption());
    UINT flags = DT_WORDBREAK | DT_EXPANDTABS | DT_CENTER;
    if (RightToLeft())
        flags |= DT_RTLREADING;
    {
        TextScope scope(canvas.DC(), ControlFont(), TextColour(frame));
        RECT area{2, 2, w - 2, h - 2};
        RECT measure = area;
        // The caption is measured first and then centred by hand, one pixel above the middle. For
        // h = 25 the area runs 2..23; with a measured height of 13 the text goes at top 2 + 4 - 1
        // = 5 and ends at 18.
        DrawSkinnedText(canvas.DC(), text, measure, flags | DT_CALCRECT | DT_NOCLIP);
        const int th = measure.bottom - measure.top;
        RECT t = area;
        t.top = area.top + (area.bottom - area.top - th) / 2 - 1;
        t.bottom = t.top + th;
        DrawSkinnedText(canvas.DC(), text, t, flags);
        // The focus rectangle frames the measured text width centred in the area, grown by 2 and
        // clipped to the canvas. For w = 75 and a text 40 wide it spans 17..57 before growing, so
        // 15..59.
        if (GetFocus() == window_ && !data_->Options.Has(xoNoFocusRect)) {
            const int tw = measure.right - measure.left;
            RECT f{area.left + (area.right - area.left - tw) / 2, t.top, 0, t.bottom};
            f.right = f.left + tw;
            InflateRect(&f, 2, 2);
            IntersectRect(&f, &f, &r);
            if (!text.empty())
                DrawFocusRect(canvas.DC(), &f);
        }
    }
    // Pending GDI drawing on the canvas is flushed before the canvas is copied out.
    GdiFlush();
    BitBlt(dc, rect.left, rect.top, w, h, canvas.DC(), 0, 0, SRCCOPY);
}

// ---------------------------------------------------------------------------
// TSkinBitButton

void TSkinBitButton::DrawControl(HDC dc, const RECT& rect) {
    // A program bit button whose Visible property reads false, in any case, draws nothing.
    if (control_ && PropIs(control_, L"Visible", L"false"))
        return;
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    DibSection& canvas = Canvas(w, h);
    if (canvas.Empty())
        return;
    const RECT r{0, 0, w, h};
    const int frame = Frame();
    if (!ComposeFace(canvas.DC(), r, frame))
        return;
    DrawGlyphAndCaption(canvas.DC(), w, h, frame);
    GdiFlush();
    BitBlt(dc, rect.left, rect.top, w, h, canvas.DC(), 0, 0, SRCCOPY);
}

void TSkinBitButton::DrawGlyphAndCaption(HDC dc, int w, int h, int frame) {
    const RECT r{0, 0, w, h};
    ButtonLayoutInput in;
    // The layout works inside a 2-pixel margin on every side; every position it returns is moved
    // back by 2 below.
    in.clientWidth = w - 4;
    in.clientHeight = h - 4;
    // The framework's glyph buttons carry no glyph object: the glyph takes
    // no room unless an image list says otherwise.
    if (TControl* props = Hooked()) {
        // Any layout value other than the three named ones, including an empty one, lays the glyph
        // out on the left; an empty alignment counts as centred.
        const std::wstring layout = Lower(GetPropValue(props, L"Layout"));
        in.layout = layout == L"blglyphright"    ? GlyphLayout::Right
                    : layout == L"blglyphtop"    ? GlyphLayout::Top
                    : layout == L"blglyphbottom" ? GlyphLayout::Bottom
                                                 : GlyphLayout::Left;
        in.margin = GetOrdProp(props, L"Margin");
        in.spacing = GetOrdProp(props, L"Spacing");
        const std::wstring align = Lower(GetPropValue(props, L"Alignment"));
        in.alignCentre = align.empty() || align == L"tacenter";
    }
    const std::wstring text = WithLineBreaks(Caption());
    UINT flags = DT_WORDBREAK | DT_EXPANDTABS;
    if (RightToLeft())
        flags |= DT_RTLREADING;
    TextScope scope(dc, ControlFont(), TextColour(frame));
    const bool horizontal = in.layout == GlyphLayout::Left || in.layout == GlyphLayout::Right;
    // Text wraps in the room the glyph leaves: beside it for left and right layouts, above or
    // below it otherwise, with 2 pixels between. An empty caption takes no room.
    RECT measure{0, 0, in.clientWidth - (horizontal ? in.glyphWidth + 2 : 0),
                 in.clientHeight - (horizontal ? 0 : in.glyphHeight + 2)};
    if (!text.empty())
        DrawSkinnedText(dc, text, measure, DT_CALCRECT | DT_WORDBREAK);
    in.textWidth = text.empty() ? 0 : measure.right - measure.left;
    in.textHeight = text.empty() ? 0 : measure.bottom - measure.top;
    const ButtonLayoutResult pos = LayOutBitButton(in);
    RECT t{2 + pos.textX, 2 + pos.textY, 2 + pos.textX + in.textWidth,
           2 + pos.textY + in.textHeight};
    UINT align = DT_CENTER;
    if (in.layout == GlyphLayout::Right)
        align = DT_RIGHT;
    DrawSkinnedText(dc, text, t, flags | align);
    // The check on window_ stops a windowless button from matching GetFocus when no window has
    // focus and both are null.
    if (window_ && GetFocus() == window_ && !data_->Options.Has(xoNoFocusRect) && !text.empty()) {
        RECT f = t;
        InflateRect(&f, 2, 2);
        IntersectRect(&f, &f, &r);
        DrawFocusRect(dc, &f);
    }
}

// ---------------------------------------------------------------------------
// TSkinMenuButton

int TSkinMenuButton::DropDownWidth(int buttonWidth) {
    // The drop-down part is the scroll-arrow width plus 2, but never more than half the button.
    // With a metric of 17, a 75-wide button gets 19 and a 30-wide one gets 15.
    return std::min(GetSystemMetrics(SM_CXVSCROLL) + 2, buttonWidth / 2);
}

void TSkinMenuButton::DrawControl(HDC dc, const RECT& rect) {
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    DibSection& canvas = Canvas(w, h);
    if (canvas.Empty())
        return;
    const RECT r{0, 0, w, h};
    const int frame = Frame();
    if (!ComposeFace(canvas.DC(), r, frame))
        return;
    const int drop = DropDownWidth(w);
    const COLORREF ink = TextColour(frame);
    {
        // The caption centred on what the drop-down part leaves.
        const std::wstring text = WithLineBreaks(Caption());
        UINT flags = DT_WORDBREAK | DT_EXPANDTABS | DT_CENTER;
        if (RightToLeft())
            flags |= DT_RTLREADING;
        TextScope scope(canvas.DC(), ControlFont(), ink);
        // The caption area stops 1 pixel short of the split, and the focus rectangle is clipped to
        // this area, not the canvas, so neither one crosses into the drop-down part.
        const RECT area{2, 2, w - drop - 1, h - 2};
        RECT measure = area;
        DrawSkinnedText(canvas.DC(), text, measure, flags | DT_CALCRECT | DT_NOCLIP);
        const int th = measure.bottom - measure.top;
        RECT t = area;
        t.top = area.top + (area.bottom - area.top - th) / 2 - 1;
        t.bottom = t.top + th;
        DrawSkinnedText(canvas.DC(), text, t, flags);
        if (GetFocus() == window_ && !data_->Options.Has(xoNoFocusRect) && !text.empty()) {
            const int tw = measure.right - measure.left;
            RECT f{area.left + (area.right - area.left - tw) / 2, t.top, 0, t.bottom};
            f.right = f.left + tw;
            InflateRect(&f, 2, 2);
            IntersectRect(&f, &f, &area);
            DrawFocusRect(canvas.DC(), &f);
        }
    }
    // The split line and a small arrow pointing down in the caption's colour.
    const int split = w - drop;
    // The split line is one pixel wide and leaves 4 pixels free at the top and bottom.
    FillSolid(canvas.DC(), RECT{split, 4, split + 1, h - 4}, SkinColourRef(kSkinButtonShadow));
    const ui::BrushHandle arrow(CreateSolidBrush(ink));
    // The arrow is three rows, 7, 5 and 3 pixels wide, each row one lower, centred on cx, with its
    // tip at cy + 2. With drop = 19, cx is split + 10.
    const int cx = split + (drop + 1) / 2, cy = h / 2 - 1;
    for (int row = 0; row < 3; ++row) {
        const RECT slice{cx - 3 + row, cy + row, cx + 4 - row, cy + row + 1};
        FillRect(canvas.DC(), &slice, arrow.get());
    }
    GdiFlush();
    BitBlt(dc, rect.left, rect.top, w, h, canvas.DC(), 0, 0, SRCCOPY);
}

// ---------------------------------------------------------------------------
// TSkinCheckBox and TSkinRadioButton

void TSkinCheckBox::ReadFlags() {
    // The same transparency test as for push buttons; check boxes have no special kind.
    transparent_ =
        (control_ && control_->Tag == kTransparentTag) || data_->Options.Has(xoTransparent);
}

void TSkinCheckBox::InitControl(TWinControl* control, TWinSkinForm* formSkin, TSkinData* data,
                                bool useSkinColour) {
    TSkinControl::InitControl(control, formSkin, data, useSkinColour);
    ReadFlags();
}

void TSkinCheckBox::InitWindow(HWND window, TSkinData* data, TWinSkinForm* formSkin) {
    TSkinControl::InitWindow(window, data, formSkin);
    ReadFlags();
}

const Bitmap& TSkinCheckBox::Picture() const {
    // Buttons is read without a check; BeforeMessage tests it before it calls Picture.
    return Skin().Buttons->CheckImage;
}
int TSkinCheckBox::FrameCount() const {
    // The count is at least 1, so dividing the picture width by it never divides by zero.
    return std::max(1, Skin().Buttons->CheckButtonFrame);
}
const Bitmap& TSkinRadioButton::Picture() const {
    return Skin().Buttons->RadioImage;
}
int TSkinRadioButton::FrameCount() const {
    return std::max(1, Skin().Buttons->RadioButtonFrame);
}

int TSkinCheckBox::Frame() const {
    // The check comes from the platform state (checked is 2, else 1), but a program control's
    // published State, or else Checked, property overrides it. Indeterminate and disabled are
    // always read from the window.
    const auto state = static_cast<UINT>(Send(BM_GETSTATE));
    int checked = (state & BST_CHECKED) ? 2 : 1;
    if (control_ && IsPublishedProp(control_, L"State"))
        checked = CheckStateFromProperties(GetPropValue(control_, L"State"), L"");
    else if (control_ && IsPublishedProp(control_, L"Checked"))
        checked = CheckStateFromProperties(L"", GetPropValue(control_, L"Checked"));
    return CheckBoxFrameOf(checked, (Style() & WS_DISABLED) != 0, (state & BST_INDETERMINATE) != 0,
                           FrameCount());
}

int TSkinRadioButton::Frame() const {
    // A program control's published Checked property overrides the platform's check state.
    bool checked = (Send(BM_GETCHECK) & BST_CHECKED) != 0;
    if (control_ && IsPublishedProp(control_, L"Checked"))
        checked = PropIs(control_, L"Checked", L"true");
    return RadioFrameOf(checked, (Style() & WS_DISABLED) != 0, FrameCount());
}

Route TSkinCheckBox::BeforeMessage(TMessage& msg) {
    // Without a check or radio picture, painting is left to the base handling; WM_PRINTCLIENT is
    // painted into the context it carries.
    const bool hasImage = Skin().Buttons && !Picture().Empty();
    switch (msg.Msg) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
        if (!hasImage)
            break;
        PaintMessage(msg);
        return Route::Handled;
    case WM_ERASEBKGND:
        // Only a transparent box paints the parent on erase; otherwise the base decides.
        if (transparent_) {
            RECT r;
            GetClientRect(window_, &r);
            PaintParentBackground(reinterpret_cast<HDC>(msg.WParam), r);
            msg.Result = 1;
            return Route::Handled;
        }
        break;
    default:
        break;
    }
    return TSkinControl::BeforeMessage(msg);
}

void TSkinCheckBox::AfterMessage(TMessage& msg) {
    switch (msg.Msg) {
    case BM_SETCHECK:
        OnSetCheck(static_cast<int>(msg.WParam));
        break;
    // The platform paints its own box in these; the skin's goes over it
    // before the message returns.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case BM_SETSTATE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        PaintNow();
        break;
    case 0xB01B:
    case 0xB0D0:
        Repaint();
        break;
    default:
        TSkinControl::AfterMessage(msg);
        break;
    }
}

void TSkinCheckBox::OnSetCheck(int check) {
    // The platform's check value is stored one higher: unchecked 0 becomes 1, checked 1 becomes 2,
    // indeterminate 2 becomes 3.
    dataState_ = check + 1;
    PaintNow();
}

void TSkinCheckBox::DrawControl(HDC dc, const RECT& rect) {
    const Bitmap& picture = Picture();
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (picture.Empty() || w <= 0 || h <= 0)
        return;
    DibSection& canvas = Canvas(w, h);
    if (canvas.Empty())
        return;
    const RECT r{0, 0, w, h};
    if (transparent_) {
        PaintParentBackground(canvas.DC(), r);
    } else {
        FillSolid(canvas.DC(), r, Face());
    }
    const int count = FrameCount();
    // The picture is a strip of equal frames, and the frame number is clamped to 1..count. For a
    // strip 104 wide with 8 frames, fw is 13 and frame 3 is cut from x 26..39.
    const int fw = picture.Width() / count, fh = picture.Height();
    const int frame = std::clamp(Frame(), 1, count);
    const bool leftText = (Style() & BS_LEFTTEXT) != 0;
    // BS_LEFTTEXT puts the box at the right edge; the box is centred vertically.
    const int boxX = leftText ? w - fw : 0;
    const int boxY = (h - fh) / 2;
    const Bitmap box = CopyRect(picture, {(frame - 1) * fw, 0, frame * fw, fh});
    DrawKeyed(canvas.DC(), boxX, boxY, box);

    const bool disabled = (Style() & WS_DISABLED) != 0;
    TextScope scope(canvas.DC(), ControlFont(),
                    disabled ? GetSysColor(COLOR_GRAYTEXT) : FontColour());
    UINT flags = DT_WORDBREAK | DT_EXPANDTABS | DT_VCENTER;
    // The text gets the other side, with 2 pixels between it and the box; right alignment and
    // right-to-left reading apply only to left text.
    RECT t = leftText ? RECT{0, 0, w - fw - 2, h} : RECT{fw + 2, 0, w, h};
    if (leftText) {
        flags |= DT_RIGHT;
        if (RightToLeft())
            flags |= DT_RTLREADING;
    }
    const std::wstring text = Caption();
    RECT measure = t;
    DrawSkinnedText(canvas.DC(), text, measure, flags | DT_CALCRECT | DT_NOCLIP);
    const int th = measure.bottom - measure.top;
    RECT placed = t;
    // The measured text is centred vertically by hand; the focus call gets the unplaced rectangle
    // t with DT_VCENTER removed.
    placed.top = (h - th) / 2;
    placed.bottom = placed.top + th;
    DrawSkinnedText(canvas.DC(), text, placed, flags);
    if (GetFocus() == window_ && !data_->Options.Has(xoNoFocusRect) && !text.empty())
        DrawFocusAroundText(canvas.DC(), text, t, flags & ~DT_VCENTER);
    GdiFlush();
    BitBlt(dc, rect.left, rect.top, w, h, canvas.DC(), 0, 0, SRCCOPY);
}

} // namespace skin
