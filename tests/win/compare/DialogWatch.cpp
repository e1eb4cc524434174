/*
 * A CBT hook on the current thread notices each top-level dialog-class window as it is created and
 * queues it. A one-millisecond thread timer then handles it once the dialog's modal loop is
 * dispatching messages. Handling it records the caption, the message text and whether the warning
 * icon is shown, then calls answer or posts a cancel. The constructor points current_ at itself
 * and the destructor clears it, so only the latest watcher receives dialogs.
 */
#include "DialogWatch.h"

namespace wintest {

// The hook and timer callbacks get no object pointer, so they reach the active watcher through
// this.
DialogWatch* DialogWatch::current_ = nullptr;

namespace {

std::wstring WindowText(HWND w) {
    const int n = GetWindowTextLengthW(w);
    // Room for the terminator; the string is then cut to the count actually copied.
    std::wstring text(size_t(n) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(w, text.data(), n + 1)));
    return text;
}

std::wstring ClassOf(HWND w) {
    wchar_t name[64] = {};
    GetClassNameW(w, name, 64);
    return name;
}

struct BoxContent {
    std::wstring text;
    HICON icon = nullptr;
};

BOOL CALLBACK ReadChild(HWND child, LPARAM param) {
    auto& box = *reinterpret_cast<BoxContent*>(param);
    if (ClassOf(child) != L"Static")
        return TRUE;
    // An icon static yields the shown icon; among the other statics, only the one with control ID
    // 0xFFFF gives the text.
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
        box.icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
    else if (GetDlgCtrlID(child) == 0xFFFF)
        box.text = WindowText(child);
    return TRUE;
}

} // namespace

DialogWatch::DialogWatch() {
    current_ = this;
    hook_ = SetWindowsHookExW(WH_CBT, Hook, nullptr, GetCurrentThreadId());
}

DialogWatch::~DialogWatch() {
    UnhookWindowsHookEx(hook_);
    current_ = nullptr;
}

LRESULT CALLBACK DialogWatch::Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && current_) {
        const HWND w = reinterpret_cast<HWND>(wParam);
        const auto* create = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
        // Only top-level windows of the standard dialog class "#32770" are queued; child controls
        // are skipped.
        if (!(create->style & WS_CHILD) && ClassOf(w) == L"#32770") {
            // Acts once the dialog is set up and runs its own message loop.
            current_->pending_.push_back(w);
            SetTimer(nullptr, 0, 1, Act);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void CALLBACK DialogWatch::Act(HWND, UINT, UINT_PTR id, DWORD) {
    // Killed first so each timer fires once; each queued dialog has its own timer and they are
    // handled oldest first.
    KillTimer(nullptr, id);
    if (!current_ || current_->pending_.empty())
        return;
    const HWND w = current_->pending_.front();
    current_->pending_.erase(current_->pending_.begin());
    // The dialog may have closed before the timer fired.
    if (!IsWindow(w))
        return;
    BoxContent box;
    EnumChildWindows(w, ReadChild, reinterpret_cast<LPARAM>(&box));
    current_->seen.push_back(
        {WindowText(w), box.text, box.icon && box.icon == LoadIconW(nullptr, IDI_WARNING)});
    if (current_->answer)
        current_->answer(w);
    else
        Cancel(w);
}

void DialogWatch::ChooseFile(HWND dialog, const std::wstring& path) {
    HWND name = GetDlgItem(dialog, 0x47c); // the file name combo box
    if (!name)
        name = GetDlgItem(dialog, 0x480); // older dialogs: an edit box
    SetWindowTextW(name, path.c_str());
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

void DialogWatch::Cancel(HWND dialog) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
}

} // namespace wintest
