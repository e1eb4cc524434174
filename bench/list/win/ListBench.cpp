// Times the File Hash page verifying a checksum list: the real main window,
// the list's name in its box, its Checksum button handler, the verdicts
// filling the result box. Prints
//   entries=<verdict lines> ok=<OK verdicts> seconds=<time>
// and the longest time the window's messages waited meanwhile. Any file
// will do, not only a list: with QS_LISTBENCH_ALSO=1 every "Also ..." box of
// Settings is on, which times the page digesting one large file with every
// algorithm at once.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Unit1.h"

namespace {

LONGLONG lastTick = 0, longestGap = 0;

void CALLBACK TimerTick(HWND, UINT, UINT_PTR, DWORD) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    longestGap = std::max(longestGap, now.QuadPart - lastTick);
    lastTick = now.QuadPart;
}

size_t Count(const std::wstring& text, const std::wstring& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qs_listbench LIST\n");
        return 2;
    }
    new TApplication();
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Halt = [] {};
    Form1->Show();
    if (const char* also = std::getenv("QS_LISTBENCH_ALSO"); also && *also == '1')
        for (TCheckBox* box : {Form1->AlsoSha1Box, Form1->AlsoSha256Box, Form1->AlsoSha512Box,
                               Form1->AlsoCrc32Box, Form1->AlsoBlake3Box})
            box->SetChecked(true);
    Form1->PageControl1->SetActivePageIndex(0);
    Application->ProcessMessages();
    Form1->Edit1->SetText(argv[1]);

    LARGE_INTEGER frequency, start, stop;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    lastTick = start.QuadPart;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, TimerTick);
    Form1->BitBtn12Click(Form1->BitBtn12);
    QueryPerformanceCounter(&stop);
    KillTimer(nullptr, timer);

    const std::wstring results = Form1->Memo1->Text();
    std::printf("entries=%zu ok=%zu seconds=%.3f\n", Count(results, L"\r\n") - 1,
                Count(results, L": OK\r\n"),
                double(stop.QuadPart - start.QuadPart) / double(frequency.QuadPart));
    std::printf("longest wait of the window's messages during the verification: %.0f ms\n",
                1000.0 * double(longestGap) / double(frequency.QuadPart));
    std::fflush(stdout);
    // The settings of a benchmark run are not worth keeping; skip shutdown.
    ExitProcess(0);
}
