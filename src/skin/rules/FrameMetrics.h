// Frame metrics and border parts of a skinned window frame.
#pragma once

#include "skin/data/Bitmap.h"
#include "skin/data/SkinObjectSet.h"
#include "skin/rules/FrameWindow.h"

namespace skin {

struct FrameMetrics {
    int title = 0, left = 0, right = 0, bottom = 0;
    int menuBar = 0; // the menu bar band below the caption
};

// From the border parts' pictures (a Frame of 0 counts as one frame); all
// zero for border kind none. The menu bar height comes from the window.
FrameMetrics FrameMetricsOf(const TSkinObjects& skin, const FrameWindow& window);

enum class BorderSide { Left, Top, Right, Bottom };

// Where each part goes in window coordinates (the caption is Top). The
// sides run the full window height, under the caption's corners.
Rect BorderPartRect(BorderSide side, const FrameMetrics& metrics, int width, int height);

// Frame 1 active, 2 inactive; 1 for a part with a single frame.
int BorderPartFrame(const TDataSkinBorder& part, bool active);

// A border part rendered to `width` x `height`: left and right frames lie
// side by side, top and bottom ones are stacked; the middle is stretched
// for a stretch value (Tile) of 1 and tiled for any other. A part without
// a picture gives the key colour.
Bitmap RenderBorderPart(const TDataSkinBorder& part, BorderSide side, int width, int height,
                        bool active);

const TDataSkinBorder& BorderPart(const TSkinObjects& skin, BorderSide side);

} // namespace skin
