/*
 * Parses the skin description text into trimmed lines that are not comments, plus a list of
 * section headers, each with its index among those lines. It then answers lookups from them.
 * LoadFromText fills both vectors and has to run before any read. ReadString finds the first
 * section whose bracketed header matches, ignoring ASCII case, and scans forward until the next
 * header. ReadInteger converts what ReadString returns with TryParseInt.
 */
#include "skin/data/QuickIni.h"

#include "skin/data/SkinReader.h"

#include <cstring>

namespace skin {

std::string_view TrimText(std::string_view s) {
    size_t b = 0, e = s.size();
    // Any byte up to space counts as blank, so tabs, CR and other control characters are trimmed
    // too; an all-blank text gives an empty view.
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return s.substr(b, e - b);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

bool TryParseInt(std::string_view text, int32_t& value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    bool hex = false;
    // "$1F" and "0x1F" both read as 31; a text that is only a sign or only a prefix, such as "-"
    // or "0x", fails at the next check.
    if (i < text.size() && text[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i >= text.size())
        return false;
    uint64_t v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        v = v * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
        // Checked after every digit, so v stays within 32 bits before the next multiply and the
        // uint64 cannot overflow.
        if (v > 0xFFFFFFFFull)
            return false;
    }
    if (hex) { // hexadecimal covers the full 32 bits, $FFFFFFFF is -1
        const auto bits = static_cast<uint32_t>(v);
        // A sign on hexadecimal negates in 32 bits: "-$1" becomes 0xFFFFFFFF, which is -1.
        value = static_cast<int32_t>(negative ? 0u - bits : bits);
        return true;
    }
    // Decimal keeps to the int32 range: "-2147483648" is accepted, "2147483648" fails.
    if (v > (negative ? 0x80000000ull : 0x7FFFFFFFull))
        return false;
    value = static_cast<int32_t>(negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v));
    return true;
}

void TQuickIni::LoadFromStream(std::span<const uint8_t> bytes) {
    LoadFromText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void TQuickIni::LoadFromText(std::string_view text) {
    lines_.clear();
    sections_.clear();
    // Everything from the first NUL byte on is ignored.
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);
    for (const std::string& raw : SplitLines(text)) {
        const std::string_view line = TrimText(raw);
        if (line.empty() || line.front() == ';')
            continue;
        // The index is taken before the header line is appended, so it is the header's own
        // position in lines_.
        if (line.front() == '[' && line.back() == ']')
            sections_.push_back({std::string(line), lines_.size()});
        lines_.emplace_back(line);
    }
}

std::string TQuickIni::ReadString(std::string_view section, std::string_view key,
                                  const std::string& defaultValue) const {
    if (lines_.empty())
        return defaultValue;
    const std::string header = "[" + std::string(section) + "]";
    const Section* found = nullptr;
    // With duplicate sections only the first matching header is searched.
    for (const Section& s : sections_)
        if (EqualsIgnoreCase(s.header, header)) {
            found = &s;
            break;
        }
    if (!found)
        return defaultValue;
    const std::string wanted = LowerAscii(key);
    for (size_t i = found->line + 1; i < lines_.size(); ++i) {
        const std::string& line = lines_[i];
        // Kept lines are never empty, so front and back are valid here.
        if (line.front() == '[' && line.back() == ']')
            break;
        const size_t eq = line.find('=');
        const std::string_view lineKey =
            eq == std::string::npos ? std::string_view() : TrimText(std::string_view(line).substr(0, eq));
        if (LowerAscii(lineKey) != wanted)
            continue;
        const std::string_view value =
            eq == std::string::npos ? std::string_view() : TrimText(std::string_view(line).substr(eq + 1));
        // The first line with the key wins; if its value is empty the default comes back, not a
        // later entry.
        return value.empty() ? defaultValue : std::string(value);
    }
    return defaultValue;
}

int32_t TQuickIni::ReadInteger(std::string_view section, std::string_view key,
                               int32_t defaultValue) const {
    const std::string text = ReadString(section, key, "");
    int32_t value = 0;
    return TryParseInt(text, value) ? value : defaultValue;
}

void TQuickIni::ReadSections(std::vector<std::string>& strings) const {
    strings.clear();
    // A header has at least its two brackets, so substr(1, size - 2) is in range; "[ Colours ]"
    // gives "Colours".
    for (const Section& s : sections_)
        strings.emplace_back(TrimText(std::string_view(s.header).substr(1, s.header.size() - 2)));
}

} // namespace skin
