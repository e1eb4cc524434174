// Page controls drawn from the skin: the pane and the pages against the
// skin's pane picture and face colour, tabs on every side of the pages drawn
// from the turned tab picture, and closable tabs (tag 7777) that ask the form
// before a page goes. Also the right-to-left combo box, whose button the
// mirrored pictures draw on the left.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <vector>

#include "ControlSkinTestUtil.h"
#include "skin/data/BitmapOps.h"
#include "skin/paint/WinSubClassKinds.h"
#include "skin/rules/TabTurn.h"
#include "ui/Application.h"
#include "ui/ComCtrls.h"

using namespace skinctl;

namespace {

RECT ItemRect(HWND tabs, int index) {
    RECT r{};
    EXPECT_TRUE(SendMessageW(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)));
    return r;
}

RECT DisplayArea(HWND tabs) {
    RECT r;
    GetClientRect(tabs, &r);
    SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    return r;
}

// A shown form with one page control of three pages, skinned by the program.
class PagesForm {
  public:
    explicit PagesForm(TTabPosition position, long tag = 0) {
        testsupport::MainWindow(); // the skin and its manager
        form_ = new TForm(Application);
        form_->SetBounds(60, 60, 420, 300);
        pages_ = new TPageControl(form_);
        pages_->Tag = tag;
        pages_->TabPosition = position;
        pages_->SetParent(form_);
        pages_->SetBounds(8, 8, 380, 230);
        for (const wchar_t* text : {L"Alpha", L"Beta", L"Gamma"}) {
            auto* sheet = new TTabSheet(form_);
            sheet->SetCaption(text);
            sheet->SetPageControl(pages_);
        }
    }
    ~PagesForm() {
        delete form_;
        testsupport::PumpMessages();
    }
    PagesForm(const PagesForm&) = delete;
    PagesForm& operator=(const PagesForm&) = delete;
    TForm* Form() const { return form_; }
    TPageControl* Pages() const { return pages_; }
    const TSkinTab* Show() {
        form_->Show();
        TWinSkinForm* fs = FormSkinOf(form_);
        EXPECT_TRUE(fs);
        Settle(form_->Handle());
        return fs ? dynamic_cast<const TSkinTab*>(SkinOf(fs, pages_)) : nullptr;
    }

  private:
    TForm* form_;
    TPageControl* pages_;
};

} // namespace

TEST(PageControlSkin, PaneIsThePanePictureAndThePagesTheFaceColour) {
    TForm1& main = testsupport::MainWindow();
    SetForegroundWindow(main.Handle());
    ASSERT_TRUE(FormSkinOf(&main));
    main.PageControl1->SetActivePageIndex(0);
    Settle(main.Handle());
    const TDataSkinObject& pane = *Objects().TabPane;
    ASSERT_NE(Objects().Tabs->Style, 0) << "the program's skin draws the pane";
    HWND tabs = main.PageControl1->Handle();
    RECT area = DisplayArea(tabs);
    InflateRect(&area, 4, 4);
    const int w = area.right - area.left, h = area.bottom - area.top;
    const Bitmap got = CopyRect(PaintMessage(tabs), {area.left, area.top, area.right, area.bottom});
    const Bitmap want = RenderSkinObject(pane, w, h, 1);
    // Left, right and bottom edges; the top edge carries the tabs.
    int compared = 0;
    const int diff = Differences(got, want, [&](int x, int y) {
        const bool edge = y >= 8 && (x < pane.LeftWidth || x >= w - pane.RightWidth ||
                                     y >= h - pane.BottomHeight);
        compared += edge;
        return edge;
    });
    EXPECT_EQ(diff, 0);
    EXPECT_GT(compared, 200);

    // The page inside is the face colour through and through.
    const Colour face = Data().SkinColour(kSkinButtonFace);
    HWND sheet = main.TabSheet1->Handle();
    RECT client;
    GetClientRect(sheet, &client);
    DibSection dib(client.right, client.bottom);
    SendMessageW(sheet, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dib.DC()), 0);
    GdiFlush();
    const Bitmap page = dib.ToBitmap();
    ASSERT_FALSE(page.Empty());
    EXPECT_EQ(
        Differences(page, Bitmap(page.Width(), page.Height(), face), [](int, int) { return true; }),
        0);
}

TEST(PageControlSkin, TabsOnEverySideAreTheTabPictureTurnedToThePage) {
    const TDataSkinBorder& t = *Objects().Tabs;
    const Margins m{t.LeftWidth, t.TopHeight, t.RightWidth, t.BottomHeight};
    struct Case {
        TTabPosition position;
        int turn; // as TabTurn numbers the sides
    } cases[] = {{TTabPosition::Top, tpTop},
                 {TTabPosition::Bottom, tpBottom},
                 {TTabPosition::Left, tpLeft},
                 {TTabPosition::Right, tpRight}};
    for (const Case& c : cases) {
        PagesForm fixture(c.position);
        const TSkinTab* skin = fixture.Show();
        ASSERT_TRUE(skin);
        EXPECT_EQ(skin->Position(), c.turn);
        fixture.Pages()->SetActivePageIndex(2);
        fixture.Form()->SetFocus(); // no focus rectangle on the chosen tab
        HWND tabs = fixture.Pages()->Handle();
        const RECT area = DisplayArea(tabs);
        const Bitmap shot = PaintMessage(tabs);
        // The chosen tab is drawn larger, over its neighbours: compare the
        // first tab, which does not touch it, and the chosen one.
        for (int index : {0, 2}) {
            RECT r = ItemRect(tabs, index);
            // The tabs stand beside the pages on their side.
            switch (c.turn) {
            case tpTop:
                EXPECT_LE(r.bottom, area.top + 2);
                break;
            case tpBottom:
                EXPECT_GE(r.top, area.bottom - 2);
                break;
            case tpLeft:
                EXPECT_LE(r.right, area.left + 2);
                break;
            default:
                EXPECT_GE(r.left, area.right - 2);
                break;
            }
            const POINT toPage[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
            OffsetRect(&r, toPage[c.turn].x, toPage[c.turn].y);
            const int w = r.right - r.left, h = r.bottom - r.top;
            const bool sideways = c.turn == tpLeft || c.turn == tpRight;
            // The upright tab, drawn as long and as deep as this one, then turned.
            Bitmap want = RenderNineSlice(sideways ? h : w, sideways ? w : h, t.Image, m, false,
                                          false, t.Frame, index == 2 ? 2 : 1);
            if (c.turn == tpBottom)
                Flip(want);
            else if (c.turn == tpLeft)
                want = RotateCounterClockwise(want);
            else if (c.turn == tpRight)
                want = RotateClockwise(want);
            const Bitmap got = CopyRect(shot, {r.left, r.top, r.right, r.bottom});
            // The corners are copied as they are; edges and middle are
            // stretched, where turning before or after may round one row apart.
            const Margins e = TurnTabMargins(m, c.turn);
            int compared = 0;
            const int diff = Differences(got, want, [&](int x, int y) {
                const bool corner =
                    (x < e.left || x >= w - e.right) && (y < e.top || y >= h - e.bottom);
                const bool used = corner && want.Pixel(x, y) != kKeyColour;
                compared += used;
                return used;
            });
            EXPECT_EQ(diff, 0) << "side " << c.turn << " tab " << index;

            EXPECT_GT(compared, 12) << "side " << c.turn << " tab " << index;
        }
        // A click on a tab still turns the page.
        const RECT second = ItemRect(tabs, 1);
        const LPARAM at =
            MAKELPARAM((second.left + second.right) / 2, (second.top + second.bottom) / 2);
        SendMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(tabs, WM_LBUTTONUP, 0, at);
        WaitFor([&] { return fixture.Pages()->ActivePageIndex() == 1; }, 1000);
        EXPECT_EQ(fixture.Pages()->ActivePageIndex(), 1) << "side " << c.turn;
    }
}

TEST(PageControlSkin, Tag7777TabsHaveCloseButtonsThatAskTheFormFirst) {
    PagesForm fixture(TTabPosition::Top, 7777);
    struct Asked {
        WPARAM tabs;
        LPARAM index;
    };
    std::vector<Asked> asked;
    LRESULT answer = 1;
    TWndMethod saved = fixture.Form()->WindowProc;
    fixture.Form()->WindowProc = [&, saved](TMessage& msg) {
        if (msg.Msg == WM_SKIN_TABCLOSE) {
            asked.push_back({msg.WParam, msg.LParam});
            msg.Result = answer;
            return;
        }
        saved(msg);
    };
    const TSkinTab* skin = fixture.Show();
    ASSERT_TRUE(skin);
    ASSERT_TRUE(skin->Closable());
    TPageControl* pages = fixture.Pages();
    HWND tabs = pages->Handle();
    PaintMessage(tabs);
    auto buttons = skin->CloseButtons();
    ASSERT_EQ(buttons.size(), 3u);

    // Each cross is drawn in the tab text colour inside its tab.
    const Bitmap shot = PaintMessage(tabs);
    const Colour cross = Objects().Tabs->NormalColour2;
    for (auto& [index, r] : buttons) {
        RECT tab = ItemRect(tabs, index);
        OffsetRect(&tab, 0, 1);
        RECT inside;
        EXPECT_TRUE(IntersectRect(&inside, &tab, &r) && EqualRect(&inside, &r)) << index;
        EXPECT_EQ(shot.Pixel(r.left + 4, r.top + 4), cross) << "middle of cross " << index;
    }
    auto press = [&](int index) {
        PaintMessage(tabs); // the crosses are where the last paint put them
        for (auto& [i, r] : skin->CloseButtons())
            if (i == index) {
                const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                SendMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
                SendMessageW(tabs, WM_LBUTTONUP, 0, at);
                return;
            }
        ADD_FAILURE() << "no close button on tab " << index;
    };

    // The form keeps the page by answering other than 0.
    pages->SetActivePageIndex(0);
    press(1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].tabs, reinterpret_cast<WPARAM>(tabs));
    EXPECT_EQ(asked[0].index, 1);
    EXPECT_EQ(pages->PageCount(), 3);
    EXPECT_EQ(pages->ActivePageIndex(), 0) << "the press on the cross does not choose the tab";

    // Answered 0, the page goes; the pages after it move up.
    answer = 0;
    press(1);
    ASSERT_EQ(asked.size(), 2u);
    ASSERT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(pages->Pages(1)->Caption(), L"Gamma");
    EXPECT_EQ(pages->ActivePageIndex(), 0);

    // Closing the page on show puts the next one in its place, shown.
    press(0);
    ASSERT_EQ(pages->PageCount(), 1);
    EXPECT_EQ(pages->ActivePageIndex(), 0);
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(IsWindowVisible(pages->Pages(0)->Handle()));
    PaintMessage(tabs);
    EXPECT_EQ(skin->CloseButtons().size(), 1u);

    // A page control without the tag has no close buttons.
    PagesForm plain(TTabPosition::Top);
    const TSkinTab* plainSkin = plain.Show();
    ASSERT_TRUE(plainSkin);
    PaintMessage(plain.Pages()->Handle());
    EXPECT_FALSE(plainSkin->Closable());
    EXPECT_TRUE(plainSkin->CloseButtons().empty());
}

TEST(ComboSkin, RightToLeftComboHasItsButtonOnTheLeftFromTheMirroredPictures) {
    HWND host = CreateWindowExW(0, L"#32770", L"Combo", WS_POPUP | WS_VISIBLE, 40, 40, 300, 120,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    const TDataSkinObject& mirrored = *Objects().SunkEdge;
    const TDataSkinBorder& upright = *Objects().ComboButton;
    ASSERT_EQ(upright.Style, 2) << "the combined combo picture";
    struct Case {
        DWORD exStyle;
        const TDataSkinObject* picture;
        bool buttonLeft;
    } cases[] = {{WS_EX_LAYOUTRTL, &mirrored, true}, {0, &upright, false}};
    for (const Case& c : cases) {
        HWND cb =
            CreateWindowExW(c.exStyle, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 10,
                            10, 160, 200, host, nullptr, GetModuleHandleW(nullptr), nullptr);
        SendMessageW(cb, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
        SendMessageW(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"one"));
        SendMessageW(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"two"));
        TSkinComBox skin;
        skin.InitWindow(cb, &Data(), nullptr);
        RECT wr;
        GetWindowRect(cb, &wr);
        const int w = wr.right - wr.left, h = wr.bottom - wr.top;
        // Where the platform put its button, on the screen.
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetComboBoxInfo(cb, &info));
        RECT button = info.rcButton;
        MapWindowPoints(cb, nullptr, reinterpret_cast<POINT*>(&button), 2);
        const int middle =
            (std::min(button.left, button.right) + std::max(button.left, button.right)) / 2;
        EXPECT_EQ(middle < (wr.left + wr.right) / 2, c.buttonLeft) << "platform button";

        const Bitmap want = RenderSkinObject(*c.picture, w, h, 1);
        const Bitmap shot = PaintMessage(cb);
        int compared = 0;
        EXPECT_EQ(Differences(shot, want,
                              [&](int x, int y) {
                                  const bool used = want.Pixel(x, y) != kKeyColour;
                                  compared += used;
                                  return used;
                              }),
                  0)
            << "right to left " << (c.exStyle != 0);
        EXPECT_GT(compared, 100);
        // The two pictures differ, or the comparison would tell nothing.
        EXPECT_FALSE(RenderSkinObject(mirrored, w, h, 1) == RenderSkinObject(upright, w, h, 1));

        // A click on the button drops the list down, as without the skin.
        const LPARAM at = MAKELPARAM((info.rcButton.left + info.rcButton.right) / 2,
                                     (info.rcButton.top + info.rcButton.bottom) / 2);
        SendMessageW(cb, WM_LBUTTONDOWN, MK_LBUTTON, at);
        EXPECT_TRUE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0))
            << "right to left " << (c.exStyle != 0);
        SendMessageW(cb, WM_LBUTTONUP, 0, at);
        SendMessageW(cb, CB_SHOWDROPDOWN, FALSE, 0);
        testsupport::PumpMessages();
        DestroyWindow(cb);
    }
    DestroyWindow(host);
}
