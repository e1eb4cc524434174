// What the Folder Scan status says while a scan runs. Portable.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The pattern with %1 replaced by the number of files done and %2 by the
// file being read (each at its first place; a pattern without them is shown
// as it is).
std::wstring ScanProgressText(std::wstring_view pattern, uint64_t filesDone,
                              std::wstring_view reading);

// Lets the status change at most once every `everyMs`: a label repainted for
// every small file would cost more than the files, and no eye reads faster.
// The first call is always due.
class ProgressPace {
  public:
    explicit ProgressPace(uint64_t everyMs) : everyMs_(everyMs) {}
    bool Due(uint64_t nowMs) {
        if (started_ && nowMs - lastMs_ < everyMs_)
            return false;
        started_ = true;
        lastMs_ = nowMs;
        return true;
    }

  private:
    uint64_t everyMs_;
    uint64_t lastMs_ = 0;
    bool started_ = false;
};
