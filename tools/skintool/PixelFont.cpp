/*
 * Draws text in a built-in 3 x 5 pixel font. Each '#' cell of a glyph is filled as a kScale-sided
 * square. TextWidth and DrawText share the fixed advance kAdvance, so a width can be measured
 * before drawing. DrawText cuts text that would pass the right edge and ends it in an ellipsis.
 */
#include "PixelFont.h"

namespace skintool {

using namespace skin;

namespace {

struct Glyph {
    char ch;
    // Five rows from top to bottom, each three characters; '#' is a lit pixel and '.' is empty.
    const char* rows[5];
};
const Glyph kFont[] = {
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}}, {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "##.", "#..", "###"}}, {'F', {"###", "#..", "##.", "#..", "#.."}},
    {'G', {".##", "#..", "#.#", "#.#", ".##"}}, {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}}, {'J', {"..#", "..#", "..#", "#.#", ".#."}},
    {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}}, {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'M', {"#.#", "###", "###", "#.#", "#.#"}}, {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}},
    {'O', {".#.", "#.#", "#.#", "#.#", ".#."}}, {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'Q', {".#.", "#.#", "#.#", "##.", ".##"}}, {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}}, {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}}, {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
    {'W', {"#.#", "#.#", "###", "###", "#.#"}}, {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}}, {'Z', {"###", "..#", ".#.", "#..", "###"}},
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"##.", "..#", ".#.", "#..", "###"}}, {'3', {"##.", "..#", ".#.", "..#", "##."}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "##.", "..#", "##."}},
    {'6', {".##", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "##."}},
    {'-', {"...", "...", "###", "...", "..."}}, {'.', {"...", "...", "...", "...", ".#."}},
};

// With kTextHeight 10, each font pixel becomes a 2 x 2 square.
constexpr int kScale = kTextHeight / 5;
// Three columns of 2 plus a one-column gap of 2 give 8 pixels per character.
constexpr int kAdvance = 4 * kScale;

void DrawGlyph(Bitmap& target, int x, int y, char ch, Colour colour) {
    // Lowercase folds to the uppercase glyph. A character not in the table, such as a space, draws
    // nothing, though DrawText still advances past it.
    if (ch >= 'a' && ch <= 'z')
        ch = static_cast<char>(ch - 'a' + 'A');
    for (const Glyph& g : kFont) {
        if (g.ch != ch)
            continue;
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (g.rows[row][col] == '#')
                    target.FillRect({x + col * kScale, y + row * kScale, x + (col + 1) * kScale,
                                     y + (row + 1) * kScale},
                                    colour);
        return;
    }
}

} // namespace

int TextWidth(const std::string& text) {
    // The trailing gap is left off. Example: "AB" gives 2 * 8 - 2 = 14.
    return text.empty() ? 0 : static_cast<int>(text.size()) * kAdvance - kScale;
}

void DrawText(Bitmap& target, int x, int y, const std::string& text, Colour colour, int right) {
    std::string shown = text;
    if (x + TextWidth(shown) > right) {
        const std::string ellipsis = "...";
        // Example: x = 0, right = 30 and "HELLO WORLD" (86 wide). The ellipsis is 22 wide, so room
        // = 8 and keep = 1, which gives "H..." at 30 wide, and that fits.
        const int room = right - x - TextWidth(ellipsis);
        const int keep = room > 0 ? room / kAdvance : 0;
        shown = text.substr(0, static_cast<size_t>(keep)) + ellipsis;
        // With right - x = 10, keep is 0 and "..." (22 wide) is too wide, so it shrinks to "." (6
        // wide).
        while (!shown.empty() && x + TextWidth(shown) > right)
            shown.pop_back(); // not even the ellipsis fits whole
    }
    for (char ch : shown) {
        DrawGlyph(target, x, y, ch, colour);
        x += kAdvance;
    }
}

} // namespace skintool
