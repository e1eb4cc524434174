/*
 * Digests files right here when the set is small, or else on a worker while a message loop keeps
 * the window alive. The loop, worker and progress are built in that order and destroyed in
 * reverse: the status text comes back, the worker is stopped and joined, then Running() turns
 * false.
 */
#include "pages/LongDigest.h"

#include "pages/LongDigestLoop.h"
#include "pages/LongDigestProgress.h"
#include "pages/LongDigestWorker.h"

bool LongDigestRunning() {
    return LongDigestLoop::Running();
}

std::optional<std::vector<std::optional<DigestResults>>>
DigestFilesKeepingWindowAlive(const std::vector<std::wstring>& paths, DigestSet algorithms,
                              TStatusBar& status, std::vector<DigestedFile>* how) {
    if (LongDigestLoop::Running())
        return std::nullopt; // one at a time
    const bool manyFiles = paths.size() > kLongDigestFiles;
    bool sizeUnknown = false;
    // With many files the sizes are not asked here at all; the total stays 0 and the worker sums
    // them itself.
    const uint64_t total = manyFiles ? 0 : FilesSize(paths, nullptr, &sizeUnknown);
    // An unknown size also goes to the worker, since its read might never end.
    if (!manyFiles && !sizeUnknown && total < kLongDigestBytes) {
        std::vector<std::optional<DigestResults>> digests(paths.size());
        std::vector<DigestedFile> went(paths.size());
        for (size_t i = 0; i < paths.size(); ++i)
            digests[i] = DigestsOfFile(paths[i], algorithms, nullptr, went[i]);
        if (how)
            *how = std::move(went);
        return digests;
    }

    // However this ends, the worker is stopped and waited for, and the status
    // bar gets its text back.
    LongDigestLoop loop;
    LongDigestWorker worker(paths, algorithms,
                            manyFiles ? std::nullopt : std::optional<uint64_t>(total));
    LongDigestProgress progress(status, worker);
    const LongDigestLoop::End end = loop.RunUntil(worker.Finished());
    if (end.cancelled)
        worker.Cancel();
    // Joined before the results are read or the quit is posted again, so no thread still writes
    // into them.
    worker.Join();
    if (end.quitCode)
        PostQuitMessage(int(*end.quitCode));
    if (end.cancelled)
        return std::nullopt;
    if (how)
        *how = std::move(worker.How());
    return std::move(worker.Digests());
}
