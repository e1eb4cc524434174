/*
 * Shapes lines with Uniscribe and keeps each result in a map keyed by the line's own text, so
 * measuring, caret x, hit-testing and drawing all read the same runs. Reset sets the window, font
 * and tab width that Build uses and drops every kept line together with the shared SCRIPT_CACHE.
 * Shape returns a kept line or builds one: Build itemizes the line, shapes and places each item's
 * glyphs, widens tabs, and then orders the runs visually to give each its x. XOfCol, ColOfX and
 * Draw read those runs through Edge, ScriptXtoCP and ScriptTextOut, all with the same cache.
 */
#include "ui/MemoBoxShaping.h"

#include <algorithm>

#include "ui/Handles.h"

namespace ui {

namespace {

// Lines kept shaped: more than a box shows, few enough to stay small.
constexpr size_t kKeptLines = 512;

} // namespace

LineShaper::~LineShaper() {
    Free();
}

void LineShaper::Free() {
    // ScriptFreeCache only runs when a cache exists.
    if (cache_)
        ScriptFreeCache(&cache_);
    cache_ = nullptr;
    lines_.clear();
}

void LineShaper::Reset(HWND wnd, HFONT font, int tabWidth) {
    Free();
    wnd_ = wnd;
    font_ = font;
    tabWidth_ = tabWidth;
}

const ShapedLine& LineShaper::Shape(std::wstring_view line) {
    // The map keys on a copy of the line's text, so identical lines anywhere share one shaped
    // result.
    const std::wstring key(line);
    if (auto it = lines_.find(key); it != lines_.end())
        return it->second;
    // A full map is emptied in one go rather than trimmed, which invalidates every ShapedLine
    // reference returned before this call.
    if (lines_.size() >= kKeptLines)
        lines_.clear();
    // The returned reference stays valid only until a later Shape clears the map or Reset drops
    // it.
    return lines_.emplace(key, Build(line)).first->second;
}

ShapedLine LineShaper::Build(std::wstring_view line) {
    ShapedLine out;
    const int length = static_cast<int>(line.size());
    if (length == 0) {
        // An empty line counts as shaped, with no runs and width 0.
        out.shaped = true;
        return out;
    }
    SCRIPT_CONTROL control{};
    SCRIPT_STATE state{}; // a left-to-right paragraph, as the box lays out
    // The terminating item ScriptItemize writes after the last run is what gives each run its end,
    // items[i + 1].iCharPos.
    std::vector<SCRIPT_ITEM> items(static_cast<size_t>(length) + 2);
    int itemCount = 0;
    if (FAILED(ScriptItemize(line.data(), length, static_cast<int>(items.size()) - 1, &control,
                             &state, items.data(), &itemCount)))
        return out;

    WindowDC dc(wnd_);
    SelectObjectScope select(dc.get(), font_ ? font_ : GetStockObject(SYSTEM_FONT));
    std::vector<BYTE> levels;
    for (int i = 0; i < itemCount; ++i) {
        ShapedRun run;
        run.first = items[static_cast<size_t>(i)].iCharPos;
        run.count = items[static_cast<size_t>(i) + 1].iCharPos - run.first;
        run.analysis = items[static_cast<size_t>(i)].a;
        const wchar_t* chars = line.data() + run.first;
        int glyphCount = 0;
        // The first glyph buffer is a guess of one and a half glyphs a character plus 16: 10
        // characters start with room for 31.
        size_t room = static_cast<size_t>(run.count) * 3 / 2 + 16;
        run.clusters.resize(static_cast<size_t>(run.count));
        HRESULT hr;
        for (;;) {
            run.glyphs.resize(room);
            run.attrs.resize(room);
            hr = ScriptShape(dc.get(), &cache_, chars, run.count, static_cast<int>(room),
                             &run.analysis, run.glyphs.data(), run.clusters.data(),
                             run.attrs.data(), &glyphCount);
            // The buffer doubles on E_OUTOFMEMORY only while it is under 65536; past that, the
            // error ends the loop.
            if (hr == E_OUTOFMEMORY && room < 65536) {
                room *= 2;
            } else if (hr == USP_E_SCRIPT_NOT_IN_FONT && run.analysis.eScript != SCRIPT_UNDEFINED) {
                run.analysis.eScript = SCRIPT_UNDEFINED; // the font's own glyphs, unshaped
            } else {
                break;
            }
        }
        if (FAILED(hr))
            return out;
        // Buffers are trimmed to the glyphs actually produced, so their sizes are the glyph count
        // later calls pass on.
        run.glyphs.resize(static_cast<size_t>(glyphCount));
        run.attrs.resize(static_cast<size_t>(glyphCount));
        run.advances.resize(static_cast<size_t>(glyphCount));
        run.offsets.resize(static_cast<size_t>(glyphCount));
        ABC abc{};
        if (FAILED(ScriptPlace(dc.get(), &cache_, run.glyphs.data(), glyphCount, run.attrs.data(),
                               &run.analysis, run.advances.data(), run.offsets.data(), &abc)))
            return out;
        // A tab takes the width of a tab stop, wherever it stands.
        for (int c = 0; c < run.count; ++c)
            if (chars[c] == L'\t' && run.clusters[static_cast<size_t>(c)] < glyphCount)
                run.advances[run.clusters[static_cast<size_t>(c)]] = tabWidth_;
        for (int a : run.advances)
            run.width += a;
        levels.push_back(static_cast<BYTE>(run.analysis.s.uBidiLevel));
        out.runs.push_back(std::move(run));
    }
    // Left to right on screen.
    std::vector<int> visualToLogical(out.runs.size());
    // ScriptLayout turns the runs' bidi levels into visual order; visualToLogical[i] is the
    // logical run shown at position i.
    if (FAILED(ScriptLayout(static_cast<int>(levels.size()), levels.data(), visualToLogical.data(),
                            nullptr)))
        return out;
    // x is given in visual order: logical runs A (30 wide) and B (20) with B shown first give B.x
    // 0, A.x 20 and width 50.
    for (int logical : visualToLogical) {
        ShapedRun& run = out.runs[static_cast<size_t>(logical)];
        run.x = out.width;
        out.width += run.width;
    }
    out.shaped = true;
    return out;
}

// ScriptCPtoX's result is returned as written; on failure x stays 0.
int LineShaper::Edge(const ShapedRun& run, int cp, bool trailing) {
    int x = 0;
    ScriptCPtoX(cp, trailing, run.count, static_cast<int>(run.glyphs.size()), run.clusters.data(),
                run.attrs.data(), run.advances.data(), &run.analysis, &x);
    return x;
}

int LineShaper::XOfCol(const ShapedLine& shaped, size_t col) {
    for (const ShapedRun& run : shaped.runs)
        if (col >= static_cast<size_t>(run.first) &&
            col < static_cast<size_t>(run.first + run.count))
            return run.x + Edge(run, static_cast<int>(col) - run.first, false);
    // A line with no runs puts every column at 0.
    if (shaped.runs.empty())
        return 0;
    // After the last character: its trailing edge.
    const ShapedRun& last = shaped.runs.back();
    // Any column past the runs takes the trailing edge of the last run in logical order.
    return last.x + Edge(last, last.count - 1, true);
}

size_t LineShaper::ColOfX(const ShapedLine& shaped, size_t length, int x) {
    if (shaped.runs.empty())
        return 0;
    // The run under x; beyond either end, the run at that end.
    const ShapedRun* under = nullptr;
    for (const ShapedRun& run : shaped.runs) {
        // Runs do not overlap, so at most one can contain x.
        if (x >= run.x && x < run.x + run.width)
            under = &run;
        const bool leftmost = run.x == 0, rightmost = run.x + run.width == shaped.width;
        // Past the left or right end, the run whose edge touches that end is taken; if none fits,
        // the whole length is returned.
        if (!under && ((x < 0 && leftmost) || (x >= shaped.width && rightmost)))
            under = &run;
    }
    if (!under)
        return length;
    int cp = 0, trailing = 0;
    ScriptXtoCP(x - under->x, under->count, static_cast<int>(under->glyphs.size()),
                under->clusters.data(), under->attrs.data(), under->advances.data(),
                &under->analysis, &cp, &trailing);
    // cp is kept to the run's range before trailing is added: cp 3 with trailing 1 in a run
    // starting at column 10 gives column 14, then held to 0..length.
    const int col = under->first + std::clamp(cp, -1, under->count) + trailing;
    return static_cast<size_t>(std::clamp(col, 0, static_cast<int>(length)));
}

void LineShaper::Draw(HDC dc, const ShapedLine& shaped, int x, int y, int height, COLORREF text,
                      size_t selFrom, size_t selTo) {
    auto out = [&](const ShapedRun& run) {
        ScriptTextOut(dc, &cache_, x + run.x, y, 0, nullptr, &run.analysis, nullptr, 0,
                      run.glyphs.data(), static_cast<int>(run.glyphs.size()), run.advances.data(),
                      nullptr, run.offsets.data());
    };
    SetTextColor(dc, text);
    // Every run is drawn first in the normal colour; the selection is painted over it afterwards.
    for (const ShapedRun& run : shaped.runs)
        out(run);
    if (selFrom >= selTo)
        return;
    // The selected characters of each run, highlighted and drawn again within.
    for (const ShapedRun& run : shaped.runs) {
        const auto first = static_cast<size_t>(run.first),
                   end = first + static_cast<size_t>(run.count);
        const size_t a = std::max(selFrom, first), b = std::min(selTo, end);
        if (a >= b)
            continue;
        const int xa = Edge(run, static_cast<int>(a - first), false);
        // In a right-to-left run the leading edge of the first selected character lies right of
        // the trailing edge of the last, hence the min and max below.
        const int xb = Edge(run, static_cast<int>(b - first) - 1, true);
        RECT r{x + run.x + std::min(xa, xb), y, x + run.x + std::max(xa, xb), y + height};
        // SavedDC restores the clip and text colour after each run, so the next run starts clean.
        SavedDC saved(dc);
        IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
        FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        // The whole run is drawn again, but the clip lets through only its selected part, in
        // highlight colours.
        out(run);
    }
}

} // namespace ui
