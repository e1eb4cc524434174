// Digests of files and of program texts (Win32).
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "digest/MD5.h"

// Digest of a whole file of any size. Empty when the file could not be
// opened or a read failed (locked, access denied, read fault): the caller
// must never show the digest of no data for a file it could not read.
std::optional<MD5Digest> MD5OfFile(const std::wstring& path);

// Lets another thread follow a digest and stop it between blocks.
struct DigestControl {
    std::atomic<bool> cancel{false};
    std::atomic<uint64_t> done{0}; // bytes digested so far
};

// MD5OfFile that publishes its progress after every block and gives up,
// empty, once control.cancel is set.
std::optional<MD5Digest> MD5OfFile(const std::wstring& path, DigestControl& control);

// The bytes a text is hashed as: its ANSI code page bytes when every
// character is representable there, otherwise its UTF-8 bytes.
std::string TextBytesForDigest(const std::wstring& text);

// MD5OfText over TextBytesForDigest.
MD5Digest MD5OfText(const std::wstring& text);
