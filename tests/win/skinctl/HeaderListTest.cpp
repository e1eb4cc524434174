// Column headers, the drop-down list's scroll bar and the file dialog's
// list view: pictures against the skin objects, and that dividers, column
// clicks, list scrolling and choosing a file still work as the platform's.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "ControlSkinTestUtil.h"
#include "DialogAnswerer.h"
#include "TempDir.h"
#include "skin/data/BitmapOps.h"
#include "skin/paint/WinScrollbar.h"
#include "skin/paint/WinSubClassKinds.h"
#include "ui/Dialogs.h"

using namespace skinctl;
using testsupport::DialogAnswerer;

namespace {

// Three 100-pixel columns, so the first divider sits at x 100 and item 1 spans 100 to 200.
HWND MakeHeader(FixtureHost& host, int y) {
    HWND header =
        host.Child(WC_HEADERW, L"", HDS_BUTTONS | HDS_HORZ | HDS_FULLDRAG, 10, y, 320, 22);
    const wchar_t* names[] = {L"Name", L"Size", L"Type"};
    for (int i = 0; i < 3; ++i) {
        HDITEMW item{};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
        item.pszText = const_cast<wchar_t*>(names[i]);
        item.cxy = 100;
        item.fmt = HDF_LEFT | HDF_STRING;
        SendMessageW(header, HDM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    return header;
}

int Width(HWND header, int item) {
    HDITEMW it{};
    it.mask = HDI_WIDTH;
    SendMessageW(header, HDM_GETITEMW, item, reinterpret_cast<LPARAM>(&it));
    return it.cxy;
}

} // namespace

TEST(HeaderAndListSkins, HeaderItemsNormalAndHotAndTheControlStillSizesAndClicks) {
    // The list view classes include the header class created here.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    ASSERT_TRUE(Objects().Headerbar);
    const TDataSkinObject& bar = *Objects().Headerbar;
    FixtureHost host;
    HWND header = MakeHeader(host, 10);
    // An identical header left unskinned, as the reference for how dragging should behave.
    HWND plain = MakeHeader(host, 50);
    auto* skin = host.Attach<TSkinHeader>(header);
    Settle(host.Handle());

    RECT item{};
    SendMessageW(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    const int w = item.right - item.left, h = item.bottom - item.top;
    // The text sits inside the margins: the ring of margins is the picture's.
    const auto ring = [&](int x, int y) {
        return x < bar.LeftWidth || y < bar.TopHeight || x >= w - bar.RightWidth ||
               y >= h - bar.BottomHeight;
    };
    // Paints the whole header through WM_PAINT into memory, cuts out item 1 and compares only the
    // margin ring with the frame drawn at the item's size.
    auto itemDiffers = [&](int frame) {
        Bitmap want(w, h, 0);
        DrawSkinObject(want, {0, 0, w, h}, bar, frame);
        const Bitmap got =
            CopyRect(PaintMessage(header), {item.left, item.top, item.right, item.bottom});
        return Differences(got, want, ring);
    };
    {
        // If frames 1 and 4 matched in the ring, the hot check below could not fail, so this
        // guards against a vacuous pass.
        Bitmap one(w, h, 0), four(w, h, 0);
        DrawSkinObject(one, {0, 0, w, h}, bar, 1);
        DrawSkinObject(four, {0, 0, w, h}, bar, 4);
        ASSERT_GT(Differences(one, four, ring), 0) << "normal and hot must tell apart";
    }
    EXPECT_EQ(itemDiffers(1), 0) << "normal";
    // The middle of item 1: x 150 with the starting widths.
    const LPARAM middle = MAKELPARAM((item.left + item.right) / 2, h / 2);
    SendMessageW(header, WM_MOUSEMOVE, 0, middle);
    EXPECT_EQ(skin->ItemFrame(1), 4);
    EXPECT_EQ(itemDiffers(4), 0) << "hot";
    // Sent directly because the real mouse never entered, so no leave notice would come on its
    // own.
    SendMessageW(header, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(itemDiffers(1), 0) << "normal after leaving";

    // A click on a column is still told to the parent.
    FixtureNotifications().clear();
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    EXPECT_EQ(skin->ItemFrame(1), 2) << "pressed while held";
    SendMessageW(header, WM_LBUTTONUP, 0, middle);
    const auto& codes = FixtureNotifications();
    // The wide and narrow codes are summed, and the total must be exactly one: a skin that
    // swallowed the click or reported it twice fails.
    EXPECT_TRUE(std::count(codes.begin(), codes.end(), static_cast<int>(HDN_ITEMCLICKW)) +
                    std::count(codes.begin(), codes.end(), static_cast<int>(HDN_ITEMCLICKA)) ==
                1);

    // The divider after the first column dragged 30 pixels right: the same
    // width as the platform's header gives.
    for (HWND hd : {header, plain}) {
        // Press at 99, just left of the divider at 100, drag through 115 to 129 and release; both
        // headers get the same messages.
        SendMessageW(hd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(99, h / 2));
        SendMessageW(hd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(115, h / 2));
        SendMessageW(hd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(129, h / 2));
        SendMessageW(hd, WM_LBUTTONUP, 0, MAKELPARAM(129, h / 2));
    }
    // Showing the plain header really grew keeps the equality below from comparing two unchanged
    // widths.
    EXPECT_GT(Width(plain, 0), 120);
    EXPECT_EQ(Width(header, 0), Width(plain, 0));
    Settle(host.Handle());
    SendMessageW(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    // Item 1 now starts where column 0 ends.
    EXPECT_EQ(item.left, Width(header, 0)) << "the next column moved along";
    EXPECT_EQ(itemDiffers(1), 0) << "drawn at its new place";
}

TEST(HeaderAndListSkins, DropDownListScrollBarIsSkinnedOnlyWhenTheListHasOne) {
    FixtureHost host;
    // Forty entries against two: only the first list has more than it shows, so only it should
    // show a vertical bar.
    HWND many = host.Child(L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 160, 200);
    HWND few = host.Child(L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL, 180, 10, 160, 200);
    for (int i = 0; i < 40; ++i)
        SendMessageW(many, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>((L"Entry " + std::to_wstring(i)).c_str()));
    for (const wchar_t* s : {L"One", L"Two"})
        SendMessageW(few, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    auto* manySkin = host.Attach<TSkinComBox>(many);
    auto* fewSkin = host.Attach<TSkinComBox>(few);
    // Both skins own a list scroll bar object even when the list shows no bar.
    ASSERT_TRUE(manySkin->ListScrollBar() && fewSkin->ListScrollBar());
    const TDataSkinObject& arrows = *Objects().Scrollbar;

    // Without a bar nothing is painted over the list.
    SendMessageW(few, CB_SHOWDROPDOWN, TRUE, 0);
    WaitFor([] { return false; }, 100);
    RECT bar;
    // No bar rectangle means nothing to paint; the capture was filled black, and must equal a
    // picture of 0 at every pixel.
    EXPECT_FALSE(fewSkin->ListScrollBar()->BarRect(bar));
    const Bitmap nothing = Painted(fewSkin->ListScrollBar());
    EXPECT_EQ(Differences(nothing, Bitmap(nothing.Width(), nothing.Height(), 0),
                          [](int, int) { return true; }),
              0);
    SendMessageW(few, CB_SHOWDROPDOWN, FALSE, 0);

    SendMessageW(many, CB_SHOWDROPDOWN, TRUE, 0);
    WaitFor([] { return false; }, 100);
    const TComboxScrollBar* list = manySkin->ListScrollBar();
    ASSERT_TRUE(list->BarRect(bar));
    // Arrow height is the system metric but at most half the bar, so the two arrows never overlap:
    // 17 in a 30-pixel bar gives 15.
    const int a = std::min<int>(GetSystemMetrics(SM_CYVSCROLL), (bar.bottom - bar.top) / 2);
    const Bitmap shot = Painted(list);
    const int bw = bar.right - bar.left;
    // The frame expected at the top of the bar and the one expected at its bottom, each compared
    // over a full arrow square.
    for (auto [frame, top] : {std::pair{9, bar.top}, std::pair{13, bar.bottom - a}}) {
        Bitmap want(bw, a, 0);
        DrawSkinObject(want, {0, 0, bw, a}, arrows, frame);
        EXPECT_EQ(Differences(CopyRect(shot, {bar.left, top, bar.right, top + a}), want,
                              [](int, int) { return true; }),
                  0)
            << "arrow frame " << frame;
    }

    // The skinned down arrow scrolls the list as the platform's arrow does.
    HWND listWnd = list->Window();
    EXPECT_EQ(SendMessageW(listWnd, LB_GETTOPINDEX, 0, 0), 0);
    RECT wr;
    GetWindowRect(listWnd, &wr);
    // Bar coordinates are relative to the list window, so its screen origin is added to hit the
    // middle of the bottom arrow.
    Click({wr.left + (bar.left + bar.right) / 2, wr.top + bar.bottom - a / 2}, 60);
    // The top index grew from 0, so the list scrolled.
    EXPECT_GT(SendMessageW(listWnd, LB_GETTOPINDEX, 0, 0), 0);
    EXPECT_TRUE(SendMessageW(many, CB_GETDROPPEDSTATE, 0, 0)) << "scrolling keeps it open";
    SendMessageW(many, CB_SHOWDROPDOWN, FALSE, 0);
}

namespace {

// The class sought and the first window found with it.
struct Search {
    const wchar_t* cls;
    HWND found = nullptr;
};

// Class names compare without regard to case; returning FALSE ends the enumeration at the first
// match.
BOOL CALLBACK MatchClass(HWND w, LPARAM l) {
    auto* s = reinterpret_cast<Search*>(l);
    wchar_t name[64] = {};
    GetClassNameW(w, name, 64);
    if (_wcsicmp(name, s->cls) != 0)
        return TRUE;
    s->found = w;
    return FALSE;
}

// The first descendant of a window of the class.
HWND FindDescendant(HWND parent, const wchar_t* cls) {
    Search search{cls};
    // EnumChildWindows also reaches grandchildren, so controls nested in inner panes are found.
    EnumChildWindows(parent, &MatchClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Same query as elsewhere, but a null window counts as unskinned.
bool Skinned(HWND w) {
    return w && SendMessageW(w, WM_SKIN_CTLQUERY, 0, 0) == 1;
}

// A skinned bar panel shown over the list view's own vertical bar.
bool PanelOverBar(HWND list) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    // Element 0 of rgstate describes the bar as a whole; a missing or invisible bar means there is
    // nothing to cover.
    if (!GetScrollBarInfo(list, OBJID_VSCROLL, &info) || (info.rgstate[0] & STATE_SYSTEM_INVISIBLE))
        return false;
    const POINT mid{(info.rcScrollBar.left + info.rcScrollBar.right) / 2,
                    (info.rcScrollBar.top + info.rcScrollBar.bottom) / 2};
    // Walks the list's siblings for a visible bar panel whose screen rectangle holds the middle of
    // the list's own bar.
    for (HWND c = GetWindow(GetParent(list), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t name[64] = {};
        GetClassNameW(c, name, 64);
        RECT r;
        GetWindowRect(c, &r);
        if (std::wstring(name) == L"TWScrollbar" && IsWindowVisible(c) && PtInRect(&r, mid))
            return true;
    }
    return false;
}

constexpr WPARAM kDetailsViewCommand = 0xA004; // the dialog's "Details" tool button

} // namespace

TEST(HeaderAndListSkins, FileDialogInDetailsViewHasSkinnedHeaderAndBarsAndReturnsTheFile) {
    TForm1& form = testsupport::MainWindow();
    ASSERT_TRUE(FormSkinOf(&form));
    testsupport::TempDir dir;
    std::wstring path;
    // Sixty files so the details list needs a vertical bar; path ends as the last one created.
    for (int i = 0; i < 60; ++i)
        path = dir.File(L"file" + std::to_wstring(100 + i) + L".txt", "x");
    // Atomic because they are written on the answering thread and read here after Stop.
    std::atomic<bool> listSkinned{false}, headerSkinned{false}, barSkinned{false},
        gripSkinned{false}, gripInCorner{false};
    DialogAnswerer answer({.answer = [&](HWND d) {
        HWND ok = GetDlgItem(d, IDOK);
        // Waits for OK to be skinned, so the form skin is active before the view is switched.
        for (int i = 0; i < 300 && !Skinned(ok); ++i)
            Sleep(10);
        SendMessageW(d, WM_COMMAND, kDetailsViewCommand, 0);
        HWND list = nullptr, header = nullptr;
        // Polls about three seconds for list, header and bar panel together; the results are
        // recorded whether or not all appeared.
        for (int i = 0; i < 300; ++i) {
            list = FindDescendant(d, L"SysListView32");
            header = list ? FindWindowExW(list, nullptr, WC_HEADERW, nullptr) : nullptr;
            if (Skinned(list) && Skinned(header) && PanelOverBar(list))
                break;
            Sleep(10);
        }
        listSkinned = Skinned(list);
        headerSkinned = Skinned(header) && IsWindowVisible(header);
        barSkinned = list && PanelOverBar(list);
        // The first ScrollBar-class descendant is taken as the size grip; if none exists, g stays
        // all zero.
        HWND grip = FindDescendant(d, L"ScrollBar");
        gripSkinned = Skinned(grip);
        RECT client, g{};
        GetClientRect(d, &client);
        GetWindowRect(grip, &g);
        // The grip's screen rectangle is mapped into dialog client coordinates for the corner
        // comparison.
        MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&g), 2);
        gripInCorner = g.right == client.right && g.bottom == client.bottom;
        HWND name = GetDlgItem(d, 0x47c);
        if (!name)
            name = GetDlgItem(d, 0x480);
        SetWindowTextW(name, path.c_str());
        PostMessageW(ok, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
        PostMessageW(ok, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    }});
    form.OpenDialog1->FileName.clear();
    // The dialog opens in the folder of sixty files; cleared afterwards so the shared dialog does
    // not keep it.
    form.OpenDialog1->InitialDir = dir.Path();
    const bool chosen = form.OpenDialog1->Execute();
    answer.Stop();
    form.OpenDialog1->InitialDir.clear();
    EXPECT_TRUE(chosen);
    EXPECT_EQ(form.OpenDialog1->FileName, path);
    EXPECT_TRUE(listSkinned);
    EXPECT_TRUE(headerSkinned);
    EXPECT_TRUE(barSkinned) << "60 files in details view need the vertical bar";
    EXPECT_TRUE(gripSkinned);
    EXPECT_TRUE(gripInCorner) << "whole, in the corner of the fitted dialog";
}
