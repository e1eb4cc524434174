// The keys Windows users expect of a window with pages: Enter in a path or
// digest box runs its page's action, Ctrl+Tab / Ctrl+Shift+Tab and
// Ctrl+PageDown / Ctrl+PageUp go to the next or the previous page, Escape
// stops a running scan. A long digest takes Escape in its own loop.
#include <windows.h>

#include "app/Unit1.h"

namespace {

bool Down(int key) {
    return GetKeyState(key) < 0;
}

} // namespace

bool TForm1::PageKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || !HandleAllocated() ||
        GetAncestor(msg.hwnd, GA_ROOT) != Handle() || !IsWindowEnabled(Handle()))
        return false;
    const bool ctrl = Down(VK_CONTROL), shift = Down(VK_SHIFT), alt = Down(VK_MENU);
    switch (msg.wParam) {
    case VK_TAB:
    case VK_NEXT:
    case VK_PRIOR: {
        if (!ctrl || alt || (msg.wParam != VK_TAB && shift))
            return false;
        const bool back = msg.wParam == VK_TAB ? shift : msg.wParam == VK_PRIOR;
        const int count = PageControl1->PageCount();
        if (count < 2)
            return false;
        const int index = (PageControl1->ActivePageIndex() + (back ? count - 1 : 1)) % count;
        PageControl1->SetActivePageIndex(index);
        // The focus must not stay on a box of the page gone from sight.
        if (PageControl1->CanFocus())
            PageControl1->SetFocus();
        return true;
    }
    case VK_RETURN: {
        if (ctrl || alt || shift)
            return false;
        struct Box {
            TEdit* box;
            void (TForm1::*action)(TObject*);
            TBitBtn* button;
        } const boxes[] = {
            {Edit1, &TForm1::BitBtn12Click, BitBtn12}, {Edit5, &TForm1::BitBtn11Click, BitBtn11},
            {Edit6, &TForm1::BitBtn11Click, BitBtn11}, {Edit3, &TForm1::BitBtn4Click, BitBtn4},
            {Edit4, &TForm1::BitBtn7Click, BitBtn7},   {Edit7, &TForm1::BitBtn7Click, BitBtn7},
            {Edit8, &TForm1::BitBtn10Click, BitBtn10}, {Edit9, &TForm1::BitBtn10Click, BitBtn10},
        };
        for (const Box& b : boxes) {
            if (!b.box || !b.box->HandleAllocated() || b.box->Handle() != msg.hwnd)
                continue;
            // As the button would: not while it is greyed (a scan running).
            if (b.button && b.button->Enabled())
                (this->*b.action)(b.button);
            return true; // no beep for a key the box does not take
        }
        return false;
    }
    case VK_ESCAPE:
        if (ctrl || alt || shift || !ScanRunning)
            return false;
        BitBtn13Click(BitBtn13);
        return true;
    default:
        return false;
    }
}
