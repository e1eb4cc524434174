// The text of a multi-line text box: lines of UTF-16 text addressed by a
// flat character index in which every line break counts as the two
// characters CR LF, as the platform's edit control counts them. Portable.
//
// Appending at the end costs the appended text only: the line starts are
// prefix sums kept from the first changed line on, and the widest line is
// tracked as lines come and go (found again only when the widest one shrinks).
//
// An edit that fails (no memory, a measure that throws) leaves the text, its
// lines and the undo step as they were: the new lines are made and measured
// first, and put in place by moves that cannot fail.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {

// The two halves of a character beyond the first 65,536, which a caret
// never separates.
inline bool IsHigh(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
inline bool IsLow(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

struct LineCol {
    int line = 0;
    int col = 0;
};

class MemoText {
  public:
    // Width of one line's text; by default its number of characters.
    using Measure = std::function<int(std::wstring_view)>;
    static constexpr size_t kDefaultLimit = 30000;

    MemoText();

    // Measures every line again with the new measure; the measure may throw.
    void SetMeasure(Measure measure);

    int LineCount() const { return static_cast<int>(lines_.size()); }
    std::wstring_view Line(int line) const { return lines_[static_cast<size_t>(line)].text; }
    size_t LineStart(int line) const { return starts_[static_cast<size_t>(line)]; }
    size_t LineEnd(int line) const { return LineStart(line) + Line(line).size(); }
    size_t Length() const { return LineEnd(LineCount() - 1); }
    bool EndsWithBreak() const { return lines_.size() > 1 && lines_.back().text.empty(); }

    // The line holding a position; a position past the end is on the last line.
    int LineOf(size_t pos) const;
    LineCol ToLineCol(size_t pos) const;
    // Clamped to the text and to the line's end.
    size_t ToIndex(int line, int col) const;

    std::wstring Text() const;
    std::wstring Range(size_t from, size_t to) const;
    // The nearest position a caret may take: within the text, never between
    // CR and LF (moved to the line's end) nor inside a character made of
    // several units or of a base with its marks (ui/TextClusters.h; moved
    // before it, or after it with forward).
    size_t Snap(size_t pos, bool forward = false) const;
    // The previous and next positions a caret can take.
    size_t CharLeft(size_t pos) const;
    size_t CharRight(size_t pos) const;
    // The start of the code point before pos (the line break before a
    // line's start): Backspace takes back one mark at a time.
    size_t CodePointLeft(size_t pos) const;

    // Replaces [from, to) with text; a lone CR or LF becomes a line break.
    // The range may split a cluster, not a surrogate pair or a line break.
    // With honourLimit, what does not fit under the limit is cut off (the
    // result says so). With canUndo the change joins the undo step as the
    // platform's edit control keeps it; without, the undo step is dropped.
    struct Change {
        size_t end = 0;       // position after the inserted text
        bool cut = false;     // part of the text did not fit
        bool changed = false; // anything was deleted or inserted
        int firstLine = 0;    // the first line whose text changed
    };
    Change Replace(size_t from, size_t to, std::wstring_view text, bool canUndo, bool honourLimit);
    // The whole text, ignoring the limit as the platform does; no undo left.
    void SetText(std::wstring_view text);

    // Single-level undo: one step holds the text deleted at a position and
    // the count of characters inserted there since. Undo puts the deleted
    // text back in place of the inserted and returns the range it selects;
    // undoing again redoes.
    bool CanUndo() const { return undo_.inserted > 0 || !undo_.deleted.empty(); }
    std::pair<size_t, size_t> Undo();
    void EmptyUndo();

    size_t Limit() const { return limit_; }
    void SetLimit(size_t limit) { limit_ = limit; }
    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

    // Word boundaries on one line (words are runs of characters other than
    // blanks): the start of the word before pos, the start of the next word
    // (a line's end and start step to the neighbouring line), and the word
    // with its trailing blanks around pos for a double-click.
    size_t WordLeft(size_t pos) const;
    size_t WordRight(size_t pos) const;
    std::pair<size_t, size_t> WordAt(size_t pos) const;

    int Width(int line) const { return lines_[static_cast<size_t>(line)].width; }
    int MaxWidth() const;

  private:
    struct Row {
        std::wstring text;
        int width = 0;
    };
    // One undo step: the text deleted at pos and the count inserted there since.
    struct UndoStep {
        std::wstring deleted;
        size_t pos = 0;
        size_t inserted = 0;
    };
    int MeasureLine(std::wstring_view text) const;
    // Snap for the text itself: an edit may split a cluster (Backspace takes
    // a mark), never a surrogate pair or a line break.
    size_t SnapUnit(size_t pos, bool forward) const;
    void RebuildStarts(size_t first);
    UndoStep NextUndo(size_t from, size_t to, const std::wstring& deleted, size_t inserted,
                      bool canUndo) const;

    std::vector<Row> lines_;
    std::vector<size_t> starts_;
    Measure measure_;
    mutable int maxWidth_ = 0;
    mutable bool maxStale_ = false;
    size_t limit_ = kDefaultLimit;
    bool modified_ = false;
    UndoStep undo_;
};

// Turns lone CRs and LFs into CR LF.
std::wstring NormaliseBreaks(std::wstring_view text);

} // namespace ui
