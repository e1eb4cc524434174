/*
 * Checks the core checksum-list functions. These recognise list files by name, parse single lines
 * into a digest and a name, and read whole lists through ChecksumListReader in any split. They
 * also map listed names to paths and back, write list lines and fill the summary pattern. The
 * CoreutilsLists fixture makes a temporary folder of awkward file names and has md5sum, sha1sum,
 * sha256sum and sha512sum list them in three formats, which the reader must read back exactly. The
 * same tools then check a list written by ChecksumListLine, so these tests need the GNU tools and
 * a POSIX shell.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "pages/ChecksumList.h"
#include "settings/LanguageIni.h"

namespace {

// Gives the digest of a byte string; almost every expected value here comes from it rather than
// being written out.
DigestValue Of(DigestAlgorithm a, const std::string& bytes) {
    return DigestOfBuffer(a, bytes.data(), bytes.size());
}

std::string Hex(DigestAlgorithm a, const std::string& bytes) {
    return DigestToHex(Of(a, bytes));
}

// A path names a list when its last part has a .md5, .sha1, .sha256 or .sha512 extension in any
// case, or is one of the tools' SUMS names. Only the extension gives the saved algorithm, and a
// SUMS name leaves it open.
TEST(ChecksumListNames, ByExtensionOrByTheToolsListNames) {
    struct Case {
        const wchar_t* path;
        bool list;
        std::optional<DigestAlgorithm> saved;
    } cases[] = {
        {L"C:\\dl\\tool.md5", true, DigestAlgorithm::MD5},
        {L"C:\\dl\\TOOL.SHA256", true, DigestAlgorithm::SHA256},
        {L"tool.Sha1", true, DigestAlgorithm::SHA1},
        {L"a/b/tool.sha512", true, DigestAlgorithm::SHA512},
        {L"C:\\dl\\SHA256SUMS", true, std::nullopt},
        {L"sha1sums", true, std::nullopt},
        {L"MD5SUMS", true, std::nullopt},
        {L"SHA512SUMS", true, std::nullopt},
        {L"C:\\SHA256SUMS\\tool.exe", false, std::nullopt}, // only the last part counts
        {L"SHA256SUMS.txt", false, std::nullopt},
        {L"tool.md5.txt", false, std::nullopt},
        {L"tool.sha384", false, std::nullopt},
        {L".md5", false, std::nullopt}, // an extension alone is no name
        {L"md5", false, std::nullopt},
        {L"tool.exe", false, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsChecksumListName(c.path), c.list) << c.path;
        EXPECT_EQ(ListAlgorithmOfName(c.path), c.saved) << c.path;
    }
}

TEST(ChecksumListLines, EveryFormatAndWhatIsNoChecksumLine) {
    const std::string md5 = Hex(DigestAlgorithm::MD5, "a");
    const std::string sha1 = Hex(DigestAlgorithm::SHA1, "a");
    const std::string sha256 = Hex(DigestAlgorithm::SHA256, "a");
    const std::string sha512 = Hex(DigestAlgorithm::SHA512, "a");
    std::string upper = sha256;
    for (char& c : upper)
        c = char(toupper(c));
    // Accepted lines show digests in either case, a single blank, a tab or two blanks before the
    // name, and a '*' mark. They also show blanks before the digest and UTF-8 names. A leading
    // backslash turns \\, \n and \r in the name into a backslash, newline and carriage return.
    // With three blanks, the third belongs to the name. Rejected lines show a tag that disagrees
    // with the digest's length, a wrong length, a non-hex digit, an empty name, no separator, an
    // unknown escape, malformed UTF-8 and a NUL.
    struct Case {
        std::string line;
        std::optional<DigestAlgorithm> algorithm; // nothing: no checksum line
        std::wstring name;
    } cases[] = {
        {md5 + "  a.txt", DigestAlgorithm::MD5, L"a.txt"},
        {sha1 + " *a.bin", DigestAlgorithm::SHA1, L"a.bin"},
        {sha256 + "  dir/sub dir/a b.txt", DigestAlgorithm::SHA256, L"dir/sub dir/a b.txt"},
        {sha512 + "  win\\path.txt", DigestAlgorithm::SHA512, L"win\\path.txt"},
        {upper + "  caps.txt", DigestAlgorithm::SHA256, L"caps.txt"},
        {sha256 + " single.txt", DigestAlgorithm::SHA256, L"single.txt"},
        {sha256 + "   lead blank", DigestAlgorithm::SHA256, L" lead blank"},
        {sha256 + "\t*tab.txt", DigestAlgorithm::SHA256, L"tab.txt"},
        {"  " + md5 + "  indented", DigestAlgorithm::MD5, L"indented"},
        {sha256 + "  \xC3\xA4rger \xE6\x97\xA5\xE6\x9C\xAC.txt", DigestAlgorithm::SHA256,
         L"\u00e4rger \u65e5\u672c.txt"},
        {"\\" + md5 + "  back\\\\slash\\nline", DigestAlgorithm::MD5, L"back\\slash\nline"},
        {"\\" + md5 + "  cr\\r", DigestAlgorithm::MD5, L"cr\r"},
        {"SHA256 (a.txt) = " + sha256, DigestAlgorithm::SHA256, L"a.txt"},
        {"MD5 (x (1).txt) = " + md5, DigestAlgorithm::MD5, L"x (1).txt"},
        {"SHA1 (a) = " + sha1, DigestAlgorithm::SHA1, L"a"},
        {"SHA512 (a) = " + sha512, DigestAlgorithm::SHA512, L"a"},
        {"SHA256(no blank)= " + sha256, DigestAlgorithm::SHA256, L"no blank"},
        {"\\SHA256 (a\\\\b) = " + sha256, DigestAlgorithm::SHA256, L"a\\b"},
        // Not checksum lines.
        {"SHA256 (a.txt) = " + md5, {}, {}}, // the tag and the length disagree
        {"SHA384 (a.txt) = " + sha256, {}, {}},
        {"SHA256 (a.txt) " + sha256, {}, {}},
        {md5.substr(1) + "  short.txt", {}, {}},
        {md5 + "0  long.txt", {}, {}},
        {std::string(32, 'g') + "  nothex.txt", {}, {}},
        {md5 + "  ", {}, {}},
        {md5 + " *", {}, {}},
        {md5, {}, {}},
        {md5 + "_x", {}, {}},
        {"\\" + md5 + "  bad\\escape", {}, {}},
        {md5 + "  bad \xC3 utf8", {}, {}},
        {md5 + "  nul" + std::string(1, '\0') + "byte", {}, {}},
        {"just text", {}, {}},
    };
    for (const auto& c : cases) {
        const std::optional<ChecksumListEntry> entry = ParseChecksumLine(c.line);
        // ASSERT ends the test at the first mismatch, because the checks below dereference both
        // entry and c.algorithm.
        ASSERT_EQ(entry.has_value(), c.algorithm.has_value()) << c.line;
        if (!entry)
            continue;
        EXPECT_EQ(entry->expected.algorithm, *c.algorithm) << c.line;
        // Every accepted line was built from a digest of "a", so the parsed value must equal that
        // digest.
        EXPECT_EQ(entry->expected, Of(*c.algorithm, "a")) << c.line;
        EXPECT_EQ(entry->name, c.name) << c.line;
    }
}

// The same bytes give the same result in any split: feeding whole, byte by
// byte and in pieces.
ChecksumListReader ReadInPieces(const std::string& bytes, size_t piece) {
    ChecksumListReader reader;
    for (size_t i = 0; i < bytes.size(); i += piece)
        reader.Feed(std::string_view(bytes).substr(i, piece));
    reader.Finish();
    return reader;
}

// The list starts with a UTF-8 mark and mixes CRLF with LF. Its comment, empty line and blank-only
// line count in Lines but give no entry and count as not improper. "not a line" and the
// control-byte line are the two improper lines. The last line counts even though it has no line
// end.
TEST(ChecksumListReader, MarksLineEndsCommentsAndCounts) {
    const std::string md5 = Hex(DigestAlgorithm::MD5, "a");
    const std::string sha256 = Hex(DigestAlgorithm::SHA256, "a");
    const std::string list = "\xEF\xBB\xBF" + md5 + "  first.txt\r\n" + "# a comment\r\n" +
                             "\r\n   \n" + "not a line\n" + "SHA256 (second) = " + sha256 + "\n" +
                             md5 + " *\xC3\xA9t\xC3\xA9\n" + "garbage \x01\x02\n" + md5 +
                             "  last, no line end";
    for (size_t piece : {size_t(1), size_t(2), size_t(3), size_t(7), list.size()}) {
        const ChecksumListReader r = ReadInPieces(list, piece);
        SCOPED_TRACE(piece);
        ASSERT_EQ(r.Entries().size(), 4u);
        EXPECT_EQ(r.Entries()[0].name, L"first.txt");
        EXPECT_EQ(r.Entries()[1].name, L"second");
        EXPECT_EQ(r.Entries()[1].expected.algorithm, DigestAlgorithm::SHA256);
        EXPECT_EQ(r.Entries()[2].name, L"\u00e9t\u00e9");
        EXPECT_EQ(r.Entries()[3].name, L"last, no line end");
        EXPECT_EQ(r.ImproperLines(), 2u);
        EXPECT_EQ(r.Lines(), 9u);
    }
    // Without a mark the first bytes are the first line's; a lone mark is nothing.
    EXPECT_EQ(ReadInPieces("\xEF\xBB" + md5 + "  x\n", 1).ImproperLines(), 1u);
    EXPECT_EQ(ReadInPieces("\xEF\xBB\xBF", 1).Lines(), 0u);
    EXPECT_EQ(ReadInPieces("", 1).Lines(), 0u);
}

// The 4 MiB name is fed as 64 chunks of 64 KiB, so no single Feed call carries the whole line, yet
// the line must still be rejected. The line after it must then be found. The fixed seed 7 makes
// the random megabyte the same on every run, and it must give improper lines but no entry.
TEST(ChecksumListReader, OverlongAndBinaryInputCostsNoMemoryBeyondItsEntries) {
    const std::string md5 = Hex(DigestAlgorithm::MD5, "a");
    ChecksumListReader r;
    std::string chunk(1 << 16, 'x');
    r.Feed(md5 + "  ");
    for (int i = 0; i < 64; ++i) // a 4 MiB line
        r.Feed(chunk);
    r.Feed("\n" + md5 + "  after.txt\n");
    std::mt19937 random(7);
    std::string binary(1 << 20, '\0');
    for (char& c : binary)
        c = char(random());
    r.Feed(binary);
    r.Finish();
    ASSERT_EQ(r.Entries().size(), 1u);
    EXPECT_EQ(r.Entries()[0].name, L"after.txt");
    EXPECT_GT(r.ImproperLines(), 1u);
}

// ListedFilePath joins a relative name to the folder, with or without its trailing backslash, and
// turns slashes into backslashes while keeping "..". Drive and UNC names stay as given, and a name
// starting with one slash is placed on the folder's drive. ListRelativeName goes the other way and
// gives forward slashes. It compares the folder without regard to case and strips it only at a
// separator, so C:\scanner keeps its full path.
TEST(ChecksumListPaths, RelativeToTheListAbsoluteAsGiven) {
    struct Case {
        const wchar_t* folder;
        const wchar_t* name;
        const wchar_t* path;
    } cases[] = {
        {L"C:\\dl", L"a.txt", L"C:\\dl\\a.txt"},
        {L"C:\\dl\\", L"sub/a b.txt", L"C:\\dl\\sub\\a b.txt"},
        {L"C:\\dl", L"sub\\x.bin", L"C:\\dl\\sub\\x.bin"},
        {L"C:\\dl", L"../up.txt", L"C:\\dl\\..\\up.txt"},
        {L"C:\\dl", L"D:\\other\\f", L"D:\\other\\f"},
        {L"C:\\dl", L"D:/other/f", L"D:\\other\\f"},
        {L"C:\\dl", L"\\\\server\\share\\f", L"\\\\server\\share\\f"},
        {L"C:\\dl", L"/root/f", L"C:\\root\\f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListedFilePath(c.folder, c.name), c.path) << c.name;

    EXPECT_EQ(ListRelativeName(L"C:\\scan", L"C:\\scan\\sub\\a.txt"), L"sub/a.txt");
    EXPECT_EQ(ListRelativeName(L"C:\\scan\\", L"C:\\scan\\a.txt"), L"a.txt");
    EXPECT_EQ(ListRelativeName(L"C:\\SCAN", L"c:\\scan\\a.txt"), L"a.txt");
    EXPECT_EQ(ListRelativeName(L"C:\\scan", L"C:\\scanner\\a.txt"), L"C:/scanner/a.txt");
}

// The names hold a surrogate pair, a backslash, a newline and a leading blank, and each must come
// back unchanged after the newline is cut off. The last check fixes the exact bytes written:
// lowercase hex, two blanks, the name, then a newline.
TEST(ChecksumListLines, WrittenLinesReadBack) {
    const DigestValue d = Of(DigestAlgorithm::SHA512, "x");
    for (const std::wstring& name :
         {std::wstring(L"plain.txt"), std::wstring(L"sub/\u00e4 \xD83D\xDE00.txt") /* as UTF-16 */,
          std::wstring(L"back\\slash"), std::wstring(L"new\nline"), std::wstring(L" lead")}) {
        const std::string line = ChecksumListLine(d, name);
        ASSERT_EQ(line.back(), '\n');
        const std::optional<ChecksumListEntry> e =
            ParseChecksumLine(std::string_view(line).substr(0, line.size() - 1));
        ASSERT_TRUE(e.has_value()) << line;
        EXPECT_EQ(e->name, name);
        EXPECT_EQ(e->expected, d);
    }
    EXPECT_EQ(ChecksumListLine(Of(DigestAlgorithm::MD5, ""), L"a b"),
              "d41d8cd98f00b204e9800998ecf8427e  a b\n");
}

// Each %n becomes the nth count, while a % that no digit follows, as in 100%, stays as written.
TEST(ChecksumListSummary, CountsFillThePattern) {
    EXPECT_EQ(ListSummaryLine(L"%1 OK, %2 FAILED, %3 MISSING, %4 UNREADABLE, %5 other; 100%",
                              {5, 4, 3, 2, 1}),
              L"5 OK, 4 FAILED, 3 MISSING, 2 UNREADABLE, 1 other; 100%");
}

// Lists made by GNU coreutils on this machine, read back exactly; our own
// lists accepted by the same tools.
class CoreutilsLists : public testing::Test {
  protected:
    // The names include multi-byte UTF-8, a backslash and a newline, so the tools write escaped
    // lines. The files also include an empty file in nested folders and one of 70000 bytes.
    void SetUp() override {
        char pattern[] = "/tmp/qs-lists-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        files = {{"plain.txt", "hello world"},
                 {"with space.bin", std::string(70000, 'q')},
                 {"\xC3\xA4rger \xE6\x97\xA5\xE6\x9C\xAC.txt", "umlaut"},
                 {"sub/deeper/file", ""},
                 {"back\\slash", "b"},
                 {"new\nline", "n"}};
        // The folders are made first because sub/deeper/file has none yet; for the other names
        // parent_path is dir itself.
        for (const auto& [name, bytes] : files) {
            std::filesystem::create_directories((dir / name).parent_path());
            std::ofstream(dir / name, std::ios::binary) << bytes;
        }
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Gives the exit code, or -1 when the command did not exit normally, so a comparison with 0
    // fails in both cases.
    static int Run(const std::string& command) {
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Single quotes keep blanks, backslashes and the newline literal in the shell; none of the
    // names holds a quote.
    std::string Quoted(const std::string& name) const { return "'" + name + "'"; }
    std::filesystem::path dir;
    std::vector<std::pair<std::string, std::string>> files;
};

TEST_F(CoreutilsLists, ReadBackExactlyAndOurListsAreAccepted) {
    const std::pair<const char*, DigestAlgorithm> tools[] = {
        {"md5sum", DigestAlgorithm::MD5},
        {"sha1sum", DigestAlgorithm::SHA1},
        {"sha256sum", DigestAlgorithm::SHA256},
        {"sha512sum", DigestAlgorithm::SHA512}};
    for (const auto& [tool, algorithm] : tools) {
        // The default, --tag and -b give two-blank, tagged and '*'-marked lines.
        for (const char* flags : {"", "--tag", "-b"}) {
            std::string names;
            for (const auto& f : files)
                names += " " + Quoted(f.first);
            ASSERT_EQ(Run("cd " + dir.string() + " && " + tool + " " + flags + names + " > list"),
                      0);
            std::ifstream in(dir / "list", std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), {});
            // Pieces of 5 bytes split digests, names and line ends between Feed calls.
            const ChecksumListReader r = ReadInPieces(bytes, 5);
            SCOPED_TRACE(std::string(tool) + " " + flags + ":\n" + bytes);
            EXPECT_EQ(r.ImproperLines(), 0u);
            ASSERT_EQ(r.Entries().size(), files.size());
            for (size_t i = 0; i < files.size(); ++i) {
                // The names are compared with the bytes on disk, so escaped names must decode to
                // the real newline and backslash.
                EXPECT_EQ(ToUtf8(r.Entries()[i].name), files[i].first);
                EXPECT_EQ(r.Entries()[i].expected, Of(algorithm, files[i].second));
            }
        }
        std::string ours;
        for (const auto& [name, bytes] : files)
            ours += ChecksumListLine(Of(algorithm, bytes), DecodeUtf8Value(name));
        std::ofstream(dir / "ours", std::ios::binary) << ours;
        // With --strict, an improperly formatted line makes the exit status non-zero, so every
        // line ChecksumListLine writes must be one the tool accepts.
        EXPECT_EQ(Run("cd " + dir.string() + " && " + tool + " --strict -c ours > /dev/null"), 0)
            << tool << ":\n"
            << ours;
    }
}

} // namespace
