// Shared by the control-skin tests: waiting while pumping, the form skin
// of a form, the control skin of a control, pixel comparisons.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "MainWindow.h"
#include "WinTestSupport.h"
#include "WindowCapture.h"
#include "skin/data/NineSlice.h"
#include "skin/data/SkinObjects.h"
#include "skin/paint/WinSkinForm.h"
#include "skin/paint/WinSubClass.h"
#include "skin/win32/DibBridge.h"
#include "skin/win32/WinSkinData.h"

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

// The notification codes the fixture windows received, in order.
inline std::vector<int>& FixtureNotifications() {
    static std::vector<int> codes;
    return codes;
}

inline LRESULT CALLBACK FixtureHostProc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_NOTIFY)
        FixtureNotifications().push_back(reinterpret_cast<const NMHDR*>(l)->code);
    return DefWindowProcW(wnd, msg, w, l);
}

// A plain top-level window of its own class, which the skin manager leaves
// alone, holding the controls under test.
class FixtureHost {
  public:
    explicit FixtureHost(DWORD style = 0, int w = 360, int h = 240) {
        static bool registered = false;
        if (!registered) {
            WNDCLASSW wc{};
            wc.lpfnWndProc = &FixtureHostProc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
            wc.lpszClassName = L"SkinCtlFixtureHost";
            RegisterClassW(&wc);
            registered = true;
        }
        wnd_ = CreateWindowExW(0, L"SkinCtlFixtureHost", L"Fixture", WS_POPUP | WS_VISIBLE | style,
                               60, 60, w, h, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~FixtureHost() {
        skins_.clear();
        DestroyWindow(wnd_);
    }
    FixtureHost(const FixtureHost&) = delete;
    FixtureHost& operator=(const FixtureHost&) = delete;

    HWND Child(const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w, int h,
               HWND parent = nullptr, DWORD ex = 0) {
        HWND c =
            CreateWindowExW(ex, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h,
                            parent ? parent : wnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
        return c;
    }
    template <class Skin> Skin* Attach(HWND window) {
        auto skin = std::make_unique<Skin>();
        Skin* raw = skin.get();
        raw->InitWindow(window, &Data(), nullptr);
        skins_.push_back(std::move(skin));
        return raw;
    }
    HWND Handle() const { return wnd_; }

  private:
    HWND wnd_;
    std::vector<std::unique_ptr<TSkinControl>> skins_;
};

// Real mouse input: the platform's tracking loops read the mouse itself.
inline void MoveMouse(POINT to) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = to.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = to.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
}

inline void MouseButton(bool down) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof in);
}

// Presses at `at`, optionally moves to `to` while held, and releases after
// `holdMs`; the release comes from another thread because the scroll bar's
// tracking loop holds this one.
inline void Click(POINT at, int holdMs, POINT to = {-1, -1}) {
    MoveMouse(at);
    WaitFor([] { return false; }, 50);
    std::thread releaser([=] {
        Sleep(static_cast<DWORD>(holdMs / 2));
        if (to.x >= 0)
            for (int step = 1; step <= 4; ++step) {
                MoveMouse({at.x + (to.x - at.x) * step / 4, at.y + (to.y - at.y) * step / 4});
                Sleep(20);
            }
        Sleep(static_cast<DWORD>(holdMs / 2));
        MouseButton(false);
    });
    MouseButton(true);
    WaitFor([] { return false; }, holdMs + 300);
    releaser.join();
    WaitFor([] { return false; }, 100);
}

} // namespace skinctl
