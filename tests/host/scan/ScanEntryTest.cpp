/*
 * Checks the text block written for one scanned file, or for a folder that cannot be listed. Each
 * block is built from a set of labels and the facts gathered for the entry. Each shown line is a
 * label, a blank and a value, ending in CRLF. Lines for absent facts are left out. A missing
 * digest is shown as a label's message in place of the hash.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "digest/MD5.h"
#include "pages/FolderScanEntry.h"

namespace {

// Labels in the order ScanEntryLabels takes them. The sixth is left empty, and no case here prints
// it.
const ScanEntryLabels kLabels{L"File:",
                              L"Size:",
                              L"Publisher:",
                              L"MD5:",
                              L"(file could not be read)",
                              {},
                              L"(changed while read)"};

// Hashes the text's bytes without the terminating zero, so an empty text gives the digest of no
// bytes.
MD5Digest DigestOf(const char* text) {
    return MD5OfBuffer(text, std::strlen(text));
}

// The cases show the rules. The Publisher line appears only when a publisher is given, kept with
// its blanks as is. The size is printed in full decimal even above 4 GiB. A missing digest shows
// the unreadable-file label, unless the entry is flagged as changed while read; then it shows that
// label instead.
TEST(ScanEntryText, LinesFollowTheOptions) {
    struct Case {
        const char* what;
        ScanEntryFacts facts;
        const wchar_t* text;
    } cases[] = {
        {"full path, no publisher",
         {L"C:\\data\\a.txt", 11, std::nullopt, DigestOf("hello world")},
         L"File: C:\\data\\a.txt\r\nSize: 11 bytes\r\nMD5: 5eb63bbbe01eeed093cb22bb8f5acdc3\r\n"},
        {"name only, with publisher",
         {L"a.exe", 4294967296ull + 5, L" Acme ", DigestOf("")},
         L"File: a.exe\r\nSize: 4294967301 bytes\r\nPublisher:  Acme \r\n"
         L"MD5: d41d8cd98f00b204e9800998ecf8427e\r\n"},
        {"unreadable file keeps size and publisher",
         {L"C:\\locked.bin", 6, L"Unknown", std::nullopt},
         L"File: C:\\locked.bin\r\nSize: 6 bytes\r\nPublisher: Unknown\r\n"
         L"MD5: (file could not be read)\r\n"},
        {"a file that changed while it was read",
         {L"C:\\dl\\growing.log", 6, std::nullopt, std::nullopt, {}, {}, true},
         L"File: C:\\dl\\growing.log\r\nSize: 6 bytes\r\nMD5: (changed while read)\r\n"},
        {"non-Latin name",
         {L"\u65e5\u672c.txt", 0, std::nullopt, DigestOf("")},
         L"File: \u65e5\u672c.txt\r\nSize: 0 bytes\r\nMD5: d41d8cd98f00b204e9800998ecf8427e\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScanEntryText(kLabels, c.facts), c.text) << c.what;
}

// With an empty label set, each line still starts with the blank that follows a label. The "
// bytes" unit stays, as it is not one of the labels.
TEST(ScanEntryText, NoLanguageLoadedLeavesTheBlankAfterEachLabel) {
    const ScanEntryFacts facts{L"x", 1, std::nullopt, DigestOf("x")};
    EXPECT_EQ(ScanEntryText({}, facts), L" x\r\n 1 bytes\r\n 9dd4e461268c8034f5c8564e155c67a6\r\n");
}

// A folder that cannot be listed gets only its path and the unreadable label, with no Size line.
TEST(ScanEntryText, FolderThatCannotBeListed) {
    EXPECT_EQ(ScanFolderErrorText(kLabels, L"C:\\data\\denied\\"),
              L"File: C:\\data\\denied\\\r\nMD5: (file could not be read)\r\n");
}

} // namespace
