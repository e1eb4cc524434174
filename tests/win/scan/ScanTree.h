// A check that a listing is depth first without relying on the order the
// platform lists a folder in.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace scantest {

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
