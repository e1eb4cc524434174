// What the published update file says about the running version.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// A version read as dotted decimal numbers: one to four parts, each at most
// 65535 (the words of a Windows file version); missing parts are 0. Anything
// else, blanks inside included, is no version.
std::optional<std::array<uint32_t, 4>> ParseDottedVersion(std::string_view text);

// True when the value of the first "Version=" (exact case), up to the end of
// its line and without surrounding blanks, is a version greater than the
// current one. No key, an equal, older or unreadable version: false.
bool PublishedVersionIsNewer(std::string_view updateFile, std::string_view currentVersion);
