#include <gtest/gtest.h>

#include "digest/MD5.h"
#include "pages/CompareDigest.h"

namespace {

TEST(CompareDigest, ExpectedTextIsTakenAsTyped) {
    const MD5Digest empty = MD5OfBuffer("", 0);
    struct Case {
        const wchar_t* expected;
        bool wellFormed;
        bool matches;
    } cases[] = {
        {L"d41d8cd98f00b204e9800998ecf8427e", true, true},
        {L"D41D8CD98F00B204E9800998ECF8427E", true, true},
        {L"D41d8Cd98f00b204E9800998ecf8427E", true, true},
        {L" d41d8cd98f00b204e9800998ecf8427e", false, false},
        {L"d41d8cd98f00b204e9800998ecf8427e ", false, false},
        {L"d41d8cd98f00b204e9800998ecf8427", false, false},
        {L"", false, false},
        {L"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", true, false},
        {L"d41d8cd98f00b204e9800998ecf8427f", true, false},
        // Only A to Z fold: a full-width or accented look-alike is a different text.
        {L"d41d8cd98f00b204e9800998ecf8427\uff45", true, false},
        {L"d41d8cd98f00b204e9800998ecf8427\u00c9", true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExpectedDigestHasDigestLength(c.expected), c.wellFormed)
            << "'" << c.expected << "'";
        EXPECT_EQ(DigestMatchesExpected(empty, c.expected), c.matches) << "'" << c.expected << "'";
    }
}

TEST(CompareDigest, WhatUsersPasteGivesItsDigest) {
    const std::wstring md5 = L"d41d8cd98f00b204e9800998ecf8427e"; // of no data
    const std::wstring sha1 = L"da39a3ee5e6b4b0d3255bfef95601890afd80709";
    const std::wstring sha256 = L"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
    struct Case {
        std::wstring pasted;
        std::optional<DigestAlgorithm> algorithm; // nothing: refused
    } cases[] = {
        {md5, DigestAlgorithm::MD5},
        {L"  " + md5 + L"\t ", DigestAlgorithm::MD5},
        {L"D41D8CD98F00B204E9800998ECF8427E\r\n", DigestAlgorithm::MD5},
        {L" " + sha256 + L" ", DigestAlgorithm::SHA256},
        // 40 characters, but a GNU line of an MD5 digest, not a SHA-1 digest.
        {md5 + L"  abcdef", DigestAlgorithm::MD5},
        {md5 + L" *setup.exe", DigestAlgorithm::MD5},
        {sha1 + L"  name with blanks.iso ", DigestAlgorithm::SHA1},
        {L"\\" + md5 + L"  a\\\\b", DigestAlgorithm::MD5},
        {L"SHA256 (setup.exe) = " + sha256, DigestAlgorithm::SHA256},
        {L"SHA1 (x) = " + sha1, DigestAlgorithm::SHA1},
        {L"MD5 (x) = " + md5, DigestAlgorithm::MD5},
        {L"SHA2-256(x)= " + sha256, DigestAlgorithm::SHA256},
        // Web pages put no-break spaces around what they show.
        {L"\u00a0" + md5 + L"\u00a0", DigestAlgorithm::MD5},
        // Refused.
        {L"", std::nullopt},
        {L"   ", std::nullopt},
        {std::wstring(32, L'x'), std::nullopt},
        {md5.substr(1), std::nullopt},
        {md5 + L"0", std::nullopt},
        {md5 + L" " + md5, std::nullopt}, // one blank: a slip, not a list line
        {md5 + L" name", std::nullopt},
        {L"SHA256 (x) = " + md5, std::nullopt}, // the tag and the length disagree
        {L"SHA384 (x) = " + sha256, std::nullopt},
        {L"MD5: " + md5, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<DigestValue> digest = PastedDigest(c.pasted);
        ASSERT_EQ(digest.has_value(), c.algorithm.has_value()) << "'" << c.pasted << "'";
        if (!digest)
            continue;
        EXPECT_EQ(*digest, DigestOfBuffer(*c.algorithm, "", 0)) << "'" << c.pasted << "'";
    }
}

} // namespace
