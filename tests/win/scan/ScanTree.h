// A temporary folder tree for the scan tests, and a check that a listing is
// depth first without relying on the order the platform lists a folder in.
#pragma once

#include <windows.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace scantest {

class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::wstring& Root() const { return root_; } // no trailing backslash
    // rel uses backslashes; parent folders are created.
    std::wstring File(const std::wstring& rel, const std::string& content, DWORD attributes = 0);
    std::wstring Folder(const std::wstring& rel, DWORD attributes = 0);

private:
    std::wstring root_;
};

// What a folder is expected to list: its files (relative paths) and its
// subfolders in any order.
struct Expected {
    std::wstring rel; // "" for the root
    std::set<std::wstring> files;
    std::vector<Expected> subfolders;
};

// Empty when listed (relative paths, in listing order) is exactly the
// depth-first listing of tree in some platform order; else what is wrong.
std::wstring DepthFirstMismatch(const Expected& tree, const std::vector<std::wstring>& listed);

} // namespace scantest
