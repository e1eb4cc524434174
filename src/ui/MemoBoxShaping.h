// Lines that need more than advance widths (right-to-left and complex
// scripts, marks, joined sequences): shaped with Uniscribe, one line at a
// time, kept for the next paint. Measuring, caret positions, hit-testing and
// drawing all come from the same shaped runs, so the caret stands where the
// text is drawn. Plain lines never come here.
//
// usp10 is bound on the first line that needs it.
#pragma once

#include <windows.h>

#include <usp10.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ui {

struct ShapedRun {
    int first = 0, count = 0; // the run's characters in the line
    SCRIPT_ANALYSIS analysis{};
    std::vector<WORD> glyphs;
    std::vector<WORD> clusters; // per character: its first glyph
    std::vector<SCRIPT_VISATTR> attrs;
    std::vector<int> advances;
    std::vector<GOFFSET> offsets;
    int x = 0, width = 0; // where the run starts in the line, left to right
};

struct ShapedLine {
    bool shaped = false;         // false: Uniscribe could not shape it
    std::vector<ShapedRun> runs; // in logical order
    int width = 0;
};

class LineShaper {
  public:
    LineShaper() = default;
    ~LineShaper();
    LineShaper(const LineShaper&) = delete;
    LineShaper& operator=(const LineShaper&) = delete;

    // The font lines are shaped with; the lines shaped so far are dropped.
    void Reset(HWND wnd, HFONT font, int tabWidth);
    const ShapedLine& Shape(std::wstring_view line);

    // x of the caret before line[col] (col == size: after the last character).
    int XOfCol(const ShapedLine& shaped, size_t col);
    // The character position nearest to x.
    size_t ColOfX(const ShapedLine& shaped, size_t length, int x);
    // Draws the line at (x, y), the characters [selFrom, selTo) selected.
    void Draw(HDC dc, const ShapedLine& shaped, int x, int y, int height, COLORREF text,
              size_t selFrom, size_t selTo);

  private:
    ShapedLine Build(std::wstring_view line);
    // x within the run of a character's leading or trailing edge.
    int Edge(const ShapedRun& run, int cp, bool trailing);
    void Free();

    HWND wnd_ = nullptr;
    HFONT font_ = nullptr;
    int tabWidth_ = 0;
    SCRIPT_CACHE cache_ = nullptr;
    std::unordered_map<std::wstring, ShapedLine> lines_;
};

} // namespace ui
