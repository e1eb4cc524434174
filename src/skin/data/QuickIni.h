// The skin description reader: a small INI parser that keeps the lines in
// memory and looks keys up by section, ignoring case.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace skin {

class TQuickIni {
public:
    void LoadFromStream(std::span<const uint8_t> bytes);
    void LoadFromText(std::string_view text);

    std::string ReadString(std::string_view section, std::string_view key,
                           const std::string& defaultValue) const;
    // Decimal, "$1F" or "0x1F"; a text that does not convert gives the default.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const;
    // Section names without brackets, trimmed, in file order.
    void ReadSections(std::vector<std::string>& strings) const;

private:
    struct Section {
        std::string header; // with brackets
        size_t line;        // index of the header among the kept lines
    };
    std::vector<std::string> lines_;
    std::vector<Section> sections_;
};

// Trim as the description wants it: spaces and control characters.
std::string_view TrimText(std::string_view s);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// Integer text conversion: optional sign, decimal or "$"/"0x" hexadecimal.
bool TryParseInt(std::string_view text, int32_t& value);

} // namespace skin
