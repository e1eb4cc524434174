// Text colours that read on a background: the contrast of two colours and
// the colour a text takes where its own would be too faint. Colours have red
// in the low byte.
#pragma once

#include <cstdint>

namespace skin {

// The least contrast at which a text counts as readable.
inline constexpr double kReadableContrast = 4.5;

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double ContrastRatio(uint32_t a, uint32_t b);

// `text` itself when it has a contrast of at least 4.5 : 1 on `background`;
// otherwise the same hue with its lightness turned over, or, when even that
// is too faint, black or white, whichever reads better.
uint32_t ReadableTextColour(uint32_t text, uint32_t background);

// The colour of a text the system colours in a window the skin paints: the
// system's own when it reads on the skin's face (so a light skin looks as
// designed), else the skin's text colour made readable there.
uint32_t TextColourOnFace(uint32_t text, uint32_t face, uint32_t skinText);

} // namespace skin
