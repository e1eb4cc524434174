// Compare Hash and Compare File pages, driven through their handlers on the
// real main window.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "FileFixtures.h"
#include "MainWindow.h"
#include "WinTestSupport.h"
#include "ui/Handles.h"

namespace {

using testsupport::DialogAnswerer;
using testsupport::MainWindow;
using testsupport::TempDir;

// The expected displays and error boxes compare against these exact strings, which SetTexts puts
// in the language table; kEqual and kDifferent carry the first two as their label text.
const wchar_t kEqualText[] = L"Hash is equal.";
const wchar_t kDifferentText[] = L"Hash is different!";
const wchar_t kHashError[] = L"Select an existing file and paste a 32-character MD5 hash.";
const wchar_t kFileError[] = L"Select two existing files.";
const wchar_t kUnreadable[] = L"The file could not be read.";
// The built-in text: the test's language leaves its slot empty.
const wchar_t kRefused[] = L"Paste a digest of 8 (CRC32), 32 (MD5), 40 (SHA-1), 64 (SHA-256 or "
                           L"BLAKE3) or 128 (SHA-512) hexadecimal characters, or a line of a "
                           L"checksum list that holds one.";

// Fills the slots the compare handlers read for verdicts and errors. The main window and this
// table are shared by every test in the process, and some tests change slots, so each test calls
// this first to start from the same texts.
void SetTexts() {
    LanguageTexts[20] = kEqualText;
    LanguageTexts[21] = kDifferentText;
    LanguageTexts[43] = kUnreadable;
    LanguageTexts[105] = kFileError;
    LanguageTexts[106] = kHashError;
}

// What a page shows: the verdict display as a whole.
struct Display {
    // The two picture flags and the label flag say which parts are visible; text and colour are
    // the label's caption and font colour.
    bool tick = false, cross = false, label = false;
    std::wstring text;
    TColor colour = 0;
    // The defaulted comparison checks all five fields, so a right verdict shown in the wrong
    // colour, or with a leftover picture, still fails a step.
    bool operator==(const Display&) const = default;
};

// Lets gtest print both sides of a failed display comparison; each wide character is cut down to a
// char, so only ASCII text prints as it is.
std::ostream& operator<<(std::ostream& os, const Display& d) {
    return os << "tick " << d.tick << " cross " << d.cross << " label " << d.label << " '"
              << std::string(d.text.begin(), d.text.end()) << "' colour " << d.colour;
}

// kNone has nothing visible. The colours of kEqual and kDifferent are compared as the plain
// numbers the page sets on the label's font.
const Display kNone{};
const Display kEqual{true, false, true, kEqualText, 2514725};
const Display kDifferent{false, true, true, kDifferentText, 1847144};

// A hidden label's text and colour are not on show.
Display Shown(TImage& tick, TImage& cross, TLabel& label) {
    // A hidden label reports empty text and colour 0, so a caption left behind in a hidden label
    // still matches kNone.
    if (!label.Visible())
        return {tick.Visible(), cross.Visible(), false, L"", 0};
    return {tick.Visible(), cross.Visible(), true, label.Caption(), label.Font().Color()};
}

using Lock = testsupport::FileLock;

// One handler call: the text put in each box, whether an error box must appear and with what text,
// and the display expected after it.
struct Step {
    const char* what;
    std::wstring first;   // Edit4 or Edit8
    std::wstring second;  // Edit7 (expected digest) or Edit9
    const wchar_t* error; // message box text, or nullptr for a verdict
    Display after;        // what the page shows afterwards
};

// Runs the steps in order on one page: each step starts with what the step
// before left on show.
void RunSteps(const std::vector<Step>& steps, TEdit& firstBox, TEdit& secondBox,
              void (TForm1::*compare)(TObject*), TImage& tick, TImage& cross, TLabel& label) {
    // All steps run on the one shared main window, and nothing resets the page between steps, so a
    // step that expects kNone after one that showed a verdict checks that the old verdict was
    // taken away.
    TForm1& form = MainWindow();
    for (const auto& s : steps) {
        // A new answerer for each step, so Seen lists only the boxes opened by this step's call.
        DialogAnswerer boxes({.button = IDCANCEL});
        firstBox.SetText(s.first);
        secondBox.SetText(s.second);
        (form.*compare)(&form);
        // An error step needs exactly one box, captioned Error, with the expected text and the
        // warning icon; the ASSERT ends RunSteps on a wrong count, since Seen()[0] would otherwise
        // be read from an empty list.
        if (s.error) {
            ASSERT_EQ(boxes.Seen().size(), 1u) << s.what;
            EXPECT_EQ(boxes.Seen()[0].caption, L"Error") << s.what;
            EXPECT_EQ(boxes.Seen()[0].text, s.error) << s.what;
            EXPECT_TRUE(boxes.Seen()[0].warningIcon) << s.what;
        } else {
            // A verdict step must open no box at all.
            EXPECT_TRUE(boxes.Seen().empty()) << s.what;
        }
        EXPECT_EQ(Shown(tick, cross, label), s.after) << s.what;
    }
}

TEST(CompareHash, VerdictsAndErrors) {
    TForm1& form = MainWindow();
    SetTexts();
    TempDir dir;
    const std::wstring empty = dir.File(L"empty.bin", "");
    const std::wstring hello = dir.File(L"\u65e5\u672c \u0416.txt", "hello world");
    const std::wstring locked = dir.File(L"locked.bin", "");
    const std::wstring folder = dir.Folder(L"sub");
    // Holding the lock keeps the file unreadable for the handler, which the unreadable steps rely
    // on; the ASSERT stops the test if the lock was not taken.
    Lock lock(locked);
    ASSERT_TRUE(lock.Held());
    // Used as the expected MD5 of empty.bin: the "capitals match" and "lower case" steps expect it
    // to be equal.
    const std::wstring emptyHex = L"d41d8cd98f00b204e9800998ecf8427e";

    // The page must show nothing before its first comparison.
    ASSERT_EQ(Shown(*form.Image1, *form.Image3, *form.Label11), kNone);
    // Most error steps follow one that showed kDifferent, so their kNone proves the refused check
    // cleared the verdict. Blanks around the digest are trimmed; a digest followed by two blanks,
    // or by a blank and an asterisk, counts as a list line; a tag line is read; one blank, a tag
    // naming another algorithm or a wrong length is refused with kRefused.
    RunSteps(
        {
            {"nothing checked yet", empty, L"", kHashError, kNone},
            {"capitals match", empty, L"D41D8CD98F00B204E9800998ECF8427E", nullptr, kEqual},
            // A refused check takes the verdict before away: it would read
            // as the verdict of the new input.
            {"another file's digest first", hello, emptyHex, nullptr, kDifferent},
            {"a leading blank is trimmed", empty, L" " + emptyHex, nullptr, kEqual},
            {"and a trailing one", hello, L"5eb63bbbe01eeed093cb22bb8f5acdc3 \t", nullptr, kEqual},
            {"32 non-hex characters", empty, std::wstring(32, L'x'), kRefused, kNone},
            {"lower case", empty, emptyHex, nullptr, kEqual},
            {"empty expected digest", empty, L"", kHashError, kNone},
            {"31 characters", hello, L"5eb63bbbe01eeed093cb22bb8f5acdc", kRefused, kNone},
            {"blanks only", hello, L"   ", kRefused, kNone},
            // 40 characters, as many as a SHA-1 digest has: an MD5 line of a list.
            {"pasted GNU line", empty, emptyHex + L"  abcdef", nullptr, kEqual},
            {"of another file", hello, emptyHex + L"  abcdef", nullptr, kDifferent},
            {"pasted binary-marked line", hello, L"5eb63bbbe01eeed093cb22bb8f5acdc3 *hello.txt",
             nullptr, kEqual},
            {"one blank is no list line", hello, L"5eb63bbbe01eeed093cb22bb8f5acdc3 hello.txt",
             kRefused, kNone},
            {"pasted tag line", hello, L"MD5 (other name) = 5eb63bbbe01eeed093cb22bb8f5acdc3",
             nullptr, kEqual},
            {"pasted tag line of another file", empty,
             L"MD5 (other name) = 5eb63bbbe01eeed093cb22bb8f5acdc3", nullptr, kDifferent},
            {"a tag that disagrees with the length", hello,
             L"SHA1 (x) = 5eb63bbbe01eeed093cb22bb8f5acdc3", kRefused, kNone},
            {"non-Latin file name", hello, L"5EB63bbbe01eeed093cb22bb8f5acdc3", nullptr, kEqual},
            {"another file's digest", hello, emptyHex, nullptr, kDifferent},
            {"missing file", dir.Path() + L"\\missing.bin", emptyHex, kHashError, kNone},
            {"another file's digest again", hello, emptyHex, nullptr, kDifferent},
            {"folder", folder, emptyHex, kHashError, kNone},
            {"empty path", L"", emptyHex, kHashError, kNone},
            {"another file's digest once more", hello, emptyHex, nullptr, kDifferent},
            // Not the digest of no data: the file could not be read at all.
            {"unreadable file", locked, emptyHex, kUnreadable, kNone},
            // A path as Explorer's "Copy as path" gives it, or with blanks.
            {"quoted path", L"  \"" + hello + L"\"\r\n", L"5EB63bbbe01eeed093cb22bb8f5acdc3",
             nullptr, kEqual},
            {"path with trailing blanks", empty + L"   ", emptyHex, nullptr, kEqual},
        },
        *form.Edit4, *form.Edit7, &TForm1::BitBtn7Click, *form.Image1, *form.Image3, *form.Label11);
    // A language file without the unreadable-file text: the built-in one.
    LanguageTexts[43] = L"";
    // With slot 43 empty the handler falls back to its own longer message.
    RunSteps({{"unreadable file, no language text", locked, emptyHex,
               L"The file could not be read (it may be locked or access is denied).", kNone}},
             *form.Edit4, *form.Edit7, &TForm1::BitBtn7Click, *form.Image1, *form.Image3,
             *form.Label11);
    // Restores the slot for anything that runs after this on the shared table.
    LanguageTexts[43] = kUnreadable;

    // The pictures are the 48 x 48 icons, placed one over the other.
    for (TImage* image : {form.Image1, form.Image3}) {
        // GetIconInfo hands back new copies of the icon's colour and mask bitmaps; they are read
        // for the size and then deleted.
        ICONINFO info{};
        // Both pictures must hold an icon before its bitmaps are read.
        ASSERT_TRUE(image->Icon() && GetIconInfo(image->Icon(), &info));
        BITMAP bm{};
        GetObjectW(info.hbmColor, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, 48);
        EXPECT_EQ(bm.bmHeight, 48);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    // The two pictures must not hold the same icon handle.
    EXPECT_NE(form.Image1->Icon(), form.Image3->Icon());
}

// Every algorithm but MD5 adds its name in parentheses after the verdict text, and a 64-digit
// mismatch names both candidates.
TEST(CompareHash, TheDigestsLengthChoosesTheAlgorithm) {
    TForm1& form = MainWindow();
    SetTexts();
    TempDir dir;
    const std::wstring hello = dir.File(L"hello.txt", "hello world");
    const std::wstring locked = dir.File(L"locked.bin", "");
    Lock lock(locked);
    ASSERT_TRUE(lock.Held());
    const std::wstring sha1 = L"2aae6c35c94fcfb415dbe95f408b9ce91ee846ed";
    const std::wstring sha256 = L"b94d27b9934d3e08a52e52d7da7dabfac484efe37a5380ee9088f7ace2efcde9";
    const std::wstring sha512 = L"309ecc489c12d6eb4cc40f50c902f2b4d0ed77ee511a7c7a9bcd3ca86d4cd86f"
                                L"989dd35bc5ff499670da34255b45b0cfd830e81f605dcf7dc5542e93ae9cd76f";
    auto upper = [](std::wstring s) {
        for (wchar_t& c : s)
            c = wchar_t(towupper(c));
        return s;
    };
    // Flips the last character between '0' and '1', anything else becoming '0', so the result
    // always differs; sha1 ends in 'd' and so ends in '0' after it.
    auto changed = [](std::wstring s) {
        s.back() = s.back() == L'0' ? L'1' : L'0';
        return s;
    };
    // equal(L"SHA-1") gives kEqual with the text "Hash is equal. (SHA-1)"; different builds the
    // same on kDifferent.
    auto equal = [](const wchar_t* name) {
        Display d = kEqual;
        d.text += std::wstring(L" (") + name + L")";
        return d;
    };
    auto different = [](const wchar_t* name) {
        Display d = kDifferent;
        d.text += std::wstring(L" (") + name + L")";
        return d;
    };
    // Lengths between the accepted ones are refused: 39, 41 and 127 come from trimming or padding
    // a valid digest, and 96 is the 64 SHA-256 digits plus the last 32 of the 40 SHA-1 digits.
    RunSteps(
        {
            {"SHA-1", hello, sha1, nullptr, equal(L"SHA-1")},
            {"SHA-1 in capitals", hello, upper(sha1), nullptr, equal(L"SHA-1")},
            {"SHA-1, one digit off", hello, changed(sha1), nullptr, different(L"SHA-1")},
            {"SHA-256", hello, upper(sha256), nullptr, equal(L"SHA-256")},
            // 64 digits are SHA-256's or BLAKE3's: both were checked.
            {"SHA-256, one digit off", hello, changed(sha256), nullptr,
             different(L"SHA-256, BLAKE3")},
            {"SHA-512", hello, sha512, nullptr, equal(L"SHA-512")},
            {"SHA-512, one digit off", hello, changed(sha512), nullptr, different(L"SHA-512")},
            // MD5's verdict stays the language's text alone.
            {"MD5", hello, L"5eb63bbbe01eeed093cb22bb8f5acdc3", nullptr, kEqual},
            // Refused: the verdict before goes.
            {"39 characters", hello, sha1.substr(1), kRefused, kNone},
            {"41 characters", hello, sha1 + L"0", kRefused, kNone},
            {"SHA-256 with a trailing blank", hello, sha256 + L" ", nullptr, equal(L"SHA-256")},
            {"127 characters", hello, sha512.substr(1), kRefused, kNone},
            {"SHA-256 again", hello, upper(sha256), nullptr, equal(L"SHA-256")},
            {"96 characters", hello, sha256 + sha1.substr(8), kRefused, kNone},
            {"a SHA-256 tag line", hello, L"SHA256 (hello.txt) = " + sha256, nullptr,
             equal(L"SHA-256")},
            {"a SHA-512 GNU line", hello, sha512 + L"  hello.txt", nullptr, equal(L"SHA-512")},
            {"a SHA-1 line of another file", hello, changed(sha1) + L" *hello.txt", nullptr,
             different(L"SHA-1")},
            {"unreadable file, SHA-256", locked, sha256, kUnreadable, kNone},
        },
        *form.Edit4, *form.Edit7, &TForm1::BitBtn7Click, *form.Image1, *form.Image3, *form.Label11);
}

// Eight digits are checked as CRC32, and 64 against both SHA-256 and BLAKE3: a match names the one
// that matched, and a mismatch names both unless a tag limits the check to one.
TEST(CompareHash, EightDigitsAreCrc32AndSixtyFourSha256OrBlake3) {
    TForm1& form = MainWindow();
    SetTexts();
    TempDir dir;
    const std::wstring hello = dir.File(L"hello.txt", "hello world");
    const std::wstring empty = dir.File(L"empty.txt", "");
    const std::wstring locked = dir.File(L"locked.bin", "");
    Lock lock(locked);
    ASSERT_TRUE(lock.Held());
    const std::wstring crc = L"0d4a1185";
    const std::wstring sha256 = L"b94d27b9934d3e08a52e52d7da7dabfac484efe37a5380ee9088f7ace2efcde9";
    const std::wstring blake3 = L"d74981efa70a0c880b8d8c1985d075dbcbf679b99a5f9914e5aaf96b831a9e24";
    const std::wstring blake3OfNothing =
        L"af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262";
    // Appends the names in parentheses to a copy of kEqual or kDifferent.
    auto named = [](Display d, const wchar_t* names) {
        d.text += std::wstring(L" (") + names + L")";
        return d;
    };
    RunSteps(
        {
            {"CRC32", hello, crc, nullptr, named(kEqual, L"CRC32")},
            {"CRC32 in capitals", hello, L" 0D4A1185 ", nullptr, named(kEqual, L"CRC32")},
            {"CRC32 of another file", empty, crc, nullptr, named(kDifferent, L"CRC32")},
            {"CRC32 of no data", empty, L"00000000", nullptr, named(kEqual, L"CRC32")},
            {"7 digits", hello, crc.substr(1), kRefused, kNone},
            {"9 digits", hello, crc + L"0", kRefused, kNone},
            {"a CRC32 line", hello, crc + L"  hello.txt", nullptr, named(kEqual, L"CRC32")},
            {"BLAKE3", hello, blake3, nullptr, named(kEqual, L"BLAKE3")},
            {"SHA-256 still", hello, sha256, nullptr, named(kEqual, L"SHA-256")},
            {"BLAKE3 of no data", empty, blake3OfNothing, nullptr, named(kEqual, L"BLAKE3")},
            {"BLAKE3 of another file", empty, blake3, nullptr,
             named(kDifferent, L"SHA-256, BLAKE3")},
            {"b3sum's line", hello, blake3 + L"  hello.txt", nullptr, named(kEqual, L"BLAKE3")},
            // A tag names the one algorithm to check.
            {"BLAKE3 digits under a SHA-256 tag", hello, L"SHA256 (hello.txt) = " + blake3,
             nullptr, named(kDifferent, L"SHA-256")},
            {"unreadable file, 64 digits", locked, blake3, kUnreadable, kNone},
            {"BLAKE3 again", hello, blake3, nullptr, named(kEqual, L"BLAKE3")},
        },
        *form.Edit4, *form.Edit7, &TForm1::BitBtn7Click, *form.Image1, *form.Image3, *form.Label11);

    // A language file that predates the longer message keeps its own text;
    // one that has it shows it.
    LanguageTexts[kPastedDigestRefusedSlot] = L"Older text.";
    // Only the older slot is filled: its text is shown for refused input such as "xyz".
    RunSteps({{"older language", hello, L"xyz", L"Older text.", kNone}}, *form.Edit4,
             *form.Edit7, &TForm1::BitBtn7Click, *form.Image1, *form.Image3, *form.Label11);
    LanguageTexts[kPastedDigestLengthsSlot] = L"Newer text.";
    // Once the newer slot is filled too, its text wins over the older one.
    RunSteps({{"newer language", hello, L"xyz", L"Newer text.", kNone}}, *form.Edit4,
             *form.Edit7, &TForm1::BitBtn7Click, *form.Image1, *form.Image3, *form.Label11);
    // Emptying both slots brings back the built-in kRefused for later tests.
    LanguageTexts[kPastedDigestRefusedSlot] = L"";
    LanguageTexts[kPastedDigestLengthsSlot] = L"";
}

TEST(CompareFile, VerdictsAndErrors) {
    TForm1& form = MainWindow();
    SetTexts();
    TempDir dir;
    // 70000 bytes that differ from changed only in the last byte, so a comparison that stopped
    // early would call a.bin and changed.bin equal.
    const std::string content(70000, 'q');
    std::string changed = content;
    changed[69999] = 'r';
    const std::wstring a = dir.File(L"a.bin", content);
    const std::wstring copy = dir.File(L"\u0444\u0430\u0439\u043b copy.bin", content);
    const std::wstring other = dir.File(L"changed.bin", changed);
    const std::wstring empty1 = dir.File(L"e1", "");
    const std::wstring empty2 = dir.File(L"e2", "");
    // A copy whose path is longer than the old 260-character limit.
    std::wstring deep = L"long";
    // Four folders of 70 letters each: "long" plus 4 × 71 characters is 288, and with the file
    // name and the temp folder the full path passes MAX_PATH, which the ASSERT confirms.
    for (int i = 0; i < 4; ++i)
        deep += L"\\" + std::wstring(70, wchar_t(L'a' + i));
    const std::wstring longCopy = dir.File(deep + L"\\a.bin", content);
    ASSERT_GT(longCopy.size(), size_t(MAX_PATH));
    const std::wstring locked1 = dir.File(L"locked1", "");
    const std::wstring locked2 = dir.File(L"locked2", "");
    // Both are locked, so comparing two unreadable files must report the read error rather than
    // find them equal as two empty files.
    Lock lock1(locked1), lock2(locked2);
    ASSERT_TRUE(lock1.Held() && lock2.Held());
    const std::wstring missing = dir.Path() + L"\\missing.bin";

    // Two-empty-files steps sit between the unreadable ones, so each unreadable step starts from
    // kEqual and must clear it; a file compared with itself is equal, and quoted or blank-padded
    // paths are accepted.
    RunSteps(
        {
            {"missing second file", a, missing, kFileError, kNone},
            {"a file and its copy", a, copy, nullptr, kEqual},
            {"one byte different", a, other, nullptr, kDifferent},
            // A refused comparison takes the verdict before away.
            {"missing first file", missing, a, kFileError, kNone},
            {"one byte different again", a, other, nullptr, kDifferent},
            {"a folder", dir.Path(), a, kFileError, kNone},
            {"a file with itself", other, other, nullptr, kEqual},
            {"long path", longCopy, a, nullptr, kEqual},
            {"empty second box", a, L"", kFileError, kNone},
            {"two empty files first", empty1, empty2, nullptr, kEqual},
            {"two unreadable files are not equal", locked1, locked2, kUnreadable, kNone},
            {"two empty files then", empty1, empty2, nullptr, kEqual},
            {"one unreadable file", empty1, locked1, kUnreadable, kNone},
            {"two empty files", empty1, empty2, nullptr, kEqual},
            {"empty against content", empty1, a, nullptr, kDifferent},
            // Paths as people paste them.
            {"quoted paths", L"\"" + a + L"\"", L" \"" + copy + L"\" ", nullptr, kEqual},
            {"paths with trailing blanks", a + L"  ", other + L"\t", nullptr, kDifferent},
        },
        *form.Edit8, *form.Edit9, &TForm1::BitBtn10Click, *form.Image2, *form.Image4,
        *form.Label14);
}

TEST(CompareBrowse, ChosenFileReplacesOnlyItsBox) {
    TForm1& form = MainWindow();
    SetTexts();
    TempDir dir;
    const std::wstring chosen = dir.File(L"chosen.txt", "x");
    // Pairs each browse handler with the box it should fill, the other box of its page, and that
    // page's tick picture.
    struct Case {
        const char* what;
        void (TForm1::*browse)(TObject*);
        TEdit* target;
        TEdit* other;
        TImage* tick;
    } cases[] = {
        {"Compare Hash", &TForm1::BitBtn3Click, form.Edit4, form.Edit7, form.Image1},
        {"first file", &TForm1::BitBtn8Click, form.Edit8, form.Edit9, form.Image2},
        {"second file", &TForm1::BitBtn9Click, form.Edit9, form.Edit8, form.Image2},
    };
    for (const auto& c : cases) {
        c.target->SetText(L"before");
        c.other->SetText(L"other box");
        // Taken before browsing: choosing a file must not change whether the verdict is shown.
        const bool tickBefore = c.tick->Visible();
        {
            DialogAnswerer dialogs({.button = IDCANCEL}); // cancelled: nothing changes
            (form.*c.browse)(&form);
            // The browse call must open exactly one dialog.
            ASSERT_EQ(dialogs.Seen().size(), 1u) << c.what;
            EXPECT_EQ(c.target->Text(), L"before") << c.what;
        }
        {
            // The second call confirms the dialog with chosen's path, which must land in the
            // target box.
            DialogAnswerer dialogs(
                {.answer = [&](HWND d) { DialogAnswerer::ChooseFile(d, chosen); }});
            (form.*c.browse)(&form);
            EXPECT_EQ(c.target->Text(), chosen) << c.what;
        }
        // Checked after both calls: the page's other box and its tick stay as they were.
        EXPECT_EQ(c.other->Text(), L"other box") << c.what;
        EXPECT_EQ(c.tick->Visible(), tickBefore) << c.what;
    }
}

} // namespace

// Runs every registered test and returns non-zero if any failed.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
