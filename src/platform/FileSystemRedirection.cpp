#include "platform/FileSystemRedirection.h"

#include <windows.h>

namespace platform {

namespace {

// Bound at run time: a kernel32 without them (an old 32-bit Windows) has no
// redirection to turn off either.
struct RedirectionFunctions {
    BOOL(WINAPI* disable)(PVOID*) = nullptr;
    BOOL(WINAPI* revert)(PVOID) = nullptr;
};

const RedirectionFunctions& Functions() {
    static const RedirectionFunctions functions = [] {
        RedirectionFunctions f;
        HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
        auto isWow64 = kernel
                           ? reinterpret_cast<BOOL(WINAPI*)(HANDLE, PBOOL)>(
                                 reinterpret_cast<void*>(GetProcAddress(kernel, "IsWow64Process")))
                           : nullptr;
        BOOL wow64 = FALSE;
        if (!isWow64 || !isWow64(GetCurrentProcess(), &wow64) || !wow64)
            return f;
        f.disable = reinterpret_cast<BOOL(WINAPI*)(PVOID*)>(
            reinterpret_cast<void*>(GetProcAddress(kernel, "Wow64DisableWow64FsRedirection")));
        f.revert = reinterpret_cast<BOOL(WINAPI*)(PVOID)>(
            reinterpret_cast<void*>(GetProcAddress(kernel, "Wow64RevertWow64FsRedirection")));
        if (!f.disable || !f.revert)
            f = {};
        return f;
    }();
    return functions;
}

} // namespace

FileSystemRedirectionOff::FileSystemRedirectionOff() {
    const RedirectionFunctions& f = Functions();
    if (f.disable) {
        // The caller's own error code is kept: the guard sits around calls
        // whose GetLastError the caller reads afterwards.
        const DWORD error = GetLastError();
        off_ = f.disable(&previous_) != FALSE;
        SetLastError(error);
    }
}

FileSystemRedirectionOff::~FileSystemRedirectionOff() {
    if (off_) {
        const DWORD error = GetLastError();
        Functions().revert(previous_);
        SetLastError(error);
    }
}

bool FileSystemRedirected() {
    return Functions().disable != nullptr;
}

} // namespace platform
