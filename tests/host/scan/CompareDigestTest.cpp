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

} // namespace
