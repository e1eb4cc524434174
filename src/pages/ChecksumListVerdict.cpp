/*
 * Turns a parsed checksum list into the paths to open and the algorithms to compute. It judges
 * each entry from the digests read for those paths, and renders the verdicts as the File Hash
 * page's text. When a list is written from recorded files, FilesToReadAgain picks the paths to
 * digest anew, and ListOfRecordedFiles then consumes their results in that same order. Both must
 * therefore be given the same files and rule.
 */
#include "pages/ChecksumListVerdict.h"

#include "digest/FileNames.h"

std::wstring ListFolderOf(std::wstring_view path) {
    // Both separators count, so "dir/a.md5" gives "dir/". The cut + 1 keeps the separator itself
    // in the result.
    const size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring_view::npos ? std::wstring() : std::wstring(path.substr(0, cut + 1));
}

// Paths and algorithms are filled in the entries' order, and each entry adds its algorithm to the
// set. A list mixing MD5 and SHA-256 lines therefore asks for both.
ListedFiles FilesOfList(std::wstring_view listPath, const std::vector<ChecksumListEntry>& entries) {
    const std::wstring folder = ListFolderOf(listPath);
    ListedFiles files;
    files.paths.reserve(entries.size());
    for (const ChecksumListEntry& entry : entries) {
        files.paths.push_back(PathKeepingTrailingBlanksAndDots(ListedFilePath(folder, entry.name)));
        files.algorithms.Add(entry.expected.algorithm);
    }
    return files;
}

ListVerdict ListFileVerdict(const ChecksumListEntry& entry,
                            const std::optional<DigestResults>& digests, const std::wstring& path,
                            const NameIsThere& isThere) {
    // Having no digests at all and having none of the entry's algorithm both give nothing here,
    // and both fall through to the Missing or Unreadable choice below.
    const std::optional<DigestValue> computed =
        digests ? (*digests)[entry.expected.algorithm] : std::nullopt;
    if (computed)
        return *computed == entry.expected ? ListVerdict::Ok : ListVerdict::Failed;
    // The short-circuit keeps isThere from being called for a name that is not a disk file's.
    return !IsDiskFileName(path) || isThere(path) ? ListVerdict::Unreadable : ListVerdict::Missing;
}

std::vector<ListVerdict> ListVerdicts(const std::vector<ChecksumListEntry>& entries,
                                      const std::vector<std::wstring>& paths,
                                      const std::vector<std::optional<DigestResults>>& digests,
                                      const NameIsThere& isThere) {
    std::vector<ListVerdict> verdicts;
    verdicts.reserve(entries.size());
    // Shorter paths or digests vectors are not overrun. A missing digest counts as unread, and a
    // missing path becomes an empty string. Such an entry comes out Unreadable or Missing,
    // depending on how IsDiskFileName and isThere treat an empty name.
    for (size_t i = 0; i < entries.size(); ++i)
        verdicts.push_back(ListFileVerdict(entries[i],
                                           i < digests.size() ? digests[i] : std::nullopt,
                                           i < paths.size() ? paths[i] : std::wstring(), isThere));
    return verdicts;
}

std::wstring VerifiedListText(const std::vector<ChecksumListEntry>& entries,
                              const std::vector<ListVerdict>& verdicts, uint64_t improperLines,
                              const ListVerdictTexts& texts) {
    ListVerdictCounts counts;
    counts.improper = improperLines;
    std::wstring text;
    // In the order of ListVerdict.
    const std::wstring* const words[] = {&texts.ok, &texts.failed, &texts.missing,
                                         &texts.unreadable};
    // Tallies shares the words' order, so the enum's value indexes both arrays. For example,
    // Missing (2) picks texts.missing and counts.missing.
    uint64_t* const tallies[] = {&counts.ok, &counts.failed, &counts.missing, &counts.unreadable};
    // Stops at the shorter of entries and verdicts, so surplus entries get neither a line nor a
    // count.
    for (size_t i = 0; i < entries.size() && i < verdicts.size(); ++i) {
        const size_t verdict = size_t(verdicts[i]);
        ++*tallies[verdict];
        text += ListResultName(entries[i].name) + L": " + *words[verdict] + L"\r\n";
    }
    // The summary line is appended even when there are no entries, and it still carries
    // improperLines as passed in.
    return text + ListSummaryLine(texts.summary, counts) + L"\r\n";
}

std::vector<std::wstring> FilesToReadAgain(const std::vector<RecordedFile>& files,
                                           const ListRereadRule& rule) {
    std::vector<std::wstring> paths;
    // Uses the same rule and file order that ListOfRecordedFiles uses to step through `again`,
    // which keeps each result paired with its file.
    for (const RecordedFile& file : files)
        if (rule.ReadAgain(file))
            paths.push_back(file.path);
    return paths;
}

WrittenList ListOfRecordedFiles(const std::vector<RecordedFile>& files, std::wstring_view folder,
                                const ListRereadRule& rule,
                                const std::vector<std::optional<DigestResults>>& again) {
    WrittenList list;
    size_t next = 0; // the next result of `again`, in the order the files were read again
    for (const RecordedFile& file : files) {
        std::optional<DigestValue> digest;
        if (rule.ReadAgain(file)) {
            // A missing or failed reread result leaves digest empty, so that file is counted in
            // leftOut.
            if (next < again.size() && again[next])
                digest = (*again[next])[rule.algorithm];
            // Advances for every reread file, whether or not it gave a result, so later results
            // stay paired with their files.
            ++next;
        } else if (file.digests) {
            digest = (*file.digests)[rule.algorithm];
        }
        if (!digest) {
            ++list.leftOut;
            continue;
        }
        const std::string line = ChecksumListLine(*digest, ListRelativeName(folder, file.path));
        // An empty line means the list's form cannot hold this name. It is counted as unnamed and
        // adds nothing to bytes.
        list.unnamed += line.empty();
        list.bytes += line;
    }
    return list;
}
