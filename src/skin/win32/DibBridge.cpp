/*
 * Connects skin::Bitmap pictures to GDI. DibSection owns a top-down 32-bit DIB section selected
 * into its own memory DC, and converts pixels with ToDibPixel and FromDibPixel as it fills or
 * reads the section. The free functions build on it: they draw pictures plain or colour-keyed,
 * fill solid and gradient rectangles, draw text, read a DC back into a picture, and build a window
 * region from a picture's non-key pixels. Gradient colours are resolved against SystemColours(),
 * which is created once on its first call.
 */
#include "skin/win32/DibBridge.h"

#include <cstring>
#include <utility>
#include <vector>

#include "skin/win32/SystemInfoWin32.h"
#include "ui/Handles.h"

namespace skin {

namespace {

// Uses 32 bits per pixel and BI_RGB, so each row is width × 4 bytes with no padding, and pixel (x,
// y) is at index y × width + x.
BITMAPINFO TopDownInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down, as skin::Bitmap rows are
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// Converts every pixel, in the same row order the header above describes.
std::vector<uint32_t> DibPixels(const Bitmap& picture) {
    std::vector<uint32_t> out(picture.Pixels().size());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = ToDibPixel(picture.Pixels()[i]);
    return out;
}

} // namespace

DibSection::DibSection(int width, int height) { Resize(width, height); }

DibSection::DibSection(const Bitmap& picture) { Assign(picture); }

// The source is left empty, so its destructor frees nothing.
DibSection::DibSection(DibSection&& o) noexcept
    : width_(std::exchange(o.width_, 0)), height_(std::exchange(o.height_, 0)),
      bitmap_(std::exchange(o.bitmap_, nullptr)), oldBitmap_(std::exchange(o.oldBitmap_, nullptr)),
      dc_(std::exchange(o.dc_, nullptr)), bits_(std::exchange(o.bits_, nullptr)) {}

DibSection& DibSection::operator=(DibSection&& o) noexcept {
    if (this != &o) {
        // Frees this object's current GDI objects before taking over the other's.
        Release();
        width_ = std::exchange(o.width_, 0);
        height_ = std::exchange(o.height_, 0);
        bitmap_ = std::exchange(o.bitmap_, nullptr);
        oldBitmap_ = std::exchange(o.oldBitmap_, nullptr);
        dc_ = std::exchange(o.dc_, nullptr);
        bits_ = std::exchange(o.bits_, nullptr);
    }
    return *this;
}

DibSection::~DibSection() { Release(); }

void DibSection::Release() {
    if (dc_) {
        // The original bitmap is selected back first, so the DIB bitmap is no longer selected into
        // the DC when both are deleted.
        SelectObject(dc_, oldBitmap_);
        DeleteDC(dc_);
    }
    if (bitmap_)
        DeleteObject(bitmap_);
    dc_ = nullptr;
    bitmap_ = nullptr;
    oldBitmap_ = nullptr;
    bits_ = nullptr;
    width_ = height_ = 0;
}

void DibSection::Resize(int width, int height) {
    // Keeping the same size reuses the section, and its pixels are not cleared.
    if (width == width_ && height == height_ && bitmap_)
        return;
    Release();
    // A width or height of zero or less leaves the object empty, and Empty() then reports true.
    if (width <= 0 || height <= 0)
        return;
    BITMAPINFO info = TopDownInfo(width, height);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // If creation fails the object stays empty, with no DC made.
    if (!bitmap_)
        return;
    dc_ = CreateCompatibleDC(nullptr);
    // The previous bitmap is kept so that Release can select it back.
    oldBitmap_ = SelectObject(dc_, bitmap_);
    bits_ = static_cast<uint32_t*>(bits);
    width_ = width;
    height_ = height;
}

// An empty picture, or a failed section, leaves nothing to write to and returns with the section
// empty.
void DibSection::Assign(const Bitmap& picture) {
    Resize(picture.Width(), picture.Height());
    if (!bits_)
        return;
    // Waits for pending GDI drawing into the section, so that it cannot overwrite the pixels
    // written below.
    GdiFlush();
    const auto& px = picture.Pixels();
    for (size_t i = 0; i < px.size(); ++i)
        bits_[i] = ToDibPixel(px[i]);
}

Bitmap DibSection::ToBitmap() const {
    // An empty section still yields a bitmap of its recorded size, which is 0 × 0 after Release.
    Bitmap out(width_, height_);
    if (!bits_)
        return out;
    GdiFlush();
    for (int y = 0; y < height_; ++y) {
        Colour* row = out.Row(y);
        // The offset is computed in size_t so that large sections do not overflow int.
        const uint32_t* src = bits_ + static_cast<size_t>(y) * width_;
        for (int x = 0; x < width_; ++x)
            row[x] = FromDibPixel(src[x]);
    }
    return out;
}

// Converts into a temporary buffer and copies all rows in one SetDIBitsToDevice call. The negative
// height in the header keeps the picture upright.
void DrawOpaque(HDC dc, int x, int y, const Bitmap& picture) {
    if (picture.Empty())
        return;
    BITMAPINFO info = TopDownInfo(picture.Width(), picture.Height());
    std::vector<uint32_t> px = DibPixels(picture);
    SetDIBitsToDevice(dc, x, y, picture.Width(), picture.Height(), 0, 0, 0, picture.Height(),
                      px.data(), &info, DIB_RGB_COLORS);
}

// TransparentBlt needs a source DC, so the picture is first copied into a temporary DibSection,
// which is freed on return.
void DrawKeyed(HDC dc, int x, int y, const Bitmap& picture, Colour key) {
    if (picture.Empty())
        return;
    DibSection section(picture);
    if (section.Empty())
        return;
    TransparentBlt(dc, x, y, picture.Width(), picture.Height(), section.DC(), 0, 0,
                   picture.Width(), picture.Height(), key);
}

// Does nothing when no part of the rectangle is visible. The clip box is passed on so that
// GradientLines can leave out lines that would be clipped anyway; each remaining line is filled
// with its own brush.
void FillGradientDC(HDC dc, const RECT& rect, uint32_t from, bool vertical, uint32_t to) {
    if (!RectVisible(dc, &rect))
        return;
    const TSystemInfo& system = SystemColours();
    RECT clip{};
    GetClipBox(dc, &clip);
    for (const GradientLine& l :
         GradientLines({rect.left, rect.top, rect.right, rect.bottom}, vertical,
                       ResolveColour(from, system), ResolveColour(to, system),
                       {clip.left, clip.top, clip.right, clip.bottom})) {
        const RECT line{l.line.left, l.line.top, l.line.right, l.line.bottom};
        FillSolid(dc, line, l.colour);
    }
}

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    // The brush is destroyed when its handle wrapper goes out of scope, after FillRect has used
    // it.
    const ui::BrushHandle brush(CreateSolidBrush(colour));
    FillRect(dc, &rect, brush.get());
}

void FrameSolid(HDC dc, const RECT& rect, COLORREF colour) {
    const ui::BrushHandle brush(CreateSolidBrush(colour));
    FrameRect(dc, &rect, brush.get());
}

int DrawSkinnedText(HDC dc, const std::wstring& text, RECT& rect, UINT format) {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // A failed version query also counts as the NT family, so DrawTextW is used.
    const bool nt = !GetVersionExW(&version) || version.dwPlatformId == VER_PLATFORM_WIN32_NT;
#pragma GCC diagnostic pop
    if (nt)
        return DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    // Passing -1 includes the terminating zero in the size. If the size query fails, the buffer
    // holds a single zero byte and DrawTextA draws empty text.
    const int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string ansi(n > 0 ? static_cast<size_t>(n) : 1, '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, ansi.data(), n, nullptr, nullptr);
    return DrawTextA(dc, ansi.c_str(), -1, &rect, format);
}

// A rectangle of zero or negative width or height gives an empty picture. Otherwise the pixels are
// copied into a DIB section and converted; ToBitmap flushes GDI before reading them.
Bitmap ReadPixels(HDC dc, const RECT& rect) {
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0)
        return {};
    DibSection section(w, h);
    if (section.Empty())
        return {};
    BitBlt(section.DC(), 0, 0, w, h, dc, rect.left, rect.top, SRCCOPY);
    return section.ToBitmap();
}

// Scans each row for runs of non-key pixels and makes one single-row RECT per run. For example,
// row 4 reading key, A, A, key, B with x = 10, y = 0 gives {11,4,13,5} and {14,4,15,5}.
HRGN RegionWithoutKey(const Bitmap& picture, int x, int y, Colour key) {
    std::vector<RECT> runs;
    for (int row = 0; row < picture.Height(); ++row) {
        const Colour* px = picture.Row(row);
        int col = 0;
        while (col < picture.Width()) {
            while (col < picture.Width() && px[col] == key)
                ++col;
            const int start = col;
            while (col < picture.Width() && px[col] != key)
                ++col;
            if (col > start)
                runs.push_back(RECT{x + start, y + row, x + col, y + row + 1});
        }
    }
    // An RGNDATA block is the header followed directly by the RECT array, all in one byte buffer.
    std::vector<uint8_t> data(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
    RGNDATAHEADER header{};
    header.dwSize = sizeof(RGNDATAHEADER);
    header.iType = RDH_RECTANGLES;
    header.nCount = static_cast<DWORD>(runs.size());
    // The bound is the whole picture placed at (x, y), even where its edges are key-coloured.
    header.rcBound = RECT{x, y, x + picture.Width(), y + picture.Height()};
    std::memcpy(data.data(), &header, sizeof(header));
    if (!runs.empty())
        std::memcpy(data.data() + sizeof(header), runs.data(), runs.size() * sizeof(RECT));
    return ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()),
                           reinterpret_cast<const RGNDATA*>(data.data()));
}

const TSystemInfo& SystemColours() {
    // Built on the first call; every caller after that shares the same instance.
    static const TWin32SystemInfo system;
    return system;
}

} // namespace skin
