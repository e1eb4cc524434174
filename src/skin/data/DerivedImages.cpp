// Pictures computed from other skin objects at the end of a build.
#include "skin/data/BitmapOps.h"
#include "skin/data/NineSlice.h"
#include "skin/data/SkinObjectSet.h"

#include <algorithm>

namespace skin {

namespace {

// Each frame of the combo strip is one cell of this size.
constexpr int kCellWidth = 50;
constexpr int kCellHeight = 21;

// A glyph frame (frames side by side) centred in a rectangle, magenta left out.
void DrawGlyphFrame(Bitmap& target, Rect rect, const TDataSkinObject& glyphs, int frameIndex) {
    const int n = glyphs.FrameCount();
    // Frames sit side by side, so each frame is the image width divided by the frame count.
    const int fw = glyphs.Image.Width() / n, fh = glyphs.Image.Height();
    if (fw <= 0 || fh <= 0)
        return;
    // The index is clamped to 1..n, e.g. 5 with three frames draws frame 3 at x 2*fw..3*fw.
    const int i = std::min(std::max(frameIndex, 1), n);
    const Bitmap glyph = CopyRect(glyphs.Image, {(i - 1) * fw, 0, i * fw, fh});
    // Centring, e.g. a 19-wide rectangle and a 9-wide glyph give an offset of 5.
    Draw(target, rect.left + (rect.Width() - fw) / 2, rect.top + (rect.Height() - fh) / 2, glyph,
         true);
}

} // namespace

// Needs SunkEdge and ComboButton; otherwise both stay unchanged. MakeComboArrow's first case
// relies on the Style 2 set here, so this must run before it.
void MakeComboPicture(TSkinObjects& s, const TSystemInfo& system) {
    if (!s.SunkEdge || !s.ComboButton)
        return;
    // Example: a scrollbar width of 17 gives w = 19, so the button column is x 31..50 of each
    // cell.
    const int w = system.VScrollWidth() + 2;
    const int n = s.SunkEdge->FrameCount();
    Bitmap strip(kCellWidth * n, kCellHeight, kKeyColour);
    const Rect button{kCellWidth - w, 0, kCellWidth, kCellHeight};
    for (int i = 1; i <= n; ++i) {
        Bitmap cell(kCellWidth, kCellHeight, kKeyColour);
        DrawSkinObject(cell, {0, 0, kCellWidth, kCellHeight}, *s.SunkEdge, i);
        DrawSkinObject(cell, button, *s.ComboButton, i, true);
        if (s.ExtraImages)
            DrawGlyphFrame(cell, button, *s.ExtraImages, i);
        // The inner area is cleared to the key colour, leaving only the edge and the button.
        cell.FillRect({2, 2, 49 - w, 18}, kKeyColour);
        Draw(strip, kCellWidth * (i - 1), 0, cell);
    }
    TDataSkinBorder& cb = *s.ComboButton;
    cb.Style = 2;
    cb.TopHeight = s.SunkEdge->TopHeight;
    cb.BottomHeight = s.SunkEdge->BottomHeight;
    cb.LeftWidth = 2;
    cb.RightWidth = w + 2;
    // The button takes a copy of the strip before MirrorFrames changes it. SunkEdge then takes the
    // changed strip, with its left and right widths swapped.
    cb.Image = strip;
    MirrorFrames(strip, n);
    s.SunkEdge->Image = std::move(strip);
    s.SunkEdge->LeftWidth = w + 2;
    s.SunkEdge->RightWidth = 2;
}

void MakeComboArrow(TSkinObjects& s) {
    // A ComboxArrow is always stored, even when neither case below applies and it has no image.
    auto arrow = std::make_unique<TDataSkinObject>("ComboxArrow");
    if (s.SunkEdge && s.ComboButton && s.ComboButton->Style == 2) {
        const int n = s.SunkEdge->FrameCount();
        const int c = s.ComboButton->Image.Width() / n;
        arrow->Image = Bitmap(17 * n, 17, kKeyColour);
        for (int i = 1; i <= n; ++i)
            StretchDraw(arrow->Image, {17 * (i - 1), 0, 17 * i, 17}, s.ComboButton->Image,
                        {i * c - 19, 2, i * c - 2, 19});
        arrow->Frame = n;
    } else if (!s.SunkEdge && s.ComboButton) {
        arrow->Image = s.ComboButton->Image;
        ReplaceKeyColour(arrow->Image, s.Colours[kSkinButtonFace]);
        arrow->Frame = s.ComboButton->Frame;
    }
    s.ComboxArrow = std::move(arrow);
}

Colour BorderSampleColour(const TSkinObjects& s) {
    if (!s.Top || s.Top->Image.Empty())
        return s.Colours[kSkinButtonFace];
    const Bitmap& img = s.Top->Image;
    // Frames are stacked vertically. Example: a 30 x 60 image with two frames samples pixel (10,
    // 10).
    return img.Pixel(img.Width() / 3, (img.Height() / s.Top->FrameCount()) / 3);
}

void MakeToolbarGradient(TSkinObjects& s, const TSystemInfo& system) {
    const Colour base = BorderSampleColour(s);
    // This is 15% grey and 85% sample; the top is 15% button face and 85% white.
    Colour bottom = Blend(0x808080, base, 150);
    const Colour top = Blend(s.Colours[kSkinButtonFace], 0xFFFFFF, 150);
    const int sat = Saturation(base);
    if (sat > 110)
        bottom = Blend(base, 0xFFFFFF, (225 - sat) * 25 / 140 + 50);
    auto bar = std::make_unique<TDataSkinObject>("Toolbar");
    bar->Image = Bitmap(10, 40);
    FillGradient(bar->Image, {0, 0, 10, 40}, top, true, bottom, system);
    bar->Frame = 1;
    s.Toolbar = std::move(bar);
}

} // namespace skin
