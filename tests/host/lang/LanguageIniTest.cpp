/*
 * Checks how language files are read. DecodeUtf8Value turns UTF-8 bytes into a wide string and
 * returns an empty string for any malformed input. IniDocument::Parse reads a whole file's bytes,
 * and Value then looks up a section and a key. Long values are cut so they still decode.
 * LanguageNameOf, TranslatorCreditLine and LanguageSlotsRead supply display names and slot
 * numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "settings/LanguageIni.h"
#include "settings/LanguageSlots.h"

namespace {

// Every malformed case expects an empty result, never a partial or replaced string, so a malformed
// value reads the same as an empty one. The four-byte case expects two UTF-16 surrogate units in
// the wstring, so the decoder writes UTF-16 even where wchar_t is wider.
TEST(DecodeUtf8Value, WellFormedAndMalformedValues) {
    struct Case {
        const char* bytes;
        std::wstring expected;
    } cases[] = {
        {"Checksum", L"Checksum"},
        {"", L""},
        {"Pr\xC3\xBC"
         "fsumme",
         L"Pr\u00FCfsumme"},                           // two-byte
        {"\xE2\x82\xAC 5", L"\u20AC 5"},               // three-byte, not in Latin-1
        {"\xE6\x97\xA5\xE6\x9C\xAC", L"\u65E5\u672C"}, // outside code page 1252
        {"\xF0\x9F\x98\x80", L"\xD83D\xDE00"},         // four-byte, surrogate pair
        {"\xEF\xBF\xBF", L"\uFFFF"},
        {"abc\xC3", L""}, // ends inside a sequence
        {"\xE2\x82", L""},
        {"a\xC3(b", L""},  // lead without continuation
        {"a\x80z", L""},   // stray continuation byte
        {"\xC0\xAF", L""}, // overlong
        {"\xE0\x80\xAF", L""},
        {"\xED\xA0\x80", L""},     // encoded surrogate
        {"\xF4\x90\x80\x80", L""}, // above U+10FFFF
        {"\xFF", L""},
        {"caf\xE9", L""}, // ANSI, not UTF-8
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeUtf8Value(c.bytes), c.expected) << "bytes: " << c.bytes;
}

// The text starts with a UTF-8 byte-order mark and mixes CRLF, LF and a lone CR as line ends.
// Section and key names match without regard to case, and blanks inside the brackets are ignored.
// The first occurrence of a key wins, even across a repeated section. Quotes are stripped only
// when both ends match. A key with no '=' has an empty value, a value splits at the first '=', and
// a key placed before any section cannot be found.
TEST(IniDocument, LooksUpValuesAsProfileFilesDo) {
    const IniDocument doc = IniDocument::Parse("\xEF\xBB\xBF"
                                               "orphan=before any section\r\n"
                                               "[Info]\r\n"
                                               "Translator = Jana M\xC3\xBCller  \r\n"
                                               "; lng1=commented out\n"
                                               "[ language ]\n"
                                               "LNG1=File Hash\n"
                                               "lng2=\"  Folder Scan  \"\r"
                                               "lng3='String Hash'\n"
                                               "lng4=\"unbalanced'\n"
                                               "lng5=\n"
                                               "lng6\n"
                                               "lng1=second occurrence\n"
                                               "lng7=a=b\n"
                                               "[Language]\n"
                                               "lng8=from a repeated section\n"
                                               "lng1=shadowed\n");
    // std::nullopt means the key is absent, which differs from an empty value such as lng5 or
    // lng6.
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> expected;
    } cases[] = {
        {"Info", "Translator", "Jana M\xC3\xBCller"},
        {"info", "translator", "Jana M\xC3\xBCller"},
        {"Language", "lng1", "File Hash"},
        {"Language", "lng2", "  Folder Scan  "},
        {"Language", "lng3", "String Hash"},
        {"Language", "lng4", "\"unbalanced'"},
        {"Language", "lng5", ""},
        {"Language", "lng6", ""},
        {"Language", "lng7", "a=b"},
        {"Language", "lng8", "from a repeated section"},
        {"Language", "lng9", std::nullopt},
        {"Language", "; lng1", std::nullopt},
        {"Missing", "lng1", std::nullopt},
        {"", "orphan", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(doc.Value(c.section, c.key), c.expected) << c.section << "/" << c.key;
}

// When the byte limit falls inside a character, that character's lead byte is dropped too. With
// two-byte characters, 2047 bytes would end halfway through character 1024, so 2046 bytes remain.
// Those are 1023 whole characters, and the value still decodes instead of coming back empty.
TEST(IniDocument, LongValuesAreCutAtACharacterBoundary) {
    const std::string ascii(3000, 'x');
    std::string umlauts; // 2-byte characters; 2047 falls inside one
    while (umlauts.size() < 3000)
        umlauts += "\xC3\xA4";
    const IniDocument doc =
        IniDocument::Parse("[L]\nascii=" + ascii + "\numlauts=" + umlauts + "\n");
    EXPECT_EQ(doc.Value("L", "ascii")->size(), kMaxLanguageValueBytes);
    const std::string cut = *doc.Value("L", "umlauts");
    EXPECT_EQ(cut.size(), 2046u);
    EXPECT_EQ(DecodeUtf8Value(cut), std::wstring(1023, L'\u00E4'));
}

// LanguageNameOf drops the folder and only the last extension, so the dot in Pt.BR survives. The
// credit line starts with a blank.
TEST(LanguageFiles, NamesSlotsAndCredits) {
    EXPECT_EQ(LanguageNameOf(L"Deutsch.ini"), L"Deutsch");
    EXPECT_EQ(LanguageNameOf(L"C:\\Q\\Langs\\Portugu\u00EAs.ini"), L"Portugu\u00EAs");
    EXPECT_EQ(LanguageNameOf(L"Pt.BR.ini"), L"Pt.BR");
    EXPECT_EQ(TranslatorCreditLine(L"Deutsch", L"Jana"), L" Deutsch by Jana");

    const auto& slots = LanguageSlotsRead();
    ASSERT_EQ(slots.front(), 1);
    ASSERT_EQ(slots.back(), kLastLanguageSlot);
    // Several of the numbers read in the next loop sit right beside these skipped ones, so a slot
    // table shifted by one fails a check.
    for (int unread : {73, 80, 93, 95})
        EXPECT_EQ(std::count(slots.begin(), slots.end(), unread), 0) << unread;
    for (int read : {43, 72, 94, 96, 118, 119})
        EXPECT_EQ(std::count(slots.begin(), slots.end(), read), 1) << read;
}

} // namespace
