// Finds the modal message box a handler shows on the calling thread, records
// what it says and presses OK, so handlers can be driven synchronously.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

struct SeenMessageBox {
    bool shown = false;
    std::wstring caption;
    std::wstring text;
    bool warningIcon = false;
    bool stopIcon = false;
    std::wstring probe; // what the probe returned while the box was up
};

class MessageBoxWatcher {
  public:
    // probe runs on the watcher thread while the box is shown.
    explicit MessageBoxWatcher(std::function<std::wstring()> probe = {})
        : uiThread_(GetCurrentThreadId()), probe_(std::move(probe)), thread_([this] { Watch(); }) {}
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;
    ~MessageBoxWatcher() { Stop(); }

    // Ends watching; the result describes the first box seen, if any.
    const SeenMessageBox& Stop() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        return seen_;
    }

  private:
    struct Search {
        DWORD thread;
        HWND found;
    };
    static BOOL CALLBACK FindBox(HWND wnd, LPARAM param) {
        auto* s = reinterpret_cast<Search*>(param);
        wchar_t cls[32] = {};
        GetClassNameW(wnd, cls, 32);
        if (GetWindowThreadProcessId(wnd, nullptr) == s->thread && IsWindowVisible(wnd) &&
            std::wstring(cls) == L"#32770") {
            s->found = wnd;
            return FALSE;
        }
        return TRUE;
    }
    static BOOL CALLBACK FindIcon(HWND wnd, LPARAM param) {
        if ((GetWindowLongW(wnd, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            *reinterpret_cast<HICON*>(param) =
                reinterpret_cast<HICON>(SendMessageW(wnd, STM_GETICON, 0, 0));
            return FALSE;
        }
        return TRUE;
    }
    static std::wstring TextOf(HWND wnd) {
        wchar_t buf[2048] = {};
        GetWindowTextW(wnd, buf, 2048);
        return buf;
    }
    void Watch() {
        while (!stop_) {
            Search s{uiThread_, nullptr};
            EnumWindows(FindBox, reinterpret_cast<LPARAM>(&s));
            if (s.found && !seen_.shown) {
                seen_.shown = true;
                seen_.caption = TextOf(s.found);
                seen_.text = TextOf(GetDlgItem(s.found, 0xFFFF));
                HICON icon = nullptr;
                EnumChildWindows(s.found, FindIcon, reinterpret_cast<LPARAM>(&icon));
                seen_.warningIcon = icon && icon == LoadIconW(nullptr, IDI_WARNING);
                seen_.stopIcon = icon && icon == LoadIconW(nullptr, IDI_ERROR);
                if (probe_)
                    seen_.probe = probe_();
                PostMessageW(s.found, WM_COMMAND, IDOK, 0);
            } else if (s.found) {
                PostMessageW(s.found, WM_COMMAND, IDOK, 0); // later boxes are dismissed too
            }
            Sleep(10);
        }
    }

    DWORD uiThread_;
    std::function<std::wstring()> probe_;
    std::atomic<bool> stop_{false};
    SeenMessageBox seen_;
    std::thread thread_;
};
