// Shared by the control-skin tests: waiting while pumping, the form skin
// of a form, the control skin of a control, pixel comparisons.
#pragma once

#include <windows.h>

#include <functional>

#include "MainWindow.h"
#include "WinTestSupport.h"
#include "WindowCapture.h"
#include "skin/data/DibBridge.h"
#include "skin/data/NineSlice.h"
#include "skin/data/SkinObjects.h"
#include "skin/data/WinSkinData.h"
#include "skin/paint/WinSkinForm.h"
#include "skin/paint/WinSubClass.h"

namespace skinctl {

using namespace skin;

inline bool WaitFor(const std::function<bool()>& done, int ms = 3000) {
    const DWORD start = GetTickCount();
    for (;;) {
        testsupport::PumpMessages();
        if (done())
            return true;
        if (GetTickCount() - start > static_cast<DWORD>(ms))
            return false;
        Sleep(10);
    }
}

inline void Settle(HWND wnd) {
    RedrawWindow(wnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    WaitFor([] { return false; }, 150);
}

inline TWinSkinForm* FormSkinOf(TForm* form) {
    TWinSkinForm* f = nullptr;
    WaitFor([&] {
        f = TWinSkinForm::FromWindow(form->Handle());
        return f && f->Life() == flSkinned;
    });
    return f;
}

inline const TSkinControl* SkinOf(TWinSkinForm* formSkin, const TWinControl* control) {
    for (const auto& s : formSkin->ControlSkins())
        if (s->Control() == control && s->Life() != csDestroyed)
            return s.get();
    return nullptr;
}

inline TSkinData& Data() {
    return *testsupport::MainWindow().SkinData1;
}
inline const TSkinObjects& Objects() {
    return Data().Skin();
}

// Counts the pixels of `actual` that differ from `expected` where `where` holds.
inline int Differences(const Bitmap& actual, const Bitmap& expected,
                       const std::function<bool(int x, int y)>& where) {
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
        return -1;
    int n = 0;
    for (int y = 0; y < actual.Height(); ++y)
        for (int x = 0; x < actual.Width(); ++x)
            if (where(x, y) && actual.Pixel(x, y) != expected.Pixel(x, y))
                ++n;
    return n;
}

// The ring of `width` pixels along the edges of a w x h picture.
inline std::function<bool(int, int)> Ring(int w, int h, int width) {
    return [=](int x, int y) { return x < width || y < width || x >= w - width || y >= h - width; };
}

// The Buttons picture as a button of this size shows it in a frame.
inline Bitmap ButtonPicture(int w, int h, int frame) {
    Bitmap expected(w, h, Data().SkinColour(kSkinButtonFace));
    DrawSkinObject(expected, {0, 0, w, h}, *Objects().Buttons, frame);
    return expected;
}

// What a control skin paints, into a picture of the window's size: the
// painter is called with a memory device context, so windows of other
// programs on the shared display cannot get in the way.
inline Bitmap Painted(const TSkinControl* skin) {
    RECT r;
    GetWindowRect(skin->Window(), &r);
    DibSection dib(r.right - r.left, r.bottom - r.top);
    RECT all{0, 0, dib.Width(), dib.Height()};
    FillRect(dib.DC(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const_cast<TSkinControl*>(skin)->PaintControl(dib.DC());
    GdiFlush();
    return dib.ToBitmap();
}

// What a window paints for WM_PAINT with a memory device context: the
// skin when it is on, else the platform's own look.
inline Bitmap PaintMessage(HWND wnd) {
    RECT r;
    GetClientRect(wnd, &r);
    DibSection dib(r.right, r.bottom);
    // As the system hands a mirrored window a mirrored device context.
    if (GetWindowLongW(wnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL)
        SetLayout(dib.DC(), LAYOUT_RTL);
    SendMessageW(wnd, WM_PAINT, reinterpret_cast<WPARAM>(dib.DC()), 0);
    SetLayout(dib.DC(), 0);
    GdiFlush();
    return dib.ToBitmap();
}

inline Bitmap Shot(HWND wnd) {
    Settle(GetAncestor(wnd, GA_ROOT));
    return testsupport::CaptureScreen(wnd);
}

} // namespace skinctl
