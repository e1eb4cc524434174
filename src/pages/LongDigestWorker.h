// The worker of a long digest: threads that read and digest files while the
// window's thread keeps the window alive. They only read files (and have the
// pipeline digest them): no window, no shared state but the control block
// and each file's own slots of the results.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "digest/Digest.h"
#include "digest/DigestPipeline.h"
#include "pages/LongDigest.h"
#include "ui/Handles.h"

// The sum of the files' sizes. A file whose size cannot be told sets
// unknown: it may be anything, also something whose read never ends, and
// is not read on the window's thread. A device's name is not asked at all
// (it is refused unopened). Stops early when the control cancels.
uint64_t FilesSize(const std::vector<std::wstring>& paths, const DigestControl* control = nullptr,
                   bool* unknown = nullptr);

// The sum of many files' sizes, for the progress (nothing for a device's
// name or a file not found): names that follow each other in one folder (a
// list's usually do) are looked up in the folder's listing, any other (or
// one not found there) on its own. Stops early when cancelled.
uint64_t FilesSizeByFolders(const std::vector<std::wstring>& paths, const DigestControl& control);

// The digests of the file, or nothing when it could not be read (or the
// digest was cancelled, which the caller tells apart); how it went in `how`.
std::optional<DigestResults> DigestsOfFile(const std::wstring& path, DigestSet algorithms,
                                           DigestControl* control, DigestedFile& how,
                                           const DigestPipelineShape& shape = {});

class LongDigestWorker {
  public:
    // Starts at once. Without a total the worker sums the sizes itself
    // first (many files: opening them all would freeze the window). The
    // paths must outlive the worker.
    LongDigestWorker(const std::vector<std::wstring>& paths, DigestSet algorithms,
                     std::optional<uint64_t> total);
    // Cancels and waits, however the digest ended.
    ~LongDigestWorker();
    LongDigestWorker(const LongDigestWorker&) = delete;
    LongDigestWorker& operator=(const LongDigestWorker&) = delete;

    // Signalled when every file is done or the worker gave up.
    HANDLE Finished() const { return finished_.get(); }
    void Cancel() { control_.cancel = true; }
    // Waits for the threads to end.
    void Join();

    // The bytes digested so far, and the total: 0 while still summing.
    uint64_t Done() const { return control_.done.load(std::memory_order_relaxed); }
    uint64_t Total() const { return total_.load(); }

    // After Join: the results, each file's in its slot.
    std::vector<std::optional<DigestResults>>& Digests() { return digests_; }
    std::vector<DigestedFile>& How() { return how_; }

  private:
    void DigestFiles(const DigestPipelineShape& shape);
    void Run(unsigned helpers, bool sumSizes);

    const std::vector<std::wstring>& paths_;
    const DigestSet algorithms_;
    DigestControl control_;
    std::atomic<uint64_t> total_{0};
    std::atomic<size_t> next_{0};
    std::vector<std::optional<DigestResults>> digests_;
    std::vector<DigestedFile> how_;
    ui::KernelHandle finished_;
    std::thread thread_;
};
