#include "pages/ChecksumListFiles.h"

#include <windows.h>

#include <array>
#include <memory>

#include "app/Unit1.h"
#include "digest/FileNames.h"
#include "pages/ChecksumList.h"
#include "pages/FolderScan.h"
#include "pages/LongDigest.h"
#include "pages/Report.h"
#include "platform/FileSystemRedirection.h"
#include "ui/Handles.h"

namespace {

// Read in pieces: the reader keeps only the entries, so a list of millions
// of lines (or a large file that is no list at all) costs no more memory.
bool ReadList(const std::wstring& path, ChecksumListReader& reader) {
    ui::FileHandle file;
    if (IsDiskFileName(path)) {
        platform::FileSystemRedirectionOff named;
        file.reset(CreateFileW(ui::LongPath(path).c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    }
    if (!file || GetFileType(file.get()) != FILE_TYPE_DISK)
        return false;
    constexpr DWORD kPiece = 1 << 20;
    std::unique_ptr<char[]> buffer(new char[kPiece]);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer.get(), kPiece, &got, nullptr))
            return false;
        if (got == 0)
            break;
        reader.Feed(std::string_view(buffer.get(), got));
    }
    reader.Finish();
    return true;
}

std::wstring FolderOf(const std::wstring& path) {
    const size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut + 1);
}

// Anything under that name, a folder too: a listed name that is there but
// cannot be digested is unreadable, not missing.
bool IsThere(const std::wstring& path) {
    platform::FileSystemRedirectionOff named;
    return GetFileAttributesW(ui::LongPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

enum class Verdict { ok, failed, missing, unreadable };

std::wstring VerdictWord(Verdict verdict) {
    switch (verdict) {
    case Verdict::ok:
        return LanguageText(kListOkSlot, L"OK");
    case Verdict::failed:
        return LanguageText(kListFailedSlot, L"FAILED");
    case Verdict::missing:
        return LanguageText(kListMissingSlot, L"MISSING");
    case Verdict::unreadable:
        return LanguageText(kListUnreadableSlot, L"UNREADABLE");
    }
    return {};
}

struct ListType {
    DigestAlgorithm algorithm;
    const wchar_t* extension;
};
constexpr std::array<ListType, 4> kListTypes = {{{DigestAlgorithm::MD5, L".md5"},
                                                 {DigestAlgorithm::SHA1, L".sha1"},
                                                 {DigestAlgorithm::SHA256, L".sha256"},
                                                 {DigestAlgorithm::SHA512, L".sha512"}}};
// The report's own types, text and log files, come first in the dialog.
constexpr int kFirstListType = 3;

std::wstring ListTypesFilter() {
    const std::wstring word = LanguageText(kListTypeSlot, L"Checksum List");
    std::wstring filter;
    for (const ListType& type : kListTypes) {
        const std::string_view name = DigestName(type.algorithm);
        if (!filter.empty())
            filter += L"|";
        filter += std::wstring(name.begin(), name.end()) + L" " + word + L" (*" + type.extension +
                  L")|*" + type.extension;
    }
    return filter;
}

void SaveScanAsList(TForm1& form, const std::wstring& path, DigestAlgorithm algorithm) {
    const ScanRecords& scan = LastScanRecords();
    // Files the scan read but whose digest of this algorithm it did not
    // compute are read again, with the usual progress and Escape.
    std::vector<std::wstring> again;
    if (!scan.computed.Has(algorithm))
        for (const ScanRecord& record : scan.files)
            if (record.digests)
                again.push_back(record.path);
    std::vector<std::optional<DigestResults>> digested;
    if (!again.empty()) {
        auto result = DigestFilesKeepingWindowAlive(again, {algorithm}, *form.StatusBar1);
        if (!result)
            return; // cancelled: nothing is written
        digested = std::move(*result);
    }
    std::string list;
    uint64_t leftOut = 0;
    size_t next = 0;
    for (const ScanRecord& record : scan.files) {
        std::optional<DigestValue> digest;
        if (record.digests)
            digest = again.empty()    ? (*record.digests)[algorithm]
                     : digested[next] ? (*digested[next])[algorithm]
                                      : std::nullopt;
        if (record.digests && !again.empty())
            ++next;
        if (!digest) {
            ++leftOut;
            continue;
        }
        list += ChecksumListLine(*digest, ListRelativeName(scan.folder, record.path));
    }
    WriteChecksumListFile(path, list, leftOut);
}

} // namespace

void WriteChecksumListFile(const std::wstring& path, const std::string& list, uint64_t leftOut) {
    if (IsExistingFile(path) &&
        MessageBoxW(
            nullptr,
            LanguageText(kListReplaceSlot, L"The file already exists. Do you want to replace it?")
                .c_str(),
            L"Warning", MB_YESNO | MB_ICONWARNING | MB_TASKMODAL) != IDYES)
        return;
    ReplaceFileBytes(path, list);
    if (leftOut > 0) {
        const std::wstring pattern = LanguageText(
            kListLeftOutSlot, L"Files left out of the list because they could not be read: %1");
        ShowErrorMessage(ListSummaryLine(pattern, {leftOut, 0, 0, 0, 0}), MB_ICONWARNING);
    }
}

std::optional<ListFileTarget> ChooseReportOrListFile(TForm1& form) {
    if (!ChooseReportFile(form, ListTypesFilter()))
        return std::nullopt;
    ListFileTarget target{form.SaveDialog1->FileName,
                          ListAlgorithmOfName(form.SaveDialog1->FileName)};
    const int type = form.SaveDialog1->FilterIndex - kFirstListType;
    if (!target.listAlgorithm && type >= 0 && type < int(kListTypes.size())) {
        // A name typed without the extension of the list type chosen.
        target.listAlgorithm = kListTypes[size_t(type)].algorithm;
        target.path += kListTypes[size_t(type)].extension;
    }
    return target;
}

void VerifyChecksumList(TForm1& form, const std::wstring& listPath) {
    ChecksumListReader reader;
    if (!ReadList(listPath, reader)) {
        ShowErrorMessage(UnreadableFileText(), MB_ICONWARNING);
        return;
    }
    const std::vector<ChecksumListEntry>& entries = reader.Entries();
    if (entries.empty()) {
        ShowErrorMessage(LanguageText(kListEmptySlot, L"The file holds no checksum lines."),
                         MB_ICONWARNING);
        return;
    }
    const std::wstring folder = FolderOf(listPath);
    std::vector<std::wstring> paths;
    paths.reserve(entries.size());
    DigestSet needed;
    for (const ChecksumListEntry& entry : entries) {
        paths.push_back(PathKeepingTrailingBlanksAndDots(ListedFilePath(folder, entry.name)));
        needed.Add(entry.expected.algorithm);
    }
    // A file that cannot be opened comes back without digests; only those
    // are looked up again, to tell a missing file from an unreadable one.
    auto digested = DigestFilesKeepingWindowAlive(paths, needed, *form.StatusBar1);
    if (!digested)
        return; // cancelled: the box stays as it was
    const std::vector<std::optional<DigestResults>>& digests = *digested;
    ListVerdictCounts counts;
    counts.improper = reader.ImproperLines();
    std::wstring text;
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::optional<DigestValue> computed =
            digests[i] ? (*digests[i])[entries[i].expected.algorithm] : std::nullopt;
        const Verdict verdict =
            computed ? (*computed == entries[i].expected ? Verdict::ok : Verdict::failed)
            // A device's name is refused unopened: it is there, but no file.
            : !IsDiskFileName(paths[i]) || IsThere(paths[i]) ? Verdict::unreadable
                                                             : Verdict::missing;
        ++(verdict == Verdict::ok        ? counts.ok
           : verdict == Verdict::failed  ? counts.failed
           : verdict == Verdict::missing ? counts.missing
                                         : counts.unreadable);
        text += ListResultName(entries[i].name) + L": " + VerdictWord(verdict) + L"\r\n";
    }
    text += ListSummaryLine(
                LanguageText(kListSummarySlot,
                             L"%1 OK, %2 FAILED, %3 MISSING, %4 UNREADABLE; lines that are no "
                             L"checksum lines: %5"),
                counts) +
            L"\r\n";
    form.Memo1->Lines().SetText(text);
}

void SaveScanReportOrList(TForm1& form, const std::wstring& results) {
    if (results.empty()) {
        ShowErrorMessage(lng(104), MB_ICONWARNING);
        return;
    }
    const std::optional<ListFileTarget> target = ChooseReportOrListFile(form);
    if (!target)
        return;
    if (target->listAlgorithm)
        SaveScanAsList(form, target->path, *target->listAlgorithm);
    else
        AppendTextFile(target->path, ReportWithFooter(results));
}
