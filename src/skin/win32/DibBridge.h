// The on-screen side of the skin pictures: skin::Bitmap to a DIB section and
// onto device contexts, the gradient fill on a device context, skinned text,
// and reading a device context back into a picture.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "skin/data/Bitmap.h"
#include "skin/data/Colour.h"

namespace skin {

// A top-down 32-bit DIB section with its own memory context, so a picture is
// composed once and copied with one BitBlt.
class DibSection {
public:
    DibSection() = default;
    DibSection(int width, int height);
    explicit DibSection(const Bitmap& picture);
    DibSection(const DibSection&) = delete;
    DibSection& operator=(const DibSection&) = delete;
    DibSection(DibSection&& o) noexcept;
    DibSection& operator=(DibSection&& o) noexcept;
    ~DibSection();

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return !bitmap_; }
    HDC DC() const { return dc_; }
    HBITMAP Handle() const { return bitmap_; }

    // Resizes (contents undefined afterwards); no new section when the size stays.
    void Resize(int width, int height);
    void Assign(const Bitmap& picture);
    // GDI may still be drawing into the section: flush before reading pixels.
    Bitmap ToBitmap() const;

private:
    void Release();
    int width_ = 0, height_ = 0;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    HDC dc_ = nullptr;
    uint32_t* bits_ = nullptr;
};

// Copies the whole picture to (x, y), every pixel.
void DrawOpaque(HDC dc, int x, int y, const Bitmap& picture);
// Copies the picture to (x, y), leaving out the pixels of the key colour.
void DrawKeyed(HDC dc, int x, int y, const Bitmap& picture, Colour key = kKeyColour);

// Fills the rectangle, or draws its one-pixel frame, in one colour, with a
// brush made for it.
void FillSolid(HDC dc, const RECT& rect, COLORREF colour);
void FrameSolid(HDC dc, const RECT& rect, COLORREF colour);

// One-pixel lines of a gradient, only those inside the clip box; colours
// with top byte 0xFF are system colours and are resolved first.
void FillGradientDC(HDC dc, const RECT& rect, uint32_t from, bool vertical, uint32_t to);

// DrawTextW on the NT family; elsewhere back to ANSI and DrawTextA.
int DrawSkinnedText(HDC dc, const std::wstring& text, RECT& rect, UINT format);

// The pixels of `rect` of a device context (screen, window or memory).
Bitmap ReadPixels(HDC dc, const RECT& rect);

// A region of every pixel of the picture that is not the key colour, placed
// at (x, y); row runs are merged into rectangles.
HRGN RegionWithoutKey(const Bitmap& picture, int x, int y, Colour key = kKeyColour);

// The running system's colours and scroll-bar width.
const TSystemInfo& SystemColours();

} // namespace skin
