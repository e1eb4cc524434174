// The clock, message pump and median shared by the window benchmarks.
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

namespace benchloop {

// Milliseconds from the performance counter.
inline double Now() {
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

// Runs every message waiting on this thread.
inline void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Runs this thread's messages for `ms` milliseconds (timers included).
inline void PumpFor(int ms) {
    const double end = Now() + ms;
    while (Now() < end) {
        Pump();
        Sleep(5);
    }
}

// The upper median: one of the values measured, never an average of two.
inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace benchloop
