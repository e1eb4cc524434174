#include "pages/CompareDigest.h"

namespace {

wchar_t LowerAsciiLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') ? wchar_t(c - L'A' + L'a') : c;
}

} // namespace

bool ExpectedDigestHasDigestLength(const std::wstring& expected) {
    return expected.size() == 32;
}

bool DigestMatchesExpected(const MD5Digest& computed, const std::wstring& expected) {
    const std::wstring hex = MD5ToHexW(computed); // already lower case
    if (expected.size() != hex.size())
        return false;
    for (size_t i = 0; i < hex.size(); ++i)
        if (LowerAsciiLetter(expected[i]) != hex[i])
            return false;
    return true;
}
