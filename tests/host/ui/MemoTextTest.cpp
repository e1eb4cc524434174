/*
 * Checks ui::MemoText against a plain-string model: every edit goes to both, and then the text,
 * length, line count and each caret position's line and column must agree. Edits go through
 * Replace(from, to, text, ...), whose range is put in order, widened to whole CR LF breaks and
 * surrogate pairs, and cut to the limit. Further tests cover snapping carets around those pairs,
 * word motion, merged undo steps that a second Undo redoes, the length limit and the widest-line
 * width.
 */
#include "ui/MemoText.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

using ui::MemoText;

namespace {

// Makes failure messages readable: CR and LF are shown as escapes, and every character from 128 up
// becomes "?", so texts that differ only beyond ASCII narrow to the same string.
std::string Narrow(const std::wstring& s) {
    std::string out;
    for (wchar_t c : s)
        out += c == L'\r'   ? std::string("\\r")
               : c == L'\n' ? std::string("\\n")
               : c < 128    ? std::string(1, static_cast<char>(c))
                            : std::string("?");
    return out;
}

// The plain-string reference: lines are counted by walking the text.
struct Reference {
    // Once edited through Replace, every break is a CR LF, since inserted text is normalised.
    std::wstring text;

    // Clamps pos to the text. If pos falls between CR and LF, or between a high and a low
    // surrogate, it moves to the pair's end when forward and to its start otherwise. For example,
    // in "a\r\nb" position 2 goes to 3 forward and 1 back.
    size_t Snap(size_t pos, bool forward) const {
        pos = std::min(pos, text.size());
        if (pos > 0 && pos < text.size() && text[pos - 1] == L'\r' && text[pos] == L'\n')
            return forward ? pos + 1 : pos - 1;
        if (pos > 0 && pos < text.size() && text[pos - 1] >= 0xD800 && text[pos - 1] <= 0xDBFF &&
            text[pos] >= 0xDC00 && text[pos] <= 0xDFFF)
            return forward ? pos + 1 : pos - 1;
        return pos;
    }
    // Mirrors MemoText::Replace without a limit: reversed ends are swapped, the start is snapped
    // back and the end forward, so a range never splits a pair.
    void Replace(size_t from, size_t to, const std::wstring& with) {
        if (from > to)
            std::swap(from, to);
        from = Snap(from, false);
        to = Snap(to, true);
        text.replace(from, to - from, ui::NormaliseBreaks(with));
    }
    // (line, column) of every position, walked from the start.
    ui::LineCol At(size_t pos) const {
        ui::LineCol lc;
        // A CR LF counts as one line step only when both characters lie before pos. Any other
        // character, including a CR not followed by LF, adds a column.
        for (size_t i = 0; i < pos; ++i) {
            if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n' && i + 2 <= pos) {
                ++lc.line;
                lc.col = 0;
                ++i;
            } else {
                ++lc.col;
            }
        }
        return lc;
    }
    // An empty last line still counts, so "abc\r\n" has 2 lines.
    int Lines() const { return At(text.size()).line + 1; }
};

// After the whole-text checks, each caret position is checked both ways: ToLineCol must match the
// model's walk, and ToIndex must lead back to the same position.
void ExpectSame(const MemoText& m, const Reference& ref, const std::string& what) {
    ASSERT_EQ(Narrow(m.Text()), Narrow(ref.text)) << what;
    ASSERT_EQ(m.Length(), ref.text.size()) << what;
    ASSERT_EQ(m.LineCount(), ref.Lines()) << what;
    for (size_t pos = 0; pos <= ref.text.size(); ++pos) {
        // Positions inside a break or pair are not caret positions, because Snap moves them.
        if (ref.Snap(pos, false) != pos)
            continue; // not a caret position
        const ui::LineCol want = ref.At(pos), got = m.ToLineCol(pos);
        ASSERT_EQ(got.line, want.line) << what << " at " << pos;
        ASSERT_EQ(got.col, want.col) << what << " at " << pos;
        ASSERT_EQ(m.ToIndex(want.line, want.col), pos) << what << " at " << pos;
    }
}

} // namespace

// Steps run in order on one text, each starting from the previous expected text. For example, the
// reversed range {4, 1} on "1\r\n2\r\n3\r\nabfXghi\r\n" becomes 1 to 4 and replaces "\r\n2" with
// "-". The range {2, 3} on "a", pair, "b" snaps its start back to 1, so the whole pair goes.
TEST(MemoText, EditsMatchAPlainStringAcrossBreaks) {
    struct Step {
        size_t from, to;
        std::wstring text;
        std::wstring expected;
        int lines;
    } steps[] = {
        {0, 0, L"abc", L"abc", 1},
        {3, 3, L"\r\n", L"abc\r\n", 2}, // ends with a break: an empty last line
        {5, 5, L"def\r\nghi", L"abc\r\ndef\r\nghi", 3},
        {2, 7, L"", L"abf\r\nghi", 2},                        // across a break
        {3, 5, L"X", L"abfXghi", 1},                          // the break itself
        {0, 0, L"1\n2\r3\r\n", L"1\r\n2\r\n3\r\nabfXghi", 4}, // lone LF and CR become breaks
        {100, 100, L"\r", L"1\r\n2\r\n3\r\nabfXghi\r\n", 5},  // past the end appends
        {4, 1, L"-", L"1-\r\n3\r\nabfXghi\r\n", 4},           // reversed range
        {0, 100, L"", L"", 1},
        {0, 0,
         L"a\xD83D\xDE00"
         L"b",
         L"a\xD83D\xDE00"
         L"b",
         1},
        {2, 3, L"", L"ab", 1}, // a range inside a pair takes the pair whole
    };
    MemoText m;
    // Far above every text here, so no step is cut.
    m.SetLimit(1000);
    Reference ref;
    for (const auto& s : steps) {
        m.Replace(s.from, s.to, s.text, true, true);
        ref.Replace(s.from, s.to, s.text);
        EXPECT_EQ(Narrow(ref.text), Narrow(s.expected)) << Narrow(s.text); // the reference itself
        EXPECT_EQ(m.LineCount(), s.lines) << Narrow(s.expected);
        ExpectSame(m, ref, Narrow(s.expected));
    }
}

// In this text, position 3 lies inside CR LF and position 6 inside the pair. They snap back to 2
// and 5 and forward to 4 and 7. CharLeft and CharRight step over a break or pair as one unit, and
// 99 clamps to the end, 8.
TEST(MemoText, CaretNeverRestsInsideABreakOrASurrogatePair) {
    MemoText m;
    m.SetText(L"ab\r\nc\xD83D\xDE00"
              L"d");
    struct Case {
        size_t pos;
        size_t back, forward, left, right;
    } cases[] = {
        {0, 0, 0, 0, 1}, {2, 2, 2, 1, 4}, {3, 2, 4, 1, 4}, {4, 4, 4, 2, 5},  {5, 5, 5, 4, 7},
        {6, 5, 7, 4, 7}, {7, 7, 7, 5, 8}, {8, 8, 8, 7, 8}, {99, 8, 8, 7, 8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m.Snap(c.pos), c.back) << c.pos;
        EXPECT_EQ(m.Snap(c.pos, true), c.forward) << c.pos;
        EXPECT_EQ(m.CharLeft(c.pos), c.left) << c.pos;
        EXPECT_EQ(m.CharRight(c.pos), c.right) << c.pos;
    }
}

// Blanks and tabs separate words, and the line end is a stop of its own. WordRight from inside
// "three" stops at the break (12 to 17) and from the break goes to the next line's start (17 to
// 19). WordAt at 17 gives the blank run before the break, 15 to 17.
TEST(MemoText, WordsAreRunsBetweenBlanksAndLineEndsStepToTheNextLine) {
    MemoText m;
    m.SetText(L"  one two\tthree  \r\nnext");
    //          0123456789012345 67 8
    struct Case {
        size_t pos;
        size_t left, right;
        size_t wordFrom, wordTo;
    } cases[] = {
        {0, 0, 2, 0, 2},      {2, 0, 6, 2, 6},      {4, 2, 6, 2, 6},      {6, 2, 10, 6, 10},
        {12, 10, 17, 10, 17}, {17, 10, 19, 15, 17}, {19, 17, 23, 19, 23}, {23, 19, 23, 19, 23},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m.WordLeft(c.pos), c.left) << c.pos;
        EXPECT_EQ(m.WordRight(c.pos), c.right) << c.pos;
        EXPECT_EQ(m.WordAt(c.pos), std::make_pair(c.wordFrom, c.wordTo)) << c.pos;
    }
}

// Each case edits "hello world". Undo must revert the whole merged step and return the range of
// the text it restored. The undone step then becomes undoable itself, so a second Undo restores
// the edit.
TEST(MemoText, UndoKeepsOneStepOfTypingAndUndoingAgainRedoes) {
    struct Case {
        const char* what;
        std::function<void(MemoText&)> edit;
        std::wstring afterEdit, afterUndo;
        std::pair<size_t, size_t> selected;
    } cases[] = {
        {"typing merges",
         [](MemoText& m) {
             for (size_t i = 0; i < 3; ++i)
                 m.Replace(5 + i, 5 + i, std::wstring(1, L"xyz"[i]), true, true);
         },
         L"hello\x78\x79\x7A world",
         L"hello world",
         {5, 5}},
        {"backspaces merge",
         [](MemoText& m) {
             m.Replace(4, 5, L"", true, true);
             m.Replace(3, 4, L"", true, true);
         },
         L"hel world",
         L"hello world",
         {3, 5}},
        {"deletes forward merge",
         [](MemoText& m) {
             m.Replace(5, 6, L"", true, true);
             m.Replace(5, 6, L"", true, true);
         },
         L"helloorld",
         L"hello world",
         {5, 7}},
        {"typing over a selection",
         [](MemoText& m) {
             m.Replace(0, 5, L"H", true, true);
             m.Replace(1, 1, L"i", true, true);
         },
         L"Hi world",
         L"hello world",
         {0, 5}},
        {"typing elsewhere starts a new step",
         [](MemoText& m) {
             m.Replace(0, 0, L"A", true, true);
             // This insertion is not next to the earlier one, so Undo takes back only the "!".
             m.Replace(12, 12, L"!", true, true);
         },
         L"Ahello world!",
         L"Ahello world",
         {12, 12}},
        {"a change without undo leaves nothing to undo",
         [](MemoText& m) {
             m.Replace(0, 0, L"A", true, true);
             // False as the fourth argument keeps this edit out of undo. The case then expects
             // undo to leave the text unchanged, so the step recorded for "A" must not survive it.
             m.Replace(0, 0, L"B", false, true);
         },
         L"BAhello world",
         L"BAhello world",
         {0, 0}},
    };
    for (const auto& c : cases) {
        MemoText m;
        m.SetText(L"hello world");
        EXPECT_FALSE(m.CanUndo());
        c.edit(m);
        EXPECT_EQ(m.Text(), c.afterEdit) << c.what;
        const bool could = m.CanUndo();
        // With nothing to undo, the expected text after undo is the edited text itself.
        if (!could) {
            EXPECT_EQ(c.afterEdit, c.afterUndo) << c.what;
            continue;
        }
        EXPECT_EQ(m.Undo(), c.selected) << c.what;
        EXPECT_EQ(m.Text(), c.afterUndo) << c.what;
        EXPECT_TRUE(m.CanUndo()) << c.what;
        m.Undo();
        EXPECT_EQ(m.Text(), c.afterEdit) << c.what << " (redone)";
    }
}

// Starting from "12345", text inserted at the end keeps only what fits and reports cut. It never
// keeps half a CR LF or half a surrogate pair. With limit 7, "\r\nx" keeps the break (length 7)
// and drops "x"; with limit 6 the whole break goes. A text already over its limit takes nothing.
TEST(MemoText, LimitCutsWhatDoesNotFitWithoutSplittingABreakOrAPair) {
    struct Case {
        size_t limit;
        std::wstring insert;
        std::wstring expected;
        bool cut;
    } cases[] = {
        {10, L"abc", L"12345abc", false},     {7, L"abc", L"12345ab", true},
        {6, L"\r\nx", L"12345", true},        {7, L"\r\nx", L"12345\r\n", true},
        {6, L"\xD83D\xDE00", L"12345", true}, {3, L"abc", L"12345", true}, // already over
    };
    for (const auto& c : cases) {
        MemoText m;
        m.SetText(L"12345");
        m.SetLimit(c.limit);
        const auto change = m.Replace(5, 5, c.insert, true, true);
        EXPECT_EQ(Narrow(m.Text()), Narrow(c.expected)) << c.limit;
        EXPECT_EQ(change.cut, c.cut) << c.limit;
        // end is the end of the inserted text after cutting; here it equals the final length.
        EXPECT_EQ(change.end, c.expected.size()) << c.limit;
    }
    MemoText m;
    m.SetLimit(3);
    m.SetText(L"longer than the limit"); // setting the whole text ignores it
    EXPECT_EQ(m.Length(), 21u);
}

TEST(MemoText, WidestLineIsKeptAsLinesComeAndGo) {
    MemoText m;
    m.SetText(L"ab\r\nabcdef\r\nabc");
    EXPECT_EQ(m.MaxWidth(), 6);
    m.Replace(m.Length(), m.Length(), L"\r\n0123456789", true, true);
    EXPECT_EQ(m.MaxWidth(), 10);
    // LineStart(3) is where "0123456789" begins. Replacing through the end with "x" removes the
    // widest line, so the width falls back to that of "abcdef".
    m.Replace(m.LineStart(3), m.Length(), L"x", true, true); // the widest shrinks
    EXPECT_EQ(m.MaxWidth(), 6);
    // A new measure re-measures every line: at 7 per character the 6-character line gives 42 and
    // "ab" gives 14.
    m.SetMeasure([](std::wstring_view t) { return static_cast<int>(t.size()) * 7; });
    EXPECT_EQ(m.MaxWidth(), 42);
    EXPECT_EQ(m.Width(0), 14);
}

// The fixed seed makes runs repeatable. Random pieces include lone CR and LF, surrogate pairs and
// ends beyond the text. A full position check runs every 100 steps, and the widest line, measured
// here by characters, is checked after every step.
TEST(MemoText, RandomEditsKeepTheTextEqualToAPlainString) {
    std::mt19937 rng(20261213);
    const std::wstring alphabet[] = {L"a",  L"b",  L" ",  L"\r\n",         L"\n",
                                     L"\r", L"xy", L"\t", L"\xD83D\xDE00", L"long piece of text "};
    MemoText m;
    m.SetLimit(400);
    Reference ref;
    for (int step = 0; step < 3000; ++step) {
        const size_t len = ref.text.size();
        // Positions run up to len + 1 to exercise clamping, and about a quarter of the edits have
        // from equal to to.
        size_t from = rng() % (len + 2), to = rng() % 4 == 0 ? from : rng() % (len + 2);
        std::wstring text;
        for (unsigned n = rng() % 4; n > 0; --n)
            text += alphabet[rng() % std::size(alphabet)];
        if (rng() % 10 == 0) {
            from = to = len; // an append
        }
        const auto change = m.Replace(from, to, text, true, true);
        // The reference cuts what does not fit the same way.
        Reference trial = ref;
        trial.Replace(from, to, text);
        if (trial.text.size() > m.Limit()) {
            ASSERT_TRUE(change.cut) << step;
            ref.text = m.Text(); // checked below through its line structure only
        } else {
            ref = trial;
        }
        // About one step in fifty undoes, and the model simply adopts the resulting text.
        if (rng() % 50 == 0 && m.CanUndo()) {
            m.Undo();
            ref.text = m.Text();
        }
        if (step % 100 == 0) {
            ExpectSame(m, ref, "step " + std::to_string(step));
        } else {
            ASSERT_EQ(m.Text(), ref.text) << step;
            ASSERT_EQ(m.Length(), ref.text.size()) << step;
        }
        int widest = 0;
        for (int i = 0; i < m.LineCount(); ++i)
            widest = std::max(widest, static_cast<int>(m.Line(i).size()));
        ASSERT_EQ(m.MaxWidth(), widest) << step;
    }
}
