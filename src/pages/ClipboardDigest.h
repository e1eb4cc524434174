// A digest in text copied from elsewhere (a download page, a checksum
// file): the digest alone, a GNU checksum line or a BSD tagged line; and
// the File Hash page's verdict on it. Portable.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "digest/Digest.h"
#include "pages/CompareDigest.h"

// The digest the text holds, or nothing: what Compare Hash takes pasted
// (PastedDigest), and BSD's reversed "digest name" too, but only on one
// line: a copied list of several digests names no single one.
std::optional<ExpectedDigest> ParseClipboardDigest(std::wstring_view text);

// The verdict of the File Hash page: which of the shown files has the
// clipboard's digest, under any algorithm it may be of. Nothing to say when
// none of them has a digest of such an algorithm.
struct ClipboardVerdict {
    DigestAlgorithm algorithm = DigestAlgorithm::MD5; // the one that matched
    std::optional<size_t> match; // the first file whose digest is the clipboard's
};
std::optional<ClipboardVerdict>
JudgeClipboardDigest(const ExpectedDigest& digest,
                     const std::vector<std::optional<DigestResults>>& shown);

// The verdict's text: match ("Matches the clipboard (%1).") with a single
// file, fileMatch ("%2 matches the clipboard (%1).") naming the file with
// several, mismatch otherwise. %1 is the algorithm's name.
std::wstring ClipboardVerdictText(const ClipboardVerdict& verdict, size_t files,
                                  std::wstring_view fileName, std::wstring_view match,
                                  std::wstring_view fileMatch, std::wstring_view mismatch);
