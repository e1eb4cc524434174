// Comparison of a computed digest with one the user typed or pasted.
// Portable: no platform headers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "digest/Digest.h"
#include "digest/MD5.h"

// The expected digest is taken exactly as typed: a blank counts as a
// character, so a pasted digest with a stray blank is rejected, not trimmed.
bool ExpectedDigestHasDigestLength(const std::wstring& expected);

// A digest the user gave, and the algorithms it may be a digest of: the one
// a tag names, or else every algorithm whose digests have that many digits
// (64 are SHA-256's and BLAKE3's), so that one read of the file can check
// them all.
struct ExpectedDigest {
    DigestValue value; // under the tag's algorithm, or the first of the length's
    DigestSet algorithms;
    bool operator==(const ExpectedDigest&) const = default;
};

// The digest the user pasted into Compare Hash: its hexadecimal digits with
// the blanks (and line ends) around them trimmed, or the digest of a pasted
// line of a checksum list, GNU's "digest  name" or "digest *name" or a
// tagged "SHA256 (name) = digest", whose tag must agree with the digest's
// length. Nothing for anything else, which the page refuses. BSD's reversed
// "digest name" is taken only where asked: typed into Compare Hash, a single
// blank is too easily a slip.
enum class OneBlankLine { Refused, Taken };
std::optional<ExpectedDigest> PastedDigest(std::wstring_view text,
                                           OneBlankLine oneBlank = OneBlankLine::Refused);

// The algorithm whose digest among the computed ones has the expected
// digits; the first in the order of DigestAlgorithm when several do.
// Nothing when none of the expected algorithms matched (or was computed).
std::optional<DigestAlgorithm> MatchingAlgorithm(const ExpectedDigest& expected,
                                                 const DigestResults& computed);

// The text without the blanks around it that copying from a web page brings:
// spaces, tabs, line ends, no-break spaces and a byte-order mark.
std::wstring_view TrimmedPaste(std::wstring_view text);

// The algorithm a typed digest is checked with, told by its length: 32
// characters MD5, 40 SHA-1, 64 SHA-256, 128 SHA-512; nothing for any other.
std::optional<DigestAlgorithm> ExpectedDigestAlgorithm(const std::wstring& expected);

// True when the expected text equals the digest's hexadecimal digits with
// letter case ignored (A to Z only). Any other text is simply "different".
bool DigestMatchesExpected(const MD5Digest& computed, const std::wstring& expected);
bool DigestMatchesExpected(const DigestValue& computed, const std::wstring& expected);

// The verdict line: the language's text alone for MD5, which every older
// verdict was; for the other algorithms their name follows, so the user
// sees which one checked the file ("Hash is equal. (SHA-256)"), or which
// ones found it different ("Hash is different! (SHA-256, BLAKE3)").
std::wstring VerdictText(const std::wstring& verdict, DigestAlgorithm algorithm);
std::wstring VerdictText(const std::wstring& verdict, DigestSet algorithms);
