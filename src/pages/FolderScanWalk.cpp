#include "pages/FolderScanWalk.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/FileSystemRedirection.h"
#include "ui/Handles.h"

namespace {

HANDLE FindFirst(const std::wstring& pattern, WIN32_FIND_DATAW& entry) {
    // Short names are never shown, so skip them; large fetches cut the number
    // of directory reads in big folders.
    platform::FileSystemRedirectionOff named;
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

// Which folder a path reaches, whatever way it goes: two paths with the
// same identity are the same folder, one of them through a link.
struct FolderIdentity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
    bool operator==(const FolderIdentity&) const = default;
};

std::optional<FolderIdentity> IdentityOf(const std::wstring& dir) {
    platform::FileSystemRedirectionOff named;
    ui::FileHandle folder(CreateFileW(ui::LongPath(dir).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!folder || !GetFileInformationByHandle(folder.get(), &info))
        return std::nullopt;
    return FolderIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// A folder whose subfolders are being walked. The open searches live on the
// heap rather than the call stack, so a very deep tree cannot overflow it.
struct Level {
    std::wstring dir;
    ui::FindHandle subfolders;
    bool opened = false;
    std::optional<FolderIdentity> identity; // unknown when it could not be asked
};

// A symbolic link, a junction or a mount point: a reparse point that names
// another place (the tag's name-surrogate bit). Other reparse points, such
// as a cloud folder's placeholders, hold their own content.
bool IsFolderLink(const WIN32_FIND_DATAW& entry) {
    constexpr DWORD kNameSurrogate = 0x20000000;
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
           (entry.dwReserved0 & kNameSurrogate);
}

// A link to a folder on the path being walked would list that folder again
// and again, without end. Links, junctions and mount points are not entered
// (as find and hashdeep do); a link that does not say what it is (Wine shows
// a Unix link as a plain folder) is caught by the identity of where it leads.
bool LeadsBack(const WIN32_FIND_DATAW& entry, const std::optional<FolderIdentity>& identity,
               const std::vector<Level>& levels) {
    if (IsFolderLink(entry))
        return true;
    return identity && std::any_of(levels.begin(), levels.end(),
                                   [&](const Level& level) { return level.identity == identity; });
}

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
    auto enter = [&](const std::wstring& path, bool descend,
                     std::optional<FolderIdentity> identity) {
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
            levels.push_back(Level{std::move(dir), ui::FindHandle(), false, identity});
        return true;
    };

    if (!enter(folder, recursive,
               recursive ? IdentityOf(FolderWithBackslash(folder)) : std::nullopt))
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
            std::optional<FolderIdentity> identity;
            if (!IsFolderLink(entry))
                identity = IdentityOf(FolderWithBackslash(sub));
            if (LeadsBack(entry, identity, levels))
                continue;
            if (!enter(sub, true, identity))
                return;
        }
    }
}
