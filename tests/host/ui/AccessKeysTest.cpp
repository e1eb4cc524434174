// Access keys given to menu captions that are written without one.
#include <gtest/gtest.h>

#include "ui/AccessKeys.h"

namespace {

// One menu: its captions as written, and as WithAccessKeys must return them, with "&" before each
// chosen key.
struct MenuCase {
    const char* what;
    std::vector<std::wstring> captions;
    std::vector<std::wstring> shown;
};

// Per the cases, a caption takes its first letter if free, else the first letter of a later word,
// else any free letter or digit. Keys already written are kept and reserved before the others
// choose. "-" and empty captions pass through unchanged. A caption with no free character, such as
// "Hh" after "H" is taken, gets no key.
TEST(AccessKeys, EveryEntryOfAMenuGetsAFreeKey) {
    const MenuCase cases[] = {
        {"main menu, first letters free",
         {L"File", L"Resources", L"Help", L"Check for Updates"},
         {L"&File", L"&Resources", L"&Help", L"&Check for Updates"}},
        {"a taken first letter moves to the next word, then to any letter",
         {L"Help File", L"-", L"Info...", L"Homepage", L"Hh"},
         {L"&Help File", L"-", L"&Info...", L"H&omepage", L"Hh"}},
        {"later words before inner letters",
         {L"Maker Homepage", L"Maker Products", L"Maker Services"},
         {L"&Maker Homepage", L"Maker &Products", L"Maker &Services"}},
        {"written keys stay and are kept free for the others",
         {L"Save", L"E&xit", L"Sa&ve as", L"Xylophone"},
         {L"&Save", L"E&xit", L"Sa&ve as", L"X&ylophone"}},
        {"case is ignored, letters beyond ASCII count",
         {L"über", L"Übersicht", L"Datei", L"d"},
         {L"&über", L"Ü&bersicht", L"&Datei", L"d"}},
        {"a literal ampersand is not a key",
         {L"Tom && Jerry", L"-", L""},
         {L"&Tom && Jerry", L"-", L""}},
        {"digits and no letters at all",
         {L"1 Recent", L"...", L"2"},
         {L"&1 Recent", L"...", L"&2"}},
    };
    for (const MenuCase& c : cases)
        EXPECT_EQ(ui::WithAccessKeys(c.captions), c.shown) << c.what;
}

// AccessKeyOf returns the upper-cased character after a single "&", skipping "&&" pairs, so "A
// &&&B" gives B; a trailing "&" or no key gives 0. IsAccel compares a key with it regardless of
// case, and is false for 0 or for a caption without a key.
TEST(AccessKeys, KeyOfACaptionAndTheAcceleratorTest) {
    EXPECT_EQ(ui::AccessKeyOf(L"&File"), L'F');
    EXPECT_EQ(ui::AccessKeyOf(L"Sa&ve"), L'V');
    EXPECT_EQ(ui::AccessKeyOf(L"A && B"), 0);
    EXPECT_EQ(ui::AccessKeyOf(L"A &&&B"), L'B');
    EXPECT_EQ(ui::AccessKeyOf(L"Trailing&"), 0);
    EXPECT_EQ(ui::AccessKeyOf(L"&ü"), L'Ü');
    EXPECT_TRUE(ui::IsAccel(L'f', L"&File"));
    EXPECT_TRUE(ui::IsAccel(L'F', L"&File"));
    EXPECT_FALSE(ui::IsAccel(L'i', L"&File"));
    EXPECT_FALSE(ui::IsAccel(L'F', L"File"));
    EXPECT_FALSE(ui::IsAccel(0, L"File"));
}

} // namespace
