#include <gtest/gtest.h>

#include <string>

#include "shell/UpdateVerdict.h"

namespace {

TEST(UpdateVerdict, OnlyAGreaterPublishedVersionIsNewer) {
    using namespace std::string_literals;
    struct Case {
        std::string file;
        bool newer;
    } cases[] = {
        {"[Quillsum]\r\nVersion=2.7.0.0\r\n", false},
        {"Version=2.7.0.0", false},
        {"Version=2.8.0.0\r\n", true},
        {"Version=2.10.0.0\r\n", true}, // numbers, not characters: 10 > 7
        {"Version=3\n", true},          // missing parts are 0
        {"Version=2.7.0.1", true},
        {"Version= 2.8.0.0 \r\n", true}, // blanks around the value
        {"Version=2.6.0.0", false},      // older, after a rollback
        {"Version=2.7", false},          // the same, shorter
        {"Version=1.99.0.0", false},
        {"Version=", false}, // not a version at all
        {"Version=\r\n2.8.0.0", false},
        {"Version=latest", false},
        {"Version=2.8.0.0-beta", false},
        {"Version=2.8.0.0.1", false}, // five parts
        {"Version=2..8", false},
        {"Version=2.8.", false},
        {"Version=2.70000.0.0", false}, // a part beyond a version word
        {"Version=99999999999999999999", false},
        {"Version=2.8 0.0", false},
        {"version=2.8.0.0", false}, // the key is case-sensitive
        {"VERSION=2.8.0.0", false},
        {"", false},
        {"no key at all", false},
        {"[a]\nBuild=3\n[b]\nVersion=2.7.0.0\nVersion=2.8.0.0\n", false}, // first occurrence
        {"xxVersion=2.9.0.0", true},                                      // anywhere in the text
        {"\0\0Version=2.8.0.0"s, true}, // body bytes, NULs included
        {"Version=2.8.0\0.9"s, true},   // a NUL ends the value
        {"Version=2.7.0\0.9"s, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PublishedVersionIsNewer(c.file, "2.7.0.0"), c.newer) << c.file;
}

TEST(UpdateVerdict, DottedVersions) {
    using V = std::array<uint32_t, 4>;
    EXPECT_EQ(ParseDottedVersion("2.7.0.0"), (V{2, 7, 0, 0}));
    EXPECT_EQ(ParseDottedVersion("65535.0.1"), (V{65535, 0, 1, 0}));
    EXPECT_EQ(ParseDottedVersion("007"), (V{7, 0, 0, 0}));
    for (const char* bad :
         {"", ".", "1.", ".1", "1..2", "1.2.3.4.5", "65536", "-1", "+1", "1 ", "0x10", "1.2a"})
        EXPECT_FALSE(ParseDottedVersion(bad).has_value()) << bad;
}

} // namespace
