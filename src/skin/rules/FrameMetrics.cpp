/*
 * Works out the border thicknesses of a skinned frame from its four border pictures and where each
 * part sits in window coordinates. It also renders a part as a nine-slice picture in its active or
 * inactive frame.
 */
#include "skin/rules/FrameMetrics.h"

#include "skin/data/NineSlice.h"

#include <algorithm>

namespace skin {

FrameMetrics FrameMetricsOf(const TSkinObjects& s, const FrameWindow& w) {
    // With no border, every metric stays zero, the menu bar band included.
    if (w.border == BorderKind::None)
        return {};
    // Frames of the left and right parts lie side by side, so their widths divide by the frame
    // count; top and bottom frames are stacked, so their heights divide instead.
    return {s.Top->Image.Height() / s.Top->FrameCount(),
            s.Left->Image.Width() / s.Left->FrameCount(),
            s.Right->Image.Width() / s.Right->FrameCount(),
            s.Bottom->Image.Height() / s.Bottom->FrameCount(), w.menuBarHeight};
}

Rect BorderPartRect(BorderSide side, const FrameMetrics& m, int width, int height) {
    switch (side) {
    case BorderSide::Left:
        return {0, 0, m.left, height};
    case BorderSide::Right:
        return {width - m.right, 0, width, height};
    case BorderSide::Bottom:
        // The bottom part runs between the side parts, which cover the full height.
        return {m.left, height - m.bottom, width - m.right, height};
    case BorderSide::Top:
        break;
    }
    return {0, 0, width, m.title};
}

int BorderPartFrame(const TDataSkinBorder& part, bool active) {
    return active || part.FrameCount() < 2 ? 1 : 2;
}

Bitmap RenderBorderPart(const TDataSkinBorder& part, BorderSide side, int width, int height,
                        bool active) {
    // A part without a picture is all key colour: nothing drawn, nothing in the region.
    if (part.Image.Empty())
        return Bitmap(std::max(width, 0), std::max(height, 0), kKeyColour);
    const bool stacked = side == BorderSide::Top || side == BorderSide::Bottom;
    return RenderNineSlice(width, height, part.Image,
                           {part.LeftWidth, part.TopHeight, part.RightWidth, part.BottomHeight},
                           stacked, part.Tile != 1, part.FrameCount(),
                           BorderPartFrame(part, active));
}

const TDataSkinBorder& BorderPart(const TSkinObjects& s, BorderSide side) {
    switch (side) {
    case BorderSide::Left:
        return *s.Left;
    case BorderSide::Right:
        return *s.Right;
    case BorderSide::Bottom:
        return *s.Bottom;
    case BorderSide::Top:
        break;
    }
    return *s.Top;
}

} // namespace skin
