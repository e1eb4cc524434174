// The portable picture type of the skin engine: 32-bit pixels, colour values
// with red in the low byte (the COLORREF order), top byte kept zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace skin {

using Colour = uint32_t;

constexpr Colour kKeyColour = 0xFF00FF; // magenta, transparent in every skin picture

constexpr Colour MakeColour(unsigned r, unsigned g, unsigned b) {
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
constexpr unsigned RedOf(Colour c) { return c & 0xFF; }
constexpr unsigned GreenOf(Colour c) { return (c >> 8) & 0xFF; }
constexpr unsigned BlueOf(Colour c) { return (c >> 16) & 0xFF; }

// GDI's 32-bit DIB sections store blue in the low byte.
constexpr uint32_t ToDibPixel(Colour c) { return BlueOf(c) | (GreenOf(c) << 8) | (RedOf(c) << 16); }
constexpr Colour FromDibPixel(uint32_t p) { return MakeColour(p >> 16, p >> 8, p); }

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
};

// Copies share their pixels until one of them is written to, so a picture
// named by many skin objects is held once.
class Bitmap {
public:
    // Pictures larger than this are refused by the readers; it keeps damaged
    // headers from asking for gigabytes.
    static constexpr int kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = 16 * 1024 * 1024;

    Bitmap() = default;
    Bitmap(int width, int height, Colour fill = 0);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    // Reads outside the picture give the key colour; writes outside are dropped.
    Colour Pixel(int x, int y) const;
    void SetPixel(int x, int y, Colour c);
    Colour* Row(int y) { return Own().data() + static_cast<size_t>(y) * width_; }
    const Colour* Row(int y) const { return Pixels().data() + static_cast<size_t>(y) * width_; }
    const std::vector<Colour>& Pixels() const;

    void Clear() { *this = Bitmap(); }
    void Fill(Colour c);
    void FillRect(Rect r, Colour c);

    // Whether both hold the very same pixels (not only equal ones).
    bool SharesPixelsWith(const Bitmap& other) const { return pixels_ && pixels_ == other.pixels_; }

    bool operator==(const Bitmap& other) const;

private:
    // The pixels, copied first when another bitmap still shares them.
    std::vector<Colour>& Own();

    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<std::vector<Colour>> pixels_;
};

} // namespace skin
