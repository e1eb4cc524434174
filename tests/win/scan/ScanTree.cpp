/*
 * Walks the expected tree and the flat listing together. Consume takes each folder's files as one
 * block, then lets the next listed entry choose which pending subfolder to recurse into, so the
 * order the platform lists a folder in never matters.
 */
#include "ScanTree.h"

namespace scantest {

namespace {

// Counts files in the whole subtree. A subfolder with none lists nothing, so it is left out of the
// matching.
size_t CountEntries(const Expected& e) {
    size_t n = e.files.size();
    for (const auto& s : e.subfolders)
        n += CountEntries(s);
    return n;
}

bool Consume(const Expected& folder, const std::vector<std::wstring>& listed, size_t& pos,
             std::wstring& why) {
    // Taking exactly files.size() entries into a set accepts any order. A duplicate or foreign
    // entry makes the sets differ.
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

std::wstring DepthFirstMismatch(const Expected& tree, const std::vector<std::wstring>& listed) {
    size_t pos = 0;
    std::wstring why;
    if (!Consume(tree, listed, pos, why))
        return why;
    // Entries left once the whole tree is consumed are extra.
    if (pos != listed.size())
        return L"extra entry '" + listed[pos] + L"'";
    return L"";
}

} // namespace scantest
