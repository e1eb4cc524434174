/*
 * Checks the status text shown while scanning and the pacing that limits how often it may change.
 * ScanProgressText fills a translated pattern with a file count for %1 and the file being read for
 * %2. ProgressPace answers, for each moment, whether an update is due.
 */
#include <gtest/gtest.h>

#include "pages/ScanProgress.h"

namespace {

// Each place is filled once, in one pass over the pattern. A %1 or %2 inside the path is therefore
// shown as it is, and a second %1 in the pattern stays literal. A pattern without places comes
// back unchanged.
TEST(ScanProgress, TextNamesTheCountAndTheFile) {
    struct Case {
        const wchar_t* pattern;
        uint64_t done;
        const wchar_t* reading;
        const wchar_t* text;
    } cases[] = {
        {L"Status:  Scanning... %1 files done, reading %2", 42, L"C:\\d\\a.bin",
         L"Status:  Scanning... 42 files done, reading C:\\d\\a.bin"},
        // A translation may name the file first.
        {L"%2 (%1)", 0, L"x", L"x (0)"},
        // A path holding the places is shown as it is.
        {L"%1: %2", 7, L"C:\\100%1%2\\b", L"7: C:\\100%1%2\\b"},
        {L"%2: %1", 7, L"C:\\%1\\b", L"C:\\%1\\b: 7"},
        {L"Scanning...", 3, L"a", L"Scanning..."},
        {L"%1 files", 18446744073709551615u, L"a", L"18446744073709551615 files"},
        {L"reading %2", 1, L"", L"reading "},
        {L"%1 %1", 2, L"a", L"2 %1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScanProgressText(c.pattern, c.done, c.reading), c.text) << c.pattern;
}

// Due turns true once at least the period has passed since the last true answer. From 5000, the
// next is 5100. Then 5150 is too early, and 5400 is due. A period of 0 is due every time, even at
// the same moment.
TEST(ScanProgress, PaceLetsTheStatusChangeAtMostOncePerPeriod) {
    ProgressPace pace(100);
    struct Step {
        uint64_t now;
        bool due;
    } steps[] = {{5000, true},  {5000, false}, {5099, false}, {5100, true},
                 {5150, false}, {5400, true},  {5401, false}};
    for (const Step& s : steps)
        EXPECT_EQ(pace.Due(s.now), s.due) << s.now;
    ProgressPace always(0);
    EXPECT_TRUE(always.Due(1));
    EXPECT_TRUE(always.Due(1));
}

} // namespace
