/*
 * Builds the fixed list of verbs: one for all files, one for folders and one per checksum-list
 * extension, each with its key, text, icon and command. Also provides helpers that list a verb
 * key's parents and pack them into one '|'-joined note.
 */
#include "shell/ContextMenuVerbs.h"

namespace {

std::wstring Quoted(std::wstring_view text) {
    return L"\"" + std::wstring(text) + L"\"";
}

} // namespace

std::vector<ContextMenuVerb> ContextMenuVerbsFor(std::wstring_view programPath,
                                                 const ContextMenuTexts& texts) {
    // Quoting keeps a path with spaces as one token. For program P the scan command reads "P"
    // /scan "%1", and the checksum verb's empty arguments give "P" "%1".
    const std::wstring program = Quoted(programPath);
    const std::wstring icon = program + L",0";
    std::vector<ContextMenuVerb> verbs;
    auto add = [&](const std::wstring& classKey, const wchar_t* verb, const std::wstring& text,
                   const std::wstring& arguments) {
        verbs.push_back({classKey, classKey + L"\\shell\\" + verb, text, icon,
                         program + L" " + arguments + Quoted(L"%1")});
    };
    add(L"*", L"Quillsum.Checksum", texts.checksum, L"");
    add(L"Directory", L"Quillsum.Scan", texts.scan, L"/scan ");
    for (const wchar_t* extension : {L".md5", L".sha1", L".sha256", L".sha512"})
        add(std::wstring(L"SystemFileAssociations\\") + extension, L"Quillsum.Verify", texts.verify,
            L"/verify ");
    return verbs;
}

std::vector<std::wstring> ParentKeysOf(std::wstring_view verbKey) {
    std::vector<std::wstring> parents;
    // Each backslash yields the prefix before it; a key without one has no parents.
    for (size_t at = verbKey.find(L'\\'); at != std::wstring_view::npos;
         at = verbKey.find(L'\\', at + 1))
        parents.emplace_back(verbKey.substr(0, at));
    return parents;
}

std::wstring JoinKeys(const std::vector<std::wstring>& keys) {
    std::wstring joined;
    for (const std::wstring& key : keys) {
        if (!joined.empty())
            joined += L'|';
        joined += key;
    }
    return joined;
}

std::vector<std::wstring> SplitKeys(std::wstring_view joined) {
    std::vector<std::wstring> keys;
    size_t start = 0;
    // Empty pieces are skipped, so "" gives no keys and "a||b" gives a and b.
    while (start < joined.size()) {
        size_t end = joined.find(L'|', start);
        if (end == std::wstring_view::npos)
            end = joined.size();
        if (end > start)
            keys.emplace_back(joined.substr(start, end - start));
        start = end + 1;
    }
    return keys;
}
