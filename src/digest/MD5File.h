// MD5 of files and of program texts (Win32).
#pragma once

#include <optional>
#include <string>

#include "digest/FileDigest.h"
#include "digest/MD5.h"

// Digest of a whole file of any size. Empty when the file could not be
// opened or a read failed (locked, access denied, read fault).
std::optional<MD5Digest> MD5OfFile(const std::wstring& path);

// MD5OfFile that publishes its progress after every block and gives up,
// empty, once control.cancel is set.
std::optional<MD5Digest> MD5OfFile(const std::wstring& path, DigestControl& control);

// The MD5 of a set of digests; empty when there are none or no MD5 among them.
std::optional<MD5Digest> MD5DigestOf(const std::optional<DigestResults>& digests);

// The bytes a text is hashed as: its ANSI code page bytes when every
// character is representable there, otherwise its UTF-8 bytes.
std::string TextBytesForDigest(const std::wstring& text);

// MD5OfText over TextBytesForDigest.
MD5Digest MD5OfText(const std::wstring& text);
