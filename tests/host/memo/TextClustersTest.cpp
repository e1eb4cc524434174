// Where a caret may stand in text that is not plain ASCII, and how the text
// model moves over it. UTF-16 as on Windows: characters beyond 16 bits are
// written as their two halves (wchar_t has 32 bits on the host).
#include "ui/TextClusters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/MemoText.h"

namespace {

std::vector<size_t> Stops(std::wstring_view line) {
    std::vector<size_t> stops;
    for (size_t col = 0; col <= line.size(); ++col)
        if (ui::IsClusterStop(line, col))
            stops.push_back(col);
    return stops;
}

struct Line {
    const char* what;
    std::wstring text;
    std::vector<size_t> stops;
    bool plain;
};

const Line kLines[] = {
    {"ASCII", L"ab c", {0, 1, 2, 3, 4}, true},
    {"Latin with a combining accent", L"e\u0301x", {0, 2, 3}, false},
    {"Latin, Greek and Cyrillic letters", L"\u00E9\u03B1\u0436", {0, 1, 2, 3}, true},
    {"a character beyond 16 bits",
     L"a\xD83D\xDE00"
     L"b",
     {0, 1, 3, 4},
     false},
    {"an emoji with its skin tone", L"\xD83D\xDC4D\xD83C\xDFFD!", {0, 4, 5}, false},
    {"emoji joined by ZWJ", L"\xD83D\xDC68\u200D\xD83D\xDC69", {0, 5}, false},
    {"an emoji with a variation selector", L"\u2764\uFE0Fx", {0, 2, 3}, false},
    {"Devanagari conjunct with a vowel sign", L"\u0915\u094D\u0937\u093F\u0915", {0, 4, 5}, false},
    {"Hebrew with points", L"\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD", {0, 3, 4, 6, 7}, false},
    {"Arabic with a vowel mark", L"\u0633\u064E\u0644\u0627", {0, 2, 3, 4}, false},
    {"Thai with vowel and tone marks", L"\u0E17\u0E35\u0E48\u0E01", {0, 3, 4}, false},
    {"Hangul syllables and kana", L"\uD55C\u3042", {0, 1, 2}, true},
    {"a mark at the start stands alone", L"\u0301a", {0, 1, 2}, false},
};

TEST(TextClusters, StopsAndPlainLines) {
    for (const Line& l : kLines) {
        EXPECT_EQ(Stops(l.text), l.stops) << l.what;
        EXPECT_EQ(ui::IsPlainLine(l.text), l.plain) << l.what;
        // Every position snaps to the stops around it.
        for (size_t col = 0; col <= l.text.size(); ++col) {
            const size_t back = ui::ClusterStart(l.text, col);
            EXPECT_TRUE(ui::IsClusterStop(l.text, back)) << l.what << " at " << col;
            EXPECT_LE(back, col) << l.what;
            if (col < l.text.size()) {
                const size_t next = ui::NextClusterStop(l.text, col);
                EXPECT_GT(next, col) << l.what;
                EXPECT_TRUE(ui::IsClusterStop(l.text, next)) << l.what << " at " << col;
            }
        }
    }
}

TEST(TextClusters, TheTextModelMovesAndSnapsByClusters) {
    ui::MemoText m;
    // "e" + acute, a line break, a Devanagari conjunct.
    m.SetText(L"xe\u0301y\r\n\u0915\u094D\u0937z");
    struct Move {
        const char* what;
        size_t from;
        size_t right, left; // CharRight, CharLeft
    } moves[] = {
        {"before the accented letter", 1, 3, 0}, {"after it", 3, 4, 1},
        {"at the line's end", 4, 6, 3},          {"at the next line's start", 6, 9, 4},
        {"after the conjunct", 9, 10, 6},
    };
    for (const Move& mv : moves) {
        EXPECT_EQ(m.CharRight(mv.from), mv.right) << mv.what;
        EXPECT_EQ(m.CharLeft(mv.from), mv.left) << mv.what;
    }
    // Inside a cluster: back to its start, or on past it.
    EXPECT_EQ(m.Snap(2), 1u);
    EXPECT_EQ(m.Snap(2, true), 3u);
    EXPECT_EQ(m.Snap(7), 6u);
    EXPECT_EQ(m.Snap(8, true), 9u);
    // Backspace takes the last code point only: the accent, then the letter.
    EXPECT_EQ(m.CodePointLeft(3), 2u);
    m.Replace(m.CodePointLeft(3), 3, L"", true, true);
    EXPECT_EQ(m.Text(), L"xey\r\n\u0915\u094D\u0937z");
    EXPECT_EQ(m.CodePointLeft(m.LineStart(1)), m.LineEnd(0));
}

} // namespace
