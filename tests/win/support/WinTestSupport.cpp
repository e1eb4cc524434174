/*
 * Here TempDir keeps its path with a trailing backslash, so names are appended directly and
 * RemoveTree is given folders ending in one. PumpMessages drains the calling thread's queue.
 * MessageBoxCatcher starts a watcher thread when it is constructed, before the code under test
 * shows a box. That thread polls the constructing thread's windows for a visible dialog, records
 * its caption, text and icon into seen_, and posts a click on the chosen button. Wait() or the
 * destructor then stops the thread and joins it; seen_ is read only after the join.
 */
#include "WinTestSupport.h"

#include <shellapi.h>

#include "ui/Handles.h"

namespace testsupport {

TempDir::TempDir() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    static int counter = 0;
    for (;;) {
        // The trailing backslash is part of the invariant that File, Folder and RemoveTree rely
        // on.
        path_ = std::wstring(base) + L"qtest" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                std::to_wstring(++counter) + L"\\";
        if (CreateDirectoryW(path_.c_str(), nullptr))
            break;
    }
}

namespace {
// folder must end in a backslash: "*" is appended to it for the search, and its last character is
// cut off before the folder is removed.
void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    ui::FindHandle find(FindFirstFileW(ui::LongPath(folder + L"*").c_str(), &data));
    if (find) {
        do {
            std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            std::wstring full = folder + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(full + L"\\");
            } else {
                // Unlike the files, subfolders are recursed into without clearing their
                // attributes.
                SetFileAttributesW(ui::LongPath(full).c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(ui::LongPath(full).c_str());
            }
        } while (FindNextFileW(find.get(), &data));
    }
    find.reset();
    // For example, "C:\\T\\qtest12_3\\" becomes "C:\\T\\qtest12_3".
    std::wstring self = folder.substr(0, folder.size() - 1);
    RemoveDirectoryW(ui::LongPath(self).c_str());
}
} // namespace

TempDir::~TempDir() { RemoveTree(path_); }

std::wstring TempDir::File(const std::wstring& name, const std::string& content) const {
    std::wstring full = path_ + name;
    ui::FileHandle file(CreateFileW(ui::LongPath(full).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (file && !content.empty())
        WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written,
                  nullptr);
    return full;
}

std::wstring TempDir::Folder(const std::wstring& name) const {
    // Creates a single level only, so the parent of name must already exist.
    std::wstring full = path_ + name;
    CreateDirectoryW(ui::LongPath(full).c_str(), nullptr);
    return full;
}

void PumpMessages() {
    MSG msg;
    // Returns once PeekMessageW finds the queue empty. Messages posted while one is being
    // dispatched are handled in the same loop.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// uiThread_ is the constructing thread, whose top-level windows Watch searches. The watcher thread
// starts at once.
MessageBoxCatcher::MessageBoxCatcher(std::wstring caption, int button)
    : uiThread_(GetCurrentThreadId()), caption_(std::move(caption)), button_(button),
      thread_([this] { Watch(); }) {}

MessageBoxCatcher::~MessageBoxCatcher() {
    // After Wait() has joined the thread it is no longer joinable, so the second join is skipped
    // here.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

// seen_ is returned only after the join, so every write the watcher makes is finished when the
// caller reads it.
SeenMessageBox MessageBoxCatcher::Wait() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    return seen_;
}

namespace {
struct Search {
    DWORD thread;
    const std::wstring* caption;
    HWND found;
};

std::wstring WindowText(HWND wnd) {
    wchar_t buffer[4096] = {};
    GetWindowTextW(wnd, buffer, 4096);
    return buffer;
}

BOOL CALLBACK FindBox(HWND wnd, LPARAM param) {
    auto s = reinterpret_cast<Search*>(param);
    wchar_t cls[16] = {};
    GetClassNameW(wnd, cls, 16);
    // "#32770" is the dialog window class. An empty caption accepts any visible dialog, and
    // returning FALSE ends the enumeration at the first match.
    if (std::wstring(cls) == L"#32770" && IsWindowVisible(wnd) &&
        (s->caption->empty() || WindowText(wnd) == *s->caption)) {
        s->found = wnd;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindIcon(HWND wnd, LPARAM param) {
    // Takes the first child whose static style is SS_ICON and asks it for its icon.
    if ((GetWindowLongW(wnd, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        *reinterpret_cast<HICON*>(param) =
            reinterpret_cast<HICON>(SendMessageW(wnd, STM_GETICON, 0, 0));
        return FALSE;
    }
    return TRUE;
}
} // namespace

// Polls until a box appears or Wait() is called; a box found is answered
// by its button so the code that showed it returns.
void MessageBoxCatcher::Watch() {
    const ULONGLONG giveUp = GetTickCount64() + 60000; // a hung test ends rather than waits forever
    while (GetTickCount64() < giveUp) {
        Search s{uiThread_, &caption_, nullptr};
        EnumThreadWindows(uiThread_, FindBox, reinterpret_cast<LPARAM>(&s));
        if (s.found) {
            seen_.Shown = true;
            seen_.Caption = WindowText(s.found);
            if (HWND text = GetDlgItem(s.found, 0xFFFF))
                seen_.Text = WindowText(text);
            HICON icon = nullptr;
            EnumChildWindows(s.found, FindIcon, reinterpret_cast<LPARAM>(&icon));
            // IDI_HAND is a shared system icon, so comparing handles tells whether the box shows
            // that icon.
            seen_.StopIcon = icon && icon == LoadIconW(nullptr, IDI_HAND);
            // The click is posted rather than sent, so this thread does not wait on the UI thread.
            // The box's own loop handles it, and the code that showed the box returns.
            PostMessageW(s.found, WM_COMMAND, MAKEWPARAM(button_, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(s.found, button_)));
            return;
        }
        // stop_ is checked only after a search, so a box already showing when Wait() is called is
        // still recorded and answered.
        if (stop_)
            return;
        Sleep(10);
    }
}

} // namespace testsupport
