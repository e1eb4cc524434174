/*
 * Decides whether a published update file offers a version newer than the running one. The value
 * after "Version=" is cut to its line and trimmed, then both versions go through the same strict
 * dotted-number parser before comparison.
 */
#include "shell/UpdateVerdict.h"

std::optional<std::array<uint32_t, 4>> ParseDottedVersion(std::string_view text) {
    std::array<uint32_t, 4> parts{};
    size_t count = 0, at = 0;
    while (true) {
        // A fifth part ends the parse, so "1.2.3.4.5" is no version.
        if (count == parts.size())
            return std::nullopt;
        size_t digits = 0;
        uint32_t value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            value = value * 10 + uint32_t(text[at] - '0');
            // Checking after every digit keeps the value far below overflow; "70000" fails at its
            // fifth digit.
            if (++digits > 5 || value > 0xFFFF)
                return std::nullopt;
            ++at;
        }
        // An empty part, as in "1..2" or "1.2.", is no version.
        if (digits == 0)
            return std::nullopt;
        parts[count++] = value;
        if (at == text.size())
            return parts;
        if (text[at++] != '.')
            return std::nullopt;
    }
}

bool PublishedVersionIsNewer(std::string_view updateFile, std::string_view currentVersion) {
    constexpr std::string_view key = "Version=";
    const size_t at = updateFile.find(key);
    if (at == std::string_view::npos)
        return false;
    std::string_view value = updateFile.substr(at + key.size());
    value = value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3)));
    const size_t first = value.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return false;
    value = value.substr(first, value.find_last_not_of(" \t") - first + 1);
    // A rolled-back or garbled file must not offer a "newer" version.
    const auto published = ParseDottedVersion(value);
    const auto current = ParseDottedVersion(currentVersion);
    // Arrays compare part by part from the left and missing parts are zero, so "1.2" equals
    // "1.2.0" and is not newer.
    return published && current && *published > *current;
}
