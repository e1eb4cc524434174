// The text box's window procedure: one case a message, each unpacking its
// arguments for a named handler; what a handler does not answer itself goes
// on to the default procedure.
#include <algorithm>

#include <windowsx.h>

#include "ui/Handles.h"
#include "ui/MemoBoxImpl.h"

namespace ui {

namespace {
// EM_SETLIMITTEXT with 0: as much as the box can hold.
constexpr size_t kNoLimit = 0xFFFFFFFFu;
} // namespace

// Arguments are unpacked here, and each handler gets typed values; a case that returns 0 after a
// void call answers the message for the box, so the default procedure never sees it.
LRESULT MemoBox::Proc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        return OnCreate(*reinterpret_cast<const CREATESTRUCTW*>(lParam));
    case WM_SETTEXT:
        return OnSetText(reinterpret_cast<const wchar_t*>(lParam));
    case WM_GETTEXT:
        return GetText(wParam, reinterpret_cast<wchar_t*>(lParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(text_.Length());
    case WM_SETFONT:
        SetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_GETDLGCODE:
        // Asking for all keys keeps a dialog from taking Tab, Enter and the arrows for its own
        // navigation while the box has the focus.
        return DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_WANTALLKEYS;
    case WM_ERASEBKGND:
        return 1; // the paint covers everything, off-screen first
    case WM_PAINT:
        // A non-null wParam is a device context to paint into, with no BeginPaint.
        return OnPaint(reinterpret_cast<HDC>(wParam));
    case WM_PRINTCLIENT:
        return OnPrintClient(reinterpret_cast<HDC>(wParam));
    case WM_NCPAINT:
        // The region handle and lParam go on unchanged to the default procedure.
        return OnNcPaint(wParam, lParam);
    case WM_SIZE:
        return OnSize();
    case WM_ENABLE:
        InvalidateAll();
        return 0;
    case WM_SETFOCUS:
        return OnSetFocus();
    case WM_KILLFOCUS:
        return OnKillFocus();
    case WM_KEYDOWN:
        KeyDown(wParam);
        return 0;
    case WM_CHAR:
        // Only the low 16 bits of wParam are used, so each WM_CHAR carries one UTF-16 unit, and a
        // surrogate pair arrives as two messages.
        Char(static_cast<wchar_t>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        ButtonDown({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, (wParam & MK_SHIFT) != 0);
        return 0;
    case WM_LBUTTONDBLCLK:
        DoubleClick({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MOUSEMOVE:
        MouseMove({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
        ButtonUp();
        return 0;
    case WM_CAPTURECHANGED:
        return OnCaptureChanged(reinterpret_cast<HWND>(lParam));
    case WM_TIMER:
        return OnTimer(wParam, lParam);
    case WM_RBUTTONDOWN:
        return OnRightButtonDown();
    case WM_CONTEXTMENU:
        ContextMenu({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_VSCROLL:
        VScroll(LOWORD(wParam));
        return 0;
    case WM_HSCROLL:
        HScroll(LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        Wheel(GET_WHEEL_DELTA_WPARAM(wParam), false);
        return 0;
    case WM_MOUSEHWHEEL:
        Wheel(GET_WHEEL_DELTA_WPARAM(wParam), true);
        return 0;
    // MM_QUIET, MM_APPEND and MM_SCROLLINFO are the box's own messages, answered here and nowhere
    // in the default procedure.
    case MM_QUIET:
        return OnQuiet(wParam != 0);
    case WM_GETOBJECT:
        return OnGetObject(wParam, lParam);
    case WM_NCDESTROY:
        return OnNcDestroy(wParam, lParam);
    case MM_APPEND:
        return OnAppend(reinterpret_cast<const wchar_t*>(lParam));
    case MM_SCROLLINFO:
        return OnScrollInfo();

    case EM_GETSEL:
        return OnGetSel(reinterpret_cast<DWORD*>(wParam), reinterpret_cast<DWORD*>(lParam));
    case EM_SETSEL:
        return OnSetSel(static_cast<int>(wParam), static_cast<int>(lParam));
    case EM_REPLACESEL:
        return OnReplaceSel(reinterpret_cast<const wchar_t*>(lParam), wParam != 0);
    case EM_GETLINECOUNT:
        return text_.LineCount();
    case EM_LINEINDEX:
        return OnLineIndex(static_cast<int>(wParam));
    case EM_LINELENGTH:
        // The int cast keeps a wParam of -1 negative before it is widened to LPARAM for
        // LineLength.
        return LineLength(static_cast<LPARAM>(static_cast<int>(wParam)));
    case EM_LINEFROMCHAR:
        return OnLineFromChar(static_cast<int>(wParam));
    case EM_GETLINE:
        return GetLine(static_cast<int>(wParam), reinterpret_cast<wchar_t*>(lParam));
    case EM_SCROLLCARET:
        ScrollCaret();
        // Scrolling the caret into view always answers 1, whether or not the view moved.
        return 1;
    case EM_LINESCROLL:
        return OnLineScroll(static_cast<int>(wParam), static_cast<int>(lParam));
    case EM_SCROLL:
        return Scroll(static_cast<int>(wParam));
    case EM_GETFIRSTVISIBLELINE:
        return firstLine_;
    case EM_SETREADONLY:
        return OnSetReadOnly(wParam != 0);
    case EM_SETLIMITTEXT:
        return OnSetLimitText(static_cast<size_t>(wParam));
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(text_.Limit());
    case EM_GETMODIFY:
        return text_.Modified();
    case EM_SETMODIFY:
        text_.SetModified(wParam != 0);
        return 0;
    case EM_CANUNDO:
        return text_.CanUndo();
    case EM_UNDO:
    case WM_UNDO:
        // EM_UNDO and WM_UNDO share one handler and one answer.
        return Undo();
    case EM_EMPTYUNDOBUFFER:
        text_.EmptyUndo();
        return 0;
    case WM_CUT:
        Cut();
        return 0;
    case WM_COPY:
        Copy();
        return 0;
    case WM_PASTE:
        Paste();
        return 0;
    case WM_CLEAR:
        Clear();
        return 0;
    case EM_POSFROMCHAR:
        return OnPosFromChar(static_cast<size_t>(wParam));
    case EM_CHARFROMPOS:
        return OnCharFromPos({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case EM_SETMARGINS:
        return OnSetMargins(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
    case EM_GETMARGINS:
        // The box keeps a single margin, so both halves of the answer carry the same value.
        return MAKELONG(margin_, margin_);
    case EM_GETRECT:
        return OnGetRect(reinterpret_cast<RECT*>(lParam));
    default:
        // Every message without a case, including any WM_TIMER other than the drag timer, ends
        // here.
        return PassOn(msg, wParam, lParam);
    }
}

LRESULT MemoBox::PassOn(UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(wnd_, msg, wParam, lParam);
}

// ---- the window

LRESULT MemoBox::OnCreate(const CREATESTRUCTW& create) {
    // The window name becomes the first text only when it is non-empty, so an empty or null name
    // leaves the text store as it was constructed.
    if (create.lpszName && *create.lpszName)
        text_.SetText(create.lpszName);
    // Sets the bars' first ranges, since no scroll change has been posted yet.
    UpdateScrollInfo();
    return 0;
}

LRESULT MemoBox::OnSetText(const wchar_t* text) {
    SetText(text);
    return TRUE;
}

LRESULT MemoBox::OnPaint(HDC given) {
    if (given) {
        RECT r;
        GetClientRect(wnd_, &r);
        // A caller-supplied DC gets the whole client area, because there is no update region to go
        // by.
        Paint(given, r);
        return 0;
    }
    // BeginPaint through PaintDC validates the update region; only rcPaint is then copied to the
    // screen.
    PaintDC paint(wnd_);
    Paint(paint.get(), paint.info().rcPaint);
    return 0;
}

LRESULT MemoBox::OnPrintClient(HDC dc) {
    RECT r;
    GetClientRect(wnd_, &r);
    Paint(dc, r);
    return 0;
}

// The frame and its scroll bars are painted by the default procedure; the
// scroll bars' ranges are brought up to date first.
LRESULT MemoBox::OnNcPaint(WPARAM region, LPARAM lParam) {
    // Clearing the flag first means the UpdateScrollInfo below, and later ones, redraw the bars
    // along with the frame.
    quietSincePaint_ = false;
    if (scrollPending_)
        UpdateScrollInfo();
    return PassOn(WM_NCPAINT, region, lParam);
}

LRESULT MemoBox::OnSize() {
    // A zero scroll clamps the first line and the sideways offset against the new size, so a box
    // that grew does not keep showing empty space below the last line.
    LineScroll(0, 0);
    UpdateScrollInfo();
    InvalidateAll();
    PlaceCaret();
    return 0;
}

LRESULT MemoBox::OnSetFocus() {
    focused_ = true;
    // With the focus the box can no longer be quiet, so invalidations go back to repainting.
    quiet_ = false;
    CreateCaret();
    Notify(EN_SETFOCUS);
    return 0;
}

LRESULT MemoBox::OnKillFocus() {
    focused_ = false;
    DestroyCaret();
    // Repaints the lines the selection spans, from its start line to its end line.
    InvalidateLines(text_.LineOf(SelStart()), text_.LineOf(SelEnd()));
    Notify(EN_KILLFOCUS);
    return 0;
}

LRESULT MemoBox::OnQuiet(bool quiet) {
    // Quiet is granted only while the box has neither the focus nor the mouse capture; quiet
    // invalidations are only recorded in quietSincePaint_.
    quiet_ = quiet && GetFocus() != wnd_ && GetCapture() != wnd_;
    return 0;
}

// The box's own accessible object where the client asks for it; anything
// else the default procedure answers.
LRESULT MemoBox::OnGetObject(WPARAM flags, LPARAM objectId) {
    // A non-zero answer from access_ is returned as it is; zero means access_ did not take the
    // request.
    if (const LRESULT object = access_.Answer(flags, objectId))
        return object;
    return PassOn(WM_GETOBJECT, flags, objectId);
}

LRESULT MemoBox::OnNcDestroy(WPARAM wParam, LPARAM lParam) {
    // The accessible object is cut loose before the default procedure finishes tearing the window
    // down.
    access_.Disconnect();
    return PassOn(WM_NCDESTROY, wParam, lParam);
}

LRESULT MemoBox::OnAppend(const wchar_t* text) {
    // A null string appends nothing rather than being read.
    Append(text ? text : L"");
    return 0;
}

LRESULT MemoBox::OnScrollInfo() {
    // Clearing the posted flag first lets the next scroll change post a fresh MM_SCROLLINFO.
    scrollPosted_ = false;
    if (scrollPending_)
        UpdateScrollInfo();
    return 0;
}

// ---- keyboard and mouse

LRESULT MemoBox::OnCaptureChanged(HWND gaining) {
    // Capture moving to another window ends a drag just as a button release would; losing it to
    // ourselves changes nothing.
    if (gaining != wnd_)
        ButtonUp();
    return 0;
}

LRESULT MemoBox::OnTimer(WPARAM id, LPARAM callback) {
    // Only kDragTimer is handled by the box; any other id goes on with its callback untouched.
    if (id != kDragTimer)
        return PassOn(WM_TIMER, id, callback);
    DragTimer();
    return 0;
}

LRESULT MemoBox::OnRightButtonDown() {
    // Takes the focus on a right click, so the context menu that follows acts on a focused box.
    if (!focused_)
        SetFocus(wnd_);
    return 0;
}

// ---- the edit control's messages

LRESULT MemoBox::OnGetSel(DWORD* start, DWORD* end) {
    // The pointers receive full 32-bit positions even when the packed answer cannot hold them;
    // e.g. a selection end of 70000 is stored whole but makes the return value -1.
    const auto s = static_cast<DWORD>(SelStart()), e = static_cast<DWORD>(SelEnd());
    if (start)
        *start = s;
    if (end)
        *end = e;
    // Past what a word holds the answer is -1, as documented for the edit control.
    return s > 0xFFFF || e > 0xFFFF ? -1 : MAKELONG(s, e);
}

LRESULT MemoBox::OnSetSel(int start, int end) {
    const size_t len = text_.Length();
    // Negative values mean the end of the text and values past it are cut to it: with 100
    // characters, (5, 200) selects 5..100 and (0, -1) selects everything.
    auto clamp = [len](int v) { return v < 0 ? len : std::min(static_cast<size_t>(v), len); };
    if (start == -1)
        SetSel(caret_, caret_);
    else
        SetSel(clamp(start), clamp(end));
    // Resets wantX_ after a selection set by message.
    wantX_ = -1;
    return 1;
}

LRESULT MemoBox::OnReplaceSel(const wchar_t* text, bool canUndo) {
    ReplaceSel(text ? text : L"", canUndo, true);
    return 0;
}

LRESULT MemoBox::OnLineIndex(int line) {
    if (line >= text_.LineCount())
        return -1;
    // A negative line is left to LineArgument, so only lines at or beyond the count answer -1.
    return static_cast<LRESULT>(text_.LineStart(LineArgument(line)));
}

LRESULT MemoBox::OnLineFromChar(int index) {
    // A negative index asks for the line holding the selection's start.
    return text_.LineOf(index < 0 ? SelStart() : static_cast<size_t>(index));
}

LRESULT MemoBox::OnLineScroll(int columns, int lines) {
    // Columns are turned into pixels at the average character width: 3 columns at 7 pixels scroll
    // 21 pixels.
    LineScroll(columns * widths_.AveChar(), lines);
    return TRUE;
}

LRESULT MemoBox::OnSetReadOnly(bool readOnly) {
    const LONG style = GetWindowLongW(wnd_, GWL_STYLE);
    // Only ES_READONLY changes; the other style bits are written back as read.
    SetWindowLongW(wnd_, GWL_STYLE, readOnly ? style | ES_READONLY : style & ~ES_READONLY);
    InvalidateAll();
    return TRUE;
}

LRESULT MemoBox::OnSetLimitText(size_t limit) {
    // A limit of 0 is stored as kNoLimit instead.
    text_.SetLimit(limit ? limit : kNoLimit);
    return 0;
}

LRESULT MemoBox::OnPosFromChar(size_t pos) {
    // Positions at or past the end of the text have no point and answer -1.
    if (pos >= text_.Length())
        return -1;
    const POINT p = PosOf(pos);
    // Each coordinate is packed as a signed 16-bit half, so a character scrolled left of or above
    // the view yields negative values.
    return MAKELONG(static_cast<short>(p.x), static_cast<short>(p.y));
}

LRESULT MemoBox::OnCharFromPos(POINT p) {
    RECT client;
    GetClientRect(wnd_, &client);
    // A point outside the client area answers -1 without hit-testing.
    if (!PtInRect(&client, p))
        return -1;
    const size_t pos = PosAt(p.x, p.y);
    // The low word holds the character index and the high word its line, each cut to 16 bits.
    return MAKELONG(static_cast<WORD>(pos), static_cast<WORD>(text_.LineOf(pos)));
}

// One margin for both sides: the left one given wins.
LRESULT MemoBox::OnSetMargins(UINT which, int left, int right) {
    // When both flags are set only the left value is stored, and the right one is ignored.
    if (which & EC_LEFTMARGIN)
        margin_ = left;
    else if (which & EC_RIGHTMARGIN)
        margin_ = right;
    // Invalidates directly, not through InvalidateAll, so the repaint is requested even while the
    // box is quiet.
    InvalidateRect(wnd_, nullptr, TRUE);
    return 0;
}

LRESULT MemoBox::OnGetRect(RECT* rect) {
    if (rect)
        *rect = FormatRect();
    return 0;
}

} // namespace ui
