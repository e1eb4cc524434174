// Times skinning the main window (attach, fitting, region, first full frame
// paint) and repainting its whole frame, each next to creating and showing
// the same window without the skin, in the same run. Medians of N rounds.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "../../win/BenchLoop.h"
#include "app/Unit1.h"
#include "skin/win32/SkinManage.h"
#include "skin/win32/WinSkinData.h"
#include "ui/Application.h"

namespace {

using benchloop::Median;
using benchloop::Now;
using benchloop::Pump;

// Creates and shows the main window with the platform's frame; with `skin`
// the skin then takes it over, timed on its own.
double ShowMainWindow(bool skin, double* skinning) {
    const double start = Now();
    Application->CreateForm(Form1);
    // Shown plain either way; the skinned round then skins it on its own.
    skin::TSkinManage::Instance()->SwitchSkinning(false);
    Form1->Show();
    UpdateWindow(Form1->Handle());
    const double shown = Now();
    if (skin) {
        // The manager skins the window when it is activated; the post-skin
        // message does the attach's second half, fitting, region and paint.
        skin::TSkinManage::Instance()->SwitchSkinning(true);
        skin::TSkinManage::Instance()->SkinForm(Form1->Handle());
        SendMessageW(Form1->Handle(), skin::WM_SKIN_POSTSKIN, 0, 1000);
        GdiFlush();
        *skinning = Now() - shown;
    }
    return shown - start;
}

double RepaintFrame(int times) {
    const double start = Now();
    for (int i = 0; i < times; ++i)
        SendMessageW(Form1->Handle(), WM_NCPAINT, 1, 0);
    GdiFlush();
    return (Now() - start) / times;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const int rounds = argc > 1 ? _wtoi(argv[1]) : 15;
    InitCommonControls();
    TApplication application;
    application.Initialize();
    application.SetTitle(L"Quillsum");
    std::vector<double> plainShow, skinnedShow, skinning, plainPaint, skinnedPaint;
    for (int r = 0; r < rounds; ++r) {
        for (bool skin : {false, true}) {
            double skinTime = 0;
            const double show = ShowMainWindow(skin, &skinTime);
            Pump();
            const double paint = RepaintFrame(20);
            (skin ? skinnedShow : plainShow).push_back(show);
            (skin ? skinnedPaint : plainPaint).push_back(paint);
            if (skin)
                skinning.push_back(skinTime);
            delete Form1;
            Pump();
        }
    }
    const double plain = Median(plainShow);
    std::printf("main window, %d rounds, medians in ms\n", rounds);
    std::printf("  create and show without the skin   %8.2f\n", plain);
    std::printf("  skin it (attach, fit, region, paint) %6.2f   ratio to showing: %.2f\n",
                Median(skinning), Median(skinning) / plain);
    std::printf("  repaint the whole frame, platform  %8.3f\n", Median(plainPaint));
    std::printf("  repaint the whole frame, skinned   %8.3f   ratio: %.2f\n", Median(skinnedPaint),
                Median(skinnedPaint) / Median(plainPaint));
    return 0;
}
