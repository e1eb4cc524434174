// Times a full repaint of the skinned main window (frame, menu bar, every
// control) at 150 % against the same at 100 %, in one process: the window
// moves between the two scales as it would between two monitors, the
// rounds alternate, and the medians are compared. Also times the one-time
// scaling of the skin for a new scale.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "../../win/BenchLoop.h"
#include "app/Unit1.h"
#include "skin/data/SkinScale.h"
#include "skin/win32/SkinManage.h"
#include "skin/win32/WinSkinData.h"
#include "ui/Application.h"

namespace {

using benchloop::Median;
using benchloop::Now;
using benchloop::Pump;
using benchloop::PumpFor;

// What the system sends when the window reaches a monitor of another scale.
void MoveToScale(int dpi) {
    RECT wr;
    GetWindowRect(Form1->Handle(), &wr);
    const RECT suggested{0, 0, MulDiv(wr.right - wr.left, dpi, Form1->Dpi()),
                         MulDiv(wr.bottom - wr.top, dpi, Form1->Dpi())};
    SendMessageW(Form1->Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    PumpFor(300);
}

// The whole window invalidated and painted at once, `times` over.
double Repaint(int times) {
    const double start = Now();
    for (int i = 0; i < times; ++i)
        RedrawWindow(Form1->Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    GdiFlush();
    return (Now() - start) / times;
}

long Pixels() {
    RECT wr;
    GetWindowRect(Form1->Handle(), &wr);
    return (wr.right - wr.left) * (wr.bottom - wr.top);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const int rounds = argc > 1 ? _wtoi(argv[1]) : 15;
    InitCommonControls();
    TApplication application;
    application.Initialize();
    application.SetTitle(L"Quillsum");
    Application->CreateForm(Form1);
    Form1->Show();
    SetActiveWindow(Form1->Handle());
    PumpFor(500);
    const int base = Form1->Dpi();
    const int scaled = base * 3 / 2;

    // The skin scaled for a new scale, once (the window then draws from the kept copy).
    const double scaleStart = Now();
    const skin::TSkinObjects copy =
        skin::ScaledSkinObjects(Form1->SkinData1->UnscaledSkin(), scaled);
    const double scaling = Now() - scaleStart;

    std::vector<double> at100, at150;
    long pixels100 = 0, pixels150 = 0;
    Repaint(3); // warm
    for (int r = 0; r < rounds; ++r) {
        at100.push_back(Repaint(10));
        pixels100 = Pixels();
        MoveToScale(scaled);
        at150.push_back(Repaint(10));
        pixels150 = Pixels();
        MoveToScale(base);
    }
    const double a = Median(at100), b = Median(at150);
    std::printf("full repaint of the skinned main window, %d rounds of 10, medians in ms\n",
                rounds);
    std::printf("  at 100 %% (%d DPI, %ld pixels)   %8.3f\n", base, pixels100, a);
    std::printf("  at 150 %% (%d DPI, %ld pixels)  %8.3f   ratio: %.2f   per pixel: %.2f\n", scaled,
                pixels150, b, b / a,
                (b / static_cast<double>(pixels150)) / (a / static_cast<double>(pixels100)));
    std::printf("  scaling the skin for 150 %%, once  %8.3f\n", scaling);
    delete Form1;
    Pump();
    return 0;
}
