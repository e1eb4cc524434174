/*
 * Changes pictures in place through their writable rows, or builds new ones for rotation and
 * cropping. StretchDraw does the clipping and scaling for both stretched and plain drawing.
 */
#include "skin/data/BitmapOps.h"

#include <algorithm>

namespace skin {

void ReplaceKeyColour(Bitmap& bitmap, Colour colour) {
    for (int y = 0; y < bitmap.Height(); ++y) {
        // Row is taken for every line even when nothing changes, so a shared picture gets its own
        // pixels here.
        Colour* row = bitmap.Row(y);
        for (int x = 0; x < bitmap.Width(); ++x)
            if (row[x] == kKeyColour)
                row[x] = colour;
    }
}

void Mirror(Bitmap& bitmap) {
    for (int y = 0; y < bitmap.Height(); ++y)
        std::reverse(bitmap.Row(y), bitmap.Row(y) + bitmap.Width());
}

void MirrorFrames(Bitmap& bitmap, int frameCount) {
    // A frame count below one counts as one for the width; 10 columns in 3 frames give frames 3
    // wide and leave column 9 as it is.
    const int fw = bitmap.Width() / std::max(frameCount, 1);
    if (fw <= 0)
        return;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int f = 0; f < frameCount; ++f)
            std::reverse(bitmap.Row(y) + f * fw, bitmap.Row(y) + (f + 1) * fw);
}

void Flip(Bitmap& bitmap) {
    // Rows swap from both ends inward; an odd middle row stays put.
    for (int top = 0, bottom = bitmap.Height() - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(bitmap.Row(top), bitmap.Row(top) + bitmap.Width(), bitmap.Row(bottom));
}

Bitmap RotateClockwise(const Bitmap& bitmap) {
    const int w = bitmap.Width(), h = bitmap.Height();
    // Width and height trade places; source (x, y) lands at (h-1-y, x), so in a 2 by 1 strip the
    // left pixel ends on top.
    Bitmap out(h, w);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.SetPixel(h - 1 - y, x, bitmap.Row(y)[x]);
    return out;
}

Bitmap RotateCounterClockwise(const Bitmap& bitmap) {
    const int w = bitmap.Width(), h = bitmap.Height();
    Bitmap out(h, w);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.SetPixel(y, w - 1 - x, bitmap.Row(y)[x]);
    return out;
}

Bitmap CopyRect(const Bitmap& source, Rect rect) {
    rect.left = std::max(rect.left, 0);
    rect.top = std::max(rect.top, 0);
    rect.right = std::min(rect.right, source.Width());
    rect.bottom = std::min(rect.bottom, source.Height());
    if (rect.Empty())
        return {};
    Bitmap out(rect.Width(), rect.Height());
    for (int y = 0; y < out.Height(); ++y)
        std::copy_n(source.Row(rect.top + y) + rect.left, out.Width(), out.Row(y));
    return out;
}

void StretchDraw(Bitmap& target, Rect dst, const Bitmap& source, Rect src, bool transparent) {
    const int dw = dst.Width(), dh = dst.Height(), sw = src.Width(), sh = src.Height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    const int x0 = std::max(dst.left, 0), x1 = std::min(dst.right, target.Width());
    const int y0 = std::max(dst.top, 0), y1 = std::min(dst.bottom, target.Height());
    for (int y = y0; y < y1; ++y) {
        // Each target row maps back by integer scaling: a 2-pixel source stretched to 4 maps
        // offsets 0, 1, 2, 3 to 0, 0, 1, 1. Only the part of dst inside the target is visited.
        const int sy = src.top + static_cast<int>(static_cast<int64_t>(y - dst.top) * sh / dh);
        Colour* out = target.Row(y);
        for (int x = x0; x < x1; ++x) {
            const int sx = src.left + static_cast<int>(static_cast<int64_t>(x - dst.left) * sw / dw);
            const Colour c = source.Pixel(sx, sy);
            if (!(transparent && c == kKeyColour))
                out[x] = c;
        }
    }
}

void Draw(Bitmap& target, int x, int y, const Bitmap& source, bool transparent) {
    StretchDraw(target, {x, y, x + source.Width(), y + source.Height()}, source,
                {0, 0, source.Width(), source.Height()}, transparent);
}

} // namespace skin
