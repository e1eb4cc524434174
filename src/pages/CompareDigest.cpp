#include "pages/CompareDigest.h"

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
