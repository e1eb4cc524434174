// Checksum lists on the pages: the File Hash page verifies one, the Folder
// Scan page saves its scan as one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "digest/Digest.h"
#include "pages/ChecksumListVerdict.h"

class TForm1;

// Reads the list, digests every listed file (progress in the status bar,
// Escape cancels and leaves the box as it was) and fills the File Hash
// page's box: "name: OK", "FAILED", "MISSING" or "UNREADABLE" per listed
// file in the list's order, then the summary line. A list that cannot be
// read or holds no checksum line gives a message instead.
void VerifyChecksumList(TForm1& form, const std::wstring& listPath);

// The Folder Scan page's Save Report: the report as the File Hash page
// saves it, or, for a name ending in .md5, .sha1, .sha256 or .sha512 (or
// the matching type chosen in the dialog), the last scan as a checksum list
// of that algorithm, in GNU's form, names relative to the scanned folder.
void SaveScanReportOrList(TForm1& form, const std::wstring& results);

// Save Report's dialog, offering the list types beside the report's: the
// file chosen, and the algorithm of the list to write there when its name or
// the type chosen names one (a name typed without the extension gets it).
// Nothing when the dialog is cancelled.
struct ListFileTarget {
    std::wstring path;
    std::optional<DigestAlgorithm> listAlgorithm;
};
std::optional<ListFileTarget> ChooseReportOrListFile(TForm1& form);

// Writes the list of the files' digests of the rule's algorithm, names
// relative to the folder, reading again the files the rule names (progress
// and Escape as for any long digest; cancelled, nothing is written).
void WriteListOfRecordedFiles(TForm1& form, const std::wstring& path,
                              const std::vector<RecordedFile>& files, std::wstring_view folder,
                              const ListRereadRule& rule);

// Writes a checksum list's bytes, asking before it replaces a file, and says
// how many files were left out because they could not be read, or because
// the list's form cannot hold their names.
void WriteChecksumListFile(const std::wstring& path, const std::string& list, uint64_t leftOut,
                           uint64_t unnamed);
