// Hands a running scan's entries to the result box in batches. Portable: the
// box and the clock are passed in.
//
// Every insertion into the result box has a fixed cost on top of its lines
// (a change notification, a scroll-bar update), so entries are not inserted
// one by one: a batch goes in when the delay since the last one is over, or
// when it has grown as large as one insertion may take without the window
// waiting too long for its messages (the batch size follows the time the
// last insertions took).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class ScanResultsFeed {
  public:
    static constexpr uint64_t kMaxDelayMs = 250; // the longest an entry waits
    // What one insertion should take at most: the scan drains the window's
    // messages between insertions, not during them. Batches never get
    // smaller than kMinBatch, where the fixed cost of an insertion would
    // outweigh its lines.
    static constexpr uint64_t kInsertBudgetMs = 60;
    static constexpr size_t kMinBatch = 256;
    static constexpr size_t kMaxBatch = 1 << 16;

    // show appends one item (text without its final line break) to the box;
    // nowMs is a millisecond clock. With delayMs 0 every entry is shown at once.
    ScanResultsFeed(std::function<void(const std::wstring&)> show, std::function<uint64_t()> nowMs,
                    uint64_t delayMs = kMaxDelayMs, uint64_t insertBudgetMs = kInsertBudgetMs);
    ScanResultsFeed(const ScanResultsFeed&) = delete;
    ScanResultsFeed& operator=(const ScanResultsFeed&) = delete;

    // One entry; shown now or with the next batch. The first entry of an
    // empty box is shown at once, so the list starts without delay.
    void Add(const std::wstring& entry);
    // Shows everything waiting: before anything reads or changes the box
    // while the scan runs, while a long file is digested, and at the end.
    void Flush();
    // The box was cleared under the running scan.
    void Cleared() { shownCount_ = 0; }
    // Entries that make a batch go in before the delay is over.
    size_t BatchLimit() const { return batchLimit_; }
    // Whether the next Add inserts a batch: the caller may want to drain
    // the window's messages first.
    bool InsertsOnNextAdd() const;

  private:
    std::function<void(const std::wstring&)> show_;
    std::function<uint64_t()> nowMs_;
    uint64_t delayMs_;
    std::wstring pending_;
    size_t pendingCount_ = 0;
    size_t shownCount_ = 0;
    uint64_t lastFlush_ = 0;
    uint64_t insertBudgetMs_;
    size_t batchLimit_ = kMinBatch;
};
