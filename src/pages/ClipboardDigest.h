// A digest in text copied from elsewhere (a download page, a checksum
// file): the digest alone, a GNU checksum line or a BSD tagged line; and
// the File Hash page's verdict on it. Portable.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "digest/Digest.h"

struct ClipboardDigest {
    // Named by a BSD tag ("SHA256 (name) = ..."); else empty, and the
    // number of digits tells the algorithm (AlgorithmOf).
    std::optional<DigestAlgorithm> named;
    std::string hex; // lower case, 32, 40, 64 or 128 digits
};

// The algorithm of the digest: the one its tag names, else by its length.
DigestAlgorithm AlgorithmOf(const ClipboardDigest& digest);

// The digest the text holds, or nothing. Blanks (spaces, tabs, line ends)
// around the text are dropped; what remains must be one line: 32, 40, 64 or
// 128 hexadecimal digits in any case; or GNU's "digest  name" / "digest
// *name"; or BSD's "MD5 (name) = digest" (MD5, SHA1, SHA256, SHA512, also
// written SHA-1 and so on), the tag agreeing with the length.
std::optional<ClipboardDigest> ParseClipboardDigest(std::wstring_view text);

// The verdict of the File Hash page: which of the shown files has the
// clipboard's digest. Nothing to say when none of them has a digest of
// that algorithm.
struct ClipboardVerdict {
    DigestAlgorithm algorithm = DigestAlgorithm::MD5;
    std::optional<size_t> match; // the first file whose digest is the clipboard's
};
std::optional<ClipboardVerdict>
JudgeClipboardDigest(const ClipboardDigest& digest,
                     const std::vector<std::optional<DigestResults>>& shown);

// The verdict's text: match ("Matches the clipboard (%1).") with a single
// file, fileMatch ("%2 matches the clipboard (%1).") naming the file with
// several, mismatch otherwise. %1 is the algorithm's name.
std::wstring ClipboardVerdictText(const ClipboardVerdict& verdict, size_t files,
                                  std::wstring_view fileName, std::wstring_view match,
                                  std::wstring_view fileMatch, std::wstring_view mismatch);
