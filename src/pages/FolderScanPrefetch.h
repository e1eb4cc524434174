// Digests the files of a folder scan ahead of the page, on a thread of its
// own: while the user-interface thread shows one entry, the next files are
// already being opened, read and digested. The worker walks the tree in the
// page's own order and touches no window; the page takes each digest by path
// and digests a file itself when the worker never listed it (the tree
// changed between the two walks).
#pragma once

#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "digest/MD5File.h"
#include "ui/Handles.h"

class ScanDigestPrefetch {
  public:
    ScanDigestPrefetch(std::wstring folder, std::wstring wildcard, bool recursive);
    // Stops the worker (a long file within one block) and waits for it.
    ~ScanDigestPrefetch();
    ScanDigestPrefetch(const ScanDigestPrefetch&) = delete;
    ScanDigestPrefetch& operator=(const ScanDigestPrefetch&) = delete;

    // The digest of path (empty when the file could not be read), once the
    // worker has it; nothing when the worker will not list that file. While
    // waiting it calls wait(event, waitedMs) again and again: the event is set
    // when entries are ready, and wait should return on it, on a message, or
    // after a few milliseconds.
    using Wait = std::function<void(HANDLE event, uint64_t waitedMs)>;
    std::optional<std::optional<MD5Digest>> Take(const std::wstring& path, const Wait& wait);

    // Entries the worker may hold ready before the page takes them: enough
    // that it never waits while the page fills its box (a few MB at most).
    static constexpr size_t kAhead = 16384;
    // A waiting page is woken once this many entries are ready (or the walk
    // ended): setting an event is a trip to the system, too dear per file.
    static constexpr size_t kWakeBatch = 16;

  private:
    struct Done {
        std::wstring path;
        std::optional<MD5Digest> digest;
    };
    void Run(const std::wstring& folder, const std::wstring& wildcard, bool recursive);

    std::mutex mutex_;
    std::condition_variable room_; // the page took entries, or the walk must stop
    std::deque<Done> ready_;
    bool finished_ = false; // the worker listed its last file
    bool pageWaiting_ = false;
    DigestControl control_; // cancel: stop the walk, also within a long file
    ui::KernelHandle news_; // auto-reset: entries are ready, or the walk ended
    std::thread worker_;
};
