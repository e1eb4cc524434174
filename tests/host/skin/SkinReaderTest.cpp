/*
 * Tests TSkinReader on archives built by the archive writer. They cover every accepted version
 * word, case-insensitive lookup of the lower-cased member names, and refusal of unknown versions
 * with the fixed message. They also cover how the size table places each member's bytes, bounds on
 * damaged or cut input, limits on name count and unpacked length, and rejection of truncated
 * packed images. Open takes an LZH-packed image, while OpenArchive takes the raw archive.
 */
#include "skin/data/LZH.h"
#include "skin/data/SkinArchiveWriter.h"
#include "skin/data/SkinReader.h"

#include <gtest/gtest.h>

#include <string>

using namespace skin;

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Member names in mixed case and CRLF ini text, so the tests can see names lowered and contents
// kept byte for byte.
std::vector<ArchiveMember> SampleMembers() {
    return {{"Skin.ini", Bytes("[TitlebarSkin]\r\nSkinName=Test\r\n")},
            {"Top.BMP", Bytes("TOPDATA")},
            {"left.bmp", Bytes("L")}};
}

// Writes x little-endian into four existing bytes starting at at, without growing v.
void PutU32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

} // namespace

TEST(SkinReader, OpensEveryKnownVersionAndFindsNamesInAnyCase) {
    for (uint32_t version : {20000u, 30000u, 40000u, 50000u, 60000u, 70000u}) {
        SCOPED_TRACE(version);
        TSkinReader reader;
        ASSERT_TRUE(reader.Open(PackSkin(SampleMembers(), version)));
        EXPECT_EQ(reader.Version(), version);
        EXPECT_EQ(reader.Names(), (std::vector<std::string>{"skin.ini", "top.bmp", "left.bmp"}));
        std::vector<uint8_t> out;
        EXPECT_TRUE(reader.ExtractFile("TOP.bmp", out));
        EXPECT_EQ(out, Bytes("TOPDATA"));
        EXPECT_TRUE(reader.ExtractFile("LEFT.BMP", out));
        EXPECT_EQ(out, Bytes("L"));
        EXPECT_FALSE(reader.ExtractFile("right.bmp", out));
        // A failed lookup leaves the output empty rather than holding the previous file.
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(reader.ExtractFirstMatch(".ini", out), "skin.ini");
        EXPECT_EQ(out, Bytes("[TitlebarSkin]\r\nSkinName=Test\r\n"));
        EXPECT_EQ(reader.ExtractFirstMatch(".INI", out), ""); // the text itself is not lowered
        EXPECT_TRUE(out.empty());
    }
}

// Version 20000 puts the CRLF-separated names at byte 16, right after the header.
TEST(SkinReader, Version20000HasNamesRightAfterTheHeader) {
    const std::vector<uint8_t> archive = BuildSkinArchive({{"a.bmp", Bytes("xy")}}, 20000);
    const std::string names(archive.begin() + 16, archive.begin() + 16 + 7);
    EXPECT_EQ(names, "a.bmp\r\n");
    TSkinReader reader;
    ASSERT_TRUE(reader.OpenArchive(archive));
    std::vector<uint8_t> out;
    reader.ExtractFile("a.bmp", out);
    EXPECT_EQ(out, Bytes("xy"));
}

TEST(SkinReader, RefusesUnknownVersionWithTheMessage) {
    std::vector<uint8_t> archive = BuildSkinArchive(SampleMembers(), 70000);
    PutU32(archive, 0, 10000);
    TSkinReader reader;
    EXPECT_FALSE(reader.Open(LzhEncode(archive)));
    EXPECT_EQ(reader.Error(), "This is Older Skin File\rPlease update to new version !");
    // An empty input reads as version 0 and gets the same refusal message.
    EXPECT_FALSE(reader.Open(std::vector<uint8_t>{})); // nothing at all: version 0
    EXPECT_EQ(reader.Error(), TSkinReader::kOlderSkinMessage);
}

TEST(SkinReader, SizesDecideWhereFilesStartEvenWhenTheyDoNotAddUp) {
    // Three files "AAAA" "BB" "C"; the size table is rewritten per case.
    const std::vector<ArchiveMember> members = {
        {"a", Bytes("AAAA")}, {"b", Bytes("BB")}, {"c", Bytes("C")}};
    // The size table follows the 16-byte header, 69 further bytes and the name list, one 32-bit
    // size per file.
    const size_t sizesAt = 16 + 69 + std::string("a\r\nb\r\nc\r\n").size();
    struct Case {
        uint32_t a, b, c;
        std::string wantB, wantC;
    };
    // Each file starts where the earlier sizes end. With sizes 2, 2, 1 over "AAAABBC", b starts at
    // 2 ("AA") and c at 4 ("B"). A start that overflows or falls past the end gives an empty file,
    // and a size running past the end is cut at the end.
    const Case cases[] = {
        {4, 2, 1, "BB", "C"},
        {2, 2, 1, "AA", "B"},               // too small: later files start early
        {4, 2, 100, "BB", "C"},             // last size past the end: cut short
        {4, 0xFFFFFFFFu, 5, "BB" "C", ""},  // start past the end: empty
        {0xFFFFFFFFu, 0xFFFFFFFFu, 1, "", ""},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> archive = BuildSkinArchive(members);
        PutU32(archive, sizesAt, c.a);
        PutU32(archive, sizesAt + 4, c.b);
        PutU32(archive, sizesAt + 8, c.c);
        TSkinReader reader;
        ASSERT_TRUE(reader.OpenArchive(archive));
        std::vector<uint8_t> out;
        reader.ExtractFile("b", out);
        EXPECT_EQ(std::string(out.begin(), out.end()), c.wantB) << c.a << " " << c.b;
        reader.ExtractFile("c", out);
        EXPECT_EQ(std::string(out.begin(), out.end()), c.wantC) << c.a << " " << c.b;
    }
}

TEST(SkinReader, DamagedArchivesNeverReadOutOfBounds) {
    std::vector<uint8_t> archive = BuildSkinArchive(SampleMembers());
    // Name list length far beyond the archive: the whole rest becomes names,
    // the sizes then read as zero.
    PutU32(archive, 4, 0x7FFFFFFF);
    TSkinReader reader;
    EXPECT_TRUE(reader.OpenArchive(archive));
    std::vector<uint8_t> out;
    reader.ExtractFile("skin.ini", out);
    EXPECT_TRUE(out.empty());

    // Every prefix of a valid archive opens or is refused, without a fault.
    const std::vector<uint8_t> full = BuildSkinArchive(SampleMembers());
    // Runs every prefix from 0 bytes to the whole archive, extracting each listed name whenever
    // OpenArchive accepts it.
    for (size_t n = 0; n <= full.size(); ++n) {
        TSkinReader r;
        if (r.OpenArchive(std::span(full).first(n)))
            for (const std::string& name : r.Names())
                r.ExtractFile(name, out);
    }
}

TEST(SkinReader, RefusesMoreThan1001NamesAndAbsurdUnpackedLength) {
    std::string list;
    for (int i = 0; i < 1002; ++i)
        list += "f" + std::to_string(i) + "\r\n";
    // A bare header of zeros with version 70000 and a name-list length, followed by 1002 names,
    // one more than the limit allows.
    std::vector<uint8_t> archive(16 + 69, 0);
    PutU32(archive, 0, 70000);
    PutU32(archive, 4, static_cast<uint32_t>(list.size()));
    archive.insert(archive.end(), list.begin(), list.end());
    TSkinReader reader;
    EXPECT_FALSE(reader.OpenArchive(archive));

    // Open must refuse this six-byte input and leave a non-empty error.
    std::vector<uint8_t> hugeU = {0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00};
    EXPECT_FALSE(reader.Open(hugeU));
    EXPECT_FALSE(reader.Error().empty());
}

TEST(SkinReader, RefusesAnImageCutShortButTakesEveryWholeOne) {
    // A longer archive than the sample, so that cutting it loses real code.
    std::vector<ArchiveMember> members = SampleMembers();
    std::string big;
    for (int i = 0; i < 2000; ++i)
        big += std::to_string(i * 7919 % 1000);
    members.push_back({"big.bmp", Bytes(big)});
    const std::vector<uint8_t> whole = PackSkin(members);
    TSkinReader reader;
    ASSERT_TRUE(reader.Open(whole));
    // Cuts from three bytes short down to 20 bytes must all give the truncation message.
    for (size_t cut : {whole.size() - 3, whole.size() * 3 / 4, whole.size() / 2, size_t(20)}) {
        SCOPED_TRACE(cut);
        const std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(cut));
        EXPECT_FALSE(reader.Open(part));
        EXPECT_EQ(reader.Error(), "The skin image is truncated");
    }
    // Every whole image opens, whatever its length ends on.
    for (size_t n = 0; n < 40; ++n) {
        std::vector<ArchiveMember> m = SampleMembers();
        m[1].bytes.resize(n, 'x');
        EXPECT_TRUE(reader.Open(PackSkin(m))) << n;
    }
}
