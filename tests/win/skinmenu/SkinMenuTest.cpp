// The main window's skinned menu bar: the band's pixels, its popups with
// their owner-drawn items, the keyboard, the language switch, and the
// platform menu that comes back when the skin is switched off.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "MainWindow.h"
#include "MenuDriver.h"
#include "MessageLog.h"
#include "SkinTestUtil.h"
#include "WindowCapture.h"
#include "skin/data/BitmapOps.h"
#include "skin/data/NineSlice.h"
#include "skin/data/SkinObjectSet.h"
#include "skin/paint/WinSkinForm.h"
#include "skin/paint/WinSkinMenu.h"
#include "skin/win32/DibBridge.h"
#include "skin/win32/WinSkinData.h"
#include "ui/AccessKeys.h"
#include "ui/Application.h"
#include "ui/Forms.h"
#include "ui/Menus.h"

using namespace skin;
using menutest::Chord;
using menutest::Key;
using menutest::MenuDriver;
using menutest::OpenPopup;

namespace {

// Fixture on the skinned main window. SetUp waits until the frame is skinned and has a menu bar,
// activates it, and swaps every menu item's OnClick for a counter; TearDown puts the saved
// handlers back.
class SkinnedMenuBar : public testing::Test {
  protected:
    // The main window is created once for the whole suite; each test reuses it.
    static void SetUpTestSuite() { testsupport::MainWindow(); }

    void SetUp() override {
        f = Form1;
        wnd = f->Handle();
        ASSERT_TRUE(skintest::WaitFor(
            [&] { return skintest::Skinned(wnd) && Skin() && Skin()->MenuBar(); }));
        Activate();
        // Menu items count their clicks instead of doing their work (the
        // update check would go to the network).
        CountClicks(&f->MainMenu1->Items());
    }
    void TearDown() override {
        // Handlers are restored from `saved_`, so the next test starts with the real handlers
        // again.
        for (auto& [item, handler] : saved_)
            item->OnClick = handler;
        saved_.clear();
    }

    void Activate() {
        SetForegroundWindow(wnd);
        SetActiveWindow(wnd);
        // Waits for both the platform's active window and the skin's own active flag, since the
        // band is drawn from the latter.
        skintest::WaitFor([&] { return GetActiveWindow() == wnd && Skin()->Active(); }, 1000);
        skintest::PumpFor(100);
    }
    // Walks the whole menu tree depth-first. Each item's handler is saved before it is replaced,
    // and the counter is keyed by the item.
    void CountClicks(TMenuItem* parent) {
        for (int i = 0; i < parent->Count(); ++i) {
            TMenuItem* item = parent->Items(i);
            saved_.emplace_back(item, item->OnClick);
            item->OnClick = [this, item](TObject*) { ++clicks[item]; };
            CountClicks(item);
        }
    }

    TWinSkinForm* Skin() const { return TWinSkinForm::FromWindow(wnd); }
    TWinSkinMenu& Bar() const { return *Skin()->MenuBar(); }
    TMenuBtn& Item(int i) const { return *Bar().Items().at(static_cast<size_t>(i)); }
    TSkinData& Data() const { return *Skin()->SkinData(); }

    // A click on a top-level item, as the frame receives it.
    void Press(int i) const {
        RECT wr;
        GetWindowRect(wnd, &wr);
        const RECT& r = Item(i).Rect;
        // Item rectangles are relative to the window, so the window's origin is added to get the
        // screen point. The message is posted, so the menu loop it starts runs under the driver's
        // pumping.
        PostMessageW(wnd, WM_NCLBUTTONDOWN, HTMENU,
                     MAKELPARAM(wr.left + (r.left + r.right) / 2, wr.top + (r.top + r.bottom) / 2));
    }
    // The band in window coordinates: inside the frame's left and right borders, from the bottom
    // of the title for MenuBarHeight pixels.
    RECT Band() const {
        RECT wr;
        GetWindowRect(wnd, &wr);
        const TWinSkinForm& s = *Skin();
        return RECT{s.LeftWidth(), s.TitleHeight(), (wr.right - wr.left) - s.RightWidth(),
                    s.TitleHeight() + s.MenuBarHeight()};
    }
    // Cleanup for the driver: leaves the bar's keyboard mode.
    MenuDriver::Step LeaveBar() const {
        // Acts only while the bar still has an item highlighted; once BarIndex is negative, this
        // cleanup does nothing.
        return [this] {
            if (Skin() && Bar().BarIndex() >= 0)
                PostMessageW(wnd, WM_KEYDOWN, VK_ESCAPE, 0);
        };
    }

    // "MenuBar" nine-sliced to the band (frames stacked: 1 active, 2
    // inactive) with the captions centred in the menu font; the hot item
    // filled with ButtonHilight.
    Bitmap ExpectedBand(int frame, int hot) const {
        const TDataSkinObject& bar = *Data().Skin().MenuBar;
        const RECT band = Band();
        const int w = band.right - band.left, h = band.bottom - band.top;
        DibSection canvas(RenderNineSlice(
            w, h, bar.Image, {bar.LeftWidth, bar.TopHeight, bar.RightWidth, bar.BottomHeight}, true,
            false, 2, frame));
        HGDIOBJ old = SelectObject(canvas.DC(), Screen->MenuFont().Handle());
        SetBkMode(canvas.DC(), TRANSPARENT);
        for (size_t i = 0; i < Bar().Items().size(); ++i) {
            const TMenuBtn& item = *Bar().Items()[i];
            RECT r = item.Rect;
            OffsetRect(&r, -band.left, -band.top);
            // The hot fill is drawn before the caption, so the text stays on top of it.
            if (static_cast<int>(i) == hot) {
                HBRUSH brush = CreateSolidBrush(Data().SkinColour(kSkinButtonHilight));
                FillRect(canvas.DC(), &r, brush);
                DeleteObject(brush);
            }
            // Captions of disabled items use the ButtonShadow colour instead of MenuBarText.
            SetTextColor(canvas.DC(), Data().SkinColour(item.ItemEnabled ? kSkinMenuBarText
                                                                         : kSkinButtonShadow));
            DrawTextW(canvas.DC(), item.Caption.c_str(), -1, &r,
                      DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        }
        SelectObject(canvas.DC(), old);
        return canvas.ToBitmap();
    }
    Bitmap CapturedBand() const {
        const RECT band = Band();
        return skin::CopyRect(testsupport::CaptureWindow(wnd),
                              {band.left, band.top, band.right, band.bottom});
    }

    TForm1* f = nullptr;
    HWND wnd = nullptr;
    std::map<TMenuItem*, int> clicks;

  private:
    std::vector<std::pair<TMenuItem*, TNotifyEvent>> saved_;
};

// Returns -1 when the sizes differ, so a size mismatch never passes as zero differing pixels.
int Differing(const Bitmap& a, const Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return -1;
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            n += a.Pixel(x, y) != b.Pixel(x, y);
    return n;
}

// Separators come back as empty strings, as the expected lists below show.
std::vector<std::wstring> MenuStrings(HMENU menu) {
    std::vector<std::wstring> out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        out.push_back(text);
    }
    return out;
}

// Recursively checks each non-separator entry: it must have an access key, and no sibling may
// share it. `path` only labels the failure.
void ExpectUniqueKeys(TMenuItem& parent, const std::wstring& path) {
    std::vector<wchar_t> keys;
    for (int i = 0; i < parent.Count(); ++i) {
        TMenuItem& item = *parent.Items(i);
        if (item.Caption() == L"-")
            continue;
        const wchar_t key = ui::AccessKeyOf(item.AccessCaption());
        EXPECT_NE(key, 0) << std::string(item.AccessCaption().begin(), item.AccessCaption().end());
        EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 0)
            << "twice in " << std::string(path.begin(), path.end());
        keys.push_back(key);
        ExpectUniqueKeys(item, path + L"/" + item.Caption());
    }
}

TEST_F(SkinnedMenuBar, EveryMenuEntryHasItsOwnAccessKeyOnTheBandAndInThePlatformMenu) {
    TMainMenu& menu = *f->MainMenu1;
    // Both the skinned band and the platform menu handle must show the access-key captions.
    const std::vector<std::wstring> top{L"&File", L"&Resources", L"&Help", L"&Check for Updates"};
    std::vector<std::wstring> band;
    for (const auto& item : Bar().Items())
        band.push_back(item->Caption);
    EXPECT_EQ(band, top);
    EXPECT_EQ(MenuStrings(menu.Handle()), top);
    EXPECT_EQ(MenuStrings(f->File1->SubMenuHandle()),
              (std::vector<std::wstring>{L"&Readme", L"&Eula", L"", L"E&xit"}));
    EXPECT_EQ(f->File1->Caption(), L"File"); // the caption itself stays as written
    ExpectUniqueKeys(menu.Items(), L"");
}

TEST_F(SkinnedMenuBar, LayoutStartsAfterTheBarMarginAndGivesEachItemItsTextWidth) {
    const TDataSkinObject& bar = *Data().Skin().MenuBar;
    const RECT band = Band();
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Screen->MenuFont().Handle());
    // The first item starts 4 pixels past the bar's left border. Each item is its text width plus
    // 10 wide and ends one pixel above the band bottom; the next item starts where the previous
    // one ends. Example: band.left 4, LeftWidth 2 and text 30 give 10..50, and the next item
    // starts at 50.
    int x = band.left + bar.LeftWidth + 4;
    for (const auto& item : Bar().Items()) {
        RECT text{0, 0, 0, 0};
        DrawTextW(dc, item->Caption.c_str(), -1, &text, DT_CALCRECT | DT_NOCLIP | DT_SINGLELINE);
        const RECT want{x, band.top, x + text.right + 10, band.bottom - 1};
        EXPECT_TRUE(EqualRect(&item->Rect, &want))
            << item->Index << ": " << item->Rect.left << "," << item->Rect.right << " want "
            << want.left << "," << want.right;
        x = want.right;
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
}

TEST_F(SkinnedMenuBar, BandIsTheMenuBarPictureWithTheItemTexts) {
    struct Case {
        const char* what;
        bool active;
        int hot;
        bool resourcesDisabled;
    };
    const Case cases[] = {
        {"active: frame 1", true, -1, false},
        {"hovered item filled with ButtonHilight", true, 2, false},
        {"disabled item in ButtonShadow", true, -1, true},
        {"inactive: frame 2", false, -1, false},
    };
    for (const Case& c : cases) {
        f->Resources1->SetEnabled(!c.resourcesDisabled);
        HWND other = nullptr;
        if (c.active) {
            Activate();
        } else {
            // Bringing another window to the front makes the form inactive, so the band must
            // switch to frame 2.
            other = CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr,
                                    nullptr, nullptr, nullptr);
            SetForegroundWindow(other);
            skintest::WaitFor([&] { return !Skin()->Active(); }, 1000);
        }
        if (c.hot >= 0) {
            RECT wr;
            GetWindowRect(wnd, &wr);
            const RECT& r = Item(c.hot).Rect;
            // The cursor stays there, or the frame's hover tracking lets go.
            SetCursorPos(wr.left + r.left + 3, wr.top + r.top + 3);
            SendMessageW(wnd, WM_NCMOUSEMOVE, HTMENU,
                         MAKELPARAM(wr.left + r.left + 3, wr.top + r.top + 3));
        }
        skintest::PumpFor(100);
        EXPECT_EQ(Differing(CapturedBand(), ExpectedBand(c.active ? 1 : 2, c.hot)), 0) << c.what;
        if (c.hot >= 0) {
            SetCursorPos(0, 0);
            // Leave is called directly, so the hot state is cleared before the next case captures
            // the band.
            Item(c.hot).Leave();
        }
        if (other)
            DestroyWindow(other);
    }
    // Restores the enabled item and activation, which the last case changed.
    f->Resources1->SetEnabled(true);
    Activate();
}

TEST_F(SkinnedMenuBar, LanguageSwitchReCaptionsTheBandAndThePlatformMenu) {
    f->SelectLanguage(L"Deutsch");
    skintest::PumpFor(100);
    const std::vector<std::wstring> german{L"&Datei", L"&Ressourcen", L"&Hilfe",
                                           L"&Nach Updates suchen"};
    std::vector<std::wstring> band;
    for (const auto& item : Bar().Items())
        band.push_back(item->Caption);
    EXPECT_EQ(band, german);
    EXPECT_EQ(MenuStrings(f->MainMenu1->Handle()), german);
    ExpectUniqueKeys(f->MainMenu1->Items(), L"");
    // The band is compared only after the switch, so the new, wider captions must also be laid out
    // and painted.
    EXPECT_EQ(Differing(CapturedBand(), ExpectedBand(1, -1)), 0);
    f->SelectLanguage(L"English");
    skintest::PumpFor(100);
    EXPECT_EQ(Item(0).Caption, L"&File");
    EXPECT_EQ(Differing(CapturedBand(), ExpectedBand(1, -1)), 0);
}

// What a test sees of an open popup.
struct PopupLook {
    HWND wnd = nullptr;
    RECT rect{};
    LRESULT query = 0;
    Bitmap screen;
    // Rectangles of the first two entries, relative to the popup window.
    RECT items[2]{};
};

// Returns an empty look (wnd null) when no popup is open; the test asserts on wnd.
PopupLook LookAtPopup(HMENU menu) {
    PopupLook look;
    look.wnd = OpenPopup();
    if (!look.wnd)
        return look;
    GetWindowRect(look.wnd, &look.rect);
    look.query = SendMessageW(look.wnd, 0x3523, 0, 0);
    look.screen = skintest::CaptureWindow(look.wnd);
    for (int i = 0; i < 2; ++i) {
        // The rectangles come back in screen coordinates and are shifted into the popup window's
        // coordinates, matching the captured picture.
        GetMenuItemRect(nullptr, menu, static_cast<UINT>(i), &look.items[i]);
        OffsetRect(&look.items[i], -look.rect.left, -look.rect.top);
    }
    return look;
}

// The columns of an item that hold neither glyph nor text: the left margin
// and the right end.
int DifferingItemEdges(const Bitmap& got, const RECT& item, const Bitmap& want) {
    int n = 0;
    // With an item 100 wide, columns 0-3 and 92-99 are compared.
    const int w = item.right - item.left;
    for (int y = 0; y < want.Height(); ++y)
        for (int x = 0; x < w; ++x)
            if (x < 4 || x >= w - 8)
                n += got.Pixel(item.left + x, item.top + y) != want.Pixel(x, y);
    return n;
}

TEST_F(SkinnedMenuBar, ClickOnFileOpensItsSkinnedPopupUnderTheItem) {
    PopupLook look;
    MenuDriver drive({[&] { Press(0); }, [&] { look = LookAtPopup(f->File1->SubMenuHandle()); },
                      [&] { Key(VK_ESCAPE); }});
    ASSERT_TRUE(drive.Run());
    ASSERT_TRUE(look.wnd);
    RECT wr;
    GetWindowRect(wnd, &wr);
    // The popup must open directly below the item, aligned with the item's left edge.
    EXPECT_EQ(look.rect.left, wr.left + Item(0).Rect.left);
    EXPECT_EQ(look.rect.top, wr.top + Item(0).Rect.bottom);
    EXPECT_EQ(look.query, 1);
    // Opening File counts as one click on the File item itself.
    EXPECT_EQ(clicks[f->File1], 1);

    const int pw = look.rect.right - look.rect.left, ph = look.rect.bottom - look.rect.top;
    const Bitmap frame = RenderSkinObject(*Data().Skin().MenuBackground, pw, ph, 1);
    int ring = 0;
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x)
            if (x < 3 || y < 3 || x >= pw - 3 || y >= ph - 3)
                ring += look.screen.Pixel(x, y) != frame.Pixel(x, y);
    EXPECT_EQ(ring, 0) << "frame from MenuBackground";

    // The first entry opens selected (frame 4 of "MenuItem"), the next is
    // normal (frame 1).
    const TDataSkinObject& mi = *Data().Skin().MenuItem;
    for (int i = 0; i < 2; ++i) {
        const RECT& r = look.items[i];
        ASSERT_GT(r.right - r.left, 12) << i;
        const Bitmap want =
            RenderNineSlice(r.right - r.left, r.bottom - r.top, mi.Image,
                            {mi.LeftWidth, mi.TopHeight, mi.RightWidth, mi.BottomHeight}, false,
                            mi.Tile == 1, 5, i == 0 ? 4 : 1);
        EXPECT_EQ(DifferingItemEdges(look.screen, r, want), 0) << (i == 0 ? "selected" : "normal");
    }
}

// Keyboard and mouse in the menu loop, from the opening to what is open,
// highlighted and run afterwards.
TEST_F(SkinnedMenuBar, KeyboardOpensMovesAndRunsTheRightItems) {
    struct Case {
        const char* what;
        std::vector<MenuDriver::Step> steps;
        int open;                      // item whose popup is open afterwards
        int bar;                       // item highlighted without popup
        std::map<TMenuItem*, int> ran; // clicks of these items
    };
    // Posts a mouse move at a point 3 pixels inside the item's top-left corner, converted to the
    // frame's client coordinates.
    auto mouseTo = [this](int i) {
        return [this, i] {
            RECT wr;
            GetWindowRect(wnd, &wr);
            const RECT& r = Item(i).Rect;
            POINT pt{wr.left + r.left + 3, wr.top + r.top + 3};
            ScreenToClient(wnd, &pt);
            PostMessageW(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
        };
    };
    auto press = [this](int i) { return [this, i] { Press(i); }; };
    // Sends the system command with the character in lParam, as for an Alt+letter press.
    auto sysKey = [this](wchar_t ch) {
        return [this, ch] { SendMessageW(wnd, WM_SYSCOMMAND, SC_KEYMENU, ch); };
    };
    auto key = [](UINT vk) { return [vk] { Key(vk); }; };
    // The keys are copied into a vector, because the initializer list does not outlive this call.
    // The switch builds a new list of one, two or three keys; longer inputs use only the first
    // three.
    auto chord = [](std::initializer_list<WORD> keys) {
        std::vector<WORD> k(keys);
        return [k] {
            switch (k.size()) {
            case 1:
                Chord({k[0]});
                break;
            case 2:
                Chord({k[0], k[1]});
                break;
            default:
                Chord({k[0], k[1], k[2]});
                break;
            }
        };
    };
    TMenuItem* file = f->File1;
    TMenuItem* resources = f->Resources1;
    TMenuItem* help = f->Help1;
    TMenuItem* update = f->CheckforUpdates1;
    const Case cases[] = {
        {"Alt+F opens File", {chord({VK_MENU, 'F'})}, 0, -1, {{file, 1}}},
        {"Alt alone opens the first item", {chord({VK_MENU})}, 0, -1, {{file, 1}}},
        {"F10 opens the first item", {chord({VK_F10})}, 0, -1, {{file, 1}}},
        {"Alt+Shift+F opens nothing", {chord({VK_MENU, VK_SHIFT, 'F'})}, -1, -1, {{file, 0}}},
        {"Alt+C starts the update check", {chord({VK_MENU, 'C'})}, -1, -1, {{update, 1}}},
        // The system command itself, as a window with the focus gets it.
        {"SC_KEYMENU with a mnemonic opens its item", {sysKey('r')}, 1, -1, {{resources, 1}}},
        {"SC_KEYMENU with Shift held opens nothing",
         {[] { menutest::Input(VK_SHIFT, true); }, sysKey('r'),
          [] { menutest::Input(VK_SHIFT, false); }},
         -1,
         -1,
         {{resources, 0}}},
        {"Right on File's last entry opens Resources",
         {press(0), key(VK_DOWN), key(VK_DOWN), key(VK_RIGHT)},
         1,
         -1,
         {{file, 1}, {resources, 1}}},
        {"Left on File wraps to the last item and only highlights it",
         {press(0), key(VK_LEFT)},
         -1,
         3,
         {{update, 0}}},
        {"Enter runs the highlighted item",
         {press(0), key(VK_LEFT), key(VK_RETURN)},
         -1,
         -1,
         {{update, 1}}},
        {"Escape leaves the highlighted item unrun",
         {press(0), key(VK_LEFT), key(VK_ESCAPE)},
         -1,
         -1,
         {{update, 0}}},
        {"Right from Help highlights the last item, Right again wraps to File",
         {press(2), key(VK_RIGHT), key(VK_RIGHT)},
         0,
         -1,
         {{help, 1}, {update, 0}, {file, 1}}},
        {"the mouse moved onto an item without submenu only highlights it",
         {press(0), mouseTo(3)},
         -1,
         3,
         {{update, 0}}},
        {"the mouse moved onto another item opens it", {press(0), mouseTo(2)}, 2, -1, {{help, 1}}},
        {"Escape closes the popup", {press(0), key(VK_ESCAPE)}, -1, -1, {{file, 1}}},
        {"clicking Check for Updates starts the update check", {press(3)}, -1, -1, {{update, 1}}},
    };
    for (const Case& c : cases) {
        clicks.clear();
        Activate();
        // -2 shows that the recording step never ran, as distinct from -1, which means nothing
        // open or highlighted.
        int open = -2, bar = -2;
        bool popup = false;
        std::vector<MenuDriver::Step> steps = c.steps;
        // An extra last step records what is open and highlighted before the driver's own cleanup
        // closes it.
        steps.push_back([&] {
            open = Bar().OpenIndex;
            bar = Bar().BarIndex();
            popup = OpenPopup() != nullptr;
        });
        // LeaveBar serves as the cleanup, so cases that end with only a highlight also leave the
        // bar's keyboard mode.
        MenuDriver drive(steps, LeaveBar());
        ASSERT_TRUE(drive.Run()) << c.what;
        EXPECT_EQ(open, c.open) << c.what;
        EXPECT_EQ(popup, c.open >= 0) << c.what;
        EXPECT_EQ(bar, c.bar) << c.what;
        for (const auto& [item, n] : c.ran)
            EXPECT_EQ(clicks[item], n)
                << c.what << ": " << std::string(item->Name().begin(), item->Name().end());
        // After Run, nothing may stay open or highlighted, and the skin's popup flag must be
        // clear.
        EXPECT_EQ(Bar().OpenIndex, -1) << c.what;
        EXPECT_EQ(Bar().BarIndex(), -1) << c.what;
        EXPECT_FALSE(Skin()->PopupOpen) << c.what;
    }
}

// Alt+Space opens the skinned system menu; its letters then work as in the
// platform's menu: a letter runs its item, a greyed item's letter runs
// nothing, a letter of no item leaves the menu open.
TEST_F(SkinnedMenuBar, SystemMenuLettersRunTheirItems) {
    struct Case {
        const char* what;
        WORD letter;
        UINT posted;    // the system command posted, 0 for none
        bool stillOpen; // the menu must still be open after the letter
    };
    const Case cases[] = {
        {"C closes", 'C', SC_CLOSE, false},
        {"N: Minimize is greyed on a window without minimize box", 'N', 0, false},
        {"Q: no item has it", 'Q', 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* form = new TForm(Application);
        form->BorderStyle = bsSingle;
        // With no minimize box, Minimize is greyed in the system menu, which the 'N' case needs.
        form->BorderIconMinimize = false;
        form->BorderIconMaximize = false;
        form->SetBounds(40, 40, 300, 180);
        form->SetCaption(L"System menu letters");
        form->Show();
        HWND box = form->Handle();
        SetForegroundWindow(box);
        SetActiveWindow(box);
        ASSERT_TRUE(skintest::WaitFor([&] { return skintest::Skinned(box); }));
        skintest::PumpFor(700); // clear of the double-click time since the last system menu
        testsupport::MessageLog log;
        // The log records each message the box receives and whether it was posted.
        log.Watch(box);
        bool opened = false, open = false;
        MenuDriver drive({[] {
                              Chord({VK_MENU, VK_SPACE});
                          },
                          [&] {
                              opened = TSystemMenuPopup::Current() != nullptr;
                              Key(c.letter);
                          },
                          [&] { open = TSystemMenuPopup::Current() != nullptr; }});
        EXPECT_TRUE(drive.Run());
        skintest::PumpFor(200);
        EXPECT_TRUE(opened);
        UINT posted = 0;
        for (const auto& m : log.Messages())
            if (m.message == WM_SYSCOMMAND && m.posted)
                posted = static_cast<UINT>(m.wParam & 0xFFF0);
        EXPECT_EQ(posted, c.posted);
        // SC_CLOSE hides the box; in every other case it stays visible.
        EXPECT_EQ(IsWindowVisible(box) != FALSE, c.posted != SC_CLOSE);
        if (c.stillOpen) {
            EXPECT_TRUE(open) << "an unknown letter leaves the menu open";
        }
        delete form;
        Activate();
    }
}

TEST_F(SkinnedMenuBar, DisabledTopLevelItemPostsItsCommandButOpensNothing) {
    f->Resources1->SetEnabled(false);
    bool popup = true;
    MenuDriver drive({[&] { Press(1); }, [&] { popup = OpenPopup() != nullptr; }});
    ASSERT_TRUE(drive.Run());
    f->Resources1->SetEnabled(true);
    EXPECT_FALSE(popup);
    // The disabled item still gets its click counted, but no popup opens.
    EXPECT_EQ(clicks[f->Resources1], 1);
}

TEST_F(SkinnedMenuBar, SkinOffGivesTheWindowItsPlatformMenuBack) {
    TSkinData& data = *f->SkinData1;
    data.SetActive(false);
    ASSERT_TRUE(skintest::WaitFor([&] { return !skintest::Skinned(wnd); }));
    HMENU menu = GetMenu(wnd);
    // With the skin off, the window shows the form's own menu handle, with the same captions and
    // sub-entries.
    EXPECT_EQ(menu, f->MainMenu1->Handle());
    EXPECT_EQ(MenuStrings(menu), (std::vector<std::wstring>{L"&File", L"&Resources", L"&Help",
                                                            L"&Check for Updates"}));
    EXPECT_EQ(MenuStrings(GetSubMenu(menu, 0)), MenuStrings(f->File1->SubMenuHandle()));
    EXPECT_EQ(MenuStrings(GetSubMenu(menu, 0)),
              (std::vector<std::wstring>{L"&Readme", L"&Eula", L"", L"E&xit"}));
    data.SetActive(true);
    ASSERT_TRUE(
        skintest::WaitFor([&] { return skintest::Skinned(wnd) && Skin() && Skin()->MenuBar(); }));
    // With the skin back on, the window has no platform menu, because the skin draws the band.
    EXPECT_EQ(GetMenu(wnd), nullptr);
}

} // namespace
