// Lists as GNU's tools read them: the form decided by the first checksum
// line, UTF-16 lists, OpenSSL's tags, names shown on one line, and the
// names Windows would change on opening.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pages/ChecksumList.h"

namespace {

// Gives the hex text of the digest of the bytes, so each list line is built with a digest known to
// match.
std::string Hex(DigestAlgorithm a, const std::string& bytes) {
    return DigestToHex(DigestOfBuffer(a, bytes.data(), bytes.size()));
}

// Feeds the bytes in slices of piece bytes, the last possibly shorter, and calls Finish after all
// of them. This lets a test show that splitting a line, a line end or a multi-byte character
// across Feed calls changes nothing.
ChecksumListReader Read(const std::string& bytes, size_t piece) {
    ChecksumListReader reader;
    for (size_t i = 0; i < bytes.size(); i += piece)
        reader.Feed(std::string_view(bytes).substr(i, piece));
    reader.Finish();
    return reader;
}

// Gives the names of the accepted entries in list order; improper lines leave no entry.
std::vector<std::wstring> Names(const ChecksumListReader& reader) {
    std::vector<std::wstring> names;
    for (const ChecksumListEntry& entry : reader.Entries())
        names.push_back(entry.name);
    return names;
}

// The first line that parses as a plain checksum line fixes the form for all later lines. After a
// one-blank line, everything after that blank is the name, so "  b" gives " b" and " *c" gives
// "*c". After a two-blank line, a single-blank line is improper, while " *c" still reads as the
// marked name c. Improper lines and tagged lines leave the form undecided, and an escaped
// one-blank line decides it like an unescaped one.
TEST(ChecksumListForm, TheFirstChecksumLineDecides) {
    const std::string md5 = Hex(DigestAlgorithm::MD5, "a");
    const std::string sha1 = Hex(DigestAlgorithm::SHA1, "a");
    struct Case {
        const char* what;
        std::string list;
        std::vector<std::wstring> names;
        uint64_t improper;
    } cases[] = {
        {"one blank: a name may start with a blank or '*'",
         md5 + " a\n" + md5 + "  b\n" + md5 + " *c\n",
         {L"a", L" b", L"*c"},
         0},
        {"two columns: a one-blank line is no checksum line",
         md5 + "  a\n" + md5 + " b\n" + md5 + " *c\n",
         {L"a", L"c"},
         1},
        {"a line that is no checksum line decides nothing",
         "zzz b\n" + md5 + "  \n" + md5 + " a\n" + md5 + "  b\n",
         {L"a", L" b"},
         2},
        {"tagged lines decide nothing",
         "SHA1 (t) = " + sha1 + "\n" + md5 + " a\n" + md5 + "  b\n",
         {L"t", L"a", L" b"},
         0},
        {"escaped one-blank line", "\\" + md5 + " x\\\\y\n" + md5 + "  z\n", {L"x\\y", L" z"}, 0},
    };
    for (const Case& c : cases) {
        // Each list is read byte by byte, in threes and whole, so the form decision must hold for
        // any split.
        for (const size_t piece : {size_t(1), size_t(3), c.list.size()}) {
            const ChecksumListReader r = Read(c.list, piece);
            EXPECT_EQ(Names(r), c.names) << c.what << ", pieces of " << piece;
            EXPECT_EQ(r.ImproperLines(), c.improper) << c.what << ", pieces of " << piece;
        }
    }
    // A list's first line on its own is read in the form it shows.
    ChecksumListForm form = ChecksumListForm::Undecided;
    ASSERT_TRUE(ParseChecksumLine(md5 + " *x", form));
    EXPECT_EQ(form, ChecksumListForm::Marked);
    // The reset makes the second line be judged on its own, not in the Marked form set by the
    // first call.
    form = ChecksumListForm::Undecided;
    ASSERT_TRUE(ParseChecksumLine(md5 + " x", form));
    EXPECT_EQ(form, ChecksumListForm::OneBlank);
}

// Writes each wchar_t as one 16-bit unit after the byte-order mark FF FE (little endian) or FE FF
// (big endian). Only the low 16 bits are written, so characters above U+FFFF must already be given
// as surrogate pairs.
std::string Utf16(const std::wstring& text, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const wchar_t c : text) {
        const char high = char((uint32_t(c) >> 8) & 0xFF), low = char(uint32_t(c) & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}

// The list holds a comment, a marked line, a tagged SHA256 line whose name has a surrogate pair,
// one improper line and a last line with no line end. The six counted lines show that the comment
// counts as a line but not as improper.
TEST(ChecksumListReader, ListsSavedAsUtf16AreRead) {
    const std::wstring md5(L"0cc175b9c0f1b6a831c399e269772661"); // of "a"
    const std::wstring sha256(L"ca978112ca1bbdcafac231b39a23dc4da786eff8147c4e72b9807785afee48bb");
    const std::wstring list =
        md5 + L"  plain.txt\r\n" + L"# comment\r\n" + md5 + L" *\u00e4rger \u65e5\u672c.txt\r\n" +
        L"SHA256 (smile \xD83D\xDE00) = " + sha256 + L"\r\n" + L"no line\r\n" + md5 + L"  last";
    const std::vector<std::wstring> names = {L"plain.txt", L"\u00e4rger \u65e5\u672c.txt",
                                             L"smile \xD83D\xDE00", L"last"};
    for (const bool bigEndian : {false, true}) {
        const std::string bytes = Utf16(list, bigEndian);
        // Pieces of 1, 3 and 5 bytes cut code units, and the mark itself, between Feed calls.
        for (const size_t piece : {size_t(1), size_t(2), size_t(3), size_t(5), bytes.size()}) {
            const ChecksumListReader r = Read(bytes, piece);
            SCOPED_TRACE((bigEndian ? "big endian, pieces of " : "little endian, pieces of ") +
                         std::to_string(piece));
            EXPECT_EQ(Names(r), names);
            EXPECT_EQ(r.ImproperLines(), 1u);
            EXPECT_EQ(r.Lines(), 6u);
            ASSERT_EQ(r.Entries().size(), 4u);
            EXPECT_EQ(r.Entries()[2].expected.algorithm, DigestAlgorithm::SHA256);
        }
    }
    // A surrogate without its partner is no character: the name gets U+FFFD.
    const ChecksumListReader lone = Read(Utf16(md5 + L"  x\xD800y", false), 1);
    EXPECT_EQ(Names(lone), std::vector<std::wstring>{L"x\uFFFDy"});
    // Without a byte-order mark the zero bytes make every line improper.
    std::string unmarked = Utf16(md5 + L"  x\n", false).substr(2);
    EXPECT_EQ(Read(unmarked, 4).Entries().size(), 0u);
}

// OpenSSL puts no blank before the parenthesised name and writes "= " after it, with SHA2- names
// for the SHA-2 family. The last two lines pair a tag with a digest of another length and count as
// the two improper lines.
TEST(ChecksumListLines, OpenSslTags) {
    const std::string md5 = Hex(DigestAlgorithm::MD5, "a");
    const std::string sha1 = Hex(DigestAlgorithm::SHA1, "a");
    const std::string sha256 = Hex(DigestAlgorithm::SHA256, "a");
    const std::string sha512 = Hex(DigestAlgorithm::SHA512, "a");
    // As "openssl dgst" 3 writes them, and one list of them all.
    const std::string list = "SHA2-256(a.txt)= " + sha256 + "\n" + "SHA2-512(b c.txt)= " + sha512 +
                             "\n" + "SHA1(d)= " + sha1 + "\n" + "MD5(e (1))= " + md5 + "\n" +
                             "SHA2-256(f)= " + md5 + "\n" + "SHA2-384(g)= " + sha256 + "\n";
    // Pieces of 7 bytes split tags and digests between Feed calls.
    const ChecksumListReader r = Read(list, 7);
    EXPECT_EQ(Names(r), (std::vector<std::wstring>{L"a.txt", L"b c.txt", L"d", L"e (1)"}));
    EXPECT_EQ(r.ImproperLines(), 2u);
    const DigestAlgorithm algorithms[] = {DigestAlgorithm::SHA256, DigestAlgorithm::SHA512,
                                          DigestAlgorithm::SHA1, DigestAlgorithm::MD5};
    // The bound on i keeps the loop inside algorithms, so if too many entries were read the count
    // check above fails instead of the array being overrun.
    for (size_t i = 0; i < r.Entries().size() && i < 4; ++i)
        EXPECT_EQ(r.Entries()[i].expected, DigestOfBuffer(algorithms[i], "a", 1)) << i;
}

// ListResultName escapes only a name that holds a line end. It then adds a leading backslash,
// doubles each backslash, and writes a newline as \n and a carriage return as \r. Other names keep
// their backslashes, so Windows paths are shown unchanged.
TEST(ChecksumListNames, ShownOnOneLineAsGnuShowsThem) {
    struct Case {
        const wchar_t* name;
        const wchar_t* shown;
    } cases[] = {
        {L"plain.txt", L"plain.txt"},
        {L"dir\\win.txt", L"dir\\win.txt"}, // a Windows path stays as it is
        {L"new\nline", L"\\new\\nline"},
        {L"cr\r", L"\\cr\\r"},
        {L"back\\slash\nand line", L"\\back\\\\slash\\nand line"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListResultName(c.name), c.shown);
    // What is read from an escaped line is shown as it was listed.
    const std::string line = "\\" + Hex(DigestAlgorithm::MD5, "") + "  a\\\\b\\nc\\rd";
    const std::optional<ChecksumListEntry> entry = ParseChecksumLine(line);
    ASSERT_TRUE(entry);
    EXPECT_EQ(ListResultName(entry->name), L"\\a\\\\b\\nc\\rd");
}

TEST(ChecksumListPaths, TrailingBlanksAndDotsKeptThroughTheVerbatimForm) {
    struct Case {
        const wchar_t* path;
        const wchar_t* opened;
    } cases[] = {
        {L"C:\\dl\\a.txt", L"C:\\dl\\a.txt"},
        {L"C:\\dl\\..\\a.txt", L"C:\\dl\\..\\a.txt"}, // Windows resolves it alike
        {L"C:\\dl\\b.", L"\\\\?\\C:\\dl\\b."},
        {L"C:\\dl\\b ", L"\\\\?\\C:\\dl\\b "},
        {L"C:\\dl\\sub.\\x", L"\\\\?\\C:\\dl\\sub.\\x"},
        {L"C:\\dl\\.\\sub\\..\\b.", L"\\\\?\\C:\\dl\\b."},
        {L"C:/dl/b...", L"\\\\?\\C:\\dl\\b..."},
        {L"\\\\server\\share\\b.", L"\\\\?\\UNC\\server\\share\\b."},
        {L"\\\\?\\C:\\dl\\b.", L"\\\\?\\C:\\dl\\b."},
        {L"\\\\.\\pipe\\x.", L"\\\\.\\pipe\\x."},
        {L"relative\\b.", L"relative\\b."}, // not absolute: left alone
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathKeepingTrailingBlanksAndDots(c.path), c.opened) << c.path;
}

// GNU's own reading of a one-blank list with a name that starts with a
// blank, next to a file without it: the same file as ours.
TEST(ChecksumListForm, CoreutilsChecksTheNameWithItsBlank) {
    // mkdtemp replaces the X's in place, so pattern then holds the new folder's name.
    char pattern[] = "/tmp/qs-forms-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    std::ofstream(dir / "a", std::ios::binary) << "A";
    std::ofstream(dir / "b", std::ios::binary) << "other";
    // " b" holds B and "b" holds other, so md5sum reports OK for the second line only if it opens
    // the name with its leading blank.
    std::ofstream(dir / " b", std::ios::binary) << "B";
    const std::string list =
        Hex(DigestAlgorithm::MD5, "A") + " a\n" + Hex(DigestAlgorithm::MD5, "B") + "  b\n";
    std::ofstream(dir / "list", std::ios::binary) << list;
    // md5sum exits with 0 only when every listed file matches.
    const int status = std::system(("cd " + dir.string() + " && md5sum -c list > out").c_str());
    std::ifstream in(dir / "out", std::ios::binary);
    const std::string out((std::istreambuf_iterator<char>(in)), {});
    // The folder is removed before any check runs, so a failing expectation still leaves nothing
    // behind.
    std::filesystem::remove_all(dir);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_EQ(out, "a: OK\n b: OK\n");
    // Our reader, fed byte by byte, must name the same files md5sum checked.
    EXPECT_EQ(Names(Read(list, 1)), (std::vector<std::wstring>{L"a", L" b"}));
}

} // namespace
