#include "app/OneWindow.h"

#include <optional>

#include "shell/StartCommand.h"
#include "ui/Handles.h"

namespace {

// Shared by the starts of one program in one session, guarded by the mutex:
// the process that owns the window (or is creating it) and its window.
struct SharedWindow {
    volatile LONG ownerProcess;
    volatile LONG window; // HWND values fit in 32 bits, also for 64-bit processes
};

// How long a start waits for a window being created, and for the window's
// answer; past either it opens a window of its own.
constexpr DWORD kWaitForWindowMs = 30000;
constexpr UINT kAnswerTimeoutMs = 20000;

struct Claim {
    ui::KernelHandle lock;
    ui::KernelHandle mapping;
    SharedWindow* shared = nullptr;
    bool owner = false;
};
Claim claim;

std::wstring ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

bool ProcessAlive(DWORD id) {
    if (id == 0)
        return false;
    ui::KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, id));
    return process && WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

class Locked {
  public:
    explicit Locked(HANDLE lock) : lock_(lock) {
        const DWORD got = WaitForSingleObject(lock_, 10000);
        held_ = got == WAIT_OBJECT_0 || got == WAIT_ABANDONED; // a start that died holding it
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    ~Locked() {
        if (held_)
            ReleaseMutex(lock_);
    }
    bool Held() const { return held_; }

  private:
    HANDLE lock_;
    bool held_ = false;
};

// Relative paths mean this start's folder: the window is elsewhere.
std::vector<std::wstring> WithFullPaths(const std::vector<std::wstring>& arguments) {
    std::vector<std::wstring> full;
    for (const std::wstring& argument : arguments) {
        const bool isSwitch = !argument.empty() && (argument[0] == L'/' || argument[0] == L'-') &&
                              argument.find_first_of(L"\\.:") == std::wstring::npos;
        const DWORD n = isSwitch ? 0 : GetFullPathNameW(argument.c_str(), 0, nullptr, nullptr);
        std::wstring path(n, L'\0');
        const DWORD got = n ? GetFullPathNameW(argument.c_str(), n, path.data(), nullptr) : 0;
        if (got == 0 || got >= n) {
            full.push_back(argument);
        } else {
            path.resize(got);
            full.push_back(path);
        }
    }
    return full;
}

bool Send(HWND window, DWORD process, const std::vector<std::wstring>& arguments) {
    const std::vector<uint8_t> bytes = EncodeHandOver(WithFullPaths(arguments));
    COPYDATASTRUCT data{};
    data.dwData = kHandOverTag;
    data.cbData = DWORD(bytes.size());
    data.lpData = const_cast<uint8_t*>(bytes.data());
    // The window may come to the front: this start is the one the user made.
    AllowSetForegroundWindow(process);
    DWORD_PTR answer = 0;
    const LRESULT sent =
        SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                            SMTO_NORMAL | SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &answer);
    return sent != 0 && answer == TRUE;
}

} // namespace

std::wstring OneWindowObjectName(const std::wstring& programPath, const wchar_t* what) {
    return L"Local\\Quillsum." + ProgramKey(programPath) + L"." + what;
}

bool HandToRunningWindow(const std::vector<std::wstring>& arguments) {
    const std::wstring program = ProgramPath();
    claim.lock.reset(CreateMutexW(nullptr, FALSE, OneWindowObjectName(program, L"lock").c_str()));
    claim.mapping.reset(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                           sizeof(SharedWindow),
                                           OneWindowObjectName(program, L"window").c_str()));
    if (!claim.lock || !claim.mapping)
        return false;
    claim.shared = static_cast<SharedWindow*>(
        MapViewOfFile(claim.mapping.get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, 0));
    if (!claim.shared)
        return false;
    const bool withWork = ParseStartCommand(arguments).kind != StartCommand::Kind::none;
    const ULONGLONG deadline = GetTickCount64() + kWaitForWindowMs;
    for (;;) {
        HWND window = nullptr;
        DWORD owner = 0;
        {
            Locked locked(claim.lock.get());
            if (!locked.Held())
                return false;
            owner = DWORD(claim.shared->ownerProcess);
            window = reinterpret_cast<HWND>(LONG_PTR(claim.shared->window));
            if (!ProcessAlive(owner)) {
                // None runs (or it ended without a word): this start is the one.
                claim.shared->ownerProcess = LONG(GetCurrentProcessId());
                claim.shared->window = 0;
                claim.owner = true;
                return false;
            }
        }
        if (!withWork)
            return false; // a start without files opens a window of its own
        DWORD windowProcess = 0;
        if (window && IsWindow(window) && GetWindowThreadProcessId(window, &windowProcess) &&
            windowProcess == owner)
            return Send(window, owner, arguments);
        if (GetTickCount64() >= deadline)
            return false;
        Sleep(20); // the running start is still creating its window
    }
}

void PublishMainWindow(HWND window) {
    if (!claim.owner || !claim.shared)
        return;
    Locked locked(claim.lock.get());
    claim.shared->window = LONG(LONG_PTR(window));
}

void WithdrawMainWindow() {
    if (!claim.owner || !claim.shared)
        return;
    Locked locked(claim.lock.get());
    if (DWORD(claim.shared->ownerProcess) == GetCurrentProcessId()) {
        claim.shared->ownerProcess = 0;
        claim.shared->window = 0;
    }
    claim.owner = false;
}

bool ReadHandOver(LPARAM copyData, std::vector<std::wstring>& arguments) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(copyData);
    if (!data || data->dwData != kHandOverTag)
        return false;
    auto decoded = DecodeHandOver(static_cast<const uint8_t*>(data->lpData), data->cbData);
    if (!decoded)
        return false;
    arguments = std::move(*decoded);
    return true;
}
