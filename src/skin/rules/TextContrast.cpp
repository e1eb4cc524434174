/*
 * Measures the contrast of two colours from their relative luminance, and finds a readable text
 * colour by flipping and then stepping the text's Oklab lightness. Colours are 0x00BBGGRR words,
 * and each conversion decodes the channels through the sRGB transfer curve first.
 * ReadableTextColour tries three things in turn: the text as given, its lightness mirrored, and
 * the mirror moved step by step towards white or black. TextColourOnFace puts the skin's own text
 * colour through the same search.
 */
#include "skin/rules/TextContrast.h"

#include <algorithm>
#include <cmath>

namespace skin {

namespace {

// The sRGB decoding curve: a linear segment below 0.04045 and the 2.4 power above it.
double Linear(unsigned v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

// The value is clamped to 0..1 before encoding, so out-of-gamut Oklab results saturate instead of
// wrapping around.
unsigned Encoded(double v) {
    v = std::clamp(v, 0.0, 1.0);
    const double s = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    return static_cast<unsigned>(std::lround(s * 255));
}

// Red is in the low byte and blue in bits 16..23; the top byte is ignored.
double Luminance(uint32_t c) {
    return 0.2126 * Linear(c & 0xFF) + 0.7152 * Linear((c >> 8) & 0xFF) +
           0.0722 * Linear((c >> 16) & 0xFF);
}

struct Oklab {
    double L, a, b;
};

Oklab ToOklab(uint32_t c) {
    const double r = Linear(c & 0xFF), g = Linear((c >> 8) & 0xFF), b = Linear((c >> 16) & 0xFF);
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

// Channels outside the screen's range are clamped.
uint32_t FromOklab(const Oklab& o) {
    const double l2 = std::pow(o.L + 0.3963377774 * o.a + 0.2158037573 * o.b, 3);
    const double m2 = std::pow(o.L - 0.1055613458 * o.a - 0.0638541728 * o.b, 3);
    const double s2 = std::pow(o.L - 0.0894841775 * o.a - 1.2914855480 * o.b, 3);
    const unsigned R = Encoded(4.0767416621 * l2 - 3.3077115913 * m2 + 0.2309699292 * s2);
    const unsigned G = Encoded(-1.2684380046 * l2 + 2.6097574011 * m2 - 0.3413193965 * s2);
    const unsigned Bl = Encoded(-0.0041960863 * l2 - 0.7034186147 * m2 + 1.7076949153 * s2);
    // The channels are packed back with red low. Each channel is already clamped to 0..255, so no
    // channel spills into another.
    return R | G << 8 | Bl << 16;
}

// The colour with its Oklab lightness L turned into 1 - L, hue and chroma kept.
uint32_t LightnessTurned(uint32_t c) {
    Oklab o = ToOklab(c);
    o.L = 1.0 - o.L;
    return FromOklab(o);
}

} // namespace

double ContrastRatio(uint32_t a, uint32_t b) {
    const double la = Luminance(a), lb = Luminance(b);
    // The 0.05 offset keeps the ratio finite: black on white gives (1 + 0.05) / (0 + 0.05) = 21,
    // and two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

uint32_t ReadableTextColour(uint32_t text, uint32_t background) {
    // The top byte is dropped, so the colour returned never carries one.
    text &= 0xFFFFFF;
    if (ContrastRatio(text, background) >= kReadableContrast)
        return text;
    const uint32_t turned = LightnessTurned(text);
    if (ContrastRatio(turned, background) >= kReadableContrast)
        return turned;
    // Further towards white (or black) in steps, the hue kept as far as the
    // screen can show it: a verdict's green stays green on a dark face.
    const bool lighter = ContrastRatio(0xFFFFFF, background) >= ContrastRatio(0, background);
    Oklab o = ToOklab(turned);
    // Lightness moves in steps of 0.02 and stops once it leaves (0, 1), so there are at most about
    // 50 tries.
    for (o.L += lighter ? 0.02 : -0.02; o.L > 0.0 && o.L < 1.0; o.L += lighter ? 0.02 : -0.02) {
        const uint32_t stepped = FromOklab(o);
        if (ContrastRatio(stepped, background) >= kReadableContrast)
            return stepped;
    }
    // No step reached the threshold, so the pure end colour is returned.
    return lighter ? 0xFFFFFF : 0;
}

uint32_t TextColourOnFace(uint32_t text, uint32_t face, uint32_t skinText) {
    text &= 0xFFFFFF;
    if (ContrastRatio(text, face) >= kReadableContrast)
        return text;
    // The system colour failed on the face, so the skin's text colour is tried instead, and is
    // itself adjusted if it is too faint.
    return ReadableTextColour(skinText, face);
}

} // namespace skin
