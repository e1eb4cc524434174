/*
 * Makes a uniquely named folder in the system temp folder and removes it, with everything below
 * it, when the TempDir is destroyed. Folder and File build paths inside it and create each missing
 * folder one level at a time. Every path handed to the file functions goes through ui::LongPath.
 */
#include "TempDir.h"

#include <windows.h>

#include "ui/Handles.h"

namespace testsupport {

namespace {

// Works depth first: a folder's entries are removed before the folder itself, because
// RemoveDirectoryW removes only empty folders.
void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    ui::FindHandle find(FindFirstFileW(ui::LongPath(folder + L"\\*").c_str(), &data));
    if (find) {
        do {
            const std::wstring name = data.cFileName;
            // Skipping these entries keeps the recursion from descending into the folder itself or
            // its parent.
            if (name == L"." || name == L"..")
                continue;
            const std::wstring full = folder + L"\\" + name;
            // Clears read-only and other attributes first, because DeleteFileW fails on a
            // read-only file.
            SetFileAttributesW(ui::LongPath(full).c_str(), FILE_ATTRIBUTE_NORMAL);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(full);
            else
                DeleteFileW(ui::LongPath(full).c_str());
        } while (FindNextFileW(find.get(), &data));
    }
    // Closes the search first, so the search no longer holds the folder open when it is removed.
    find.reset();
    RemoveDirectoryW(ui::LongPath(folder).c_str());
}

} // namespace

TempDir::TempDir() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    std::wstring root = base;
    // GetTempPathW ends with a backslash; stripping it leaves path_ without one, so Path(name)
    // joins with exactly one.
    while (!root.empty() && root.back() == L'\\')
        root.pop_back();
    // The counter is shared by every TempDir in the process. With process id 1234 the names are
    // qtest1234_1, qtest1234_2 and so on, and a name that already exists is skipped for the next
    // number.
    static int counter = 0;
    for (;;) {
        path_ = root + L"\\qtest" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                std::to_wstring(++counter);
        if (CreateDirectoryW(path_.c_str(), nullptr))
            break;
    }
}

TempDir::~TempDir() {
    RemoveTree(path_);
}

std::wstring TempDir::Folder(const std::wstring& name) const {
    std::wstring p = path_;
    size_t start = 0;
    for (;;) {
        // For "sub\\deeper" this makes path_\sub, then path_\sub\deeper. Empty parts from doubled
        // or leading backslashes are skipped, and folders that already exist are left as they are.
        const size_t end = name.find(L'\\', start);
        const std::wstring part = name.substr(start, end - start);
        if (!part.empty()) {
            p += L"\\" + part;
            CreateDirectoryW(ui::LongPath(p).c_str(), nullptr);
        }
        if (end == std::wstring::npos)
            return p;
        start = end + 1;
    }
}

std::wstring TempDir::File(const std::wstring& name, const std::string& content) const {
    // For "sub\\a.txt" this first makes the folder "sub".
    const size_t cut = name.rfind(L'\\');
    if (cut != std::wstring::npos)
        Folder(name.substr(0, cut));
    const std::wstring full = Path(name);
    // CREATE_ALWAYS truncates an existing file, so empty content leaves a file of zero length.
    ui::FileHandle file(CreateFileW(ui::LongPath(full).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (file && !content.empty())
        WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written,
                  nullptr);
    return full;
}

} // namespace testsupport
