// The multi-line text box behind TMemo, side by side with the platform's
// multi-line edit control: the same messages must get the same answers.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "WinTestSupport.h"
#include "ui/Handles.h"
#include "ui/MemoBox.h"

namespace {

// Both windows get the same styles, so any difference comes from the window classes: both scroll
// bars, several lines, automatic scrolling, ENTER kept as a break, and the selection shown without
// the focus.
constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                         ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | ES_NOHIDESEL;

// Notifications the parent received: (child, code).
std::vector<std::pair<HWND, WORD>> gNotes;

LRESULT CALLBACK ParentProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Only WM_COMMAND with a nonzero lParam is recorded, since control notifications carry the
    // child's handle there.
    if (msg == WM_COMMAND && lParam)
        gNotes.emplace_back(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
    return DefWindowProcW(wnd, msg, wParam, lParam);
}

std::wstring TextOf(HWND wnd) {
    // The buffer has room for the terminator, and it is then cut to the count GetWindowTextW
    // reports.
    std::wstring s(static_cast<size_t>(GetWindowTextLengthW(wnd)) + 1, L'\0');
    s.resize(static_cast<size_t>(GetWindowTextW(wnd, s.data(), static_cast<int>(s.size()))));
    return s;
}

// Shows CR and LF as "\r" and "\n" and anything outside ASCII as "?", so gtest messages print
// readably.
std::string Narrow(const std::wstring& s) {
    std::string out;
    for (wchar_t c : s)
        out += c == L'\r'   ? std::string("\\r")
               : c == L'\n' ? std::string("\\n")
               : c < 128    ? std::string(1, static_cast<char>(c))
                            : std::string("?");
    return out;
}

// The high bit (0x80) marks a key as down in the thread's keyboard state. An empty list releases
// every key, which TearDown relies on.
void Keys(std::initializer_list<BYTE> held) {
    BYTE state[256] = {};
    for (BYTE k : held)
        state[k] = 0x80;
    SetKeyboardState(state);
}

// The fixture puts the platform EDIT at x 10 and the memo box at x 350, both 320 by 200 with the
// same font, in a topmost popup parent.
class MemoBoxTest : public testing::Test {
  protected:
    void SetUp() override {
        WNDCLASSW wc{};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"MemoBoxTestParent";
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        RegisterClassW(&wc);
        parent_ =
            CreateWindowExW(WS_EX_TOPMOST, L"MemoBoxTestParent", L"memo", WS_POPUP | WS_VISIBLE, 40,
                            40, 700, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        edit_ = Make(L"EDIT", 10);
        box_ = Make(ui::MemoBoxClass(), 350);
        // Pumping and then clearing drops the notifications sent while the windows were being
        // made.
        testsupport::PumpMessages();
        gNotes.clear();
    }
    void TearDown() override {
        DestroyWindow(parent_);
        Keys({});
    }
    HWND Make(const wchar_t* cls, int x) {
        HWND w = CreateWindowExW(0, cls, L"", kStyle, x, 10, 320, 200, parent_, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                     TRUE);
        return w;
    }
    HWND parent_ = nullptr, edit_ = nullptr, box_ = nullptr;
};

using Step = std::pair<const char*, std::function<std::wstring(HWND)>>;

// The step's result is the message's return value as decimal text.
std::function<std::wstring(HWND)> Send(UINT msg, WPARAM w = 0, LPARAM l = 0) {
    return [=](HWND h) { return std::to_wstring(SendMessageW(h, msg, w, l)); };
}
std::function<std::wstring(HWND)> SetText(std::wstring text) {
    return [=](HWND h) {
        return std::to_wstring(
            SendMessageW(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())));
    };
}
std::function<std::wstring(HWND)> Replace(size_t from, size_t to, std::wstring text) {
    return [=](HWND h) {
        SendMessageW(h, EM_SETSEL, from, static_cast<LPARAM>(to));
        // wParam TRUE makes the replacement undoable.
        SendMessageW(h, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
        return std::wstring();
    };
}
std::function<std::wstring(HWND)> Type(std::wstring chars) {
    return [=](HWND h) {
        // Each character goes in as WM_CHAR with a repeat count of 1 in lParam.
        for (wchar_t c : chars)
            SendMessageW(h, WM_CHAR, c, 1);
        return std::wstring();
    };
}
// The held keys are down only for this one keystroke and are released after it. The step returns
// an empty string, so only the selection and text that the loop appends get compared.
std::function<std::wstring(HWND)> Key(UINT vk, std::initializer_list<BYTE> held = {}) {
    std::vector<BYTE> keys(held);
    return [=](HWND h) {
        BYTE state[256] = {};
        for (BYTE k : keys)
            state[k] = 0x80;
        SetKeyboardState(state);
        SendMessageW(h, WM_KEYDOWN, vk, 1);
        SendMessageW(h, WM_KEYUP, vk, 1);
        Keys({});
        return std::wstring();
    };
}
// Results of one message for several arguments, joined.
std::function<std::wstring(HWND)> Each(UINT msg, std::vector<int> args) {
    // The results are joined with spaces, so "12" and "1 2" stay different.
    return [=](HWND h) {
        std::wstring out;
        for (int a : args)
            out += std::to_wstring(SendMessageW(h, msg, static_cast<WPARAM>(a), 0)) + L" ";
        return out;
    };
}
// EM_GETLINE reads its room in characters from the buffer's first element. The buffer is filled
// with '#' so unwritten characters show, and the result reads "count:copied".
std::function<std::wstring(HWND)> GetLine(int line, WORD room) {
    return [=](HWND h) {
        std::wstring buffer(300, L'#');
        buffer[0] = static_cast<wchar_t>(room);
        const auto n = SendMessageW(h, EM_GETLINE, static_cast<WPARAM>(line),
                                    reinterpret_cast<LPARAM>(buffer.data()));
        return std::to_wstring(n) + L":" + buffer.substr(0, static_cast<size_t>(n));
    };
}

} // namespace

TEST_F(MemoBoxTest, AnswersMessagesAndKeysAsThePlatformEditControl) {
    std::wstring fifty;
    for (int i = 0; i < 50; ++i)
        fifty += L"row " + std::to_wstring(i) + L"\r\n";
    // The steps run in order and each starts from what the one before it left. The first text has
    // 4 lines starting at 0, 12, 20 and 22, and it ends at 26; line index 4 and 40 do not exist.
    const std::vector<Step> steps = {
        {"set text", SetText(L"first line\r\nsecond\r\n\r\nlast")},
        {"line count", Send(EM_GETLINECOUNT)},
        {"line index", Each(EM_LINEINDEX, {0, 1, 2, 3, 4, 40})},
        {"line length", Each(EM_LINELENGTH, {0, 5, 10, 11, 12, 19, 20, 21, 22, 26, 100})},
        {"line from char", Each(EM_LINEFROMCHAR, {0, 9, 10, 11, 12, 20, 21, 22, 26, 100})},
        {"select forward", Send(EM_SETSEL, 3, 8)},
        {"select backward", Send(EM_SETSEL, 8, 3)},
        {"caret's line", Each(EM_LINEINDEX, {-1})},
        {"across lines backward", Send(EM_SETSEL, 24, 13)},
        {"across lines", Send(EM_SETSEL, 13, 24)},
        {"selection's lines",
         [](HWND h) {
             return Each(EM_LINEINDEX, {-1})(h) + Each(EM_LINEFROMCHAR, {-1})(h) +
                    Each(EM_LINELENGTH, {-1})(h);
         }},
        {"select all", Send(EM_SETSEL, 0, -1)},
        {"past the end", Send(EM_SETSEL, 100, 200)},
        {"drop the selection",
         [](HWND h) {
             SendMessageW(h, EM_SETSEL, 2, 6);
             // Start -1 drops the selection; the returned value and the selection left behind are
             // compared.
             return Send(EM_SETSEL, static_cast<WPARAM>(-1), 0)(h);
         }},
        {"get line",
         [](HWND h) {
             return GetLine(1, 50)(h) + L"|" + GetLine(0, 3)(h) + L"|" + GetLine(2, 10)(h) + L"|" +
                    GetLine(9, 10)(h);
         }},
        {"replace", Replace(2, 5, L"XY")},
        {"can undo, modified", [](HWND h) { return Send(EM_CANUNDO)(h) + Send(EM_GETMODIFY)(h); }},
        {"undo", Send(EM_UNDO)},
        {"undo again redoes", Send(WM_UNDO)},
        {"typing",
         [](HWND h) {
             SendMessageW(h, EM_SETSEL, 26, 26);
             // At the end of the text this types a and b, removes b with backspace, inserts a
             // break, then types c and d.
             return Type(L"ab\b\rcd")(h);
         }},
        {"undo typing", Send(EM_UNDO)},
        {"home, end, arrows",
         [](HWND h) {
             // Each key acts from where the one before it left the caret; the first Right at a
             // line's end moves over the CRLF in one step.
             SendMessageW(h, EM_SETSEL, 5, 5);
             Key(VK_HOME)(h);
             Key(VK_DOWN)(h);
             Key(VK_DOWN)(h);
             Key(VK_END)(h);
             Key(VK_RIGHT)(h); // over the break
             Key(VK_RIGHT)(h);
             return Key(VK_LEFT)(h);
         }},
        {"shift extends",
         [](HWND h) {
             // Shift held extends the selection from its anchor instead of moving the caret alone.
             Key(VK_RIGHT, {VK_SHIFT})(h);
             Key(VK_RIGHT, {VK_SHIFT})(h);
             return Key(VK_UP, {VK_SHIFT})(h);
         }},
        {"ctrl+end, ctrl+home",
         [](HWND h) {
             Key(VK_END, {VK_CONTROL})(h);
             // EM_GETSEL packs the start and end into one result, which is taken before Ctrl+Home
             // moves the caret back.
             const std::wstring end = Send(EM_GETSEL)(h);
             Key(VK_HOME, {VK_CONTROL})(h);
             return end;
         }},
        {"delete, backspace",
         [](HWND h) {
             // Delete works at the caret that Ctrl+Home left at 0; backspace then works at 12.
             Key(VK_DELETE)(h);
             SendMessageW(h, EM_SETSEL, 12, 12);
             Type(L"\b")(h);
             return Send(EM_CANUNDO)(h);
         }},
        {"shift+delete cuts, shift+insert pastes",
         [](HWND h) {
             SendMessageW(h, EM_SETSEL, 0, 4);
             // Shift+Delete cuts the selection 0 to 4, and Shift+Insert pastes it at 8.
             Key(VK_DELETE, {VK_SHIFT})(h);
             SendMessageW(h, EM_SETSEL, 8, 8);
             return Key(VK_INSERT, {VK_SHIFT})(h);
         }},
        {"cut and paste",
         [](HWND h) {
             // The clipboard is the system's and shared: within one step the edit acts first and
             // the box second, so each window pastes what it cut or copied itself.
             SendMessageW(h, EM_SETSEL, 0, 6);
             SendMessageW(h, WM_CUT, 0, 0);
             SendMessageW(h, EM_SETSEL, 3, 3);
             return Send(WM_PASTE)(h);
         }},
        {"copy and paste over a selection",
         [](HWND h) {
             SendMessageW(h, EM_SETSEL, 0, 3);
             SendMessageW(h, WM_COPY, 0, 0);
             SendMessageW(h, EM_SETSEL, 5, 9);
             return Send(WM_PASTE)(h);
         }},
        {"clear",
         [](HWND h) {
             SendMessageW(h, EM_SETSEL, 1, 2);
             return Send(WM_CLEAR)(h);
         }},
        {"default limit", Send(EM_GETLIMITTEXT)},
        {"limit cuts",
         [](HWND h) {
             // With a limit of 30, the 40-digit insertion is cut so the text stays within 30
             // characters.
             SendMessageW(h, EM_SETLIMITTEXT, 30, 0);
             const std::wstring limit = Send(EM_GETLIMITTEXT)(h);
             Replace(0, 0, L"0123456789012345678901234567890123456789")(h);
             return limit;
         }},
        {"no limit",
         [](HWND h) {
             // 0 lifts the limit; the value each window then reports is compared.
             SendMessageW(h, EM_SETLIMITTEXT, 0, 0);
             return Send(EM_GETLIMITTEXT)(h);
         }},
        {"limits at the edges",
         [](HWND h) {
             std::wstring out;
             // Values around 2^31 and 2^32 are read back after both EM_SETLIMITTEXT and
             // EM_LIMITTEXT.
             for (WPARAM limit : {WPARAM(0), WPARAM(1), WPARAM(0x7FFFFFFE), WPARAM(0x7FFFFFFF),
                                  WPARAM(0x80000000u), WPARAM(0xFFFFFFFEu), WPARAM(0xFFFFFFFFu)}) {
                 SendMessageW(h, EM_SETLIMITTEXT, limit, 0);
                 out += Send(EM_GETLIMITTEXT)(h) + L" ";
                 SendMessageW(h, EM_LIMITTEXT, limit, 0);
                 out += Send(EM_GETLIMITTEXT)(h) + L" ";
             }
             SendMessageW(h, EM_SETLIMITTEXT, 0, 0);
             // Once the limit is lifted, inserting "room" shows the text can grow again.
             Replace(0, 0, L"room")(h);
             return out;
         }},
        {"get line at the edges",
         [](HWND h) {
             SetText(L"ab\r\n\r\nlonger line\r\n")(h);
             SendMessageW(h, EM_SETSEL, 6, 6);
             std::wstring out = Each(EM_LINEINDEX, {-1, -2, -100})(h);
             for (int line : {-1, -2, 0, 1, 2, 3, 4, 100})
                 for (WORD room : {0, 1, 2, 3, 11, 12, 300}) {
                     // 302 characters keep buffer[n] inside the buffer even after a copy of 300.
                     std::wstring buffer(302, L'#');
                     buffer[0] = static_cast<wchar_t>(room);
                     const auto n =
                         static_cast<size_t>(SendMessageW(h, EM_GETLINE, static_cast<WPARAM>(line),
                                                          reinterpret_cast<LPARAM>(buffer.data())));
                     // What was copied, and whether a terminator follows it.
                     out += std::to_wstring(n) + L":" + buffer.substr(0, n) +
                            (buffer[n] ? L"#" : L"0") + L"|";
                 }
             return out;
         }},
        {"read-only refuses the user",
         [](HWND h) {
             // Reading the style bit back requires both windows to show EM_SETREADONLY in
             // GWL_STYLE.
             SendMessageW(h, EM_SETREADONLY, TRUE, 0);
             std::wstring style = (GetWindowLongW(h, GWL_STYLE) & ES_READONLY) ? L"ro " : L"rw ";
             SendMessageW(h, EM_SETSEL, 2, 5);
             // Typing, Delete, cut, clear and paste are all tried; the text must not change, and
             // the result of EM_UNDO is compared.
             Type(L"zz\b\r")(h);
             Key(VK_DELETE)(h);
             SendMessageW(h, WM_CUT, 0, 0);
             SendMessageW(h, WM_CLEAR, 0, 0);
             SendMessageW(h, WM_PASTE, 0, 0);
             return style + Send(EM_UNDO)(h);
         }},
        {"read-only copies",
         [](HWND h) {
             // Copying still works while read-only; once writable again, the copy is pasted at 0.
             SendMessageW(h, EM_SETSEL, 0, 2);
             SendMessageW(h, WM_COPY, 0, 0);
             SendMessageW(h, EM_SETREADONLY, FALSE, 0);
             std::wstring style = (GetWindowLongW(h, GWL_STYLE) & ES_READONLY) ? L"ro " : L"rw ";
             SendMessageW(h, EM_SETSEL, 0, 0);
             SendMessageW(h, WM_PASTE, 0, 0);
             return style;
         }},
        {"set text empties undo",
         [](HWND h) {
             SetText(L"x")(h);
             // WM_SETTEXT must empty the undo buffer and clear the modified flag.
             return Send(EM_CANUNDO)(h) + Send(EM_GETMODIFY)(h);
         }},
        {"empty undo buffer",
         [](HWND h) {
             Type(L"y")(h);
             const std::wstring could = Send(EM_CANUNDO)(h);
             SendMessageW(h, EM_EMPTYUNDOBUFFER, 0, 0);
             // Emptying the undo buffer leaves the modified flag alone, so it is cleared
             // separately.
             SendMessageW(h, EM_SETMODIFY, FALSE, 0);
             return could + Send(EM_CANUNDO)(h) + Send(EM_GETMODIFY)(h);
         }},
        {"scrolling",
         [fifty](HWND h) {
             // Fifty "row N" lines with CRLF give 51 lines, the last one empty, and 390
             // characters: ten rows of 7 and forty rows of 8.
             SetText(fifty)(h);
             std::wstring out = Send(EM_LINESCROLL, 0, 10)(h) + Send(EM_GETFIRSTVISIBLELINE)(h);
             // Scrolling 1000 lines stops at the bottom; the first visible line is compared after
             // each move.
             SendMessageW(h, EM_LINESCROLL, 0, 1000);
             out += L" " + Send(EM_GETFIRSTVISIBLELINE)(h);
             out += L" " + Send(EM_SCROLL, SB_PAGEUP)(h) + L" " + Send(EM_GETFIRSTVISIBLELINE)(h);
             SendMessageW(h, WM_VSCROLL, SB_TOP, 0);
             out += L" " + Send(EM_GETFIRSTVISIBLELINE)(h);
             SendMessageW(h, WM_VSCROLL, SB_LINEDOWN, 0);
             SendMessageW(h, WM_VSCROLL, SB_PAGEDOWN, 0);
             out += L" " + Send(EM_GETFIRSTVISIBLELINE)(h);
             SendMessageW(h, EM_SETSEL, 30, 30);
             SendMessageW(h, EM_SCROLLCARET, 0, 0);
             out += L" " + Send(EM_GETFIRSTVISIBLELINE)(h);
             // 400 is past the 390 characters, so the caret lands at the end.
             SendMessageW(h, EM_SETSEL, 400, 400);
             SendMessageW(h, EM_SCROLLCARET, 0, 0);
             return out + L" " + Send(EM_GETFIRSTVISIBLELINE)(h);
         }},
        // Wine's box scrolls only as far as the caret needs; Windows' turns the
        // whole page, as ours does (tests/win/memobox).
        {"page down moves the caret a page",
         [](HWND h) {
             SendMessageW(h, WM_VSCROLL, SB_TOP, 0);
             SendMessageW(h, EM_SETSEL, 0, 0);
             // Page Down from the top; the line the caret lands on is compared.
             Key(VK_NEXT)(h);
             return Send(EM_LINEFROMCHAR, static_cast<WPARAM>(-1))(h);
         }},
    };
    // Each step runs on the edit and then on the box. The selection, line count, undo state and
    // text are appended to its result, and the platform's string is the expected one.
    for (const auto& [what, act] : steps) {
        std::wstring results[2];
        HWND windows[2] = {edit_, box_};
        for (int i = 0; i < 2; ++i) {
            HWND h = windows[i];
            DWORD s = 0, e = 0;
            results[i] = act(h);
            SendMessageW(h, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
            results[i] += L" | sel " + std::to_wstring(s) + L"-" + std::to_wstring(e) +
                          L" | lines " + std::to_wstring(SendMessageW(h, EM_GETLINECOUNT, 0, 0)) +
                          L" | undo " + std::to_wstring(SendMessageW(h, EM_CANUNDO, 0, 0)) +
                          L" | text " + TextOf(h);
        }
        EXPECT_EQ(Narrow(results[1]), Narrow(results[0])) << what;
    }
}

TEST_F(MemoBoxTest, NotifiesTheParentOfChangesAndFocus) {
    struct Case {
        const char* what;
        std::function<void(HWND)> act;
        std::vector<WORD> expected;
    } cases[] = {
        {"replace", [](HWND h) { Replace(0, 0, L"abc")(h); }, {EN_UPDATE, EN_CHANGE}},
        {"typing", [](HWND h) { Type(L"d")(h); }, {EN_UPDATE, EN_CHANGE}},
        {"set text", [](HWND h) { SetText(L"new")(h); }, {EN_UPDATE, EN_CHANGE}},
        {"selection only", [](HWND h) { SendMessageW(h, EM_SETSEL, 0, 2); }, {}},
        {"focus", [](HWND h) { SetFocus(h); }, {EN_SETFOCUS}},
        {"focus leaves", [this](HWND) { SetFocus(parent_); }, {EN_KILLFOCUS}},
        {"limit reached",
         [](HWND h) {
             // After "set text" the box holds "new", three characters, so with a limit of 3 any
             // insertion goes past it.
             SendMessageW(h, EM_SETLIMITTEXT, 3, 0);
             Replace(3, 3, L"more")(h);
         },
         {EN_MAXTEXT}},
    };
    // The cases share the box and run in order, each starting from what the one before it left.
    for (const auto& c : cases) {
        gNotes.clear();
        c.act(box_);
        std::vector<WORD> got;
        // Only the box's own notifications are compared, without EN_VSCROLL and EN_HSCROLL.
        for (auto [from, code] : gNotes)
            if (from == box_ && code != EN_VSCROLL && code != EN_HSCROLL)
                got.push_back(code);
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

namespace {

// The client area as the box paints it, through WM_PRINTCLIENT.
struct Picture {
    // w and h are in pixels, and px is stored row by row.
    int w = 0, h = 0;
    std::vector<COLORREF> px;
    // At does no bounds check; Count clips its rectangle before calling it.
    COLORREF At(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
};

// The box paints its client area into a memory bitmap through WM_PRINTCLIENT, so the reading does
// not depend on what is on screen.
Picture Capture(HWND wnd) {
    RECT r;
    GetClientRect(wnd, &r);
    Picture p;
    p.w = r.right;
    p.h = r.bottom;
    ui::WindowDC screen(wnd);
    ui::MemoryDC mem(screen.get());
    ui::BitmapHandle bmp(CreateCompatibleBitmap(screen.get(), p.w, p.h));
    {
        // The selection scope ends inside this block, so the old bitmap is back in the memory DC
        // before the bitmap handle is released.
        ui::SelectObjectScope select(mem.get(), bmp.get());
        SendMessageW(wnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem.get()), PRF_CLIENT);
        p.px.resize(static_cast<size_t>(p.w * p.h));
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x)
                p.px[static_cast<size_t>(y * p.w + x)] = GetPixel(mem.get(), x, y);
    }
    return p;
}

// How many pixels of a colour, or of any other colour than it, in a box.
int Count(const Picture& p, RECT r, COLORREF c, bool other = false) {
    int n = 0;
    // The rectangle is clipped to the picture, so rectangles that run past it count only the
    // pixels inside.
    for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, p.h); ++y)
        for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, p.w); ++x)
            n += (p.At(x, y) == c) != other;
    return n;
}

} // namespace

TEST_F(MemoBoxTest, PaintsTextWhereTheCaretPositionsSayAndScrollsThePicture) {
    // Characters: WWW at 0-2, a blank at 3, iii at 4-6, a break at 7-8, a tab at 9, MMM at 10-12,
    // a break at 13-14, "third" from 15.
    SetWindowTextW(box_, L"WWW iii\r\n\tMMM\r\nthird");
    const auto pos = [&](int i) {
        const auto r = SendMessageW(box_, EM_POSFROMCHAR, static_cast<WPARAM>(i), 0);
        // EM_POSFROMCHAR packs x and y into the low and high words; the short casts keep negative
        // coordinates.
        return POINT{static_cast<short>(LOWORD(r)), static_cast<short>(HIWORD(r))};
    };
    const COLORREF back = GetSysColor(COLOR_WINDOW);
    const POINT w0 = pos(0), w3 = pos(3), i4 = pos(4), eol = pos(7), m1 = pos(10);
    // The line height is the y of the second line's first character (9) less that of the first.
    const int lh = pos(9).y - pos(0).y;
    ASSERT_GT(lh, 0);
    EXPECT_GT(w3.x, w0.x);
    // The tab puts the next character on the first tab stop: 8 average characters.
    TEXTMETRICW tm{};
    {
        ui::WindowDC dc(box_);
        ui::SelectObjectScope font(dc.get(), GetStockObject(DEFAULT_GUI_FONT));
        GetTextMetricsW(dc.get(), &tm);
    }
    // The tab runs from the line's start at character 9 to the first tab stop, eight average
    // character widths on.
    EXPECT_EQ(m1.x - pos(9).x, 8 * tm.tmAveCharWidth);

    Picture p = Capture(box_);
    // More than 10 pixels that are not background show WWW was drawn where its positions say.
    EXPECT_GT(Count(p, {w0.x, 0, w3.x, lh}, back, true), 10) << "WWW";
    // The blank between WWW and iii, one pixel in from each side, holds only background.
    EXPECT_EQ(Count(p, {w3.x + 1, 0, i4.x - 1, lh}, back, true), 0) << "the blank";
    EXPECT_EQ(Count(p, {eol.x + 2, 0, p.w, lh}, back, true), 0) << "after the line";
    // The tab on the second line leaves only background before MMM.
    EXPECT_EQ(Count(p, {0, lh, m1.x - 1, 2 * lh}, back, true), 0) << "the tab";
    EXPECT_GT(Count(p, {m1.x, lh, pos(13).x, 2 * lh}, back, true), 10) << "MMM";
    // Everything below the three lines is background.
    EXPECT_EQ(Count(p, {0, 3 * lh, p.w, p.h}, back, true), 0) << "below the text";

    // A selection shows in the highlight colours, with or without the focus.
    SendMessageW(box_, EM_SETSEL, 1, 3);
    p = Capture(box_);
    const COLORREF hi = GetSysColor(COLOR_HIGHLIGHT);
    // band is the area of the selected characters 1 to 3. At least a third of it must be the
    // highlight colour, and some pixels the highlight text colour.
    const int band = (pos(3).x - pos(1).x) * lh;
    EXPECT_GT(Count(p, {pos(1).x, 0, pos(3).x, lh}, hi), band / 3);
    EXPECT_EQ(Count(p, {0, 0, pos(1).x, lh}, hi), 0);
    EXPECT_EQ(Count(p, {pos(3).x, 0, p.w, p.h}, hi), 0);
    EXPECT_GT(Count(p, {pos(1).x, 0, pos(3).x, lh}, GetSysColor(COLOR_HIGHLIGHTTEXT)), 5);

    // Scrolled a line down, the second line is drawn where the first was.
    SendMessageW(box_, EM_SETSEL, 0, 0);
    std::wstring many;
    for (int i = 0; i < 40; ++i)
        many += L"line " + std::to_wstring(i) + L"\r\n";
    // Forty lines are enough to scroll.
    SetWindowTextW(box_, many.c_str());
    const Picture before = Capture(box_);
    SendMessageW(box_, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(SendMessageW(box_, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    const Picture after = Capture(box_);
    int same = 0, rows = 0;
    // Each row y of the after picture must match row y + lh of the before picture; the rows near
    // the bottom, where a new line scrolls in, are left out.
    for (int y = 0; y + lh < before.h - lh; ++y, ++rows) {
        bool row = true;
        for (int x = 0; x < before.w && row; ++x)
            row = before.At(x, y + lh) == after.At(x, y);
        same += row;
    }
    EXPECT_EQ(same, rows);
    // The first line before scrolling must hold drawn pixels, so the comparison is not between two
    // empty pictures.
    EXPECT_NE(Count(before, {0, 0, before.w, lh}, back, true), 0);
}

TEST_F(MemoBoxTest, SeventyThousandAppendsScrollWithOneBarUpdateAndA32BitThumb) {
    MSG drop;
    // Scroll updates still pending are dropped, so the count below covers only the appends.
    while (PeekMessageW(&drop, box_, ui::MM_SCROLLINFO, ui::MM_SCROLLINFO, PM_REMOVE)) {
    }
    const int lines = 70000;
    SendMessageW(box_, EM_SETLIMITTEXT, 0, 0);
    for (int i = 0; i < lines; ++i) {
        // Each append selects the end of the text and replaces the empty selection, with no undo.
        const std::wstring line = L"File: C:\\data\\f" + std::to_wstring(i) + L".dat\r\n";
        const auto len = SendMessageW(box_, WM_GETTEXTLENGTH, 0, 0);
        SendMessageW(box_, EM_SETSEL, static_cast<WPARAM>(len), len);
        SendMessageW(box_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line.c_str()));
    }
    // The bars wait for one update after the run of changes.
    int posted = 0;
    while (PeekMessageW(&drop, box_, ui::MM_SCROLLINFO, ui::MM_SCROLLINFO, PM_REMOVE)) {
        ++posted;
        DispatchMessageW(&drop);
    }
    // 70000 changes must leave exactly one posted scroll bar update.
    EXPECT_EQ(posted, 1);
    testsupport::PumpMessages();

    // vlc is how many lines show at the bottom: 70001 lines less the first visible line.
    const int vlc = static_cast<int>(SendMessageW(box_, EM_GETLINECOUNT, 0, 0)) -
                    static_cast<int>(SendMessageW(box_, EM_GETFIRSTVISIBLELINE, 0, 0));
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(box_, SB_VERT, &si));
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, lines); // the empty line after the last break counts
    EXPECT_EQ(static_cast<int>(si.nPage), vlc);
    // nPos is 70001 - vlc, so the last line is in view.
    EXPECT_EQ(si.nPos, lines + 1 - vlc) << "the end in view";
    SCROLLINFO hi{sizeof hi, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(box_, SB_HORZ, &hi));
    EXPECT_GT(hi.nMax, 0);

    // Thumb dragged with the real mouse, from the top to the end of the track.
    SendMessageW(box_, WM_VSCROLL, SB_TOP, 0);
    testsupport::PumpMessages();
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(box_, OBJID_VSCROLL, &bar));
    // The thumb is grabbed at its middle (xyThumbTop and xyThumbBottom count from the bar's top)
    // and dragged to just above the lower arrow button.
    const int x = (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2;
    const POINT from{x, bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2};
    const POINT to{x, bar.rcScrollBar.bottom - bar.dxyLineButton - 1};
    auto move = [](POINT at) {
        INPUT in{};
        in.type = INPUT_MOUSE;
        // Absolute SendInput coordinates are scaled to 0..65535 across the screen.
        in.mi.dx = at.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
        in.mi.dy = at.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
        in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        SendInput(1, &in, sizeof in);
    };
    auto button = [](DWORD flag) {
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = flag;
        SendInput(1, &in, sizeof in);
    };
    move(from);
    testsupport::PumpMessages();
    // A second thread moves the mouse in 8 steps and then releases the button, while this thread
    // presses it and keeps pumping for 1.5 s, so the scroll bar's drag runs on this thread's
    // messages. The mover takes about 720 ms in all.
    std::thread mover([&] {
        Sleep(200);
        for (int step = 1; step <= 8; ++step) {
            move({x, from.y + (to.y - from.y) * step / 8});
            Sleep(40);
        }
        Sleep(200);
        button(MOUSEEVENTF_LEFTUP);
    });
    button(MOUSEEVENTF_LEFTDOWN);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 1500) {
        testsupport::PumpMessages();
        Sleep(10);
    }
    mover.join();
    testsupport::PumpMessages();
    const auto first = SendMessageW(box_, EM_GETFIRSTVISIBLELINE, 0, 0);
    // The first visible line must reach the end, 70001 - vlc, far above 65535, so the position
    // cannot come from a 16-bit field alone.
    EXPECT_GT(first, 65535) << "past what 16 bits of a scroll message hold";
    EXPECT_EQ(first, lines + 1 - vlc);
    ASSERT_TRUE(GetScrollInfo(box_, SB_VERT, &si));
    EXPECT_EQ(si.nPos, first);
}

TEST_F(MemoBoxTest, MouseSelectsDragsPastTheEdgeAndTheWheelScrolls) {
    std::wstring text;
    for (int i = 0; i < 40; ++i)
        text += L"alpha beta gamma\r\n"; // 18 characters a line
    SetWindowTextW(box_, text.c_str());
    // The point is 1 pixel right of and 3 pixels below the character's top-left, inside its cell.
    auto at = [&](int index) {
        const auto r = SendMessageW(box_, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0);
        return MAKELPARAM(LOWORD(r) + 1, HIWORD(r) + 3);
    };
    auto sel = [&] {
        DWORD s = 0, e = 0;
        SendMessageW(box_, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        return std::make_pair(static_cast<int>(s), static_cast<int>(e));
    };
    // A press at 7 captures the mouse, the release frees it, and the caret ends at 7 with the
    // focus.
    SendMessageW(box_, WM_LBUTTONDOWN, MK_LBUTTON, at(7));
    EXPECT_EQ(GetCapture(), box_);
    SendMessageW(box_, WM_LBUTTONUP, 0, at(7));
    EXPECT_NE(GetCapture(), box_);
    EXPECT_EQ(sel(), std::make_pair(7, 7)) << "click";
    EXPECT_EQ(GetFocus(), box_);

    // Shift+click extends the selection from the anchor at 7 to 20.
    SendMessageW(box_, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, at(20));
    SendMessageW(box_, WM_LBUTTONUP, 0, at(20));
    EXPECT_EQ(sel(), std::make_pair(7, 20)) << "shift+click";

    // "alpha " covers 0-5 and "beta" 6-9, so a double-click at 8 selects 6 to 11: the word and the
    // blank after it.
    SendMessageW(box_, WM_LBUTTONDBLCLK, MK_LBUTTON, at(8));
    SendMessageW(box_, WM_LBUTTONUP, 0, at(8));
    EXPECT_EQ(sel(), std::make_pair(6, 11)) << "double-click: the word and its blank";

    // Dragged below the box, the timer scrolls a line at a time and the
    // selection follows.
    RECT client;
    GetClientRect(box_, &client);
    SendMessageW(box_, WM_LBUTTONDOWN, MK_LBUTTON, at(0));
    // Moving below the box with the button held does not scroll at once; each WM_TIMER with ID 1
    // then scrolls one line.
    SendMessageW(box_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, client.bottom + 20));
    const int shown = static_cast<int>(SendMessageW(box_, EM_GETFIRSTVISIBLELINE, 0, 0));
    EXPECT_EQ(shown, 0);
    for (int i = 0; i < 3; ++i)
        SendMessageW(box_, WM_TIMER, 1, 0);
    EXPECT_EQ(SendMessageW(box_, EM_GETFIRSTVISIBLELINE, 0, 0), 3);
    const auto dragged = sel();
    EXPECT_EQ(dragged.first, 0);
    // Three lines are 18 × 3 = 54 characters, and the selection's end must have passed them.
    EXPECT_GT(dragged.second, 18 * 3);
    SendMessageW(box_, WM_LBUTTONUP, 0, 0);
    EXPECT_NE(GetCapture(), box_);
    // After the release, a timer tick no longer scrolls.
    SendMessageW(box_, WM_TIMER, 1, 0);
    EXPECT_EQ(SendMessageW(box_, EM_GETFIRSTVISIBLELINE, 0, 0), 3) << "no scrolling after release";

    UINT perNotch = 3;
    // perNotch keeps 3 unless SystemParametersInfoW fills it in.
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
    // A negative delta turns the wheel toward the user and scrolls down by perNotch lines.
    SendMessageW(box_, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_EQ(SendMessageW(box_, EM_GETFIRSTVISIBLELINE, 0, 0), 3 + static_cast<int>(perNotch));
    SendMessageW(box_, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA / 2), 0);
    EXPECT_EQ(SendMessageW(box_, EM_GETFIRSTVISIBLELINE, 0, 0), 3 + static_cast<int>(perNotch))
        << "half a notch waits for the other half";
    SendMessageW(box_, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA / 2), 0);
    // Two half notches upward add up to one full notch, which scrolls back up perNotch lines to 3.
    EXPECT_EQ(SendMessageW(box_, EM_GETFIRSTVISIBLELINE, 0, 0), 3);

    // A 200-character line gives room to scroll sideways.
    SetWindowTextW(box_, (std::wstring(200, L'x') + L"\r\nshort").c_str());
    const auto before = static_cast<short>(LOWORD(SendMessageW(box_, EM_POSFROMCHAR, 0, 0)));
    SendMessageW(box_, WM_MOUSEHWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    const auto after = static_cast<short>(LOWORD(SendMessageW(box_, EM_POSFROMCHAR, 0, 0)));
    EXPECT_LT(after, before) << "tilted right, the text moves left";
}

namespace {

// What the context menu offered, read while it is open; then one key for it.
struct MenuReading {
    std::vector<std::pair<std::wstring, bool>> items; // text, enabled
    WPARAM key = 0;
};
// The timer callback has no user data, so it finds the reading here; it is set only while the menu
// is open.
MenuReading* gReading = nullptr;

// Runs on a timer inside the menu's modal loop and returns until the popup-menu window exists. It
// then stops the timer, reads each item that is not a separator, and either posts the key to pick
// an item by its access key or closes the menu.
void CALLBACK ReadMenu(HWND, UINT, UINT_PTR id, DWORD) {
    HWND menuWnd = FindWindowW(L"#32768", nullptr);
    if (!menuWnd || !gReading)
        return;
    KillTimer(nullptr, id);
    // MN_GETHMENU gives the menu handle behind the popup-menu window.
    auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWnd, MN_GETHMENU, 0, 0));
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[64] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STATE | MIIM_STRING | MIIM_FTYPE;
        info.dwTypeData = text;
        info.cch = 64;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        if (!(info.fType & MFT_SEPARATOR))
            gReading->items.emplace_back(text, !(info.fState & MFS_GRAYED));
    }
    if (gReading->key)
        PostMessageW(menuWnd, WM_CHAR, gReading->key, 0);
    else
        EndMenu();
}

} // namespace

TEST_F(MemoBoxTest, ContextMenuOffersWhatCanActAndRunsIt) {
    using Items = std::vector<std::pair<std::wstring, bool>>;
    struct Case {
        const char* what;
        bool readOnly;
        std::pair<int, int> selection;
        bool clipboard;
        WPARAM key;
        Items expected;
        std::wstring textAfter;
        std::pair<int, int> selectionAfter;
    } cases[] = {
        {"read-only, nothing selected",
         true,
         {2, 2},
         false,
         L'a',
         {{L"&Undo", false},
          {L"Cu&t", false},
          {L"&Copy", false},
          {L"&Paste", false},
          {L"&Delete", false},
          {L"Select &All", true}},
         L"hello world",
         {0, 11}},
        {"selection, text on the clipboard",
         false,
         {0, 6},
         true,
         L'd',
         {{L"&Undo", false},
          {L"Cu&t", true},
          {L"&Copy", true},
          {L"&Paste", true},
          {L"&Delete", true},
          {L"Select &All", true}},
         L"world",
         {0, 0}},
        {"all selected, then undone",
         false,
         {0, 11},
         false,
         L'u',
         {{L"&Undo", false},
          {L"Cu&t", true},
          {L"&Copy", true},
          {L"&Paste", false},
          {L"&Delete", true},
          {L"Select &All", false}},
         L"hello world",
         {0, 11}},
    };
    // Each case resets the text, the read-only state and the clipboard; the clipboard case then
    // copies "hello" before setting its selection.
    for (const auto& c : cases) {
        SetWindowTextW(box_, L"hello world");
        SendMessageW(box_, EM_SETREADONLY, c.readOnly, 0);
        OpenClipboard(box_);
        EmptyClipboard();
        CloseClipboard();
        if (c.clipboard) {
            SendMessageW(box_, EM_SETSEL, 0, 5);
            SendMessageW(box_, WM_COPY, 0, 0);
        }
        SendMessageW(box_, EM_SETSEL, static_cast<WPARAM>(c.selection.first), c.selection.second);
        MenuReading reading;
        reading.key = c.key;
        gReading = &reading;
        // The timer has no window and fires every 150 ms, inside the menu loop that WM_CONTEXTMENU
        // starts; SendMessageW returns only once the menu closes.
        SetTimer(nullptr, 0, 150, ReadMenu);
        RECT r;
        GetWindowRect(box_, &r);
        SendMessageW(box_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(box_),
                     MAKELPARAM(r.left + 20, r.top + 20));
        // Cleared once the menu has closed, so a late tick finds no reading.
        gReading = nullptr;
        // 'a' picks Select All (0 to 11), 'd' deletes the selected "hello " and leaves "world"
        // with the caret at 0, and 'u' on the disabled Undo changes nothing.
        EXPECT_EQ(reading.items, c.expected) << c.what;
        EXPECT_EQ(TextOf(box_), c.textAfter) << c.what;
        DWORD s = 0, e = 0;
        SendMessageW(box_, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        EXPECT_EQ(std::make_pair(static_cast<int>(s), static_cast<int>(e)), c.selectionAfter)
            << c.what;
    }
}
