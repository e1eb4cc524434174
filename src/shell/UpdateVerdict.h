// What the published update file says about the running version.
#pragma once

#include <string_view>

// True when the text after the first "Version=" (exact case), cut to as many
// characters as the current version has, differs from the current version.
// No "Version=" at all counts as "nothing else published".
bool PublishedVersionDiffers(std::string_view updateFile, std::string_view currentVersion);
