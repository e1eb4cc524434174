// Functions of DLLs that the first paint does not need, bound on first call.
//
// Loading comdlg32, shell32, ole32, wininet and version with their own
// dependencies costs about a fifth of the program's start-up under Wine, and
// most of them serve only what the user asks for later: a file dialog, the
// folder browser, the update check; oleacc and oleaut32 serve screen
// readers, which may never ask, and usp10 text that is not plain. Each function below replaces the
// import table's pointer the compiler calls through (__imp__Name@n) with one that starts out at a
// loader: the first call loads the DLL from the system folder, stores the real address in the
// pointer and goes on to it, so later calls cost what an ordinary import costs.
//
// A bind that fails (library or function missing, no room left in the
// address space) fails the call the way the function itself reports
// failure, with the last error set, and the next call tries again. Where the
// failure would look like the user's own choice (a dialog that returns as if
// cancelled, a link that does not open) the user is told why.
//
// A function of these DLLs missing here is imported the ordinary way; the
// program's import table is checked by a test.
#include <windows.h>

#include <commdlg.h>
#include <oleacc.h>
#include <shellapi.h>
#include <shlobj.h>
#include <usp10.h>
#include <wininet.h>

#include <string>
#include <type_traits>

#include "platform/LibrarySearch.h"
#include "platform/LocalText.h"

namespace {

enum class OnFailure { Quiet, TellTheUser };

struct DelayedImport {
    const wchar_t* dll;
    const char* name;
    void** slot;
    OnFailure onFailure;
};

constexpr wchar_t kComdlg32[] = L"comdlg32.dll";
constexpr wchar_t kShell32[] = L"shell32.dll";
constexpr wchar_t kOle32[] = L"ole32.dll";
constexpr wchar_t kWininet[] = L"wininet.dll";
constexpr wchar_t kVersion[] = L"version.dll";
constexpr wchar_t kOleacc[] = L"oleacc.dll";
constexpr wchar_t kOleaut32[] = L"oleaut32.dll";
constexpr wchar_t kUsp10[] = L"usp10.dll";

void TellCannotBind(const DelayedImport& import, DWORD error) {
    std::wstring text = platform::LocalText(
        kSlotLibraryMissing, L"This cannot be done: a part of Windows that it needs is missing or "
                             L"cannot be loaded.");
    text += L"\n\n";
    text += import.dll;
    text += L" (";
    text.append(import.name, import.name + lstrlenA(import.name));
    text += L"), error " + std::to_wstring(error);
    // Captioned like the program's other messages: the title of the
    // application window that owns the active one.
    HWND owner = GetActiveWindow();
    wchar_t title[256] = L"";
    if (HWND root = owner ? GetAncestor(owner, GA_ROOTOWNER) : nullptr)
        GetWindowTextW(root, title, 256);
    MessageBoxW(owner, text.c_str(), title[0] ? title : nullptr, MB_OK | MB_ICONERROR);
}

// The function's address, or null with the last error set.
void* Bind(const DelayedImport& import) {
    HMODULE module = platform::LoadSystemLibrary(import.dll);
    void* function =
        module ? reinterpret_cast<void*>(GetProcAddress(module, import.name)) : nullptr;
    if (!function) {
        DWORD error = GetLastError();
        if (error == ERROR_SUCCESS)
            error = module ? ERROR_PROC_NOT_FOUND : ERROR_MOD_NOT_FOUND;
        if (import.onFailure == OnFailure::TellTheUser)
            TellCannotBind(import, error);
        SetLastError(error);
        return nullptr;
    }
    // Two threads binding at once store the same address.
    InterlockedExchangePointer(import.slot, function);
    return function;
}

template <typename F> struct Delayed;
template <typename R, typename... A> struct Delayed<R(__stdcall*)(A...)> {
    // What the linker's "@n" counts: the bytes of the arguments on the stack,
    // where a reference is a pointer.
    template <typename T>
    static constexpr size_t kStackBytes = std::is_reference_v<T> ? sizeof(void*)
                                                                 : (sizeof(T) + 3) & ~size_t(3);
    static constexpr size_t kArgumentBytes = (0 + ... + kStackBytes<A>);

    // Failed() gives what the function returns when it fails.
    template <const DelayedImport& Import, R (*Failed)()> static R __stdcall First(A... arguments) {
        if (void* function = Bind(Import))
            return reinterpret_cast<R(__stdcall*)(A...)>(function)(arguments...);
        return Failed();
    }
};

// What each kind of function answers when it cannot run.
BOOL FailedFalse() {
    return FALSE;
}
UINT FailedZero() {
    return 0;
}
DWORD FailedNoSize() {
    return 0;
}
HRESULT FailedResult() {
    return HRESULT_FROM_WIN32(GetLastError());
}
void FailedNothing() {}
template <typename T> T FailedNull() {
    return nullptr;
}
HINSTANCE FailedToOpen() {
    return reinterpret_cast<HINSTANCE>(SE_ERR_DLLNOTFOUND);
}

} // namespace

#define QS_DELAYED(dll, function, bytes, failed, onFailure)                                        \
    extern "C" void* delayed_##function asm("__imp__" #function "@" #bytes);                       \
    namespace {                                                                                    \
    constexpr DelayedImport import_##function{dll, #function, &delayed_##function,                 \
                                              OnFailure::onFailure};                               \
    using Delayed_##function = Delayed<decltype(&::function)>;                                     \
    static_assert(Delayed_##function::kArgumentBytes == bytes);                                    \
    }                                                                                              \
    void* delayed_##function =                                                                     \
        reinterpret_cast<void*>(&Delayed_##function::First<import_##function, failed>);            \
    /* Headers that declare a function without dllimport call it by name. */                       \
    extern "C" void stub_##function() asm("_" #function "@" #bytes);                               \
    extern "C" __attribute__((naked)) void stub_##function() {                                     \
        asm("jmp *__imp__" #function "@" #bytes);                                                  \
    }

// The dialogs return as if cancelled when they cannot open.
QS_DELAYED(kComdlg32, GetOpenFileNameW, 4, FailedFalse, TellTheUser)
QS_DELAYED(kComdlg32, GetSaveFileNameW, 4, FailedFalse, TellTheUser)

QS_DELAYED(kShell32, DragAcceptFiles, 8, FailedNothing, Quiet)
QS_DELAYED(kShell32, DragFinish, 4, FailedNothing, Quiet)
QS_DELAYED(kShell32, DragQueryFileW, 16, FailedZero, Quiet)
QS_DELAYED(kShell32, SHBrowseForFolderW, 4, FailedNull<PIDLIST_ABSOLUTE>, TellTheUser)
QS_DELAYED(kShell32, SHGetNameFromIDList, 12, FailedResult, Quiet)
QS_DELAYED(kShell32, SHGetPathFromIDListW, 8, FailedFalse, Quiet)
QS_DELAYED(kShell32, SHGetSpecialFolderLocation, 12, FailedResult, Quiet)
QS_DELAYED(kShell32, ShellExecuteW, 24, FailedToOpen, TellTheUser)

QS_DELAYED(kOle32, CoCreateInstance, 20, FailedResult, Quiet)
QS_DELAYED(kOle32, CoInitializeEx, 8, FailedResult, Quiet)
QS_DELAYED(kOle32, CoTaskMemFree, 4, FailedNothing, Quiet)
QS_DELAYED(kOle32, CoUninitialize, 0, FailedNothing, Quiet)

// The update check reports a failure of its own.
QS_DELAYED(kWininet, HttpQueryInfoW, 20, FailedFalse, Quiet)
QS_DELAYED(kWininet, InternetCloseHandle, 4, FailedFalse, Quiet)
QS_DELAYED(kWininet, InternetOpenUrlW, 24, FailedNull<HINTERNET>, Quiet)
QS_DELAYED(kWininet, InternetOpenW, 20, FailedNull<HINTERNET>, Quiet)
QS_DELAYED(kWininet, InternetReadFile, 16, FailedFalse, Quiet)

QS_DELAYED(kVersion, GetFileVersionInfoSizeW, 8, FailedNoSize, Quiet)
QS_DELAYED(kVersion, GetFileVersionInfoW, 16, FailedFalse, Quiet)
QS_DELAYED(kVersion, VerQueryValueW, 16, FailedFalse, Quiet)

// What screen readers are given, on their first question.
QS_DELAYED(kOleacc, AccessibleObjectFromWindow, 16, FailedResult, Quiet)
QS_DELAYED(kOleacc, LresultFromObject, 12, FailedResult, Quiet)
QS_DELAYED(kOleaut32, SysAllocStringLen, 8, FailedNull<BSTR>, Quiet)

// Uniscribe, for the first line of text that is not plain; a line it cannot
// shape is drawn with advance widths.
QS_DELAYED(kUsp10, ScriptCPtoX, 36, FailedResult, Quiet)
QS_DELAYED(kUsp10, ScriptFreeCache, 4, FailedResult, Quiet)
QS_DELAYED(kUsp10, ScriptItemize, 28, FailedResult, Quiet)
QS_DELAYED(kUsp10, ScriptLayout, 16, FailedResult, Quiet)
QS_DELAYED(kUsp10, ScriptPlace, 36, FailedResult, Quiet)
QS_DELAYED(kUsp10, ScriptShape, 40, FailedResult, Quiet)
QS_DELAYED(kUsp10, ScriptTextOut, 56, FailedResult, Quiet)
QS_DELAYED(kUsp10, ScriptXtoCP, 36, FailedResult, Quiet)

// gdi32 has had msimg32's TransparentBlt under its own name since Windows
// 2000; msimg32 is not among the libraries the system always takes from its
// own folder, so importing it would load one planted beside the program.
extern "C" void alias_TransparentBlt() asm("_TransparentBlt@44");
extern "C" __attribute__((naked)) void alias_TransparentBlt() {
    asm("jmp *__imp__GdiTransparentBlt@44");
}
extern "C" void* imported_TransparentBlt asm("__imp__TransparentBlt@44");
void* imported_TransparentBlt = reinterpret_cast<void*>(&alias_TransparentBlt);
