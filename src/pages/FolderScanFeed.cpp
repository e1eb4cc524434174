#include "pages/FolderScanFeed.h"

#include <algorithm>
#include <utility>

ScanResultsFeed::ScanResultsFeed(std::function<void(const std::wstring&)> show,
                                 std::function<uint64_t()> nowMs, uint64_t delayMs,
                                 uint64_t insertBudgetMs)
    : show_(std::move(show)), nowMs_(std::move(nowMs)), delayMs_(delayMs),
      insertBudgetMs_(insertBudgetMs) {
    lastFlush_ = nowMs_();
}

void ScanResultsFeed::Add(const std::wstring& entry) {
    // Entries of one batch are separate items of the box: the line break the
    // box adds after an item goes between them.
    if (pendingCount_ > 0)
        pending_ += L"\r\n";
    pending_ += entry;
    ++pendingCount_;
    if (shownCount_ == 0 || pendingCount_ >= batchLimit_ || nowMs_() - lastFlush_ >= delayMs_)
        Flush();
}

bool ScanResultsFeed::InsertsOnNextAdd() const {
    return shownCount_ == 0 || pendingCount_ + 1 >= batchLimit_ ||
           nowMs_() - lastFlush_ >= delayMs_;
}

void ScanResultsFeed::Flush() {
    if (pendingCount_ == 0)
        return;
    // Counted as shown first: show_ may run other code that reads the state.
    std::wstring batch = std::move(pending_);
    const size_t count = pendingCount_;
    shownCount_ += pendingCount_;
    pending_.clear();
    pendingCount_ = 0;
    const uint64_t start = nowMs_();
    show_(batch);
    lastFlush_ = nowMs_();
    // A full batch that went in quickly may grow; one that took too long
    // shrinks. The cost per entry follows the machine's load, so this keeps
    // adapting.
    const uint64_t spent = lastFlush_ - start;
    if (spent > insertBudgetMs_)
        batchLimit_ = std::max(kMinBatch, batchLimit_ / 2);
    else if (count >= batchLimit_ && spent * 2 < insertBudgetMs_)
        batchLimit_ = std::min(kMaxBatch, batchLimit_ * 2);
}
