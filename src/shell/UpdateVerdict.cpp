#include "shell/UpdateVerdict.h"

bool PublishedVersionDiffers(std::string_view updateFile, std::string_view currentVersion) {
    constexpr std::string_view key = "Version=";
    size_t at = updateFile.find(key);
    if (at == std::string_view::npos)
        return false;
    // Only as many characters as "2.7.0.0" has are compared, so "2.10.0.0"
    // reads as "2.10.0." (and differs), and a shorter tail differs too.
    std::string_view published = updateFile.substr(at + key.size(), currentVersion.size());
    return published != currentVersion;
}
