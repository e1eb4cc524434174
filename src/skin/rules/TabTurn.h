// The tab picture is drawn for tabs on top; for tabs on another side of the
// page it is turned so that the open edge of each tab faces the page.
#pragma once

#include <cstdint>

#include "skin/data/Bitmap.h"
#include "skin/data/NineSlice.h"

namespace skin {

enum TabPosition : int { tpTop = 0, tpBottom = 1, tpLeft = 2, tpRight = 3 };

// From a tab control's style: TCS_BOTTOM alone bottom, with TCS_VERTICAL
// right, TCS_VERTICAL alone left, neither top.
int TabPositionOf(uint32_t style);

// Bottom: upside down; left: a quarter turn counter-clockwise; right: clockwise.
Bitmap TurnTabPicture(const Bitmap& upright, int position);

// The margins of the upright picture as they lie on the turned one.
Margins TurnTabMargins(Margins upright, int position);

// Frame `frame` (1-based, of `frameCount` side by side in the upright
// picture) of a turned picture, nine-sliced to w x h.
Bitmap RenderTurnedTab(const Bitmap& turned, Margins upright, bool tiled, int frameCount, int frame,
                       int position, int width, int height);

} // namespace skin
