// The pixels of a window, non-client area included, as a skin::Bitmap, so
// tests compare them with skin objects rendered by the portable code.
//
//   skin::Bitmap w = CaptureWindow(window);   through the window's own DC
//   skin::Bitmap s = CaptureScreen(window);   what the screen shows there
//
// Both are window-sized with (0, 0) at the window's top-left corner. The
// screen capture also shows what covers the window; under Wine it shows
// the non-client area the program paints only with Decorated = "N" in the
// prefix (scripts/lib/common.sh sets it).
#pragma once

#include <windows.h>

#include "skin/data/Bitmap.h"

namespace testsupport {

skin::Bitmap CaptureWindow(HWND window);
skin::Bitmap CaptureScreen(HWND window);

// A rectangle of any device context, top-down, in skin colour order.
skin::Bitmap CaptureDC(HDC dc, int x, int y, int width, int height);

} // namespace testsupport
