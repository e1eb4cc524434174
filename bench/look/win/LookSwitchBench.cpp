// Times changing the look of the main window from the Settings page's list
// (loading the skin, the manager's action, re-applying or (un)skinning, and
// the repaint that follows) next to one full repaint of the same window, in
// one run. Medians of N rounds. The manager's 250 ms delay is left out: it
// is waiting, not work.
//
//   qs_lookswitch [ROUNDS]                   the timings
//   qs_lookswitch --show ENTRY [--high-contrast] [--page N] [--hash FILE]
//                 [--fill FILE OTHER] [--message TEXT]
//                                            shows the main window in the
//                                            list's ENTRY (0 built-in, 1 dark,
//                                            2 Windows standard) until closed;
//                                            --fill gives every page a result
//                                            (FILE's, its folder's, a text's,
//                                            an equal and a different verdict),
//                                            --message shows an error box
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "../../win/BenchLoop.h"
#include "app/Unit1.h"
#include "pages/Report.h"
#include "skin/win32/SkinManage.h"
#include "skin/win32/WinSkinData.h"
#include "ui/Application.h"

namespace {

using benchloop::Median;
using benchloop::Now;
using benchloop::Pump;

void Choose(int entry) {
    HWND box = Form1->LookBox->Handle();
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SendMessageW(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(box));
}

void PaintNow(HWND wnd) {
    RedrawWindow(wnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    GdiFlush();
}

// One change of look, in three parts: the choice (loading a skin), the
// manager's action at once instead of 250 ms later, and what is left: the
// post-skin message it posts and the repaint.
struct Parts {
    double choice, action, rest;
};
Parts Switch(int entry) {
    HWND wnd = Form1->Handle();
    const double start = Now();
    Choose(entry);
    const double chosen = Now();
    if (skin::TSkinManage* manager = skin::TSkinManage::Instance())
        manager->RunPendingAction();
    const double acted = Now();
    Pump();
    PaintNow(wnd);
    return {chosen - start, acted - chosen, Now() - acted};
}

double FullRepaint() {
    const double start = Now();
    PaintNow(Form1->Handle());
    return Now() - start;
}

void StartMainWindow(bool highContrast) {
    Form1 = new TForm1(Application);
    Form1->HighContrastOn = [highContrast] { return highContrast; };
    Form1->OnCreate(Form1);
    Form1->Show();
    SetActiveWindow(Form1->Handle());
    for (int i = 0; i < 20; ++i) {
        Pump();
        Sleep(20);
    }
}

// Every page with something to show, as after a user's work on each.
void FillPages(const std::wstring& file, const std::wstring& other) {
    Form1->Edit1->SetText(file);
    Form1->BitBtn12Click(Form1);
    const size_t cut = file.find_last_of(L"\\");
    Form1->Edit5->SetText(cut == std::wstring::npos ? file : file.substr(0, cut));
    Form1->Edit6->SetText(L"*.txt");
    Form1->BitBtn11Click(Form1);
    Form1->Edit3->SetText(L"hello world");
    Form1->BitBtn4Click(Form1);
    const std::wstring md5 = Form1->Memo1->Lines().Count() > 3 ? Form1->Memo1->Lines()[3] : L"";
    Form1->Edit4->SetText(file);
    Form1->Edit7->SetText(md5.substr(md5.find_last_of(L' ') + 1));
    Form1->BitBtn7Click(Form1);
    Form1->Edit8->SetText(file);
    Form1->Edit9->SetText(other);
    Form1->BitBtn10Click(Form1);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    InitCommonControls();
    TApplication application;
    application.Initialize();
    application.SetTitle(L"Quillsum");

    if (argc > 2 && std::wcscmp(argv[1], L"--show") == 0) {
        bool highContrast = false;
        int page = 0;
        std::wstring fill, other, message;
        for (int i = 3; i < argc; ++i) {
            if (std::wcscmp(argv[i], L"--high-contrast") == 0)
                highContrast = true;
            else if (std::wcscmp(argv[i], L"--page") == 0 && i + 1 < argc)
                page = _wtoi(argv[++i]);
            else if (std::wcscmp(argv[i], L"--hash") == 0 && i + 1 < argc)
                StartArguments = {argv[++i]};
            else if (std::wcscmp(argv[i], L"--fill") == 0 && i + 2 < argc) {
                fill = argv[++i];
                other = argv[++i];
            } else if (std::wcscmp(argv[i], L"--message") == 0 && i + 1 < argc)
                message = argv[++i];
        }
        StartMainWindow(highContrast);
        Form1->Halt = [] { PostQuitMessage(0); };
        Choose(_wtoi(argv[2]));
        for (int i = 0; i < 20; ++i) {
            Pump();
            Sleep(20);
        }
        if (!fill.empty())
            FillPages(fill, other);
        Form1->PageControl1->SetActivePageIndex(page);
        if (!message.empty()) {
            for (int i = 0; i < 20; ++i) {
                Pump();
                Sleep(20);
            }
            ShowErrorMessage(message, MB_ICONWARNING);
        }
        MSG msg;
        while (IsWindow(Form1->Handle()) && GetMessageW(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        return 0;
    }

    const int rounds = argc > 1 ? _wtoi(argv[1]) : 15;
    StartMainWindow(false);
    Form1->Halt = [] {};
    struct Change {
        const char* what;
        int entry;
        std::vector<double> ms, choice, action, rest;
    } changes[] = {
        {"built-in -> Quillsum Dark (skin file, re-apply)", 1, {}, {}, {}, {}},
        {"Quillsum Dark -> built-in (stored skin, re-apply)", 0, {}, {}, {}, {}},
        {"built-in -> Windows standard (skin off)", 2, {}, {}, {}, {}},
        {"Windows standard -> built-in (skin on)", 0, {}, {}, {}, {}},
    };
    std::vector<double> repaint;
    for (int r = 0; r < rounds; ++r) {
        for (Change& c : changes) {
            const Parts p = Switch(c.entry);
            c.ms.push_back(p.choice + p.action + p.rest);
            c.choice.push_back(p.choice);
            c.action.push_back(p.action);
            c.rest.push_back(p.rest);
            repaint.push_back(FullRepaint());
        }
    }
    const double paint = Median(repaint);
    std::printf("main window, %d rounds, medians in ms\n", rounds);
    std::printf("  one full repaint (frame and every control)       %8.2f\n", paint);
    for (const Change& c : changes)
        std::printf("  %-50s %8.2f   ratio to a repaint: %.1f   (choice %.2f, action %.2f, "
                    "post-skin and repaint %.2f)\n",
                    c.what, Median(c.ms), Median(c.ms) / paint, Median(c.choice), Median(c.action),
                    Median(c.rest));
    delete Form1;
    return 0;
}
