#include "pages/LongDigest.h"

#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>

#include "digest/FileDigest.h"
#include "digest/FileNames.h"
#include "pages/DigestProgress.h"
#include "platform/FileSystemRedirection.h"
#include "ui/Application.h"
#include "ui/ComCtrls.h"
#include "ui/Handles.h"

namespace {

struct Progress {
    DigestControl control;
    std::atomic<uint64_t> total{0}; // 0 until the worker has summed the sizes
    uint64_t startMs = 0;
    TStatusBar* status = nullptr;
    std::wstring shown;
};
Progress* running = nullptr;

// The sum of the files' sizes. A file whose size cannot be told sets
// unknown: it may be anything, also something whose read never ends, and
// is not read on the window's thread. A device's name is not asked at all
// (it is refused unopened).
uint64_t TotalSize(const std::vector<std::wstring>& paths, const DigestControl* control = nullptr,
                   bool* unknown = nullptr) {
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

void CALLBACK ShowProgress(HWND, UINT, UINT_PTR, DWORD);

} // namespace

uint64_t TotalSizeByFolders(const std::vector<std::wstring>& paths, const DigestControl& control) {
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
            total += TotalSize({paths[i]});
        }
    }
    return total;
}

namespace {

void CALLBACK ShowProgress(HWND, UINT, UINT_PTR, DWORD) {
    ui::Guarded([] {
        if (!running)
            return;
        const uint64_t total = running->total.load();
        if (total == 0)
            return; // still summing the sizes
        const uint64_t done = running->control.done.load(std::memory_order_relaxed);
        std::wstring text = DigestProgressText(done, total, GetTickCount64() - running->startMs);
        if (text != running->shown) {
            running->status->SetPanelText(0, text);
            running->shown = std::move(text);
        }
    });
}

bool IsMouseButton(UINT msg) {
    return (msg >= WM_LBUTTONDOWN && msg <= WM_MBUTTONDBLCLK) ||
           (msg >= WM_XBUTTONDOWN && msg <= WM_XBUTTONDBLCLK);
}

bool IsNonClientButton(UINT msg) {
    return (msg >= WM_NCLBUTTONDOWN && msg <= WM_NCMBUTTONDBLCLK) ||
           (msg >= WM_NCXBUTTONDOWN && msg <= WM_NCXBUTTONDBLCLK);
}

// What the window may do while a digest runs: repaint, be moved or closed
// (closing cancels), anything that is not input. Keys and clicks that could
// start another action are dropped; Escape asks to cancel.
bool Refused(const MSG& msg, bool& cancel) {
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
            cancel = true;
        return true;
    }
    if (IsMouseButton(msg.message))
        return true;
    if (IsNonClientButton(msg.message) && msg.wParam == HTMENU)
        return true;
    if (msg.message == WM_DROPFILES) {
        DragFinish(reinterpret_cast<HDROP>(msg.wParam));
        return true;
    }
    return false;
}

// The digests of the file, or nothing when it could not be read (or the
// digest was cancelled, which the caller tells apart).
std::optional<DigestResults> DigestsOf(const std::wstring& path, DigestSet algorithms,
                                       DigestControl* control, DigestedFile& how,
                                       const DigestPipelineShape& shape = {}) {
    SourceDigests digests = DigestFile(path, algorithms, control, shape);
    how = DigestedFile{digests.outcome, digests.bytes};
    if (digests.outcome != DigestOutcome::Done)
        return std::nullopt;
    return digests.results;
}

} // namespace

bool LongDigestRunning() {
    return running != nullptr;
}

std::optional<std::vector<std::optional<DigestResults>>>
DigestFilesKeepingWindowAlive(const std::vector<std::wstring>& paths, DigestSet algorithms,
                              TStatusBar& status, std::vector<DigestedFile>* how) {
    std::vector<std::optional<DigestResults>> digests(paths.size());
    // Each file's slot is written by the one thread that digests it.
    std::vector<DigestedFile> went(paths.size());
    if (running)
        return std::nullopt; // one at a time
    const bool manyFiles = paths.size() > kLongDigestFiles;
    bool sizeUnknown = false;
    const uint64_t total = manyFiles ? 0 : TotalSize(paths, nullptr, &sizeUnknown);
    if (!manyFiles && !sizeUnknown && total < kLongDigestBytes) {
        for (size_t i = 0; i < paths.size(); ++i)
            digests[i] = DigestsOf(paths[i], algorithms, nullptr, went[i]);
        if (how)
            *how = std::move(went);
        return digests;
    }

    Progress progress;
    progress.total = total;
    progress.startMs = GetTickCount64();
    progress.status = &status;
    const std::wstring statusBefore = status.PanelText(0);
    ui::KernelHandle finished(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    // The worker only reads files (and has the pipeline digest them): no
    // window, no shared state but the control block and its own slots of
    // the result.
    // Several files (a checksum list's) are digested a file per core at a
    // time; each worker then reads and digests in turn, as threads of the
    // pipeline's own would only take turns with the other workers.
    const unsigned cores = DigestCores();
    const unsigned helpers =
        paths.size() > 1 ? unsigned(std::min<size_t>(cores, paths.size())) - 1 : 0;
    DigestPipelineShape shape;
    shape.threads = helpers == 0;
    std::atomic<size_t> next{0};
    auto digestFiles = [&] {
        for (size_t i; (i = next.fetch_add(1)) < paths.size() && !progress.control.cancel;) {
            try {
                digests[i] = DigestsOf(paths[i], algorithms, &progress.control, went[i], shape);
            } catch (...) {
                digests[i].reset();
            }
        }
    };
    std::thread worker([&] {
        std::vector<std::thread> others;
        for (unsigned h = 0; h < helpers; ++h) {
            try {
                others.emplace_back(digestFiles);
            } catch (...) {
                break; // fewer threads do the same work
            }
        }
        // The sizes of many small files take as long to ask as a good part
        // of their digests: the other workers digest meanwhile, and the
        // progress shows once the sum is known.
        if (manyFiles) // at least 1: an empty total still shows its progress
            progress.total = std::max<uint64_t>(TotalSizeByFolders(paths, progress.control), 1);
        digestFiles();
        for (std::thread& other : others)
            other.join();
        SetEvent(finished.get());
    });

    // However this ends, the worker is stopped and waited for, and the status
    // bar gets its text back.
    struct Finish {
        Progress& progress;
        std::thread& worker;
        TStatusBar& status;
        const std::wstring& before;
        UINT_PTR timer = 0;
        ~Finish() {
            if (worker.joinable()) {
                progress.control.cancel = true;
                worker.join();
            }
            if (timer)
                KillTimer(nullptr, timer);
            running = nullptr;
            ui::Guarded([this] { status.SetPanelText(0, before); });
        }
    } finish{progress, worker, status, statusBefore};
    running = &progress;
    finish.timer = SetTimer(nullptr, 0, 250, ShowProgress);
    bool cancel = false;
    bool quit = false;
    WPARAM quitCode = 0;
    HANDLE wait = finished.get();
    while (!cancel) {
        const DWORD woke =
            MsgWaitForMultipleObjectsEx(1, &wait, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke == WAIT_OBJECT_0)
            break;
        MSG msg;
        while (!cancel && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The program is closing: the digest is of no use any more.
                quit = true;
                quitCode = msg.wParam;
                cancel = true;
                break;
            }
            if (Refused(msg, cancel))
                continue;
            bool handled = false;
            if (Application && Application->OnMessage)
                ui::Guarded([&] { Application->OnMessage(msg, handled); });
            if (!handled) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
    }
    progress.control.cancel = cancel;
    worker.join();
    if (quit)
        PostQuitMessage(int(quitCode));
    if (cancel)
        return std::nullopt;
    if (how)
        *how = std::move(went);
    return digests;
}
