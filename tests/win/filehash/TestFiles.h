// Fixture files next to the test program, and reading files back.
#pragma once

#include <windows.h>

#include <string>

#include "TempDir.h"

inline std::wstring ExeFolder() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring p = path;
    // Keeps the trailing separator so names can be appended; with no separator, npos + 1 wraps to
    // 0 and the result is empty.
    return p.substr(0, p.find_last_of(L"\\/") + 1);
}

using testsupport::TempDir;

inline std::string ReadBytes(const std::wstring& path) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    // A file that cannot be opened reads as "<missing>", so a comparison fails with a readable
    // value.
    if (h == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string out;
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got)
        out.append(buf, got);
    CloseHandle(h);
    return out;
}
