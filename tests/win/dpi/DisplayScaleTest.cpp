// The main window at the display scale of the session (the program runs
// once at each of 96, 120, 144 and 192 DPI): layout, fonts, texts that fit,
// the skinned caption and region, and a move to a monitor of another scale.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SkinTestUtil.h"
#include "WinTestSupport.h"
#include "app/Unit1.h"
#include "app/uAbout.h"
#include "pages/CompareVerdict.h"
#include "skin/data/NineSlice.h"
#include "skin/data/SkinScale.h"
#include "skin/paint/WinSkinForm.h"
#include "skin/win32/SkinManage.h"
#include "skin/win32/WinSkinData.h"
#include "ui/ComCtrls.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"

using namespace skin;
using skintest::Skinned;
using skintest::WaitFor;

namespace {

struct Placed {
    const wchar_t* name;
    int left, top, width, height; // width 0: sized to its text
};

// The window's controls at 96 DPI, in their parents' coordinates.
const Placed Layout[] = {
    {L"Bevel1", 0, 0, 577, 2},        {L"PageControl1", 8, 32, 561, 265},
    {L"StatusBar1", 0, 306, 579, 19}, {L"Label1", 8, 24, 0, 0},
    {L"Edit1", 8, 40, 393, 25},       {L"BitBtn2", 408, 40, 25, 25},
    {L"Memo1", 8, 72, 537, 153},      {L"BitBtn1", 440, 8, 105, 25},
    {L"BitBtn12", 440, 40, 105, 25},  {L"Label5", 240, 24, 0, 0},
    {L"Edit6", 240, 40, 81, 25},      {L"BitBtn11", 328, 40, 105, 25},
    {L"Memo2", 8, 72, 537, 137},      {L"Label15", 8, 216, 0, 0},
    {L"BitBtn4", 304, 40, 129, 25},   {L"Edit2", 8, 96, 289, 25},
    {L"BitBtn7", 344, 96, 89, 25},    {L"Image1", 32, 152, 49, 49},
    {L"Label11", 104, 164, 131, 25},  {L"BitBtn10", 376, 96, 89, 25},
    {L"CheckBox5", 8, 56, 337, 17},   {L"CheckBox3", 8, 128, 337, 17},
    {L"cb", 9, 192, 160, 21},         {L"AlsoSha512Box", 360, 72, 185, 17},
};
constexpr int kClientWidth = 579, kClientHeight = 325, kTabHeight = 21;
constexpr int kSlack = 2; // rounding of positions and sizes scaled one by one

int Scaled(int value, int dpi) {
    return MulDiv(value, dpi, 96);
}

RECT RectIn(HWND wnd, HWND parent) {
    RECT r;
    GetWindowRect(wnd, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::string Name(const TControl* c) {
    return std::string(c->Name().begin(), c->Name().end());
}

int IconWidth(HICON icon) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info))
        return 0;
    BITMAP bm{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bm), &bm);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bm.bmWidth;
}

// Every control's window and the page control's tabs against the table,
// scaled to `dpi`.
void ExpectLayoutAt(int dpi) {
    RECT client;
    GetClientRect(Form1->Handle(), &client);
    EXPECT_NEAR(client.right, Scaled(kClientWidth, dpi), kSlack);
    EXPECT_NEAR(client.bottom, Scaled(kClientHeight, dpi), kSlack);
    for (const Placed& p : Layout) {
        SCOPED_TRACE(p.name);
        auto* control = dynamic_cast<TWinControl*>(Form1->FindComponent(p.name));
        ASSERT_NE(control, nullptr);
        const RECT r = RectIn(control->Handle(), control->Parent()->Handle());
        EXPECT_NEAR(r.left, Scaled(p.left, dpi), kSlack);
        EXPECT_NEAR(r.top, Scaled(p.top, dpi), kSlack);
        if (p.width == 0)
            continue;
        EXPECT_NEAR(r.right - r.left, Scaled(p.width, dpi), kSlack);
        if (std::wstring(p.name) != L"cb") { // a combo box's height follows its font
            EXPECT_NEAR(r.bottom - r.top, Scaled(p.height, dpi), kSlack);
        }
    }
    RECT tab{};
    SendMessageW(Form1->PageControl1->Handle(), TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab));
    EXPECT_NEAR(tab.bottom - tab.top, Scaled(kTabHeight, dpi), kSlack);
    // The pages fill the page control's display area.
    const RECT page = RectIn(Form1->TabSheet1->Handle(), Form1->PageControl1->Handle());
    EXPECT_GT(page.top, tab.bottom - 1);
    EXPECT_NEAR(page.right - page.left, Scaled(561, dpi) - (page.left * 2), kSlack + 2);
    EXPECT_EQ(Form1->StatusBar1->PanelWidth(0), Scaled(200, dpi));
    // The verdict pictures are loaded for the scale and again at a change.
    Form1->Image1->SetIconResource(VerdictIconName(VerdictIcon::tick), 48);
    EXPECT_EQ(IconWidth(Form1->Image1->Icon()), Scaled(48, dpi));
    const LRESULT margins = SendMessageW(Form1->Memo1->Handle(), EM_GETMARGINS, 0, 0);
    EXPECT_NEAR(LOWORD(margins), Scaled(2, dpi), 1);
    // From one scale to another a height may round once more.
    EXPECT_NEAR(Form1->Label11->Font().Height(), Scaled(-21, dpi), 1);
    EXPECT_NEAR(Form1->Edit1->Font().Height(), Scaled(-11, dpi), 1);
}

// The caption as the skin draws it at `dpi`: the stored "Top" part scaled,
// then nine-sliced to the width.
Bitmap ExpectedCaption(const TSkinData& data, int dpi, int width) {
    const TSkinObjects scaled = ScaledSkinObjects(data.UnscaledSkin(), dpi);
    const TDataSkinBorder& top = *scaled.Top;
    return RenderNineSlice(width, top.Image.Height() / top.FrameCount(), top.Image,
                           {top.LeftWidth, top.TopHeight, top.RightWidth, top.BottomHeight}, true,
                           top.Tile != 1, top.FrameCount(), 1);
}

// Caption pixels outside the title text and the buttons that differ from
// the stored "Top" part scaled to `dpi`; -1 without a form skin.
int CaptionMismatches(HWND wnd, const TSkinData& data, int dpi) {
    const TSkinObjects scaled = ScaledSkinObjects(data.UnscaledSkin(), dpi);
    return skintest::CaptionMismatches(wnd, *scaled.Top, 1);
}

class DisplayScaleTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        Application->CreateForm(Form1);
        Form1->Show();
        SetActiveWindow(Form1->Handle());
        ASSERT_TRUE(WaitFor([] { return Skinned(Form1->Handle()); }));
        skintest::PumpFor(300);
        dpi_ = ui::WindowDpi(Form1->Handle());
    }
    static void TearDownTestSuite() {
        delete Form1;
        TSkinManage::DestroyInstance();
        testsupport::PumpMessages();
    }
    static TSkinData& Data() { return *Form1->SkinData1; }
    static int dpi_;
};
int DisplayScaleTest::dpi_ = 96;

TEST_F(DisplayScaleTest, WindowAndControlsFollowTheScale) {
    std::printf("session at %d DPI\n", dpi_);
    EXPECT_EQ(Form1->Dpi(), dpi_);
    EXPECT_EQ(Data().Dpi(), dpi_);
    ExpectLayoutAt(dpi_);
}

// The text in `font`, or in the same font at 96 DPI when `fromDpi` is given.
SIZE TextSize(HDC dc, HFONT font, const std::wstring& text, int fromDpi) {
    LOGFONTW lf{};
    GetObjectW(font, sizeof(lf), &lf);
    if (fromDpi)
        lf.lfHeight = MulDiv(lf.lfHeight, 96, fromDpi);
    const HFONT made = CreateFontIndirectW(&lf);
    const HGDIOBJ old = SelectObject(dc, made);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    DeleteObject(made);
    return size;
}

// Each text measured in its control's font against the room the control
// gives it; the number of texts checked.
int ExpectTextsFit(TWinControl* root, int dpi_) {
    const HDC dc = GetDC(nullptr);
    std::vector<TWinControl*> all;
    std::vector<TWinControl*> todo{root};
    while (!todo.empty()) {
        TWinControl* c = todo.back();
        todo.pop_back();
        all.push_back(c);
        for (TControl* child : c->Controls())
            if (auto* w = dynamic_cast<TWinControl*>(child))
                todo.push_back(w);
    }
    int checked = 0;
    for (TWinControl* c : all) {
        // Buttons and boxes need room for their frame and glyph.
        int frame = 0;
        if (dynamic_cast<TButton*>(c) || dynamic_cast<TEdit*>(c) || dynamic_cast<TComboBox*>(c))
            frame = Scaled(6, dpi_);
        else if (dynamic_cast<TCheckBox*>(c))
            frame = Scaled(17, dpi_);
        else if (!dynamic_cast<TLabel*>(c))
            continue;
        if (dynamic_cast<TComboBox*>(c))
            frame += GetSystemMetrics(SM_CXVSCROLL);
        std::wstring text = c->Text();
        std::erase(text, L'&');
        if (text.empty())
            continue;
        SCOPED_TRACE(c->Name());
        const RECT r = RectIn(c->Handle(), GetParent(c->Handle()));
        const SIZE size = TextSize(dc, c->Font().Handle(), text, 0);
        // A text that overflows at 96 DPI already (a fixed label whose font
        // the system draws wider than designed) may not overflow more.
        const SIZE at96 = TextSize(dc, c->Font().Handle(), text, dpi_);
        const int room = r.right - r.left, room96 = MulDiv(room, 96, dpi_);
        if (at96.cx + MulDiv(frame, 96, dpi_) <= room96) {
            EXPECT_LE(size.cx + frame, room) << "text " << size.cx << " + " << frame;
        } else {
            EXPECT_LE(MulDiv(size.cx, 96, dpi_), at96.cx + 2) << "wider than at 96 DPI";
        }
        EXPECT_LE(size.cy, r.bottom - r.top);
        if (auto* label = dynamic_cast<TLabel*>(c); label && label->AutoSize) {
            // Sized to its text in the scaled font (plus a character's
            // room), not to a scaled guess.
            const HGDIOBJ old = SelectObject(dc, c->Font().Handle());
            TEXTMETRICW tm{};
            GetTextMetricsW(dc, &tm);
            SelectObject(dc, old);
            EXPECT_LE(room, size.cx + tm.tmAveCharWidth + 1);
            EXPECT_LE(r.bottom - r.top, size.cy + 1);
        }
        ++checked;
    }
    ReleaseDC(nullptr, dc);
    return checked;
}

TEST_F(DisplayScaleTest, EveryTextFitsItsControl) {
    EXPECT_GT(ExpectTextsFit(Form1, dpi_), 20);
}

// Rounding never makes neighbours overlap more than designed: a label over
// the box below it would hide the top of the box's text.
TEST_F(DisplayScaleTest, VisibleNeighboursDoNotOverlap) {
    std::vector<TWinControl*> parents{Form1};
    for (size_t i = 0; i < parents.size(); ++i) {
        std::vector<TWinControl*> shown;
        for (TControl* child : parents[i]->Controls())
            if (auto* w = dynamic_cast<TWinControl*>(child)) {
                parents.push_back(w);
                if (w->Visible() && !dynamic_cast<TTabSheet*>(w))
                    shown.push_back(w);
            }
        for (size_t a = 0; a < shown.size(); ++a)
            for (size_t b = a + 1; b < shown.size(); ++b) {
                const RECT ra = RectIn(shown[a]->Handle(), parents[i]->Handle());
                const RECT rb = RectIn(shown[b]->Handle(), parents[i]->Handle());
                RECT both;
                if (!IntersectRect(&both, &ra, &rb))
                    continue;
                // The check boxes are designed a pixel into each other.
                const int depth = std::min(both.right - both.left, both.bottom - both.top);
                EXPECT_LE(depth, Scaled(1, dpi_) + 1)
                    << Name(shown[a]) << " and " << Name(shown[b]);
            }
    }
}

// With every further algorithm on, the String Hash page's rows all lie on
// the page, clear of each other and of the page's own boxes.
TEST_F(DisplayScaleTest, EveryDigestRowFitsTheStringHashPage) {
    TCheckBox* boxes[] = {Form1->AlsoSha1Box, Form1->AlsoSha256Box, Form1->AlsoSha512Box,
                          Form1->AlsoCrc32Box, Form1->AlsoBlake3Box};
    for (TCheckBox* box : boxes)
        box->SetChecked(true);
    HWND page = Form1->TabSheet2->Handle();
    RECT client;
    GetClientRect(page, &client);
    std::vector<TWinControl*> shown;
    for (TControl* child : Form1->TabSheet2->Controls())
        if (auto* w = dynamic_cast<TWinControl*>(child); w && w->Visible())
            shown.push_back(w);
    // The text and the MD5 digest with their labels, the button, and a label
    // and a box per further digest.
    EXPECT_EQ(shown.size(), 15u);
    for (size_t a = 0; a < shown.size(); ++a) {
        const RECT ra = RectIn(shown[a]->Handle(), page);
        EXPECT_LE(ra.right, client.right) << Name(shown[a]);
        EXPECT_LE(ra.bottom, client.bottom) << Name(shown[a]);
        for (size_t b = a + 1; b < shown.size(); ++b) {
            const RECT rb = RectIn(shown[b]->Handle(), page);
            RECT both;
            EXPECT_FALSE(IntersectRect(&both, &ra, &rb)) << Name(shown[a]) << " and " << Name(shown[b]);
        }
    }
    // Each label's text fits beside or above its box.
    EXPECT_GT(ExpectTextsFit(Form1->TabSheet2, dpi_), 8);
    for (TCheckBox* box : boxes)
        box->SetChecked(false);
}

TEST_F(DisplayScaleTest, CaptionRowsAreTheScaledTopPictureAndTheRegionFollowsItsKeyPixels) {
    HWND main = Form1->Handle();
    const TSkinObjects scaled = ScaledSkinObjects(Data().UnscaledSkin(), dpi_);
    const TDataSkinBorder& top0 = *Data().UnscaledSkin().Top;
    const int title = scaled.Top->Image.Height() / scaled.Top->FrameCount();
    EXPECT_EQ(title, ScaleLength(top0.Image.Height() / top0.FrameCount(), dpi_));
    RECT wr, client;
    GetWindowRect(main, &wr);
    GetClientRect(main, &client);
    POINT origin{0, 0};
    ClientToScreen(main, &origin);
    EXPECT_GE(origin.y - wr.top, title) << "the client area starts below the caption";
    EXPECT_EQ(CaptionMismatches(main, Data(), dpi_), 0);

    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    const Bitmap want = ExpectedCaption(Data(), dpi_, w);
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(main, rgn), ERROR);
    int wrong = 0, cut = 0;
    for (int y = 0; y < want.Height(); ++y)
        for (int x = 0; x < w; ++x) {
            const bool transparent = want.Pixel(x, y) == kKeyColour;
            cut += transparent;
            wrong += (PtInRegion(rgn, x, y) != FALSE) == transparent;
        }
    DeleteObject(rgn);
    EXPECT_GT(cut, 0) << "our skin's caption has rounded corners";
    EXPECT_EQ(wrong, 0);
    (void)h;
}

// The About window, made and shown later, opens at the session's scale,
// skinned from the same scaled skin.
TEST_F(DisplayScaleTest, AboutWindowOpensAtTheScale) {
    Application->CreateForm(Form2);
    Form2->Show();
    SetActiveWindow(Form2->Handle());
    ASSERT_TRUE(WaitFor([] { return Skinned(Form2->Handle()); }));
    skintest::PumpFor(300);
    EXPECT_EQ(Form2->Dpi(), dpi_);
    RECT client;
    GetClientRect(Form2->Handle(), &client);
    // It widens itself to its texts, which the font decides: only its
    // height is the design's, scaled.
    EXPECT_GE(client.right, Scaled(353, dpi_) - kSlack);
    EXPECT_NEAR(client.bottom, Scaled(297, dpi_), kSlack);
    EXPECT_GT(ExpectTextsFit(Form2, dpi_), 3);
    const RECT panel = RectIn(Form2->Panel1->Handle(), Form2->Handle());
    EXPECT_NEAR(panel.left, Scaled(8, dpi_), kSlack);
    EXPECT_NEAR(panel.top, Scaled(8, dpi_), kSlack);
    EXPECT_NEAR(panel.bottom - panel.top, Scaled(249, dpi_), kSlack);
    EXPECT_NEAR(client.right - panel.right, Scaled(8, dpi_), kSlack);
    if (FindResourceW(nullptr, L"MAINICON", MAKEINTRESOURCEW(14))) { // the program's, not a test's
        EXPECT_EQ(IconWidth(Form2->Icon->Icon()), Scaled(48, dpi_));
    }
    EXPECT_EQ(CaptionMismatches(Form2->Handle(), Data(), dpi_), 0);
    delete Form2;
    Form2 = nullptr;
    testsupport::PumpMessages();
    SetActiveWindow(Form1->Handle());
    skintest::PumpFor(200);
}

// A move to a monitor of another scale, as the system announces it: the
// suggested rectangle taken, the layout, fonts and skin at the new scale,
// and back again.
TEST_F(DisplayScaleTest, ScaleChangeLaysTheWindowOutAgain) {
    HWND main = Form1->Handle();
    const int other = dpi_ == 192 ? 120 : 192;
    for (int to : {other, dpi_}) {
        SCOPED_TRACE(to);
        RECT wr;
        GetWindowRect(main, &wr);
        // At the screen's corner, so the window at 200 % stays on the screen
        // the captures read.
        const RECT suggested{0, 0, MulDiv(wr.right - wr.left, to, Form1->Dpi()),
                             MulDiv(wr.bottom - wr.top, to, Form1->Dpi())};
        SendMessageW(main, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
        skintest::PumpFor(400);
        EXPECT_EQ(Form1->Dpi(), to);
        EXPECT_EQ(Data().Dpi(), to);
        RECT now;
        GetWindowRect(main, &now);
        EXPECT_EQ(now.left, suggested.left);
        EXPECT_EQ(now.top, suggested.top);
        ExpectLayoutAt(to);
        EXPECT_EQ(CaptionMismatches(main, Data(), to), 0);
        // The skinned menu bar between caption and client area follows too,
        // though the system's own metrics stay at the session's scale.
        const TDataSkinObject& top = *Data().Skin().Top;
        POINT origin{0, 0};
        ClientToScreen(main, &origin);
        const int menuBar = origin.y - now.top - top.Image.Height() / top.FrameCount();
        EXPECT_NEAR(menuBar, MulDiv(GetSystemMetrics(SM_CYMENU), to, dpi_), kSlack);
        // So does the menu font: the system's is for the session's scale.
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof(metrics);
        ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
        if (to == dpi_) {
            EXPECT_EQ(Data().ScaledMenuFont(), nullptr) << "the platform's menu font";
        } else {
            LOGFONTW menuFont{};
            ASSERT_TRUE(GetObjectW(Data().ScaledMenuFont(), sizeof(menuFont), &menuFont));
            EXPECT_EQ(menuFont.lfHeight, MulDiv(metrics.lfMenuFont.lfHeight, to, dpi_));
            EXPECT_EQ(std::wstring(menuFont.lfFaceName), metrics.lfMenuFont.lfFaceName);
        }
    }
}

} // namespace
