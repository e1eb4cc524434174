#include "pages/FolderScanPrefetch.h"

#include <utility>

#include "pages/FolderScanWalk.h"

ScanDigestPrefetch::ScanDigestPrefetch(std::wstring folder, std::wstring wildcard, bool recursive)
    : news_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
    worker_ = std::thread([this, folder = std::move(folder), wildcard = std::move(wildcard),
                           recursive] { Run(folder, wildcard, recursive); });
}

ScanDigestPrefetch::~ScanDigestPrefetch() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        control_.cancel = true;
    }
    room_.notify_all();
    worker_.join();
}

void ScanDigestPrefetch::Run(const std::wstring& folder, const std::wstring& wildcard,
                             bool recursive) {
    // Nothing may escape a thread; a walk that fails just ends early and the
    // page digests the remaining files itself.
    try {
        FolderScanHooks hooks;
        hooks.enteringFolder = [] {};
        hooks.keepGoing = [this] { return !control_.cancel.load(); };
        hooks.pump = [] {};
        hooks.unlistable = [](const std::wstring&) {}; // the page's own walk reports it
        hooks.file = [this](const std::wstring& dir, const WIN32_FIND_DATAW& entry) {
            std::wstring path = dir + entry.cFileName;
            std::optional<MD5Digest> digest = MD5OfFile(path, control_);
            std::unique_lock<std::mutex> lock(mutex_);
            room_.wait(lock, [this] { return ready_.size() < kAhead || control_.cancel; });
            if (control_.cancel)
                return;
            ready_.push_back({std::move(path), digest});
            if (pageWaiting_ && ready_.size() >= kWakeBatch)
                SetEvent(news_.get());
        };
        WalkFolder(folder, wildcard, recursive, hooks);
    } catch (...) {
    }
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
    SetEvent(news_.get());
}

std::optional<std::optional<MD5Digest>> ScanDigestPrefetch::Take(const std::wstring& path,
                                                                 const Wait& wait) {
    const uint64_t start = GetTickCount64();
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (size_t i = 0; i < ready_.size(); ++i) {
                if (ready_[i].path != path)
                    continue;
                // Entries before it are files the page's walk did not list.
                std::optional<MD5Digest> digest = ready_[i].digest;
                ready_.erase(ready_.begin(), ready_.begin() + std::ptrdiff_t(i + 1));
                room_.notify_one();
                return digest;
            }
            // Ahead of the page, the worker waits for room; a full queue
            // without this file means the worker's walk went another way.
            if (finished_ || ready_.size() >= kAhead)
                return std::nullopt;
            pageWaiting_ = true;
        }
        wait(news_.get(), GetTickCount64() - start);
        std::lock_guard<std::mutex> lock(mutex_);
        pageWaiting_ = false;
    }
}
