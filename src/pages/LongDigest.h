// Digests for the File Hash and Compare pages that never freeze the window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "digest/Digest.h"
#include "digest/DigestPipeline.h"

class TStatusBar;

// From this many bytes on a digest takes long enough to be moved off the
// user-interface thread.
inline constexpr uint64_t kLongDigestBytes = 8u << 20;
// More files than this (a checksum list's) always go to the worker: opening
// thousands of files, even only to learn their sizes, would freeze the
// window as surely as reading a large one.
inline constexpr size_t kLongDigestFiles = 64;

// How a file's digest went (read to its end, unreadable, changed while it
// was read), and how many bytes were digested.
struct DigestedFile {
    DigestOutcome outcome = DigestOutcome::Unreadable;
    uint64_t bytes = 0;
};

// The digests of the files for every algorithm of the set, in order (each
// empty when that file could not be read); each file is read once for all of
// them. Below kLongDigestBytes in all, and no more than kLongDigestFiles,
// they are computed right here. Otherwise a worker thread computes them
// while this thread keeps the window alive: it repaints and can be moved,
// the status bar's first panel shows the progress a few times a second (and
// its text again afterwards), input that could start another action is
// refused (keys, clicks in the window, the menu bar, dropped files), and
// Escape or closing the program cancels. Nothing when cancelled, or when
// another such digest is running. With `how`, how each file's went.
std::optional<std::vector<std::optional<DigestResults>>>
DigestFilesKeepingWindowAlive(const std::vector<std::wstring>& paths, DigestSet algorithms,
                              TStatusBar& status, std::vector<DigestedFile>* how = nullptr);

// True while DigestFilesKeepingWindowAlive runs a worker.
bool LongDigestRunning();
