#include "skin/data/NineSlice.h"

#include "skin/data/BitmapOps.h"
#include "skin/data/SkinObjects.h"

#include <algorithm>
#include <cstdint>

namespace skin {

Bitmap RenderNineSlice(int width, int height, const Bitmap& image, Margins m, bool framesStacked,
                       bool tiled, int frameCount, int frameIndex) {
    Bitmap out(width, height);
    if (out.Empty() || image.Empty())
        return out;
    frameCount = std::max(frameCount, 1);
    frameIndex = std::clamp(frameIndex, 1, frameCount);

    int fw = image.Width(), fh = image.Height(), ox = 0, oy = 0;
    if (framesStacked) {
        fh = image.Height() / frameCount;
        oy = (frameIndex - 1) * fh;
    } else {
        fw = image.Width() / frameCount;
        ox = (frameIndex - 1) * fw;
    }
    if (fw <= 0 || fh <= 0)
        return out;

    // Margins come straight from a skin description, so any int may arrive:
    // the sums are taken in 64 bits.
    m.left = std::max(m.left, 0);
    m.right = std::max(m.right, 0);
    m.top = std::max(m.top, 0);
    m.bottom = std::max(m.bottom, 0);
    if (int64_t{m.left} + m.right > width)
        m.left = m.right = 0;
    if (int64_t{m.top} + m.bottom > height)
        m.top = m.bottom = 0;

    const int W = width, H = height;
    // Source and destination column/row bounds of the three bands. Margins
    // larger than the frame give empty source pieces, which are skipped.
    auto plus = [](int origin, int margin) {
        return static_cast<int>(std::min<int64_t>(int64_t{origin} + margin, INT32_MAX));
    };
    const int sx[4] = {ox, plus(ox, m.left), ox + fw - m.right, ox + fw};
    const int sy[4] = {oy, plus(oy, m.top), oy + fh - m.bottom, oy + fh};
    const int dx[4] = {0, m.left, W - m.right, W};
    const int dy[4] = {0, m.top, H - m.bottom, H};
    auto piece = [&](int col, int row) {
        const Rect dst{dx[col], dy[row], dx[col + 1], dy[row + 1]};
        const Rect src{sx[col], sy[row], sx[col + 1], sy[row + 1]};
        if (dst.Empty() || src.Empty())
            return;
        StretchDraw(out, dst, image, src);
    };

    piece(0, 0); // top-left
    piece(0, 2); // bottom-left
    piece(2, 0); // top-right
    piece(0, 1); // left edge
    piece(1, 0); // top edge
    const Rect middle{dx[1], dy[1], dx[2], dy[2]};
    const Rect srcMiddle{sx[1], sy[1], sx[2], sy[2]};
    if (!middle.Empty() && !srcMiddle.Empty()) {
        if (tiled) {
            // Whole tiles from the top-left; what spills over is covered by
            // the right and bottom pieces drawn next.
            const Bitmap tile = CopyRect(image, srcMiddle);
            if (!tile.Empty())
                for (int x = middle.left; x < middle.right; x += tile.Width())
                    for (int y = middle.top; y < middle.bottom; y += tile.Height())
                        Draw(out, x, y, tile);
        } else {
            StretchDraw(out, middle, image, srcMiddle);
        }
    }
    piece(2, 2); // bottom-right
    piece(2, 1); // right edge
    piece(1, 2); // bottom edge
    return out;
}

Bitmap RenderSkinObject(const TDataSkinObject& o, int width, int height, int frameIndex) {
    // Only Tile 1 tiles; a negative value from a description stretches.
    return RenderNineSlice(width, height, o.Image,
                           {o.LeftWidth, o.TopHeight, o.RightWidth, o.BottomHeight}, false,
                           o.Tile == 1, o.Frame, frameIndex);
}

void DrawSkinObject(Bitmap& target, Rect dst, const TDataSkinObject& object, int frameIndex,
                    bool transparent) {
    if (dst.Empty())
        return;
    const Bitmap piece = RenderSkinObject(object, dst.Width(), dst.Height(), frameIndex);
    Draw(target, dst.left, dst.top, piece, transparent || object.Trans == 1);
}

} // namespace skin
