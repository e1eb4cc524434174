/*
 * Records the messages that windows of interest receive on the current thread and checks them
 * against expected sequences. Two thread-local hooks feed Record: one sees sent messages before
 * they reach the window procedure, the other sees posted messages as they are removed from the
 * queue. Logs nest per thread: each constructor makes itself the active log and remembers the
 * previous one, which its destructor restores. Messages that arise inside DefaultProc or
 * CallDefault are marked defProc through a per-thread depth count. Matches demands the exact
 * sequence apart from optional entries, and Includes demands an ordered subsequence; both report
 * through Report.
 */
#include "MessageLog.h"

#include <cstdio>
#include <sstream>

namespace testsupport {

namespace {

// One log at a time per thread: the hooks find it here.
thread_local MessageLog* active = nullptr;
// How deep this thread is in default procedures called through the log.
thread_local int defaultDepth = 0;

// lParam points at a CWPSTRUCT for a sent message about to reach its window procedure; the chain
// is always continued, whether the message is logged or not.
LRESULT CALLBACK SentHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && active) {
        const auto* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
        active->Record(m->hwnd, m->message, false, m->wParam, m->lParam);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The hook also sees messages that PeekMessage only looks at; recording on PM_REMOVE alone logs
// each posted message once, when it is taken from the queue.
LRESULT CALLBACK PostedHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && wParam == PM_REMOVE && active) {
        const auto* m = reinterpret_cast<const MSG*>(lParam);
        active->Record(m->hwnd, m->message, true, m->wParam, m->lParam);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// These messages are dropped from every log, so a sequence does not depend on how many of them
// happen to arrive.
constexpr UINT kNoisy[] = {WM_GETICON,
                           WM_TIMER,
                           WM_SETCURSOR,
                           WM_NCHITTEST,
                           WM_MOUSEMOVE,
                           WM_NCMOUSEMOVE,
                           WM_MOUSEHOVER,
                           WM_NCMOUSELEAVE,
                           WM_MOUSELEAVE,
                           WM_IME_SETCONTEXT,
                           WM_IME_NOTIFY,
                           WM_ENTERIDLE,
                           0x0118 /* the system's caret timer */,
                           WM_DEVICECHANGE,
                           WM_GETOBJECT,
                           WM_DWMNCRENDERINGCHANGED};

// The message and the parent and default-procedure flags must always agree; direction and
// parameters are checked only when their flag is set. Example: {WM_SIZE, kSent} matches a sent
// WM_SIZE with any parameters, but neither a posted one nor one to the parent.
bool Same(const ExpectedMessage& e, const LoggedMessage& a) {
    if (e.message != a.message)
        return false;
    if (((e.flags & kParent) != 0) != a.parent || ((e.flags & kDefProc) != 0) != a.defProc)
        return false;
    if ((e.flags & kSent) && a.posted)
        return false;
    if ((e.flags & kPosted) && !a.posted)
        return false;
    if ((e.flags & kWParam) && e.wParam != a.wParam)
        return false;
    if ((e.flags & kLParam) && e.lParam != a.lParam)
        return false;
    return true;
}

// Parameters are printed in hex, and the stream switches back to decimal for the line stored in
// where.
std::string Describe(const ExpectedMessage& e) {
    std::ostringstream s;
    s << MessageName(e.message)
      << ((e.flags & kPosted) ? " posted"
          : (e.flags & kSent) ? " sent"
                              : "");
    if (e.flags & kWParam)
        s << " wParam " << std::hex << "0x" << e.wParam;
    if (e.flags & kLParam)
        s << " lParam " << std::hex << "0x" << e.lParam;
    if (e.flags & kParent)
        s << " to the parent";
    if (e.flags & kDefProc)
        s << " from the default procedure";
    if (e.flags & kOptional)
        s << " (optional)";
    s << std::dec << " (line " << e.where.line() << ")";
    return s.str();
}

std::string Describe(const LoggedMessage& a) {
    std::ostringstream s;
    s << MessageName(a.message) << (a.posted ? " posted" : " sent") << " wParam 0x" << std::hex
      << a.wParam << " lParam 0x" << a.lParam << " window 0x"
      << reinterpret_cast<uintptr_t>(a.window);
    if (a.parent)
        s << " (the parent)";
    if (a.defProc)
        s << " from the default procedure";
    return s.str();
}

} // namespace

// previous_ is taken from active before this log replaces it. Both hooks are bound to this thread
// only, and a failed install leaves a null handle that the destructor skips.
MessageLog::MessageLog() : previous_(active), ignored_(std::begin(kNoisy), std::end(kNoisy)) {
    active = this;
    sent_ = SetWindowsHookExW(WH_CALLWNDPROC, SentHook, nullptr, GetCurrentThreadId());
    posted_ = SetWindowsHookExW(WH_GETMESSAGE, PostedHook, nullptr, GetCurrentThreadId());
}

MessageLog::~MessageLog() {
    if (sent_)
        UnhookWindowsHookEx(sent_);
    if (posted_)
        UnhookWindowsHookEx(posted_);
    // The previous log is restored only while this one is still active, which holds when logs end
    // in the reverse order of their creation.
    if (active == this)
        active = previous_;
}

void MessageLog::Record(HWND window, UINT message, bool posted, WPARAM wParam, LPARAM lParam) {
    // A window's messages are kept when it is watched itself or listed as a parent; the parent
    // flag tells the two cases apart.
    const bool parent = parents_.count(window) != 0;
    if ((!windows_.count(window) && !parent) || ignored_.count(message))
        return;
    try {
        log_.push_back({window, message, posted, wParam, lParam, parent, defaultDepth > 0});
    } catch (...) {
        // Out of memory inside a hook: the sequence check will show the gap.
    }
}

LRESULT MessageLog::DefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallDefault(nullptr, window, message, wParam, lParam);
}

// A depth count rather than a flag keeps nested default calls marked until the outermost one
// returns. A null proc means DefWindowProcW.
LRESULT MessageLog::CallDefault(WNDPROC proc, HWND window, UINT message, WPARAM wParam,
                                LPARAM lParam) {
    ++defaultDepth;
    const LRESULT result = proc ? CallWindowProcW(proc, window, message, wParam, lParam)
                                : DefWindowProcW(window, message, wParam, lParam);
    --defaultDepth;
    return result;
}

// Walks both lists together: an optional entry that fails to match the current message is skipped,
// and one that matches is consumed, with no backtracking. Example: expected [A, B optional, C]
// against log [A, C]: A matches, B is skipped, C matches. A log of [A] fails with "missing C after
// message 1", and a logged message left after the last expected entry also fails.
testing::AssertionResult MessageLog::Matches(std::span<const ExpectedMessage> expected) const {
    size_t e = 0, a = 0;
    std::string problem;
    while (problem.empty() && a < log_.size()) {
        if (e < expected.size() && Same(expected[e], log_[a])) {
            ++e;
            ++a;
        } else if (e < expected.size() && (expected[e].flags & kOptional)) {
            ++e;
        } else if (e < expected.size()) {
            problem = "message " + std::to_string(a) + " is " + Describe(log_[a]) + ", expected " +
                      Describe(expected[e]);
        } else {
            problem = "message " + std::to_string(a) + " (" + Describe(log_[a]) +
                      ") comes after the end of the expected sequence";
        }
    }
    // Expected entries left over after the log ends pass only if every one of them is optional.
    while (problem.empty() && e < expected.size()) {
        if (!(expected[e].flags & kOptional))
            problem = "missing " + Describe(expected[e]) + " after message " + std::to_string(a);
        ++e;
    }
    return Report(problem, expected);
}

// Looks for the required entries in order, each match consuming one logged message; any other
// messages in the log are allowed. Example: required [A, C] passes against log [A, B, C], but
// against [C, A] it fails at C, because the search resumes after A.
testing::AssertionResult MessageLog::Includes(std::span<const ExpectedMessage> expected) const {
    size_t a = 0;
    std::string problem;
    for (const ExpectedMessage& e : expected) {
        if (e.flags & kOptional)
            continue;
        while (a < log_.size() && !Same(e, log_[a]))
            ++a;
        if (a == log_.size()) {
            problem = "missing " + Describe(e) + " (in this order)";
            break;
        }
        ++a;
    }
    return Report(problem, expected);
}

// On failure, both full sequences are printed under the problem, each entry numbered.
testing::AssertionResult MessageLog::Report(const std::string& problem,
                                            std::span<const ExpectedMessage> expected) const {
    if (problem.empty())
        return testing::AssertionSuccess();
    std::ostringstream out;
    out << problem << "\nactual sequence:\n";
    for (size_t i = 0; i < log_.size(); ++i)
        out << "  " << i << ": " << Describe(log_[i]) << "\n";
    out << "expected sequence:\n";
    for (size_t i = 0; i < expected.size(); ++i)
        out << "  " << i << ": " << Describe(expected[i]) << "\n";
    return testing::AssertionFailure() << out.str();
}

// Uses a linear lookup; an unknown number is printed as 0x%04X, so WM_USER + 1 shows as 0x0401.
// Only WM_USER itself has a name.
std::string MessageName(UINT message) {
    struct Name {
        UINT message;
        const char* name;
    };
    static constexpr Name names[] = {
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_ENABLE, "WM_ENABLE"},
        {WM_SETREDRAW, "WM_SETREDRAW"},
        {WM_SETTEXT, "WM_SETTEXT"},
        {WM_GETTEXT, "WM_GETTEXT"},
        {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
        {WM_PAINT, "WM_PAINT"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_QUIT, "WM_QUIT"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_SYSCOLORCHANGE, "WM_SYSCOLORCHANGE"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
        {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
        {WM_SETCURSOR, "WM_SETCURSOR"},
        {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
        {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
        {WM_DRAWITEM, "WM_DRAWITEM"},
        {WM_MEASUREITEM, "WM_MEASUREITEM"},
        {WM_SETFONT, "WM_SETFONT"},
        {WM_GETFONT, "WM_GETFONT"},
        {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_NOTIFY, "WM_NOTIFY"},
        {WM_STYLECHANGING, "WM_STYLECHANGING"},
        {WM_STYLECHANGED, "WM_STYLECHANGED"},
        {WM_GETICON, "WM_GETICON"},
        {WM_SETICON, "WM_SETICON"},
        {WM_NCCREATE, "WM_NCCREATE"},
        {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
        {WM_NCHITTEST, "WM_NCHITTEST"},
        {WM_NCPAINT, "WM_NCPAINT"},
        {WM_NCACTIVATE, "WM_NCACTIVATE"},
        {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"},
        {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
        {WM_NCLBUTTONUP, "WM_NCLBUTTONUP"},
        {WM_NCLBUTTONDBLCLK, "WM_NCLBUTTONDBLCLK"},
        {WM_NCRBUTTONDOWN, "WM_NCRBUTTONDOWN"},
        {WM_KEYDOWN, "WM_KEYDOWN"},
        {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"},
        {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
        {WM_SYSKEYUP, "WM_SYSKEYUP"},
        {WM_SYSCHAR, "WM_SYSCHAR"},
        {WM_INITDIALOG, "WM_INITDIALOG"},
        {WM_COMMAND, "WM_COMMAND"},
        {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
        {WM_TIMER, "WM_TIMER"},
        {WM_INITMENU, "WM_INITMENU"},
        {WM_INITMENUPOPUP, "WM_INITMENUPOPUP"},
        {WM_MENUSELECT, "WM_MENUSELECT"},
        {WM_ENTERIDLE, "WM_ENTERIDLE"},
        {WM_CTLCOLORBTN, "WM_CTLCOLORBTN"},
        {WM_CTLCOLORSTATIC, "WM_CTLCOLORSTATIC"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
        {WM_RBUTTONUP, "WM_RBUTTONUP"},
        {WM_ENTERMENULOOP, "WM_ENTERMENULOOP"},
        {WM_EXITMENULOOP, "WM_EXITMENULOOP"},
        {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
        {WM_ENTERSIZEMOVE, "WM_ENTERSIZEMOVE"},
        {WM_EXITSIZEMOVE, "WM_EXITSIZEMOVE"},
        {WM_PRINT, "WM_PRINT"},
        {WM_PRINTCLIENT, "WM_PRINTCLIENT"},
        {WM_USER, "WM_USER"},
    };
    for (const Name& n : names)
        if (n.message == message)
            return n.name;
    // Sixteen bytes hold the widest result, which is "0x" plus eight hex digits and the
    // terminator.
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04X", message);
    return hex;
}

} // namespace testsupport
