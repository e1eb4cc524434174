// Answers the modal windows (message boxes, file and folder dialogs) that a
// handler under test opens on this thread, and records what they showed, so
// the handlers can be called directly.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace wintest {

struct SeenDialog {
    std::wstring caption;
    std::wstring text;        // a message box's text
    bool warningIcon = false; // a message box with the warning icon
};

class DialogWatch {
  public:
    DialogWatch();
    ~DialogWatch();
    DialogWatch(const DialogWatch&) = delete;
    DialogWatch& operator=(const DialogWatch&) = delete;

    // What to do with each dialog once shown; cancels it when empty.
    std::function<void(HWND dialog)> answer;
    std::vector<SeenDialog> seen;

    // Answers: type a path into a file dialog and confirm it.
    static void ChooseFile(HWND dialog, const std::wstring& path);
    static void Cancel(HWND dialog);

  private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK Act(HWND, UINT, UINT_PTR id, DWORD);
    HHOOK hook_ = nullptr;
    std::vector<HWND> pending_;
    static DialogWatch* current_;
};

} // namespace wintest
