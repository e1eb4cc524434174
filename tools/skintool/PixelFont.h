// A 3 x 5 pixel font of our own, drawn at twice its size: enough for the
// sample captions and labels of the preview, and the same on every machine.
#pragma once

#include "skin/data/Bitmap.h"

#include <string>

namespace skintool {

inline constexpr int kTextHeight = 10;

// Width of `text` without the gap after its last character.
int TextWidth(const std::string& text);

// Draws `text` with its top-left at (x, y); a text wider than right - x is
// cut and ends in "...", as the title of a narrow window does.
void DrawText(skin::Bitmap& target, int x, int y, const std::string& text, skin::Colour colour,
              int right);

} // namespace skintool
