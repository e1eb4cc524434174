// Text that is not plain: right-to-left words run right to left with the
// caret and hit-testing where the shaped text is drawn, and a letter with
// its accent is one step for the caret and one glyph's width on screen.
#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "BoxFixture.h"
#include "WinTestSupport.h"
#include "ui/Handles.h"
#include "ui/TextClusters.h"

namespace boxtest {
namespace {

class ComplexText : public BoxFixture {
  protected:
    void SetUp() override {
        BoxFixture::SetUp();
        // A font with Hebrew and Arabic letters (fonts-dejavu-core).
        font_ = CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                            L"DejaVu Sans");
        SendMessageW(box_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    }
    void TearDown() override {
        BoxFixture::TearDown();
        DeleteObject(font_);
    }
    POINT PosOf(size_t col) const {
        const auto r = SendMessageW(box_, EM_POSFROMCHAR, col, 0);
        return {static_cast<short>(LOWORD(r)), static_cast<short>(HIWORD(r))};
    }
    size_t CharAt(POINT p) const {
        return LOWORD(SendMessageW(box_, EM_CHARFROMPOS, 0, MAKELPARAM(p.x, p.y)));
    }
    HFONT font_ = nullptr;
};

// "ab " + the Hebrew word shalom + " cd": the word's letters run right to
// left between the Latin parts.
const std::wstring kMixed = L"ab \u05E9\u05DC\u05D5\u05DD cd!";

TEST_F(ComplexText, RightToLeftLettersRunRightToLeftBetweenLatinOnes) {
    SetWindowTextW(box_, kMixed.c_str());
    std::vector<int> x;
    for (size_t col = 0; col < kMixed.size(); ++col)
        x.push_back(PosOf(col).x);
    // a, b, space: left to right.
    EXPECT_LT(x[0], x[1]);
    EXPECT_LT(x[1], x[2]);
    // The Hebrew letters: each to the left of the one before it, all right of "ab".
    for (size_t col = 4; col <= 6; ++col)
        EXPECT_LT(x[col], x[col - 1]) << col;
    for (size_t col = 3; col <= 6; ++col)
        EXPECT_GT(x[col], x[1]) << col;
    // " cd!" after the word, left to right.
    EXPECT_GT(x[8], x[3]);
    EXPECT_LT(x[8], x[9]);
    EXPECT_LT(x[9], x[10]);
}

TEST_F(ComplexText, HitTestingFindsTheCaretPositionsWhereTheyAreDrawn) {
    const std::wstring lines[] = {kMixed,
                                  L"\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645",
                                  L"cafe\u0301 cre\u0300me", L"\u0915\u094D\u0937\u093F x"};
    for (const std::wstring& line : lines) {
        SetWindowTextW(box_, line.c_str());
        // Positions sharing an x (the two ends of a right-to-left word
        // between left-to-right text) cannot both be found by x.
        std::map<int, std::vector<size_t>> byX;
        for (size_t col = 0; col < line.size(); ++col)
            if (ui::IsClusterStop(line, col))
                byX[PosOf(col).x].push_back(col);
        for (const auto& [x, cols] : byX) {
            if (cols.size() != 1)
                continue;
            const POINT p = PosOf(cols[0]);
            EXPECT_EQ(CharAt({p.x, p.y + 2}), cols[0]) << Narrow(line) << " at x " << x;
        }
    }
}

TEST_F(ComplexText, AnAccentedLetterIsOneStepAndOneLetterWide) {
    SetWindowTextW(box_, L"e\u0301x");
    Select(1, 1);
    EXPECT_EQ(Selection(), std::make_pair(DWORD(0), DWORD(0)))
        << "never between a letter and its accent";
    Key(VK_RIGHT);
    EXPECT_EQ(Selection(), std::make_pair(DWORD(2), DWORD(2)));
    const int accented = PosOf(2).x - PosOf(0).x;
    SetWindowTextW(box_, L"ex");
    const int plain = PosOf(1).x - PosOf(0).x;
    EXPECT_EQ(accented, plain) << "the accent is drawn over its letter";
    // Backspace takes the accent alone.
    SetWindowTextW(box_, L"e\u0301x");
    Select(2, 2);
    Char(L'\b');
    EXPECT_EQ(Text(), L"ex");
}

TEST_F(ComplexText, ASelectionInARightToLeftWordIsHighlightedWhereItsLettersAre) {
    SetWindowTextW(box_, kMixed.c_str());
    Select(3, 5); // the word's first two letters: its right half
    RECT client;
    GetClientRect(box_, &client);
    ui::WindowDC screen(box_);
    ui::MemoryDC mem(screen.get());
    ui::BitmapHandle bitmap(CreateCompatibleBitmap(screen.get(), client.right, client.bottom));
    ui::SelectObjectScope select(mem.get(), bitmap.get());
    SendMessageW(box_, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem.get()), PRF_CLIENT);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const int y = PosOf(3).y + 3;
    const int right = PosOf(3).x, middle = PosOf(5).x, left = PosOf(6).x;
    ASSERT_LT(middle, right);
    auto highlighted = [&](int from, int to) {
        int n = 0;
        for (int px = from; px < to; ++px)
            n += GetPixel(mem.get(), px, y) == highlight;
        return n;
    };
    EXPECT_GT(highlighted(middle + 1, right - 1), (right - middle) / 2) << "the selected letters";
    EXPECT_EQ(highlighted(left + 1, middle - 1), 0) << "the letters not selected";
    EXPECT_EQ(highlighted(0, PosOf(2).x), 0) << "the Latin letters";
}

} // namespace
} // namespace boxtest
