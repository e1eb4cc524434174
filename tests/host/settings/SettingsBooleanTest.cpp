/*
 * Checks how an on/off setting is read from text and written back. ParseSettingsBoolean yields
 * true, false, or no value when the text is not accepted. SettingsBooleanText gives a form that
 * parsing maps back to the same value.
 */
#include <gtest/gtest.h>

#include "settings/SettingsBoolean.h"

namespace {

// Accepted forms are an optional single sign followed by ASCII decimal digits, where any nonzero
// number is true, even one too large for 64 bits. "True" and "False" in any letter case are also
// accepted. Blanks, empty text, a lone sign, fractions, hex, words such as yes or no, and digits
// outside ASCII give no value.
TEST(SettingsBoolean, ValidAndInvalidTexts) {
    struct Case {
        const wchar_t* text;
        std::optional<bool> expected;
    } cases[] = {
        {L"-1", true},
        {L"0", false},
        {L"1", true},
        {L"2", true},
        {L"+7", true},
        {L"-0", false},
        {L"000", false},
        {L"0010", true},
        {L"True", true},
        {L"tRUE", true},
        {L"FALSE", false},
        {L"false", false},
        {L"99999999999999999999", true},
        {L"", std::nullopt},
        {L"yes", std::nullopt},
        {L"no", std::nullopt},
        {L"-", std::nullopt},
        {L"+", std::nullopt},
        {L"1.0", std::nullopt},
        {L"0x1", std::nullopt},
        {L" 1", std::nullopt},
        {L"1 ", std::nullopt},
        {L"Truee", std::nullopt},
        {L"T", std::nullopt},
        {L"--1", std::nullopt},
        {L"\u0661", std::nullopt}, // Arabic-Indic one is no decimal digit here
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseSettingsBoolean(c.text), c.expected)
            << "text: \"" << testing::PrintToString(std::wstring(c.text)) << "\"";
}

// Both values must survive a write followed by a read.
TEST(SettingsBoolean, WrittenFormReadsBack) {
    for (bool on : {true, false})
        EXPECT_EQ(ParseSettingsBoolean(SettingsBooleanText(on)), on);
}

} // namespace
