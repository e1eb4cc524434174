// Skinned window frames as they appear on the screen: caption rows against
// the skin's "Top" part, the window region, fitting and detaching, caption
// buttons, the system menu and the dialogs of the program.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "DialogAnswerer.h"
#include "MessageLog.h"
#include "SkinTestUtil.h"
#include "WinTestSupport.h"
#include "app/Unit1.h"
#include "app/uAbout.h"
#include "skin/data/NineSlice.h"
#include "skin/paint/WinSkinForm.h"
#include "skin/paint/WinSkinMenu.h"
#include "skin/win32/SkinManage.h"
#include "skin/win32/WinSkinData.h"
#include "ui/Forms.h"

using namespace skin;
using skintest::Skinned;
using skintest::WaitFor;
using skintest::ButtonWithAction;
using skintest::ScreenPointOf;

namespace {

// The caption as the skin draws it: the "Top" part nine-sliced to the width.
Bitmap ExpectedCaption(const TSkinObjects& s, int width, int frame) {
    const TDataSkinBorder& top = *s.Top;
    const int title = top.Image.Height() / top.FrameCount();
    return RenderNineSlice(width, title, top.Image,
                           {top.LeftWidth, top.TopHeight, top.RightWidth, top.BottomHeight}, true,
                           top.Tile != 1, top.FrameCount(), frame);
}

struct CaptionCheck {
    int mismatches = -1; // caption pixels outside the title and the buttons that differ
    bool titleColourSeen = false;
    int visibleButtons = 0;
    bool systemMenuButton = false;
};

// Compares the caption rows of a skinned window on the screen with the skin.
CaptionCheck CheckCaption(HWND wnd, const TSkinData& data, bool active) {
    CaptionCheck out;
    TWinSkinForm* form = TWinSkinForm::FromWindow(wnd);
    if (!form)
        return out;
    const Bitmap shot = skintest::CaptureWindow(wnd);
    const Bitmap want = ExpectedCaption(data.Skin(), shot.Width(), active ? 1 : 2);
    std::vector<RECT> skip{form->TitleTextRect()};
    for (const auto& b : form->Buttons())
        if (b->Visible) {
            skip.push_back(b->Rect);
            ++out.visibleButtons;
            const int action = b->Object().Action;
            out.systemMenuButton |= action == 3 || action == 11 || action == 12;
        }
    const Colour text = data.SkinColour(active ? kSkinTitleTextActive : kSkinTitleTextNoActive);
    out.mismatches = 0;
    for (int y = 0; y < want.Height(); ++y)
        for (int x = 0; x < want.Width(); ++x) {
            const POINT p{x, y};
            const bool inTitle = PtInRect(&skip[0], p);
            if (inTitle && shot.Pixel(x, y) == text)
                out.titleColourSeen = true;
            if (want.Pixel(x, y) == kKeyColour)
                continue; // cut away by the region
            if (std::any_of(skip.begin(), skip.end(),
                            [&](const RECT& r) { return PtInRect(&r, p); }))
                continue;
            if (shot.Pixel(x, y) != want.Pixel(x, y))
                ++out.mismatches;
        }
    return out;
}

class TTestForm : public TForm {
  public:
    explicit TTestForm(TComponent* owner, const std::wstring& caption = L"Frame test")
        : TForm(owner) {
        BorderStyle = bsSizeable;
        SetBounds(0, 0, 330, 200); // clear of the main window
        SetCaption(caption);
    }
};

class SkinFrameTest : public testing::Test {
  protected:
    void SetUp() override {
        Application->CreateForm(Form1);
        Form1->Show();
        SetActiveWindow(Form1->Handle());
        ASSERT_TRUE(WaitFor([] { return Skinned(Form1->Handle()); }));
        skintest::PumpFor(150);
    }
    void TearDown() override {
        for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
            delete *it;
        delete Form1;
        TSkinManage::DestroyInstance();
        testsupport::PumpMessages();
    }
    TTestForm* Show(const std::wstring& caption = L"Frame test") {
        auto* f = new TTestForm(Application, caption);
        forms_.push_back(f);
        f->Show();
        SetActiveWindow(f->Handle());
        EXPECT_TRUE(WaitFor([&] { return Skinned(f->Handle()); }));
        skintest::PumpFor(150);
        return f;
    }
    TSkinData& Data() { return *Form1->SkinData1; }
    std::vector<TForm*> forms_;
};

TEST_F(SkinFrameTest, CaptionIsTheTopPartActiveAndInactive) {
    HWND main = Form1->Handle();
    CaptionCheck active = CheckCaption(main, Data(), true);
    EXPECT_EQ(active.mismatches, 0);
    EXPECT_TRUE(active.titleColourSeen);
    EXPECT_TRUE(active.systemMenuButton) << "a single border shows the system menu button";

    TTestForm* other = Show(L"Other");
    ASSERT_NE(GetActiveWindow(), main);
    skintest::PumpFor(150);
    CaptionCheck inactive = CheckCaption(main, Data(), false);
    EXPECT_EQ(inactive.mismatches, 0);
    EXPECT_TRUE(inactive.titleColourSeen);
    EXPECT_EQ(CheckCaption(other->Handle(), Data(), true).mismatches, 0);
}

TEST_F(SkinFrameTest, RegionCutsExactlyTheKeyPixelsOfTheCaption) {
    HWND main = Form1->Handle();
    RECT wr;
    GetWindowRect(main, &wr);
    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    const Bitmap top = ExpectedCaption(Data().Skin(), w, 1);
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(main, rgn), ERROR);
    int wrong = 0, cut = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool transparent = y < top.Height() && top.Pixel(x, y) == kKeyColour;
            cut += transparent;
            if ((PtInRegion(rgn, x, y) != FALSE) == transparent)
                ++wrong;
        }
    EXPECT_GT(cut, 0) << "our skin's caption has rounded corners";
    EXPECT_EQ(wrong, 0);

    // A skin whose border parts are all opaque gives the whole rectangle.
    Data().SetSkinFile(skintest::WriteTempFile(L"quill-opaque.skin",
                                               skintest::SkinWithDescription({{"TopTrans", "0"}})));
    ASSERT_EQ(Data().Skin().Top->Trans, 0);
    ASSERT_TRUE(WaitFor(
        [&] {
            return GetWindowRgn(main, rgn) != ERROR && PtInRegion(rgn, 0, 0) &&
                   PtInRegion(rgn, w - 1, 0);
        },
        2000));
    RECT now;
    GetWindowRect(main, &now);
    EXPECT_EQ(now.right - now.left, w) << "the window keeps its size";
    EXPECT_EQ(now.bottom - now.top, h);
    HRGN whole = CreateRectRgn(0, 0, w, h);
    EXPECT_EQ(CombineRgn(whole, whole, rgn, RGN_XOR), NULLREGION);
    DeleteObject(whole);
    DeleteObject(rgn);
}

TEST_F(SkinFrameTest, ClientAreaKeepsItsSizeAndSkinOffRestoresTheStandardFrame) {
    HWND main = Form1->Handle();
    RECT client;
    GetClientRect(main, &client);
    EXPECT_EQ(client.right, 579);
    EXPECT_EQ(client.bottom, 325);
    RECT page;
    GetWindowRect(Form1->PageControl1->Handle(), &page);
    MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&page), 2);
    EXPECT_EQ(page.left, 8);
    EXPECT_EQ(page.top, 32);
    EXPECT_FALSE(GetMenu(main)) << "the skin draws the menu bar";

    Data().SetActive(false);
    ASSERT_TRUE(WaitFor([&] { return !Skinned(main); }, 1000));
    GetClientRect(main, &client);
    EXPECT_EQ(client.right, 579);
    EXPECT_EQ(client.bottom, 325);
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(main, rgn), ERROR);
    DeleteObject(rgn);
    EXPECT_TRUE(GetMenu(main)) << "the platform menu is back";
}

bool PostedCommand(const testsupport::MessageLog& log, WPARAM command) {
    for (const auto& m : log.Messages())
        if (m.message == WM_SYSCOMMAND && m.posted && (m.wParam & 0xFFF0) == command)
            return true;
    return false;
}

// The button's picture in `frame` over the caption, as it should be on screen.
int ButtonMismatches(HWND wnd, const TWinSysButton& b, int frame, const TSkinData& data) {
    skintest::PumpFor(100); // the screen shows what was drawn once the window's surface is flushed
    const Bitmap shot = skintest::CaptureWindow(wnd);
    const Bitmap caption = ExpectedCaption(data.Skin(), shot.Width(), 1);
    const Bitmap& pic = b.Object().Image;
    const int fw = pic.Width() / b.Object().FrameCount();
    int wrong = 0;
    for (int y = 0; y < pic.Height(); ++y)
        for (int x = 0; x < fw; ++x) {
            Colour want = pic.Pixel((frame - 1) * fw + x, y);
            if (want == kKeyColour)
                want = caption.Pixel(b.Rect.left + x, b.Rect.top + y);
            wrong += shot.Pixel(b.Rect.left + x, b.Rect.top + y) != want;
        }
    return wrong;
}

TEST_F(SkinFrameTest, CaptionButtonsHoverPressReleaseAndLeave) {
    TTestForm* f = Show();
    HWND wnd = f->Handle();
    testsupport::MessageLog log;
    log.Watch(wnd);
    TWinSysButton* maximize = ButtonWithAction(wnd, 1);
    TWinSysButton* minimize = ButtonWithAction(wnd, 2);
    ASSERT_TRUE(maximize && minimize);
    const LPARAM atMax = ScreenPointOf(wnd, maximize->Rect);
    RECT wr;
    GetWindowRect(wnd, &wr);
    SetCursorPos(wr.right + 40, wr.bottom + 40); // wherever an earlier test left it
    EXPECT_EQ(ButtonMismatches(wnd, *maximize, 1, Data()), 0);

    // The skin asks to be told when the mouse leaves; with the real cursor
    // elsewhere that notice would come during a later pump and clear the
    // hover and press states the messages below set up.
    SetCursorPos(short(LOWORD(atMax)), short(HIWORD(atMax)));
    {
        skintest::BitBltCounter blits(wnd);
        SendMessageW(wnd, WM_NCMOUSEMOVE, HTCAPTION, atMax);
        EXPECT_EQ(ButtonMismatches(wnd, *maximize, 3, Data()), 0) << "hover shows frame 3";
        for (const RECT& r : blits.Calls()) {
            RECT inside;
            EXPECT_TRUE(IntersectRect(&inside, &r, &maximize->Rect) && EqualRect(&inside, &r))
                << "a button that changes state is painted alone";
        }
    }
    {
        skintest::BitBltCounter again(wnd);
        SendMessageW(wnd, WM_NCMOUSEMOVE, HTCAPTION, atMax);
        EXPECT_TRUE(again.Calls().empty()) << "hovering the hot button again paints nothing";
    }
    SendMessageW(wnd, WM_NCLBUTTONDOWN, HTCAPTION, atMax);
    EXPECT_EQ(ButtonMismatches(wnd, *maximize, 2, Data()), 0) << "press shows frame 2";

    // Press on minimize, leave it, release elsewhere: nothing happens.
    SendMessageW(wnd, WM_NCLBUTTONDOWN, HTCAPTION, ScreenPointOf(wnd, minimize->Rect));
    const LPARAM away = MAKELPARAM(wr.left + 60, wr.top + 10);
    SendMessageW(wnd, WM_NCMOUSEMOVE, HTCAPTION, away);
    SendMessageW(wnd, WM_NCLBUTTONUP, HTCAPTION, away);
    skintest::PumpFor(100);
    EXPECT_FALSE(IsIconic(wnd));
    EXPECT_EQ(ButtonMismatches(wnd, *minimize, 1, Data()), 0);

    EXPECT_FALSE(PostedCommand(log, SC_MINIMIZE));
    log.Clear();

    // Press and release on maximize: it acts. (Without a window manager the
    // X server does not maximize anything, so the command is what we see.)
    SendMessageW(wnd, WM_NCLBUTTONDOWN, HTCAPTION, atMax);
    SendMessageW(wnd, WM_NCLBUTTONUP, HTCAPTION, atMax);
    skintest::PumpFor(100);
    EXPECT_TRUE(PostedCommand(log, SC_MAXIMIZE));
    const testsupport::ExpectedMessage pressThenCommand[] = {
        testsupport::Sent(WM_NCLBUTTONDOWN, testsupport::kLParam, 0, atMax),
        testsupport::Sent(WM_NCLBUTTONUP, testsupport::kLParam, 0, atMax),
        testsupport::Posted(WM_SYSCOMMAND, testsupport::kWParam, SC_MAXIMIZE),
    };
    EXPECT_TRUE(log.Includes(pressThenCommand)) << "the command follows the release";
}

// An icon of one opaque colour.
HICON SolidIcon(int size, Colour colour) {
    std::vector<uint32_t> bits(static_cast<size_t>(size * size), 0xFF000000u | ToDibPixel(colour));
    std::vector<uint8_t> mask(static_cast<size_t>(size * size / 8), 0); // all opaque
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmMask = CreateBitmap(size, size, 1, 1, mask.data());
    info.hbmColor = CreateBitmap(size, size, 1, 32, bits.data());
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    return icon;
}

// The system-menu button is the window's icon, the small one or else the
// large one brought to the small size, also when it changes later.
TEST_F(SkinFrameTest, SystemMenuButtonShowsTheWindowIcon) {
    struct Case {
        const char* name;
        WPARAM which; // the only icon the window has
        int size;
        Colour colour;
    };
    const Case cases[] = {
        {"small icon", ICON_SMALL, 16, MakeColour(200, 30, 40)},
        {"large icon only", ICON_BIG, 32, MakeColour(20, 60, 210)},
    };
    TTestForm* f = Show();
    HWND wnd = f->Handle();
    const int w = GetSystemMetrics(SM_CXSMICON), h = GetSystemMetrics(SM_CYSMICON);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HICON icon = SolidIcon(c.size, c.colour);
        HICON oldSmall = reinterpret_cast<HICON>(SendMessageW(wnd, WM_SETICON, ICON_SMALL, 0));
        HICON oldBig = reinterpret_cast<HICON>(SendMessageW(wnd, WM_SETICON, ICON_BIG, 0));
        SendMessageW(wnd, WM_SETICON, c.which, reinterpret_cast<LPARAM>(icon));
        if (oldSmall)
            DestroyIcon(oldSmall);
        if (oldBig)
            DestroyIcon(oldBig);
        skintest::PumpFor(150);
        TWinSysButton* sysMenu = ButtonWithAction(wnd, 3);
        ASSERT_TRUE(sysMenu);
        EXPECT_EQ(sysMenu->Rect.right - sysMenu->Rect.left, w);
        EXPECT_EQ(sysMenu->Rect.bottom - sysMenu->Rect.top, h);
        const Bitmap shot = skintest::CaptureWindow(wnd);
        int wrong = 0;
        for (int y = sysMenu->Rect.top; y < sysMenu->Rect.bottom; ++y)
            for (int x = sysMenu->Rect.left; x < sysMenu->Rect.right; ++x)
                wrong += shot.Pixel(x, y) != c.colour;
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(SkinFrameTest, DoubleClicksOnTheCaptionAndTheSystemMenuButton) {
    TTestForm* f = Show();
    HWND wnd = f->Handle();
    testsupport::MessageLog log;
    log.Watch(wnd);
    RECT wr;
    GetWindowRect(wnd, &wr);
    SendMessageW(wnd, WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(wr.left + 150, wr.top + 12));
    skintest::PumpFor(100);
    EXPECT_TRUE(PostedCommand(log, SC_MAXIMIZE)) << "a normal window with a maximize box";
    EXPECT_FALSE(PostedCommand(log, SC_CLOSE));
    const testsupport::ExpectedMessage doubleClickThenCommand[] = {
        testsupport::Sent(WM_NCLBUTTONDBLCLK, testsupport::kWParam, HTCAPTION),
        testsupport::Posted(WM_SYSCOMMAND, testsupport::kWParam, SC_MAXIMIZE),
    };
    EXPECT_TRUE(log.Includes(doubleClickThenCommand));

    TWinSysButton* sysMenu = ButtonWithAction(wnd, 3);
    ASSERT_TRUE(sysMenu);
    SendMessageW(wnd, WM_NCLBUTTONDBLCLK, HTCAPTION, ScreenPointOf(wnd, sysMenu->Rect));
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(wnd); }, 1000)) << "closed";
}

TEST_F(SkinFrameTest, OneCaptionPaintIsOneBitBlt) {
    HWND main = Form1->Handle();
    TWinSkinForm* form = TWinSkinForm::FromWindow(main);
    ASSERT_TRUE(form);
    RECT wr;
    GetWindowRect(main, &wr);
    skintest::BitBltCounter blits(main);
    SendMessageW(main, WM_NCPAINT, 1, 0);
    // The sides run the full height under the caption's corners; what
    // reaches the caption between them is the composed caption alone.
    const RECT inner{form->LeftWidth(), 0, (wr.right - wr.left) - form->RightWidth(),
                     form->TitleHeight()};
    int captionBlits = 0;
    for (const RECT& r : blits.Calls())
        if (RECT overlap; IntersectRect(&overlap, &r, &inner)) {
            ++captionBlits;
            EXPECT_EQ(r.left, 0);
            EXPECT_EQ(r.right, wr.right - wr.left);
            EXPECT_EQ(r.bottom, form->TitleHeight());
        }
    EXPECT_EQ(captionBlits, 1);
}

TEST_F(SkinFrameTest, LongTitleEndsBeforeTheCaptionButtons) {
    HWND main = Form1->Handle();
    Form1->SetCaption(std::wstring(40, L'W') + L" the end of a very long title");
    skintest::PumpFor(200);
    TWinSkinForm* form = TWinSkinForm::FromWindow(main);
    RECT wr;
    GetWindowRect(main, &wr);
    const int limit = (wr.right - wr.left) - Data().Skin().Title->RightWidth; // TextRightClip
    EXPECT_LE(form->TitleTextRect().right, limit);
    for (const auto& b : form->Buttons()) {
        if (b->Visible && b->Rect.left > form->TitleTextRect().left) {
            EXPECT_LE(form->TitleTextRect().right, b->Rect.left);
        }
    }
    EXPECT_EQ(CheckCaption(main, Data(), true).mismatches, 0);
}

// Runs `check` on a dialog of this program while it is shown, then closes it.
std::wstring WhileShown(const std::function<void()>& open,
                        const std::function<std::wstring(HWND)>& check) {
    auto probe = [&] {
        HWND box = GetForegroundWindow();
        for (int i = 0; i < 100 && !(Skinned(box) && IsWindowVisible(box)); ++i) {
            Sleep(30);
            box = GetForegroundWindow();
        }
        // Into the screen's corner: some dialogs open partly off the screen.
        SetWindowPos(box, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Sleep(400);
        return check(box);
    };
    testsupport::DialogAnswerer answer({.button = IDCANCEL, .probe = probe});
    open();
    const auto seen = answer.Stop();
    return seen.empty() ? L"no dialog" : seen.front().probe;
}

// A message box sizes itself while it starts: fitted to the frame, it keeps
// that size, its buttons near the bottom of its client area.
std::wstring SpaceBelowButtons(HWND box) {
    RECT client;
    GetClientRect(box, &client);
    int lowest = 0;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(c, &r);
        MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
        lowest = std::max<int>(lowest, r.bottom);
    }
    const int space = client.bottom - lowest;
    return space >= 0 && space < 40 ? L", space below the buttons fits"
                                    : L", space below the buttons " + std::to_wstring(space);
}

std::wstring Report(HWND wnd, const TSkinData& data) {
    const CaptionCheck c = CheckCaption(wnd, data, true);
    return L"skinned " + std::to_wstring(Skinned(wnd)) + L", mismatches " +
           std::to_wstring(c.mismatches) + L", title " + std::to_wstring(c.titleColourSeen) +
           L", system menu button " + std::to_wstring(c.systemMenuButton);
}

TEST_F(SkinFrameTest, DialogsOfTheProgramAreSkinned) {
    const std::wstring expectBox = L"skinned 1, mismatches 0, title 1, system menu button 0";
    // A message box: Compare Hash with no file name.
    Form1->PageControl1->SetActivePageIndex(3);
    Form1->Edit4->SetText(L"");
    Form1->Edit7->SetText(L"0123");
    EXPECT_EQ(WhileShown([] { Form1->BitBtn7Click(Form1->BitBtn7); },
                         [&](HWND w) { return Report(w, Data()) + SpaceBelowButtons(w); }),
              expectBox + L", space below the buttons fits");
    // The file-open dialog of File Hash "...", the save dialog of Save
    // Report and the folder browser of Folder Scan "...".
    EXPECT_EQ(WhileShown([] { Form1->BitBtn2Click(Form1->BitBtn2); },
                         [&](HWND w) { return Report(w, Data()); }),
              expectBox);
    Form1->Memo1->SetText(L"results to save");
    EXPECT_EQ(WhileShown([] { Form1->BitBtn1Click(Form1->BitBtn1); },
                         [&](HWND w) { return Report(w, Data()); }),
              expectBox);
    EXPECT_EQ(WhileShown([] { Form1->BitBtn5Click(Form1->BitBtn5); },
                         [&](HWND w) { return Report(w, Data()); }),
              expectBox);
}

std::wstring aboutReport;

void CALLBACK InspectAbout(HWND, UINT, UINT_PTR id, DWORD) {
    HWND about = Form2->Handle();
    if (!Skinned(about) || !IsWindowVisible(about))
        return; // not yet: the next tick looks again
    KillTimer(nullptr, id);
    skintest::PumpFor(300);
    aboutReport = Report(about, *Form1->SkinData1);
    Form2->Close();
}

TEST_F(SkinFrameTest, AboutWindowIsSkinned) {
    Application->CreateForm(Form2);
    aboutReport = L"not shown";
    SetTimer(nullptr, 0, 100, &InspectAbout);
    Form1->Info1Click(Form1->Info1);
    // A single border without minimize and maximize boxes: the system menu
    // button shows, as on the main window.
    EXPECT_EQ(aboutReport, L"skinned 1, mismatches 0, title 1, system menu button 1");
    delete Form2;
}

} // namespace

namespace {

struct SystemMenuSeen {
    bool skinned = false;
    std::vector<std::pair<UINT, int>> glyphs; // command and glyph of each entry
    bool closeEnabled = false, maximizeEnabled = true;
} systemMenuSeen;

void CALLBACK InspectSystemMenu(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    HWND popup = FindWindowW(L"#32768", nullptr);
    systemMenuSeen.skinned = popup && SendMessageW(popup, 0x3523, 0, 0) == 1;
    if (TSystemMenuPopup* menu = TSystemMenuPopup::Current())
        for (const TSkinMenuEntry& e : menu->Entries()) {
            systemMenuSeen.glyphs.emplace_back(e.Command & 0xFFF0, e.Glyph);
            if ((e.Command & 0xFFF0) == SC_CLOSE)
                systemMenuSeen.closeEnabled = e.Enabled;
            if ((e.Command & 0xFFF0) == SC_MAXIMIZE)
                systemMenuSeen.maximizeEnabled = e.Enabled;
        }
    EndMenu();
}

TEST_F(SkinFrameTest, RightClickOnTheCaptionShowsTheSkinnedSystemMenu) {
    HWND main = Form1->Handle();
    systemMenuSeen = SystemMenuSeen{};
    RECT wr;
    GetWindowRect(main, &wr);
    SetTimer(nullptr, 0, 300, &InspectSystemMenu);
    SendMessageW(main, WM_NCRBUTTONDOWN, HTCAPTION, MAKELPARAM(wr.left + 200, wr.top + 10));
    EXPECT_TRUE(systemMenuSeen.skinned);
    const std::pair<UINT, int> close{SC_CLOSE, 3};
    EXPECT_NE(std::find(systemMenuSeen.glyphs.begin(), systemMenuSeen.glyphs.end(), close),
              systemMenuSeen.glyphs.end());
    EXPECT_TRUE(systemMenuSeen.closeEnabled);
    EXPECT_FALSE(systemMenuSeen.maximizeEnabled) << "the main window has no maximize box";
}

struct OfferedCommands {
    bool size, move, minimize, maximize, restore, close;
    bool operator==(const OfferedCommands&) const = default;
};
OfferedCommands offeredSeen;

void CALLBACK InspectOffered(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (TSystemMenuPopup* menu = TSystemMenuPopup::Current())
        for (const TSkinMenuEntry& e : menu->Entries())
            switch (e.Command & 0xFFF0) {
            case SC_SIZE:
                offeredSeen.size = e.Enabled;
                break;
            case SC_MOVE:
                offeredSeen.move = e.Enabled;
                break;
            case SC_MINIMIZE:
                offeredSeen.minimize = e.Enabled;
                break;
            case SC_MAXIMIZE:
                offeredSeen.maximize = e.Enabled;
                break;
            case SC_RESTORE:
                offeredSeen.restore = e.Enabled;
                break;
            case SC_CLOSE:
                offeredSeen.close = e.Enabled;
                break;
            default:
                break;
            }
    EndMenu();
}

std::ostream& operator<<(std::ostream& out, const OfferedCommands& c) {
    return out << "size " << c.size << ", move " << c.move << ", minimize " << c.minimize
               << ", maximize " << c.maximize << ", restore " << c.restore << ", close " << c.close;
}

// The skinned system menu greys what the platform's own menu greys for the
// window: a window of fixed size offers no Size, one without a box not its
// command, a normal window no Restore.
TEST_F(SkinFrameTest, SystemMenuGreysWhatThePlatformGreys) {
    struct Case {
        const char* name;
        TFormBorderStyle border; // bsNone: the main window itself
        bool boxes;
        OfferedCommands want;
    };
    const Case cases[] = {
        {"main window: fixed, no boxes", bsNone, false, {false, true, false, false, false, true}},
        {"fixed with boxes", bsSingle, true, {false, true, true, false, false, true}},
        {"sizeable with boxes", bsSizeable, true, {true, true, true, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND wnd = Form1->Handle();
        if (c.border != bsNone) {
            auto* f = new TTestForm(Application);
            forms_.push_back(f);
            f->BorderStyle = c.border;
            f->BorderIconMinimize = c.boxes;
            f->BorderIconMaximize = c.boxes && c.border == bsSizeable;
            f->Show();
            SetActiveWindow(f->Handle());
            ASSERT_TRUE(WaitFor([&] { return Skinned(f->Handle()); }));
            wnd = f->Handle();
        }
        skintest::PumpFor(600); // clear of the double-click time of the last menu
        offeredSeen = OfferedCommands{!c.want.size,     !c.want.move,    !c.want.minimize,
                                      !c.want.maximize, !c.want.restore, !c.want.close};
        RECT wr;
        GetWindowRect(wnd, &wr);
        SetTimer(nullptr, 0, 300, &InspectOffered);
        SendMessageW(wnd, WM_NCRBUTTONDOWN, HTCAPTION, MAKELPARAM(wr.left + 100, wr.top + 10));
        EXPECT_EQ(offeredSeen, c.want);
    }
}

// What the system menu's loop left in memory blocks of a form skin's size
// that were handed out while it ran: a form skin freed meanwhile is likely
// among them, so a write through it shows.
struct AfterTheLoop {
    std::vector<std::unique_ptr<unsigned char[]>> blocks;
    bool skinGone = false;
} afterTheLoop;
constexpr unsigned char kUntouched = 0x5A;

void CALLBACK FillFreedAndCloseTheMenu(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    afterTheLoop.skinGone = TWinSkinForm::FromWindow(Form1->Handle()) == nullptr;
    for (int i = 0; i < 64; ++i) {
        auto block = std::make_unique<unsigned char[]>(sizeof(TWinSkinForm));
        std::fill_n(block.get(), sizeof(TWinSkinForm), kUntouched);
        afterTheLoop.blocks.push_back(std::move(block));
    }
    EndMenu();
}

void CALLBACK SkinOffWhileTheMenuIsOpen(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    Form1->SkinData1->SetActive(false); // carried out 250 ms later, inside the loop
    SetTimer(nullptr, 0, 700, &FillFreedAndCloseTheMenu);
}

// The skin taken away while its system menu is open: the menu's loop ends
// without touching the form skin that is gone.
TEST_F(SkinFrameTest, SkinTakenAwayWhileItsSystemMenuIsOpen) {
    HWND main = Form1->Handle();
    skintest::PumpFor(600);
    afterTheLoop = AfterTheLoop{};
    RECT wr;
    GetWindowRect(main, &wr);
    SetTimer(nullptr, 0, 200, &SkinOffWhileTheMenuIsOpen);
    SendMessageW(main, WM_NCRBUTTONDOWN, HTCAPTION, MAKELPARAM(wr.left + 200, wr.top + 10));
    ASSERT_TRUE(afterTheLoop.skinGone) << "the skin went while the menu was open";
    int written = 0;
    for (const auto& block : afterTheLoop.blocks)
        written += std::count_if(block.get(), block.get() + sizeof(TWinSkinForm),
                                 [](unsigned char b) { return b != kUntouched; }) > 0;
    EXPECT_EQ(written, 0) << "memory of the freed form skin was written";
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_FALSE(Skinned(main));
}

TEST_F(SkinFrameTest, HoveredCaptionButtonShowsItsHintAfterTwiceTheHintPause) {
    Application->HintPause = 100;
    HWND main = Form1->Handle();
    TWinSysButton* close = ButtonWithAction(main, 0);
    ASSERT_TRUE(close);
    RECT wr;
    GetWindowRect(main, &wr);
    const POINT at{wr.left + (close->Rect.left + close->Rect.right) / 2,
                   wr.top + (close->Rect.top + close->Rect.bottom) / 2};
    SetCursorPos(at.x, at.y);
    SendMessageW(main, WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(WaitFor([&] { return Data().HintShowing(); }, 2000));
    Application->HintPause = 500;
}

// A hint that came and went on one button must come again on the next one
// the mouse reaches, however it got there.
TEST_F(SkinFrameTest, HintComesAgainOnTheNextButtonAfterTheMouseMovedOn) {
    struct Path {
        const char* name;
        bool alongTheCaption; // through a stretch of caption without buttons
    };
    const Path paths[] = {{"along the caption", true}, {"straight to the neighbour", false}};
    Application->HintPause = 100;
    Application->HintHidePause = 300;
    TTestForm* f = Show();
    HWND wnd = f->Handle();
    TWinSysButton* close = ButtonWithAction(wnd, 0);
    TWinSysButton* maximize = ButtonWithAction(wnd, 1);
    ASSERT_TRUE(close && maximize);
    RECT wr;
    GetWindowRect(wnd, &wr);
    auto moveTo = [&](LPARAM at) {
        SetCursorPos(short(LOWORD(at)), short(HIWORD(at)));
        SendMessageW(wnd, WM_NCMOUSEMOVE, HTCAPTION, at);
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        moveTo(ScreenPointOf(wnd, close->Rect));
        ASSERT_TRUE(WaitFor([&] { return Data().HintShowing(); }, 2000));
        ASSERT_TRUE(WaitFor([&] { return !Data().HintShowing(); }, 2000)) << "hide pause";
        if (path.alongTheCaption)
            moveTo(MAKELPARAM(wr.left + 60, wr.top + 10));
        moveTo(ScreenPointOf(wnd, maximize->Rect));
        EXPECT_TRUE(WaitFor([&] { return Data().HintShowing(); }, 2000));
        moveTo(MAKELPARAM(wr.left + 60, wr.top + 10));
        skintest::PumpFor(300);
    }
    Application->HintPause = 500;
    Application->HintHidePause = 2500;
}

// Refreshing the skin (a new skin, a new scale) fits the frame again: the
// fitting's frame change must meet the skin's frame, or the window keeps
// its size while its client area grows into the platform's thinner frame.
TEST_F(SkinFrameTest, RefreshKeepsTheClientAreaAndTheSkinnedFrame) {
    HWND main = Form1->Handle();
    RECT wr0, cr0;
    GetWindowRect(main, &wr0);
    GetClientRect(main, &cr0);
    Data().ApplySkin();
    skintest::PumpFor(600); // the refresh is posted
    RECT wr, cr;
    GetWindowRect(main, &wr);
    GetClientRect(main, &cr);
    EXPECT_EQ(cr.right, cr0.right);
    EXPECT_EQ(cr.bottom, cr0.bottom);
    EXPECT_EQ(wr.right - wr.left, wr0.right - wr0.left);
    EXPECT_EQ(wr.bottom - wr.top, wr0.bottom - wr0.top);
    EXPECT_EQ(CheckCaption(main, Data(), true).mismatches, 0);
}

} // namespace
