// The program started as the shell starts it, and its windows seen from
// outside: shared by the tests of this folder.
#pragma once

#include <windows.h>

#include <set>
#include <string>
#include <vector>

namespace startedprogram {

// Each byte is widened as unsigned char, so bytes above 127 become code points 128 to 255 instead
// of negative values; for example /src/a becomes Z:\src\a.
inline std::wstring HostPath(const char* unixPath) {
    std::wstring path = L"Z:";
    for (const char* c = unixPath; *c; ++c)
        path += *c == '/' ? L'\\' : wchar_t(static_cast<unsigned char>(*c));
    return path;
}

// An id of 0 with a null process handle marks a start that failed.
struct Started {
    DWORD id = 0;
    HANDLE process = nullptr;
};

inline Started Start(const std::wstring& program, const std::wstring& arguments) {
    // The program path is quoted, and the arguments follow after one space only when there are
    // any; CreateProcessW needs a writable command line, hence line.data().
    std::wstring line = L"\"" + program + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi))
        return {};
    // The thread handle is not needed and is closed at once; the caller owns the process handle.
    CloseHandle(pi.hThread);
    return {pi.dwProcessId, pi.hProcess};
}

struct Search {
    std::set<DWORD> processes;
    std::vector<HWND> found;
};

// Collects visible top-level windows of class TForm1 owned by one of the given processes;
// returning TRUE keeps the enumeration going over every window.
inline BOOL CALLBACK FindForms(HWND w, LPARAM param) {
    auto& search = *reinterpret_cast<Search*>(param);
    wchar_t cls[32];
    GetClassNameW(w, cls, 32);
    DWORD process = 0;
    GetWindowThreadProcessId(w, &process);
    if (std::wstring(cls) == L"TForm1" && IsWindowVisible(w) && search.processes.count(process))
        search.found.push_back(w);
    return TRUE;
}

inline std::vector<HWND> VisibleMainWindows(const std::vector<Started>& started) {
    Search search;
    for (const Started& s : started)
        search.processes.insert(s.id);
    EnumWindows(FindForms, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline BOOL CALLBACK FindVisibleMemo(HWND w, LPARAM found) {
    wchar_t cls[32];
    GetClassNameW(w, cls, 32);
    if (std::wstring(cls) != L"TMemo" || !IsWindowVisible(w))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = w;
    // The first visible TMemo ends the search, and only that one is reported.
    return FALSE;
}

inline std::wstring MemoText(HWND form) {
    HWND memo = nullptr;
    EnumChildWindows(form, FindVisibleMemo, reinterpret_cast<LPARAM>(&memo));
    if (!memo)
        return {};
    DWORD_PTR length = 0;
    // Both messages time out after 5 seconds, so a hung program yields empty text instead of
    // blocking the test.
    if (!SendMessageTimeoutW(memo, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 5000, &length))
        return {};
    // One extra character leaves room for the terminator; the string is then cut to the count
    // actually copied.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR got = 0;
    SendMessageTimeoutW(memo, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                        SMTO_NORMAL, 5000, &got);
    text.resize(got);
    return text;
}

inline size_t Count(const std::wstring& text, const std::wstring& part) {
    size_t n = 0;
    // The search restarts one character past each hit, so overlapping hits count: aa occurs twice
    // in aaa.
    for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

inline void Pump() {
    MSG msg;
    // Drains whatever is queued and returns at once, without waiting for new messages.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace startedprogram
