#include "pages/LongDigestWorker.h"

#include <algorithm>

#include "digest/FileDigest.h"
#include "digest/FileNames.h"
#include "platform/FileSystemRedirection.h"

uint64_t FilesSize(const std::vector<std::wstring>& paths, const DigestControl* control,
                   bool* unknown) {
    uint64_t total = 0;
    for (const auto& path : paths) {
        if (control && control->cancel.load(std::memory_order_relaxed))
            break;
        if (!IsDiskFileName(path))
            continue;
        WIN32_FILE_ATTRIBUTE_DATA data;
        platform::FileSystemRedirectionOff named;
        if (GetFileAttributesExW(ui::LongPath(path).c_str(), GetFileExInfoStandard, &data))
            total += (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        else if (unknown)
            *unknown = true;
    }
    return total;
}

std::optional<DigestResults> DigestsOfFile(const std::wstring& path, DigestSet algorithms,
                                           DigestControl* control, DigestedFile& how,
                                           const DigestPipelineShape& shape) {
    SourceDigests digests = DigestFile(path, algorithms, control, shape);
    how = DigestedFile{digests.outcome, digests.bytes};
    if (digests.outcome != DigestOutcome::Done)
        return std::nullopt;
    return digests.results;
}

LongDigestWorker::LongDigestWorker(const std::vector<std::wstring>& paths, DigestSet algorithms,
                                   std::optional<uint64_t> total)
    : paths_(paths), algorithms_(algorithms), total_(total.value_or(0)), digests_(paths.size()),
      how_(paths.size()), finished_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    // Several files (a checksum list's) are digested a file per core at a
    // time; each worker then reads and digests in turn, as threads of the
    // pipeline's own would only take turns with the other workers.
    const unsigned cores = DigestCores();
    const unsigned helpers =
        paths.size() > 1 ? unsigned(std::min<size_t>(cores, paths.size())) - 1 : 0;
    thread_ = std::thread([this, helpers, sumSizes = !total] { Run(helpers, sumSizes); });
}

LongDigestWorker::~LongDigestWorker() {
    if (thread_.joinable()) {
        Cancel();
        thread_.join();
    }
}

void LongDigestWorker::Join() {
    if (thread_.joinable())
        thread_.join();
}

void LongDigestWorker::DigestFiles(const DigestPipelineShape& shape) {
    for (size_t i; (i = next_.fetch_add(1)) < paths_.size() && !control_.cancel;) {
        try {
            digests_[i] = DigestsOfFile(paths_[i], algorithms_, &control_, how_[i], shape);
        } catch (...) {
            digests_[i].reset();
        }
    }
}

void LongDigestWorker::Run(unsigned helpers, bool sumSizes) {
    if (sumSizes) // at least 1: an empty total still shows its progress
        total_ = std::max<uint64_t>(FilesSize(paths_, &control_), 1);
    DigestPipelineShape shape;
    shape.threads = helpers == 0;
    std::vector<std::thread> others;
    for (unsigned h = 0; h < helpers; ++h) {
        try {
            others.emplace_back([this, shape] { DigestFiles(shape); });
        } catch (...) {
            break; // fewer threads do the same work
        }
    }
    DigestFiles(shape);
    for (std::thread& other : others)
        other.join();
    SetEvent(finished_.get());
}
