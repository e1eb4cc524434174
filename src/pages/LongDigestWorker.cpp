#include "pages/LongDigestWorker.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "digest/FileDigest.h"
#include "digest/FileNames.h"
#include "platform/FileSystemRedirection.h"

uint64_t FilesSize(const std::vector<std::wstring>& paths, const DigestControl* control,
                   bool* unknown) {
    uint64_t total = 0;
    for (const auto& path : paths) {
        if (control && control->cancel.load(std::memory_order_relaxed))
            break;
        if (!IsDiskFileName(path))
            continue;
        WIN32_FILE_ATTRIBUTE_DATA data;
        platform::FileSystemRedirectionOff named;
        if (GetFileAttributesExW(ui::LongPath(path).c_str(), GetFileExInfoStandard, &data))
            total += (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        else if (unknown)
            *unknown = true;
    }
    return total;
}

namespace {

// From this many names in one folder on, the folder is listed once instead
// of asking each name: under Wine a search returns 10,000 files' sizes in
// about half the time that as many lookups take.
constexpr size_t kListedFolderNames = 8;

std::wstring UpperName(std::wstring_view name) {
    std::wstring upper(name);
    if (!upper.empty())
        CharUpperBuffW(upper.data(), DWORD(upper.size()));
    return upper;
}

// The sizes of the files in the folder (upper-cased names, as the file
// system compares them); false when it cannot be listed.
bool FolderSizes(const std::wstring& folder, std::unordered_map<std::wstring, uint64_t>& sizes) {
    sizes.clear();
    WIN32_FIND_DATAW entry;
    HANDLE search;
    {
        platform::FileSystemRedirectionOff named;
        search = FindFirstFileExW(ui::LongPath(folder + L"*").c_str(), FindExInfoBasic, &entry,
                                  FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    }
    if (search == INVALID_HANDLE_VALUE)
        return false;
    do
        sizes[UpperName(entry.cFileName)] =
            (uint64_t(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
    while (FindNextFileW(search, &entry));
    FindClose(search);
    return true;
}

} // namespace

uint64_t FilesSizeByFolders(const std::vector<std::wstring>& paths, const DigestControl& control) {
    uint64_t total = 0;
    std::unordered_map<std::wstring, uint64_t> sizes;
    for (size_t i = 0; i < paths.size() && !control.cancel.load(std::memory_order_relaxed);) {
        const std::wstring& path = paths[i];
        const size_t cut = path.find_last_of(L"\\/");
        const std::wstring_view folder =
            std::wstring_view(path).substr(0, cut == std::wstring::npos ? 0 : cut + 1);
        size_t end = i + 1;
        while (!folder.empty() && end < paths.size() && paths[end].size() > folder.size() &&
               std::wstring_view(paths[end]).substr(0, folder.size()) == folder &&
               paths[end].find_first_of(L"\\/", folder.size()) == std::wstring::npos)
            ++end;
        const bool listed =
            end - i >= kListedFolderNames && FolderSizes(std::wstring(folder), sizes);
        for (; i < end; ++i) {
            if (listed && IsDiskFileName(paths[i])) {
                const auto found =
                    sizes.find(UpperName(std::wstring_view(paths[i]).substr(cut + 1)));
                if (found != sizes.end()) {
                    total += found->second;
                    continue;
                }
            }
            total += FilesSize({paths[i]});
        }
    }
    return total;
}

std::optional<DigestResults> DigestsOfFile(const std::wstring& path, DigestSet algorithms,
                                           DigestControl* control, DigestedFile& how,
                                           const DigestPipelineShape& shape) {
    SourceDigests digests = DigestFile(path, algorithms, control, shape);
    how = DigestedFile{digests.outcome, digests.bytes};
    if (digests.outcome != DigestOutcome::Done)
        return std::nullopt;
    return digests.results;
}

LongDigestWorker::LongDigestWorker(const std::vector<std::wstring>& paths, DigestSet algorithms,
                                   std::optional<uint64_t> total)
    : paths_(paths), algorithms_(algorithms), total_(total.value_or(0)), digests_(paths.size()),
      how_(paths.size()), finished_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    // Several files (a checksum list's) are digested a file per core at a
    // time; each worker then reads and digests in turn, as threads of the
    // pipeline's own would only take turns with the other workers.
    const unsigned cores = DigestCores();
    const unsigned helpers =
        paths.size() > 1 ? unsigned(std::min<size_t>(cores, paths.size())) - 1 : 0;
    thread_ = std::thread([this, helpers, sumSizes = !total] { Run(helpers, sumSizes); });
}

LongDigestWorker::~LongDigestWorker() {
    if (thread_.joinable()) {
        Cancel();
        thread_.join();
    }
}

void LongDigestWorker::Join() {
    if (thread_.joinable())
        thread_.join();
}

void LongDigestWorker::DigestFiles(const DigestPipelineShape& shape) {
    for (size_t i; (i = next_.fetch_add(1)) < paths_.size() && !control_.cancel;) {
        try {
            digests_[i] = DigestsOfFile(paths_[i], algorithms_, &control_, how_[i], shape);
        } catch (...) {
            digests_[i].reset();
        }
    }
}

void LongDigestWorker::Run(unsigned helpers, bool sumSizes) {
    DigestPipelineShape shape;
    shape.threads = helpers == 0;
    std::vector<std::thread> others;
    for (unsigned h = 0; h < helpers; ++h) {
        try {
            others.emplace_back([this, shape] { DigestFiles(shape); });
        } catch (...) {
            break; // fewer threads do the same work
        }
    }
    // The sizes of many small files take as long to ask as a good part of
    // their digests: the other workers digest meanwhile, and the progress
    // shows once the sum is known.
    if (sumSizes) // at least 1: an empty total still shows its progress
        total_ = std::max<uint64_t>(FilesSizeByFolders(paths_, control_), 1);
    DigestFiles(shape);
    for (std::thread& other : others)
        other.join();
    SetEvent(finished_.get());
}
