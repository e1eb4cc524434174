/* A library planted beside a program under the name of a system library:
   when loaded, it leaves "<its path>.loaded" holding "start" (loaded with the
   process, from an import table) or "later" (loaded by a call). */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    wchar_t path[MAX_PATH + 16];
    const DWORD n = GetModuleFileNameW(self, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return TRUE;
    lstrcpyW(path + n, L".loaded");
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file != INVALID_HANDLE_VALUE) {
        const char* when = reserved ? "start" : "later";
        DWORD written = 0;
        WriteFile(file, when, 5, &written, NULL);
        CloseHandle(file);
    }
    return TRUE;
}
