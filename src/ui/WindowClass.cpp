/*
 * Registers window classes whose procedure is StdWndProc and records each class's original
 * procedure by name and by atom. A window is tied to its TWinControl through a window property
 * keyed by a process-wide atom. CreateControlWindow sets the thread-local creatingControl so the
 * new window's first message attaches it to the control. StdWndProc then sends each message to
 * windowless children, the WindowProc chain and the children's painting, stops exceptions, and
 * detaches on WM_NCDESTROY. Windows without a control get their class's recorded procedure.
 */
#include "ui/WindowClass.h"

#include <cstdio>
#include <map>

#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/GraphicControl.h"

namespace {

// The control whose window is being created on this thread: attached at the
// window's first message, before WM_NCCREATE.
thread_local TWinControl* creatingControl = nullptr;

struct ClassEntry {
    WNDPROC DefProc;
};
// Class name to the original procedure. A repeated registration returns this procedure without
// registering again.
std::map<std::wstring, ClassEntry>& Classes() {
    static std::map<std::wstring, ClassEntry> classes;
    return classes;
}
// Class atom to the original procedure, for windows of these classes that have no control
// attached.
std::map<ATOM, WNDPROC>& ProcsByAtom() {
    static std::map<ATOM, WNDPROC> procs;
    return procs;
}

class GlobalAtom {
public:
    GlobalAtom() {
        wchar_t name[40];
        // The name holds the module handle and the id of the thread that first asks for the atom,
        // each as 8 hex digits. At 27 characters with the terminator it fits the buffer of 40.
        std::swprintf(name, 40, L"ControlOfs%.8X%.8X",
                      static_cast<unsigned>(reinterpret_cast<UINT_PTR>(GetModuleHandleW(nullptr))),
                      static_cast<unsigned>(GetCurrentThreadId()));
        atom_ = GlobalAddAtomW(name);
    }
    ~GlobalAtom() {
        // A failed GlobalAddAtomW leaves 0, and then nothing is deleted.
        if (atom_)
            GlobalDeleteAtom(atom_);
    }
    ATOM get() const { return atom_; }

private:
    ATOM atom_;
};

WNDPROC DefaultProcOf(HWND wnd) {
    auto atom = static_cast<ATOM>(GetClassLongW(wnd, GCW_ATOM));
    auto it = ProcsByAtom().find(atom);
    // A class not registered here falls back to DefWindowProcW.
    return it != ProcsByAtom().end() ? it->second : DefWindowProcW;
}

} // namespace

// Friend of TWinControl: attaches windows and runs the WindowProc chain.
struct WindowRouter {
    static void Attach(TWinControl* control, HWND wnd) {
        control->handle_ = wnd;
        SetPropW(wnd, MAKEINTATOM(ui::ControlAtom()), control);
    }
    static void Detach(TWinControl* control, HWND wnd) {
        RemovePropW(wnd, MAKEINTATOM(ui::ControlAtom()));
        // The handle is cleared only if it still names this window, so a control already attached
        // to another window keeps that handle.
        if (control->handle_ == wnd)
            control->handle_ = nullptr;
    }
    static void Dispatch(TWinControl* control, TMessage& msg) {
        // A copy: a handler may replace WindowProc while it runs (a skin
        // attaching or letting go), which would free the running one.
        if (const TWndMethod proc = control->WindowProc)
            proc(msg);
        else
            control->WndProc(msg);
    }

    static LRESULT CALLBACK StdWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        TWinControl* control = ui::FindControl(wnd);
        if (!control && creatingControl) {
            control = creatingControl;
            // This is cleared at the first message, so only the window being created is attached
            // to this control.
            creatingControl = nullptr;
            Attach(control, wnd);
        }
        if (!control)
            return CallWindowProcW(DefaultProcOf(wnd), wnd, msg, wParam, lParam);
        TMessage m{msg, wParam, lParam, 0};
        try {
            // Children without a window live in this one: their mouse
            // messages go to them, and they are painted after the window.
            if (ui::RouteMouseToGraphicChild(control, m) == Route::Handled)
                return m.Result;
            // The region is taken before Dispatch and handed to PaintGraphicChildren after it.
            ui::RegionHandle graphicPaint = ui::GraphicPaintRegion(control, m);
            Dispatch(control, m);
            ui::PaintGraphicChildren(control, m, graphicPaint.get());
        } catch (...) {
            if (Application)
                Application->HandleException();
        }
        if (msg == WM_NCDESTROY)
            Detach(control, wnd);
        return m.Result;
    }
};

namespace ui {

ATOM ControlAtom() {
    // The atom is made on the first call and deleted when the program's statics are destroyed.
    static GlobalAtom atom;
    return atom.get();
}

TWinControl* FindControl(HWND wnd) {
    if (!wnd)
        return nullptr;
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    // A property of another process's window would hold a pointer into another address space, so
    // such windows give null.
    if (pid != GetCurrentProcessId())
        return nullptr;
    return static_cast<TWinControl*>(GetPropW(wnd, MAKEINTATOM(ControlAtom())));
}

WNDPROC RegisterControlClass(const std::wstring& name, const wchar_t* systemClass, UINT style) {
    auto found = Classes().find(name);
    if (found != Classes().end())
        return found->second.DefProc;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    WNDPROC defProc = DefWindowProcW;
    // A system class is superclassed: its description is copied, its procedure is kept to call,
    // and StdWndProc replaces it. The style parameter applies only to classes without a system
    // base.
    if (systemClass) {
        if (!GetClassInfoExW(nullptr, systemClass, &wc))
            throw Exception(L"Window class " + std::wstring(systemClass) + L" not found");
        defProc = wc.lpfnWndProc;
        // Clearing CS_GLOBALCLASS keeps the new class local to this module.
        wc.style &= ~CS_GLOBALCLASS;
    } else {
        wc.style = style;
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.hIcon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
        wc.hIconSm = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON",
                                                   IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), LR_SHARED));
        wc.hbrBackground = nullptr; // painted with the control's colour
    }
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowRouter::StdWndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = name.c_str();
    ATOM atom = RegisterClassExW(&wc);
    if (!atom)
        throw Exception(L"Cannot register the window class " + name);
    Classes()[name] = ClassEntry{defProc};
    ProcsByAtom()[atom] = defProc;
    return defProc;
}

HWND CreateControlWindow(TWinControl* control, const std::wstring& className, DWORD exStyle,
                         DWORD style, int x, int y, int w, int h, HWND parent) {
    // The control is set just before CreateWindowExW and cleared just after, even if the window
    // never got a message, so no later window is attached to it by mistake.
    creatingControl = control;
    HWND wnd = CreateWindowExW(exStyle, className.c_str(), L"", style, x, y, w, h, parent,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    creatingControl = nullptr;
    if (!wnd)
        throw Exception(L"Cannot create the window of " + control->ClassName());
    return wnd;
}

} // namespace ui
