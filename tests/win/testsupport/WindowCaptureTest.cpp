// Window capture: a pattern painted into the non-client area in WM_NCPAINT
// and into the client area in WM_PAINT reads back through the window's DC
// and from the screen.
#include <gtest/gtest.h>

#include "WinTestSupport.h"
#include "WindowCapture.h"

using namespace testsupport;

namespace {

// The three colours differ clearly from one another, so each probe can tell whether it landed in
// the caption, the frame or the client area.
constexpr COLORREF kCaption = RGB(200, 30, 40), kBorder = RGB(20, 160, 60),
                   kClient = RGB(30, 60, 220);

// Each fill makes its own brush and deletes it straight after, so repeated painting leaves no GDI
// objects behind.
void FillColour(HDC dc, const RECT& r, COLORREF c) {
    HBRUSH brush = CreateSolidBrush(c);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// The whole window in border colour, the part above the client area in
// caption colour: client coordinates moved to window coordinates.
void PaintFrame(HWND wnd) {
    HDC dc = GetWindowDC(wnd);
    RECT window{}, client{};
    GetWindowRect(wnd, &window);
    GetClientRect(wnd, &client);
    // MapWindowPoints turns the client rectangle's two corners into screen coordinates, and
    // OffsetRect then makes them relative to the window's top-left. For a window at screen top 50
    // whose client area starts at screen row 81, client.top becomes 31, the height of the frame
    // above the client area in window DC coordinates.
    MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    OffsetRect(&client, -window.left, -window.top);
    // Window DC coordinates start at the window's own top-left, so the whole window is the
    // rectangle from (0,0) to its width and height.
    const RECT all{0, 0, window.right - window.left, window.bottom - window.top};
    FillColour(dc, all, kBorder);
    // This is painted after the border fill, so the caption colour covers every row from 0 to
    // client.top - 1, the top border included.
    FillColour(dc, {0, 0, all.right, client.top}, kCaption);
    ReleaseDC(wnd, dc);
}

LRESULT CALLBACK PatternProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    // Returning 0 without calling DefWindowProcW means the system frame is never drawn over the
    // pattern.
    case WM_NCPAINT:
        PaintFrame(wnd);
        return 0;
    // Activation changes would otherwise redraw the frame with the default caption; painting here
    // and returning TRUE keeps the pattern and lets the activation change go ahead.
    case WM_NCACTIVATE:
        PaintFrame(wnd);
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(wnd, &ps);
        RECT r;
        GetClientRect(wnd, &r);
        FillColour(dc, r, kClient);
        EndPaint(wnd, &ps);
        return 0;
    }
    default:
        return DefWindowProcW(wnd, msg, wParam, lParam);
    }
}

// Converts a COLORREF to the skin colour type, so expected colours compare directly with pixels
// read from a capture.
skin::Colour Skin(COLORREF c) {
    return skin::MakeColour(GetRValue(c), GetGValue(c), GetBValue(c));
}

} // namespace

TEST(WindowCapture, NonClientPatternReadsBackFromWindowAndScreen) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = PatternProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QuillCaptureTest";
    RegisterClassW(&wc);
    HWND wnd = CreateWindowExW(0, wc.lpszClassName, L"capture", WS_OVERLAPPEDWINDOW, 60, 50, 240,
                               160, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(wnd);
    ShowWindow(wnd, SW_SHOWNORMAL);
    // Bringing the window to the foreground and redrawing with RDW_FRAME and RDW_UPDATENOW sends
    // WM_NCPAINT and WM_PAINT before any capture; PumpMessages then handles whatever is still
    // queued.
    SetForegroundWindow(wnd);
    RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    PumpMessages();

    RECT window{}, client{};
    GetWindowRect(wnd, &window);
    GetClientRect(wnd, &client);
    MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const int width = window.right - window.left, height = window.bottom - window.top;
    // Both values are frame thicknesses in window coordinates, and the probe positions below are
    // built from them.
    const int clientTop = client.top - window.top, clientLeft = client.left - window.left;
    // It must be more than 1, so that the caption's right-end probe at clientTop - 1 lies on a
    // different row from the top-left probe at row 0.
    ASSERT_GT(clientTop, 1) << "the window has a non-client area above its client area";
    ASSERT_GT(clientLeft, 0);

    struct Probe {
        const char* where;
        int x, y;
        COLORREF colour;
    };
    // For the 240-by-160 window created above, the left border probe is (0,80) and the bottom
    // border probe is (120,159); the client probe sits 5 pixels inside the client area's corner.
    const Probe probes[] = {
        {"caption, top-left", 0, 0, kCaption},
        {"caption, right end", width - 1, clientTop - 1, kCaption},
        {"left border", 0, height / 2, kBorder},
        {"right border", width - 1, height / 2, kBorder},
        {"bottom border", width / 2, height - 1, kBorder},
        {"client", clientLeft + 5, clientTop + 5, kClient},
    };
    auto check = [&](const skin::Bitmap& shot, const char* source) {
        ASSERT_EQ(shot.Width(), width) << source;
        ASSERT_EQ(shot.Height(), height) << source;
        for (const Probe& p : probes)
            EXPECT_EQ(shot.Pixel(p.x, p.y), Skin(p.colour)) << source << ": " << p.where;
    };
    // The window DC capture is checked first; it reads the window's own surface and needs no
    // waiting.
    check(CaptureWindow(wnd), "window DC");

    // The screen follows the window's surface a little later.
    skin::Bitmap screen;
    // The screen is polled up to 100 times, 20 ms apart, until both frame probes show there. The
    // check still runs after a timeout, so a failure names the probes that differ.
    for (int i = 0; i < 100; ++i) {
        PumpMessages();
        screen = CaptureScreen(wnd);
        if (screen.Pixel(0, 0) == Skin(kCaption) && screen.Pixel(0, height / 2) == Skin(kBorder))
            break;
        Sleep(20);
    }
    check(screen, "screen");
    DestroyWindow(wnd);
}
