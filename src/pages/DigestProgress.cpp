/*
 * Builds the status-bar progress text from bytes done, total bytes and elapsed milliseconds.
 */
#include "pages/DigestProgress.h"

#include <cstdio>
#include <cwchar>

std::wstring DigestProgressText(uint64_t done, uint64_t total, uint64_t elapsedMs) {
    const unsigned percent =
        total == 0 || done >= total ? 100u : unsigned(100.0 * double(done) / double(total));
    // Bytes per millisecond divided by 1000 gives millions of bytes per second: 5,000,000 bytes in
    // 1000 ms shows 5.0.
    const double rate = elapsedMs == 0 ? 0.0 : double(done) / 1000.0 / double(elapsedMs);
    wchar_t text[64];
    std::swprintf(text, 64, L"%u %%   %.1f MB/s", percent, rate);
    return text;
}
