// UTF-8 and UTF-16, one way of each for the whole program. Portable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The bytes as UTF-16; nothing when they are not well-formed UTF-8 (a lead
// byte without its continuation bytes, a stray continuation byte, an
// overlong form, an encoded surrogate, a code point above U+10FFFF).
std::optional<std::wstring> FromUtf8(std::string_view bytes);

// The text as UTF-8 (UTF-16 surrogate pairs joined; a lone surrogate
// becomes U+FFFD).
std::string ToUtf8(std::wstring_view text);

// One code point (at most U+10FFFF) appended as UTF-8.
void AppendUtf8(std::string& out, uint32_t codePoint);
