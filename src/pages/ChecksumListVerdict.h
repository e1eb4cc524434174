// What the pages decide around checksum lists: the verdict for each file a
// list names, and which digest each file of a list to be written gets when
// some were read again. Portable: the Win32 side reads the files and answers
// whether a name is there.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "digest/Digest.h"
#include "pages/ChecksumList.h"

// The folder part of a path with its last separator ("C:\lists\" for
// "C:\lists\a.md5"), empty for a bare name.
std::wstring ListFolderOf(std::wstring_view path);

// The files a list names, in its order, as they are opened (below the list's
// folder unless absolute, trailing blanks and dots kept), and every algorithm
// needed to check them.
struct ListedFiles {
    std::vector<std::wstring> paths;
    DigestSet algorithms;
};
ListedFiles FilesOfList(std::wstring_view listPath, const std::vector<ChecksumListEntry>& entries);

// In the order of ListVerdictCounts and ListVerdictTexts.
enum class ListVerdict : uint8_t { Ok, Failed, Missing, Unreadable };

// Answers whether anything (a folder too) is under a name.
using NameIsThere = std::function<bool(const std::wstring& path)>;

// A listed file's verdict from its digests (nothing when it could not be
// read): OK or FAILED by the listed algorithm's digest. Without one, a file
// that is there but could not be digested is UNREADABLE, not MISSING; a
// device's name is refused unopened, so it is UNREADABLE without asking.
// isThere is asked only for a disk file's name that gave no digest.
ListVerdict ListFileVerdict(const ChecksumListEntry& entry,
                            const std::optional<DigestResults>& digests, const std::wstring& path,
                            const NameIsThere& isThere);

// The verdicts of every entry, paths and digests in the entries' order.
std::vector<ListVerdict> ListVerdicts(const std::vector<ChecksumListEntry>& entries,
                                      const std::vector<std::wstring>& paths,
                                      const std::vector<std::optional<DigestResults>>& digests,
                                      const NameIsThere& isThere);

// The words of the result in the user's language, and the summary line's
// template (see ListSummaryLine).
struct ListVerdictTexts {
    std::wstring ok, failed, missing, unreadable, summary;
};

// The File Hash page's text after a verification: "name: VERDICT" per entry
// in the list's order, then the summary line, each line ending in CR LF.
std::wstring VerifiedListText(const std::vector<ChecksumListEntry>& entries,
                              const std::vector<ListVerdict>& verdicts, uint64_t improperLines,
                              const ListVerdictTexts& texts);

// A file the program digested before, for a list written from it: its path
// and its digests (nothing when it could not be read).
struct RecordedFile {
    std::wstring path;
    std::optional<DigestResults> digests;
};

// Which recorded files are read again for a list of `algorithm`: none when
// their digests of it were computed (`computed` has it); otherwise those
// that were read, and with unreadableToo also those that could not be.
struct ListRereadRule {
    DigestSet computed;
    DigestAlgorithm algorithm;
    bool unreadableToo = false;
    bool ReadAgain(const RecordedFile& file) const {
        return !computed.Has(algorithm) && (file.digests || unreadableToo);
    }
};

// The paths to read again, in the files' order.
std::vector<std::wstring> FilesToReadAgain(const std::vector<RecordedFile>& files,
                                           const ListRereadRule& rule);

// A checksum list's bytes, and how many files it leaves out for want of a
// digest, or because the list's form cannot hold their names (SFV).
struct WrittenList {
    std::string bytes;
    uint64_t leftOut = 0;
    uint64_t unnamed = 0;
};

// The list of the files, names relative to the folder: each file's digest of
// the rule's algorithm from its record, or, for a file read again, from
// `again`, which holds the results of FilesToReadAgain's paths in their
// order (a result missing there leaves that file out).
WrittenList ListOfRecordedFiles(const std::vector<RecordedFile>& files, std::wstring_view folder,
                                const ListRereadRule& rule,
                                const std::vector<std::optional<DigestResults>>& again);
