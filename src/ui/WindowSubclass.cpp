/*
 * Keeps one process-wide list of replaced window procedures, keyed by the pair of window and
 * procedure, each entry pointing to the object that handles that window's messages. Install
 * records the window's current procedure and puts ours in its place. Dispatch, called from every
 * SubclassProc, finds the entry and hands the message either to its target or, once no target is
 * set, to the recorded previous procedure. Remove puts the previous procedure back only while ours
 * is on top; otherwise it leaves a forwarding entry that a later Install of the same pair can take
 * over. Entries go at the window's WM_NCDESTROY, or in Remove once the window no longer exists.
 */
#include "ui/WindowSubclass.h"

#include <algorithm>
#include <vector>

#include "ui/Application.h"

namespace ui {

namespace {

// At most one entry per window and procedure pair, because Install takes over an existing entry
// instead of adding a second one.
struct Entry {
    HWND wnd;
    WNDPROC proc; // ours
    SubclassTarget* target; // none once the owner let go: the entry then forwards
    // Only this object's Remove acts on the entry; any other WindowSubclass pointing at the same
    // pair returns without change.
    WindowSubclass* owner;
    WNDPROC previous;
    bool unicode;
};

// Never destroyed: objects freed by other statics at exit (the skin manager
// frees its form skins then) still let go of their entries here.
std::vector<Entry>& Entries() {
    // Allocated and never freed, so the list outlives every static destructor that calls Remove.
    static auto* entries = new std::vector<Entry>;
    return *entries;
}

Entry* Find(HWND wnd, WNDPROC proc) {
    for (Entry& e : Entries())
        if (e.wnd == wnd && e.proc == proc)
            return &e;
    return nullptr;
}

void Erase(HWND wnd, WNDPROC proc) {
    std::erase_if(Entries(), [&](const Entry& e) { return e.wnd == wnd && e.proc == proc; });
}

LONG_PTR GetProc(HWND wnd, bool unicode) {
    return unicode ? GetWindowLongPtrW(wnd, GWLP_WNDPROC) : GetWindowLongPtrA(wnd, GWLP_WNDPROC);
}

void SetProc(HWND wnd, bool unicode, WNDPROC proc) {
    const auto value = reinterpret_cast<LONG_PTR>(proc);
    if (unicode)
        SetWindowLongPtrW(wnd, GWLP_WNDPROC, value);
    else
        SetWindowLongPtrA(wnd, GWLP_WNDPROC, value);
}

LRESULT Call(WNDPROC proc, bool unicode, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc)
        return DefWindowProcW(wnd, msg, wParam, lParam);
    return unicode ? CallWindowProcW(proc, wnd, msg, wParam, lParam)
                   : CallWindowProcA(proc, wnd, msg, wParam, lParam);
}

} // namespace

void WindowSubclass::Install(HWND wnd, WNDPROC proc, SubclassTarget* target, bool unicode) {
    // Drops any earlier placement first, so one WindowSubclass holds at most one entry.
    Remove();
    wnd_ = wnd;
    proc_ = proc;
    // The window's procedure is left untouched here: the previous procedure and character set
    // recorded at the first Install are kept, and the `unicode` argument is ignored.
    if (Entry* e = Find(wnd, proc)) {
        // Still in the window's chain from before, forwarding.
        e->target = target;
        e->owner = this;
        previous_ = e->previous;
        unicode_ = e->unicode;
        return;
    }
    unicode_ = unicode;
    // Read before SetProc, so that messages this procedure does not handle reach whatever
    // procedure was there before.
    previous_ = reinterpret_cast<WNDPROC>(GetProc(wnd, unicode));
    Entries().push_back({wnd, proc, target, this, previous_, unicode});
    SetProc(wnd, unicode, proc);
}

void WindowSubclass::Remove() {
    Entry* e = wnd_ ? Find(wnd_, proc_) : nullptr;
    // An entry that another object has taken over is not this object's to change.
    if (!e || e->owner != this)
        return;
    if (!IsWindow(wnd_)) {
        Erase(wnd_, proc_);
    } else if (GetProc(wnd_, unicode_) == reinterpret_cast<LONG_PTR>(proc_)) {
        SetProc(wnd_, unicode_, previous_);
        Erase(wnd_, proc_);
    } else {
        // The entry stays in the chain with no target and no owner, and Dispatch then forwards
        // every message it receives.
        e->target = nullptr;
        e->owner = nullptr;
    }
}

bool WindowSubclass::Installed() const {
    const Entry* e = wnd_ ? Find(wnd_, proc_) : nullptr;
    return e && e->owner == this;
}

// previous_ may be null; Call then uses DefWindowProcW.
LRESULT WindowSubclass::CallPrevious(UINT msg, WPARAM wParam, LPARAM lParam) const {
    return Call(previous_, unicode_, wnd_, msg, wParam, lParam);
}

LRESULT WindowSubclass::Dispatch(WNDPROC proc, HWND wnd, UINT msg, WPARAM wParam,
                                 LPARAM lParam) {
    const Entry* e = Find(wnd, proc);
    if (!e)
        return DefWindowProcW(wnd, msg, wParam, lParam);
    // Copies: the handler may change the registry.
    SubclassTarget* target = e->target;
    const WNDPROC previous = e->previous;
    const bool unicode = e->unicode;
    // The values copied above stay valid even if the handler's Install or Remove reallocates or
    // erases entries and leaves `e` dangling.
    const LRESULT result =
        target ? GuardedResult([&] { return target->SubclassMessage(msg, wParam, lParam); })
               : Call(previous, unicode, wnd, msg, wParam, lParam);
    // The entry is erased only after WM_NCDESTROY has been handled, so the target still receives
    // that message.
    if (msg == WM_NCDESTROY)
        Erase(wnd, proc);
    return result;
}

SubclassTarget* WindowSubclass::TargetOf(HWND wnd, WNDPROC proc) {
    const Entry* e = Find(wnd, proc);
    return e ? e->target : nullptr;
}

bool WindowSubclass::Registered(HWND wnd) {
    return std::any_of(Entries().begin(), Entries().end(),
                       [wnd](const Entry& e) { return e.wnd == wnd; });
}

} // namespace ui
