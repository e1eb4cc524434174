#include <gtest/gtest.h>

#include <string>

#include "shell/UpdateVerdict.h"

namespace {

TEST(UpdateVerdict, PublishedVersionAgainstRunningOne) {
    using namespace std::string_literals;
    struct Case {
        std::string file;
        bool differs;
    } cases[] = {
        {"[Quillsum]\r\nVersion=2.7.0.0\r\n", false},
        {"Version=2.7.0.0", false},
        {"Version=2.7.0.0-beta", false}, // only the first 7 characters count
        {"Version=2.8.0.0\r\n", true},
        {"Version=2.10.0.0\r\n", true}, // "2.10.0." differs from "2.7.0.0"
        {"Version=2.6.0.0", true},      // older also counts as other
        {"Version=2.7.0", true},        // shorter tail
        {"Version=", true},
        {"version=2.8.0.0", false}, // key is case-sensitive
        {"VERSION=2.8.0.0", false},
        {"", false},
        {"no key at all", false},
        {"[a]\nBuild=3\n[b]\nVersion=2.7.0.0\nVersion=2.8.0.0\n", false}, // first occurrence
        {"xxVersion=2.9.0.0", true},                                      // anywhere in the text
        {"\0\0Version=2.8.0.0"s, true}, // body bytes, NULs included
        {"Version=2.7.0\0.0"s, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PublishedVersionDiffers(c.file, "2.7.0.0"), c.differs) << c.file;
}

} // namespace
