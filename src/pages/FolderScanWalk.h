// The listing order of a folder scan, apart from any window: the files of a
// folder that match the wildcard, then each visible subfolder in turn, each
// one complete before the next.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

struct FolderScanHooks {
    // Called on entering every folder, before the stop test.
    std::function<void()> enteringFolder;
    // Tested before each file and each subfolder entry; false stops every level.
    std::function<bool()> keepGoing;
    // Keeps the window responsive between steps.
    std::function<void()> pump;
    // One matching file; dir ends with a backslash and is the folder as given
    // (never carrying the long-path prefix).
    std::function<void(const std::wstring& dir, const WIN32_FIND_DATAW& entry)> file;
    // A folder whose listing failed for a reason other than "no such files"
    // (access denied, gone, a device error); dir ends with a backslash. Its
    // subfolders, if any, are not entered.
    std::function<void(const std::wstring& dir)> unlistable;
};

// Walks folder. A folder that cannot be listed is handed to `unlistable`,
// once. Hidden or system subfolders are never entered; hidden and system
// files are listed.
// The wildcard is one platform pattern, handed down unchanged.
void WalkFolder(const std::wstring& folder, const std::wstring& wildcard, bool recursive,
                const FolderScanHooks& hooks);

// folder with a backslash appended unless it already ends with one.
std::wstring FolderWithBackslash(const std::wstring& folder);
