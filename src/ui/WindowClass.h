// Window classes named after the control classes, the one window procedure
// of the framework, and the control atom that maps a window to its control;
// the extra bytes through which windows of our other classes find theirs.
#pragma once

#include <string>

#include "ui/Types.h"

class TWinControl;

namespace ui {

// The global atom "ControlOfs%.8X%.8X" (instance handle, thread id): the
// window property under which each control window stores its control.
ATOM ControlAtom();
// The control object of a window of this program, or nullptr.
TWinControl* FindControl(HWND wnd);

// Registers (once) the class `name`, superclassing `systemClass` when given.
// Returns the procedure messages go on to: the system class's or DefWindowProcW.
WNDPROC RegisterControlClass(const std::wstring& name, const wchar_t* systemClass, UINT style);

// A window of one of our classes outside the framework's controls (a
// timer's message window, a skinned scroll bar's panel) keeps its object in
// the class's extra bytes: cbWndExtra = kWindowObjectBytes, the object given
// as CreateWindowEx's last argument.
inline constexpr int kWindowObjectBytes = sizeof(LONG_PTR);
// For such a class's window procedure: the object the message is for. It
// is stored at WM_NCCREATE and let go at WM_NCDESTROY (which still gets it).
template <typename T> T* WindowObject(HWND wnd, UINT msg, LPARAM lParam) {
    if (msg == WM_NCCREATE)
        SetWindowLongPtrW(wnd, 0,
                          reinterpret_cast<LONG_PTR>(
                              reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* object = reinterpret_cast<T*>(GetWindowLongPtrW(wnd, 0));
    if (msg == WM_NCDESTROY)
        SetWindowLongPtrW(wnd, 0, 0);
    return object;
}
// The object goes before its window: no later message reaches it.
inline void ReleaseWindowObject(HWND wnd) { SetWindowLongPtrW(wnd, 0, 0); }

// Creates a window for `control`; the control is attached before the first
// message is handled.
HWND CreateControlWindow(TWinControl* control, const std::wstring& className, DWORD exStyle,
                         DWORD style, int x, int y, int w, int h, HWND parent);

} // namespace ui
