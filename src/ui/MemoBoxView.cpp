// Measuring, hit-testing and painting of the multi-line text box.
#include <algorithm>

#include "ui/Handles.h"
#include "ui/MemoBoxImpl.h"
#include "ui/TextClusters.h"

namespace ui {

namespace {

HFONT FontOrSystem(HFONT font) {
    // A null font means the stock system font, for measuring and for painting alike.
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

} // namespace

// ---- CharWidths

void CharWidths::Reset(HWND wnd, HFONT font) {
    wnd_ = wnd;
    font_ = FontOrSystem(font);
    // All 65536 UTF-16 units start as -1, meaning not read yet.
    table_.assign(0x10000, -1);
    pairs_.clear();
    WindowDC dc(wnd_);
    SelectObjectScope select(dc.get(), font_);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc.get(), &tm);
    // Line height and average width are at least 1, so the divisions by them elsewhere never
    // divide by zero.
    lineHeight_ = std::max<int>(1, tm.tmHeight);
    aveChar_ = std::max<int>(1, tm.tmAveCharWidth);
}

void CharWidths::ReadBlock(unsigned block) {
    // A block is 256 consecutive code units: unit 300 reads block 1, units 256 through 511.
    const unsigned first = block * 256, last = first + 255;
    WindowDC dc(wnd_);
    SelectObjectScope select(dc.get(), font_);
    INT widths[256] = {};
    const bool read = GetCharWidth32W(dc.get(), first, last, widths) != FALSE;
    for (unsigned c = first; c <= last; ++c) {
        int w = widths[c - first];
        // If the bulk read fails, each unit of the block is measured on its own.
        if (!read) {
            const wchar_t ch = static_cast<wchar_t>(c);
            SIZE size{};
            GetTextExtentPoint32W(dc.get(), &ch, 1, &size);
            w = size.cx;
        }
        // Negative widths are stored as 0, so no entry of a read block stays -1 and each block is
        // read only once.
        table_[c] = std::max(w, 0);
    }
}

int CharWidths::Of(wchar_t c) {
    const auto u = static_cast<unsigned>(c);
    if (table_[u] < 0)
        ReadBlock(u / 256);
    return table_[u];
}

int CharWidths::Pair(wchar_t high, wchar_t low) {
    // The high unit in the upper 16 bits and the low unit in the lower make one key for each
    // surrogate pair.
    const unsigned key = (static_cast<unsigned>(high) << 16) | static_cast<unsigned>(low);
    if (auto it = pairs_.find(key); it != pairs_.end())
        return it->second;
    WindowDC dc(wnd_);
    SelectObjectScope select(dc.get(), font_);
    const wchar_t pair[2] = {high, low};
    SIZE size{};
    // The pair is measured as one string, since its parts have no width of their own.
    GetTextExtentPoint32W(dc.get(), pair, 2, &size);
    pairs_[key] = size.cx;
    return size.cx;
}

// ---- measuring

void MemoBox::SetFont(HFONT font, bool redraw) {
    font_ = font;
    widths_.Reset(wnd_, font);
    // Widths are reset first because the shaper takes its tab width from the new font's
    // measurements.
    shaper_.Reset(wnd_, font, widths_.Tab());
    text_.SetMeasure([this](std::wstring_view line) { return Measure(line); });
    // The caret is recreated only when one exists, so its height follows the new line height.
    if (focused_) {
        DestroyCaret();
        CreateCaret();
    }
    // A zero scroll clamps the offsets against the re-measured lines.
    LineScroll(0, 0);
    UpdateScrollInfo();
    if (redraw)
        InvalidateAll();
}

int MemoBox::Advance(std::wstring_view line, size_t i, int x) {
    const wchar_t c = line[i];
    if (c == L'\t') {
        const int tab = widths_.Tab();
        // A tab reaches the next stop: width 32 at x 40 advances 24, to 64.
        return tab - x % tab;
    }
    if (IsHigh(c) && i + 1 < line.size() && IsLow(line[i + 1]))
        return widths_.Pair(c, line[i + 1]);
    if (IsLow(c) && i > 0 && IsHigh(line[i - 1]))
        return 0; // measured with its pair
    return widths_.Of(c);
}

const ShapedLine* MemoBox::Shaped(std::wstring_view line) {
    if (IsPlainLine(line))
        return nullptr;
    const ShapedLine& shaped = shaper_.Shape(line);
    // A line Uniscribe could not shape is treated as plain, so every caller takes the advance
    // path.
    return shaped.shaped ? &shaped : nullptr;
}

int MemoBox::Measure(std::wstring_view line) {
    if (const ShapedLine* shaped = Shaped(line))
        return shaped->width;
    int x = 0;
    for (size_t i = 0; i < line.size(); ++i)
        x += Advance(line, i, x);
    return x;
}

int MemoBox::XOfCol(int line, int col) {
    const std::wstring_view text = text_.Line(line);
    if (const ShapedLine* shaped = Shaped(text))
        return shaper_.XOfCol(*shaped, static_cast<size_t>(std::max(col, 0)));
    int x = 0;
    // Columns beyond the line give the line's full width.
    for (size_t i = 0; i < static_cast<size_t>(col) && i < text.size(); ++i)
        x += Advance(text, i, x);
    return x;
}

int MemoBox::ColOfX(int line, int x) {
    const std::wstring_view text = text_.Line(line);
    if (const ShapedLine* shaped = Shaped(text))
        return static_cast<int>(shaper_.ColOfX(*shaped, text.size(), x));
    int at = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const int a = Advance(text, i, at);
        // A click left of a character's midpoint lands before it: advance 7 at x 14 gives a
        // threshold of 18, so x 17 returns i and x 18 the next column.
        if (x < at + (a + 1) / 2)
            return static_cast<int>(i);
        at += a;
    }
    return static_cast<int>(text.size());
}

POINT MemoBox::PosOf(size_t pos) {
    // Snap adjusts pos before it is split into line and column.
    const LineCol lc = text_.ToLineCol(text_.Snap(pos));
    return {margin_ + XOfCol(lc.line, lc.col) - xOffset_,
            (lc.line - firstLine_) * widths_.LineHeight()};
}

size_t MemoBox::PosAt(int x, int y) {
    const int lh = widths_.LineHeight();
    // Rounds toward minus infinity, so a point just above the view is row -1: y -1 with height 16
    // gives -1, not 0.
    const int row = y >= 0 ? y / lh : -((-y + lh - 1) / lh);
    // Points above or below the text hit the first or last line.
    const int line = std::clamp(firstLine_ + row, 0, text_.LineCount() - 1);
    return text_.Snap(text_.ToIndex(line, ColOfX(line, x - margin_ + xOffset_)));
}

RECT MemoBox::FormatRect() const {
    RECT r;
    GetClientRect(wnd_, &r);
    r.left += margin_;
    // right never drops below left, so the width is never negative.
    r.right = std::max(r.left, r.right - margin_);
    // Only whole lines count: a client 100 high with lines of 16 gives 6 lines and a bottom of 96.
    r.bottom = r.top + VisibleLines() * widths_.LineHeight();
    return r;
}

int MemoBox::VisibleLines() const {
    RECT r;
    GetClientRect(wnd_, &r);
    return std::max(1, static_cast<int>(r.bottom - r.top) / widths_.LineHeight());
}

// ---- invalidation

void MemoBox::InvalidateLines(int first, int last) {
    // Quiet invalidations are recorded instead of invalidated, so the next real paint or scroll
    // update knows the screen lags.
    if (quiet_) {
        quietSincePaint_ = true;
        return;
    }
    RECT client;
    GetClientRect(wnd_, &client);
    const long long lh = widths_.LineHeight();
    const long long top = (static_cast<long long>(first) - firstLine_) * lh;
    const long long bottom = (static_cast<long long>(last) - firstLine_ + 1) * lh;
    RECT r = client;
    r.top = static_cast<LONG>(std::clamp<long long>(top, client.top, client.bottom));
    r.bottom = static_cast<LONG>(std::clamp<long long>(bottom, client.top, client.bottom));
    if (last >= text_.LineCount() - 1)
        r.bottom = client.bottom; // what is below the last line is background
    if (r.top < r.bottom)
        InvalidateRect(wnd_, &r, FALSE);
}

void MemoBox::InvalidateAll() {
    if (quiet_) {
        quietSincePaint_ = true;
        return;
    }
    InvalidateRect(wnd_, nullptr, FALSE);
}

// ---- painting

void MemoBox::Paint(HDC dc, const RECT& area) {
    // A scroll update still waiting is done before any text is drawn.
    if (scrollPending_)
        UpdateScrollInfo();
    quietSincePaint_ = false;
    RECT client;
    GetClientRect(wnd_, &client);
    const int w = client.right, h = client.bottom;
    if (w <= 0 || h <= 0)
        return;
    // Composed off-screen and copied once: no flicker.
    MemoryDC mem(dc);
    // The bitmap is the size of the whole client, although only area is copied out.
    BitmapHandle bitmap(CreateCompatibleBitmap(dc, w, h));
    SelectObjectScope selectBitmap(mem.get(), bitmap.get());
    SelectObjectScope selectFont(mem.get(), FontOrSystem(font_));
    SetTextColor(mem.get(), GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(mem.get(), GetSysColor(COLOR_WINDOW));
    // The parent chooses the colours, as for the platform's edit control.
    const UINT ask = ReadOnly() || !Enabled() ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    HWND parent = GetParent(wnd_);
    auto brush = parent ? reinterpret_cast<HBRUSH>(SendMessageW(parent, ask,
                                                                reinterpret_cast<WPARAM>(mem.get()),
                                                                reinterpret_cast<LPARAM>(wnd_)))
                        : nullptr;
    // A parent that answers with no brush gets the default procedure's brush instead.
    if (!brush)
        brush = reinterpret_cast<HBRUSH>(DefWindowProcW(
            wnd_, ask, reinterpret_cast<WPARAM>(mem.get()), reinterpret_cast<LPARAM>(wnd_)));
    FillRect(mem.get(), &client, brush);
    const COLORREF text = Enabled() ? GetTextColor(mem.get()) : GetSysColor(COLOR_GRAYTEXT);
    SetBkMode(mem.get(), TRANSPARENT);
    // Whole lines only, within the margins, as the edit control shows them.
    const RECT fr = FormatRect();
    IntersectClipRect(mem.get(), fr.left, fr.top, fr.right, fr.bottom);

    const int lh = widths_.LineHeight();
    // Only the lines area touches are painted: area 40..100 with height 16 covers first line +2
    // through first line +6.
    const int first = firstLine_ + std::max<int>(0, area.top) / lh;
    const int last =
        std::min(text_.LineCount() - 1, firstLine_ + (std::max<int>(area.bottom, 1) - 1) / lh);
    for (int line = first; line <= last; ++line)
        PaintLine(mem.get(), line, (line - firstLine_) * lh, text);
    // Only area is copied to the target DC.
    BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, mem.get(),
           area.left, area.top, SRCCOPY);
}

void MemoBox::PaintLine(HDC dc, int line, int y, COLORREF colour) {
    const std::wstring_view text = text_.Line(line);
    const size_t start = text_.LineStart(line), len = text.size();
    const int lh = widths_.LineHeight();
    const int x0 = margin_ - xOffset_;
    RECT client;
    GetClientRect(wnd_, &client);

    // The selection's columns on this line, shown without the focus too, as
    // ES_NOHIDESEL asks.
    size_t selA = 0, selB = 0;
    // Columns are relative to the line: a line starting at 20 with 10 characters and a selection
    // of 25..40 gives 5..10.
    if (SelStart() != SelEnd() && SelStart() <= start + len && SelEnd() > start) {
        selA = SelStart() > start ? SelStart() - start : 0;
        selB = std::min(SelEnd() - start, len);
    }
    if (const ShapedLine* shaped = Shaped(text)) {
        shaper_.Draw(dc, *shaped, x0, y, lh, colour, selA, selB);
        return;
    }
    // x of every column.
    std::vector<int>& xs = dx_;
    xs.resize(len + 1);
    xs[0] = 0;
    for (size_t i = 0; i < len; ++i)
        xs[i + 1] = xs[i] + Advance(text, i, xs[i]);
    // Only the characters in sight are drawn.
    size_t vis0 = 0, vis1 = len;
    // Characters whose right edge lies left of the view are skipped, and those starting past the
    // right edge are dropped.
    while (vis0 < len && x0 + xs[vis0 + 1] < 0)
        ++vis0;
    while (vis1 > vis0 && x0 + xs[vis1 - 1] > client.right)
        --vis1;

    std::vector<INT> advances;
    auto draw = [&](size_t from, size_t to, bool selected) {
        from = std::max(from, vis0);
        to = std::min(to, vis1);
        if (from >= to)
            return;
        if (selected) {
            RECT r{x0 + xs[from], y, x0 + xs[to], y + lh};
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(dc, colour);
        }
        // Runs between tabs, each character at the advance it was measured with.
        size_t run = from;
        while (run < to) {
            // Tabs are never drawn; their width shows as background, or highlight when selected.
            while (run < to && text[run] == L'\t')
                ++run;
            size_t end = run;
            while (end < to && text[end] != L'\t')
                ++end;
            if (end > run) {
                advances.resize(end - run);
                for (size_t i = run; i < end; ++i)
                    advances[i - run] = xs[i + 1] - xs[i];
                // Explicit advances place each character where measuring put it, so caret and text
                // stay aligned.
                ExtTextOutW(dc, x0 + xs[run], y, 0, nullptr, text.data() + run,
                            static_cast<UINT>(end - run), advances.data());
            }
            run = end;
        }
    };
    // Three passes cover before, inside and after the selection; an empty selection leaves the
    // middle pass with nothing to draw.
    draw(0, selA, false);
    draw(selA, selB, true);
    draw(selB, len, false);
}

// ---- caret

void MemoBox::CreateCaret() {
    DWORD width = 1;
    SystemParametersInfoW(SPI_GETCARETWIDTH, 0, &width, 0);
    ::CreateCaret(wnd_, nullptr, static_cast<int>(std::max<DWORD>(width, 1)), widths_.LineHeight());
    PlaceCaret();
    ShowCaret(wnd_);
}

void MemoBox::PlaceCaret() {
    // Without the focus there is no caret to place.
    if (!focused_)
        return;
    const POINT p = PosOf(caret_);
    POINT was{};
    GetCaretPos(&was);
    SetCaretPos(p.x, p.y);
    // RaiseCaretMoved is called only when the position really changed.
    if (was.x != p.x || was.y != p.y)
        RaiseCaretMoved(wnd_);
}

} // namespace ui
