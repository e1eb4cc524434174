// What the look tests check on a window: the caption against the skin's
// "Top" picture, and where the client area is.
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

#include "SkinTestUtil.h"
#include "skin/data/NineSlice.h"
#include "skin/paint/WinSkinForm.h"
#include "skin/win32/WinSkinData.h"

namespace looktest {

// Caption pixels outside the title text and the caption buttons that differ
// from the skin's "Top" part nine-sliced to the window's width (frame 1 for
// an active window); -1 when the window has no form skin.
inline int CaptionMismatches(HWND wnd, const skin::TSkinData& data, bool active = true) {
    return skintest::CaptionMismatches(wnd, *data.Skin().Top, active ? 1 : 2);
}

// The client area's top-left corner relative to the window's.
inline POINT ClientOrigin(HWND wnd) {
    POINT o{0, 0};
    ClientToScreen(wnd, &o);
    RECT wr;
    GetWindowRect(wnd, &wr);
    return POINT{o.x - wr.left, o.y - wr.top};
}

inline SIZE ClientSize(HWND wnd) {
    RECT r;
    GetClientRect(wnd, &r);
    return SIZE{r.right, r.bottom};
}

// Where the skinned frame leaves the client area.
inline POINT SkinnedOrigin(HWND wnd) {
    const skin::TWinSkinForm* form = skin::TWinSkinForm::FromWindow(wnd);
    return form ? POINT{form->LeftWidth(), form->TitleHeight() + form->MenuBarHeight()}
                : POINT{-1, -1};
}

inline bool HasStyleVisible(HWND wnd) {
    return (GetWindowLongW(wnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

// The platform's caption of an unskinned window: pixels in its active and
// in its inactive colours (the two ends of each gradient).
struct PlatformCaption {
    int active = 0, inactive = 0;
};
inline PlatformCaption PlatformCaptionColours(HWND wnd) {
    PlatformCaption out;
    const skin::Bitmap shot = skintest::CaptureWindow(wnd);
    const int top = GetSystemMetrics(SM_CYFRAME), height = GetSystemMetrics(SM_CYCAPTION) - 1;
    auto is = [](skin::Colour c, int index) { return c == (GetSysColor(index) & 0xFFFFFF); };
    for (int y = top; y < top + height && y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x) {
            const skin::Colour c = shot.Pixel(x, y);
            out.active += is(c, COLOR_ACTIVECAPTION) || is(c, COLOR_GRADIENTACTIVECAPTION);
            out.inactive += is(c, COLOR_INACTIVECAPTION) || is(c, COLOR_GRADIENTINACTIVECAPTION);
        }
    return out;
}

} // namespace looktest
