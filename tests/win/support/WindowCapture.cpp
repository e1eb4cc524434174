/*
 * Copies a rectangle of any device context into a 32-bit top-down DIB section through a memory DC,
 * then converts each pixel with skin::FromDibPixel into a skin::Bitmap. CaptureWindow reads
 * through the window's own DC, which starts at the window's top-left corner and includes the
 * non-client area. CaptureScreen reads the screen DC at the window's screen rectangle. BorrowedDC
 * returns either DC with ReleaseDC when it goes out of scope.
 */
#include "WindowCapture.h"

#include "ui/Handles.h"

#include <cstring>

namespace testsupport {

namespace {

// GetWindowDC or GetDC(nullptr) with its ReleaseDC.
class BorrowedDC {
  public:
    BorrowedDC(HWND window, HDC dc) : window_(window), dc_(dc) {}
    BorrowedDC(const BorrowedDC&) = delete;
    BorrowedDC& operator=(const BorrowedDC&) = delete;
    ~BorrowedDC() {
        // A failed GetWindowDC or GetDC gives null, which must not be released.
        if (dc_)
            ReleaseDC(window_, dc_);
    }
    HDC get() const { return dc_; }

  private:
    HWND window_;
    HDC dc_;
};

} // namespace

skin::Bitmap CaptureDC(HDC dc, int x, int y, int width, int height) {
    if (!dc || width <= 0 || height <= 0)
        return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes row 0 the top row, matching the order of the rows of skin::Bitmap.
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    ui::BitmapHandle dib(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    ui::MemoryDC memory(dc);
    if (!dib || !bits || !memory.get())
        return {};
    {
        // The scope ends before the bits are read, so the DIB is deselected from the memory DC.
        ui::SelectObjectScope select(memory.get(), dib.get());
        BitBlt(memory.get(), 0, 0, width, height, dc, x, y, SRCCOPY);
    }
    // Makes sure batched GDI work, the BitBlt included, has reached the bits.
    GdiFlush();
    skin::Bitmap out(width, height);
    for (int row = 0; row < height; ++row) {
        // At 32 bits a row is width * 4 bytes, always DWORD aligned, so rows are exactly width
        // pixels apart.
        const auto* source = static_cast<const uint32_t*>(bits) + static_cast<size_t>(row) * width;
        skin::Colour* target = out.Row(row);
        for (int col = 0; col < width; ++col)
            target[col] = skin::FromDibPixel(source[col]);
    }
    return out;
}

skin::Bitmap CaptureWindow(HWND window) {
    RECT r{};
    if (!GetWindowRect(window, &r))
        return {};
    BorrowedDC dc(window, GetWindowDC(window));
    // A window at (100, 50)-(300, 200) gives a 200 by 150 capture starting at (0, 0) of its window
    // DC.
    return CaptureDC(dc.get(), 0, 0, r.right - r.left, r.bottom - r.top);
}

skin::Bitmap CaptureScreen(HWND window) {
    RECT r{};
    if (!GetWindowRect(window, &r))
        return {};
    BorrowedDC dc(nullptr, GetDC(nullptr));
    // The screen DC uses screen coordinates, so the copy starts at the window's corner.
    return CaptureDC(dc.get(), r.left, r.top, r.right - r.left, r.bottom - r.top);
}

} // namespace testsupport
