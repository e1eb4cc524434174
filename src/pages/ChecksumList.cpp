/*
 * Recognises, reads and writes checksum lists of the md5sum, BSD-tagged and SFV kinds, and maps
 * listed names to Windows paths and back. The kNamed table drives the name tests.
 * ParseChecksumLine tries a tagged line first, then SFV in SFV lists, then the column form, whose
 * ChecksumListForm the caller keeps across lines. ChecksumListReader takes bytes in pieces: Feed
 * looks for a byte-order mark, FeedUtf16 converts to UTF-8, FeedUtf8 cuts lines under a length
 * cap, and TakeLine parses and counts them. Finish must follow the last Feed, or a held mark, a
 * split UTF-16 unit and an unterminated last line are lost.
 */
#include "pages/ChecksumList.h"

#include <array>

#include "platform/AsciiCase.h"
#include "platform/Utf8.h"

namespace {

// The size check comes first so the tail's start never goes below zero; "a.MD5" against ".md5"
// compares ".MD5", which matches under ASCII case folding.
bool EndsWithNoCase(std::wstring_view text, std::wstring_view end) {
    return text.size() >= end.size() &&
           EqualsAsciiNoCase(text.substr(text.size() - end.size()), end);
}

// Cuts after the last '\', '/' or ':', so "C:file.md5" gives "file.md5"; a path ending in a
// separator gives an empty name, which matches no row.
std::wstring_view LastPart(std::wstring_view path) {
    const size_t cut = path.find_last_of(L"\\/:");
    return cut == std::wstring_view::npos ? path : path.substr(cut + 1);
}

// Rows with a null listName (.sfv, .blake3) are recognised by extension only.
struct NamedAlgorithm {
    const wchar_t* extension;
    const wchar_t* listName; // a list's whole name, or nothing
    DigestAlgorithm algorithm;
    ChecksumListKind kind;
};
constexpr std::array<NamedAlgorithm, 7> kNamed = {{
    {L".md5", L"MD5SUMS", DigestAlgorithm::MD5, ChecksumListKind::Sums},
    {L".sha1", L"SHA1SUMS", DigestAlgorithm::SHA1, ChecksumListKind::Sums},
    {L".sha256", L"SHA256SUMS", DigestAlgorithm::SHA256, ChecksumListKind::Sums},
    {L".sha512", L"SHA512SUMS", DigestAlgorithm::SHA512, ChecksumListKind::Sums},
    {L".sfv", nullptr, DigestAlgorithm::CRC32, ChecksumListKind::Sfv},
    {L".b3", L"B3SUMS", DigestAlgorithm::BLAKE3, ChecksumListKind::Blake3Sums},
    {L".blake3", nullptr, DigestAlgorithm::BLAKE3, ChecksumListKind::Blake3Sums},
}};

// The name must be strictly longer than the extension, so a file called just ".md5" is not a list,
// while "x.md5" is.
bool HasExtension(std::wstring_view name, const NamedAlgorithm& named) {
    return name.size() > std::wstring_view(named.extension).size() &&
           EndsWithNoCase(name, named.extension);
}

bool IsListName(std::wstring_view name, const NamedAlgorithm& named) {
    return named.listName && EqualsAsciiNoCase(name, named.listName);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Returns -1 for anything that is not a hexadecimal digit; callers test the sign.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The digest whose hexadecimal digits are exactly text; its algorithm by the
// number of digits unless one is required, whose length they must have.
std::optional<DigestValue> ParseDigest(std::string_view text,
                                       std::optional<DigestAlgorithm> required) {
    // With a required algorithm of N bytes the text must hold exactly 2N digits; otherwise the
    // number of digits alone picks the algorithm, and no match gives nothing.
    const std::optional<DigestAlgorithm> algorithm =
        !required                                  ? DigestAlgorithmForHexLength(text.size())
        : DigestSize(*required) * 2 == text.size() ? required
                                                   : std::nullopt;
    if (!algorithm)
        return std::nullopt;
    DigestValue value;
    value.algorithm = *algorithm;
    // Digits are taken in pairs, high nibble first: "1f" gives 1 << 4 | 15 = 31. One bad digit
    // anywhere rejects the whole digest.
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = HexValue(text[i]), low = HexValue(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        value.bytes[i / 2] = uint8_t(high << 4 | low);
    }
    return value;
}

// GNU's escapes: "\\", "\n" and "\r"; any other backslash makes the line no
// checksum line, as it does for GNU's tools.
std::optional<std::string> Unescape(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '\\') {
            out += name[i];
            continue;
        }
        // A backslash as the last character has nothing to escape, so the name is rejected.
        if (++i == name.size())
            return std::nullopt;
        switch (name[i]) {
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

std::optional<ChecksumListEntry> MakeEntry(const DigestValue& digest, std::string_view rawName,
                                           bool escaped) {
    // An empty name is rejected before any decoding, so a line holding only a digest and a blank
    // never becomes an entry.
    if (rawName.empty())
        return std::nullopt;
    std::optional<std::string> unescaped;
    if (escaped) {
        unescaped = Unescape(rawName);
        if (!unescaped)
            return std::nullopt;
    }
    // Escapes are undone before UTF-8 decoding, so an escaped line feed becomes part of the wide
    // name.
    std::optional<std::wstring> wide = FromUtf8(unescaped ? std::string_view(*unescaped) : rawName);
    if (!wide || wide->empty()) // not UTF-8
        return std::nullopt;
    return ChecksumListEntry{digest, std::move(*wide)};
}

struct Tag {
    const char* text;
    DigestAlgorithm algorithm;
};
// BSD's tags (rhash --bsd writes CRC32 and BLAKE3 so), and OpenSSL 3's
// names of the SHA-2 digests.
constexpr std::array<Tag, 8> kTags = {{
    {"MD5", DigestAlgorithm::MD5},
    {"SHA1", DigestAlgorithm::SHA1},
    {"SHA256", DigestAlgorithm::SHA256},
    {"SHA512", DigestAlgorithm::SHA512},
    {"SHA2-256", DigestAlgorithm::SHA256},
    {"SHA2-512", DigestAlgorithm::SHA512},
    {"CRC32", DigestAlgorithm::CRC32},
    {"BLAKE3", DigestAlgorithm::BLAKE3},
}};

// "SHA256 (name) = digest"; the name runs to the last ')', as GNU reads it.
std::optional<ChecksumListEntry> ParseTagged(std::string_view line, bool escaped) {
    // Each tag is tried in table order; a tag not followed by '(' only moves on to the next tag,
    // but a matched tag with a broken remainder ends the search.
    for (const Tag& named : kTags) {
        const std::string_view tag = named.text;
        if (line.substr(0, tag.size()) != tag)
            continue;
        std::string_view rest = line.substr(tag.size());
        // One optional space lets both "SHA256 (x)" and "SHA2-256(x)" match.
        if (!rest.empty() && rest[0] == ' ')
            rest.remove_prefix(1);
        if (rest.empty() || rest[0] != '(')
            continue;
        rest.remove_prefix(1);
        // rfind keeps ')' inside names: "MD5 (a) b) = d" gives the name "a) b".
        const size_t close = rest.rfind(')');
        if (close == std::string_view::npos)
            return std::nullopt;
        const std::string_view name = rest.substr(0, close);
        std::string_view tail = rest.substr(close + 1);
        // Blanks are allowed on both sides of '=', so "= d" and "=d" both read.
        while (!tail.empty() && IsBlank(tail[0]))
            tail.remove_prefix(1);
        if (tail.empty() || tail[0] != '=')
            return std::nullopt;
        tail.remove_prefix(1);
        while (!tail.empty() && IsBlank(tail[0]))
            tail.remove_prefix(1);
        // The tag decides the algorithm, so a digit count that does not fit the tag, such as 64
        // digits after "MD5", rejects the line.
        const std::optional<DigestValue> digest = ParseDigest(tail, named.algorithm);
        if (!digest)
            return std::nullopt;
        return MakeEntry(*digest, name, escaped);
    }
    return std::nullopt;
}

// "digest  name", "digest *name" or "digest name", in the list's form: a
// blank or '*' after the first blank marks the two-column form unless the
// list is in the one-blank form already, where it starts the name. The
// first checksum line decides, so a name starting with a blank in a
// one-blank list is never read as another file's name.
// In b3sum's lists 64 digits are BLAKE3's; elsewhere they stay SHA-256's.
std::optional<ChecksumListEntry> ParseGnu(std::string_view line, bool escaped,
                                          ChecksumListForm& form, ChecksumListKind kind) {
    size_t digits = 0;
    // The digest is the run of hexadecimal digits at the start; it must be followed by a blank, so
    // "abc:x" or a line of digits only is rejected.
    while (digits < line.size() && HexValue(line[digits]) >= 0)
        ++digits;
    if (digits == line.size() || !IsBlank(line[digits]))
        return std::nullopt;
    // The digest is read as BLAKE3 only when the list is of the b3sum kind and the digit count is
    // exactly BLAKE3's; otherwise the count alone decides.
    const bool blake3 =
        kind == ChecksumListKind::Blake3Sums && digits == DigestSize(DigestAlgorithm::BLAKE3) * 2;
    const std::optional<DigestValue> digest = ParseDigest(
        line.substr(0, digits), blake3 ? std::optional(DigestAlgorithm::BLAKE3) : std::nullopt);
    if (!digest)
        return std::nullopt;
    std::string_view name = line.substr(digits + 1);
    // With the form undecided, "d  file" and "d *file" read as Marked with the name "file", while
    // "d file" reads as OneBlank; once OneBlank, "d  file" gives the name " file".
    const bool marked = !name.empty() && (name[0] == ' ' || name[0] == '*');
    ChecksumListForm lineForm = ChecksumListForm::OneBlank;
    if (marked && form != ChecksumListForm::OneBlank) {
        lineForm = ChecksumListForm::Marked;
        name.remove_prefix(1);
    }
    // A line of the other form is refused: in a Marked list "d name" yields OneBlank and is not an
    // entry.
    if (form != ChecksumListForm::Undecided && form != lineForm)
        return std::nullopt;
    std::optional<ChecksumListEntry> entry = MakeEntry(*digest, name, escaped);
    // The form is set only by a line that really gives an entry, so a rejected line never decides
    // it.
    if (entry)
        form = lineForm;
    return entry;
}

// SFV's "name CRC": the last eight digits after a blank, the name before
// them without the blanks that part it from them. SFV knows no escapes.
std::optional<ChecksumListEntry> ParseSfv(std::string_view line) {
    // Trailing blanks go first so the eight digits are the last characters.
    while (!line.empty() && IsBlank(line.back()))
        line.remove_suffix(1);
    constexpr size_t kDigits = 8;
    // At least one name character, one blank and eight digits: "a 0123ABCD" is the shortest line
    // accepted.
    if (line.size() < kDigits + 2 || !IsBlank(line[line.size() - kDigits - 1]))
        return std::nullopt;
    const std::optional<DigestValue> digest =
        ParseDigest(line.substr(line.size() - kDigits), DigestAlgorithm::CRC32);
    if (!digest)
        return std::nullopt;
    // Blanks between name and digits are dropped; leading blanks were already removed by
    // ParseChecksumLine.
    std::string_view name = line.substr(0, line.size() - kDigits - 1);
    while (!name.empty() && IsBlank(name.back()))
        name.remove_suffix(1);
    return MakeEntry(*digest, name, false);
}

} // namespace

// A list is recognised by a whole name such as SHA256SUMS or by an extension, looking at the last
// path part only.
bool IsChecksumListName(std::wstring_view path) {
    const std::wstring_view name = LastPart(path);
    for (const NamedAlgorithm& named : kNamed)
        if (IsListName(name, named) || HasExtension(name, named))
            return true;
    return false;
}

// Only extensions count here, so "SHA256SUMS" gives nothing, although IsChecksumListName accepts
// it.
std::optional<DigestAlgorithm> ListAlgorithmOfName(std::wstring_view path) {
    const std::wstring_view name = LastPart(path);
    for (const NamedAlgorithm& named : kNamed)
        if (HasExtension(name, named))
            return named.algorithm;
    return std::nullopt;
}

// The first matching row wins; a name matching no row is read as Sums.
ChecksumListKind ListKindOfName(std::wstring_view path) {
    const std::wstring_view name = LastPart(path);
    for (const NamedAlgorithm& named : kNamed)
        if (IsListName(name, named) || HasExtension(name, named))
            return named.kind;
    return ChecksumListKind::Sums;
}

ChecksumListKind ListKindOfAlgorithm(DigestAlgorithm algorithm) {
    return algorithm == DigestAlgorithm::CRC32    ? ChecksumListKind::Sfv
           : algorithm == DigestAlgorithm::BLAKE3 ? ChecksumListKind::Blake3Sums
                                                  : ChecksumListKind::Sums;
}

std::optional<DigestValue> ParseHexDigest(std::string_view text) {
    return ParseDigest(text, std::nullopt);
}

std::optional<ChecksumListEntry> ParseChecksumLine(std::string_view line) {
    // A fresh undecided form per call reads the line as the first of its list.
    ChecksumListForm form = ChecksumListForm::Undecided;
    return ParseChecksumLine(line, form);
}

std::optional<ChecksumListEntry> ParseChecksumLine(std::string_view line, ChecksumListForm& form,
                                                   ChecksumListKind kind) {
    // A NUL byte anywhere rejects the line.
    if (line.find('\0') != std::string_view::npos)
        return std::nullopt;
    while (!line.empty() && IsBlank(line[0]))
        line.remove_prefix(1);
    if (kind == ChecksumListKind::Sfv && !line.empty() && line[0] == ';')
        return std::nullopt;
    // SFV has no escapes, so the SFV parser gets the line with any leading backslash still on it.
    const std::string_view unescaped = line;
    const bool escaped = !line.empty() && line[0] == '\\';
    if (escaped)
        line.remove_prefix(1);
    if (std::optional<ChecksumListEntry> tagged = ParseTagged(line, escaped))
        return tagged;
    // In SFV lists "name CRC" is tried before the column form; tagged and column lines still parse
    // there.
    if (kind == ChecksumListKind::Sfv)
        if (std::optional<ChecksumListEntry> sfv = ParseSfv(unescaped))
            return sfv;
    return ParseGnu(line, escaped, form, kind);
}

void ChecksumListReader::Feed(std::string_view bytes) {
    struct Mark {
        std::string_view bytes;
        Encoding encoding;
    };
    // Matched in order; the break leaves the first exact match.
    static constexpr Mark kMarks[] = {{"\xEF\xBB\xBF", Encoding::Utf8},
                                      {"\xFF\xFE", Encoding::Utf16Le},
                                      {"\xFE\xFF", Encoding::Utf16Be}};
    // Mark bytes are gathered one at a time: if the gathered bytes equal a mark, the encoding is
    // set; if they still begin some mark, they are held for the next piece; otherwise they go out
    // as text. A file starting with 'a' ends the search after one byte.
    while (atStart_ && !bytes.empty()) {
        // The mark may arrive split over pieces; bytes that turn out not to
        // be one belong to the first line.
        bomPending_ += bytes[0];
        bytes.remove_prefix(1);
        bool maybe = false;
        for (const Mark& mark : kMarks) {
            if (bomPending_ == mark.bytes) {
                bomPending_.clear();
                atStart_ = false;
                encoding_ = mark.encoding;
                break;
            }
            maybe = maybe || mark.bytes.substr(0, bomPending_.size()) == bomPending_;
        }
        if (atStart_ && !maybe) {
            atStart_ = false;
            const std::string pending = std::move(bomPending_);
            bomPending_.clear();
            FeedUtf8(pending);
        }
    }
    // Without a mark the encoding stays UTF-8.
    if (encoding_ == Encoding::Utf8)
        FeedUtf8(bytes);
    else
        FeedUtf16(bytes);
}

void ChecksumListReader::FeedUtf16(std::string_view bytes) {
    // Turned into UTF-8 a piece at a time, so the lines are read as any
    // other list's; a surrogate without its partner becomes U+FFFD.
    std::string utf8;
    utf8.reserve(bytes.size() + bytes.size() / 2);
    auto add = [&](uint32_t cp) { AppendUtf8(utf8, cp); };
    size_t i = 0;
    // Each pass takes one two-byte unit: a byte held from the previous piece plus the next byte,
    // or two fresh bytes; a last lone byte is held in oddByte_ for the next Feed.
    while (true) {
        uint8_t pair[2];
        if (!oddByte_.empty()) {
            if (i >= bytes.size())
                break;
            pair[0] = uint8_t(oddByte_[0]);
            pair[1] = uint8_t(bytes[i++]);
            oddByte_.clear();
        } else if (i + 1 < bytes.size()) {
            pair[0] = uint8_t(bytes[i]);
            pair[1] = uint8_t(bytes[i + 1]);
            i += 2;
        } else {
            if (i < bytes.size())
                oddByte_.assign(1, bytes[i]);
            break;
        }
        const uint32_t u = encoding_ == Encoding::Utf16Le ? uint32_t(pair[0] | pair[1] << 8)
                                                          : uint32_t(pair[0] << 8 | pair[1]);
        // A waiting high unit followed by a low one makes one code point: D83D then DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (highSurrogate_) {
            if (u >= 0xDC00 && u <= 0xDFFF) {
                add(0x10000 + ((uint32_t(highSurrogate_) - 0xD800) << 10) + (u - 0xDC00));
                highSurrogate_ = 0;
                continue;
            }
            // A high unit without its low partner becomes U+FFFD, and the current unit is then
            // read as usual.
            add(0xFFFD);
            highSurrogate_ = 0;
        }
        if (u >= 0xD800 && u <= 0xDBFF)
            highSurrogate_ = uint16_t(u);
        else if (u >= 0xDC00 && u <= 0xDFFF)
            add(0xFFFD);
        else
            add(u);
    }
    // The lines are then cut on '\n' as in UTF-8 lists; a unit of value zero becomes a NUL byte,
    // which rejects its line.
    FeedUtf8(utf8);
}

void ChecksumListReader::FeedUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, end);
        if (!overlong_) {
            // Once the unfinished line would pass the cap, its text is dropped with its memory,
            // and the rest of that line is ignored up to its '\n'.
            if (line_.size() + piece.size() > kMaxLineBytes) {
                overlong_ = true;
                line_.clear();
                line_.shrink_to_fit();
            } else {
                line_.append(piece);
            }
        }
        // A piece without '\n' leaves the line pending for the next Feed or Finish.
        if (end == std::string_view::npos)
            return;
        bytes.remove_prefix(end + 1);
        // An overlong line counts as a line and an improper one without being parsed.
        if (overlong_) {
            ++lines_;
            ++improper_;
            overlong_ = false;
        } else {
            TakeLine(line_);
        }
        line_.clear();
    }
}

void ChecksumListReader::Finish() {
    // Bytes held as a possible mark, such as a file holding only a mark's first byte, are read as
    // text.
    if (atStart_ && !bomPending_.empty()) {
        atStart_ = false;
        const std::string pending = std::move(bomPending_);
        bomPending_.clear();
        FeedUtf8(pending);
    }
    atStart_ = false;
    // A half unit or a waiting high unit left at the end becomes the replacement bytes, which join
    // the unfinished line.
    if (!oddByte_.empty() || highSurrogate_) {
        // A unit cut off by the end of the file.
        oddByte_.clear();
        highSurrogate_ = 0;
        FeedUtf8("\xEF\xBF\xBD");
    }
    // A file ending in '\n' leaves line_ empty, so no extra line is counted.
    if (overlong_) {
        ++lines_;
        ++improper_;
    } else if (!line_.empty()) {
        TakeLine(line_);
    }
    line_.clear();
    overlong_ = false;
}

void ChecksumListReader::TakeLine(std::string_view line) {
    // Every line is counted here, blank and comment lines included.
    ++lines_;
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    size_t first = 0;
    while (first < line.size() && IsBlank(line[first]))
        ++first;
    // Blank lines, '#' lines and ';' lines in SFV lists are skipped without counting as improper.
    if (first == line.size() || line[first] == '#' ||
        (kind_ == ChecksumListKind::Sfv && line[first] == ';'))
        return;
    // form_ carries over from line to line, so the first untagged checksum line decides the form
    // for the rest.
    if (std::optional<ChecksumListEntry> entry = ParseChecksumLine(line, form_, kind_))
        entries_.push_back(std::move(*entry));
    else
        ++improper_;
}

std::wstring ListResultName(std::wstring_view name) {
    // Backslashes are doubled only when the name also holds a line break: "a\nb" shows as "\a\nb",
    // while "a\b" stays as it is.
    if (name.find_first_of(L"\n\r") == std::wstring_view::npos)
        return std::wstring(name);
    std::wstring shown = L"\\";
    for (const wchar_t c : name) {
        if (c == L'\\')
            shown += L"\\\\";
        else if (c == L'\n')
            shown += L"\\n";
        else if (c == L'\r')
            shown += L"\\r";
        else
            shown += c;
    }
    return shown;
}

std::wstring PathKeepingTrailingBlanksAndDots(std::wstring_view path) {
    // Most paths have no part ending in a blank or a dot (nor "." or ".."
    // parts): they come back at once, which counts for a list of thousands.
    bool partEndsInBlankOrDot = false;
    // A quick scan for a blank or dot before a separator or at the end; most paths stop here
    // unchanged.
    for (size_t i = 0; i < path.size() && !partEndsInBlankOrDot; ++i)
        partEndsInBlankOrDot =
            (path[i] == L' ' || path[i] == L'.') &&
            (i + 1 == path.size() || path[i + 1] == L'\\' || path[i + 1] == L'/');
    if (!partEndsInBlankOrDot)
        return std::wstring(path);
    std::wstring local(path);
    for (wchar_t& c : local)
        if (c == L'/')
            c = L'\\';
    // Already in a form Windows takes literally, or a device's name.
    if (local.rfind(L"\\\\?\\", 0) == 0 || local.rfind(L"\\\\.\\", 0) == 0)
        return std::wstring(path);
    const bool drive = local.size() >= 3 && local[1] == L':' && local[2] == L'\\';
    const bool unc = local.rfind(L"\\\\", 0) == 0;
    if (!drive && !unc)
        return std::wstring(path);
    // The root stays: "C:" or "\\server\share".
    size_t rootEnd = 2;
    if (unc) {
        const size_t server = local.find(L'\\', 2);
        if (server == std::wstring::npos)
            return std::wstring(path);
        rootEnd = local.find(L'\\', server + 1);
        if (rootEnd == std::wstring::npos)
            return std::wstring(path);
    }
    std::vector<std::wstring_view> parts;
    bool needed = false;
    const std::wstring_view rest = std::wstring_view(local).substr(rootEnd);
    // Empty and "." parts are dropped, and ".." removes the previous part but never the root;
    // "C:\a.\.." leaves no part ending in a dot and returns the path unchanged.
    for (size_t at = 0; at <= rest.size();) {
        size_t end = rest.find(L'\\', at);
        if (end == std::wstring_view::npos)
            end = rest.size();
        const std::wstring_view part = rest.substr(at, end - at);
        at = end + 1;
        if (part.empty() || part == L".")
            continue;
        if (part == L"..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        needed = needed || part.back() == L' ' || part.back() == L'.';
        parts.push_back(part);
    }
    if (!needed)
        return std::wstring(path);
    // "C:\dir\name." becomes "\\?\C:\dir\name.", and "\\srv\share\x " becomes "\\?\UNC\srv\share\x
    // ".
    std::wstring out = unc ? L"\\\\?\\UNC\\" + local.substr(2, rootEnd - 2)
                           : L"\\\\?\\" + local.substr(0, rootEnd);
    for (const std::wstring_view part : parts) {
        out += L'\\';
        out += part;
    }
    return out;
}

std::wstring ListedFilePath(std::wstring_view listFolder, std::wstring_view name) {
    std::wstring local(name);
    for (wchar_t& c : local)
        if (c == L'/')
            c = L'\\';
    // "D:file" and "a:stream" are no absolute names: joined to the folder
    // they read as a stream, which is refused when opening.
    const bool drive = local.size() >= 3 && local[1] == L':' && local[2] == L'\\';
    const bool unc = local.rfind(L"\\\\", 0) == 0;
    if (drive || unc)
        return local;
    // With folder "D:\lists", "/x/y" gives "D:\x\y"; a folder with no drive letter leaves the name
    // as it is.
    if (!local.empty() && local[0] == L'\\') {
        // The root of the list's own drive.
        const std::wstring_view folder = listFolder;
        if (folder.size() >= 2 && folder[1] == L':')
            return std::wstring(folder.substr(0, 2)) + local;
        return local;
    }
    std::wstring path(listFolder);
    // One separator is added unless the folder already ends in one; an empty folder gives the name
    // alone.
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/')
        path += L'\\';
    return path + local;
}

std::string ChecksumListLine(const DigestValue& digest, std::wstring_view name) {
    const std::string utf8 = ToUtf8(name);
    if (digest.algorithm == DigestAlgorithm::CRC32) {
        // Names SFV cannot hold get an empty line, which the caller can take as left out.
        if (utf8.empty() || utf8.find_first_of("\r\n") != std::string::npos ||
            IsBlank(utf8.front()) || IsBlank(utf8.back()) || utf8.front() == ';')
            return {};
        std::string hex = DigestToHex(digest);
        for (char& c : hex)
            c = char(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
        // A single blank parts name and digits, matching what ParseSfv reads back.
        std::string line = utf8 + ' ' + hex;
        // A name that reads as a tagged line ("CRC32 (x) =") would come back
        // as another file's.
        ChecksumListForm form = ChecksumListForm::Undecided;
        // The line is parsed back as an SFV list's line, and kept only if the same name comes
        // back.
        const std::optional<ChecksumListEntry> back =
            ParseChecksumLine(line, form, ChecksumListKind::Sfv);
        if (!back || ToUtf8(back->name) != utf8)
            return {};
        return line + '\n';
    }
    // Escaping starts only for a backslash or line feed; then the digest gets a leading '\' and
    // those characters are escaped.
    const bool escape = utf8.find_first_of("\\\n") != std::string::npos;
    std::string line;
    if (escape)
        line += '\\';
    line += DigestToHex(digest);
    // Two blanks give the Marked form when the list is read back.
    line += "  ";
    for (const char c : utf8) {
        if (escape && c == '\\')
            line += "\\\\";
        else if (escape && c == '\n')
            line += "\\n";
        else
            line += c;
    }
    line += '\n';
    return line;
}

std::wstring ListRelativeName(std::wstring_view folder, std::wstring_view path) {
    std::wstring_view base = folder;
    while (!base.empty() && (base.back() == L'\\' || base.back() == L'/'))
        base.remove_suffix(1);
    std::wstring_view rest = path;
    // The folder must match case-insensitively, be followed by a separator and leave something
    // after it: folder "C:\Data\" and path "c:\data\sub\f.txt" give "sub/f.txt".
    if (!base.empty() && path.size() > base.size() + 1 &&
        EqualsAsciiNoCase(path.substr(0, base.size()), base) &&
        (path[base.size()] == L'\\' || path[base.size()] == L'/'))
        rest = path.substr(base.size() + 1);
    std::wstring name(rest);
    for (wchar_t& c : name)
        if (c == L'\\')
            c = L'/';
    return name;
}

std::wstring ListSummaryLine(std::wstring_view pattern, const ListVerdictCounts& counts) {
    const uint64_t values[] = {counts.ok, counts.failed, counts.missing, counts.unreadable,
                               counts.improper};
    std::wstring out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Only "%1" to "%5" are replaced, in the order ok, failed, missing, unreadable, improper;
        // "%1 OK, %2 FAILED" with ok 3 and failed 1 gives "3 OK, 1 FAILED", while "%6" and "%%"
        // stay as written.
        if (pattern[i] == L'%' && i + 1 < pattern.size() && pattern[i + 1] >= L'1' &&
            pattern[i + 1] <= L'5') {
            out += std::to_wstring(values[pattern[i + 1] - L'1']);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}
