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
        const std::optional<ExpectedDigest> digest = PastedDigest(c.pasted);
        ASSERT_EQ(digest.has_value(), c.algorithm.has_value()) << "'" << c.pasted << "'";
        if (!digest)
            continue;
        EXPECT_EQ(digest->value, DigestOfBuffer(*c.algorithm, "", 0)) << "'" << c.pasted << "'";
    }
}

// What a pasted digest may be a digest of: a tag names one algorithm; the
// digits alone, or in a GNU line, every algorithm of that length.
TEST(CompareDigest, PastedDigitsMayBeOfEveryAlgorithmOfTheirLength) {
    using A = DigestAlgorithm;
    const std::wstring crc = L"0d4a1185"; // "hello world"
    const std::wstring sha256 = L"b94d27b9934d3e08a52e52d7da7dabfac484efe37a5380ee9088f7ace2efcde9";
    const std::wstring blake3 = L"d74981efa70a0c880b8d8c1985d075dbcbf679b99a5f9914e5aaf96b831a9e24";
    const std::wstring md5 = L"5eb63bbbe01eeed093cb22bb8f5acdc3";
    struct Case {
        std::wstring pasted;
        std::optional<DigestSet> algorithms; // nothing: refused
    } cases[] = {
        {crc, DigestSet{A::CRC32}},
        {L" 0D4A1185\r\n", DigestSet{A::CRC32}},
        {crc + L"  hello.txt", DigestSet{A::CRC32}},
        {sha256, DigestSet{A::SHA256, A::BLAKE3}},
        {blake3 + L"  hello.txt", DigestSet{A::SHA256, A::BLAKE3}}, // as b3sum writes it
        {L"\\" + blake3 + L"  a\\nb", DigestSet{A::SHA256, A::BLAKE3}},
        {L"SHA256 (hello.txt) = " + blake3, DigestSet{A::SHA256}},
        {L"SHA2-256(hello.txt)= " + sha256, DigestSet{A::SHA256}},
        {md5, DigestSet{A::MD5}},
        {md5 + L"  abcdef", DigestSet{A::MD5}}, // 40 characters, an MD5 line
        {sha256 + sha256, DigestSet{A::SHA512}},
        {crc.substr(1), std::nullopt},
        {crc + L"0", std::nullopt},
        {L"0x" + crc, std::nullopt},
        {crc + L" hello.txt", std::nullopt}, // one blank: a slip
    };
    for (const Case& c : cases) {
        const std::optional<ExpectedDigest> digest = PastedDigest(c.pasted);
        ASSERT_EQ(digest.has_value(), c.algorithms.has_value()) << "'" << c.pasted << "'";
        if (!digest)
            continue;
        EXPECT_EQ(digest->algorithms, *c.algorithms) << "'" << c.pasted << "'";
        EXPECT_TRUE(digest->algorithms.Has(digest->value.algorithm)) << "'" << c.pasted << "'";
    }
    // One blank is taken where asked, with the same algorithms.
    const std::optional<ExpectedDigest> oneBlank =
        PastedDigest(blake3 + L" hello.txt", OneBlankLine::Taken);
    ASSERT_TRUE(oneBlank);
    EXPECT_EQ(oneBlank->algorithms, (DigestSet{A::SHA256, A::BLAKE3}));
}

// The verdict names the algorithm whose digest matched, or all that were
// tried when none did.
TEST(CompareDigest, TheVerdictNamesTheAlgorithmThatMatched) {
    using A = DigestAlgorithm;
    const std::string hello = "hello world";
    DigestResults computed;
    for (const A a : {A::MD5, A::SHA256, A::CRC32, A::BLAKE3})
        computed[a] = DigestOfBuffer(a, hello.data(), hello.size());
    auto hex = [&](A a) {
        const std::string h = DigestToHex(*computed[a]);
        return std::wstring(h.begin(), h.end());
    };
    const std::wstring other = L"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
    struct Case {
        std::wstring pasted;
        std::optional<A> matched;
        std::wstring verdict; // with "=" for equal and "!" for different
    } cases[] = {
        {hex(A::BLAKE3), A::BLAKE3, L"= (BLAKE3)"},
        {hex(A::SHA256), A::SHA256, L"= (SHA-256)"},
        {hex(A::BLAKE3) + L"  hello.txt", A::BLAKE3, L"= (BLAKE3)"},
        {other, std::nullopt, L"! (SHA-256, BLAKE3)"},
        // A tag names the one algorithm checked, as before.
        {L"SHA256 (hello.txt) = " + hex(A::BLAKE3), std::nullopt, L"! (SHA-256)"},
        {L"SHA256 (hello.txt) = " + hex(A::SHA256), A::SHA256, L"= (SHA-256)"},
        {hex(A::CRC32), A::CRC32, L"= (CRC32)"},
        {L"0D4A1186", std::nullopt, L"! (CRC32)"},
        {hex(A::MD5), A::MD5, L"="},
        {L"5eb63bbbe01eeed093cb22bb8f5acdc4", std::nullopt, L"!"},
    };
    for (const Case& c : cases) {
        const std::optional<ExpectedDigest> expected = PastedDigest(c.pasted);
        ASSERT_TRUE(expected) << "'" << c.pasted << "'";
        const std::optional<A> matched = MatchingAlgorithm(*expected, computed);
        EXPECT_EQ(matched, c.matched) << "'" << c.pasted << "'";
        const std::wstring verdict = matched ? VerdictText(L"=", *matched)
                                             : VerdictText(L"!", expected->algorithms);
        EXPECT_EQ(verdict, c.verdict) << "'" << c.pasted << "'";
    }
    // An algorithm that was not computed matches nothing.
    DigestResults onlySha;
    onlySha[A::SHA256] = computed[A::SHA256];
    EXPECT_FALSE(MatchingAlgorithm(*PastedDigest(hex(A::BLAKE3)), onlySha));
    EXPECT_EQ(MatchingAlgorithm(*PastedDigest(hex(A::SHA256)), onlySha), A::SHA256);
}

} // namespace
