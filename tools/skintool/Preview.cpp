// skintool preview: draws sample window frames and buttons with the portable
// drawing code, so a skin can be judged before the window painters exist.
#include "Tool.h"

#include "skin/data/BitmapOps.h"
#include "skin/data/BmpFile.h"
#include "skin/data/NineSlice.h"
#include "skin/data/SkinObjectSet.h"

#include <cstdio>
#include <cstring>

namespace skintool {

using namespace skin;

namespace {

// A 3 x 5 pixel font of our own, enough for sample captions.
struct Glyph {
    char ch;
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

constexpr int kScale = 2;
constexpr int kTextHeight = 5 * kScale;

void DrawText(Bitmap& target, int x, int y, const std::string& text, Colour colour, int right) {
    for (char ch : text) {
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
        if (x + 3 * kScale > right)
            return;
        for (const Glyph& g : kFont) {
            if (g.ch != ch)
                continue;
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (g.rows[row][col] == '#')
                        target.FillRect({x + col * kScale, y + row * kScale,
                                         x + (col + 1) * kScale, y + (row + 1) * kScale},
                                        colour);
        }
        x += 4 * kScale;
    }
}

// Window borders: top and bottom pictures hold their frames one above the
// other, left and right ones side by side.
int StackedHeight(const TDataSkinObject& o) { return o.Image.Height() / o.FrameCount(); }
int SideWidth(const TDataSkinObject& o) { return o.Image.Width() / o.FrameCount(); }

void DrawBorder(Bitmap& target, Rect dst, const TDataSkinObject& o, bool stacked) {
    if (dst.Empty())
        return;
    const Bitmap piece = RenderNineSlice(dst.Width(), dst.Height(), o.Image,
                                         {o.LeftWidth, o.TopHeight, o.RightWidth, o.BottomHeight},
                                         stacked, o.Tile != 0, o.FrameCount(), 1);
    Draw(target, dst.left, dst.top, piece, o.Trans == 1);
}

void DrawWindow(Bitmap& target, Rect r, const TSkinObjects& s, const std::string& title) {
    const int th = std::max(StackedHeight(*s.Top), 20);
    const int bh = std::max(StackedHeight(*s.Bottom), 4);
    const int lw = std::max(SideWidth(*s.Left), 4);
    const int rw = std::max(SideWidth(*s.Right), 4);
    target.FillRect({r.left + lw, r.top + th, r.right - rw, r.bottom - bh},
                    s.Colours[kSkinButtonFace]);
    DrawBorder(target, {r.left, r.top, r.right, r.top + th}, *s.Top, true);
    DrawBorder(target, {r.left, r.bottom - bh, r.right, r.bottom}, *s.Bottom, true);
    DrawBorder(target, {r.left, r.top + th, r.left + lw, r.bottom - bh}, *s.Left, false);
    DrawBorder(target, {r.right - rw, r.top + th, r.right, r.bottom - bh}, *s.Right, false);

    const TDataSkinTitle& t = *s.Title;
    const Colour textColour =
        t.ActiveText != TDataSkinTitle::kNotGiven ? t.ActiveText : s.Colours[kSkinTitleTextActive];
    int right = r.right - rw;
    // Caption buttons: Align 0 counts from the left edge, others from the right.
    for (const auto& b : s.CaptionButtons) {
        if (b->Image.Empty() || b->Action < 0 || b->Action >= 7)
            continue;
        const int fw = b->Image.Width() / b->FrameCount();
        const Bitmap frame = CopyRect(b->Image, {0, 0, fw, b->Image.Height()});
        const int x = b->Align == 0 ? r.left + b->Xcoord : r.right - b->Xcoord - fw;
        Draw(target, x, r.top + b->Ycoord, frame, true);
        if (b->Align != 0)
            right = std::min(right, x);
    }
    const int textTop = r.top + t.TopHeight + (th - kTextHeight) / 2;
    DrawText(target, r.left + lw + t.LeftWidth + 4, textTop, title, textColour, right - t.RightWidth);
}

} // namespace

int Preview(const fs::path& in, const fs::path& out) {
    TSkinObjects skin;
    TFixedSystemInfo system;
    std::string error;
    if (!skin.Load(ReadFile(in), system, error)) {
        std::fprintf(stderr, "skintool: %s refused: %s\n", in.string().c_str(), error.c_str());
        return 1;
    }
    const Colour background = MakeColour(58, 110, 165);
    Bitmap canvas(640, 360, background);
    const std::string name = skin.SkinName.empty() ? "Quillsum" : skin.SkinName;
    DrawWindow(canvas, {10, 10, 370, 250}, skin, name);
    DrawWindow(canvas, {390, 10, 630, 150}, skin, "Small");

    // Buttons in their five frames: normal, hover, pressed, disabled, default.
    canvas.FillRect({10, 262, 630, 350}, skin.Colours[kSkinButtonFace]);
    const TDataSkinButton& b = *skin.Buttons;
    for (int i = 1; i <= 5; ++i) {
        const Rect r{10 + (i - 1) * 124 + 6, 280, 10 + i * 124 - 6, 306};
        if (!b.Image.Empty())
            DrawSkinObject(canvas, r, b, i);
        DrawText(canvas, r.left + 8, r.top + 8, "Button " + std::to_string(i),
                 skin.Colours[kSkinButtonText], r.right);
    }
    WriteFile(out, WriteBmp24(canvas));
    for (const std::string& p : skin.Problems)
        std::printf("problem: %s\n", p.c_str());
    return 0;
}

} // namespace skintool
