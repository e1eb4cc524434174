// Answers the message boxes of this process from a second thread: records
// caption, text, icon and buttons of each, then presses the chosen button
// (or OK when the box has no such button).
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SeenMessageBox {
    std::wstring caption;
    std::wstring text;
    std::wstring icon; // "information", "warning", "stop", "question" or ""
    bool yesNo = false;
};

class MessageBoxAnswerer {
  public:
    explicit MessageBoxAnswerer(int answer = IDOK);
    ~MessageBoxAnswerer();
    MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
    MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;
    std::vector<SeenMessageBox> Seen() const;

  private:
    void Run();
    int answer_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<SeenMessageBox> seen_;
    std::vector<HWND> answered_;
    std::thread thread_;
};
