#include "pages/FolderScanPrefetch.h"

#include <algorithm>
#include <utility>

#include "digest/FileDigest.h"
#include "pages/FolderScanWalk.h"

ScanDigestPrefetch::ScanDigestPrefetch(std::wstring folder, std::wstring wildcard, bool recursive,
                                       DigestSet algorithms)
    : algorithms_(algorithms), news_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
    // A constructor that throws runs no destructor: whatever was started is
    // stopped here before the error goes on.
    try {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i) {
            try {
                workers_.emplace_back([this] { Digest(); });
            } catch (...) {
                if (workers_.empty())
                    throw;
                break; // fewer workers do the same work
            }
        }
        walker_ = std::thread([this, folder = std::move(folder), wildcard = std::move(wildcard),
                               recursive] { Walk(folder, wildcard, recursive); });
    } catch (...) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            control_.cancel = true;
        }
        listed_.notify_all();
        for (std::thread& worker : workers_)
            worker.join();
        throw;
    }
}

ScanDigestPrefetch::~ScanDigestPrefetch() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        control_.cancel = true;
    }
    room_.notify_all();
    listed_.notify_all();
    walker_.join();
    for (std::thread& worker : workers_)
        worker.join();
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
        hooks.file = [this](const std::wstring& dir, const WIN32_FIND_DATAW& entry) {
            Entry listed;
            listed.path = dir + entry.cFileName;
            std::unique_lock<std::mutex> lock(mutex_);
            room_.wait(lock, [this] { return entries_.size() < kAhead || control_.cancel; });
            if (control_.cancel)
                return;
            entries_.push_back(std::move(listed));
            if (idleWorkers_ > 0)
                listed_.notify_one();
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
        listed_.wait(lock, [this] {
            return control_.cancel || walked_ || nextToDigest_ < firstNumber_ + entries_.size();
        });
        --idleWorkers_;
        if (control_.cancel)
            return;
        // The page may have dropped entries no worker had taken yet.
        nextToDigest_ = std::max(nextToDigest_, firstNumber_);
        if (nextToDigest_ >= firstNumber_ + entries_.size()) {
            if (walked_)
                return;
            continue;
        }
        const uint64_t number = nextToDigest_++;
        const std::wstring path = entries_[size_t(number - firstNumber_)].path;
        lock.unlock();
        std::optional<DigestResults> digests;
        bool failed = false;
        // Nothing may escape a thread; a file a worker could not finish is
        // digested by the page.
        try {
            SourceDigests got = DigestFile(path, algorithms_, &control_);
            if (got.outcome == DigestOutcome::Done)
                digests = got.results;
        } catch (...) {
            failed = true;
        }
        lock.lock();
        if (number < firstNumber_)
            continue; // the page went past it
        Entry& entry = entries_[size_t(number - firstNumber_)];
        entry.digests = std::move(digests);
        entry.failed = failed;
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
