// Reading language files: INI text in UTF-8, decoded straight to UTF-16.
// Portable: the Win32 side only hands over the file's bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The value bytes as UTF-16. Empty when the bytes are not well-formed UTF-8
// (a lead byte without its continuation bytes, a stray continuation byte, an
// overlong form, an encoded surrogate, a code point above U+10FFFF).
std::wstring DecodeUtf8Value(std::string_view bytes);

// Values longer than this many bytes are cut (back to a whole character).
inline constexpr size_t kMaxLanguageValueBytes = 2047;

// One parsed INI file. Section and key names compare without regard to ASCII
// letter case; blanks around names and values are ignored; a value enclosed in
// matching single or double quotes loses them; lines starting with ';' are
// comments. The first occurrence of a key among the sections of that name wins.
class IniDocument {
  public:
    static IniDocument Parse(std::string_view text);

    // The raw value bytes (at most kMaxLanguageValueBytes), or nothing when
    // the section or key is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

  private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    std::vector<Section> sections_;
};

// Slot numbers a language file fills, in reading order. Slots not listed
// keep their text across loads.
const std::vector<int>& LanguageSlotsRead();

// "English.ini" -> "English": the file name without folder and extension.
std::wstring LanguageNameOf(std::wstring_view fileName);

// The credit line of one translator in the About window.
std::wstring TranslatorCreditLine(std::wstring_view language, std::wstring_view translator);
