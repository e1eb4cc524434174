// Digests the files of a folder scan ahead of the page, on threads of its
// own: while the user-interface thread shows one entry, the next files are
// already being opened, read and digested. One thread walks the tree in the
// page's own order and digests the small files itself: for them opening the
// file costs more than the digest, and the system's file calls do not run
// faster side by side. Larger files go to workers, one per core, started
// with the first such file, which digest several at once. None touches a
// window; the page takes each digest by path, in the walk's order, and
// digests a file itself when the walk never listed it (the tree changed
// between the two walks).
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
#include <vector>

#include "digest/DigestPipeline.h"
#include "ui/Handles.h"

class ScanDigestPrefetch {
  public:
    ScanDigestPrefetch(std::wstring folder, std::wstring wildcard, bool recursive,
                       DigestSet algorithms);
    // Stops the walk and the workers (a long file within one block) and
    // waits for them.
    ~ScanDigestPrefetch();
    ScanDigestPrefetch(const ScanDigestPrefetch&) = delete;
    ScanDigestPrefetch& operator=(const ScanDigestPrefetch&) = delete;

    // Stops the walk and the workers now (a long file within one block);
    // Take answers nothing from then on.
    void Cancel();

    // The digests of path (empty when the file could not be read), once a
    // worker has them; nothing when the walk will not list that file. While
    // waiting it calls wait(event, waitedMs) again and again: the event is set
    // when entries are ready, and wait should return on it, on a message, or
    // after a few milliseconds.
    using Wait = std::function<void(HANDLE event, uint64_t waitedMs)>;
    std::optional<std::optional<DigestResults>> Take(const std::wstring& path, const Wait& wait);

    // Entries the walk may list ahead of the page: enough that the workers
    // never wait while the page fills its box (a few MB at most).
    static constexpr size_t kAhead = 16384;
    // A waiting page is woken once this many entries in a row are ready (or
    // all are): setting an event is a trip to the system, too dear per file.
    static constexpr size_t kWakeBatch = 16;
    // Files from this size on go to the workers.
    static constexpr uint64_t kWorkerBytes = 256 << 10;

  private:
    struct Entry {
        std::wstring path;
        std::optional<DigestResults> digests;
        bool ready = false;
        bool failed = false; // the worker could not finish: the page digests it
    };
    void Walk(const std::wstring& folder, const std::wstring& wildcard, bool recursive);
    void Digest();
    // The digests of one file, as a worker or the walk makes them.
    void DigestInto(Entry& entry, const std::wstring& path);
    // Starts the workers with the first file for them; false when not even
    // one could be started.
    bool HaveWorkers();
    // Entries from the front that are ready; wakes a waiting page when
    // enough are.
    void CountReady();

    const DigestSet algorithms_;
    std::mutex mutex_;
    std::condition_variable room_;    // the page took entries, or everything must stop
    std::condition_variable listed_;  // a file to digest, the walk ended, or stop
    std::deque<Entry> entries_;       // listed, in the walk's order, not yet taken
    uint64_t firstNumber_ = 0;        // the walk's number of entries_.front()
    std::deque<uint64_t> forWorkers_; // the walk's numbers of the files left to the workers
    size_t readyInFront_ = 0;         // entries from the front, all ready
    unsigned idleWorkers_ = 0;
    bool walked_ = false; // the walk listed its last file
    bool pageWaiting_ = false;
    DigestControl control_; // cancel: stop the walk and the workers, also within a long file
    ui::KernelHandle news_; // auto-reset: entries are ready, or the walk ended
    std::vector<std::thread> workers_; // made by the walk, joined after it
    std::thread walker_;
};
