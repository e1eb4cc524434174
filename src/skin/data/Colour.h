// Colour texts, colour arithmetic and gradients of the skin engine.
#pragma once

#include "skin/data/Bitmap.h"

#include <array>
#include <string_view>
#include <vector>

namespace skin {

// System colour indices as Windows numbers them.
enum SysColourIndex : int {
    kScrollbarColour = 0,
    kMenuColour = 4,
    kMenuTextColour = 7,
    kWindowTextColour = 8,
    kCaptionTextColour = 9,
    kHighlightColour = 13,
    kHighlightTextColour = 14,
    kButtonFaceColour = 15,
    kButtonShadowColour = 16,
    kButtonTextColour = 18,
    kInactiveCaptionTextColour = 19,
    kButtonHighlightColour = 20,
    kDarkShadow3DColour = 21,
};

// What the skin build needs from the system; the program answers with
// GetSysColor and GetSystemMetrics, tests and tools with fixed values.
class TSystemInfo {
public:
    virtual ~TSystemInfo() = default;
    virtual Colour SysColour(int index) const = 0;
    virtual int VScrollWidth() const = 0; // SM_CXVSCROLL
};

// The classic Windows scheme, for tests, tools and fuzzing.
class TFixedSystemInfo : public TSystemInfo {
public:
    TFixedSystemInfo();
    Colour SysColour(int index) const override;
    int VScrollWidth() const override { return vscrollWidth; }

    std::array<Colour, 31> colours{};
    int vscrollWidth = 17;
};

// A value with top byte 0xFF names a system colour by its low byte.
Colour ResolveColour(uint32_t value, const TSystemInfo& system);

// Three decimal numbers red, green, blue separated by anything else.
Colour ParseColour(std::string_view text);

// Per channel mix of a and b; p is a percentage of a below 100 and a
// per-mille value from 100 on.
Colour Blend(Colour a, Colour b, int p);
// HSV saturation on 0..255, but 200 for every colour with all channels below 160.
int Saturation(Colour c);

// n colours from `from` to `to`, remembered in a 16-slot cache.
std::vector<Colour> GradientArray(int n, Colour from, Colour to);

// One line, a pixel wide, of a gradient and its colour.
struct GradientLine {
    Rect line;
    Colour colour;
};
// The lines of a gradient from `from` to `to` across `rect`, top to bottom
// when vertical, else left to right; lines whose row (or column) lies
// outside `clip` are left out. Bitmaps and device contexts step alike.
std::vector<GradientLine> GradientLines(Rect rect, bool vertical, Colour from, Colour to,
                                        Rect clip);
// One-pixel lines across the rectangle (clipped to the bitmap). `from` and
// `to` may name system colours, which are resolved first.
void FillGradient(Bitmap& target, Rect rect, Colour from, bool vertical, Colour to,
                  const TSystemInfo& system);

} // namespace skin
