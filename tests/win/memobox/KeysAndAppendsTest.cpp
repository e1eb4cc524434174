// The text box as its user meets it: AltGr types instead of triggering Ctrl
// shortcuts, Page Down turns a page, text appended by a running listing
// leaves the user's selection and view alone, and a paste reads no further
// than the clipboard's block.
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "BoxFixture.h"
#include "WinTestSupport.h"

namespace boxtest {
namespace {

// Fixture whose After() replays one key on a fixed three-line text, so the results for Ctrl, AltGr
// and no modifier can be compared as single strings.
class BoxKeys : public BoxFixture {
  protected:
    // The text, selection and clipboard after a key with what it types.
    std::wstring After(std::pair<size_t, size_t> selection, UINT vk, wchar_t typed,
                       std::initializer_list<BYTE> held) {
        // Every call starts from the same text, so the three runs of a test case begin alike; the
        // text is 15 + 15 + 5 = 35 characters, so offset 35 is its end.
        SetWindowTextW(box_, L"one two three\r\nfour five six\r\nseven");
        Select(35, 35);
        // Typing at the end leaves an edit that undo can take back, so the undo case has a visible
        // effect to compare.
        Char(L'Q'); // an undo step
        Select(selection.first, selection.second);
        // A known clipboard text makes copy, cut and paste show in the result: copying "two" (4-7)
        // replaces CLIP, and pasting puts CLIP over the selection.
        SetClipboardText(L"CLIP");
        // The key goes down with the modifiers held; the character the layout would produce
        // follows only when the case gives one, since zero means the key types nothing.
        Key(vk, held);
        if (typed)
            Char(typed, held);
        // Text, selection and clipboard are joined into one string, so a single comparison covers
        // all three effects of the key.
        const auto [s, e] = Selection();
        return Text() + L" | sel " + std::to_wstring(s) + L"-" + std::to_wstring(e) +
               L" | clipboard " + ClipboardText();
    }
};

// For each key, AltGr must act exactly like the key's plain effect, and plain Ctrl must act
// differently, which proves the Ctrl shortcut exists and that AltGr did not trigger it.
TEST_F(BoxKeys, CtrlAltIsAltGrAndTypesInsteadOfCtrlShortcuts) {
    // word selects "two" at 4-7; the second line starts at 15 and "five" at 20, so 22 puts the
    // caret inside "five".
    const std::pair<size_t, size_t> word{4, 7}, inMiddleLine{22, 22};
    // For letters, withCtrl is the control code Ctrl+letter yields and withAltGr equals alone, so
    // AltGr must type the letter. In the control-code case AltGr delivers 0x03 while alone types
    // nothing, so a control code that comes with AltGr must change nothing. Navigation and editing
    // keys type nothing; only the key itself counts.
    struct Case {
        const char* what;
        std::pair<size_t, size_t> selection;
        UINT vk;
        wchar_t withCtrl;  // what the layout types with Ctrl
        wchar_t withAltGr; // and with AltGr (Ctrl+Alt)
        wchar_t alone;     // the same effect without modifiers
    } cases[] = {
        {"select all", word, 'A', 0x01, L'\u00E1', L'\u00E1'},
        {"copy", word, 'C', 0x03, L'\u0107', L'\u0107'},
        {"paste", word, 'V', 0x16, L'\u201E', L'\u201E'},
        {"cut", word, 'X', 0x18, L'\u017A', L'\u017A'},
        {"undo", word, 'Z', 0x1A, L'\u017C', L'\u017C'},
        {"a control code typed with AltGr", word, 'C', 0x03, 0x03, 0},
        {"word left", inMiddleLine, VK_LEFT, 0, 0, 0},
        {"word right", inMiddleLine, VK_RIGHT, 0, 0, 0},
        {"start of the text", inMiddleLine, VK_HOME, 0, 0, 0},
        {"end of the text", inMiddleLine, VK_END, 0, 0, 0},
        {"delete to the line's end", inMiddleLine, VK_DELETE, 0, 0, 0},
        {"copy by insert", word, VK_INSERT, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // AltGr arrives as Ctrl plus right Alt, so both the generic and the side-specific virtual
        // keys are held, whichever of them the box checks.
        const std::wstring ctrl = After(c.selection, c.vk, c.withCtrl, {VK_CONTROL, VK_LCONTROL});
        const std::wstring altGr =
            After(c.selection, c.vk, c.withAltGr, {VK_CONTROL, VK_LCONTROL, VK_MENU, VK_RMENU});
        const std::wstring alone = After(c.selection, c.vk, c.alone, {});
        EXPECT_EQ(Narrow(altGr), Narrow(alone)) << c.what;
        // Without this check a case would also pass if neither Ctrl nor AltGr had any effect.
        EXPECT_NE(Narrow(ctrl), Narrow(altGr)) << c.what << ": the Ctrl shortcut did nothing";
    }
}

TEST_F(BoxFixture, PageKeysTurnAPageAndTakeTheCaretAlong) {
    std::wstring rows;
    // Fifty rows, each ending in CRLF, so the box also has an empty last line after "row 49".
    for (int i = 0; i < 50; ++i)
        rows += L"row " + std::to_wstring(i) + L"\r\n";
    SetWindowTextW(box_, rows.c_str());
    const int page = VisibleLines();
    const int lines = static_cast<int>(SendMessageW(box_, EM_GETLINECOUNT, 0, 0));
    // More than three pages are needed so that two Page Downs and the Page Ups after them stay
    // clear of both ends.
    ASSERT_GT(lines, 3 * page);
    // Character offset where a line starts; adding 2 keeps the caret in the third column, since
    // every row is at least five characters long.
    auto lineStart = [&](int line) {
        return static_cast<DWORD>(SendMessageW(box_, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        int first; // first visible line
        std::pair<DWORD, DWORD> selection;
    };
    const std::vector<Step> steps = {
        {"down from the top, in the third column",
         [&] {
             Select(2, 2);
             Key(VK_NEXT);
         },
         page,
         {lineStart(page) + 2, lineStart(page) + 2}},
        {"down again",
         [&] { Key(VK_NEXT); },
         2 * page,
         {lineStart(2 * page) + 2, lineStart(2 * page) + 2}},
        {"up", [&] { Key(VK_PRIOR); }, page, {lineStart(page) + 2, lineStart(page) + 2}},
        {"up past the top",
         [&] {
             Key(VK_PRIOR);
             Key(VK_PRIOR);
         },
         0,
         {2, 2}},
        {"down past the end",
         [&] {
             // lines / page + 2 presses is more than the text needs. The caret ends on the empty
             // last line, so column 2 shrinks to that line's start, and the last page is shown,
             // starting at lines - page.
             for (int i = 0; i < lines / page + 2; ++i)
                 Key(VK_NEXT);
         },
         lines - page,
         {lineStart(lines - 1), lineStart(lines - 1)}},
        {"shift extends from the top",
         [&] {
             // Ctrl+Home leaves the anchor at 0, so Shift+Page Down selects from 0 to the start of
             // the line one page down.
             Key(VK_HOME, {VK_CONTROL});
             Key(VK_NEXT, {VK_SHIFT});
         },
         page,
         {0, lineStart(page)}},
    };
    // The steps share one box and run in order: each step starts from the view and caret the
    // previous step left.
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(FirstVisible(), s.first) << s.what;
        EXPECT_EQ(Selection(), s.selection) << s.what;
    }
}

TEST_F(BoxFixture, AppendsLeaveTheSelectionAndFollowTheEndOnlyWhenItWasShown) {
    std::wstring rows;
    for (int i = 0; i < 40; ++i)
        rows += L"row " + std::to_wstring(i) + L"\r\n";
    const int page = VisibleLines();
    enum class View { Top, End };
    struct Case {
        const char* what;
        std::pair<size_t, size_t> selection; // SIZE_MAX: at the end
        View view;
        bool selectionFollows; // else it stays where it was
        bool viewFollows;      // else the first visible line stays
    } cases[] = {
        {"caret at the end, the end shown", {SIZE_MAX, SIZE_MAX}, View::End, true, true},
        {"a selection, the end shown", {4, 9}, View::End, false, true},
        {"a backward selection, the end shown", {9, 4}, View::End, false, true},
        {"caret at the end, scrolled up", {SIZE_MAX, SIZE_MAX}, View::Top, true, false},
        {"a selection, scrolled up", {4, 9}, View::Top, false, false},
        {"a caret in the text, scrolled up", {7, 7}, View::Top, false, false},
    };
    // Each case starts from the 40 rows again, so appends from earlier cases do not carry over.
    for (const Case& c : cases) {
        SetWindowTextW(box_, rows.c_str());
        const size_t end = rows.size();
        // SIZE_MAX stands for the end of the text, which is known only once the text is set.
        if (c.selection.first == SIZE_MAX)
            Select(end, end);
        else
            Select(c.selection.first, c.selection.second);
        // The view is scrolled after the selection is made, because selecting can itself scroll
        // the box.
        SendMessageW(box_, WM_VSCROLL, c.view == View::Top ? SB_TOP : SB_BOTTOM, 0);
        const auto selectionBefore = Selection();
        const int firstBefore = FirstVisible();
        std::wstring added;
        // Ten separate appends, one entry at a time, as a running listing adds them.
        for (int i = 0; i < 10; ++i) {
            const std::wstring entry = L"entry " + std::to_wstring(i) + L"\r\n";
            Append(entry);
            added += entry;
        }
        EXPECT_EQ(Text(), rows + added) << c.what;
        const auto newEnd = static_cast<DWORD>(rows.size() + added.size());
        // Only a caret sitting at the end moves along to the new end; any other selection,
        // backward ones included, must read back exactly as before.
        EXPECT_EQ(Selection(),
                  c.selectionFollows ? std::make_pair(newEnd, newEnd) : selectionBefore)
            << c.what;
        const int lines = static_cast<int>(SendMessageW(box_, EM_GETLINECOUNT, 0, 0));
        // Following the end means the last page is shown, so the first visible line is lines -
        // page, counting the empty line after the final CRLF.
        EXPECT_EQ(FirstVisible(), c.viewFollows ? lines - page : firstBefore) << c.what;
    }

    // A line selected while a listing runs is the line copied.
    Select(0, 5);
    Append(L"one more\r\n");
    SendMessageW(box_, WM_COPY, 0, 0);
    EXPECT_EQ(ClipboardText(), L"row 0");
}

TEST_F(BoxFixture, PasteReadsNoFurtherThanTheClipboardBlock) {
    // Another program's text without its terminator. (Wine terminates a
    // text block itself, in its last character; Windows hands it over as
    // it was put there.)
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // Room for four characters and no terminator; the clipboard takes global memory only when it
    // is movable.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 4 * sizeof(wchar_t));
    ASSERT_NE(mem, nullptr);
    // Exactly four units are copied, leaving out the literal's terminating zero.
    memcpy(GlobalLock(mem), L"abcd", 4 * sizeof(wchar_t));
    GlobalUnlock(mem);
    // Once SetClipboardData succeeds the system owns the block, so it is not freed here.
    ASSERT_NE(SetClipboardData(CF_UNICODETEXT, mem), nullptr);
    CloseClipboard();
    std::wstring held;
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The text is read back as the clipboard hands it out: up to the first zero within the block,
    // or all of the block's units if it has none.
    if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
        const auto* p = static_cast<const wchar_t*>(GlobalLock(block));
        const size_t units = GlobalSize(block) / sizeof(wchar_t);
        EXPECT_EQ(units, 4u) << "the block has no room for more";
        held.assign(p, std::find(p, p + units, L'\0'));
        GlobalUnlock(block);
    }
    CloseClipboard();
    SetWindowTextW(box_, L"");
    SendMessageW(box_, WM_PASTE, 0, 0);
    // The paste must match what the block holds and, below, be a prefix of "abcd", so nothing past
    // the block's end reaches the box.
    EXPECT_EQ(Text(), held);
    EXPECT_EQ(std::wstring(L"abcd").substr(0, Text().size()), Text());
}

} // namespace
} // namespace boxtest
