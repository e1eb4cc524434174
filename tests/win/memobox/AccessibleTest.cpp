// What a screen reader reads of the text box: its accessible objects asked
// for from another process, as a screen reader does, and the events the box
// raises as its text, selection and caret change.
#include <windows.h>

#include <oleacc.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "BoxFixture.h"
#include "WinTestSupport.h"
#include "ui/MemoBox.h"

namespace boxtest {
namespace {

// The reader finds the host's window by this title together with its class name, so another window
// of the same class is not taken by mistake.
constexpr wchar_t kHostTitle[] = L"accessible box host";
// The host box starts with this text, and the reader compares the client object's value with it
// exactly, including the CR LF line ends.
constexpr wchar_t kHostText[] = L"File: a.txt\r\nMD5: 900150983cd24fb0d6963f7d28e17f72\r\n";

// GetModuleFileNameW returns the number of characters it copied, so the string is built without
// the terminator.
std::wstring ThisProgram() {
    wchar_t path[MAX_PATH];
    return std::wstring(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
}

// ---- the second process: a read-only box with the focus, until closed

LRESULT CALLBACK HostProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    // WM_QUIT ends the message loop in ServesUntilClosed; the message still goes on to
    // DefWindowProcW.
    if (m == WM_CLOSE)
        PostQuitMessage(0);
    return DefWindowProcW(w, m, wp, lp);
}

// Runs only in the process that BoxAccessibility.ReadFromAnotherProcess starts, which it marks
// with the QUILLSUM_BOX_HOST environment variable.
TEST(BoxHost, ServesUntilClosed) {
    wchar_t flag[8] = L"";
    // GetEnvironmentVariableW returns 0 when the variable is absent, as in an ordinary test run.
    if (!GetEnvironmentVariableW(L"QUILLSUM_BOX_HOST", flag, 8))
        GTEST_SKIP() << "started by BoxAccessibility.ReadFromAnotherProcess";
    WNDCLASSW wc{};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"AccessibleBoxHost";
    RegisterClassW(&wc);
    HWND parent = CreateWindowExW(0, wc.lpszClassName, kHostTitle, WS_POPUP | WS_VISIBLE, 60, 60,
                                  400, 300, nullptr, nullptr, wc.hInstance, nullptr);
    // The reader finds this box as the popup's first child; it is read-only and holds kHostText.
    HWND box = CreateWindowExW(0, ui::MemoBoxClass(), kHostText, kStyle | ES_READONLY, 10, 10, 320,
                               200, parent, nullptr, wc.hInstance, nullptr);
    SetFocus(box);
    MSG msg;
    const DWORD start = GetTickCount();
    // The host serves for at most 120 seconds, so a reader that fails before closing it does not
    // leave it running; the unsigned subtraction also holds across a GetTickCount wraparound.
    while (GetTickCount() - start < 120000) {
        // The loop wakes at least every 100 ms to check the time limit, even when no message
        // arrives.
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT) != WAIT_OBJECT_0)
            continue;
        bool quit = false;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // WM_QUIT is only noted here, and the loop stops after the messages already queued
            // have been dispatched.
            quit = quit || msg.message == WM_QUIT;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (quit)
            break;
    }
    DestroyWindow(parent);
}

// ---- the reader

struct Reading {
    HRESULT result = E_FAIL;
    long role = 0, state = 0;
    std::wstring value;
    RECT location{};
};

// Each property is asked of the object itself (CHILDID_SELF); result keeps only the role query's
// HRESULT; a field stays 0 or empty when its query fails or gives a variant that is not VT_I4.
Reading Read(IAccessible* object) {
    Reading r;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role{}, state{};
    r.result = object->get_accRole(self, &role);
    if (role.vt == VT_I4)
        r.role = role.lVal;
    if (object->get_accState(self, &state) == S_OK && state.vt == VT_I4)
        r.state = state.lVal;
    BSTR value = nullptr;
    if (object->get_accValue(self, &value) == S_OK && value) {
        // The caller owns the returned BSTR: it is copied with its stored length, then freed.
        r.value.assign(value, SysStringLen(value));
        SysFreeString(value);
    }
    long x = 0, y = 0, w = 0, h = 0;
    if (object->accLocation(&x, &y, &w, &h, self) == S_OK)
        r.location = {x, y, x + w, y + h};
    return r;
}

// Returns nullptr when no object is found; otherwise the caller holds a reference and must Release
// it.
IAccessible* ObjectOf(HWND box, LONG id) {
    IAccessible* object = nullptr;
    AccessibleObjectFromWindow(box, static_cast<DWORD>(id), __uuidof(IAccessible),
                               reinterpret_cast<void**>(&object));
    return object;
}

TEST(BoxAccessibility, ReadFromAnotherProcess) {
    if (GetEnvironmentVariableW(L"QUILLSUM_BOX_HOST", nullptr, 0))
        GTEST_SKIP();
    // The variable is set only around CreateProcessW so the child inherits it (the environment
    // argument is nullptr), and it is cleared at once.
    SetEnvironmentVariableW(L"QUILLSUM_BOX_HOST", L"1");
    std::wstring line = L"\"" + ThisProgram() + L"\" --gtest_filter=BoxHost.ServesUntilClosed";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    const BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                        nullptr, &si, &pi);
    SetEnvironmentVariableW(L"QUILLSUM_BOX_HOST", nullptr);
    ASSERT_TRUE(started);
    // Only the process handle is needed, to wait for the host to exit.
    CloseHandle(pi.hThread);
    // The host window may show before its box is made: wait for both.
    HWND host = nullptr;
    HWND box = nullptr;
    // Polls up to 300 times at 100 ms, about 30 seconds in all.
    for (int i = 0; i < 300 && !box; ++i) {
        Sleep(100);
        host = FindWindowW(L"AccessibleBoxHost", kHostTitle);
        box = host ? FindWindowExW(host, nullptr, nullptr, nullptr) : nullptr;
    }
    ASSERT_NE(host, nullptr) << "the second process did not show its box";
    ASSERT_NE(box, nullptr);
    RECT screen;
    GetClientRect(box, &screen);
    // Both corners are mapped, so screen is the client rectangle in screen coordinates, where the
    // client object should say it is.
    MapWindowPoints(box, nullptr, reinterpret_cast<POINT*>(&screen), 2);

    IAccessible* client = ObjectOf(box, OBJID_CLIENT);
    ASSERT_NE(client, nullptr) << "no accessible object from the other process";
    Reading r = Read(client);
    EXPECT_EQ(r.result, S_OK);
    EXPECT_EQ(r.role, ROLE_SYSTEM_TEXT);
    EXPECT_EQ(r.value, kHostText);
    EXPECT_TRUE(r.state & STATE_SYSTEM_READONLY);
    EXPECT_TRUE(r.state & STATE_SYSTEM_FOCUSABLE);
    EXPECT_TRUE(r.state & STATE_SYSTEM_FOCUSED);
    EXPECT_TRUE(EqualRect(&r.location, &screen));

    // The value follows the text; read-only comes and goes.
    const std::wstring more = std::wstring(kHostText) + L"File: b.txt\r\n";
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(more.c_str()));
    SendMessageW(box, EM_SETREADONLY, FALSE, 0);
    r = Read(client);
    EXPECT_EQ(r.value, more);
    EXPECT_FALSE(r.state & STATE_SYSTEM_READONLY);

    // The caret: where the box put it, inside the box, moving with the selection.
    IAccessible* caret = ObjectOf(box, OBJID_CARET);
    ASSERT_NE(caret, nullptr);
    // Offsets 0 and 4 both lie on the first line, "File: a.txt", so the caret must move right and
    // keep its top.
    SendMessageW(box, EM_SETSEL, 0, 0);
    const Reading atStart = Read(caret);
    SendMessageW(box, EM_SETSEL, 4, 4);
    const Reading inLine = Read(caret);
    EXPECT_EQ(atStart.role, ROLE_SYSTEM_CARET);
    EXPECT_FALSE(atStart.state & STATE_SYSTEM_INVISIBLE);
    EXPECT_GE(atStart.location.left, screen.left);
    EXPECT_GE(atStart.location.top, screen.top);
    EXPECT_GT(atStart.location.bottom, atStart.location.top);
    EXPECT_GT(inLine.location.left, atStart.location.left);
    EXPECT_EQ(inLine.location.top, atStart.location.top);

    // Once the box is gone, its objects say so instead of failing the reader.
    PostMessageW(host, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 30000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    // 0 is the exit code of the host's test run when its test passed.
    EXPECT_EQ(code, 0u);
    CloseHandle(pi.hProcess);
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role{};
    // The client object is held after its window has gone, so the call must return an error and
    // not succeed.
    EXPECT_NE(client->get_accRole(self, &role), S_OK);
    client->Release();
    caret->Release();
}

// ---- events

std::vector<std::tuple<DWORD, LONG>>* gEvents = nullptr;
HWND gWatched = nullptr;

// Called out of context on this thread as it pumps messages; it records only events of the watched
// window's own object, and only while gEvents points at a list.
void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND wnd, LONG object, LONG child, DWORD, DWORD) {
    if (gEvents && wnd == gWatched && child == CHILDID_SELF)
        gEvents->emplace_back(event, object);
}

TEST_F(BoxFixture, RaisesEventsForTextSelectionAndCaret) {
    const DWORD pid = GetCurrentProcessId();
    // The hook covers every event from LOCATIONCHANGE through TEXTSELECTIONCHANGED, for all
    // threads of this process only.
    HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_TEXTSELECTIONCHANGED, nullptr,
                        OnEvent, pid, 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    SetFocus(box_);
    using Events = std::vector<std::tuple<DWORD, LONG>>;
    const std::tuple<DWORD, LONG> value{EVENT_OBJECT_VALUECHANGE, OBJID_CLIENT},
        selection{EVENT_OBJECT_TEXTSELECTIONCHANGED, OBJID_CLIENT},
        caret{EVENT_OBJECT_LOCATIONCHANGE, OBJID_CARET};
    struct Case {
        const char* what;
        std::function<void()> act;
        Events expected; // each at least once, in this order of first appearance
    } cases[] = {
        {"the text set", [&] { SetWindowTextW(box_, L"hello world"); }, {value}},
        {"a selection", [&] { Select(2, 5); }, {selection, caret}},
        {"typing", [&] { Char(L'x'); }, {value, caret}},
        {"an append at the end", [&] { Append(L"\r\nmore"); }, {value}},
        {"the caret moved by a key", [&] { Key(VK_HOME); }, {selection, caret}},
    };
    // Without this pump, the events from SetFocus would be counted against the first case.
    testsupport::PumpMessages(); // the events of the focus
    for (const Case& c : cases) {
        Events seen;
        gEvents = &seen;
        gWatched = box_;
        c.act();
        testsupport::PumpMessages();
        gEvents = nullptr;
        Events firsts;
        for (const auto& e : seen)
            if (std::find(firsts.begin(), firsts.end(), e) == firsts.end())
                firsts.push_back(e);
        // Both lists are sorted, so the check is on which kinds of event came and not on their
        // order: a missing kind fails the case, and so does an extra one.
        std::sort(firsts.begin(), firsts.end());
        Events expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(firsts, expected) << c.what;
    }
    // The hook is removed only here, so a failed ASSERT in this test would leave it in place.
    UnhookWinEvent(hook);
}

} // namespace
} // namespace boxtest
