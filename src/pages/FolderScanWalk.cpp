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

// The files pass of one folder; false when the scan was stopped.
bool ListFiles(const std::wstring& dir, const std::wstring& wildcard,
               const FolderScanHooks& hooks) {
    WIN32_FIND_DATAW entry;
    ui::FindHandle search(FindFirst(dir + wildcard, entry));
    if (!search)
        return true;
    do {
        if (IsDirectory(entry))
            continue;
        hooks.pump();
        if (!hooks.keepGoing())
            return false;
        hooks.file(dir, entry);
        hooks.pump();
    } while (FindNextFileW(search.get(), &entry));
    return true;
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
        if (!ListFiles(dir, wildcard, hooks))
            return false;
        if (descend)
            levels.push_back(Level{std::move(dir), ui::FindHandle(), false});
        return true;
    };

    if (!enter(folder, recursive))
        return;
    while (!levels.empty()) {
        Level& top = levels.back();
        WIN32_FIND_DATAW entry;
        if (!top.opened) {
            top.opened = true;
            top.subfolders.reset(FindFirst(top.dir + L"*.*", entry));
            if (!top.subfolders) {
                levels.pop_back();
                continue;
            }
        } else {
            hooks.pump();
            if (!FindNextFileW(top.subfolders.get(), &entry)) {
                levels.pop_back();
                continue;
            }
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
