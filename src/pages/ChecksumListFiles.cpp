#include "pages/ChecksumListFiles.h"

#include <windows.h>

#include <array>
#include <memory>

#include "app/Unit1.h"
#include "digest/FileNames.h"
#include "pages/ChecksumList.h"
#include "pages/ChecksumListVerdict.h"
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

// Anything under that name, a folder too: a listed name that is there but
// cannot be digested is unreadable, not missing.
bool IsThere(const std::wstring& path) {
    platform::FileSystemRedirectionOff named;
    return GetFileAttributesW(ui::LongPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

ListVerdictTexts CurrentListVerdictTexts() {
    return {LanguageText(kListOkSlot, L"OK"), LanguageText(kListFailedSlot, L"FAILED"),
            LanguageText(kListMissingSlot, L"MISSING"),
            LanguageText(kListUnreadableSlot, L"UNREADABLE"),
            LanguageText(kListSummarySlot,
                         L"%1 OK, %2 FAILED, %3 MISSING, %4 UNREADABLE; lines that are no "
                         L"checksum lines: %5")};
}

struct ListType {
    DigestAlgorithm algorithm;
    const wchar_t* extension;
};
// New types go last: a type's place in the list is its index in the dialog.
constexpr std::array<ListType, 6> kListTypes = {{{DigestAlgorithm::MD5, L".md5"},
                                                 {DigestAlgorithm::SHA1, L".sha1"},
                                                 {DigestAlgorithm::SHA256, L".sha256"},
                                                 {DigestAlgorithm::SHA512, L".sha512"},
                                                 {DigestAlgorithm::CRC32, L".sfv"},
                                                 {DigestAlgorithm::BLAKE3, L".b3"}}};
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

} // namespace

void WriteListOfRecordedFiles(TForm1& form, const std::wstring& path,
                              const std::vector<RecordedFile>& files, std::wstring_view folder,
                              const ListRereadRule& rule) {
    const std::vector<std::wstring> again = FilesToReadAgain(files, rule);
    std::vector<std::optional<DigestResults>> digested;
    if (!again.empty()) {
        auto result = DigestFilesKeepingWindowAlive(again, {rule.algorithm}, *form.StatusBar1);
        if (!result)
            return; // cancelled: nothing is written
        digested = std::move(*result);
    }
    const WrittenList list = ListOfRecordedFiles(files, folder, rule, digested);
    WriteChecksumListFile(path, list.bytes, list.leftOut, list.unnamed);
}

void WriteChecksumListFile(const std::wstring& path, const std::string& list, uint64_t leftOut,
                           uint64_t unnamed) {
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
    if (unnamed > 0) {
        const std::wstring pattern =
            LanguageText(kListNamesLeftOutSlot,
                         L"Files left out of the list because its format cannot hold their "
                         L"names: %1");
        ShowErrorMessage(ListSummaryLine(pattern, {unnamed, 0, 0, 0, 0}), MB_ICONWARNING);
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
    ChecksumListReader reader(ListKindOfName(listPath));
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
    const ListedFiles files = FilesOfList(listPath, entries);
    // A file that cannot be opened comes back without digests; only those
    // are looked up again, to tell a missing file from an unreadable one.
    auto digested = DigestFilesKeepingWindowAlive(files.paths, files.algorithms, *form.StatusBar1);
    if (!digested)
        return; // cancelled: the box stays as it was
    const std::wstring text =
        VerifiedListText(entries, ListVerdicts(entries, files.paths, *digested, IsThere),
                         reader.ImproperLines(), CurrentListVerdictTexts());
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
    if (target->listAlgorithm) {
        // Files the scan read but whose digest of this algorithm it did not
        // compute are read again, with the usual progress and Escape.
        const ScanRecords& scan = LastScanRecords();
        WriteListOfRecordedFiles(form, target->path, scan.files, scan.folder,
                                 {scan.computed, *target->listAlgorithm});
    } else {
        AppendTextFile(target->path, ReportWithFooter(results));
    }
}
