#include "pages/CompareDigest.h"

#include "pages/ChecksumList.h"

namespace {

wchar_t LowerAsciiLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') ? wchar_t(c - L'A' + L'a') : c;
}

bool MatchesHex(const std::wstring& hex, const std::wstring& expected) {
    if (expected.size() != hex.size())
        return false;
    for (size_t i = 0; i < hex.size(); ++i)
        if (LowerAsciiLetter(expected[i]) != hex[i])
            return false;
    return true;
}

} // namespace

std::wstring_view TrimmedPaste(std::wstring_view text) {
    auto blank = [](wchar_t c) {
        return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == 0x00A0 || c == 0xFEFF;
    };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<DigestValue> PastedDigest(std::wstring_view text, OneBlankLine oneBlank) {
    const std::string line = ToUtf8(TrimmedPaste(text));
    if (std::optional<DigestValue> digest = ParseHexDigest(line))
        return digest;
    // One line of a list, read as a list's first line.
    ChecksumListForm form = ChecksumListForm::Undecided;
    const std::optional<ChecksumListEntry> entry = ParseChecksumLine(line, form);
    if (!entry || (form == ChecksumListForm::OneBlank && oneBlank == OneBlankLine::Refused))
        return std::nullopt;
    return entry->expected;
}

bool ExpectedDigestHasDigestLength(const std::wstring& expected) {
    return ExpectedDigestAlgorithm(expected).has_value();
}

std::optional<DigestAlgorithm> ExpectedDigestAlgorithm(const std::wstring& expected) {
    return DigestAlgorithmForHexLength(expected.size());
}

bool DigestMatchesExpected(const MD5Digest& computed, const std::wstring& expected) {
    return MatchesHex(MD5ToHexW(computed), expected); // already lower case
}

bool DigestMatchesExpected(const DigestValue& computed, const std::wstring& expected) {
    return MatchesHex(DigestToHexW(computed), expected);
}

std::wstring VerdictText(const std::wstring& verdict, DigestAlgorithm algorithm) {
    if (algorithm == DigestAlgorithm::MD5)
        return verdict;
    const std::string_view name = DigestName(algorithm);
    return verdict + L" (" + std::wstring(name.begin(), name.end()) + L")";
}
