/*
 * Checks the progress line for a digest run: the percent of bytes done, then the read rate in MB/s
 * worked from bytes and elapsed milliseconds.
 */
#include <gtest/gtest.h>

#include "pages/DigestProgress.h"

TEST(DigestProgressText, PercentAndRate) {
    // The expected texts use a MB of a million bytes. For example, 536870912 bytes in 1000 ms is
    // 536.87 MB/s, shown as 536.9. The percent is truncated, so 1073741823 of 1073741824 shows as
    // 99, not 100. Zero elapsed time gives a rate of 0.0, and a total of zero gives 100 %.
    struct Case {
        uint64_t done, total, elapsedMs;
        const wchar_t* text;
    } cases[] = {
        {0, 1 << 30, 0, L"0 %   0.0 MB/s"},
        {(1u << 30) / 2, 1u << 30, 1000, L"50 %   536.9 MB/s"},
        {(1u << 30) - 1, 1u << 30, 2000, L"99 %   536.9 MB/s"}, // never rounded up to done
        {1u << 30, 1u << 30, 2000, L"100 %   536.9 MB/s"},
        {5000000000ull, 10000000000ull, 10000, L"50 %   500.0 MB/s"}, // above 4 GiB
        {10, 0, 5, L"100 %   0.0 MB/s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DigestProgressText(c.done, c.total, c.elapsedMs), c.text) << c.done;
}
