// The program's stored skin, read back from the resources as the main
// window's SkinStream property and loaded as the program loads it.
#include "skin/SkinStreamResource.h"
#include "skin/data/BmpFile.h"
#include "skin/data/SkinArchiveWriter.h"
#include "skin/data/SkinObjectSet.h"
#include "skin/win32/SystemInfoWin32.h"
#include "skin/win32/WinSkinData.h"

#include <gtest/gtest.h>

#include "DialogAnswerer.h"
#include "TempDir.h"
#include "WinTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Returns the bytes of assets/skin/Quillsum.skin under the directory named by QUILLSUM_SOURCE_DIR.
// It returns an empty vector when the variable is unset. A missing file also gives an empty
// vector, because the failed stream makes the iterator range empty.
std::vector<uint8_t> CommittedSkinImage() {
    const char* source = std::getenv("QUILLSUM_SOURCE_DIR");
    if (!source)
        return {};
    std::ifstream in(std::string(source) + "/assets/skin/Quillsum.skin", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(SkinStream, ResourceHoldsLengthThenTheCommittedImage) {
    const std::vector<uint8_t> stream = skin::SkinStreamFromResource();
    ASSERT_GE(stream.size(), 4u);
    // The first four bytes are a little-endian length. For example, bytes 10 00 00 00 give 16,
    // which must equal a 20-byte stream minus its 4-byte prefix. The top byte is cast before the
    // shift, so a value of 0x80 or more is shifted as unsigned and not into an int's sign bit.
    const uint32_t length = stream[0] | stream[1] << 8 | stream[2] << 16 | static_cast<uint32_t>(stream[3]) << 24;
    EXPECT_EQ(length, stream.size() - 4);

    const std::vector<uint8_t> committed = CommittedSkinImage();
    // An empty result covers both an unset variable and a missing file, so the message names both.
    ASSERT_FALSE(committed.empty()) << "QUILLSUM_SOURCE_DIR not set or skin missing";
    EXPECT_TRUE(std::vector<uint8_t>(stream.begin() + 4, stream.end()) == committed)
        << "the embedded skin is not assets/skin/Quillsum.skin";
}

TEST(SkinStream, EmbeddedSkinLoadsWithEveryPicture) {
    const std::vector<uint8_t> stream = skin::SkinStreamFromResource();
    ASSERT_GE(stream.size(), 4u);
    skin::TSkinObjects objects;
    skin::TWin32SystemInfo system;
    std::string error;
    // subspan(4) skips the length prefix, so Load sees only the skin image that follows it.
    ASSERT_TRUE(objects.Load(std::span<const uint8_t>(stream).subspan(4), system, error)) << error;
    // gtest builds the streamed message only when the check fails, that is, when Problems is not
    // empty. So front() always has an element to read.
    EXPECT_TRUE(objects.Problems.empty()) << objects.Problems.front();
    EXPECT_EQ(objects.SkinName, "Quillsum");
    EXPECT_FALSE(objects.Top->Image.Empty());
}

// A one-bit picture of w x h: 1 MB in the file, four bytes a pixel decoded.
skin::ArchiveMember OneBitPicture(const std::string& name, int w, int h) {
    // Starts from a written 1x1 24-bit BMP and overwrites its header fields. The file keeps the
    // 14-byte file header, the 40-byte info header and two 4-byte palette entries, so pixel data
    // starts at offset 62.
    std::vector<uint8_t> f = skin::WriteBmp24(skin::Bitmap(1, 1));
    // Rows of a one-bit BMP are padded to whole 32-bit words. A width of 4096 gives 128 words, or
    // 512 bytes. With 2049 rows that makes 1,049,088 bytes of pixel data.
    const uint32_t stride = ((static_cast<uint32_t>(w) + 31) / 32) * 4;
    const uint32_t offset = 14 + 40 + 8;
    f.resize(offset);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    // BMP fields by offset: file size at 2, pixel-data offset at 10, width at 18, height at 22,
    // bits per pixel at 28 and colours used at 46. The two palette entries follow: black at 54 and
    // white at 58.
    put32(2, offset + stride * h);
    put32(10, offset);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    f[28] = 1;
    put32(46, 2);
    put32(54, 0);
    put32(58, 0xFFFFFF);
    f.resize(offset + stride * h, 0);
    return {name, std::move(f)};
}

TEST(SkinStream, SkinOverThePictureBudgetIsRefusedWithAMessageAndTheLookStays) {
    skin::TSkinData data(nullptr);
    data.ReadSkinStream(skin::SkinStreamFromResource());
    ASSERT_TRUE(data.SkinLoaded());
    ASSERT_EQ(data.Skin().SkinName, "Quillsum");

    // 4096 x 2049 pixels: past the 8 Mi-pixel budget on its own.
    const std::string description = "[TitlebarSkin]\nSkinName=Huge\n[Headerbar]\nImage=big.bmp\n";
    // 4096 x 2049 is 8,392,704 pixels, above 8 Mi (8,388,608). At four bytes each that is
    // 33,570,816 bytes, just over the 32 MB the message names.
    const std::vector<uint8_t> packed =
        skin::PackSkin({OneBitPicture("big.bmp", 4096, 2049),
                        {"skin.ini", {description.begin(), description.end()}}});
    testsupport::TempDir dir;
    const std::wstring file = dir.File(L"huge.skin", std::string(packed.begin(), packed.end()));

    // The answerer watches for a box captioned "Error". It is set up before SetSkinFile, because
    // the refusal is shown during that call.
    testsupport::DialogAnswerer box({.caption = L"Error"});
    data.SetSkinFile(file);
    const testsupport::SeenDialog seen = box.First();
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.text,
              L"The skin's pictures need more than 32 MB of memory. The skin was not loaded.");
    // The refused file leaves the skin read at the start loaded, with its name unchanged.
    EXPECT_TRUE(data.SkinLoaded());
    EXPECT_EQ(data.Skin().SkinName, "Quillsum");
}

TEST(SkinStream, ModuleWithoutTheResourceGivesNothing) {
    // kernel32 carries no skin; the accessor must say so rather than fail.
    EXPECT_TRUE(skin::SkinStreamFromResource(GetModuleHandleW(L"kernel32.dll")).empty());
}
