// Windows whose procedure we replace (form skins, popup menus, control
// skins of the platform's dialogs): one registry leads from the window to
// the object that took it over, and each object owns its place in it
// through a WindowSubclass. Each kind of object puts a procedure of its own,
// SubclassProc<Kind>, in place of the window's, so two kinds may sit on one
// window, each with its own entry.
#pragma once

#include <windows.h>

namespace ui {

// Handles the messages of a window whose procedure it replaced.
class SubclassTarget {
public:
    virtual LRESULT SubclassMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~SubclassTarget() = default;
};

// One replaced window procedure, put back when its owner lets go, but only
// while ours is still the window's procedure: a subclass made later stays
// in place, and ours, still in its chain, then hands every message to the
// procedure before it. The entry goes at the window's WM_NCDESTROY.
class WindowSubclass {
public:
    WindowSubclass() = default;
    ~WindowSubclass() { Remove(); }
    WindowSubclass(const WindowSubclass&) = delete;
    WindowSubclass& operator=(const WindowSubclass&) = delete;

    // Puts `proc` in place of the window's procedure; its messages go to
    // `target`. `unicode` picks the wide or ANSI window-long functions.
    // Where `proc` still forwards on this window, it is taken over as it is.
    void Install(HWND wnd, WNDPROC proc, SubclassTarget* target, bool unicode);
    void Remove();
    bool Installed() const;
    HWND Window() const { return wnd_; }

    // The procedure the window had before ours (DefWindowProc when none);
    // still callable after Remove.
    LRESULT CallPrevious(UINT msg, WPARAM wParam, LPARAM lParam) const;

    // The body of every kind's procedure.
    static LRESULT Dispatch(WNDPROC proc, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // The object that `proc` hands the window's messages to, or none.
    static SubclassTarget* TargetOf(HWND wnd, WNDPROC proc);
    // Whether the registry holds anything for the window.
    static bool Registered(HWND wnd);

private:
    HWND wnd_ = nullptr;
    WNDPROC proc_ = nullptr;
    WNDPROC previous_ = nullptr;
    bool unicode_ = true;
};

// The procedure that one kind of object puts on a window.
template <typename Kind>
LRESULT CALLBACK SubclassProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return WindowSubclass::Dispatch(&SubclassProc<Kind>, wnd, msg, wParam, lParam);
}

} // namespace ui
