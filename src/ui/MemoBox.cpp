#include "ui/MemoBox.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <windowsx.h>

#include "ui/Application.h"
#include "ui/Handles.h"
#include "ui/MemoBoxImpl.h"

namespace ui {

namespace {

constexpr wchar_t kClassName[] = L"QuillsumMemoBox";
constexpr size_t kNoLimit = 0xFFFFFFFFu;

MemoBox* BoxOf(HWND wnd) {
    return reinterpret_cast<MemoBox*>(GetWindowLongPtrW(wnd, 0));
}

LRESULT CALLBACK MemoBoxProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        const LRESULT made = GuardedResult([&]() -> LRESULT {
            SetWindowLongPtrW(wnd, 0, reinterpret_cast<LONG_PTR>(new MemoBox(wnd)));
            return TRUE;
        });
        if (!made)
            return FALSE;
    }
    MemoBox* box = BoxOf(wnd);
    if (!box)
        return DefWindowProcW(wnd, msg, wParam, lParam);
    ++box->busy;
    const LRESULT result = GuardedResult([&] { return box->Proc(msg, wParam, lParam); });
    --box->busy;
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(wnd, 0, 0);
        box->destroyed = true;
    }
    // A handler the box notified may destroy it: the box goes once every
    // message it was handling has returned, not under their feet.
    if (box->destroyed && box->busy == 0)
        delete box;
    return result;
}

} // namespace

const wchar_t* MemoBoxClass() {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        // Global, so that a window class of the framework can superclass it
        // by name like a system class.
        wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
        wc.lpfnWndProc = MemoBoxProc;
        wc.cbWndExtra = sizeof(MemoBox*);
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_IBEAM));
        wc.lpszClassName = kClassName;
        return RegisterClassExW(&wc) != 0;
    }();
    return registered ? kClassName : nullptr;
}

MemoBox::MemoBox(HWND wnd) : wnd_(wnd) {
    widths_.Reset(wnd_, nullptr);
    shaper_.Reset(wnd_, nullptr, widths_.Tab());
    text_.SetMeasure([this](std::wstring_view line) { return Measure(line); });
}

void MemoBox::Notify(WORD code) {
    if (HWND parent = GetParent(wnd_))
        SendMessageW(parent, WM_COMMAND,
                     MAKEWPARAM(static_cast<WORD>(GetWindowLongPtrW(wnd_, GWLP_ID)), code),
                     reinterpret_cast<LPARAM>(wnd_));
}

bool MemoBox::ReadOnly() const {
    return (GetWindowLongW(wnd_, GWL_STYLE) & ES_READONLY) != 0;
}

bool MemoBox::Enabled() const {
    return IsWindowEnabled(wnd_) != FALSE;
}

void MemoBox::SetSel(size_t anchor, size_t caret) {
    anchor = text_.Snap(anchor);
    caret = text_.Snap(caret);
    if (anchor == anchor_ && caret == caret_)
        return;
    const int oldFirst = text_.LineOf(SelStart()), oldLast = text_.LineOf(SelEnd());
    anchor_ = anchor;
    caret_ = caret;
    const int newFirst = text_.LineOf(SelStart()), newLast = text_.LineOf(SelEnd());
    // The lines of the old and the new selection.
    InvalidateLines(std::min(oldFirst, newFirst), std::max(oldLast, newLast));
    PlaceCaret();
    RaiseSelectionChanged(wnd_);
}

void MemoBox::ReplaceSel(std::wstring_view text, bool canUndo, bool honourLimit) {
    const MemoText::Change change = text_.Replace(SelStart(), SelEnd(), text, canUndo, honourLimit);
    // A mark typed after a base joins it: the caret goes after the whole.
    anchor_ = caret_ = text_.Snap(change.end, true);
    if (change.changed)
        Changed(change);
    ScrollCaret();
    PlaceCaret();
    if (change.cut)
        Notify(EN_MAXTEXT);
    if (change.changed) {
        Notify(EN_UPDATE);
        Notify(EN_CHANGE);
    }
}

void MemoBox::Append(std::wstring_view text) {
    const size_t end = text_.Length();
    const bool caretAtEnd = anchor_ == caret_ && caret_ == end;
    const bool viewAtEnd = firstLine_ + VisibleLines() >= text_.LineCount();
    const int keepX = wantX_;
    const MemoText::Change change = text_.Replace(end, end, text, false, true);
    if (caretAtEnd)
        anchor_ = caret_ = change.end;
    if (change.changed)
        Changed(change);
    if (!caretAtEnd)
        wantX_ = keepX; // Up and Down keep their column
    if (viewAtEnd) {
        if (caretAtEnd)
            ScrollCaret();
        else
            LineScroll(0, text_.LineCount() - VisibleLines() - firstLine_);
    }
    PlaceCaret();
    if (change.cut)
        Notify(EN_MAXTEXT);
    if (change.changed) {
        Notify(EN_UPDATE);
        Notify(EN_CHANGE);
    }
}

void MemoBox::Changed(const MemoText::Change& change) {
    wantX_ = -1;
    RaiseValueChanged(wnd_);
    // From the first changed line down: the lines below may have moved.
    InvalidateLines(change.firstLine, text_.LineCount() + VisibleLines());
    ScrollInfoChanged();
}

void MemoBox::SetText(const wchar_t* text) {
    text_.SetText(text ? std::wstring_view(text) : std::wstring_view());
    anchor_ = caret_ = 0;
    firstLine_ = 0;
    xOffset_ = 0;
    wantX_ = -1;
    InvalidateAll();
    ScrollInfoChanged();
    PlaceCaret();
    RaiseValueChanged(wnd_);
    Notify(EN_UPDATE);
    Notify(EN_CHANGE);
}

LRESULT MemoBox::GetText(size_t size, wchar_t* buffer) const {
    if (!buffer || size == 0)
        return 0;
    const std::wstring all = text_.Range(0, std::min(text_.Length(), size - 1));
    std::memcpy(buffer, all.data(), all.size() * sizeof(wchar_t));
    buffer[all.size()] = 0;
    return static_cast<LRESULT>(all.size());
}

// -1 stands for the caret's line, any other negative number for the first,
// as for the platform's edit control.
int MemoBox::LineArgument(int line) const {
    return line == -1 ? text_.LineOf(caret_) : std::max(line, 0);
}

LRESULT MemoBox::GetLine(int line, wchar_t* buffer) const {
    if (!buffer || line >= text_.LineCount())
        return 0;
    line = LineArgument(line);
    const std::wstring_view text = text_.Line(line);
    WORD room;
    std::memcpy(&room, buffer, sizeof room);
    const size_t n = std::min<size_t>(room, text.size());
    std::memcpy(buffer, text.data(), n * sizeof(wchar_t));
    if (n < room)
        buffer[n] = 0;
    return static_cast<LRESULT>(n);
}

int MemoBox::LineLength(LPARAM index) const {
    if (static_cast<int>(index) == -1) {
        // What the selection leaves of the lines it touches.
        const int first = text_.LineOf(SelStart()), last = text_.LineOf(SelEnd());
        return static_cast<int>(SelStart() - text_.LineStart(first) + text_.LineEnd(last) -
                                SelEnd());
    }
    const size_t pos = static_cast<size_t>(std::max<LPARAM>(index, 0));
    return static_cast<int>(text_.Line(text_.LineOf(pos)).size());
}

namespace {

// The clipboard, open while this lives.
class OpenedClipboard {
  public:
    explicit OpenedClipboard(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
    ~OpenedClipboard() {
        if (open_)
            CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    explicit operator bool() const { return open_; }

  private:
    bool open_;
};

// A global memory block, locked while this lives.
class LockedGlobal {
  public:
    explicit LockedGlobal(HGLOBAL mem) : mem_(mem), p_(mem ? GlobalLock(mem) : nullptr) {}
    ~LockedGlobal() {
        if (p_)
            GlobalUnlock(mem_);
    }
    LockedGlobal(const LockedGlobal&) = delete;
    LockedGlobal& operator=(const LockedGlobal&) = delete;
    void* get() const { return p_; }

  private:
    HGLOBAL mem_;
    void* p_;
};

} // namespace

void MemoBox::Copy() const {
    if (SelStart() == SelEnd())
        return;
    const std::wstring text = text_.Range(SelStart(), SelEnd());
    OpenedClipboard clipboard(wnd_);
    if (!clipboard)
        return;
    EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!mem)
        return;
    bool filled = false;
    {
        LockedGlobal locked(mem);
        if (locked.get()) {
            std::memcpy(locked.get(), text.c_str(), bytes);
            filled = true;
        }
    }
    if (!filled || !SetClipboardData(CF_UNICODETEXT, mem))
        GlobalFree(mem);
}

void MemoBox::Clear() {
    if (ReadOnly() || SelStart() == SelEnd())
        return;
    ReplaceSel(L"", true, false);
}

void MemoBox::Cut() {
    if (ReadOnly())
        return;
    Copy();
    Clear();
}

void MemoBox::Paste() {
    if (ReadOnly())
        return;
    std::wstring text;
    {
        OpenedClipboard clipboard(wnd_);
        if (!clipboard)
            return;
        HANDLE mem = GetClipboardData(CF_UNICODETEXT);
        LockedGlobal locked(mem);
        if (const auto* p = static_cast<const wchar_t*>(locked.get())) {
            // Up to the terminator, and never past the block: another
            // program's text may lack the terminator.
            const size_t units = GlobalSize(mem) / sizeof(wchar_t);
            text.assign(p, std::find(p, p + units, L'\0'));
        }
    }
    if (!text.empty())
        ReplaceSel(text, true, true);
}

bool MemoBox::Undo() {
    if (ReadOnly())
        return false;
    if (!text_.CanUndo())
        return true;
    const auto [from, to] = text_.Undo();
    anchor_ = text_.Snap(from);
    caret_ = text_.Snap(to, true);
    MemoText::Change change;
    change.firstLine = text_.LineOf(from);
    Changed(change);
    Notify(EN_UPDATE);
    Notify(EN_CHANGE);
    ScrollCaret();
    PlaceCaret();
    return true;
}

LRESULT MemoBox::Proc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (cs->lpszName && *cs->lpszName)
            text_.SetText(cs->lpszName);
        UpdateScrollInfo();
        return 0;
    }
    case WM_SETTEXT:
        SetText(reinterpret_cast<const wchar_t*>(lParam));
        return TRUE;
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
        return DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_WANTALLKEYS;
    case WM_ERASEBKGND:
        return 1; // the paint covers everything, off-screen first
    case WM_PAINT: {
        if (wParam) {
            RECT r;
            GetClientRect(wnd_, &r);
            Paint(reinterpret_cast<HDC>(wParam), r);
            return 0;
        }
        PaintDC paint(wnd_);
        Paint(paint.get(), paint.info().rcPaint);
        return 0;
    }
    case WM_PRINTCLIENT: {
        RECT r;
        GetClientRect(wnd_, &r);
        Paint(reinterpret_cast<HDC>(wParam), r);
        return 0;
    }
    case WM_NCPAINT:
        quietSincePaint_ = false;
        if (scrollPending_)
            UpdateScrollInfo();
        break;
    case WM_SIZE:
        LineScroll(0, 0);
        UpdateScrollInfo();
        InvalidateAll();
        PlaceCaret();
        return 0;
    case WM_ENABLE:
        InvalidateAll();
        return 0;
    case WM_SETFOCUS:
        focused_ = true;
        quiet_ = false;
        CreateCaret();
        Notify(EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        focused_ = false;
        DestroyCaret();
        InvalidateLines(text_.LineOf(SelStart()), text_.LineOf(SelEnd()));
        Notify(EN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        KeyDown(wParam);
        return 0;
    case WM_CHAR:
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
        if (reinterpret_cast<HWND>(lParam) != wnd_)
            ButtonUp();
        return 0;
    case WM_TIMER:
        if (wParam == kDragTimer) {
            DragTimer();
            return 0;
        }
        break;
    case WM_RBUTTONDOWN:
        if (!focused_)
            SetFocus(wnd_);
        return 0;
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
    case MM_QUIET:
        quiet_ = wParam && GetFocus() != wnd_ && GetCapture() != wnd_;
        return 0;
    case WM_GETOBJECT:
        if (const LRESULT object = access_.Answer(wParam, lParam))
            return object;
        break;
    case WM_NCDESTROY:
        access_.Disconnect();
        break;
    case MM_APPEND:
        Append(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"");
        return 0;
    case MM_SCROLLINFO:
        scrollPosted_ = false;
        if (scrollPending_)
            UpdateScrollInfo();
        return 0;

    case EM_GETSEL: {
        const auto s = static_cast<DWORD>(SelStart()), e = static_cast<DWORD>(SelEnd());
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = s;
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = e;
        // Past what a word holds the answer is -1, as documented for the edit control.
        return s > 0xFFFF || e > 0xFFFF ? -1 : MAKELONG(s, e);
    }
    case EM_SETSEL: {
        const auto start = static_cast<int>(wParam), end = static_cast<int>(lParam);
        const size_t len = text_.Length();
        auto clamp = [len](int v) { return v < 0 ? len : std::min(static_cast<size_t>(v), len); };
        if (start == -1)
            SetSel(caret_, caret_);
        else
            SetSel(clamp(start), clamp(end));
        wantX_ = -1;
        return 1;
    }
    case EM_REPLACESEL:
        ReplaceSel(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"", wParam != 0, true);
        return 0;
    case EM_GETLINECOUNT:
        return text_.LineCount();
    case EM_LINEINDEX: {
        const auto line = static_cast<int>(wParam);
        if (line >= text_.LineCount())
            return -1;
        return static_cast<LRESULT>(text_.LineStart(LineArgument(line)));
    }
    case EM_LINELENGTH:
        return LineLength(static_cast<LPARAM>(static_cast<int>(wParam)));
    case EM_LINEFROMCHAR: {
        const auto index = static_cast<int>(wParam);
        return text_.LineOf(index < 0 ? SelStart() : static_cast<size_t>(index));
    }
    case EM_GETLINE:
        return GetLine(static_cast<int>(wParam), reinterpret_cast<wchar_t*>(lParam));
    case EM_SCROLLCARET:
        ScrollCaret();
        return 1;
    case EM_LINESCROLL:
        LineScroll(static_cast<int>(wParam) * widths_.AveChar(), static_cast<int>(lParam));
        return TRUE;
    case EM_SCROLL:
        return Scroll(static_cast<int>(wParam));
    case EM_GETFIRSTVISIBLELINE:
        return firstLine_;
    case EM_SETREADONLY: {
        const LONG style = GetWindowLongW(wnd_, GWL_STYLE);
        SetWindowLongW(wnd_, GWL_STYLE, wParam ? style | ES_READONLY : style & ~ES_READONLY);
        InvalidateAll();
        return TRUE;
    }
    case EM_SETLIMITTEXT:
        text_.SetLimit(wParam ? static_cast<size_t>(wParam) : kNoLimit);
        return 0;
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
    case EM_POSFROMCHAR: {
        if (wParam >= text_.Length())
            return -1;
        const POINT p = PosOf(wParam);
        return MAKELONG(static_cast<short>(p.x), static_cast<short>(p.y));
    }
    case EM_CHARFROMPOS: {
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT client;
        GetClientRect(wnd_, &client);
        if (!PtInRect(&client, p))
            return -1;
        const size_t pos = PosAt(p.x, p.y);
        return MAKELONG(static_cast<WORD>(pos), static_cast<WORD>(text_.LineOf(pos)));
    }
    case EM_SETMARGINS:
        // One margin for both sides: the left one given wins.
        if (wParam & EC_LEFTMARGIN)
            margin_ = LOWORD(lParam);
        else if (wParam & EC_RIGHTMARGIN)
            margin_ = HIWORD(lParam);
        InvalidateRect(wnd_, nullptr, TRUE);
        return 0;
    case EM_GETMARGINS:
        return MAKELONG(margin_, margin_);
    case EM_GETRECT:
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = FormatRect();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(wnd_, msg, wParam, lParam);
}

} // namespace ui
