// Functions of DLLs that the first paint does not need, bound on first call.
//
// Loading comdlg32, shell32, ole32, wininet and version with their own
// dependencies costs about a fifth of the program's start-up under Wine, and
// most of them serve only what the user asks for later: a file dialog, the
// folder browser, the update check. Each function below replaces the import
// table's pointer the compiler calls through (__imp__Name@n) with one that
// starts out at a loader: the first call loads the DLL from the system
// folder, stores the real address in the pointer and goes on to it, so later
// calls cost what an ordinary import costs.
//
// A function of these DLLs missing here is imported the ordinary way; the
// program's import table is checked by a test.
#include <windows.h>

#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>
#include <wininet.h>

#include <string>
#include <type_traits>

namespace {

struct DelayedImport {
    const wchar_t* dll;
    const char* name;
    void** slot;
};

constexpr wchar_t kComdlg32[] = L"comdlg32.dll";
constexpr wchar_t kShell32[] = L"shell32.dll";
constexpr wchar_t kOle32[] = L"ole32.dll";
constexpr wchar_t kWininet[] = L"wininet.dll";
constexpr wchar_t kVersion[] = L"version.dll";

[[noreturn]] void CannotBind(const DelayedImport& import) {
    std::wstring text = L"This program cannot go on: ";
    text += import.dll;
    text += L" or its function ";
    text.append(import.name, import.name + lstrlenA(import.name));
    text += L" is missing.";
    FatalAppExitW(0, text.c_str());
    ExitProcess(1);
}

void* Bind(const DelayedImport& import) {
    // From the system folder only: a DLL of the same name beside the program
    // or in the current folder must never be picked up.
    wchar_t path[MAX_PATH];
    const UINT length = GetSystemDirectoryW(path, MAX_PATH);
    if (length == 0 || length + 1 + lstrlenW(import.dll) >= MAX_PATH)
        CannotBind(import);
    path[length] = L'\\';
    lstrcpyW(path + length + 1, import.dll);
    HMODULE module = LoadLibraryW(path);
    FARPROC function = module ? GetProcAddress(module, import.name) : nullptr;
    if (!function)
        CannotBind(import);
    // Two threads binding at once store the same address.
    InterlockedExchangePointer(import.slot, reinterpret_cast<void*>(function));
    return reinterpret_cast<void*>(function);
}

template <typename F> struct Delayed;
template <typename R, typename... A> struct Delayed<R(__stdcall*)(A...)> {
    // What the linker's "@n" counts: the bytes of the arguments on the stack,
    // where a reference is a pointer.
    template <typename T> static constexpr size_t kStackBytes =
        std::is_reference_v<T> ? sizeof(void*) : (sizeof(T) + 3) & ~size_t(3);
    static constexpr size_t kArgumentBytes = (0 + ... + kStackBytes<A>);

    template <const DelayedImport& Import> static R __stdcall First(A... arguments) {
        return reinterpret_cast<R(__stdcall*)(A...)>(Bind(Import))(arguments...);
    }
};

} // namespace

#define QS_DELAYED(dll, function, bytes)                                                   \
    extern "C" void* delayed_##function asm("__imp__" #function "@" #bytes);               \
    namespace {                                                                            \
    constexpr DelayedImport import_##function{dll, #function, &delayed_##function};        \
    static_assert(Delayed<decltype(&::function)>::kArgumentBytes == bytes);                \
    }                                                                                      \
    void* delayed_##function =                                                             \
        reinterpret_cast<void*>(&Delayed<decltype(&::function)>::First<import_##function>);   \
    /* Headers that declare a function without dllimport call it by name. */              \
    extern "C" void stub_##function() asm("_" #function "@" #bytes);                      \
    extern "C" __attribute__((naked)) void stub_##function() {                            \
        asm("jmp *__imp__" #function "@" #bytes);                                          \
    }

QS_DELAYED(kComdlg32, GetOpenFileNameW, 4)
QS_DELAYED(kComdlg32, GetSaveFileNameW, 4)

QS_DELAYED(kShell32, DragAcceptFiles, 8)
QS_DELAYED(kShell32, DragFinish, 4)
QS_DELAYED(kShell32, DragQueryFileW, 16)
QS_DELAYED(kShell32, SHBrowseForFolderW, 4)
QS_DELAYED(kShell32, SHGetNameFromIDList, 12)
QS_DELAYED(kShell32, SHGetPathFromIDListW, 8)
QS_DELAYED(kShell32, SHGetSpecialFolderLocation, 12)
QS_DELAYED(kShell32, ShellExecuteW, 24)

QS_DELAYED(kOle32, CoCreateInstance, 20)
QS_DELAYED(kOle32, CoInitializeEx, 8)
QS_DELAYED(kOle32, CoTaskMemFree, 4)
QS_DELAYED(kOle32, CoUninitialize, 0)

QS_DELAYED(kWininet, HttpQueryInfoW, 20)
QS_DELAYED(kWininet, InternetCloseHandle, 4)
QS_DELAYED(kWininet, InternetOpenUrlW, 24)
QS_DELAYED(kWininet, InternetOpenW, 20)
QS_DELAYED(kWininet, InternetReadFile, 16)

QS_DELAYED(kVersion, GetFileVersionInfoSizeW, 8)
QS_DELAYED(kVersion, GetFileVersionInfoW, 16)
QS_DELAYED(kVersion, VerQueryValueW, 16)
