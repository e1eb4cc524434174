// Message boxes and the file dialog: their controls get control skins by
// window class, and still work when pressed with the mouse.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "ControlSkinTestUtil.h"
#include "DialogAnswerer.h"
#include "TempDir.h"
#include "ui/Dialogs.h"

using namespace skinctl;
using testsupport::DialogAnswerer;

namespace {

// Only a reply of exactly 1 counts as skinned, so a window that ignores the query message, and
// answers 0, reads as unskinned.
bool SkinnedControl(HWND w) {
    return SendMessageW(w, WM_SKIN_CTLQUERY, 0, 0) == 1;
}

// Presses a button the way the mouse does: down and up on it.
void MousePress(HWND button) {
    // Posted, not sent: this runs on the answering thread, and posting leaves both messages to the
    // dialog's own thread in order, down before up, at a point inside the button.
    PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
}

// Waits on the answering thread until the dialog's form skin made its
// control skins, then lists the skin class of each child window class.
std::map<std::wstring, std::wstring> SkinsOfDialog(HWND dialog, HWND probe) {
    std::map<std::wstring, std::wstring> kinds;
    // Polls about three seconds (300 × 10 ms); if the probe never reports a skin the listing is
    // still taken, so missing skins show as missing entries.
    for (int i = 0; i < 300 && !SkinnedControl(probe); ++i)
        Sleep(10);
    // The probe being skinned does not show that the other controls are; the pause gives them time
    // before listing.
    Sleep(100);
    // No form skin for the dialog leaves the map empty.
    if (TWinSkinForm* fs = TWinSkinForm::FromWindow(dialog))
        for (const auto& s : fs->ControlSkins()) {
            wchar_t cls[64] = {};
            GetClassNameW(s->Window(), cls, 64);
            // Keys join class and identifier, e.g. "Button/7" for No, so same-class controls stay
            // apart; hidden controls are skipped.
            if (IsWindowVisible(s->Window()))
                kinds[std::wstring(cls) + L"/" + std::to_wstring(GetDlgCtrlID(s->Window()))] =
                    s->SkinClassName();
        }
    return kinds;
}

} // namespace

TEST(ForeignDialogSkins, MessageBoxButtonsAreSkinnedAndAnswer) {
    TForm1& form = testsupport::MainWindow();
    ASSERT_TRUE(FormSkinOf(&form));
    std::mutex m;
    std::map<std::wstring, std::wstring> kinds;
    // The answer runs on another thread while the message box blocks this one, hence the mutex
    // around the shared map.
    DialogAnswerer answer({.answer = [&](HWND d) {
        HWND no = GetDlgItem(d, IDNO);
        auto k = SkinsOfDialog(d, no);
        {
            std::lock_guard lock(m);
            kinds = k;
        }
        MousePress(no);
    }});
    const int result =
        MessageBoxW(form.Handle(), L"Skinned?", L"Question", MB_YESNO | MB_ICONQUESTION);
    answer.Stop();
    EXPECT_EQ(result, IDNO) << "the skinned button sends its own identifier";
    std::lock_guard lock(m);
    // A missing key reads as an empty string here, so an unskinned button fails the comparison.
    EXPECT_EQ(kinds[L"Button/" + std::to_wstring(IDYES)], L"TSkinButton");
    EXPECT_EQ(kinds[L"Button/" + std::to_wstring(IDNO)], L"TSkinButton");
}

TEST(ForeignDialogSkins, FileDialogControlsAreSkinnedAndTheChosenFileComesBack) {
    TForm1& form = testsupport::MainWindow();
    ASSERT_TRUE(FormSkinOf(&form));
    testsupport::TempDir dir;
    const std::wstring path = dir.File(L"chosen.txt", "content");
    std::mutex m;
    std::map<std::wstring, std::wstring> kinds;
    DialogAnswerer answer({.answer = [&](HWND d) {
        HWND ok = GetDlgItem(d, IDOK);
        auto k = SkinsOfDialog(d, ok);
        {
            std::lock_guard lock(m);
            kinds = k;
        }
        // The file name box is taken by one identifier, or the other when the first is absent.
        HWND name = GetDlgItem(d, 0x47c);
        if (!name)
            name = GetDlgItem(d, 0x480);
        SetWindowTextW(name, path.c_str());
        MousePress(ok);
    }});
    // Cleared first so a matching FileName can only have come from the dialog.
    form.OpenDialog1->FileName.clear();
    const bool chosen = form.OpenDialog1->Execute();
    answer.Stop();
    EXPECT_TRUE(chosen);
    EXPECT_EQ(form.OpenDialog1->FileName, path);
    std::lock_guard lock(m);
    std::wstring listing;
    int buttons = 0, edits = 0, combos = 0;
    for (const auto& [window, skin] : kinds) {
        listing += window + L" -> " + skin + L"\n";
        // Each comparison adds 0 or 1, counting controls per skin class.
        buttons += skin == L"TSkinButton";
        edits += skin == L"TSkinEdit";
        combos += skin == L"TSkinComBox";
    }
    EXPECT_EQ(kinds[L"Button/" + std::to_wstring(IDOK)], L"TSkinButton")
        << testing::PrintToString(listing);
    EXPECT_EQ(kinds[L"Button/" + std::to_wstring(IDCANCEL)], L"TSkinButton");
    EXPECT_GE(combos, 1) << testing::PrintToString(listing);
    EXPECT_GE(edits + combos, 2) << "the file name box too";
    std::printf("%ls", listing.c_str());
}
