/*
 * Keeps a memo's text as a vector of rows without their breaks, plus a matching vector of
 * prefix-sum line starts in which each break counts two characters, so a position converts to line
 * and column by binary search. Replace and SetText build and measure new rows aside, reserve room,
 * then move the rows in, updating starts from the first changed line and a cached widest width
 * that is recomputed lazily once marked stale. Caret movement goes through Snap, which keeps
 * positions out of CR LF pairs and clusters, while edits widen their range with SnapUnit. Replace
 * also folds each edit into the single undo step through NextUndo.
 */
#include "ui/MemoText.h"

#include <algorithm>

#include "ui/TextClusters.h"

namespace ui {

namespace {

// Only space and tab are blanks; word movement treats every other character, punctuation and marks
// included, as part of a word.
bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

// The pieces of a text with CR LF breaks only, between its breaks.
std::vector<std::wstring_view> SplitBreaks(std::wstring_view text) {
    std::vector<std::wstring_view> pieces;
    size_t start = 0;
    for (;;) {
        const size_t br = text.find(L"\r\n", start);
        // The result always has at least one piece: empty text gives one empty piece, and a
        // trailing break gives an empty last piece, so a, CR LF, b, CR LF splits into a, b and an
        // empty piece. Replace and SetText rely on the first piece existing.
        if (br == std::wstring_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, br - start));
        start = br + 2;
    }
}

// Room for count elements, growing as push_back would: appending line by
// line must not copy every line each time.
template <typename T> void Reserve(std::vector<T>& v, size_t count) {
    // Growing to at least double the capacity keeps repeated appends amortised, and reserving up
    // front means the later insert and resize need no allocation, so they cannot throw.
    if (count > v.capacity())
        v.reserve(std::max(count, v.capacity() * 2));
}

} // namespace

std::wstring NormaliseBreaks(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size());
    // A CR followed by LF is copied once as CR LF, while a lone CR or a lone LF becomes CR LF: a,
    // CR, b, LF, c gives a CR LF b CR LF c, and LF then CR gives two breaks.
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\r') {
            out += L"\r\n";
            if (i + 1 < text.size() && text[i + 1] == L'\n')
                ++i;
        } else if (c == L'\n') {
            out += L"\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

// Starts with one empty line whose start is 0: lines_ is never empty and starts_ has one entry per
// line, which LineOf, Length and Replace assume.
MemoText::MemoText() : lines_(1), starts_(1, 0) {}

void MemoText::SetMeasure(Measure measure) {
    // Every line is measured into a side vector before anything changes, so a measure that throws
    // leaves the old measure and widths in place.
    std::vector<int> widths(lines_.size());
    for (size_t i = 0; i < lines_.size(); ++i)
        widths[i] = measure ? measure(lines_[i].text) : static_cast<int>(lines_[i].text.size());
    measure_.swap(measure);
    // All widths are fresh here, so the maximum is exact and no longer stale.
    maxWidth_ = 0;
    maxStale_ = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        lines_[i].width = widths[i];
        maxWidth_ = std::max(maxWidth_, widths[i]);
    }
}

int MemoText::MeasureLine(std::wstring_view text) const {
    // Without a measure the width is the count of UTF-16 units.
    return measure_ ? measure_(text) : static_cast<int>(text.size());
}

// Prefix sums from first onward, each earlier line adding its length plus 2 for CR LF; lines ab
// and cd give starts 0 and 4. The resize stays within capacity reserved by Replace and SetText.
void MemoText::RebuildStarts(size_t first) {
    starts_.resize(lines_.size());
    starts_[0] = 0;
    for (size_t i = std::max<size_t>(first, 1); i < lines_.size(); ++i)
        starts_[i] = starts_[i - 1] + lines_[i - 1].text.size() + 2;
}

int MemoText::MaxWidth() const {
    // Recomputed by scanning every row, and only after Replace narrowed the widest line.
    if (maxStale_) {
        maxWidth_ = 0;
        for (const Row& l : lines_)
            maxWidth_ = std::max(maxWidth_, l.width);
        maxStale_ = false;
    }
    return maxWidth_;
}

int MemoText::LineOf(size_t pos) const {
    // The last line starting at or before pos.
    auto it = std::upper_bound(starts_.begin(), starts_.end(), pos);
    return static_cast<int>(it - starts_.begin()) - 1;
}

LineCol MemoText::ToLineCol(size_t pos) const {
    const int line = LineOf(pos);
    return {line, static_cast<int>(pos - LineStart(line))};
}

size_t MemoText::ToIndex(int line, int col) const {
    // A negative column clamps to the line start as well.
    if (line < 0)
        return 0;
    if (line >= LineCount())
        return Length();
    const size_t len = Line(line).size();
    return LineStart(line) + std::min(static_cast<size_t>(std::max(col, 0)), len);
}

std::wstring MemoText::Text() const {
    std::wstring out;
    // Length already counts two characters per break, so this reserves exactly the result's size.
    out.reserve(Length());
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i)
            out += L"\r\n";
        out += lines_[i].text;
    }
    return out;
}

std::wstring MemoText::Range(size_t from, size_t to) const {
    to = std::min(to, Length());
    std::wstring out;
    if (from >= to)
        return out;
    out.reserve(to - from);
    for (int line = LineOf(from); line < LineCount() && LineStart(line) < to; ++line) {
        const size_t start = LineStart(line);
        const std::wstring_view text = Line(line);
        const size_t a = from > start ? from - start : 0;
        const size_t b = std::min(to - start, text.size() + 2); // the break too
        std::wstring withBreak(text);
        if (line + 1 < LineCount())
            withBreak += L"\r\n";
        if (a < b)
            out.append(withBreak, a, std::min(b, withBreak.size()) - a);
    }
    return out;
}

size_t MemoText::Snap(size_t pos, bool forward) const {
    pos = std::min(pos, Length());
    const LineCol lc = ToLineCol(pos);
    const std::wstring_view text = Line(lc.line);
    const size_t col = static_cast<size_t>(lc.col);
    if (col > text.size()) // between CR and LF
        return forward && lc.line + 1 < LineCount() ? LineStart(lc.line + 1) : LineEnd(lc.line);
    if (IsClusterStop(text, col))
        return pos;
    const size_t start = LineStart(lc.line);
    // Here the position lies inside a cluster; it moves to the cluster's end going forward or to
    // its start going back, as a column added to the line start.
    return start + (forward ? NextClusterStop(text, col) : ClusterStart(text, col));
}

size_t MemoText::SnapUnit(size_t pos, bool forward) const {
    pos = std::min(pos, Length());
    const LineCol lc = ToLineCol(pos);
    const std::wstring_view text = Line(lc.line);
    const auto col = static_cast<size_t>(lc.col);
    if (col > text.size()) // between CR and LF
        return forward && lc.line + 1 < LineCount() ? LineStart(lc.line + 1) : LineEnd(lc.line);
    // Only a position between a high and a low surrogate moves, by one unit; marks of a cluster
    // may be split.
    if (col > 0 && col < text.size() && IsHigh(text[col - 1]) && IsLow(text[col]))
        return forward ? pos + 1 : pos - 1;
    return pos;
}

size_t MemoText::CharLeft(size_t pos) const {
    pos = Snap(pos);
    const LineCol lc = ToLineCol(pos);
    // From a line start the caret jumps over the whole CR LF to the previous line's end.
    if (lc.col == 0)
        return lc.line > 0 ? LineEnd(lc.line - 1) : 0;
    // ClusterStart of col - 1 finds the start of the cluster that ends at the caret.
    return LineStart(lc.line) + ClusterStart(Line(lc.line), static_cast<size_t>(lc.col) - 1);
}

size_t MemoText::CharRight(size_t pos) const {
    pos = Snap(pos);
    const LineCol lc = ToLineCol(pos);
    // At the line's end the next stop is the next line's start; at the end of the text the
    // position stays.
    if (static_cast<size_t>(lc.col) >= Line(lc.line).size())
        return lc.line + 1 < LineCount() ? LineStart(lc.line + 1) : pos;
    return LineStart(lc.line) + NextClusterStop(Line(lc.line), static_cast<size_t>(lc.col));
}

size_t MemoText::CodePointLeft(size_t pos) const {
    pos = Snap(pos);
    const LineCol lc = ToLineCol(pos);
    if (lc.col == 0)
        return lc.line > 0 ? LineEnd(lc.line - 1) : 0;
    return LineStart(lc.line) + PreviousCodePoint(Line(lc.line), static_cast<size_t>(lc.col));
}

MemoText::Change MemoText::Replace(size_t from, size_t to, std::wstring_view text, bool canUndo,
                                   bool honourLimit) {
    // The swap lets a reversed selection work; the ends are then widened out of surrogate pairs
    // and CR LF pairs only.
    if (from > to)
        std::swap(from, to);
    from = SnapUnit(from, false);
    to = SnapUnit(to, true);
    std::wstring ins = NormaliseBreaks(text);
    Change change;
    if (honourLimit) {
        // rest is what remains after the deletion and room what the limit still allows: limit 10,
        // length 8, nothing selected and abc inserted gives room 2, so only ab goes in and cut is
        // set.
        const size_t rest = Length() - (to - from);
        const size_t room = limit_ > rest ? limit_ - rest : 0;
        if (ins.size() > room) {
            size_t cut = room;
            // Cutting right after a CR or a high surrogate would leave half a break or half a
            // pair, so one more unit goes.
            if (cut > 0 && (ins[cut - 1] == L'\r' || IsHigh(ins[cut - 1])))
                --cut;
            ins.resize(cut);
            change.cut = true;
        }
    }
    // end and firstLine are set before the early return so a no-op still reports where the caret
    // goes.
    change.end = from;
    change.firstLine = LineOf(from);
    const std::wstring deleted = Range(from, to);
    if (deleted.empty() && ins.empty())
        return change;

    // What may fail is done aside: the new lines, their widths, the undo
    // step and the room for them.
    const LineCol a = ToLineCol(from), b = ToLineCol(to);
    const auto first = static_cast<size_t>(a.line), last = static_cast<size_t>(b.line);
    const std::vector<std::wstring_view> pieces = SplitBreaks(ins);
    std::vector<Row> rows(pieces.size());
    // The first row keeps the first line's text before the range and the last row the last line's
    // text after it: replacing [2, 9) of lines hello and world with X, break, Y gives rows heX and
    // Yrld.
    rows[0].text.assign(lines_[first].text, 0, static_cast<size_t>(a.col));
    rows[0].text += pieces[0];
    for (size_t i = 1; i < pieces.size(); ++i)
        rows[i].text.assign(pieces[i]);
    rows.back().text.append(lines_[last].text, static_cast<size_t>(b.col));
    int widestNew = 0;
    for (Row& row : rows) {
        row.width = MeasureLine(row.text);
        widestNew = std::max(widestNew, row.width);
    }
    // The undo step is built as a copy here and assigned only after the moves.
    UndoStep undo = NextUndo(from, to, deleted, ins.size(), canUndo);
    // count is the line count after the edit; both vectors are reserved for it so the erase,
    // insert and resize below need no allocation.
    const size_t count = lines_.size() - (last - first + 1) + rows.size();
    Reserve(lines_, count);
    Reserve(starts_, count);

    // The widest line so far stays known unless it was changed into a
    // narrower one.
    bool hadWidest = false;
    // A zero width never counts, so replacing empty lines does not make the maximum stale.
    for (size_t i = first; i <= last; ++i)
        hadWidest = hadWidest || (lines_[i].width > 0 && lines_[i].width >= maxWidth_);

    // From here on nothing can fail: moves within the room made above.
    lines_[first] = std::move(rows[0]);
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                 lines_.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                  std::make_move_iterator(rows.begin() + 1), std::make_move_iterator(rows.end()));
    // A new row at least as wide becomes the maximum; otherwise losing the widest line marks it
    // stale for MaxWidth. An already stale maximum stays stale.
    if (!maxStale_) {
        if (widestNew >= maxWidth_)
            maxWidth_ = widestNew;
        else if (hadWidest)
            maxStale_ = true;
    }
    // Starts before first are unchanged.
    RebuildStarts(first);
    undo_ = std::move(undo);
    change.end = from + ins.size();
    change.changed = true;
    modified_ = true;
    return change;
}

MemoText::UndoStep MemoText::NextUndo(size_t from, size_t to, const std::wstring& deleted,
                                      size_t inserted, bool canUndo) const {
    // Without canUndo an empty step replaces the current one.
    if (!canUndo)
        return {};
    UndoStep next = undo_;
    if (!deleted.empty()) {
        // A deletion joins the step only while the step holds no insertion: Delete at the step's
        // position appends, Backspace ending there prepends and moves pos back. Deleting [5, 6)
        // twice joins, and a following [4, 5) joins in front with pos 4.
        if (!next.inserted && !next.deleted.empty() && from == next.pos) {
            next.deleted += deleted; // deleting forwards
        } else if (!next.inserted && !next.deleted.empty() && to == next.pos) {
            next.deleted.insert(0, deleted); // deleting backwards
            next.pos = from;
        } else {
            next.deleted = deleted;
            next.pos = from;
        }
        // After any deletion the step counts no inserted characters, so an insertion at pos starts
        // counting from zero.
        next.inserted = 0;
    }
    if (inserted) {
        // Typing joins when it continues at pos or right after the characters already counted: a
        // at 5 then b at 6 gives pos 5, inserted 2. Anywhere else starts a new step with no
        // deleted text.
        if (from == next.pos || (next.inserted && from == next.pos + next.inserted)) {
            next.inserted += inserted;
        } else {
            next.pos = from;
            next.inserted = inserted;
            next.deleted.clear();
        }
    }
    return next;
}

std::pair<size_t, size_t> MemoText::Undo() {
    // undo_ is emptied before Replace, so NextUndo starts fresh: the new step holds the text just
    // removed as deleted and the restored text's length as inserted, which a second Undo swaps
    // back.
    const std::wstring text = undo_.deleted;
    const size_t pos = undo_.pos, count = undo_.inserted;
    // Undone as a fresh step, so that undoing again redoes; a failure puts
    // the step back.
    UndoStep saved = std::move(undo_);
    undo_ = {};
    try {
        Replace(pos, pos + count, text, true, true);
    } catch (...) {
        undo_ = std::move(saved);
        throw;
    }
    // The returned range covers the text just put back.
    return {undo_.pos, undo_.pos + undo_.inserted};
}

// pos is left as it is; CanUndo reads only deleted and inserted.
void MemoText::EmptyUndo() {
    undo_.deleted.clear();
    undo_.inserted = 0;
}

void MemoText::SetText(std::wstring_view text) {
    // All rows are built and measured before the swaps, and starts is reserved for the line count,
    // so RebuildStarts cannot allocate after the text has been replaced.
    const std::wstring normal = NormaliseBreaks(text);
    const std::vector<std::wstring_view> pieces = SplitBreaks(normal);
    std::vector<Row> rows(pieces.size());
    int widest = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        rows[i].text.assign(pieces[i]);
        rows[i].width = MeasureLine(rows[i].text);
        widest = std::max(widest, rows[i].width);
    }
    std::vector<size_t> starts;
    starts.reserve(rows.size());
    lines_.swap(rows);
    starts_.swap(starts);
    maxWidth_ = widest;
    maxStale_ = false;
    RebuildStarts(0);
    EmptyUndo();
    modified_ = false;
}

size_t MemoText::WordLeft(size_t pos) const {
    pos = Snap(pos);
    const LineCol lc = ToLineCol(pos);
    if (lc.col == 0)
        return lc.line > 0 ? LineEnd(lc.line - 1) : 0;
    const std::wstring_view text = Line(lc.line);
    auto c = static_cast<size_t>(lc.col);
    // Blanks before the caret are skipped first, then the word before them: in foo, two spaces,
    // bar, from the start of bar the result is 0.
    while (c > 0 && IsBlank(text[c - 1]))
        --c;
    while (c > 0 && !IsBlank(text[c - 1]))
        --c;
    return LineStart(lc.line) + c;
}

size_t MemoText::WordRight(size_t pos) const {
    pos = Snap(pos);
    const LineCol lc = ToLineCol(pos);
    const std::wstring_view text = Line(lc.line);
    auto c = static_cast<size_t>(lc.col);
    if (c >= text.size())
        return lc.line + 1 < LineCount() ? LineStart(lc.line + 1) : pos;
    // Skips the rest of the current word, then the blanks after it: from 0 in foo, two spaces, bar
    // this gives 5, the start of bar.
    while (c < text.size() && !IsBlank(text[c]))
        ++c;
    while (c < text.size() && IsBlank(text[c]))
        ++c;
    return LineStart(lc.line) + c;
}

std::pair<size_t, size_t> MemoText::WordAt(size_t pos) const {
    pos = Snap(pos);
    const LineCol lc = ToLineCol(pos);
    const std::wstring_view text = Line(lc.line);
    const size_t start = LineStart(lc.line);
    auto a = static_cast<size_t>(lc.col), b = a;
    // An empty line has no run to select.
    if (text.empty())
        return {pos, pos};
    // At the line's end the last character's class decides. The run of that class is taken both
    // ways, and a word also takes its trailing blanks, so col 1 in foo, two spaces, bar gives 0 to
    // 5.
    const bool blank = a < text.size() ? IsBlank(text[a]) : IsBlank(text[a - 1]);
    while (a > 0 && IsBlank(text[a - 1]) == blank)
        --a;
    while (b < text.size() && IsBlank(text[b]) == blank)
        ++b;
    if (!blank)
        while (b < text.size() && IsBlank(text[b]))
            ++b;
    return {start + a, start + b};
}

} // namespace ui
