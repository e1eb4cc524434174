// SFV lists (CRC32) and b3sum's lists (BLAKE3): how a list's name decides
// how its lines are read, the lines themselves, our own lines, and lists
// exchanged with rhash and b3sum on this machine.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pages/ChecksumList.h"
#include "pages/ChecksumListVerdict.h"
#include "settings/LanguageIni.h"

namespace {

// Of digests the bytes with the given algorithm; the tests compare parsed entries against it, so
// an entry's expected value must equal the digest of those same bytes.
DigestValue Of(DigestAlgorithm a, const std::string& bytes) {
    return DigestOfBuffer(a, bytes.data(), bytes.size());
}

// Hex gives the text DigestToHex writes for that digest; the line cases below splice it into list
// lines.
std::string Hex(DigestAlgorithm a, const std::string& bytes) {
    return DigestToHex(Of(a, bytes));
}

// Upper folds each char through toupper, so the hex letters a to f become A to F and the digits
// stay as they are.
std::string Upper(std::string text) {
    for (char& c : text)
        c = char(toupper(c));
    return text;
}

// Read feeds the bytes in slices of piece bytes, so a line or a CRLF pair may be split across Feed
// calls; the last slice may be shorter, e.g. 10 bytes in pieces of 3 go as 3, 3, 3, 1. Finish
// comes after the last Feed; the comment test's last line has no line break and is still read as
// an entry.
ChecksumListReader Read(const std::string& bytes, ChecksumListKind kind, size_t piece) {
    ChecksumListReader reader(kind);
    for (size_t i = 0; i < bytes.size(); i += piece)
        reader.Feed(std::string_view(bytes).substr(i, piece));
    reader.Finish();
    return reader;
}

// Each case must be a list name of the given kind. ListAlgorithmOfName gives the algorithm that an
// extension fixes, and nullopt for B3SUMS, b3sums and SHA256SUMS. Only the last part of the path
// counts: C:\B3SUMS\tool.sha256 is a SHA-256 list.
TEST(ChecksumListKinds, TheNameDecides) {
    struct Case {
        const wchar_t* path;
        ChecksumListKind kind;
        // The algorithm fixed by the name alone; nullopt where the name sets the kind but no
        // algorithm.
        std::optional<DigestAlgorithm> saved;
    } cases[] = {
        {L"C:\\rel\\game.sfv", ChecksumListKind::Sfv, DigestAlgorithm::CRC32},
        {L"GAME.SFV", ChecksumListKind::Sfv, DigestAlgorithm::CRC32},
        {L"C:\\rel\\tool.b3", ChecksumListKind::Blake3Sums, DigestAlgorithm::BLAKE3},
        {L"tool.BLAKE3", ChecksumListKind::Blake3Sums, DigestAlgorithm::BLAKE3},
        {L"C:\\rel\\B3SUMS", ChecksumListKind::Blake3Sums, std::nullopt},
        {L"b3sums", ChecksumListKind::Blake3Sums, std::nullopt},
        {L"SHA256SUMS", ChecksumListKind::Sums, std::nullopt},
        {L"tool.sha256", ChecksumListKind::Sums, DigestAlgorithm::SHA256},
        {L"tool.md5", ChecksumListKind::Sums, DigestAlgorithm::MD5},
        {L"C:\\B3SUMS\\tool.sha256", ChecksumListKind::Sums, DigestAlgorithm::SHA256},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(IsChecksumListName(c.path)) << c.path;
        EXPECT_EQ(ListKindOfName(c.path), c.kind) << c.path;
        EXPECT_EQ(ListAlgorithmOfName(c.path), c.saved) << c.path;
    }
    // None of these is a list name: a bare extension, an extension with more after it, an unknown
    // extension, a bare algorithm word, a list name only as a folder, and CRC32SUMS.
    // ListKindOfName still gives Sums for each of them.
    for (const wchar_t* path : {L".sfv", L"x.sfv.txt", L"B3SUMS.txt", L"x.b3x", L"blake3",
                                L"C:\\x.sfv\\file", L"CRC32SUMS"}) {
        EXPECT_FALSE(IsChecksumListName(path)) << path;
        EXPECT_EQ(ListKindOfName(path), ChecksumListKind::Sums) << path;
    }
    // In the other direction, CRC32 is saved as SFV and BLAKE3 as b3sum's list, and each other
    // algorithm checked here as a Sums list.
    EXPECT_EQ(ListKindOfAlgorithm(DigestAlgorithm::CRC32), ChecksumListKind::Sfv);
    EXPECT_EQ(ListKindOfAlgorithm(DigestAlgorithm::BLAKE3), ChecksumListKind::Blake3Sums);
    for (DigestAlgorithm a : {DigestAlgorithm::MD5, DigestAlgorithm::SHA1, DigestAlgorithm::SHA256,
                              DigestAlgorithm::SHA512})
        EXPECT_EQ(ListKindOfAlgorithm(a), ChecksumListKind::Sums);
}

// Every line read in each kind of list: what it gives (algorithm and name)
// or that it is no checksum line.
TEST(ChecksumListKinds, LinesInEachKind) {
    // Every expected value is a digest of the single byte "a", so the loop can check each entry
    // against Of(algorithm, "a") without a digest in each case.
    const std::string crc = Hex(DigestAlgorithm::CRC32, "a");
    const std::string b3 = Hex(DigestAlgorithm::BLAKE3, "a");
    const std::string sha256 = Hex(DigestAlgorithm::SHA256, "a");
    const std::string md5 = Hex(DigestAlgorithm::MD5, "a");
    using K = ChecksumListKind;
    using A = DigestAlgorithm;
    struct Case {
        std::string line;
        K kind;
        std::optional<A> algorithm; // nothing: no checksum line
        std::wstring name;
    } cases[] = {
        // SFV: the name, a blank, eight digits of either case.
        {"a.txt " + Upper(crc), K::Sfv, A::CRC32, L"a.txt"},
        {"a.txt " + crc, K::Sfv, A::CRC32, L"a.txt"},
        {"dir/a b c.txt " + Upper(crc), K::Sfv, A::CRC32, L"dir/a b c.txt"},
        {"padded.txt    " + Upper(crc) + "  ", K::Sfv, A::CRC32, L"padded.txt"},
        {"tab\t" + crc, K::Sfv, A::CRC32, L"tab"},
        {"  lead " + crc, K::Sfv, A::CRC32, L"lead"},
        {"deadbeef " + crc, K::Sfv, A::CRC32, L"deadbeef"}, // a name of hex digits
        {"\\\\server\\share\\x " + crc, K::Sfv, A::CRC32, L"\\\\server\\share\\x"},
        {"\xC3\xA4rger.rar " + crc, K::Sfv, A::CRC32, L"\u00e4rger.rar"},
        {"CRC32 (tagged) = " + crc, K::Sfv, A::CRC32, L"tagged"},
        {crc + "  gnu form.txt", K::Sfv, A::CRC32, L"gnu form.txt"},
        {md5 + "  other.txt", K::Sfv, A::MD5, L"other.txt"},
        {"; a comment " + crc, K::Sfv, {}, {}},
        {";" + crc, K::Sfv, {}, {}},
        {"a.txt " + crc.substr(1), K::Sfv, {}, {}},
        {"a.txt " + crc + "0", K::Sfv, {}, {}},
        {"a.txt" + crc, K::Sfv, {}, {}},
        {" " + crc, K::Sfv, {}, {}},
        {"a.txt 3610A68G", K::Sfv, {}, {}},
        {"bad \xC3 utf8 " + crc, K::Sfv, {}, {}},
        // In lists of other kinds the SFV form is no checksum line, and ';'
        // starts no comment.
        {"a.txt " + Upper(crc), K::Sums, {}, {}},
        {"a.txt " + crc, K::Blake3Sums, {}, {}},
        // BSD's tags for both, in any list.
        {"CRC32 (a.txt) = " + crc, K::Sums, A::CRC32, L"a.txt"},
        {"BLAKE3 (a b.txt) = " + b3, K::Sums, A::BLAKE3, L"a b.txt"},
        {"BLAKE3 (a.txt) = " + b3, K::Blake3Sums, A::BLAKE3, L"a.txt"},
        {"SHA256 (a.txt) = " + sha256, K::Blake3Sums, A::SHA256, L"a.txt"},
        {"BLAKE3 (a.txt) = " + crc, K::Sums, {}, {}},
        {"CRC32 (a.txt) = " + b3, K::Sums, {}, {}},
        // 64 digits untagged: BLAKE3 only in b3sum's lists.
        {b3 + "  a.txt", K::Blake3Sums, A::BLAKE3, L"a.txt"},
        {"\\" + b3 + "  new\\nline", K::Blake3Sums, A::BLAKE3, L"new\nline"},
        {sha256 + "  a.txt", K::Sums, A::SHA256, L"a.txt"},
        {md5 + "  a.txt", K::Blake3Sums, A::MD5, L"a.txt"},
        // rhash --crc32 writes GNU's form with eight digits.
        {crc + "  a.txt", K::Sums, A::CRC32, L"a.txt"},
    };
    // Each line is parsed alone with a fresh Undecided form, so no case depends on what an earlier
    // line decided.
    for (const auto& c : cases) {
        ChecksumListForm form = ChecksumListForm::Undecided;
        const std::optional<ChecksumListEntry> entry = ParseChecksumLine(c.line, form, c.kind);
        SCOPED_TRACE(c.line + " in kind " + std::to_string(int(c.kind)));
        // ASSERT_EQ inside the loop returns from the whole test, so one wrong verdict hides the
        // cases after it.
        ASSERT_EQ(entry.has_value(), c.algorithm.has_value());
        if (!entry)
            continue;
        // The algorithm, the whole digest and the name must all match; the name comes back
        // decoded, e.g. the UTF-8 bytes C3 A4 as U+00E4.
        EXPECT_EQ(entry->expected.algorithm, *c.algorithm);
        EXPECT_EQ(entry->expected, Of(*c.algorithm, "a"));
        EXPECT_EQ(entry->name, c.name);
    }
}

// In an SFV list, ';' lines, '#' lines and the empty line are skipped without being counted as
// improper. The counts bear this out: of the eight lines, two are entries and only "not a line" is
// improper.
TEST(ChecksumListKinds, SfvCommentsAreSkippedNotCounted) {
    const std::string crc = Upper(Hex(DigestAlgorithm::CRC32, "a"));
    const std::string list = "; Generated by a tool\r\n;\r\n;   5  12:00.00 2026-01-01 a.txt\r\n"
                             "a.txt " +
                             crc + "\r\n\r\n# also a comment\r\nnot a line\r\nlast.bin " + crc;
    // Pieces of 1 and 3 bytes split the CRLF pairs and the digits across Feed calls, and the whole
    // list as one piece splits nothing; all three must give the same counts.
    for (size_t piece : {size_t(1), size_t(3), list.size()}) {
        const ChecksumListReader r = Read(list, ChecksumListKind::Sfv, piece);
        ASSERT_EQ(r.Entries().size(), 2u);
        EXPECT_EQ(r.Entries()[1].name, L"last.bin");
        EXPECT_EQ(r.ImproperLines(), 1u);
        EXPECT_EQ(r.Lines(), 8u);
    }
    // The same bytes in a list of another name: the comments are improper.
    EXPECT_EQ(Read(list, ChecksumListKind::Sums, 4).ImproperLines(), 6u);
}

// Our lines read back in the kind of list saved for their algorithm; SFV
// leaves out what it cannot hold.
TEST(ChecksumListKinds, WrittenLinesReadBack) {
    const DigestValue crc = Of(DigestAlgorithm::CRC32, "x");
    const DigestValue b3 = Of(DigestAlgorithm::BLAKE3, "x");
    // A CRC32 line is the name, one blank and eight uppercase digits; the empty input gives
    // 00000000. A BLAKE3 line is the digits, two blanks and the name.
    EXPECT_EQ(ChecksumListLine(Of(DigestAlgorithm::CRC32, "hello"), L"a b.txt"),
              "a b.txt 3610A686\n");
    EXPECT_EQ(ChecksumListLine(Of(DigestAlgorithm::CRC32, ""), L"empty"), "empty 00000000\n");
    EXPECT_EQ(ChecksumListLine(b3, L"x.txt"), DigestToHex(b3) + "  x.txt\n");
    // Each line, without its final '\n', is parsed in the kind that ListKindOfAlgorithm gives for
    // its algorithm, and must give back the same name and digest. The names include a surrogate
    // pair, hex digits only, a ';' in the middle and a backslash.
    for (const DigestValue& d : {crc, b3}) {
        for (const std::wstring& name :
             {std::wstring(L"plain.txt"), std::wstring(L"sub/\u00e4 \xD83D\xDE00.txt"),
              std::wstring(L"deadbeef"), std::wstring(L"mid;semi colon"),
              std::wstring(L"back\\slash")}) {
            const std::string line = ChecksumListLine(d, name);
            ASSERT_FALSE(line.empty());
            ASSERT_EQ(line.back(), '\n');
            ChecksumListForm form = ChecksumListForm::Undecided;
            const std::optional<ChecksumListEntry> e =
                ParseChecksumLine(std::string_view(line).substr(0, line.size() - 1), form,
                                  ListKindOfAlgorithm(d.algorithm));
            ASSERT_TRUE(e.has_value()) << line;
            EXPECT_EQ(e->name, name);
            EXPECT_EQ(e->expected, d);
        }
    }
    // For a CRC32 digest, each of these names gives an empty line: a line break, a CR, a blank at
    // either end, a leading ';', an empty name and one that reads as a BSD tag.
    for (const wchar_t* name :
         {L"new\nline", L"cr\rhere", L" lead", L"trail ", L";semi", L"", L"CRC32 (x) ="})
        EXPECT_EQ(ChecksumListLine(crc, name), "") << ToUtf8(name);
    // b3sum's form holds the line break by writing it as "\n" and putting a backslash before the
    // digits, which the parse cases read back as a real line break.
    EXPECT_EQ(ChecksumListLine(b3, L"new\nline"), "\\" + DigestToHex(b3) + "  new\\nline\n");
}

// A scan saved as SFV: a name SFV cannot hold is left out and counted apart
// from the files that could not be read.
TEST(ChecksumListKinds, SavedSfvCountsTheNamesItCannotHold) {
    // recorded builds a file whose digests hold only the CRC32 of the given bytes; nullptr leaves
    // digests empty, for a file that could not be read.
    auto recorded = [](const wchar_t* path, const char* bytes) {
        RecordedFile file{path, std::nullopt};
        if (bytes) {
            file.digests.emplace();
            (*file.digests)[DigestAlgorithm::CRC32] = Of(DigestAlgorithm::CRC32, bytes);
        }
        return file;
    };
    const std::vector<RecordedFile> files = {
        recorded(L"C:\\s\\a b.txt", "hello"), recorded(L"C:\\s\\;x.txt", "x"),
        recorded(L"C:\\s\\gone.txt", nullptr), recorded(L"C:\\s\\sub\\e", "")};
    const ListRereadRule rule{{DigestAlgorithm::CRC32}, DigestAlgorithm::CRC32};
    const WrittenList list = ListOfRecordedFiles(files, L"C:\\s\\", rule, {});
    EXPECT_EQ(list.bytes, "a b.txt 3610A686\nsub/e 00000000\n");
    EXPECT_EQ(list.leftOut, 1u);
    EXPECT_EQ(list.unnamed, 1u);
}

// Lists made by rhash and b3sum on this machine, read back exactly; our own
// lists accepted by the same tools.
class PeerToolLists : public testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a missing tool stops the
        // test before any command.
        for (const char* tool : {"rhash", "b3sum"})
            ASSERT_EQ(Run(std::string("command -v ") + tool + " > /dev/null"), 0)
                << tool << " is missing: scripts/lib/common.sh installs it";
        // mkdtemp replaces the XXXXXX in place, so pattern must be a writable array; afterwards it
        // holds the created folder's path.
        char pattern[] = "/tmp/qs-peerlists-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        std::string large(300000, '\0');
        // Each byte is the low eight bits of i * 7 + i / 251, e.g. byte 251 is (1757 + 1) mod 256
        // = 222.
        for (size_t i = 0; i < large.size(); ++i)
            large[i] = char(i * 7 + i / 251);
        // The names cover a double blank, non-ASCII UTF-8, nested folders holding an empty file,
        // and a name of hex digits. The order here is the order the lists must give back.
        files = {{"plain.txt", "hello world"},
                 {"with  two spaces.bin", large},
                 {"\xC3\xA4rger \xE6\x97\xA5\xE6\x9C\xAC.txt", "umlaut"},
                 {"sub/deeper/empty", ""},
                 {"deadbeef", "hex name"}};
        for (const auto& [name, bytes] : files) {
            std::filesystem::create_directories((dir / name).parent_path());
            // The stream is a temporary that closes at the end of the statement, so each file is
            // complete before any tool runs.
            std::ofstream(dir / name, std::ios::binary) << bytes;
        }
    }
    void TearDown() override {
        // The folder is removed only if SetUp got as far as creating it.
        if (!dir.empty())
            std::filesystem::remove_all(dir);
    }
    static int Run(const std::string& command) {
        const int status = std::system(command.c_str());
        // Run gives the shell's exit code, or -1 when the command did not exit normally, e.g. when
        // it was killed by a signal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Names() const {
        std::string names;
        // Each name goes to the shell in single quotes after a blank, in the files' order;
        // ExpectReadExactly relies on the tools writing their lines in that order.
        for (const auto& f : files)
            names += " '" + f.first + "'";
        return names;
    }
    std::string Slurp(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        // The whole file is read in binary, so CR bytes stay; a file that cannot be opened gives
        // an empty string.
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    void ExpectReadExactly(const std::string& list, DigestAlgorithm algorithm,
                           ChecksumListKind kind) {
        SCOPED_TRACE(list);
        const std::string bytes = Slurp(list);
        // Reads the list in 5-byte pieces and then as one piece longer than the list. Each read
        // must have no improper line and exactly one entry per file, in order, with equal names
        // and digests.
        for (size_t piece : {size_t(5), bytes.size() + 1}) {
            const ChecksumListReader r = Read(bytes, kind, piece);
            EXPECT_EQ(r.ImproperLines(), 0u);
            ASSERT_EQ(r.Entries().size(), files.size());
            for (size_t i = 0; i < files.size(); ++i) {
                EXPECT_EQ(ToUtf8(r.Entries()[i].name), files[i].first);
                EXPECT_EQ(r.Entries()[i].expected, Of(algorithm, files[i].second));
            }
        }
    }
    void WriteOurs(const std::string& list, DigestAlgorithm algorithm) const {
        std::string ours;
        for (const auto& [name, bytes] : files)
            ours += ChecksumListLine(Of(algorithm, bytes), DecodeUtf8Value(name));
        std::ofstream(dir / list, std::ios::binary) << ours;
    }
    std::filesystem::path dir;
    std::vector<std::pair<std::string, std::string>> files;
};

TEST_F(PeerToolLists, RhashSfvAndTagsAreReadAndOurSfvPassesRhash) {
    const std::string cd = "cd " + dir.string() + " && ";
    // rhash runs inside the folder, so the lists hold relative names; --simple writes GNU's form
    // with eight digits, which is read as a Sums list.
    ASSERT_EQ(Run(cd + "rhash --sfv" + Names() + " > made.sfv"), 0);
    ExpectReadExactly("made.sfv", DigestAlgorithm::CRC32, ChecksumListKind::Sfv);
    ASSERT_EQ(Run(cd + "rhash --crc32 --bsd" + Names() + " > tagged.txt"), 0);
    ExpectReadExactly("tagged.txt", DigestAlgorithm::CRC32, ChecksumListKind::Sums);
    ASSERT_EQ(Run(cd + "rhash --crc32 --simple" + Names() + " > gnu.txt"), 0);
    ExpectReadExactly("gnu.txt", DigestAlgorithm::CRC32, ChecksumListKind::Sums);

    WriteOurs("ours.sfv", DigestAlgorithm::CRC32);
    // rhash must check our SFV list with exit code 0; if it fails, the message shows the list and
    // rhash's output.
    EXPECT_EQ(Run(cd + "rhash --skip-ok -c ours.sfv > rhash.out 2>&1"), 0)
        << Slurp("ours.sfv") << Slurp("rhash.out");
    // And rhash does notice a file that changed.
    std::ofstream(dir / "plain.txt", std::ios::binary) << "hello World";
    // Changing one letter of plain.txt must make the check fail, so the passing check above did
    // not pass everything.
    EXPECT_NE(Run(cd + "rhash -c ours.sfv > /dev/null 2>&1"), 0);
}

TEST_F(PeerToolLists, B3sumListsAreReadAndOurB3ListsPassB3sum) {
    const std::string cd = "cd " + dir.string() + " && ";
    // A name with a line break makes b3sum escape the line, as GNU does.
    files.push_back({"new\nline", "n"});
    std::ofstream(dir / files.back().first, std::ios::binary) << files.back().second;
    ASSERT_EQ(Run(cd + "b3sum" + Names() + " > B3SUMS"), 0);
    ExpectReadExactly("B3SUMS", DigestAlgorithm::BLAKE3, ChecksumListKind::Blake3Sums);
    // The same list under a name of the SHA family: its lines stay SHA-256's.
    const ChecksumListReader asSha = Read(Slurp("B3SUMS"), ChecksumListKind::Sums, 64);
    ASSERT_EQ(asSha.Entries().size(), files.size());
    for (const ChecksumListEntry& entry : asSha.Entries())
        EXPECT_EQ(entry.expected.algorithm, DigestAlgorithm::SHA256);

    WriteOurs("ours.b3", DigestAlgorithm::BLAKE3);
    // b3sum must accept our BLAKE3 list, and then reject it once plain.txt changes, as rhash does
    // with SFV.
    EXPECT_EQ(Run(cd + "b3sum --quiet -c ours.b3 > b3sum.out 2>&1"), 0)
        << Slurp("ours.b3") << Slurp("b3sum.out");
    std::ofstream(dir / "plain.txt", std::ios::binary) << "hello World";
    EXPECT_NE(Run(cd + "b3sum --quiet -c ours.b3 > /dev/null 2>&1"), 0);
}

} // namespace
