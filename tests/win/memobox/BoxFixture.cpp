/*
 * Puts a memo box of the program's own class on a topmost popup parent and drives it only through
 * window messages, as keys and other programs would. SetUp gives the box the default GUI font and
 * no text limit, then pumps so the creation messages are handled before a test starts. Key and
 * Char write the thread's keyboard state around each sent message so the box sees modifier keys as
 * held, then clear it; TearDown clears it again so no held key leaks into the next test. The
 * clipboard and narrowing helpers are shared by all the box tests.
 */
#include "BoxFixture.h"

#include "WinTestSupport.h"
#include "ui/MemoBox.h"

namespace boxtest {

// The high bit 0x80 marks a key as down and every other key stays up; for example {VK_SHIFT} sets
// only state[VK_SHIFT] to 0x80.
void SetHeldKeys(std::initializer_list<BYTE> held) {
    BYTE state[256] = {};
    for (BYTE k : held)
        state[k] = 0x80;
    SetKeyboardState(state);
}

void BoxFixture::SetUp() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"BoxFixtureParent";
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    // From the second test on, registration fails because the class already exists, and the first
    // registration stays in use.
    RegisterClassW(&wc);
    parent_ = CreateWindowExW(WS_EX_TOPMOST, L"BoxFixtureParent", L"box", WS_POPUP | WS_VISIBLE, 40,
                              40, 400, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    box_ = CreateWindowExW(0, ui::MemoBoxClass(), L"", kStyle, 10, 10, 320, 200, parent_, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    SendMessageW(box_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 TRUE);
    SendMessageW(box_, EM_SETLIMITTEXT, 0, 0);
    testsupport::PumpMessages();
}

void BoxFixture::TearDown() {
    // Destroying the parent destroys the box, its child, too.
    DestroyWindow(parent_);
    SetHeldKeys({});
}

std::wstring BoxFixture::Text() const {
    // The buffer has one more slot for the terminator GetWindowTextW writes; it is then cut to the
    // count copied, so no terminator remains.
    std::wstring s(static_cast<size_t>(GetWindowTextLengthW(box_)) + 1, L'\0');
    s.resize(static_cast<size_t>(GetWindowTextW(box_, s.data(), static_cast<int>(s.size()))));
    return s;
}

std::pair<DWORD, DWORD> BoxFixture::Selection() const {
    DWORD s = 0, e = 0;
    // EM_GETSEL writes the start and end character offsets through the two pointers.
    SendMessageW(box_, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    return {s, e};
}

int BoxFixture::FirstVisible() const {
    return static_cast<int>(SendMessageW(box_, EM_GETFIRSTVISIBLELINE, 0, 0));
}

int BoxFixture::VisibleLines() const {
    RECT r{};
    SendMessageW(box_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    TEXTMETRICW tm{};
    HDC dc = GetDC(box_);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(box_, dc);
    // Whole lines are the integer quotient of the formatting rectangle's height and the line
    // height, e.g. 180 / 13 gives 13; the height is measured with DEFAULT_GUI_FONT, the font SetUp
    // gives the box.
    return (r.bottom - r.top) / tm.tmHeight;
}

void BoxFixture::Select(size_t from, size_t to) const {
    SendMessageW(box_, EM_SETSEL, from, static_cast<LPARAM>(to));
}

void BoxFixture::Append(const std::wstring& text) const {
    SendMessageW(box_, ui::MM_APPEND, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void BoxFixture::Key(UINT vk, std::initializer_list<BYTE> held) const {
    SetHeldKeys(held);
    // Sent, not posted, so the box has handled both messages before the held keys are cleared;
    // lParam 1 is a repeat count of one.
    SendMessageW(box_, WM_KEYDOWN, vk, 1);
    SendMessageW(box_, WM_KEYUP, vk, 1);
    SetHeldKeys({});
}

void BoxFixture::Char(wchar_t c, std::initializer_list<BYTE> held) const {
    SetHeldKeys(held);
    SendMessageW(box_, WM_CHAR, c, 1);
    SetHeldKeys({});
}

std::wstring ClipboardText() {
    std::wstring text;
    // A clipboard that cannot be opened gives a marker text, so the test's comparison fails with a
    // clear message.
    if (!OpenClipboard(nullptr))
        return L"(clipboard busy)";
    if (HANDLE mem = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* p = static_cast<const wchar_t*>(GlobalLock(mem))) {
            text = p;
            GlobalUnlock(mem);
        }
    }
    CloseClipboard();
    return text;
}

void SetClipboardText(const std::wstring& text) {
    if (!OpenClipboard(nullptr))
        return;
    EmptyClipboard();
    // The size includes the terminator, e.g. "ab" takes 3 × 2 = 6 bytes.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        memcpy(GlobalLock(mem), text.c_str(), bytes);
        GlobalUnlock(mem);
        SetClipboardData(CF_UNICODETEXT, mem);
    }
    CloseClipboard();
}

std::string Narrow(const std::wstring& s) {
    std::string out;
    for (wchar_t c : s)
        out += c == L'\r'   ? std::string("\\r")
               : c == L'\n' ? std::string("\\n")
               : c < 128    ? std::string(1, static_cast<char>(c))
                            : "\\u" + std::to_string(static_cast<unsigned>(c));
    return out;
}

} // namespace boxtest
