#include "pages/FolderScanEntry.h"

#include "pages/Report.h"

std::wstring ScanEntryText(const ScanEntryLabels& labels, const ScanEntryFacts& facts) {
    // Same line forms as the File Hash page, so both pages' reports read alike.
    static const std::wstring kLineEnd = L"\r\n";
    std::wstring text = ResultLine(labels.name, facts.shownName) + kLineEnd;
    text += ResultLine(labels.size, SizeText(facts.size)) + kLineEnd;
    if (facts.publisher)
        text += ResultLine(labels.publisher, *facts.publisher) + kLineEnd;
    const std::wstring& noDigest = facts.changed ? labels.changed : labels.unreadable;
    text += ResultLine(labels.digest, DigestText(facts.digest, noDigest)) + kLineEnd;
    for (const std::wstring& line :
         MoreDigestLines(labels.moreDigests, facts.moreAlgorithms, facts.moreDigests, noDigest))
        text += line + kLineEnd;
    return text;
}

std::wstring ScanFolderErrorText(const ScanEntryLabels& labels, const std::wstring& folder) {
    static const std::wstring kLineEnd = L"\r\n";
    // Always the full path: a folder's name alone would not say which one.
    return ResultLine(labels.name, folder) + kLineEnd +
           ResultLine(labels.digest, labels.unreadable) + kLineEnd;
}
