/*
 * The memo window class keeps one MemoBox per window. MemoBoxProc creates it at WM_NCCREATE,
 * stores its pointer in the window's extra bytes and passes every message to it. The box holds the
 * text in text_ and the selection as anchor_ and caret_. Edits go through ReplaceSel, Append,
 * SetText or Undo. Each of these invalidates lines through Changed and then sends EN_UPDATE and
 * EN_CHANGE to the parent as WM_COMMAND. The clipboard helpers lock a resource only for the
 * lifetime of their scope.
 */
#include "ui/MemoBox.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "ui/Application.h"
#include "ui/Handles.h"
#include "ui/MemoBoxImpl.h"

namespace ui {

namespace {

constexpr wchar_t kClassName[] = L"QuillsumMemoBox";

MemoBox* BoxOf(HWND wnd) {
    return reinterpret_cast<MemoBox*>(GetWindowLongPtrW(wnd, 0));
}

LRESULT CALLBACK MemoBoxProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        const LRESULT made = GuardedResult([&]() -> LRESULT {
            SetWindowLongPtrW(wnd, 0, reinterpret_cast<LONG_PTR>(new MemoBox(wnd)));
            return TRUE;
        });
        // A zero result makes WM_NCCREATE fail, and with it the window's creation.
        if (!made)
            return FALSE;
    }
    MemoBox* box = BoxOf(wnd);
    // Messages before the box exists, or after it is gone, get default processing.
    if (!box)
        return DefWindowProcW(wnd, msg, wParam, lParam);
    // busy counts nested messages being handled, so the deletion below waits for the outermost one
    // to return.
    ++box->busy;
    const LRESULT result = GuardedResult([&] { return box->Proc(msg, wParam, lParam); });
    --box->busy;
    if (msg == WM_NCDESTROY) {
        // The pointer is cleared so that any later message goes to default processing.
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
    // The class is registered once. If that fails, MemoBoxClass returns nullptr every time.
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        // Global, so that a window class of the framework can superclass it
        // by name like a system class.
        wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
        wc.lpfnWndProc = MemoBoxProc;
        // The extra bytes hold the MemoBox pointer at offset 0, which BoxOf reads.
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

// Both ends go through Snap. If the result equals the current selection, there is no redraw and no
// notice.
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
    // The whole selection is replaced. change.cut means the limit shortened the text, and
    // EN_MAXTEXT is sent ahead of EN_UPDATE and EN_CHANGE.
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
    // Both states are read before the edit. The caret follows the new text only if it sat at the
    // end with no selection, and the view follows only if the last line was in view.
    const bool caretAtEnd = anchor_ == caret_ && caret_ == end;
    const bool viewAtEnd = firstLine_ + VisibleLines() >= text_.LineCount();
    const int keepX = wantX_;
    // No undo is recorded for appended text.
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
    // -1 drops the remembered column used by Up and Down.
    wantX_ = -1;
    RaiseValueChanged(wnd_);
    // From the first changed line down: the lines below may have moved.
    InvalidateLines(change.firstLine, text_.LineCount() + VisibleLines());
    ScrollInfoChanged();
}

void MemoBox::SetText(const wchar_t* text) {
    // A null pointer clears the text.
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

// At most size − 1 characters are copied, followed by a terminator. With size 5 and the text
// "hello world", the buffer gets "hell" and 4 is returned.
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
    // As for EM_GETLINE, the buffer's first WORD holds its room in characters. A terminator is
    // written only if room is left: room 10 and the line "abc" give "abc\0" and return 3.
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
        // Selecting positions 2 to 4 in a first line "hello" leaves 2 − 0 + 5 − 4 = 3.
        return static_cast<int>(SelStart() - text_.LineStart(first) + text_.LineEnd(last) -
                                SelEnd());
    }
    // Any other index names a character, and the result is the length of its line. Negative
    // indexes count as 0.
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
    // Emptying makes this window the clipboard owner before the data is set.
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
    // Once SetClipboardData succeeds, the clipboard owns the block. Otherwise it is freed here.
    if (!filled || !SetClipboardData(CF_UNICODETEXT, mem))
        GlobalFree(mem);
}

void MemoBox::Clear() {
    if (ReadOnly() || SelStart() == SelEnd())
        return;
    // Deleting cannot exceed the limit, so the limit is not applied.
    ReplaceSel(L"", true, false);
}

void MemoBox::Cut() {
    // A read-only box neither deletes nor copies on Cut.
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
    // An empty or unreadable clipboard changes nothing.
    if (!text.empty())
        ReplaceSel(text, true, true);
}

// Returns false only when read-only. With nothing to undo it returns true and changes nothing.
bool MemoBox::Undo() {
    if (ReadOnly())
        return false;
    if (!text_.CanUndo())
        return true;
    const auto [from, to] = text_.Undo();
    anchor_ = text_.Snap(from);
    caret_ = text_.Snap(to, true);
    // Only firstLine is filled in, which is all Changed reads for its redraw.
    MemoText::Change change;
    change.firstLine = text_.LineOf(from);
    Changed(change);
    Notify(EN_UPDATE);
    Notify(EN_CHANGE);
    ScrollCaret();
    PlaceCaret();
    return true;
}

} // namespace ui
