// Times the Folder Scan page on a folder tree: the real main window showing
// the Folder Scan page, as a user sees it, its Scan button handler, the
// result box filling up. Prints one line:
//   files=<entries> seconds=<scan time> chars=<result text length>
// and, with a second argument, writes "digest  path" lines (UTF-8) to that
// file so the script can check every digest against another tool.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Unit1.h"
#include "platform/Utf8.h"
#include "ui/Types.h"

namespace {

// Entries are "<name label> path", "<size label> ...", "<digest label> hex"
// and an empty line; the labels are set by main.
void WriteDigests(const std::wstring& results, const std::wstring& path) {
    std::ofstream out(path.c_str(), std::ios::binary);
    std::wstring file;
    size_t start = 0;
    while (start < results.size()) {
        size_t end = results.find(L"\r\n", start);
        if (end == std::wstring::npos)
            end = results.size();
        const std::wstring line = results.substr(start, end - start);
        if (line.rfind(L"F: ", 0) == 0)
            file = line.substr(3);
        else if (line.rfind(L"D: ", 0) == 0)
            out << ToUtf8(line.substr(3)) << "  " << ToUtf8(file) << "\n";
        start = end + 2;
    }
}

LONGLONG lastTick = 0, longestGap = 0;

void CALLBACK TimerTick(HWND, UINT, UINT_PTR, DWORD) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    longestGap = std::max(longestGap, now.QuadPart - lastTick);
    lastTick = now.QuadPart;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qs_scanbench FOLDER [DIGEST_LIST]\n");
        return 2;
    }
    new TApplication();
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Halt = [] {};
    LanguageTexts[35] = L"F:";
    LanguageTexts[36] = L"S:";
    LanguageTexts[38] = L"D:";
    LanguageTexts[43] = L"unreadable";
    Form1->Show();
    Form1->PageControl1->SetActivePageIndex(1);
    Application->ProcessMessages();

    Form1->Edit5->SetText(argv[1]);
    Form1->Edit6->SetText(L"*.*");
    Form1->CheckBox2->SetChecked(true);
    Form1->CheckBox3->SetChecked(false);
    Form1->CheckBox4->SetChecked(false);

    LARGE_INTEGER frequency, start, stop;
    QueryPerformanceFrequency(&frequency);
    // When entries reached the box: (time, entries shown). An entry is three
    // lines and the empty line after it.
    std::vector<std::pair<LONGLONG, size_t>> arrivals;
    arrivals.reserve(100000);
    Form1->Memo2->OnChange = [&arrivals](TObject*) {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        const auto lines = SendMessageW(Form1->Memo2->Handle(), EM_GETLINECOUNT, 0, 0);
        arrivals.emplace_back(now.QuadPart, size_t(lines > 0 ? (lines - 1) / 4 : 0));
    };
    // A 10 ms timer's messages are taken whenever the scan drains the queue:
    // the longest gap between them is how long the window waited at most.
    QueryPerformanceCounter(&start);
    lastTick = start.QuadPart;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, TimerTick);
    Form1->BitBtn11Click(Form1->BitBtn11);
    QueryPerformanceCounter(&stop);
    KillTimer(nullptr, timer);

    const std::wstring results = Form1->Memo2->Text();
    size_t entries = 0;
    for (size_t at = results.find(L"\nD: "); at != std::wstring::npos;
         at = results.find(L"\nD: ", at + 4))
        ++entries;
    // Rate over the first and the last tenth of the entries: equal when the
    // cost per entry does not grow with the list.
    auto timeAt = [&](size_t count) {
        for (const auto& [t, shown] : arrivals)
            if (shown >= count)
                return double(t - start.QuadPart) / double(frequency.QuadPart);
        return double(stop.QuadPart - start.QuadPart) / double(frequency.QuadPart);
    };
    const size_t tenth = entries / 10;
    const double firstRate = tenth / timeAt(tenth);
    const double lastRate = tenth / (timeAt(entries) - timeAt(entries - tenth));
    std::printf("files=%zu seconds=%.3f chars=%zu first10=%.0f last10=%.0f\n", entries,
                double(stop.QuadPart - start.QuadPart) / double(frequency.QuadPart), results.size(),
                firstRate, lastRate);
    // Where the time went along the list: a cost per entry that grows with
    // the list shows as later tenths taking longer.
    std::printf("longest wait of the window's messages during the scan: %.0f ms\n",
                1000.0 * double(longestGap) / double(frequency.QuadPart));
    std::printf("time per tenth of the entries (s):");
    for (size_t i = 0; i < 10 && tenth > 0; ++i)
        std::printf(" %.2f", timeAt(tenth * (i + 1)) - timeAt(tenth * i));
    std::printf("\n");
    if (argc > 2)
        WriteDigests(results, argv[2]);
    std::fflush(stdout);
    // The settings of a benchmark run are not worth keeping; skip shutdown.
    ExitProcess(0);
}
