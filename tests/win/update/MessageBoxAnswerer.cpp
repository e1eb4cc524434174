/*
 * Runs a background thread that about every 50 ms enumerates top-level windows, keeps the visible
 * ones of this process whose class name is "#32770", and answers each one once. For each new box
 * it records the caption, the message text, the icon name and whether both Yes and No exist, then
 * posts a click on the wanted button. The list answered_ stops a box that is still open from being
 * answered twice, and each pass prunes it. seen_ and answered_ are shared with the caller's thread
 * under mutex_, and Seen() hands out a copy of seen_.
 */
#include "MessageBoxAnswerer.h"

#include <algorithm>

namespace {

// A window with no text, or a failed read, gives an empty string because the buffer starts zeroed;
// text longer than 4095 characters is cut short.
std::wstring TextOf(HWND w) {
    wchar_t buffer[4096] = {};
    GetWindowTextW(w, buffer, 4096);
    return buffer;
}

// The icon control's id differs between systems; look at both.
std::wstring IconName(HWND box) {
    // A missing control or a control without an icon moves on to the next id; if neither id
    // matches, the result is the empty string.
    for (int id : {0x14, 0x440}) {
        HWND control = GetDlgItem(box, id);
        if (!control)
            continue;
        HICON icon = reinterpret_cast<HICON>(SendMessageW(control, STM_GETICON, 0, 0));
        if (!icon)
            continue;
        struct {
            LPCWSTR id;
            const wchar_t* name;
        } known[] = {{IDI_INFORMATION, L"information"},
                     {IDI_WARNING, L"warning"},
                     {IDI_ERROR, L"stop"},
                     {IDI_QUESTION, L"question"}};
        // LoadIconW with no module returns the shared system icon, so comparing handles is enough
        // to name the icon the box shows.
        for (const auto& k : known)
            if (LoadIconW(nullptr, k.id) == icon)
                return k.name;
    }
    return L"";
}

// The process id is the input to Collect, and the matching windows are its output.
struct Search {
    DWORD pid;
    std::vector<HWND> boxes;
};

// The callback returns TRUE every time so the whole window list is walked; a class name longer
// than 31 characters is cut short and cannot match.
BOOL CALLBACK Collect(HWND w, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    wchar_t cls[32] = {};
    GetClassNameW(w, cls, 32);
    if (pid == search->pid && IsWindowVisible(w) && std::wstring(cls) == L"#32770")
        search->boxes.push_back(w);
    return TRUE;
}

} // namespace

// thread_ is the last member declared, so answer_, the mutex and the vectors are already built
// when Run starts on the new thread.
MessageBoxAnswerer::MessageBoxAnswerer(int answer) : answer_(answer) {
    thread_ = std::thread([this] { Run(); });
}

// Run checks stop_ only at the top of each pass, so the join can wait for one pass plus the 50 ms
// sleep.
MessageBoxAnswerer::~MessageBoxAnswerer() {
    stop_ = true;
    thread_.join();
}

std::vector<SeenMessageBox> MessageBoxAnswerer::Seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

void MessageBoxAnswerer::Run() {
    while (!stop_) {
        // A new Search is made on every pass, so search.boxes holds only the boxes open right now.
        Search search{GetCurrentProcessId(), {}};
        EnumWindows(Collect, reinterpret_cast<LPARAM>(&search));
        for (HWND box : search.boxes) {
            {
                std::lock_guard lock(mutex_);
                // This continue skips to the next box in the for loop; the braces only limit how
                // long the lock is held.
                if (std::find(answered_.begin(), answered_.end(), box) != answered_.end())
                    continue;
            }
            SeenMessageBox seen;
            seen.caption = TextOf(box);
            seen.text = TextOf(GetDlgItem(box, 0xFFFF));
            seen.icon = IconName(box);
            seen.yesNo = GetDlgItem(box, IDYES) && GetDlgItem(box, IDNO);
            // If the box has no control with the id answer_, OK is pressed instead: for example,
            // IDNO asked of an OK-only box gives IDOK.
            int button = GetDlgItem(box, answer_) ? answer_ : IDOK;
            {
                std::lock_guard lock(mutex_);
                // The box is recorded before the click is posted, so once it closes, Seen()
                // already lists it.
                seen_.push_back(seen);
                answered_.push_back(box);
            }
            // PostMessageW queues the same WM_COMMAND a real click would send and does not wait,
            // so this thread never blocks on the box's thread.
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
        }
        {
            // Forget boxes that have gone, so a later box that gets the same
            // handle is answered too.
            std::lock_guard lock(mutex_);
            // Handles that are not in this pass's list are dropped from answered_.
            std::erase_if(answered_, [&](HWND w) {
                return std::find(search.boxes.begin(), search.boxes.end(), w) == search.boxes.end();
            });
        }
        Sleep(50);
    }
}
