#include "ScanTree.h"

#include <functional>

#include "ui/Handles.h"

namespace scantest {

namespace {

void RemoveTree(const std::wstring& dir) {
    WIN32_FIND_DATAW e;
    ui::FindHandle f(FindFirstFileW(ui::LongPath(dir + L"\\*").c_str(), &e));
    if (f) {
        do {
            std::wstring name = e.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring p = dir + L"\\" + name;
            SetFileAttributesW(ui::LongPath(p).c_str(), FILE_ATTRIBUTE_NORMAL);
            if (e.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(p);
            else
                DeleteFileW(ui::LongPath(p).c_str());
        } while (FindNextFileW(f.get(), &e));
    }
    f.reset();
    RemoveDirectoryW(ui::LongPath(dir).c_str());
}

size_t CountEntries(const Expected& e) {
    size_t n = e.files.size();
    for (const auto& s : e.subfolders)
        n += CountEntries(s);
    return n;
}

bool Consume(const Expected& folder, const std::vector<std::wstring>& listed, size_t& pos,
             std::wstring& why) {
    std::set<std::wstring> files;
    for (size_t i = 0; i < folder.files.size(); ++i, ++pos) {
        if (pos >= listed.size()) {
            why = L"listing ends inside the files of '" + folder.rel + L"'";
            return false;
        }
        files.insert(listed[pos]);
    }
    if (files != folder.files) {
        why = L"the files of '" + folder.rel + L"' are not listed together before its subfolders";
        return false;
    }
    std::vector<const Expected*> pending;
    for (const auto& s : folder.subfolders)
        if (CountEntries(s) > 0)
            pending.push_back(&s);
    while (!pending.empty()) {
        if (pos >= listed.size()) {
            why = L"listing ends before the subfolders of '" + folder.rel + L"'";
            return false;
        }
        auto it = pending.begin();
        for (; it != pending.end(); ++it)
            if (listed[pos].rfind((*it)->rel + L"\\", 0) == 0)
                break;
        if (it == pending.end()) {
            why = L"unexpected entry '" + listed[pos] + L"' in '" + folder.rel + L"'";
            return false;
        }
        const Expected* sub = *it;
        pending.erase(it);
        if (!Consume(*sub, listed, pos, why))
            return false;
    }
    return true;
}

} // namespace

TempTree::TempTree() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    root_ = std::wstring(base) + L"qs_scan_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
            std::to_wstring(GetTickCount());
    CreateDirectoryW(root_.c_str(), nullptr);
}

TempTree::~TempTree() { RemoveTree(root_); }

std::wstring TempTree::Folder(const std::wstring& rel, DWORD attributes) {
    std::wstring p = root_;
    size_t start = 0;
    while (start <= rel.size()) {
        const size_t end = rel.find(L'\\', start);
        p += L"\\" + rel.substr(start, end - start);
        CreateDirectoryW(ui::LongPath(p).c_str(), nullptr);
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    if (attributes)
        SetFileAttributesW(ui::LongPath(p).c_str(), attributes);
    return p;
}

std::wstring TempTree::File(const std::wstring& rel, const std::string& content, DWORD attributes) {
    const size_t cut = rel.rfind(L'\\');
    if (cut != std::wstring::npos)
        Folder(rel.substr(0, cut));
    const std::wstring p = root_ + L"\\" + rel;
    ui::FileHandle h(CreateFileW(ui::LongPath(p).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD n = 0;
    if (h && !content.empty())
        WriteFile(h.get(), content.data(), DWORD(content.size()), &n, nullptr);
    h.reset();
    if (attributes)
        SetFileAttributesW(ui::LongPath(p).c_str(), attributes);
    return p;
}

std::wstring DepthFirstMismatch(const Expected& tree, const std::vector<std::wstring>& listed) {
    size_t pos = 0;
    std::wstring why;
    if (!Consume(tree, listed, pos, why))
        return why;
    if (pos != listed.size())
        return L"extra entry '" + listed[pos] + L"'";
    return L"";
}

} // namespace scantest
