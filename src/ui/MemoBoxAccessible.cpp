/*
 * Answers screen readers for a text box with two hand-made IAccessible objects, one for the client
 * area and one for the caret. Each object keeps only the box's HWND and reads the text, style,
 * focus and caret rectangle from the window at every call. MemoBoxAccessibility makes each object
 * on its first WM_GETOBJECT, keeps one reference to it, and hands it out through
 * LresultFromObject. Disconnect clears the object's HWND before dropping that reference, so a
 * client still holding the object gets RPC_E_DISCONNECTED instead of reaching a dead window. The
 * Raise functions send the WinEvents that tell clients to ask again.
 */
#include "ui/MemoBoxAccessible.h"

#include <oleacc.h>

#include <string>

#include "ui/Application.h"

namespace ui {

namespace {

// Neither object has children, so only CHILDID_SELF given as VT_I4 is accepted; callers answer
// E_INVALIDARG for anything else.
bool Self(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// Shared by name, description, help, shortcut and default action: the out string is emptied and
// S_FALSE says the property is not provided.
HRESULT NoString(BSTR* out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    return S_FALSE;
}

} // namespace

// One IAccessible: the box's client area (a text object) or its caret.
class MemoAccessible final : public IAccessible {
  public:
    enum class Part { Client, Caret };
    MemoAccessible(HWND box, Part part) : box_(box), part_(part) {}
    // After this Alive() is false, so every method that checks it fails with RPC_E_DISCONNECTED;
    // the object itself lives on until the client's last Release.
    void Disconnect() { box_ = nullptr; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override {
        // Interlocked so that AddRef and Release from different threads keep the count right.
        return static_cast<ULONG>(InterlockedIncrement(&refs_));
    }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&refs_);
        // The destructor is private, so reaching zero here is the only way the object is deleted.
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch: clients use the interface's own methods.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent)
            return E_POINTER;
        *parent = nullptr;
        if (!Alive())
            return RPC_E_DISCONNECTED;
        // The box's window object, which the system makes.
        return AccessibleObjectFromWindow(box_, part_ == Part::Client ? OBJID_WINDOW : OBJID_CLIENT,
                                          IID_IDispatch, reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count)
            return E_POINTER;
        *count = 0;
        return Alive() ? S_OK : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** child) override {
        if (!child)
            return E_POINTER;
        *child = nullptr;
        return E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!Self(child))
            return E_INVALIDARG;
        if (!Alive())
            return RPC_E_DISCONNECTED;
        return NoString(name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (!value)
            return E_POINTER;
        *value = nullptr;
        if (!Self(child))
            return E_INVALIDARG;
        if (!Alive())
            return RPC_E_DISCONNECTED;
        if (part_ == Part::Caret)
            return S_FALSE;
        // The buffer has room for the terminator; WM_GETTEXT returns the count it copied, and the
        // resize trims to it. For example, a length of 5 gives a buffer of 6 that is cut back to
        // 5, or less if the text shrank between the two messages.
        const auto length = static_cast<size_t>(SendMessageW(box_, WM_GETTEXTLENGTH, 0, 0));
        std::wstring text(length + 1, L'\0');
        text.resize(static_cast<size_t>(
            SendMessageW(box_, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
        *value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return *value ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return get_accName(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role)
            return E_POINTER;
        role->vt = VT_EMPTY;
        if (!Self(child))
            return E_INVALIDARG;
        if (!Alive())
            return RPC_E_DISCONNECTED;
        role->vt = VT_I4;
        role->lVal = part_ == Part::Client ? ROLE_SYSTEM_TEXT : ROLE_SYSTEM_CARET;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state)
            return E_POINTER;
        state->vt = VT_EMPTY;
        if (!Self(child))
            return E_INVALIDARG;
        if (!Alive())
            return RPC_E_DISCONNECTED;
        const LONG style = GetWindowLongW(box_, GWL_STYLE);
        // GetFocus sees only the calling thread's focus and is null for a client on another
        // thread, so the box's own thread is asked too.
        const bool focused = GetFocus() == box_ || FocusOfItsThread() == box_;
        long bits = 0;
        if (part_ == Part::Client) {
            bits |= STATE_SYSTEM_FOCUSABLE;
            if (focused)
                bits |= STATE_SYSTEM_FOCUSED;
            if (style & ES_READONLY)
                bits |= STATE_SYSTEM_READONLY;
            if (!IsWindowEnabled(box_))
                bits |= STATE_SYSTEM_UNAVAILABLE;
        } else if (!focused) {
            bits |= STATE_SYSTEM_INVISIBLE; // the caret shows only with the focus
        }
        if (!IsWindowVisible(box_))
            bits |= STATE_SYSTEM_INVISIBLE;
        state->vt = VT_I4;
        state->lVal = bits;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return get_accName(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        if (file)
            *file = nullptr;
        if (topic)
            *topic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override {
        return get_accName(child, keys);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus)
            return E_POINTER;
        focus->vt = VT_EMPTY;
        if (!Alive())
            return RPC_E_DISCONNECTED;
        // Only the client part can hold the focus; the caret always answers S_FALSE.
        if (part_ == Part::Client && (GetFocus() == box_ || FocusOfItsThread() == box_)) {
            focus->vt = VT_I4;
            focus->lVal = CHILDID_SELF;
            return S_OK;
        }
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!selection)
            return E_POINTER;
        selection->vt = VT_EMPTY; // no children to select; the text's selection is EM_GETSEL's
        return Alive() ? S_FALSE : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return get_accName(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        if (!Self(child))
            return E_INVALIDARG;
        if (!Alive())
            return RPC_E_DISCONNECTED;
        if (part_ == Part::Client && (flags & SELFLAG_TAKEFOCUS)) {
            SetFocus(box_);
            return S_OK;
        }
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        if (!left || !top || !width || !height)
            return E_POINTER;
        *left = *top = *width = *height = 0;
        if (!Self(child))
            return E_INVALIDARG;
        if (!Alive())
            return RPC_E_DISCONNECTED;
        RECT r{};
        if (part_ == Part::Client) {
            GetClientRect(box_, &r);
        } else {
            GUITHREADINFO info{};
            info.cbSize = sizeof info;
            // The caret rectangle is taken from the box's thread, and only while the caret belongs
            // to this box; otherwise the zeros stay and S_FALSE is returned.
            if (!GetGUIThreadInfo(GetWindowThreadProcessId(box_, nullptr), &info) ||
                info.hwndCaret != box_)
                return S_FALSE;
            r = info.rcCaret;
        }
        // Both corners go from client to screen coordinates, which is what accessibility clients
        // expect.
        MapWindowPoints(box_, nullptr, reinterpret_cast<POINT*>(&r), 2);
        *left = r.left;
        *top = r.top;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT* end) override {
        if (end)
            end->vt = VT_EMPTY;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
        if (!child)
            return E_POINTER;
        child->vt = VT_EMPTY;
        if (!Alive())
            return RPC_E_DISCONNECTED;
        long l, t, w, h;
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        // Reuses accLocation, with the right and bottom edges excluded: a box at left 100 and
        // width 50 takes x from 100 to 149.
        if (accLocation(&l, &t, &w, &h, self) != S_OK || x < l || y < t || x >= l + w || y >= t + h)
            return S_FALSE;
        child->vt = VT_I4;
        child->lVal = CHILDID_SELF;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

  private:
    ~MemoAccessible() = default;
    bool Alive() const { return box_ && IsWindow(box_); }
    HWND FocusOfItsThread() const {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(GetWindowThreadProcessId(box_, nullptr), &info) ? info.hwndFocus
                                                                                : nullptr;
    }

    LONG refs_ = 1;
    HWND box_;
    Part part_;
};

MemoBoxAccessibility::~MemoBoxAccessibility() {
    Disconnect();
}

LRESULT MemoBoxAccessibility::Answer(WPARAM flags, LPARAM objectId) {
    // The object id is a 32-bit number in the message's lParam.
    const auto id = static_cast<LONG>(objectId);
    // Only the client and caret ids have a cached slot; any other id returns 0 so that the default
    // handling answers.
    MemoAccessible** object = id == OBJID_CLIENT ? &client_ : id == OBJID_CARET ? &caret_ : nullptr;
    if (!object)
        return 0;
    // A new object starts with one reference, which this holder keeps until Disconnect.
    if (!*object)
        *object = new MemoAccessible(box_, id == OBJID_CLIENT ? MemoAccessible::Part::Client
                                                              : MemoAccessible::Part::Caret);
    // The object is handed over through COM.
    if (Application)
        Application->UseCom();
    // A negative result is an error HRESULT, so it becomes 0 and the message falls to the default
    // handling.
    const LRESULT result = LresultFromObject(__uuidof(IAccessible), flags, *object);
    return result > 0 ? result : 0;
}

void MemoBoxAccessibility::Disconnect() {
    // The destructor also calls this; each slot is nulled, so a second call does nothing.
    for (MemoAccessible** object : {&client_, &caret_}) {
        if (*object) {
            (*object)->Disconnect();
            (*object)->Release();
            *object = nullptr;
        }
    }
}

void RaiseValueChanged(HWND box) {
    // Raised for OBJID_CLIENT so that listening clients fetch the client object again through
    // WM_GETOBJECT.
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, box, OBJID_CLIENT, CHILDID_SELF);
}

void RaiseSelectionChanged(HWND box) {
    NotifyWinEvent(EVENT_OBJECT_TEXTSELECTIONCHANGED, box, OBJID_CLIENT, CHILDID_SELF);
}

void RaiseCaretMoved(HWND box) {
    // Location change on OBJID_CARET makes clients read the caret object's accLocation anew.
    NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, box, OBJID_CARET, CHILDID_SELF);
}

} // namespace ui
