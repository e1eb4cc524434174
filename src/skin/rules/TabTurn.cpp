/*
 * Works out which side of the page a tab control's tabs sit on, and turns the upright tab picture
 * and its nine-slice margins to that side. RenderTurnedTab takes the already turned picture
 * together with the upright margins, turns the margins itself, and picks the frame to draw.
 */
#include "skin/rules/TabTurn.h"

#include <algorithm>

#include "skin/data/BitmapOps.h"

namespace skin {

namespace {
constexpr uint32_t kTcsBottom = 0x0002;
constexpr uint32_t kTcsVertical = 0x0080;
} // namespace

int TabPositionOf(uint32_t style) {
    const bool bottom = (style & kTcsBottom) != 0, vertical = (style & kTcsVertical) != 0;
    // For example, a style of 0x0082 has both bits set and gives tpRight.
    if (bottom)
        return vertical ? tpRight : tpBottom;
    return vertical ? tpLeft : tpTop;
}

Bitmap TurnTabPicture(const Bitmap& upright, int position) {
    switch (position) {
    case tpBottom: {
        // Flip works on a copy, so the caller's upright picture is left unchanged.
        Bitmap b = upright;
        Flip(b);
        return b;
    }
    case tpLeft:
        return RotateCounterClockwise(upright);
    case tpRight:
        return RotateClockwise(upright);
    default:
        return upright;
    }
}

Margins TurnTabMargins(Margins m, int position) {
    // Each case moves every upright margin to the edge it lands on after the same turn
    // TurnTabPicture makes. Any unknown position keeps the margins as they are.
    switch (position) {
    case tpBottom:
        return {m.left, m.bottom, m.right, m.top};
    case tpLeft: // the upright top edge ends up on the left
        return {m.top, m.right, m.bottom, m.left};
    case tpRight: // the upright top edge ends up on the right
        return {m.bottom, m.left, m.top, m.right};
    default:
        return m;
    }
}

Bitmap RenderTurnedTab(const Bitmap& turned, Margins upright, bool tiled, int frameCount, int frame,
                       int position, int width, int height) {
    // A frame count of 0 or less is taken as 1, and the frame is clamped into 1..count, so 7 of 3
    // draws frame 3.
    const int count = std::max(1, frameCount);
    const int index = std::clamp(frame, 1, count);
    const Margins m = TurnTabMargins(upright, position);
    switch (position) {
    // After the counter-clockwise turn the first frame is at the bottom, so the index is reversed:
    // with 3 frames, frame 1 is slice 3. Both quarter turns pass true, because their frames now
    // lie one above another.
    case tpLeft: // a counter-clockwise turn stacks the frames bottom up
        return RenderNineSlice(width, height, turned, m, true, tiled, count, count + 1 - index);
    case tpRight:
        return RenderNineSlice(width, height, turned, m, true, tiled, count, index);
    default:
        return RenderNineSlice(width, height, turned, m, false, tiled, count, index);
    }
}

} // namespace skin
