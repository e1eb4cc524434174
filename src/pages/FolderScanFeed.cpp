#include "pages/FolderScanFeed.h"

#include <utility>

ScanResultsFeed::ScanResultsFeed(std::function<void(const std::wstring&)> show,
                                 std::function<uint64_t()> nowMs)
    : show_(std::move(show)), nowMs_(std::move(nowMs)) {
    lastFlush_ = nowMs_();
}

void ScanResultsFeed::Add(const std::wstring& entry) {
    // Entries of one batch are separate items of the box: the line break the
    // box adds after an item goes between them.
    if (pendingCount_ > 0)
        pending_ += L"\r\n";
    pending_ += entry;
    ++pendingCount_;
    if (pendingCount_ >= shownCount_ / kShare || nowMs_() - lastFlush_ >= kMaxDelayMs)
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
