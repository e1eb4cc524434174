#include "pages/FolderScanWalk.h"

#include <vector>

#include "ui/Handles.h"

namespace {

HANDLE FindFirst(const std::wstring& pattern, WIN32_FIND_DATAW& entry) {
    // Short names are never shown, so skip them; large fetches cut the number
    // of directory reads in big folders.
    return FindFirstFileExW(ui::LongPath(pattern).c_str(), FindExInfoBasic, &entry,
                            FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
}

bool IsDirectory(const WIN32_FIND_DATAW& e) {
    return (e.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsDotEntry(const WIN32_FIND_DATAW& e) {
    return wcscmp(e.cFileName, L".") == 0 || wcscmp(e.cFileName, L"..") == 0;
}

// "Nothing (more) matches" is an answer; anything else (access denied, a
// folder that went away, a device error) means the listing is incomplete.
bool SearchFailed(DWORD error) {
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_NO_MORE_FILES;
}

// Whether the folder itself can be listed, when a search for the wildcard in
// it failed: that may be the wildcard's fault alone.
bool Listable(const std::wstring& dir) {
    WIN32_FIND_DATAW entry;
    ui::FindHandle search(FindFirst(dir + L"*", entry));
    return search || !SearchFailed(GetLastError());
}

enum class Listing { complete, stopped, failed };

// The files pass of one folder.
Listing ListFiles(const std::wstring& dir, const std::wstring& wildcard,
                  const FolderScanHooks& hooks) {
    WIN32_FIND_DATAW entry;
    ui::FindHandle search(FindFirst(dir + wildcard, entry));
    if (!search) {
        const DWORD error = GetLastError();
        return SearchFailed(error) && !Listable(dir) ? Listing::failed : Listing::complete;
    }
    do {
        if (IsDirectory(entry))
            continue;
        hooks.pump();
        if (!hooks.keepGoing())
            return Listing::stopped;
        hooks.file(dir, entry);
        hooks.pump();
    } while (FindNextFileW(search.get(), &entry));
    return SearchFailed(GetLastError()) ? Listing::failed : Listing::complete;
}

// A folder whose subfolders are being walked. The open searches live on the
// heap rather than the call stack, so a very deep tree cannot overflow it.
struct Level {
    std::wstring dir;
    ui::FindHandle subfolders;
    bool opened = false;
};

} // namespace

std::wstring FolderWithBackslash(const std::wstring& folder) {
    if (!folder.empty() && folder.back() == L'\\')
        return folder;
    return folder + L'\\';
}

void WalkFolder(const std::wstring& folder, const std::wstring& wildcard, bool recursive,
                const FolderScanHooks& hooks) {
    std::vector<Level> levels;
    // Entry into one folder: its files now, its subfolders from the loop below.
    auto enter = [&](const std::wstring& path, bool descend) {
        hooks.enteringFolder();
        if (!hooks.keepGoing())
            return false;
        std::wstring dir = FolderWithBackslash(path);
        switch (ListFiles(dir, wildcard, hooks)) {
        case Listing::stopped:
            return false;
        case Listing::failed:
            hooks.unlistable(dir);
            return true;
        case Listing::complete:
            break;
        }
        if (descend)
            levels.push_back(Level{std::move(dir), ui::FindHandle(), false});
        return true;
    };

    if (!enter(folder, recursive))
        return;
    while (!levels.empty()) {
        Level& top = levels.back();
        WIN32_FIND_DATAW entry;
        bool found;
        if (!top.opened) {
            top.opened = true;
            top.subfolders.reset(FindFirst(top.dir + L"*.*", entry));
            found = static_cast<bool>(top.subfolders);
        } else {
            hooks.pump();
            found = FindNextFileW(top.subfolders.get(), &entry) != FALSE;
        }
        if (!found) {
            // The folder's files were listed, but its subfolders could not be.
            if (SearchFailed(GetLastError()))
                hooks.unlistable(top.dir);
            levels.pop_back();
            continue;
        }
        if (entry.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
            continue;
        if (!hooks.keepGoing())
            return;
        if (IsDirectory(entry) && !IsDotEntry(entry)) {
            const std::wstring sub = top.dir + entry.cFileName; // top may move in enter()
            if (!enter(sub, true))
                return;
        }
    }
}
