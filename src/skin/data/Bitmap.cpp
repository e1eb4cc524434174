/*
 * Keeps a picture's pixels row by row in one vector that copies of a Bitmap share. Every write
 * goes through Own, which clones the vector first while others still hold it.
 */
#include "skin/data/Bitmap.h"

#include <algorithm>

namespace skin {

Bitmap::Bitmap(int width, int height, Colour fill) {
    // Non-positive sizes leave an empty 0 by 0 picture with no vector.
    if (width <= 0 || height <= 0)
        return;
    width_ = width;
    height_ = height;
    pixels_ = std::make_shared<std::vector<Colour>>(
        static_cast<size_t>(width) * static_cast<size_t>(height), fill);
}

const std::vector<Colour>& Bitmap::Pixels() const {
    // Empty bitmaps have no vector, so they read as this shared empty one.
    static const std::vector<Colour> none;
    return pixels_ ? *pixels_ : none;
}

std::vector<Colour>& Bitmap::Own() {
    if (!pixels_)
        pixels_ = std::make_shared<std::vector<Colour>>();
    else if (pixels_.use_count() > 1)
        pixels_ = std::make_shared<std::vector<Colour>>(*pixels_);
    return *pixels_;
}

bool Bitmap::operator==(const Bitmap& other) const {
    // Two empty bitmaps are equal; otherwise the sizes must match and either the vector or its
    // values.
    return width_ == other.width_ && height_ == other.height_ &&
           (pixels_ == other.pixels_ || Pixels() == other.Pixels());
}

Colour Bitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return kKeyColour;
    return (*pixels_)[static_cast<size_t>(y) * width_ + x];
}

void Bitmap::SetPixel(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    Own()[static_cast<size_t>(y) * width_ + x] = c;
}

void Bitmap::Fill(Colour c) {
    if (pixels_)
        std::fill(Own().begin(), Own().end(), c);
}

void Bitmap::FillRect(Rect r, Colour c) {
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, width_);
    r.bottom = std::min(r.bottom, height_);
    for (int y = r.top; y < r.bottom; ++y)
        std::fill(Row(y) + r.left, Row(y) + std::max(r.left, r.right), c);
}

} // namespace skin
