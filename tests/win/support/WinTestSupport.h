// Helpers shared by the Win32 test programs (library win_test_support).
//
//   TempDir dir;                    a fresh folder under %TEMP%, removed with
//   dir.Path()                      everything in it; Path() ends with '\'
//   dir.File(L"a.txt", "abc")       writes a file (any name, long paths too)
//   dir.Folder(L"sub")              creates a subfolder
//   PumpMessages()                  handles every queued message of the thread
//   MessageBoxCatcher box(L"Error");  watches from a second thread for a
//   ... code that shows a box ...     message box of this thread with that
//   auto seen = box.Wait();           caption (empty: any), reads its text and
//                                     presses `button` (default IDOK)
//   seen.Shown, seen.Caption, seen.Text, seen.StopIcon
//
// Linking win_test_support also gives the program its main(): common
// controls, COM (STA), an application object titled "Quillsum", GoogleTest.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::wstring& Path() const { return path_; }
    std::wstring File(const std::wstring& name, const std::string& content = {}) const;
    std::wstring Folder(const std::wstring& name) const;

private:
    std::wstring path_;
};

void PumpMessages();

struct SeenMessageBox {
    bool Shown = false;
    std::wstring Caption;
    std::wstring Text;
    bool StopIcon = false;
};

class MessageBoxCatcher {
public:
    explicit MessageBoxCatcher(std::wstring caption = {}, int button = IDOK);
    ~MessageBoxCatcher();
    MessageBoxCatcher(const MessageBoxCatcher&) = delete;
    MessageBoxCatcher& operator=(const MessageBoxCatcher&) = delete;
    // Stops watching and tells what was seen (the first box only).
    SeenMessageBox Wait();

private:
    void Watch();
    DWORD uiThread_;
    std::wstring caption_;
    int button_;
    std::atomic<bool> stop_{false};
    SeenMessageBox seen_;
    std::thread thread_;
};

} // namespace testsupport
