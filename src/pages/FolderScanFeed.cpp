#include "pages/FolderScanFeed.h"

#include <utility>

ScanResultsFeed::ScanResultsFeed(std::function<void(const std::wstring&)> show,
                                 std::function<uint64_t()> nowMs, uint64_t delayMs)
    : show_(std::move(show)), nowMs_(std::move(nowMs)), delayMs_(delayMs) {
    lastFlush_ = nowMs_();
}

void ScanResultsFeed::Add(const std::wstring& entry) {
    // Entries of one batch are separate items of the box: the line break the
    // box adds after an item goes between them.
    if (pendingCount_ > 0)
        pending_ += L"\r\n";
    pending_ += entry;
    ++pendingCount_;
    if (shownCount_ == 0 || nowMs_() - lastFlush_ >= delayMs_)
        Flush();
}

void ScanResultsFeed::Flush() {
    if (pendingCount_ == 0)
        return;
    // Counted as shown first: show_ may run other code that reads the state.
    std::wstring batch = std::move(pending_);
    shownCount_ += pendingCount_;
    pending_.clear();
    pendingCount_ = 0;
    show_(batch);
    lastFlush_ = nowMs_();
}
