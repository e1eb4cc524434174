/*
 * Asks a web address whether a newer version is published, on a worker thread. Meanwhile the UI
 * thread waits up to a deadline and keeps pumping messages. UpdateBusy lets only one check run at
 * a time. The worker and the waiter share an UpdateCheckState through shared_ptr, so a late worker
 * still has it after the waiter returns.
 */
#include "shell/UpdateCheck.h"

#include <wininet.h>

#include <algorithm>
#include <string_view>

#include "app/Constants.h"
#include "app/Unit1.h"
#include "shell/Links.h"
#include "shell/UpdateVerdict.h"
#include "ui/Handles.h"

std::atomic<bool> UpdateBusy{false};

namespace {

struct InternetHandleTraits {
    using handle_type = HINTERNET;
    static handle_type invalid() { return nullptr; }
    static void close(handle_type h) { InternetCloseHandle(h); }
};
using InternetHandle = ui::UniqueHandle<InternetHandleTraits>;

UpdateVerdict Fetch(const UpdateCheckState& check) {
    InternetHandle root(
        InternetOpenW(UpdateAgentName, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!root)
        return UpdateVerdict::Unreachable;
    // Always from the server, never into the cache, and a redirection is an
    // answer of its own (not 200), not something to follow.
    const DWORD flags =
        INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_AUTO_REDIRECT;
    InternetHandle request(
        InternetOpenUrlW(root.get(), check.address.c_str(), nullptr, 0, flags, 0));
    if (!request)
        return UpdateVerdict::Unreachable;

    wchar_t status[10] = {};
    DWORD statusSize = sizeof status;
    // statusSize is in bytes, giving room for ten characters. Anything other than exactly "200",
    // redirections included, counts as a bad status.
    if (!HttpQueryInfoW(request.get(), HTTP_QUERY_STATUS_CODE, status, &statusSize, nullptr) ||
        std::wstring_view(status) != L"200")
        return UpdateVerdict::BadStatus;

    std::string body;
    char piece[1024];
    DWORD got = 0;
    while (InternetReadFile(request.get(), piece, sizeof piece, &got) && got > 0)
        body.append(piece, got);
    return PublishedVersionIsNewer(body, check.currentVersion) ? UpdateVerdict::NewerVersion
                                                               : UpdateVerdict::NoNewerVersion;
}

} // namespace

std::wstring UpdateAddress() {
    wchar_t buffer[2048];
    // GetEnvironmentVariableW returns 0 when the variable is missing and the needed size, 2048 or
    // more, when it is too long. Both cases fall back to UpdateInfoUrl.
    DWORD n = GetEnvironmentVariableW(L"QUILLSUM_UPDATE_URL", buffer, 2048);
    if (n > 0 && n < 2048)
        return std::wstring(buffer, n);
    return UpdateInfoUrl;
}

DWORD WINAPI UpdateCheckWorker(LPVOID param) {
    // The worker takes ownership of the heap-held shared_ptr and frees it on return, while its own
    // copy keeps the state alive.
    std::unique_ptr<std::shared_ptr<UpdateCheckState>> holder(
        static_cast<std::shared_ptr<UpdateCheckState>*>(param));
    std::shared_ptr<UpdateCheckState> check = *holder;
    UpdateVerdict verdict = UpdateVerdict::Unreachable;
    try {
        verdict = Fetch(*check);
    } catch (...) {
        // Nothing may unwind into the system's thread start; running out of
        // memory while reading counts as not having reached the file.
    }
    check->UpdateResult.store(verdict, std::memory_order_release);
    return 0;
}

std::optional<UpdateVerdict> RunUpdateCheck(const std::wstring& address,
                                            const std::string& currentVersion, DWORD waitMs,
                                            const std::function<void()>& pumpMessages) {
    bool idle = false;
    // Returns nothing when a check is already running. ClearBusy resets the flag on every return
    // path after this point.
    if (!UpdateBusy.compare_exchange_strong(idle, true))
        return std::nullopt;
    struct ClearBusy {
        ~ClearBusy() { UpdateBusy.store(false); }
    } clearBusy;

    auto check = std::make_shared<UpdateCheckState>();
    check->address = address;
    check->currentVersion = currentVersion;
    auto param = std::make_unique<std::shared_ptr<UpdateCheckState>>(check);
    ui::KernelHandle worker(CreateThread(nullptr, 0, UpdateCheckWorker, param.get(), 0, nullptr));
    if (!worker)
        return UpdateVerdict::NoThread;
    // Released only after the thread exists; if CreateThread fails, param still frees it.
    param.release(); // the worker owns it now

    // Wake on the worker's end or on input, at least every 100 ms, until the
    // deadline; the worker is left running (and keeps its state) if it is late.
    const DWORD start = GetTickCount();
    HANDLE h = worker.get();
    while (WaitForSingleObject(h, 0) == WAIT_TIMEOUT) {
        // Unsigned subtraction survives the tick counter wrapping: a start of 0xFFFFFF00 and a
        // current tick of 0x64 give 356 ms.
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= waitMs)
            break;
        // Waits at most 100 ms or whatever time is left: with 8000 ms allowed and 7950 elapsed, it
        // waits 50 ms.
        MsgWaitForMultipleObjects(1, &h, FALSE, std::min<DWORD>(100, waitMs - elapsed),
                                  QS_ALLINPUT);
        if (pumpMessages)
            pumpMessages();
    }
    // A late worker has not stored its verdict yet, so this reads the value the state was created
    // with.
    return check->UpdateResult.load(std::memory_order_acquire);
}

void CheckForUpdates() {
    if (UpdateBusy.load())
        return;
    std::string current;
    // Each unit is cut to its low byte, which keeps ASCII digits and dots unchanged.
    for (const wchar_t* c = ProductVersion; *c; ++c)
        current += char(*c);
    auto verdict = RunUpdateCheck(UpdateAddress(), current, 8000, [] {
        if (Application)
            Application->ProcessMessages();
    });
    if (!verdict)
        return;
    switch (*verdict) {
    case UpdateVerdict::NewerVersion:
        if (MessageBoxW(nullptr, (lng(97) + L"\r\n" + lng(98)).c_str(), L"Info",
                        MB_ICONINFORMATION | MB_YESNO) == IDYES)
            ShellOpen(HomePageUrl);
        break;
    case UpdateVerdict::NoNewerVersion:
        MessageBoxW(nullptr, lng(99).c_str(), L"Info", MB_ICONINFORMATION);
        break;
    case UpdateVerdict::Undecided: // no answer within the wait: not reached
    case UpdateVerdict::Unreachable:
        MessageBoxW(nullptr, lng(96).c_str(), L"Error", MB_ICONWARNING);
        break;
    case UpdateVerdict::BadStatus:
        MessageBoxW(nullptr, lng(100).c_str(), L"Error", MB_ICONWARNING);
        break;
    case UpdateVerdict::NoThread:
        MessageBoxW(nullptr, L"ERROR #6 : Cannot create thread.", L"Warning", MB_ICONWARNING);
        break;
    }
}

void TForm1::CheckforUpdates1Click(TObject*) {
    if (UpdateBusy.load())
        return;
    // The disabled item and UpdateBusy keep the pumped messages from starting a second check.
    // Reenable turns the item back on however CheckForUpdates returns.
    CheckforUpdates1->SetEnabled(false);
    struct Reenable {
        TMenuItem* item;
        ~Reenable() { item->SetEnabled(true); }
    } reenable{CheckforUpdates1};
    CheckForUpdates();
}
