// Checksum lists as other tools write and read them (SHA256SUMS, *.md5):
// recognising one by its name, reading its lines, writing a list of our own.
// Portable: the Win32 side hands over bytes and file names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "digest/Digest.h"
#include "platform/Utf8.h" // names are read and written as UTF-8

// True for a name that the File Hash page verifies as a list instead of
// digesting it: ending in .md5, .sha1, .sha256, .sha512, .sfv, .b3 or
// .blake3 (any case), or named MD5SUMS, SHA1SUMS, SHA256SUMS, SHA512SUMS or
// B3SUMS (any case). Only the last part of a path counts.
bool IsChecksumListName(std::wstring_view path);

// The algorithm a list saved under this name holds: .md5, .sha1, .sha256,
// .sha512, .sfv (CRC32), .b3 or .blake3 (BLAKE3), any case; nothing for
// any other name.
std::optional<DigestAlgorithm> ListAlgorithmOfName(std::wstring_view path);

// How a list's lines are read, told by its name first:
// - Sums: md5sum's family and BSD's tags; a digest's length tells its
//   algorithm (64 digits are SHA-256).
// - Sfv: "name CRC" with the eight digits last, as SFV tools write it;
//   lines starting with ';' are comments. Tagged and GNU lines are read too.
// - Blake3Sums: b3sum's GNU form: 64 digits are BLAKE3.
enum class ChecksumListKind : uint8_t { Sums, Sfv, Blake3Sums };
ChecksumListKind ListKindOfName(std::wstring_view path);
// The kind of the list saved for this algorithm (CRC32 in .sfv, BLAKE3 in .b3).
ChecksumListKind ListKindOfAlgorithm(DigestAlgorithm algorithm);

// One checksum line of a list.
struct ChecksumListEntry {
    DigestValue expected;
    std::wstring name; // as listed, escapes undone, decoded from UTF-8
    bool operator==(const ChecksumListEntry&) const = default;
};

// The form of a list's untagged lines, decided by its first one as GNU's
// tools decide it: "digest  name" or "digest *name" (two columns with a
// marker), or "digest name" with one blank (BSD's reversed form, md5 -r).
// Once decided, a line of the other form is no checksum line, and in the
// one-blank form a name may start with a blank or '*'.
enum class ChecksumListForm : uint8_t { Undecided, Marked, OneBlank };

// Reads a list fed in pieces of any size, so that a list of millions of
// lines is never held whole: memory grows with the entries kept, not with
// the bytes read. Lines are GNU's "digest  name" and "digest *name", or
// BSD's reversed "digest name" (see ChecksumListForm), BSD's tagged
// "SHA256 (name) = digest" (MD5, SHA1, SHA256, SHA512) and OpenSSL's
// "SHA2-256(name)= digest" among them freely; GNU's escaped names (a line
// starting with '\', "\\", "\n" and "\r" in the name) as GNU writes them.
// A digest's length tells its algorithm where the line does not, and must
// agree with a tag where it does. A byte-order mark at the start (UTF-8, or
// UTF-16 in either byte order, which is read as such), CR before LF, blank
// lines and lines starting with '#' are skipped; any other line that is no
// checksum line (bad digits, no name, names that are not UTF-8, NUL bytes,
// lines longer than kMaxLineBytes) is counted and skipped.
class ChecksumListReader {
  public:
    explicit ChecksumListReader(ChecksumListKind kind = ChecksumListKind::Sums) : kind_(kind) {}
    // Longer than any name Windows allows in UTF-8 (32,767 UTF-16 units).
    static constexpr size_t kMaxLineBytes = 128 * 1024;

    void Feed(std::string_view bytes);
    // Ends the last line, also one without a line end.
    void Finish();

    const std::vector<ChecksumListEntry>& Entries() const { return entries_; }
    // Lines that were neither checksum lines nor skipped on purpose.
    uint64_t ImproperLines() const { return improper_; }
    // Every line read, skipped ones included.
    uint64_t Lines() const { return lines_; }

  private:
    enum class Encoding : uint8_t { Utf8, Utf16Le, Utf16Be };
    void FeedUtf8(std::string_view bytes);
    void FeedUtf16(std::string_view bytes);
    void TakeLine(std::string_view line);

    std::vector<ChecksumListEntry> entries_;
    std::string line_;       // the unfinished line
    bool overlong_ = false;  // the unfinished line is past kMaxLineBytes
    bool atStart_ = true;    // a byte-order mark may still come
    std::string bomPending_; // the bytes of a possible byte-order mark so far
    Encoding encoding_ = Encoding::Utf8;
    std::string oddByte_;        // UTF-16: the first byte of a unit split over pieces
    uint16_t highSurrogate_ = 0; // UTF-16: the first unit of a pair, waiting for the second
    ChecksumListKind kind_;
    ChecksumListForm form_ = ChecksumListForm::Undecided;
    uint64_t improper_ = 0;
    uint64_t lines_ = 0;
};

// One entry as a reader of that kind parses a whole line: nothing when it
// is no checksum line. Blank and comment lines are no checksum lines
// either. An untagged line is read in the list's form, and decides it when
// undecided.
std::optional<ChecksumListEntry> ParseChecksumLine(std::string_view line, ChecksumListForm& form,
                                                   ChecksumListKind kind = ChecksumListKind::Sums);
// A line on its own: the first of its list.
std::optional<ChecksumListEntry> ParseChecksumLine(std::string_view line);

// A digest written as exactly its hexadecimal digits (either case), its
// algorithm told by their number; nothing for any other text.
std::optional<DigestValue> ParseHexDigest(std::string_view text);

// A listed name as a result line shows it: as listed, unless it holds a
// line feed or carriage return; then escaped as GNU's tools show it, with a
// leading '\' and "\\", "\n", "\r" for those characters, so one result is
// always one line.
std::wstring ListResultName(std::wstring_view name);

// Where a listed file is: an absolute name ("C:\...", "C:/...", "\\server\..."
// or one starting with a slash, taken on the list's drive) as given,
// anything else below the list's folder; '/' becomes '\'.
std::wstring ListedFilePath(std::wstring_view listFolder, std::wstring_view name);

// A path that Windows would change when opening it: a part ending in a
// blank or a dot loses them, unless the path has the \\?\ form that takes
// every part as it is. Such an absolute path is given that form ("." and
// ".." parts resolved first, '/' made '\'); any other path comes back as
// it is.
std::wstring PathKeepingTrailingBlanksAndDots(std::wstring_view path);

// A line of a list of our own, with its line end, in the form of the list
// saved for the digest's algorithm (ListKindOfAlgorithm), the name in UTF-8:
// - GNU's text form, "digest  name\n"; a name holding '\' or a line break
//   is written escaped, with a leading '\', as GNU does;
// - for CRC32, SFV's "name CRC\n" with upper-case digits, as SFV tools
//   write them. SFV has no escapes: for a name it cannot hold (a line
//   break, blanks at either end, a leading ';', a name that reads as a
//   tagged line) the line is empty.
std::string ChecksumListLine(const DigestValue& digest, std::wstring_view name);

// A file's path relative to the scanned folder, with '/' between its parts,
// as lists are exchanged; the path itself when it is not below the folder.
std::wstring ListRelativeName(std::wstring_view folder, std::wstring_view path);

// The counts a verification ends with.
struct ListVerdictCounts {
    uint64_t ok = 0, failed = 0, missing = 0, unreadable = 0, improper = 0;
};

// The summary line from the language's template: %1 to %5 are replaced by
// the counts of OK, FAILED, MISSING, UNREADABLE and improper lines.
std::wstring ListSummaryLine(std::wstring_view pattern, const ListVerdictCounts& counts);
