// Message sequences of windows, checked against tables in the manner of
// Wine's own message tests:
//
//   MessageLog log;                       hooks this thread
//   log.Watch(window);                    records messages of that window
//   ... send, post, pump ...
//   const ExpectedMessage seq[] = {
//       {WM_NCACTIVATE, kSent | kWParam, TRUE},
//       {WM_TIMER, kPosted | kOptional},
//       {WM_NCPAINT, kSent},
//   };
//   EXPECT_TRUE(log.Matches(seq));        prints both sequences on failure
//
// Sent messages are seen by a WH_CALLWNDPROC hook (from this thread or
// another), posted ones by a WH_GETMESSAGE hook as they leave the queue.
// Noisy messages (mouse position, timers of the system, IME, WM_GETICON)
// are left out unless Keep() asks for them.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <vector>

namespace testsupport {

enum MessageFlags : unsigned {
    kSent = 1,     // must have been sent (neither kSent nor kPosted: either)
    kPosted = 2,   // must have been posted
    kOptional = 4, // may be missing
    kWParam = 8,   // wParam must be equal
    kLParam = 16,  // lParam must be equal
};

struct ExpectedMessage {
    UINT message = 0;
    unsigned flags = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

struct LoggedMessage {
    HWND window = nullptr;
    UINT message = 0;
    bool posted = false;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class MessageLog {
  public:
    MessageLog();
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    void Watch(HWND window) { windows_.insert(window); }
    void Ignore(UINT message) { ignored_.insert(message); }
    void Keep(UINT message) { ignored_.erase(message); }
    void Clear() { log_.clear(); }
    const std::vector<LoggedMessage>& Messages() const { return log_; }

    // Walks both sequences: an actual message must match the next expected
    // entry, which optional entries may be skipped to reach.
    testing::AssertionResult Matches(std::span<const ExpectedMessage> expected) const;

    // For the hooks.
    void Record(HWND window, UINT message, bool posted, WPARAM wParam, LPARAM lParam);

  private:
    MessageLog* previous_ = nullptr;
    HHOOK sent_ = nullptr;
    HHOOK posted_ = nullptr;
    std::set<HWND> windows_;
    std::set<UINT> ignored_;
    std::vector<LoggedMessage> log_;
};

// "WM_NCPAINT", or the number in hex for messages without a name here.
std::string MessageName(UINT message);

} // namespace testsupport
