// The message log: sent and posted messages of watched windows, matched
// against tables with optional entries and parameter checks.
#include <gtest/gtest.h>

#include "MessageLog.h"
#include "WinTestSupport.h"

using namespace testsupport;

namespace {

// WM_USER is 0x0400, so kPing is 0x0407 and kPing + 1 is 0x0408, the names that failure reports
// print for them.
constexpr UINT kPing = WM_USER + 7;

// Calls DefWindowProcW directly, not MessageLog::DefaultProc, so nothing it causes is marked
// kDefProc.
LRESULT CALLBACK PlainProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(wnd, msg, wParam, lParam);
}

class PlainWindow {
  public:
    PlainWindow() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"QuillMessageLogTest";
        // The result is not checked: a later window finds the class already registered and is
        // created with it.
        RegisterClassW(&wc);
        // Without WS_VISIBLE the window stays hidden.
        wnd_ = CreateWindowExW(0, wc.lpszClassName, L"log", WS_POPUP, 0, 0, 50, 50, nullptr,
                               nullptr, wc.hInstance, nullptr);
    }
    ~PlainWindow() { DestroyWindow(wnd_); }
    HWND get() const { return wnd_; }

  private:
    HWND wnd_;
};

// Sends kPing + 1 to its parent on kPing; hands the rest to the default
// procedure through the log, except WM_CLOSE, which it keeps.
LRESULT CALLBACK ChildProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kPing)
        return SendMessageW(GetParent(wnd), kPing + 1, 0, 0);
    // Kept from DefWindowProc, which would destroy the child while the test still uses it.
    if (msg == WM_CLOSE)
        return 0;
    // Here WM_SYSCOMMAND with SC_CLOSE makes the default procedure send WM_CLOSE, which the log
    // marks kDefProc.
    return MessageLog::DefaultProc(wnd, msg, wParam, lParam);
}

class ChildWindow {
  public:
    explicit ChildWindow(HWND parent) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = ChildProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"QuillMessageLogChild";
        RegisterClassW(&wc);
        // WS_EX_NOPARENTNOTIFY stops the child from sending WM_PARENTNOTIFY to its parent when it
        // is created or destroyed.
        wnd_ = CreateWindowExW(WS_EX_NOPARENTNOTIFY, wc.lpszClassName, L"child", WS_CHILD, 0, 0,
                               10, 10, parent, nullptr, wc.hInstance, nullptr);
    }
    ~ChildWindow() { DestroyWindow(wnd_); }
    HWND get() const { return wnd_; }

  private:
    HWND wnd_;
};

DWORD WINAPI PingFromThread(void* window) {
    // Blocks until the window's own thread has handled the message.
    SendMessageW(static_cast<HWND>(window), kPing, 5, 0);
    return 0;
}

} // namespace

TEST(MessageLog, RecordsSentAndPostedOfWatchedWindowsOnly) {
    PlainWindow a, b;
    MessageLog log;
    log.Watch(a.get());
    SendMessageW(a.get(), kPing, 1, 2);
    // b is not watched, so this send is not recorded.
    SendMessageW(b.get(), kPing, 9, 9);
    PostMessageW(a.get(), kPing, 3, 4);
    SendMessageW(a.get(), WM_GETICON, 0, 0); // noise, left out
    // The posted kPing is recorded only as it leaves the queue, so the queue must be pumped before
    // matching.
    PumpMessages();

    const ExpectedMessage exact[] = {
        {kPing, kSent | kWParam | kLParam, 1, 2},
        {kPing, kPosted | kWParam | kLParam, 3, 4},
    };
    EXPECT_TRUE(log.Matches(exact));
    ASSERT_EQ(log.Messages().size(), 2u);
    // Entry 1 is the posted kPing; WM_GETICON added no entry.
    EXPECT_EQ(log.Messages()[1].window, a.get());
}

TEST(MessageLog, TablesWithOptionalEntriesAndMismatches) {
    PlainWindow w;
    MessageLog log;
    log.Watch(w.get());
    SendMessageW(w.get(), kPing, 1, 0);
    PostMessageW(w.get(), kPing + 1, 0, 0);
    PumpMessages();

    struct Case {
        const char* what;
        std::vector<ExpectedMessage> expected;
        bool matches;
    };
    // The first case: WM_PAINT is optional and skipped, kPing matches, WM_TIMER is skipped, and
    // the optional kPing + 1 matches the posted one. With neither kSent nor kPosted, either kind
    // matches.
    const std::vector<Case> cases = {
        {"optional entries missing or present",
         {{WM_PAINT, kOptional}, {kPing, kSent}, {WM_TIMER, kOptional}, {kPing + 1, kOptional}},
         true},
        {"either kind when none is named", {{kPing, 0}, {kPing + 1, 0}}, true},
        {"posted expected, sent seen", {{kPing, kPosted}, {kPing + 1, kPosted}}, false},
        {"wrong wParam", {{kPing, kSent | kWParam, 2}, {kPing + 1, kPosted}}, false},
        {"a required entry missing at the end",
         {{kPing, kSent}, {kPing + 1, kPosted}, {kPing + 2, 0}},
         false},
        {"an extra message at the end", {{kPing, kSent}}, false},
        {"order", {{kPing + 1, 0}, {kPing, 0}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<bool>(log.Matches(c.expected)), c.matches) << c.what;

    // A failure shows the whole actual sequence, with names.
    const ExpectedMessage wrong[] = {{WM_NCPAINT, kSent}};
    // message() holds the report text of a failed AssertionResult.
    const std::string report = log.Matches(wrong).message();
    EXPECT_NE(report.find("actual sequence"), std::string::npos) << report;
    EXPECT_NE(report.find("0x0407 sent wParam 0x1"), std::string::npos) << report;
    EXPECT_NE(report.find("0x0408 posted"), std::string::npos) << report;
    EXPECT_NE(report.find("WM_NCPAINT sent"), std::string::npos) << report;
}

TEST(MessageLog, SentFromAnotherThreadCountsAsSent) {
    PlainWindow w;
    MessageLog log;
    log.Watch(w.get());
    HWND target = w.get();
    // SendMessageW from the other thread waits until this thread handles the message. That happens
    // when PumpMessages runs after MsgWaitForMultipleObjects reports input (WAIT_OBJECT_0 + 1).
    // The loop ends when the thread handle is signalled or after 5 seconds without input.
    HANDLE thread = CreateThread(nullptr, 0, PingFromThread, target, 0, nullptr);
    // The cross-thread send is handled while this thread waits for messages.
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, 5000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1)
        PumpMessages();
    CloseHandle(thread);
    const ExpectedMessage seq[] = {{kPing, kSent | kWParam, 5}};
    EXPECT_TRUE(log.Matches(seq));
}

TEST(MessageLog, ParentAndDefaultProcedureFlagsAndTheLinesOfExpectations) {
    PlainWindow parent;
    ChildWindow child(parent.get());
    MessageLog log;
    log.Watch(child.get());
    log.WatchParent(parent.get());
    // The hook logs kPing before ChildProc runs, so the log holds kPing to the child, then kPing +
    // 1 to the parent.
    SendMessageW(child.get(), kPing, 0, 0);
    // The default procedure turns the close command into WM_CLOSE.
    SendMessageW(child.get(), WM_SYSCOMMAND, SC_CLOSE, 0);

    struct Case {
        const char* what;
        std::vector<ExpectedMessage> expected;
        bool matches, included;
    };
    // Includes allows other messages between the listed ones and Matches does not, which is why
    // only "some in order" differs between the two.
    const std::vector<Case> cases = {
        {"as they came",
         {Sent(kPing), Sent(kPing + 1, kParent), Sent(WM_SYSCOMMAND), Sent(WM_CLOSE, kDefProc)},
         true, true},
        {"the parent's message as the child's",
         {Sent(kPing), Sent(kPing + 1), Sent(WM_SYSCOMMAND), Sent(WM_CLOSE, kDefProc)},
         false, false},
        {"the default procedure's message as the window's own",
         {Sent(kPing), Sent(kPing + 1, kParent), Sent(WM_SYSCOMMAND), Sent(WM_CLOSE)},
         false, false},
        {"a message sent by the test as the default procedure's",
         {Sent(kPing, kDefProc), Sent(kPing + 1, kParent), Sent(WM_SYSCOMMAND),
          Sent(WM_CLOSE, kDefProc)},
         false, false},
        {"some in order, others between", {Sent(kPing), Sent(WM_CLOSE, kDefProc)}, false, true},
        {"out of order", {Sent(WM_SYSCOMMAND), Sent(kPing)}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<bool>(log.Matches(c.expected)), c.matches) << c.what;
        EXPECT_EQ(static_cast<bool>(log.Includes(c.expected)), c.included) << c.what;
    }

    // A failure names the line of the expectation it stopped at.
    const int line = __LINE__ + 1;
    // The posted kPing + 1 entry fails against the sent one. Posted() records the line it is
    // written on, which is the line after the one where line was computed.
    const ExpectedMessage wrong[] = {Sent(kPing), Posted(kPing + 1, kParent)};
    const std::string report = log.Matches(wrong).message();
    EXPECT_NE(report.find("0x0408 posted to the parent (line " + std::to_string(line) + ")"),
              std::string::npos)
        << report;
    // The report prints each actual message with its parameters and window, and marks the ones
    // sent by the default procedure.
    EXPECT_NE(report.find("WM_CLOSE sent wParam 0x0 lParam 0x0 window"), std::string::npos)
        << report;
    EXPECT_NE(report.find("from the default procedure"), std::string::npos) << report;
}
