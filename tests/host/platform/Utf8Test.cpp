/*
 * Checks the conversions between UTF-8 bytes and UTF-16 units: round trips at every sequence
 * length, refusal of malformed bytes, a replacement character for each lone surrogate, and
 * AppendUtf8 at the edge of each length.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/Utf8.h"

namespace {

// Each case must convert exactly in both directions; a code point above U+FFFF is a pair of
// halves, e.g. F0 9F 98 80 is D83D DE00.
TEST(Utf8, EveryLengthOfSequenceBothWays) {
    struct Case {
        std::string utf8;
        std::wstring utf16; // as UTF-16 units, also where wchar_t is wider
    } cases[] = {
        {"", L""},
        {"abc", L"abc"},
        {"\x7F", L"\x7F"},
        {"\xC2\x80", L"\x80"},
        {"\xC3\xA4", L"\xE4"},
        {"\xDF\xBF", L"\x7FF"},
        {"\xE0\xA0\x80", L"\x800"},
        {"\xE2\x82\xAC", L"\x20AC"},
        {"\xEF\xBF\xBD", L"\xFFFD"},
        {"\xEF\xBF\xBF", L"\xFFFF"},
        {"\xF0\x90\x80\x80", std::wstring{wchar_t(0xD800), wchar_t(0xDC00)}},
        {"\xF0\x9F\x98\x80", std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}},
        {"\xF4\x8F\xBF\xBF", std::wstring{wchar_t(0xDBFF), wchar_t(0xDFFF)}},
        {"a\xC3\xA4\xF0\x9F\x98\x80z",
         std::wstring{L'a', wchar_t(0xE4), wchar_t(0xD83D), wchar_t(0xDE00), L'z'}},
    };
    for (const Case& c : cases) {
        // FromUtf8 returns an optional, so the expected text is wrapped to check that a value is
        // present and that it is equal.
        EXPECT_EQ(FromUtf8(c.utf8), std::optional<std::wstring>(c.utf16)) << c.utf8;
        EXPECT_EQ(ToUtf8(c.utf16), c.utf8) << c.utf8;
    }
}

// Any one malformed sequence makes FromUtf8 give nullopt for the whole input rather than part of
// the text.
TEST(Utf8, MalformedBytesAreNoText) {
    for (const std::string& bytes : {
             std::string("\x80"),             // a stray continuation byte
             std::string("a\xC3"),            // ends inside a sequence
             std::string("\xE2\x82"),         // likewise
             std::string("\xC3\x28"),         // no continuation byte
             std::string("\xC0\xAF"),         // overlong two-byte lead
             std::string("\xE0\x80\xAF"),     // overlong three bytes
             std::string("\xF0\x80\x80\xAF"), // overlong four bytes
             std::string("\xED\xA0\x80"),     // an encoded surrogate
             std::string("\xF4\x90\x80\x80"), // above U+10FFFF
             std::string("\xF5\x80\x80\x80"), // no such lead
             std::string("\xFF"),
         })
        EXPECT_EQ(FromUtf8(bytes), std::nullopt) << bytes;
    // A NUL byte is a character like any other.
    EXPECT_EQ(FromUtf8(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
}

// ToUtf8 writes EF BF BD for each half without its partner and goes on. In the last case, the
// first D83D is alone and the second pairs with DE00.
TEST(Utf8, LoneSurrogatesBecomeTheReplacementCharacter) {
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(ToUtf8(std::wstring{wchar_t(0xD800)}), replacement);
    EXPECT_EQ(ToUtf8(std::wstring{wchar_t(0xDC00), L'a'}), replacement + "a");
    EXPECT_EQ(ToUtf8(std::wstring{L'a', wchar_t(0xD83D), L'b'}), "a" + replacement + "b");
    // Two high halves: neither has its partner.
    EXPECT_EQ(ToUtf8(std::wstring{wchar_t(0xD83D), wchar_t(0xD83D), wchar_t(0xDE00)}),
              replacement + "\xF0\x9F\x98\x80");
}

TEST(Utf8, CodePointsAppendedAtEachLengthsEdge) {
    struct Case {
        uint32_t codePoint;
        const char* bytes;
    } cases[] = {
        {0x41, "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    // AppendUtf8 adds to what the string already holds, and the leading "x" shows it is kept. The
    // cases sit on both sides of each length's limit: 7F and 80, 7FF and 800, FFFF and 10000, up
    // to 10FFFF.
    for (const Case& c : cases) {
        std::string out = "x";
        AppendUtf8(out, c.codePoint);
        EXPECT_EQ(out, std::string("x") + c.bytes) << c.codePoint;
    }
}

} // namespace
