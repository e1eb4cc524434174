// The skin at a display scale: pictures resampled, margins and fixed
// offsets multiplied, so the painters draw a scaled skin with the rules
// they use at 96 DPI.
#pragma once

#include "skin/data/Bitmap.h"

namespace skin {

class TSkinObjects;

constexpr int kBaseDpi = 96;

// value * dpi / 96, rounded half away from zero.
int ScaleLength(int value, int dpi);

// The picture at width x height. Whole multiples repeat each pixel; other
// sizes average the covered area, leaving the key colour out of the mix:
// an output pixel is key colour when key pixels cover more than half of
// it, so transparent shapes and regions keep their outline.
Bitmap ResampleBitmap(const Bitmap& source, int width, int height);

// How a skin picture is laid out: equal frames side by side (or stacked),
// each with nine-slice margins. Margins that do not fit a frame are left
// out of the cutting.
struct PictureLayout {
    int frames = 1;
    bool stacked = false;
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The picture for `dpi`: every frame ScaleLength(frame size) large, each
// margin ScaleLength(margin), and every margin and middle resampled on its
// own, so frames and margins neither blur into one another nor shift. Extra
// columns (or rows) past the last whole frame are dropped.
Bitmap ScaleSkinPicture(const Bitmap& source, const PictureLayout& layout, int dpi);

// A copy of every skin object for `dpi`: pictures scaled frame by frame
// and margin by margin, margins and pixel offsets multiplied. At 96 DPI
// the copy shares the pictures of the original.
TSkinObjects ScaledSkinObjects(const TSkinObjects& skin, int dpi);

} // namespace skin
