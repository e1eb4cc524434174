// Keyboard, mouse and context menu of the multi-line text box.
#include <algorithm>

#include "platform/LocalText.h"
#include "ui/Handles.h"
#include "ui/MemoBoxImpl.h"

namespace ui {

namespace {

bool Down(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

// Ctrl without Alt: Ctrl+Alt is AltGr, which types characters on many
// keyboard layouts (AltGr+A may be a letter, not Select All).
bool CtrlOnly() {
    return Down(VK_CONTROL) && !Down(VK_MENU);
}

// The context menu's commands are numbered after the messages they stand for.
enum : UINT {
    kUndo = WM_UNDO,
    kCut = WM_CUT,
    kCopy = WM_COPY,
    kPaste = WM_PASTE,
    kDelete = WM_CLEAR,
    kSelectAll = EM_SETSEL
};

} // namespace

void MemoBox::Move(size_t to, bool extend) {
    SetSel(extend ? anchor_ : to, to);
    ScrollCaret();
    PlaceCaret();
}

void MemoBox::MoveVertically(int lines, bool extend) {
    const LineCol lc = text_.ToLineCol(caret_);
    if (wantX_ < 0)
        wantX_ = XOfCol(lc.line, lc.col);
    const int keep = wantX_;
    const int line = std::clamp(lc.line + lines, 0, text_.LineCount() - 1);
    const size_t to = text_.Snap(text_.ToIndex(line, ColOfX(line, keep)));
    Move(to, extend);
    wantX_ = keep;
}

void MemoBox::MovePage(int direction, bool extend) {
    // The view scrolls a page and the caret goes with it, a page of lines
    // further at the same x (to the first or last line where the view
    // cannot scroll on).
    const LineCol lc = text_.ToLineCol(caret_);
    if (wantX_ < 0)
        wantX_ = XOfCol(lc.line, lc.col);
    const int keep = wantX_;
    const int page = VisibleLines();
    LineScroll(0, direction * page);
    const int line = std::clamp(lc.line + direction * page, 0, text_.LineCount() - 1);
    Move(text_.Snap(text_.ToIndex(line, ColOfX(line, keep))), extend);
    wantX_ = keep;
}

void MemoBox::KeyDown(WPARAM key) {
    const bool shift = Down(VK_SHIFT), ctrl = CtrlOnly();
    const LineCol lc = text_.ToLineCol(caret_);
    switch (key) {
    case VK_LEFT:
        wantX_ = -1;
        Move(ctrl ? text_.WordLeft(caret_) : text_.CharLeft(caret_), shift);
        break;
    case VK_RIGHT:
        wantX_ = -1;
        Move(ctrl ? text_.WordRight(caret_) : text_.CharRight(caret_), shift);
        break;
    case VK_UP:
        MoveVertically(-1, shift);
        break;
    case VK_DOWN:
        MoveVertically(1, shift);
        break;
    case VK_PRIOR:
        MovePage(-1, shift);
        break;
    case VK_NEXT:
        MovePage(1, shift);
        break;
    case VK_HOME:
        wantX_ = -1;
        Move(ctrl ? 0 : text_.LineStart(lc.line), shift);
        break;
    case VK_END:
        wantX_ = -1;
        Move(ctrl ? text_.Length() : text_.LineEnd(lc.line), shift);
        break;
    case VK_DELETE:
        if (ReadOnly() || (shift && ctrl))
            break;
        if (SelStart() != SelEnd()) {
            if (shift)
                Cut();
            else
                Clear();
            break;
        }
        // Shift deletes the character before the caret, Ctrl the rest of the line.
        SetSel(caret_, shift  ? text_.CharLeft(caret_)
                       : ctrl ? text_.LineEnd(lc.line)
                              : text_.CharRight(caret_));
        Clear();
        break;
    case VK_INSERT:
        if (shift)
            Paste();
        else if (ctrl)
            Copy();
        break;
    case 'A':
        if (ctrl && !shift) {
            SetSel(0, text_.Length());
            wantX_ = -1;
        }
        break;
    default:
        break;
    }
}

void MemoBox::Char(wchar_t c) {
    // Control characters typed with AltGr are not the Ctrl shortcuts.
    if (c < 0x20 && c != L'\t' && c != L'\r' && c != L'\n' && c != VK_BACK && Down(VK_MENU))
        return;
    switch (c) {
    case 0x01: // Ctrl+A comes as a key, not typed
        return;
    case 0x03: // Ctrl+C
        Copy();
        return;
    case 0x16: // Ctrl+V
        Paste();
        return;
    case 0x18: // Ctrl+X
        Cut();
        return;
    case 0x1A: // Ctrl+Z
        if (!ReadOnly())
            Undo();
        return;
    case VK_BACK:
        if (ReadOnly())
            return;
        if (SelStart() == SelEnd() && caret_ > 0) {
            // The last code point only: a mark typed by mistake goes alone.
            // The selection is set directly, as it may stand inside a cluster.
            const size_t from = text_.CodePointLeft(caret_);
            anchor_ = from;
            InvalidateLines(text_.LineOf(from), text_.LineOf(caret_));
        }
        Clear();
        return;
    case L'\r':
    case L'\n':
        if (!ReadOnly()) {
            ReplaceSel(L"\r\n", true, true);
        } else { // to the start of the next line
            const int line = text_.LineOf(caret_);
            Move(text_.LineStart(std::min(line + 1, text_.LineCount() - 1)), false);
        }
        return;
    default:
        if ((c < 0x20 && c != L'\t') || c == 0x7F)
            return;
        if (!ReadOnly())
            ReplaceSel(std::wstring_view(&c, 1), true, true);
        return;
    }
}

void MemoBox::ButtonDown(POINT p, bool shift) {
    if (!focused_)
        SetFocus(wnd_);
    wantX_ = -1;
    dragging_ = true;
    dragAt_ = p;
    SetCapture(wnd_);
    SetTimer(wnd_, kDragTimer, 100, nullptr);
    const size_t at = PosAt(p.x, p.y);
    SetSel(shift ? anchor_ : at, at);
    ScrollCaret();
    PlaceCaret();
}

void MemoBox::DoubleClick(POINT p) {
    if (!focused_)
        SetFocus(wnd_);
    const auto [from, to] = text_.WordAt(PosAt(p.x, p.y));
    wantX_ = -1;
    SetSel(from, to);
    ScrollCaret();
    PlaceCaret();
}

void MemoBox::MouseMove(POINT p) {
    if (!dragging_ || GetCapture() != wnd_)
        return;
    dragAt_ = p;
    RECT client;
    GetClientRect(wnd_, &client);
    // Inside, the selection follows the mouse; outside, the timer scrolls
    // towards it.
    POINT inside{std::clamp<LONG>(p.x, 0, client.right),
                 std::clamp<LONG>(p.y, 0, client.bottom - 1)};
    const size_t at = PosAt(inside.x, inside.y);
    SetSel(anchor_, at);
    PlaceCaret();
}

void MemoBox::DragTimer() {
    if (!dragging_)
        return;
    RECT client;
    GetClientRect(wnd_, &client);
    const POINT p = dragAt_;
    int dx = 0, dy = 0;
    if (p.y < 0)
        dy = -1;
    else if (p.y >= VisibleLines() * widths_.LineHeight())
        dy = 1;
    if (p.x < 0)
        dx = -widths_.AveChar();
    else if (p.x > client.right)
        dx = widths_.AveChar();
    if (!dx && !dy)
        return;
    LineScroll(dx, dy);
    SetSel(anchor_, PosAt(p.x, p.y));
    PlaceCaret();
}

void MemoBox::ButtonUp() {
    if (!dragging_)
        return;
    dragging_ = false;
    KillTimer(wnd_, kDragTimer);
    if (GetCapture() == wnd_)
        ReleaseCapture();
}

void MemoBox::ContextMenu(POINT screen) {
    if (screen.x == -1 && screen.y == -1) { // from the keyboard: at the caret
        POINT p = PosOf(caret_);
        p.y += widths_.LineHeight();
        ClientToScreen(wnd_, &p);
        screen = p;
    }
    if (!focused_)
        SetFocus(wnd_);
    const bool readOnly = ReadOnly(), selected = SelStart() != SelEnd();
    auto state = [](bool on) { return MF_STRING | (on ? MF_ENABLED : MF_GRAYED); };
    MenuHandle menu(CreatePopupMenu());
    AppendMenuW(menu.get(), state(!readOnly && text_.CanUndo()), kUndo,
                platform::LocalText(kSlotBoxUndo, L"&Undo").c_str());
    AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu.get(), state(!readOnly && selected), kCut,
                platform::LocalText(kSlotBoxCut, L"Cu&t").c_str());
    AppendMenuW(menu.get(), state(selected), kCopy,
                platform::LocalText(kSlotBoxCopy, L"&Copy").c_str());
    AppendMenuW(menu.get(), state(!readOnly && IsClipboardFormatAvailable(CF_UNICODETEXT)), kPaste,
                platform::LocalText(kSlotBoxPaste, L"&Paste").c_str());
    AppendMenuW(menu.get(), state(!readOnly && selected), kDelete,
                platform::LocalText(kSlotBoxDelete, L"&Delete").c_str());
    AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu.get(), state(SelStart() != 0 || SelEnd() != text_.Length()), kSelectAll,
                platform::LocalText(kSlotBoxSelectAll, L"Select &All").c_str());
    const UINT command = static_cast<UINT>(
        TrackPopupMenu(menu.get(), TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                       screen.x, screen.y, 0, wnd_, nullptr));
    switch (command) {
    case kUndo:
        Undo();
        break;
    case kCut:
        Cut();
        break;
    case kCopy:
        Copy();
        break;
    case kPaste:
        Paste();
        break;
    case kDelete:
        Clear();
        break;
    case kSelectAll:
        SetSel(0, text_.Length());
        break;
    default:
        break;
    }
}

} // namespace ui
