#include "pages/FolderScanPrefetch.h"

#include <algorithm>
#include <utility>

#include "digest/FileDigest.h"
#include "pages/FolderScanWalk.h"

ScanDigestPrefetch::ScanDigestPrefetch(std::wstring folder, std::wstring wildcard, bool recursive,
                                       DigestSet algorithms)
    : algorithms_(algorithms), news_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
    walker_ = std::thread([this, folder = std::move(folder), wildcard = std::move(wildcard),
                           recursive] { Walk(folder, wildcard, recursive); });
}

ScanDigestPrefetch::~ScanDigestPrefetch() {
    Cancel();
    walker_.join();
    // The walk made the workers; after it no one adds to them.
    for (std::thread& worker : workers_)
        worker.join();
}

void ScanDigestPrefetch::Cancel() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        control_.cancel = true;
    }
    room_.notify_all();
    listed_.notify_all();
}

void ScanDigestPrefetch::DigestInto(Entry& entry, const std::wstring& path) {
    // With a worker per core each reads and digests in turn: threads of the
    // pipeline's own would only take turns with the other workers.
    DigestPipelineShape shape;
    shape.threads = DigestCores() < 2;
    // Nothing may escape a thread; a file that could not be finished here is
    // digested by the page.
    try {
        SourceDigests got = DigestFile(path, algorithms_, &control_, shape);
        if (got.outcome == DigestOutcome::Done)
            entry.digests = got.results;
        // The page reads it again and says so when it changes again.
        entry.failed = got.outcome == DigestOutcome::Changed;
    } catch (...) {
        entry.failed = true;
    }
    entry.ready = true;
}

bool ScanDigestPrefetch::HaveWorkers() {
    if (!workers_.empty())
        return true;
    for (unsigned i = 0; i < DigestCores(); ++i) {
        try {
            workers_.emplace_back([this] { Digest(); });
        } catch (...) {
            break; // fewer workers do the same work
        }
    }
    return !workers_.empty();
}

void ScanDigestPrefetch::Walk(const std::wstring& folder, const std::wstring& wildcard,
                              bool recursive) {
    // Nothing may escape a thread; a walk that fails just ends early and the
    // page digests the remaining files itself.
    try {
        FolderScanHooks hooks;
        hooks.enteringFolder = [] {};
        hooks.keepGoing = [this] { return !control_.cancel.load(); };
        hooks.pump = [] {};
        hooks.unlistable = [](const std::wstring&) {}; // the page's own walk reports it
        hooks.file = [this](const std::wstring& dir, const WIN32_FIND_DATAW& found) {
            Entry entry;
            entry.path = dir + found.cFileName;
            const uint64_t size = (uint64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
            const bool forWorkers = size >= kWorkerBytes && HaveWorkers();
            if (!forWorkers)
                DigestInto(entry, entry.path);
            std::unique_lock<std::mutex> lock(mutex_);
            room_.wait(lock, [this] { return entries_.size() < kAhead || control_.cancel; });
            if (control_.cancel)
                return;
            entries_.push_back(std::move(entry));
            if (forWorkers) {
                forWorkers_.push_back(firstNumber_ + entries_.size() - 1);
                if (idleWorkers_ > 0)
                    listed_.notify_one();
            } else {
                CountReady();
            }
        };
        WalkFolder(folder, wildcard, recursive, hooks);
    } catch (...) {
    }
    std::lock_guard<std::mutex> lock(mutex_);
    walked_ = true;
    listed_.notify_all();
    SetEvent(news_.get());
}

void ScanDigestPrefetch::Digest() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        ++idleWorkers_;
        listed_.wait(lock, [this] { return control_.cancel || walked_ || !forWorkers_.empty(); });
        --idleWorkers_;
        if (control_.cancel || forWorkers_.empty())
            return; // stopped, or the walk is over and nothing is left
        const uint64_t number = forWorkers_.front();
        forWorkers_.pop_front();
        if (number < firstNumber_)
            continue; // the page went past it
        const std::wstring path = entries_[size_t(number - firstNumber_)].path;
        lock.unlock();
        Entry done;
        DigestInto(done, path);
        lock.lock();
        if (number < firstNumber_)
            continue;
        Entry& entry = entries_[size_t(number - firstNumber_)];
        entry.digests = std::move(done.digests);
        entry.failed = done.failed;
        entry.ready = true;
        CountReady();
    }
}

void ScanDigestPrefetch::CountReady() {
    while (readyInFront_ < entries_.size() && entries_[readyInFront_].ready)
        ++readyInFront_;
    const bool allReady = walked_ && readyInFront_ == entries_.size();
    if (pageWaiting_ && readyInFront_ > 0 && (readyInFront_ >= kWakeBatch || allReady)) {
        pageWaiting_ = false; // once per wait
        SetEvent(news_.get());
    }
}

std::optional<std::optional<DigestResults>> ScanDigestPrefetch::Take(const std::wstring& path,
                                                                     const Wait& wait) {
    const uint64_t start = GetTickCount64();
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (control_.cancel)
                return std::nullopt; // what a stopped worker has is no digest
            bool listed = false;
            for (size_t i = 0; i < entries_.size(); ++i) {
                if (entries_[i].path != path)
                    continue;
                listed = true;
                if (!entries_[i].ready)
                    break; // a worker has it or will take it next
                // Entries before it are files the page's walk did not list.
                Entry taken = std::move(entries_[i]);
                entries_.erase(entries_.begin(), entries_.begin() + std::ptrdiff_t(i + 1));
                firstNumber_ += i + 1;
                readyInFront_ = readyInFront_ > i ? readyInFront_ - (i + 1) : 0;
                CountReady();
                room_.notify_one();
                if (taken.failed)
                    return std::nullopt;
                return std::optional<std::optional<DigestResults>>(std::in_place,
                                                                   std::move(taken.digests));
            }
            // Ahead of the page, the walk waits for room; a full list without
            // this file means the walk went another way.
            if (!listed && (walked_ || entries_.size() >= kAhead))
                return std::nullopt;
            pageWaiting_ = true;
        }
        wait(news_.get(), GetTickCount64() - start);
        std::lock_guard<std::mutex> lock(mutex_);
        pageWaiting_ = false;
    }
}
