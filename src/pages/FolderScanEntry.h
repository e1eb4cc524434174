// The text of one Folder Scan entry. Portable: the Win32 scan gathers the
// facts, this builds the lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "digest/MD5.h"
#include "pages/Report.h"

// Language texts that label the lines of an entry.
struct ScanEntryLabels {
    std::wstring name;              // lng35
    std::wstring size;              // lng36
    std::wstring publisher;         // lng37
    std::wstring digest;            // lng38
    std::wstring unreadable;        // lng43
    MoreDigestLabels moreDigests{}; // the lines after the MD5 line
    std::wstring changed{};         // in place of the digest: the file changed while read
};

struct ScanEntryFacts {
    std::wstring shownName;                // the file name alone or its full path
    uint64_t size = 0;                     // bytes
    std::optional<std::wstring> publisher; // present only when publishers are listed
    std::optional<MD5Digest> digest;       // empty when the file could not be read
    DigestSet moreAlgorithms{};            // lines after the MD5 line, when chosen
    DigestResults moreDigests{};           // their values; none when unreadable
    bool changed = false;                  // no digest because the file changed while it was read
};

// Three or four lines, each ended by CR LF: name, size, optional publisher,
// digest; then one line per further algorithm chosen. An unreadable file says so on its digest line
// instead of showing the digest of no data, which would pass for an empty file.
std::wstring ScanEntryText(const ScanEntryLabels& labels, const ScanEntryFacts& facts);

// The entry of a folder that could not be listed: its path on the name line
// and the unreadable text on the digest line, so the list (and a report
// saved from it) shows that the scan is incomplete there.
std::wstring ScanFolderErrorText(const ScanEntryLabels& labels, const std::wstring& folder);
