// Hands a running scan's entries to the result box in batches. Portable: the
// box and the clock are passed in.
//
// Each insertion into a text box costs time in proportion to the text already
// there, so one insertion per entry would make a long scan slow down as it
// grows. A batch is therefore a fixed share of the entries already shown,
// which keeps the cost per entry flat, and no entry waits longer than a
// moment, so the list keeps moving while large files are digested.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class ScanResultsFeed {
  public:
    // show appends one item (text without its final line break) to the box;
    // nowMs is a millisecond clock.
    ScanResultsFeed(std::function<void(const std::wstring&)> show, std::function<uint64_t()> nowMs);
    ScanResultsFeed(const ScanResultsFeed&) = delete;
    ScanResultsFeed& operator=(const ScanResultsFeed&) = delete;

    // One entry; shown now or with the next batch.
    void Add(const std::wstring& entry);
    // Shows everything waiting: before anything reads or changes the box
    // while the scan runs, before a long digest, and at the end.
    void Flush();
    // The box was cleared under the running scan.
    void Cleared() { shownCount_ = 0; }

    static constexpr size_t kShare = 64;         // a batch is 1/64 of the entries shown
    static constexpr uint64_t kMaxDelayMs = 250; // the longest an entry waits

  private:
    std::function<void(const std::wstring&)> show_;
    std::function<uint64_t()> nowMs_;
    std::wstring pending_;
    size_t pendingCount_ = 0;
    size_t shownCount_ = 0;
    uint64_t lastFlush_ = 0;
};
