// Nine-slice rendering: one frame of a skin picture drawn at any size, the
// corners copied, the edges stretched, the middle stretched or tiled.
#pragma once

#include "skin/data/Bitmap.h"

namespace skin {

class TDataSkinObject;

struct Margins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// frameCount below 1 counts as one frame; frameIndex is 1-based and kept
// within the frames present.
Bitmap RenderNineSlice(int width, int height, const Bitmap& image, Margins margins,
                       bool framesStacked, bool tiled, int frameCount, int frameIndex);

// A skin object's frame (frames side by side) with its margins; the middle
// is tiled when Tile is 1 and stretched otherwise. Painters with a rule of
// their own (the window-frame parts) call RenderNineSlice.
Bitmap RenderSkinObject(const TDataSkinObject& object, int width, int height, int frameIndex);

// Draws the rendered frame into `target` at `dst`, leaving magenta out when
// the object has Trans set or `transparent` is asked for.
void DrawSkinObject(Bitmap& target, Rect dst, const TDataSkinObject& object, int frameIndex,
                    bool transparent = false);

} // namespace skin
