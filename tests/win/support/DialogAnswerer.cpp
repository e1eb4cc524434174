/*
 * A second thread polls this process's visible top-level "#32770" windows about every 10 ms,
 * records each new one as a SeenDialog, then answers it through the answer callback or by posting
 * a button click. Records and answered handles sit under mutex_, so the test's thread can read
 * Seen() while watching goes on. answered_ keeps a dialog from being answered again while it
 * closes, and is pruned once its handle is gone. Stop() sets the atomic flag and joins; the
 * destructor calls it.
 */
#include "DialogAnswerer.h"

#include <algorithm>

namespace testsupport {

namespace {

std::wstring TextOf(HWND w) {
    wchar_t buffer[4096] = {};
    GetWindowTextW(w, buffer, 4096);
    return buffer;
}

std::wstring ClassOf(HWND w) {
    wchar_t name[64] = {};
    GetClassNameW(w, name, 64);
    return name;
}

// Stops at the first Static child with the SS_ICON style and writes its icon handle through param;
// returning FALSE ends the enumeration.
BOOL CALLBACK FindIcon(HWND child, LPARAM param) {
    if (ClassOf(child) == L"Static" &&
        (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        *reinterpret_cast<HICON*>(param) =
            reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
        return FALSE;
    }
    return TRUE;
}

// The shared system icons loaded with a null instance are compared by handle, so a dialog with no
// icon control, or with any other icon, gives an empty name.
std::wstring IconName(HWND box) {
    HICON icon = nullptr;
    EnumChildWindows(box, FindIcon, reinterpret_cast<LPARAM>(&icon));
    if (!icon)
        return L"";
    const struct {
        LPCWSTR id;
        const wchar_t* name;
    } known[] = {{IDI_INFORMATION, L"information"},
                 {IDI_WARNING, L"warning"},
                 {IDI_ERROR, L"stop"},
                 {IDI_QUESTION, L"question"}};
    for (const auto& k : known)
        if (LoadIconW(nullptr, k.id) == icon)
            return k.name;
    return L"";
}

struct Search {
    DWORD process;
    std::vector<HWND> dialogs;
};

BOOL CALLBACK Collect(HWND w, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(w, &process);
    if (process == search->process && IsWindowVisible(w) && ClassOf(w) == L"#32770")
        search->dialogs.push_back(w);
    return TRUE;
}

// Posting rather than sending keeps this thread from waiting on the dialog's thread; lParam
// carries the button's handle, as a real click does.
void Press(HWND dialog, int button) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

} // namespace

DialogAnswerer::DialogAnswerer(DialogAnswers how) : how_(std::move(how)) {
    thread_ = std::thread([this] { Run(); });
}

DialogAnswerer::~DialogAnswerer() {
    Stop();
}

std::vector<SeenDialog> DialogAnswerer::Seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

// A second call finds the thread already joined and only returns the records.
std::vector<SeenDialog> DialogAnswerer::Stop() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    return Seen();
}

SeenDialog DialogAnswerer::First() {
    const std::vector<SeenDialog> seen = Stop();
    return seen.empty() ? SeenDialog{} : seen.front();
}

void DialogAnswerer::Run() {
    // Watches until stopped; a dialog that is still up then was never
    // answered, and the test waiting for it fails rather than hangs.
    while (!stop_) {
        Search search{GetCurrentProcessId(), {}};
        EnumWindows(Collect, reinterpret_cast<LPARAM>(&search));
        for (HWND dialog : search.dialogs) {
            {
                std::lock_guard lock(mutex_);
                if (std::find(answered_.begin(), answered_.end(), dialog) != answered_.end())
                    continue;
            }
            SeenDialog seen;
            seen.shown = true;
            seen.caption = TextOf(dialog);
            // A dialog with another caption is neither recorded nor added to answered_, so it is
            // read again on every pass but never answered.
            if (!how_.caption.empty() && seen.caption != how_.caption)
                continue;
            seen.text = TextOf(GetDlgItem(dialog, 0xFFFF));
            seen.icon = IconName(dialog);
            seen.warningIcon = seen.icon == L"warning";
            seen.stopIcon = seen.icon == L"stop";
            seen.yesNo = GetDlgItem(dialog, IDYES) && GetDlgItem(dialog, IDNO);
            if (how_.probe)
                seen.probe = how_.probe();
            {
                // The record is stored before answering, so it exists even if the answer callback
                // blocks or the dialog closes at once.
                std::lock_guard lock(mutex_);
                seen_.push_back(seen);
                answered_.push_back(dialog);
            }
            if (how_.answer)
                how_.answer(dialog);
            else
                Press(dialog, GetDlgItem(dialog, how_.button) ? how_.button : IDOK);
        }
        {
            // Forget dialogs that have gone, so a later one that gets the
            // same handle is answered too.
            std::lock_guard lock(mutex_);
            std::erase_if(answered_, [&](HWND w) {
                return std::find(search.dialogs.begin(), search.dialogs.end(), w) ==
                       search.dialogs.end();
            });
        }
        Sleep(10);
    }
}

void DialogAnswerer::ChooseFile(HWND dialog, const std::wstring& path) {
    HWND name = GetDlgItem(dialog, 0x47c); // the file name combo box
    if (!name)
        name = GetDlgItem(dialog, 0x480); // older dialogs: an edit box
    SetWindowTextW(name, path.c_str());
    Press(dialog, IDOK);
}

void DialogAnswerer::Cancel(HWND dialog) {
    Press(dialog, IDCANCEL);
}

} // namespace testsupport
