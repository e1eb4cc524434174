// What a start's arguments ask for, and the hand-over of them to a running
// window.
#include <gtest/gtest.h>

#include "shell/StartCommand.h"

namespace {

using Kind = StartCommand::Kind;

// Each case runs an argument list through ParseStartCommand and checks the kind and paths it
// returns. Per the table, a switch counts in any letter case and with "/" or "-". It must match
// the whole word, so "/scanner" is a file. Empty arguments are dropped. A switch with no non-empty
// path after it gives Kind::none, and /scan keeps only its first path.
TEST(StartCommand, ArgumentsTellTheAction) {
    struct Case {
        std::vector<std::wstring> arguments;
        Kind kind;
        std::vector<std::wstring> paths;
    } cases[] = {
        {{}, Kind::none, {}},
        {{L"C:\\a.bin"}, Kind::files, {L"C:\\a.bin"}},
        {{L"a", L"b c", L"d"}, Kind::files, {L"a", L"b c", L"d"}},
        {{L"a", L"", L"d"}, Kind::files, {L"a", L"d"}},
        {{L"/scan", L"C:\\dir"}, Kind::scan, {L"C:\\dir"}},
        {{L"/SCAN", L"C:\\dir", L"more"}, Kind::scan, {L"C:\\dir"}},
        {{L"-Verify", L"C:\\x.sha256"}, Kind::verify, {L"C:\\x.sha256"}},
        {{L"/verify"}, Kind::none, {}},
        {{L"/scan", L""}, Kind::none, {}},
        // Switches count only in front; "--" lets a file look like one.
        {{L"a", L"/scan", L"b"}, Kind::files, {L"a", L"/scan", L"b"}},
        {{L"--", L"/scan"}, Kind::files, {L"/scan"}},
        {{L"/scanner"}, Kind::files, {L"/scanner"}},
    };
    for (const auto& c : cases) {
        const StartCommand command = ParseStartCommand(c.arguments);
        // Printing the argument count is the only clue to which case failed.
        EXPECT_EQ(command.kind, c.kind) << c.arguments.size();
        EXPECT_EQ(command.paths, c.paths);
    }
}

// Whatever EncodeHandOver produces must decode to the same list, element for element. That
// includes blanks, characters beyond ASCII, an empty argument and a surrogate pair.
TEST(StartCommand, HandOverKeepsEveryArgumentExactly) {
    const std::vector<std::vector<std::wstring>> sets = {
        {L"C:\\one.bin"},
        {L"/scan", L"D:\\with blanks\\\x65E5\x672C"},
        {L"a", L"", L"\xD83D\xDE00 astral"}, // an empty one and a surrogate pair
    };
    for (const auto& arguments : sets) {
        const std::vector<uint8_t> bytes = EncodeHandOver(arguments);
        const auto back = DecodeHandOver(bytes.data(), bytes.size());
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, arguments);
    }
}

// Most refused inputs come from one valid two-argument encoding. Removing one byte leaves an odd
// length, removing two loses the last argument's terminator, and flipping the low bit of the first
// byte changes the tag. An encoding of no arguments is refused as well.
TEST(StartCommand, WhatIsNoHandOverIsRefused) {
    std::vector<uint8_t> good = EncodeHandOver({L"a", L"b"});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"tag only", EncodeHandOver({})},
        {"odd length", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"last argument unended", std::vector<uint8_t>(good.begin(), good.end() - 2)},
        {"other tag",
         [&] {
             auto b = good;
             b[0] ^= 1;
             return b;
         }()},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(DecodeHandOver(c.bytes.data(), c.bytes.size()).has_value()) << c.what;
    // A null buffer with a nonzero size must give no result.
    EXPECT_FALSE(DecodeHandOver(nullptr, 10).has_value());
}

// The key always has 16 characters. Paths that differ only in letter case or slash direction give
// the same key, while a different folder or drive gives a different one.
TEST(StartCommand, ProgramKeyIgnoresCaseAndSlashesOnly) {
    const std::wstring key = ProgramKey(L"C:\\Tools\\Quillsum.exe");
    EXPECT_EQ(key.size(), 16u);
    EXPECT_EQ(ProgramKey(L"c:/tools/QUILLSUM.EXE"), key);
    EXPECT_NE(ProgramKey(L"C:\\Tools2\\Quillsum.exe"), key);
    EXPECT_NE(ProgramKey(L"D:\\Tools\\Quillsum.exe"), key);
}

} // namespace
