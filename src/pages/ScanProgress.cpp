/*
 * Builds the scan status line from a pattern by replacing its first %1 with the file count and its
 * first %2 with the file being read, in whichever order they appear.
 */
#include "pages/ScanProgress.h"

#include <algorithm>

std::wstring ScanProgressText(std::wstring_view pattern, uint64_t filesDone,
                              std::wstring_view reading) {
    // Both places are found in the pattern itself: a path holding "%1" must
    // not be taken for a place.
    const size_t number = pattern.find(L"%1"), file = pattern.find(L"%2");
    const std::wstring count = std::to_wstring(filesDone);
    std::wstring text;
    size_t from = 0;
    auto put = [&](size_t at, std::wstring_view with) {
        text.append(pattern.substr(from, at - from));
        text.append(with);
        from = at + 2;
    };
    // For "%2 (%1)" number is 4 and file is 0, so the else branch puts the file name first, then
    // the count.
    if (number != std::wstring_view::npos && (file == std::wstring_view::npos || number < file)) {
        put(number, count);
        if (file != std::wstring_view::npos)
            put(file, reading);
    } else if (file != std::wstring_view::npos) {
        put(file, reading);
        if (number != std::wstring_view::npos)
            put(number, count);
    }
    text.append(pattern.substr(std::min(from, pattern.size())));
    return text;
}
