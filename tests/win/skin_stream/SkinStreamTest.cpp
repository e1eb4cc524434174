// The program's stored skin, read back from the resources as the main
// window's SkinStream property and loaded as the program loads it.
#include "skin/SkinStreamResource.h"
#include "skin/data/SkinObjectSet.h"
#include "skin/data/SystemInfoWin32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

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
    const uint32_t length = stream[0] | stream[1] << 8 | stream[2] << 16 | static_cast<uint32_t>(stream[3]) << 24;
    EXPECT_EQ(length, stream.size() - 4);

    const std::vector<uint8_t> committed = CommittedSkinImage();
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
    ASSERT_TRUE(objects.Load(std::span<const uint8_t>(stream).subspan(4), system, error)) << error;
    EXPECT_TRUE(objects.Problems.empty()) << objects.Problems.front();
    EXPECT_EQ(objects.SkinName, "Quillsum");
    EXPECT_FALSE(objects.Top->Image.Empty());
}

TEST(SkinStream, ModuleWithoutTheResourceGivesNothing) {
    // kernel32 carries no skin; the accessor must say so rather than fail.
    EXPECT_TRUE(skin::SkinStreamFromResource(GetModuleHandleW(L"kernel32.dll")).empty());
}
