// The progress of a long digest in the status bar's first panel, a few times
// a second; the panel's text comes back when the digest ends, however it ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class LongDigestWorker;
class TStatusBar;
class TTimer;

class LongDigestProgress {
  public:
    LongDigestProgress(TStatusBar& status, const LongDigestWorker& worker);
    ~LongDigestProgress();
    LongDigestProgress(const LongDigestProgress&) = delete;
    LongDigestProgress& operator=(const LongDigestProgress&) = delete;

  private:
    void Show();

    TStatusBar& status_;
    const LongDigestWorker& worker_;
    const std::wstring before_;
    std::wstring shown_;
    uint64_t startMs_;
    std::unique_ptr<TTimer> timer_;
};
