/*
 * Checks how a list check is judged and reported. ListFileVerdict decides one entry from its
 * digests and, only when needed, a callback that says whether something is at the path.
 * ListVerdicts does this for each entry, and VerifiedListText turns the verdicts into one line per
 * entry and a counts line. FilesOfList gives the paths to read and the algorithms needed.
 * FilesToReadAgain and ListOfRecordedFiles decide which recorded files must be read again for a
 * list in another algorithm, and write that list.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pages/ChecksumListVerdict.h"

namespace {

DigestValue Of(DigestAlgorithm a, const std::string& bytes) {
    return DigestOfBuffer(a, bytes.data(), bytes.size());
}

// Maps each algorithm given to the digest of its bytes; a file that could not be read has nullopt
// instead.
DigestResults Results(std::initializer_list<std::pair<DigestAlgorithm, std::string>> values) {
    DigestResults results;
    for (const auto& [algorithm, bytes] : values)
        results[algorithm] = Of(algorithm, bytes);
    return results;
}

// Builds one list line in the two-blank form, which ListOfRecordedFiles is expected to write.
std::string Line(DigestAlgorithm a, const std::string& bytes, const std::string& name) {
    return DigestToHex(Of(a, bytes)) + "  " + name + "\n";
}

constexpr auto MD5 = DigestAlgorithm::MD5;
constexpr auto SHA256 = DigestAlgorithm::SHA256;

// When the listed algorithm's digest is present it decides the verdict, and the callback is never
// called. Without it, nothing at the path means Missing and something there means Unreadable.
// Device-namespace paths and reserved device names are Unreadable without calling the callback.
TEST(ListVerdict, ByDigestThenByWhatIsUnderTheName) {
    const ChecksumListEntry entry{Of(SHA256, "abc"), L"a.txt"};
    struct Case {
        const char* what;
        std::optional<DigestResults> digests;
        const wchar_t* path;
        bool there;
        ListVerdict verdict;
        bool asked;
    } cases[] = {
        {"same digest", Results({{SHA256, "abc"}}), L"C:\\l\\a.txt", false, ListVerdict::Ok, false},
        {"other digest", Results({{SHA256, "abd"}}), L"C:\\l\\a.txt", true, ListVerdict::Failed,
         false},
        // Another algorithm's digest of the same bytes is no answer.
        {"listed algorithm not computed", Results({{MD5, "abc"}}), L"C:\\l\\a.txt", false,
         ListVerdict::Missing, true},
        {"not read, nothing there", std::nullopt, L"C:\\l\\a.txt", false, ListVerdict::Missing,
         true},
        {"not read, something there", std::nullopt, L"C:\\l\\a.txt", true, ListVerdict::Unreadable,
         true},
        {"device namespace", std::nullopt, L"\\\\.\\COM1", false, ListVerdict::Unreadable, false},
        {"reserved device name", std::nullopt, L"C:\\l\\CON", false, ListVerdict::Unreadable,
         false},
    };
    for (const Case& c : cases) {
        // asked records whether the callback ran, and the callback also checks that it got the
        // entry's own path.
        bool asked = false;
        const ListVerdict verdict =
            ListFileVerdict(entry, c.digests, c.path, [&](const std::wstring& path) {
                asked = true;
                EXPECT_EQ(path, c.path) << c.what;
                return c.there;
            });
        EXPECT_EQ(verdict, c.verdict) << c.what;
        EXPECT_EQ(asked, c.asked) << c.what;
    }
}

// Entries, paths and digests are paired by index. Each line shows the entry's name, escaped when
// it holds a line end, and ends with CRLF. The counts line puts the OK, failed, missing and
// unreadable counts, 2, 1, 1 and 2, and then the 7 passed in, into %1 to %5.
TEST(ListVerdict, TextHasALinePerEntryInOrderThenTheCounts) {
    const std::vector<ChecksumListEntry> entries = {
        {Of(MD5, "1"), L"one.txt"},      {Of(MD5, "2"), L"two\nlines.txt"},
        {Of(SHA256, "3"), L"sub/three"}, {Of(MD5, "4"), L"four"},
        {Of(MD5, "5"), L"five"},         {Of(MD5, "6"), L"six"},
    };
    const std::vector<std::wstring> paths = {L"C:\\l\\one.txt",    L"C:\\l\\two\nlines.txt",
                                             L"C:\\l\\sub\\three", L"C:\\l\\four",
                                             L"C:\\l\\five",       L"\\\\.\\pipe\\six"};
    const std::vector<std::optional<DigestResults>> digests = {
        Results({{MD5, "1"}}), Results({{MD5, "x"}}), Results({{SHA256, "3"}}),
        std::nullopt,          std::nullopt,          std::nullopt};
    const std::vector<ListVerdict> verdicts = ListVerdicts(
        entries, paths, digests, [](const std::wstring& path) { return path == L"C:\\l\\five"; });
    // Non-English words show that every verdict word comes from the texts passed in.
    const ListVerdictTexts texts{L"gut", L"falsch", L"fehlt", L"unlesbar", L"%1/%2/%3/%4/%5"};
    EXPECT_EQ(VerifiedListText(entries, verdicts, 7, texts), L"one.txt: gut\r\n"
                                                             L"\\two\\nlines.txt: falsch\r\n"
                                                             L"sub/three: gut\r\n"
                                                             L"four: fehlt\r\n"
                                                             L"five: unlesbar\r\n"
                                                             L"six: unlesbar\r\n"
                                                             L"2/1/1/2/7\r\n");
}

TEST(ListVerdict, ListedFilesAreBelowTheListsFolderWithEveryAlgorithmNeeded) {
    const std::vector<ChecksumListEntry> entries = {
        {Of(MD5, "a"), L"sub/a.txt"},
        {Of(SHA256, "b"), L"D:\\other\\b.txt"},
        {Of(MD5, "c"), L"\\root.txt"},
        {Of(MD5, "d"), L"dots."},
    };
    const ListedFiles files = FilesOfList(L"C:\\lists\\sums.md5", entries);
    EXPECT_EQ(files.paths,
              (std::vector<std::wstring>{L"C:\\lists\\sub\\a.txt", L"D:\\other\\b.txt",
                                         L"C:\\root.txt", L"\\\\?\\C:\\lists\\dots."}));
    EXPECT_EQ(files.algorithms, (DigestSet{MD5, SHA256}));
    EXPECT_EQ(FilesOfList(L"sums.md5", {{Of(MD5, "a"), L"a"}}).paths,
              std::vector<std::wstring>{L"a"});
    // The folder keeps its trailing separator and its slash style, and a bare file name gives an
    // empty folder.
    EXPECT_EQ(ListFolderOf(L"C:/x/y.md5"), L"C:/x/");
    EXPECT_EQ(ListFolderOf(L"y.md5"), L"");
}

// Files recorded by a scan or a set: a was read, b could not be, c was read.
// Only MD5 was computed.
std::vector<RecordedFile> Recorded() {
    return {{L"C:\\s\\a", Results({{MD5, "a"}})},
            {L"C:\\s\\b", std::nullopt},
            {L"C:\\s\\sub\\c", Results({{MD5, "c"}})}};
}

// As the case descriptions show, each rule gives the recorded algorithms, the list's algorithm,
// and whether unreadable files are read again. When the list's algorithm was computed, nothing is
// read again and b is left out. Otherwise the new results go to the files read again by position.
// A nullopt result, or a missing one when the vector is shorter, leaves that file out.
TEST(ListReread, EachFileGetsItsOwnDigestReadAgainOrRecorded) {
    const std::vector<RecordedFile> files = Recorded();
    struct Case {
        const char* what;
        ListRereadRule rule;
        std::vector<std::wstring> readAgain;
        std::vector<std::optional<DigestResults>> again;
        std::string bytes;
        uint64_t leftOut;
    } cases[] = {
        {"computed: nothing read again",
         {{MD5}, MD5, false},
         {},
         {},
         Line(MD5, "a", "a") + Line(MD5, "c", "sub/c"),
         1},
        {"computed, unreadable too: still nothing read again",
         {{MD5}, MD5, true},
         {},
         {},
         Line(MD5, "a", "a") + Line(MD5, "c", "sub/c"),
         1},
        // The scan's way: a file it could not read stays out, and the new
        // digests belong to the files that were read, in order.
        {"not computed: the files read before",
         {{MD5}, SHA256, false},
         {L"C:\\s\\a", L"C:\\s\\sub\\c"},
         {Results({{SHA256, "a"}}), Results({{SHA256, "c"}})},
         Line(SHA256, "a", "a") + Line(SHA256, "c", "sub/c"),
         1},
        {"not computed, one fails now",
         {{MD5}, SHA256, false},
         {L"C:\\s\\a", L"C:\\s\\sub\\c"},
         {std::nullopt, Results({{SHA256, "c"}})},
         Line(SHA256, "c", "sub/c"),
         2},
        // The set's way: every file is read again, the unreadable one too.
        {"not computed, unreadable too",
         {{MD5}, SHA256, true},
         {L"C:\\s\\a", L"C:\\s\\b", L"C:\\s\\sub\\c"},
         {Results({{SHA256, "a"}}), Results({{SHA256, "b"}}), Results({{SHA256, "c"}})},
         Line(SHA256, "a", "a") + Line(SHA256, "b", "b") + Line(SHA256, "c", "sub/c"),
         0},
        {"fewer results than files read again",
         {{MD5}, SHA256, true},
         {L"C:\\s\\a", L"C:\\s\\b", L"C:\\s\\sub\\c"},
         {Results({{SHA256, "a"}})},
         Line(SHA256, "a", "a"),
         2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FilesToReadAgain(files, c.rule), c.readAgain) << c.what;
        const WrittenList list = ListOfRecordedFiles(files, L"C:\\s\\", c.rule, c.again);
        EXPECT_EQ(list.bytes, c.bytes) << c.what;
        EXPECT_EQ(list.leftOut, c.leftOut) << c.what;
    }
}

} // namespace
