// Folder Scan page: the scan into the result box and the folder browser.
#pragma once

#include <shlobj.h>
#include <windows.h>

#include <string>

class TMemoLines;

// Appends one entry per matching file to results, depth first. Runs on the
// user-interface thread and pumps its messages between files, so Stop and the
// other handlers run meanwhile; it reads the name and publisher options and
// sets the status line through Form1. Returns when done or when ScanRunning
// is cleared.
void ScanFolder(const std::wstring& folder, const std::wstring& wildcard, bool recursive,
                TMemoLines& results);

// The file-system path of a shell item, whole at any length (empty when the
// item is no file-system folder or file).
std::wstring FileSystemPathOfItem(const ITEMIDLIST* item);

// The system folder browser, owned by the application window; the chosen
// folder's path (of any length), or empty text when cancelled.
std::wstring BrowseForFolder(const std::wstring& title, UINT flags);
