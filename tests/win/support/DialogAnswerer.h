// Answers the dialogs ("#32770": message boxes, file and folder dialogs)
// that the code under test shows in this process, from a second thread,
// and records what each showed, so handlers can be called directly.
//
//   DialogAnswerer boxes;                          presses OK
//   DialogAnswerer no({.button = IDNO});           that button, else OK
//   DialogAnswerer only({.caption = L"Error"});    leaves other dialogs alone
//   DialogAnswerer pick({.answer = [&](HWND d) { ChooseFile(d, path); }});
//   DialogAnswerer probe({.probe = [&] { return ...; }});   runs while shown
//   ... code that shows dialogs ...
//   std::vector<SeenDialog> seen = boxes.Stop();   or Seen() to keep watching
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct SeenDialog {
    bool shown = false; // false only in the empty record of First()
    std::wstring caption;
    std::wstring text;        // a message box's text
    std::wstring icon;        // "information", "warning", "stop", "question" or ""
    bool warningIcon = false; // icon == "warning"
    bool stopIcon = false;    // icon == "stop"
    bool yesNo = false;       // has Yes and No buttons
    std::wstring probe;       // what the probe returned while the dialog was up
};

struct DialogAnswers {
    int button = IDOK;                        // pressed when the dialog has it, else OK
    std::wstring caption = {};                // empty: every dialog
    std::function<void(HWND)> answer = {};    // instead of pressing a button
    std::function<std::wstring()> probe = {}; // runs on the answering thread
};

class DialogAnswerer {
  public:
    explicit DialogAnswerer(DialogAnswers how = {});
    ~DialogAnswerer();
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;

    std::vector<SeenDialog> Seen() const;
    // Stops answering; what was seen, in order.
    std::vector<SeenDialog> Stop();
    // Stops; the first dialog seen, or an empty record.
    SeenDialog First();

    // Answers: type a path into a file dialog and confirm it; cancel.
    static void ChooseFile(HWND dialog, const std::wstring& path);
    static void Cancel(HWND dialog);

  private:
    void Run();
    DialogAnswers how_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<SeenDialog> seen_;
    std::vector<HWND> answered_;
    std::thread thread_;
};

} // namespace testsupport
