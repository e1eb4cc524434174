// What screen readers read of a text box: its client area as a text object
// (role text, the text as its value, read-only and focus in its state) and
// its caret, answered on WM_GETOBJECT. The platform offers a text role only
// through its own edit control's proxy, which Wine does not have.
//
// oleacc and oleaut32 are bound on the first WM_GETOBJECT: start-up loads
// neither.
#pragma once

#include <windows.h>

namespace ui {

class MemoAccessible;

// The accessible objects of one box; released with the box.
class MemoBoxAccessibility {
  public:
    explicit MemoBoxAccessibility(HWND box) : box_(box) {}
    ~MemoBoxAccessibility();
    MemoBoxAccessibility(const MemoBoxAccessibility&) = delete;
    MemoBoxAccessibility& operator=(const MemoBoxAccessibility&) = delete;

    // The answer to WM_GETOBJECT for OBJID_CLIENT and OBJID_CARET; nothing
    // (0, for the default handling) for the others or when the libraries
    // cannot be loaded.
    LRESULT Answer(WPARAM flags, LPARAM objectId);
    // The box goes: later calls from clients that still hold an object fail.
    void Disconnect();

  private:
    HWND box_;
    MemoAccessible* client_ = nullptr;
    MemoAccessible* caret_ = nullptr;
};

// Events for the screen readers that listen.
void RaiseValueChanged(HWND box);
void RaiseSelectionChanged(HWND box);
void RaiseCaretMoved(HWND box);

} // namespace ui
