// Folder Scan page: the scan into the result box and the folder browser.
#pragma once

#include <shlobj.h>
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "digest/Digest.h"
#include "pages/ChecksumListVerdict.h"

class TMemoLines;

// How a running scan shares the user-interface thread. Every drain of the
// message queue is a trip to the window system, so the scan drains it once
// per slice of pumpMs rather than after every file (waiting for a digest, it
// drains it as soon as a message comes), and shortly before each batch of
// entries goes into the box; a batch is sized to take about insertMs.
// Entries reach the box at most showMs apart, and its picture is renewed at
// most that often. With pumpMs and showMs at 0 a scan drains the queue and
// shows each entry between any two files, which tests use to act at an exact
// point.
// The status names the files done and the file being read at most every
// progressMs.
struct ScanPacing {
    uint64_t pumpMs = 30;
    uint64_t showMs = 250;
    uint64_t insertMs = 60;
    uint64_t progressMs = 100;
};
extern ScanPacing scanPacing;

// Appends one entry per matching file to results, depth first. Runs on the
// user-interface thread and pumps its messages between files, so Stop and the
// other handlers run meanwhile; it reads the name and publisher options and
// sets the status line through Form1. Returns when done or when ScanRunning
// is cleared.
void ScanFolder(const std::wstring& folder, const std::wstring& wildcard, bool recursive,
                TMemoLines& results);

// What the last scan found, kept for saving it as a checksum list: the
// scanned folder, the algorithms computed and every file listed, in the
// list's order, with its digests (none when it could not be read).
using ScanRecord = RecordedFile;
struct ScanRecords {
    std::wstring folder;
    DigestSet computed;
    std::vector<ScanRecord> files;
};
const ScanRecords& LastScanRecords();

// The file-system path of a shell item, whole at any length (empty when the
// item is no file-system folder or file).
std::wstring FileSystemPathOfItem(const ITEMIDLIST* item);

// The system folder browser, owned by the application window; the chosen
// folder's path (of any length), or empty text when cancelled.
std::wstring BrowseForFolder(const std::wstring& title, UINT flags);
