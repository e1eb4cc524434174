/*
 * Parses INI text into named sections of key/value pairs and answers lookups from them, cutting
 * over-long values back to a whole UTF-8 character. DecodeUtf8Value turns value bytes into UTF-16,
 * or into an empty string when they are not UTF-8. The file also holds the fixed list of slots a
 * language file fills, and helpers that derive a language name and a credit line from file names.
 */
#include "settings/LanguageIni.h"

#include <cstdint>

#include "platform/AsciiCase.h"
#include "platform/Utf8.h"
#include "settings/LanguageSlots.h"

namespace {

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

std::string_view TrimBlanks(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view Unquote(std::string_view s) {
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

// Cuts an over-long value without splitting a character, so the limit never
// turns a good value into an invalid one.
std::string_view CutToLimit(std::string_view s) {
    // Worked example of the cut: s[n] is the first byte dropped. If s[2047] is a continuation byte
    // and s[2046] is the lead byte of a two-byte character, n steps back once to 2046 and that
    // whole character is dropped. Stepping back at most three times covers the longest UTF-8
    // sequence, which is four bytes.
    if (s.size() <= kMaxLanguageValueBytes)
        return s;
    size_t n = kMaxLanguageValueBytes;
    for (int back = 0; back < 3 && n > 0 && IsContinuation(static_cast<unsigned char>(s[n]));
         ++back)
        --n;
    if (IsContinuation(static_cast<unsigned char>(s[n])))
        n = kMaxLanguageValueBytes; // not UTF-8 anyway; decoding rejects it
    return s.substr(0, n);
}

} // namespace

std::wstring DecodeUtf8Value(std::string_view bytes) {
    return FromUtf8(bytes).value_or(std::wstring());
}

IniDocument IniDocument::Parse(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    IniDocument doc;
    Section* current = nullptr;
    while (!text.empty()) {
        size_t end = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, end);
        if (end == std::string_view::npos) {
            text = {};
        } else {
            const size_t skip =
                (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1;
            text.remove_prefix(end + skip);
        }
        line = TrimBlanks(line);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            line.remove_prefix(1);
            // A header without ']' takes the rest of the line, so "[Language" names section
            // "Language".
            line = TrimBlanks(line.substr(0, line.find(']')));
            doc.sections_.push_back(Section{std::string(line), {}});
            // current is taken only after push_back, so any reallocation that push_back causes
            // never leaves it pointing at a moved section.
            current = &doc.sections_.back();
            continue;
        }
        if (!current)
            continue; // keys before the first section belong to none
        const size_t eq = line.find('=');
        const std::string_view key = TrimBlanks(line.substr(0, eq));
        // A line without '=' still records its key, with an empty value.
        const std::string_view value = eq == std::string_view::npos
                                           ? std::string_view{}
                                           : Unquote(TrimBlanks(line.substr(eq + 1)));
        current->entries.push_back(Entry{std::string(key), std::string(value)});
    }
    return doc;
}

std::optional<std::string> IniDocument::Value(std::string_view section,
                                              std::string_view key) const {
    // Repeated sections are kept separately and searched in file order, so a key in a later
    // section of the same name is found only when earlier ones lack it.
    for (const auto& s : sections_) {
        if (!EqualsAsciiNoCase(s.name, section))
            continue;
        for (const auto& e : s.entries)
            if (EqualsAsciiNoCase(e.key, key))
                return std::string(CutToLimit(e.value));
    }
    return std::nullopt;
}

const std::vector<int>& LanguageSlotsRead() {
    // The list is built once on first use: slots 1-72, then 94, then 96-209, which is 187 slots.
    // Slots 73-93 and 95 are never read.
    static const std::vector<int> slots = [] {
        std::vector<int> v;
        for (int n = 1; n <= 72; ++n)
            v.push_back(n);
        v.push_back(94);
        for (int n = 96; n <= kLastLanguageSlot; ++n)
            v.push_back(n);
        return v;
    }();
    return slots;
}

std::wstring LanguageNameOf(std::wstring_view fileName) {
    const size_t slash = fileName.find_last_of(L"\\/:");
    if (slash != std::wstring_view::npos)
        fileName.remove_prefix(slash + 1);
    // Only the last dot is cut, so "a.b.ini" gives "a.b", and a name with no dot is returned
    // whole.
    const size_t dot = fileName.rfind(L'.');
    if (dot != std::wstring_view::npos)
        fileName = fileName.substr(0, dot);
    return std::wstring(fileName);
}

std::wstring TranslatorCreditLine(std::wstring_view language, std::wstring_view translator) {
    // For language "Deutsch" and translator T the line is " Deutsch by T", with a leading blank.
    std::wstring line = L" ";
    line += language;
    line += L" by ";
    line += translator;
    return line;
}
