// Pixel operations on skin pictures.
#pragma once

#include "skin/data/Bitmap.h"

namespace skin {

// Every pixel that is exactly magenta becomes `colour`.
void ReplaceKeyColour(Bitmap& bitmap, Colour colour);
void Mirror(Bitmap& bitmap); // left becomes right
// Mirrors each of `frameCount` frames side by side in place, so the frames
// keep their order (a whole-strip mirror would reverse it). Columns past the
// last whole frame stay as they are.
void MirrorFrames(Bitmap& bitmap, int frameCount);
void Flip(Bitmap& bitmap);   // top becomes bottom
Bitmap RotateClockwise(const Bitmap& bitmap);
Bitmap RotateCounterClockwise(const Bitmap& bitmap);

// The part of `source` inside `rect` (clipped to the source) as a new picture.
Bitmap CopyRect(const Bitmap& source, Rect rect);

// Nearest-neighbour stretch of `src` (a rectangle of `source`) onto `dst` of
// `target`; reads outside the source give magenta, writes outside the target
// are dropped. With `transparent`, magenta source pixels are left out.
void StretchDraw(Bitmap& target, Rect dst, const Bitmap& source, Rect src,
                 bool transparent = false);
// Unstretched copy of the whole source to (x, y).
void Draw(Bitmap& target, int x, int y, const Bitmap& source, bool transparent = false);

} // namespace skin
