#include "pages/LongDigestLoop.h"

#include <shellapi.h>

#include "ui/Application.h"

namespace {

bool IsMouseButton(UINT msg) {
    return (msg >= WM_LBUTTONDOWN && msg <= WM_MBUTTONDBLCLK) ||
           (msg >= WM_XBUTTONDOWN && msg <= WM_XBUTTONDBLCLK);
}

bool IsNonClientButton(UINT msg) {
    return (msg >= WM_NCLBUTTONDOWN && msg <= WM_NCMBUTTONDBLCLK) ||
           (msg >= WM_NCXBUTTONDOWN && msg <= WM_NCXBUTTONDBLCLK);
}

// What the window may do while a digest runs: repaint, be moved or closed
// (closing cancels), anything that is not input. Keys and clicks that could
// start another action are dropped; Escape asks to cancel.
bool Refused(const MSG& msg, bool& cancel) {
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
            cancel = true;
        return true;
    }
    if (IsMouseButton(msg.message))
        return true;
    if (IsNonClientButton(msg.message) && msg.wParam == HTMENU)
        return true;
    if (msg.message == WM_DROPFILES) {
        DragFinish(reinterpret_cast<HDROP>(msg.wParam));
        return true;
    }
    return false;
}

void Dispatch(MSG& msg) {
    bool handled = false;
    if (Application && Application->OnMessage)
        ui::Guarded([&] { Application->OnMessage(msg, handled); });
    if (!handled) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace

const LongDigestLoop* LongDigestLoop::current_ = nullptr;

LongDigestLoop::LongDigestLoop() {
    current_ = this;
}

LongDigestLoop::~LongDigestLoop() {
    current_ = nullptr;
}

bool LongDigestLoop::Running() {
    return current_ != nullptr;
}

LongDigestLoop::End LongDigestLoop::RunUntil(HANDLE finished) {
    End end;
    while (!end.cancelled) {
        const DWORD woke =
            MsgWaitForMultipleObjectsEx(1, &finished, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke == WAIT_OBJECT_0)
            break;
        MSG msg;
        while (!end.cancelled && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The program is closing: the digest is of no use any more.
                end.quitCode = msg.wParam;
                end.cancelled = true;
                break;
            }
            if (!Refused(msg, end.cancelled))
                Dispatch(msg);
        }
    }
    return end;
}
