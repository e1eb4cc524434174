#include "pages/FolderScanEntry.h"

std::wstring ScanEntryText(const ScanEntryLabels& labels, const ScanEntryFacts& facts) {
    static const std::wstring kLineEnd = L"\r\n";
    std::wstring text;
    text.reserve(256);
    text += labels.name + L" " + facts.shownName + kLineEnd;
    text += labels.size + L" " + std::to_wstring(facts.size) + L" bytes" + kLineEnd;
    if (facts.publisher)
        text += labels.publisher + L" " + *facts.publisher + kLineEnd;
    text += labels.digest + L" " + (facts.digest ? MD5ToHexW(*facts.digest) : labels.unreadable) +
            kLineEnd;
    return text;
}

