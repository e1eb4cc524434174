// Message sequences of windows, checked against tables in the manner of
// Wine's own message tests:
//
//   MessageLog log;                       hooks this thread
//   log.Watch(window);                    records messages of that window
//   log.WatchParent(parent);              and of its parent, marked so
//   ... send, post, pump ...
//   const ExpectedMessage seq[] = {
//       Sent(WM_NCACTIVATE, kWParam, TRUE),
//       Posted(WM_TIMER, kOptional),
//       Sent(WM_NCPAINT),
//       Sent(WM_COMMAND, kParent),
//   };
//   EXPECT_TRUE(log.Matches(seq));        prints both sequences on failure
//   EXPECT_TRUE(log.Includes(seq));       in this order, others between
//
// Sent messages are seen by a WH_CALLWNDPROC hook (from this thread or
// another), posted ones by a WH_GETMESSAGE hook as they leave the queue.
// Noisy messages (mouse position, timers of the system, IME, WM_GETICON)
// are left out unless Keep() asks for them. A fixture's window procedure
// that hands messages on through MessageLog::DefaultProc marks what the
// default procedure sends meanwhile (kDefProc).
//
// Each expectation records the line it is written on, and a failure names
// it. Entries made with Sent(), Posted() or Either() carry their own line;
// GCC gives a bare {...} entry the line where its table ends.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <source_location>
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
    kParent = 32,  // to the parent (WatchParent); without it, to a watched window
    kDefProc = 64, // sent while the default procedure ran; without it, not
};

struct ExpectedMessage {
    ExpectedMessage(UINT msg, unsigned flagSet = 0, WPARAM w = 0, LPARAM l = 0,
                    std::source_location at = std::source_location::current())
        : message(msg), flags(flagSet), wParam(w), lParam(l), where(at) {}
    UINT message = 0;
    unsigned flags = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::source_location where;
};

inline ExpectedMessage Sent(UINT message, unsigned flags = 0, WPARAM wParam = 0,
                            LPARAM lParam = 0,
                            std::source_location where = std::source_location::current()) {
    return {message, flags | kSent, wParam, lParam, where};
}
inline ExpectedMessage Posted(UINT message, unsigned flags = 0, WPARAM wParam = 0,
                              LPARAM lParam = 0,
                              std::source_location where = std::source_location::current()) {
    return {message, flags | kPosted, wParam, lParam, where};
}
inline ExpectedMessage Either(UINT message, unsigned flags = 0, WPARAM wParam = 0,
                              LPARAM lParam = 0,
                              std::source_location where = std::source_location::current()) {
    return {message, flags, wParam, lParam, where};
}

struct LoggedMessage {
    HWND window = nullptr;
    UINT message = 0;
    bool posted = false;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    bool parent = false;  // to a window given to WatchParent
    bool defProc = false; // sent while a default procedure ran
};

class MessageLog {
  public:
    MessageLog();
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    void Watch(HWND window) { windows_.insert(window); }
    void WatchParent(HWND parent) { parents_.insert(parent); }
    void Ignore(UINT message) { ignored_.insert(message); }
    void Keep(UINT message) { ignored_.erase(message); }
    void Clear() { log_.clear(); }
    const std::vector<LoggedMessage>& Messages() const { return log_; }

    // Walks both sequences: an actual message must match the next expected
    // entry, which optional entries may be skipped to reach.
    testing::AssertionResult Matches(std::span<const ExpectedMessage> expected) const;
    // The expected messages that are not optional come in this order; any
    // others may come between them.
    testing::AssertionResult Includes(std::span<const ExpectedMessage> expected) const;

    // For a fixture's window procedure: DefWindowProc, or the procedure
    // given, with the messages sent meanwhile marked kDefProc.
    static LRESULT DefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CallDefault(WNDPROC proc, HWND window, UINT message, WPARAM wParam,
                               LPARAM lParam);

    // For the hooks.
    void Record(HWND window, UINT message, bool posted, WPARAM wParam, LPARAM lParam);

  private:
    testing::AssertionResult Report(const std::string& problem,
                                    std::span<const ExpectedMessage> expected) const;

    MessageLog* previous_ = nullptr;
    HHOOK sent_ = nullptr;
    HHOOK posted_ = nullptr;
    std::set<HWND> windows_;
    std::set<HWND> parents_;
    std::set<UINT> ignored_;
    std::vector<LoggedMessage> log_;
};

// "WM_NCPAINT", or the number in hex for messages without a name here.
std::string MessageName(UINT message);

} // namespace testsupport
