// A sample window frame drawn from a skin by the frame rules the window
// painters follow (src/skin/rules): border parts, title text placement and
// the caption buttons shown where they go.
#pragma once

#include "skin/data/Bitmap.h"
#include "skin/data/SkinObjectSet.h"
#include "skin/rules/FrameWindow.h"

#include <string>

namespace skintool {

// Draws the whole frame with (x, y) as the window's top-left corner; the
// client area is filled with the button face colour. What the window region
// would cut away (magenta of transparent parts) is left as it was.
void DrawSampleWindow(skin::Bitmap& target, int x, int y, const skin::TSkinObjects& skin,
                      const skin::FrameWindow& window, const std::string& title);

} // namespace skintool
