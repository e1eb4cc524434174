/*
 * Runs a test's menu steps from a thread timer, so each step fires even while a modal menu loop
 * owns the thread. The constructor registers the driver in a file-wide pointer and starts the
 * timer. Each Tick runs one step; after the last one it closes any open popup, or otherwise runs
 * the cleanup. Run pumps messages until the steps are used up and no popup is open, lets queued
 * work finish, and stops the timer. Only the most recently constructed driver is ticked.
 */
#include "MenuDriver.h"

#include <string>

#include "ui/Application.h"

namespace menutest {

namespace {

MenuDriver* running = nullptr;

// Enumeration callback. It stops at the first visible window of the platform's popup-menu class
// and writes that handle through the LPARAM.
BOOL CALLBACK FindPopup(HWND wnd, LPARAM out) {
    wchar_t name[16] = {};
    GetClassNameW(wnd, name, 16);
    if (std::wstring(name) == L"#32768" && IsWindowVisible(wnd)) {
        *reinterpret_cast<HWND*>(out) = wnd;
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND OpenPopup() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindPopup, reinterpret_cast<LPARAM>(&found));
    return found;
}

void Key(UINT vk) {
    // With nothing focused, the key goes to the active window, such as the frame while its bar is
    // in keyboard mode.
    HWND target = GetFocus() ? GetFocus() : GetActiveWindow();
    PostMessageW(target, WM_KEYDOWN, vk, 1);
    PostMessageW(target, WM_KEYUP, vk, 0xC0000001);
}

void Chord(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (WORD k : keys) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = k;
        inputs.push_back(in);
    }
    // Walks the list backwards, so the keys are released in the reverse order of pressing (Alt+F:
    // F up, then Alt up).
    for (auto it = keys.end(); it != keys.begin();) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = *--it;
        in.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(in);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void Input(WORD key, bool down) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = key;
    in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &in, sizeof(INPUT));
}

MenuDriver::MenuDriver(std::vector<Step> steps, Step cleanup, UINT intervalMs)
    : steps_(std::move(steps)), cleanup_(std::move(cleanup)) {
    running = this;
    timer_ = SetTimer(nullptr, 0, intervalMs, &Tick);
}

MenuDriver::~MenuDriver() {
    if (timer_)
        KillTimer(nullptr, timer_);
    if (running == this)
        running = nullptr;
}

void CALLBACK MenuDriver::Tick(HWND, UINT, UINT_PTR, DWORD) {
    // The callback has no context argument, so it reaches the driver through the file-wide
    // pointer; without a driver it does nothing.
    MenuDriver* d = running;
    if (!d)
        return;
    if (d->next_ < d->steps_.size()) {
        // The step may pump (a nested loop): take it first.
        Step step = d->steps_[d->next_++];
        step();
        return;
    }
    // Once the steps are used up, every tick closes an open popup first; the cleanup runs only on
    // ticks that find none.
    if (OpenPopup())
        EndMenu();
    else if (d->cleanup_)
        d->cleanup_();
}

bool MenuDriver::Run(DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    // Unsigned subtraction keeps the elapsed time right even if the tick count wraps.
    while (GetTickCount() - start < timeoutMs) {
        Application->ProcessMessages();
        if (next_ >= steps_.size() && !OpenPopup())
            break;
        Sleep(5);
    }
    // What the last step posted (a click, a command) is handled too.
    const DWORD settle = GetTickCount();
    while (GetTickCount() - settle < 300) {
        Application->ProcessMessages();
        Sleep(5);
    }
    if (timer_)
        KillTimer(nullptr, timer_);
    timer_ = 0;
    // The result is false when the timeout ran out with steps left or a popup still open.
    return next_ >= steps_.size() && !OpenPopup();
}

} // namespace menutest
