// Hands a running scan's entries to the result box in batches. Portable: the
// box and the clock are passed in.
//
// Every insertion into a visible text box has a fixed cost (its scroll bars
// are updated and redrawn) on top of the cost of the lines themselves, and
// walks the text already there. One insertion per entry would make a scan of
// many small files spend most of its time on the box, so entries are shown
// at most every few hundred milliseconds: the list keeps moving, and the
// number of insertions follows the time the scan takes, not the entry count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class ScanResultsFeed {
  public:
    static constexpr uint64_t kMaxDelayMs = 250; // the longest an entry waits

    // show appends one item (text without its final line break) to the box;
    // nowMs is a millisecond clock. With delayMs 0 every entry is shown at once.
    ScanResultsFeed(std::function<void(const std::wstring&)> show, std::function<uint64_t()> nowMs,
                    uint64_t delayMs = kMaxDelayMs);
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

  private:
    std::function<void(const std::wstring&)> show_;
    std::function<uint64_t()> nowMs_;
    uint64_t delayMs_;
    std::wstring pending_;
    size_t pendingCount_ = 0;
    size_t shownCount_ = 0;
    uint64_t lastFlush_ = 0;
};
