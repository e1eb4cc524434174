/*
 * Checks how the chosen look of the window is stored, offered and applied. A setting string maps
 * to a Look: the default, the standard look, or a skin file. Only plain file names may point into
 * the skins folder. The list of choices joins three fixed entries with the skin files found, and a
 * saved value is looked up in that list. Text colours are checked for enough contrast on a skin's
 * face colour.
 */
#include <gtest/gtest.h>

#include "settings/LookChoice.h"

namespace {

// The empty string stands for the default Look{}, and a lone star stands for the standard look.
// Any other text, blanks included, is a file name kept exactly. Each mapping must also read back
// to the same text.
TEST(LookChoice, SettingValuesRoundTrip) {
    struct Case {
        const wchar_t* value;
        Look look;
    } cases[] = {
        {L"", {}},
        {L"*", {LookKind::Standard, {}}},
        {L"Quillsum Dark.skin", {LookKind::File, L"Quillsum Dark.skin"}},
        {L"**", {LookKind::File, L"**"}}, // only a lone star means the standard look
        {L" ", {LookKind::File, L" "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "value \"" << std::wstring(c.value).size() << "\"");
        EXPECT_EQ(LookFromSetting(c.value), c.look);
        EXPECT_EQ(SettingOfLook(c.look), c.value);
    }
}

// A plain name has no separator of either kind, no drive prefix, and is not "." or "..". It is not
// empty and holds no control character such as a tab. Letters outside ASCII are allowed.
TEST(LookChoice, OnlyPlainNamesStayInTheSkinsFolder) {
    struct Case {
        const wchar_t* name;
        bool plain;
    } cases[] = {
        {L"Blue.skin", true},
        {L"Quillsum Dark.skin", true},
        {L"..\\Blue.skin", false},
        {L"../Blue.skin", false},
        {L"C:Blue.skin", false},
        {L"C:\\Skins\\a.skin", false},
        {L"..", false},
        {L".", false},
        {L"", false},
        {L"a\tb.skin", false},
        {L"\u00C4rger.skin", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlainSkinFileName(c.name), c.plain) << std::wstring(c.name).size();
}

// The first three entries are the default, the dark skin file and the standard look, under the
// given texts. Other files follow with their last ".skin" dropped regardless of case, so
// "odd.name.skin" shows as "odd.name". A name without that ending, such as "noext", is kept whole.
// They are sorted ignoring case. "quillsum dark.SKIN" gets no entry of its own, as it names the
// dark skin already listed second.
TEST(LookChoice, EntriesFixedThreeFirstThenOtherFilesSortedWithoutCase) {
    const auto entries = LookEntries(L"Quillsum", L"Quillsum Dunkel", L"Windows-Standard",
                                     {L"zeta.skin", L"quillsum dark.SKIN", L"Alpha.skin",
                                      L"beta.skin", L"odd.name.skin", L"noext"});
    std::vector<std::wstring> texts;
    for (const auto& e : entries)
        texts.push_back(e.text);
    EXPECT_EQ(texts,
              (std::vector<std::wstring>{L"Quillsum", L"Quillsum Dunkel", L"Windows-Standard",
                                         L"Alpha", L"beta", L"noext", L"odd.name", L"zeta"}));
    EXPECT_EQ(entries[0].look, Look{});
    EXPECT_EQ(entries[1].look, (Look{LookKind::File, kDarkSkinFileName}));
    EXPECT_EQ(entries[2].look.kind, LookKind::Standard);
    EXPECT_EQ(entries[3].look, (Look{LookKind::File, L"Alpha.skin"}));

    // The saved value finds its entry whatever the letter case; a file no
    // longer there finds none.
    EXPECT_EQ(LookEntryIndex(entries, LookFromSetting(L"")), 0);
    // File names match ignoring case. "ZETA.skin" finds index 7: three fixed entries, then Alpha,
    // beta, noext, odd.name, zeta.
    EXPECT_EQ(LookEntryIndex(entries, LookFromSetting(L"QUILLSUM DARK.skin")), 1);
    EXPECT_EQ(LookEntryIndex(entries, LookFromSetting(L"*")), 2);
    EXPECT_EQ(LookEntryIndex(entries, LookFromSetting(L"ZETA.skin")), 7);
    EXPECT_EQ(LookEntryIndex(entries, LookFromSetting(L"gone.skin")), -1);
}

} // namespace

namespace {

// Colours are 0x00BBGGRR, with red in the low byte. A text colour with a contrast ratio of at
// least 4.5 on the face is kept. Otherwise it is changed until it reaches 4.5, even where the two
// greys are close.
TEST(LookChoice, TextColoursAreMadeReadableOnTheSkinsFace) {
    constexpr uint32_t kDarkFace = 0x282625; // red 0x25, green 0x26, blue 0x28
    constexpr uint32_t kLightFace = 0xF5F2F0;
    struct Case {
        const char* what;
        uint32_t text, face;
        bool kept; // the colour reads already
    } cases[] = {
        {"black on light", 0x000000, kLightFace, true},
        {"navy link on light", 0x800000, kLightFace, true},
        {"black on dark", 0x000000, kDarkFace, false},
        {"navy link on dark", 0x800000, kDarkFace, false},
        {"verdict green on dark", 0x265F25, kDarkFace, false},
        {"white on dark", 0xFFFFFF, kDarkFace, true},
        {"mid grey on mid grey", 0x808080, 0x767676, false}, // turning over cannot help
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const uint32_t got = ReadableTextColour(c.text, c.face);
        EXPECT_GE(ContrastRatio(got, c.face), 4.5);
        EXPECT_EQ(got == c.text, c.kept);
    }
    // Turned over, a colour keeps its hue: the navy link stays blue.
    const uint32_t link = ReadableTextColour(0x800000, kDarkFace);
    // The blue byte (bits 16 to 23) must stay more than 40 above the red byte.
    EXPECT_GT((link >> 16) & 0xFF, (link & 0xFF) + 40);
    // Also where turning over is not enough: the verdicts stay green and red
    // on a dark face and on a high-contrast black one, not white.
    for (const uint32_t face : {kDarkFace, 0x000000u}) {
        const uint32_t green = ReadableTextColour(0x265F25, face);
        const uint32_t red = ReadableTextColour(0x1C2F68, face);
        EXPECT_GE(ContrastRatio(green, face), 4.5);
        EXPECT_GE(ContrastRatio(red, face), 4.5);
        EXPECT_GT((green >> 8) & 0xFF, (green & 0xFF) + 30) << std::hex << green;
        EXPECT_GT(red & 0xFF, ((red >> 8) & 0xFF) + 30) << std::hex << red;
    }
}

} // namespace
