// Window classes named after the control classes, the one window procedure
// of the framework, and the control atom that maps a window to its control.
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

// Creates a window for `control`; the control is attached before the first
// message is handled.
HWND CreateControlWindow(TWinControl* control, const std::wstring& className, DWORD exStyle,
                         DWORD style, int x, int y, int w, int h, HWND parent);

} // namespace ui
