/*
 * Reads a digest pasted by the user, either bare hex or one checksum-list line, and works out
 * every algorithm it may be of. A tagged line gives only its tag's algorithm; otherwise every
 * algorithm of the same digest size is a candidate. MatchingAlgorithm tries those candidates
 * against computed digests. VerdictText appends the algorithm names to a verdict unless the set is
 * MD5 alone. The hex-string comparisons lower-case only the expected side.
 */
#include "pages/CompareDigest.h"

#include <cctype>

#include "pages/ChecksumList.h"

namespace {

wchar_t LowerAsciiLetter(wchar_t c) {
    // Only ASCII A to Z are folded, and every other character is kept unchanged.
    return (c >= L'A' && c <= L'Z') ? wchar_t(c - L'A' + L'a') : c;
}

bool MatchesHex(const std::wstring& hex, const std::wstring& expected) {
    // The lengths must be equal first. Hex is compared as given, so it must already be lower case,
    // while expected may be in either case: "AB12" matches "ab12".
    if (expected.size() != hex.size())
        return false;
    for (size_t i = 0; i < hex.size(); ++i)
        if (LowerAsciiLetter(expected[i]) != hex[i])
            return false;
    return true;
}

// Whether a pasted line starts with the digest's digits, as the digits alone
// and GNU's lines do (after an escaping backslash); a tagged line starts with
// its tag, which no run of a digest's digits is.
bool StartsWithItsDigits(std::string_view line, const DigestValue& digest) {
    // A single leading backslash, as an escaped GNU line has, is skipped before the digits are
    // counted.
    if (!line.empty() && line[0] == '\\')
        line.remove_prefix(1);
    // Two hex characters per byte: a 32-byte digest needs 64 leading hex digits.
    const size_t digits = digest.size() * 2;
    if (line.size() < digits)
        return false;
    for (size_t i = 0; i < digits; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(line[i])))
            return false;
    // The run of hex digits must end exactly there, so a longer hex run is not taken as starting
    // with this digest.
    return line.size() == digits || !std::isxdigit(static_cast<unsigned char>(line[digits]));
}

} // namespace

std::wstring_view TrimmedPaste(std::wstring_view text) {
    // Also strips no-break spaces (U+00A0) and byte-order marks (U+FEFF), which pasted text may
    // carry at its ends.
    auto blank = [](wchar_t c) {
        return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == 0x00A0 || c == 0xFEFF;
    };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<ExpectedDigest> PastedDigest(std::wstring_view text, OneBlankLine oneBlank) {
    const std::string line = ToUtf8(TrimmedPaste(text));
    // Bare hex is tried first, and the text is parsed as a checksum line only if that fails.
    std::optional<DigestValue> digest = ParseHexDigest(line);
    if (!digest) {
        // One line of a list, read as a list's first line.
        ChecksumListForm form = ChecksumListForm::Undecided;
        const std::optional<ChecksumListEntry> entry = ParseChecksumLine(line, form);
        if (!entry || (form == ChecksumListForm::OneBlank && oneBlank == OneBlankLine::Refused))
            return std::nullopt;
        digest = entry->expected;
    }
    // Starts with the parsed algorithm alone as the only candidate.
    ExpectedDigest expected{*digest, {digest->algorithm}};
    if (!StartsWithItsDigits(line, *digest))
        return expected; // a tag named the algorithm
    // Bare digits and GNU lines say only their length, so every algorithm of that size is added.
    // For example, 64 hex digits admit both SHA-256 and BLAKE3.
    for (const DigestAlgorithm a : kAllDigestAlgorithms)
        if (DigestSize(a) == digest->size())
            expected.algorithms.Add(a);
    return expected;
}

std::optional<DigestAlgorithm> MatchingAlgorithm(const ExpectedDigest& expected,
                                                 const DigestResults& computed) {
    // Tries the candidates in kAllDigestAlgorithms order and returns the first whose computed
    // digest equals the expected value relabelled as that algorithm. The relabelling lets equal
    // bytes match whichever algorithm the value was parsed as.
    for (const DigestAlgorithm a : kAllDigestAlgorithms) {
        if (!expected.algorithms.Has(a) || !computed[a])
            continue;
        DigestValue asThis = expected.value;
        asThis.algorithm = a;
        if (*computed[a] == asThis)
            return a;
    }
    return std::nullopt;
}

bool ExpectedDigestHasDigestLength(const std::wstring& expected) {
    return ExpectedDigestAlgorithm(expected).has_value();
}

std::optional<DigestAlgorithm> ExpectedDigestAlgorithm(const std::wstring& expected) {
    // The algorithm is chosen from the string's length alone; its characters are not checked here.
    return DigestAlgorithmForHexLength(expected.size());
}

bool DigestMatchesExpected(const MD5Digest& computed, const std::wstring& expected) {
    return MatchesHex(MD5ToHexW(computed), expected); // already lower case
}

bool DigestMatchesExpected(const DigestValue& computed, const std::wstring& expected) {
    return MatchesHex(DigestToHexW(computed), expected);
}

std::wstring VerdictText(const std::wstring& verdict, DigestAlgorithm algorithm) {
    return VerdictText(verdict, DigestSet{algorithm});
}

std::wstring VerdictText(const std::wstring& verdict, DigestSet algorithms) {
    // MD5 alone leaves the verdict bare. Any other set appends its names in kAllDigestAlgorithms
    // order, so two candidates A and B give "verdict (A, B)".
    if (algorithms == DigestSet{DigestAlgorithm::MD5})
        return verdict;
    std::wstring names;
    for (const DigestAlgorithm a : kAllDigestAlgorithms) {
        if (!algorithms.Has(a))
            continue;
        if (!names.empty())
            names += L", ";
        const std::string_view name = DigestName(a);
        names.append(name.begin(), name.end());
    }
    return verdict + L" (" + names + L")";
}
