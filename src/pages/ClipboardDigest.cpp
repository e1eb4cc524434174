/*
 * Reads a single-line digest from clipboard text and finds the first shown file whose digests
 * match it under any algorithm it may be of. It then fills the verdict text's %1 and %2
 * placeholders with the algorithm's name and the file's name.
 */
#include "pages/ClipboardDigest.h"

#include "pages/CompareDigest.h"

std::optional<ExpectedDigest> ParseClipboardDigest(std::wstring_view text) {
    // The check runs on the trimmed text, so a trailing line break is accepted. Any break inside
    // means several lines, and then there is no verdict.
    if (TrimmedPaste(text).find_first_of(L"\r\n") != std::wstring_view::npos)
        return std::nullopt;
    // OneBlankLine::Taken keeps PastedDigest from refusing a line parsed in the one-blank form.
    return PastedDigest(text, OneBlankLine::Taken);
}

std::optional<ClipboardVerdict>
JudgeClipboardDigest(const ExpectedDigest& digest,
                     const std::vector<std::optional<DigestResults>>& shown) {
    ClipboardVerdict verdict;
    verdict.algorithm = digest.value.algorithm;
    // Becomes true once any shown file has a digest of an algorithm the clipboard digest may be
    // of. Without that there is nothing to compare and no verdict.
    bool judged = false;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (!shown[i])
            continue;
        for (const DigestAlgorithm a : kAllDigestAlgorithms)
            judged = judged || (digest.algorithms.Has(a) && (*shown[i])[a]);
        // The first matching file wins, and the matched algorithm replaces the one taken from the
        // parsed value.
        if (const std::optional<DigestAlgorithm> matched = MatchingAlgorithm(digest, *shown[i])) {
            verdict.algorithm = *matched;
            verdict.match = i;
            return verdict;
        }
    }
    // Files were compared but none matched, so the verdict is returned with no match, which the
    // text turns into the mismatch message.
    if (!judged)
        return std::nullopt;
    return verdict;
}

std::wstring ClipboardVerdictText(const ClipboardVerdict& verdict, size_t files,
                                  std::wstring_view fileName, std::wstring_view match,
                                  std::wstring_view fileMatch, std::wstring_view mismatch) {
    if (!verdict.match)
        return std::wstring(mismatch);
    const std::string_view name = DigestName(verdict.algorithm);
    const std::wstring algorithm(name.begin(), name.end());
    const std::wstring_view pattern = files > 1 ? fileMatch : match;
    std::wstring text;
    // Only %1 and %2 are replaced; any other %, or a % at the end, is copied as is. For example,
    // "%2 matches (%1)." with fileName a.iso and algorithm name X gives "a.iso matches (X).".
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == L'%' && i + 1 < pattern.size() &&
            (pattern[i + 1] == L'1' || pattern[i + 1] == L'2')) {
            text += pattern[i + 1] == L'1' ? algorithm : std::wstring(fileName);
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}
