// Times program start-ups: from just before CreateProcess until a visible
// top-level window of the given class belongs to the new process, and until
// the process then waits for input with its queue empty. Programs are run in
// turn (A, B, A, B, ...) so both see the same warm Wine; each is ended once
// measured. Prints one line per run and the medians:
//   run <name> visible=<ms> idle=<ms>
//   median <name> visible=<ms> idle=<ms>
// Usage: qs_startbench RUNS NAME EXE CLASS [NAME EXE CLASS ...]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Program {
    std::wstring name, exe, windowClass;
    std::vector<double> visibleMs, idleMs;
};

struct Search {
    DWORD process;
    const std::wstring* windowClass;
    HWND found = nullptr;
};

BOOL CALLBACK FindShown(HWND window, LPARAM param) {
    auto& s = *reinterpret_cast<Search*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != s.process || !IsWindowVisible(window))
        return TRUE;
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    if (*s.windowClass != name)
        return TRUE;
    s.found = window;
    return FALSE;
}

double Ms(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency) {
    return 1000.0 * double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// False when the program showed no such window within 30 s.
bool RunOnce(Program& p) {
    const std::wstring folder = p.exe.substr(0, p.exe.find_last_of(L"\\/") + 1);
    std::wstring commandLine = L"\"" + p.exe + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    LARGE_INTEGER frequency, start, visible, idle;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(p.exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &si, &pi)) {
        std::fprintf(stderr, "cannot start %ls (error %lu)\n", p.exe.c_str(), GetLastError());
        return false;
    }
    Search search{pi.dwProcessId, &p.windowClass};
    for (;;) {
        EnumWindows(FindShown, reinterpret_cast<LPARAM>(&search));
        QueryPerformanceCounter(&visible);
        if (search.found || Ms(start, visible, frequency) > 30000)
            break;
        Sleep(1);
    }
    WaitForInputIdle(pi.hProcess, 10000);
    QueryPerformanceCounter(&idle);
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (!search.found) {
        std::fprintf(stderr, "%ls showed no visible %ls window\n", p.exe.c_str(),
                     p.windowClass.c_str());
        return false;
    }
    p.visibleMs.push_back(Ms(start, visible, frequency));
    p.idleMs.push_back(Ms(start, idle, frequency));
    std::printf("run %ls visible=%.1f idle=%.1f\n", p.name.c_str(), p.visibleMs.back(),
                p.idleMs.back());
    std::fflush(stdout);
    return true;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 5 || (argc - 2) % 3 != 0) {
        std::fprintf(stderr, "usage: qs_startbench RUNS NAME EXE CLASS [NAME EXE CLASS ...]\n");
        return 2;
    }
    const int runs = _wtoi(argv[1]);
    std::vector<Program> programs;
    for (int i = 2; i + 2 < argc; i += 3)
        programs.push_back({argv[i], argv[i + 1], argv[i + 2], {}, {}});
    for (int r = 0; r < runs; ++r)
        for (auto& p : programs)
            if (!RunOnce(p))
                return 1;
    for (const auto& p : programs)
        std::printf("median %ls visible=%.1f idle=%.1f\n", p.name.c_str(), Median(p.visibleMs),
                    Median(p.idleMs));
    return 0;
}
