// The state and parts of one multi-line text box window (ui/MemoBox.h).
// Split by concern: MemoBoxMessages.cpp (the window procedure and its
// handlers), MemoBox.cpp (editing, notifications),
// MemoBoxView.cpp (measuring and painting), MemoBoxInput.cpp (keyboard,
// mouse, context menu), MemoBoxScroll.cpp (scrolling and scroll bars).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/MemoBox.h"
#include "ui/MemoBoxAccessible.h"
#include "ui/MemoBoxShaping.h"
#include "ui/MemoText.h"

namespace ui {

// Advance widths of one font per UTF-16 unit, read a block of 256 at a
// time on first use; a surrogate pair is measured whole. For plain lines
// (and any line when Uniscribe cannot be had) the same advances lay out,
// hit-test and draw a line; other lines are shaped (ui/MemoBoxShaping.h).
class CharWidths {
  public:
    void Reset(HWND wnd, HFONT font);
    int Of(wchar_t c);
    int Pair(wchar_t high, wchar_t low);
    int LineHeight() const { return lineHeight_; }
    int AveChar() const { return aveChar_; }
    int Tab() const { return 8 * aveChar_; }

  private:
    void ReadBlock(unsigned block);
    HWND wnd_ = nullptr;
    HFONT font_ = nullptr;
    std::vector<int> table_;
    std::unordered_map<unsigned, int> pairs_;
    int lineHeight_ = 16;
    int aveChar_ = 7;
};

class MemoBox {
  public:
    explicit MemoBox(HWND wnd);
    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Messages of this box being handled, nested ones included, and whether
    // its window is gone: the window procedure deletes it when both allow.
    int busy = 0;
    bool destroyed = false;

  private:
    // ---- messages (MemoBoxMessages.cpp): one handler a message; those that
    // leave a part to the default procedure call PassOn.
    LRESULT PassOn(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnCreate(const CREATESTRUCTW& create);
    LRESULT OnSetText(const wchar_t* text);
    LRESULT OnPaint(HDC given);
    LRESULT OnPrintClient(HDC dc);
    LRESULT OnNcPaint(WPARAM region, LPARAM lParam);
    LRESULT OnSize();
    LRESULT OnSetFocus();
    LRESULT OnKillFocus();
    LRESULT OnQuiet(bool quiet);
    LRESULT OnGetObject(WPARAM flags, LPARAM objectId);
    LRESULT OnNcDestroy(WPARAM wParam, LPARAM lParam);
    LRESULT OnAppend(const wchar_t* text);
    LRESULT OnScrollInfo();
    LRESULT OnCaptureChanged(HWND gaining);
    LRESULT OnTimer(WPARAM id, LPARAM callback);
    LRESULT OnRightButtonDown();
    LRESULT OnGetSel(DWORD* start, DWORD* end);
    LRESULT OnSetSel(int start, int end);
    LRESULT OnReplaceSel(const wchar_t* text, bool canUndo);
    LRESULT OnLineIndex(int line);
    LRESULT OnLineFromChar(int index);
    LRESULT OnLineScroll(int columns, int lines);
    LRESULT OnSetReadOnly(bool readOnly);
    LRESULT OnSetLimitText(size_t limit);
    LRESULT OnPosFromChar(size_t pos);
    LRESULT OnCharFromPos(POINT p);
    LRESULT OnSetMargins(UINT which, int left, int right);
    LRESULT OnGetRect(RECT* rect);

    // ---- editing (MemoBox.cpp)
    void Notify(WORD code);
    bool ReadOnly() const;
    bool Enabled() const;
    void SetSel(size_t anchor, size_t caret);
    // Replaces the selection; honourLimit cuts what does not fit.
    void ReplaceSel(std::wstring_view text, bool canUndo, bool honourLimit);
    void Append(std::wstring_view text);
    void Changed(const MemoText::Change& change);
    void SetText(const wchar_t* text);
    LRESULT GetText(size_t size, wchar_t* buffer) const;
    int LineArgument(int line) const;
    LRESULT GetLine(int line, wchar_t* buffer) const;
    int LineLength(LPARAM index) const;
    void Copy() const;
    void Clear();
    void Cut();
    void Paste();
    bool Undo();
    size_t SelStart() const { return std::min(anchor_, caret_); }
    size_t SelEnd() const { return std::max(anchor_, caret_); }

    // ---- view (MemoBoxView.cpp)
    void SetFont(HFONT font, bool redraw);
    int Measure(std::wstring_view line);
    int Advance(std::wstring_view line, size_t i, int x);
    int XOfCol(int line, int col);
    int ColOfX(int line, int x);
    POINT PosOf(size_t pos); // client coordinates of a caret position
    size_t PosAt(int x, int y);
    RECT FormatRect() const;
    int VisibleLines() const;
    void InvalidateLines(int first, int last);
    void InvalidateAll();
    void Paint(HDC dc, const RECT& area);
    void PaintLine(HDC dc, int line, int y, COLORREF text);
    // The line shaped, or null when it is plain or cannot be shaped.
    const ShapedLine* Shaped(std::wstring_view line);
    void CreateCaret();
    void PlaceCaret();

    // ---- input (MemoBoxInput.cpp)
    void KeyDown(WPARAM key);
    void Char(wchar_t c);
    void Move(size_t to, bool extend);
    void MoveVertically(int lines, bool extend);
    void MovePage(int direction, bool extend);
    void ButtonDown(POINT p, bool shift);
    void DoubleClick(POINT p);
    void MouseMove(POINT p);
    void ButtonUp();
    void DragTimer();
    void ContextMenu(POINT screen);

    // ---- scrolling (MemoBoxScroll.cpp)
    void LineScroll(int dx, int dy); // pixels across, lines down
    bool ScrollCaret();
    LRESULT Scroll(int action);
    void VScroll(int code);
    void HScroll(int code);
    void Wheel(int delta, bool horizontal);
    void ScrollInfoChanged();
    void UpdateScrollInfo();

    HWND wnd_;
    MemoText text_;
    CharWidths widths_;
    LineShaper shaper_; // lines that are not plain (ui/TextClusters.h)
    HFONT font_ = nullptr;
    size_t anchor_ = 0, caret_ = 0;
    int firstLine_ = 0;
    int xOffset_ = 0;
    int wantX_ = -1; // the x Up/Down keep, -1 none
    bool focused_ = false;
    bool dragging_ = false;
    POINT dragAt_{};
    bool quiet_ = false; // changes do not invalidate
    bool quietSincePaint_ = false;
    bool scrollPending_ = false, scrollPosted_ = false;
    bool vTracking_ = false, hTracking_ = false;
    int wheelRest_ = 0, hWheelRest_ = 0;
    int margin_ = 2;      // left and right of the text, grown with the display scale
    std::vector<int> dx_; // drawing advances, kept between paints
    MemoBoxAccessibility access_{wnd_};
};

inline constexpr UINT_PTR kDragTimer = 1;

} // namespace ui
