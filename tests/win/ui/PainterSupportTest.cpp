// What the skin painters need from the framework: a WindowProc that may be
// replaced while it runs, backgrounds in the parent's colour, the system's
// menu and caption fonts, owner-drawn menu items routed to their handlers,
// and properties read by name without rebuilding the list.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "WinTestSupport.h"
#include "WindowCapture.h"
#include "platform/Utf8.h"
#include "ui/Application.h"
#include "ui/ComCtrls.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/Menus.h"
#include "ui/Properties.h"
#include "ui/StdCtrls.h"

using testsupport::CaptureWindow;
using testsupport::PumpMessages;

namespace {

class PainterSupport : public testing::Test {
  protected:
    void SetUp() override {
        form = new TForm(Application);
        form->SetClientSize(400, 300);
        form->HandleNeeded();
    }
    void TearDown() override { delete form; }
    template <typename T>
    T* Add(int left, int top, int width, int height, TWinControl* parent = nullptr) {
        auto c = new T(form);
        c->SetBounds(left, top, width, height);
        c->SetParent(parent ? parent : form);
        return c;
    }
    TForm* form = nullptr;
};

skin::Colour Skin(COLORREF c) {
    return skin::MakeColour(GetRValue(c), GetGValue(c), GetBValue(c));
}

skin::Colour CentreOf(TWinControl* c) {
    const skin::Bitmap shot = CaptureWindow(c->Handle());
    return shot.Pixel(shot.Width() / 2, shot.Height() / 2);
}

} // namespace

// The lambda holds its own copy of token, so the weak_ptr watch stays unexpired exactly as long as
// that handler object exists; the test passes only if the handler survives being replaced
// mid-message and is destroyed after it returns.
TEST_F(PainterSupport, WindowProcReplacedWhileItsOwnMessageRuns) {
    auto edit = Add<TEdit>(10, 10, 100, 21);
    const UINT probe = WM_APP + 11;
    const TWndMethod original = edit->WindowProc;
    // Each pass reaches the handler by a different route: a real window message through
    // SendMessageW, then a direct call through Perform.
    for (const bool throughWindow : {true, false}) {
        auto token = std::make_shared<int>(7);
        const std::weak_ptr<int> watch = token;
        bool aliveAfterReplace = false;
        edit->WindowProc = [&, token](TMessage& msg) {
            if (msg.Msg == probe) {
                edit->WindowProc = original; // a skin letting go in the middle of a message
                aliveAfterReplace = !watch.expired() && *token == 7;
            }
            // Called through the captured original even after the swap, so the probe still gets
            // normal handling.
            original(msg);
        };
        // Dropping the local owner leaves the lambda's captured copy as the only owner of the int.
        token.reset();
        if (throughWindow)
            SendMessageW(edit->Handle(), probe, 0, 0);
        else
            edit->Perform(probe);
        EXPECT_TRUE(aliveAfterReplace) << (throughWindow ? "window" : "Perform");
        // Each pass installs a fresh lambda and token, so this checks that the second handler is
        // released too.
        EXPECT_TRUE(watch.expired()) << "the replaced handler goes once it has returned";
    }
}

// Puts a picture, a bevel and a panel on a tab sheet, recolours the sheet, and samples pixels to
// check the children show the sheet's colour.
TEST_F(PainterSupport, PicturesBevelsAndPanelsPaintInTheirParentsColour) {
    auto pages = Add<TPageControl>(8, 8, 380, 280);
    auto sheet = new TTabSheet(form);
    sheet->SetText(L"Page");
    sheet->SetPageControl(pages);
    auto image = Add<TImage>(10, 10, 64, 64, sheet);
    image->SetIcon(CopyIcon(LoadIconW(nullptr, IDI_APPLICATION)));
    auto bevel = Add<TBevel>(90, 10, 60, 60, sheet);
    auto panel = Add<TPanel>(170, 10, 80, 50, sheet);
    form->Show();
    // A page re-coloured as a skin does it: its own colour from now on.
    sheet->SetParentBackground(false);
    // Two different colours, so a child that kept the first colour, or painted only once, fails on
    // the second pass.
    for (const COLORREF colour : {RGB(200, 120, 40), RGB(30, 140, 90)}) {
        sheet->SetColor(colour);
        PumpMessages(); // only what the colour change invalidated repaints
        const skin::Bitmap picture = CaptureWindow(image->Handle());
        EXPECT_EQ(CentreOf(sheet), Skin(colour)) << "page";
        EXPECT_EQ(picture.Pixel(1, 1), Skin(colour)) << "picture, beside the icon";
        EXPECT_EQ(CentreOf(bevel), Skin(colour)) << "bevel";
        EXPECT_EQ(CentreOf(panel), Skin(colour)) << "panel";
    }
    // A panel that stops taking its parent's background shows its own colour.
    EXPECT_EQ(GetPropValue(panel, L"ParentBackground"), L"True");
    // Set through the by-name string path with "False" rather than a typed setter, so the text
    // conversion is exercised as well.
    SetPropValue(panel, L"ParentBackground", L"False");
    PumpMessages();
    // Once the panel stops taking its parent's background, it shows button face and not the
    // sheet's colour.
    EXPECT_EQ(CentreOf(panel), Skin(GetSysColor(COLOR_BTNFACE)));
    // The lower-case name is expected to resolve, so property lookup must not depend on letter
    // case.
    EXPECT_EQ(GetPropValue(sheet, L"parentbackground"), L"False");
}

// Plain TEST without the fixture, because it needs only the global Screen and no form.
TEST(PainterSupportScreen, MenuAndCaptionFontsAreTheSystems) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0));
    // Holds references, so each case reads the live Screen fonts and the metrics struct with no
    // copies.
    struct Case {
        const char* what;
        TFont& font;
        const LOGFONTW& system;
    };
    for (const Case& c : {Case{"menu", Screen->MenuFont(), metrics.lfMenuFont},
                          Case{"caption", Screen->CaptionFont(), metrics.lfCaptionFont}}) {
        EXPECT_EQ(c.font.Name(), std::wstring(c.system.lfFaceName)) << c.what;
        EXPECT_EQ(c.font.Height(), c.system.lfHeight) << c.what;
        // Bold is compared against a weight threshold of FW_BOLD (700); a system font of weight
        // 400 must report not bold.
        EXPECT_EQ(c.font.Bold(), c.system.lfWeight >= FW_BOLD) << c.what;
        EXPECT_TRUE(c.font.Handle()) << c.what;
    }
}

TEST_F(PainterSupport, OwnerDrawnMenuItemsGoToTheirHandlers) {
    auto popup = new TPopupMenu(form);
    std::vector<TMenuItem*> items;
    // The "-" caption makes items[1] a separator, which is measured later against a text item.
    for (auto caption : {L"Open", L"-", L"Close"}) {
        auto item = new TMenuItem(form);
        item->SetCaption(caption);
        popup->Items().Add(item);
        items.push_back(item);
    }
    TMenuItem* open = items[0];
    TMenuItem* close = items[2];
    // Turned on after the items exist, so items already in the native menu must be switched to
    // owner-draw.
    popup->SetOwnerDraw(true);
    // Reads an item by position and passes only if MFT_OWNERDRAW is set and its item data is the
    // matching TMenuItem pointer, which is what the WM_MEASUREITEM and WM_DRAWITEM handling later
    // keys on.
    auto ownerDrawn = [&](int index) {
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_FTYPE | MIIM_DATA;
        GetMenuItemInfoW(popup->Handle(), static_cast<UINT>(index), TRUE, &mii);
        return (mii.fType & MFT_OWNERDRAW) &&
               mii.dwItemData == reinterpret_cast<ULONG_PTR>(items[static_cast<size_t>(index)]);
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(ownerDrawn(i)) << "item " << i;
    open->SetCaption(L"Open again"); // changed in place, still owner-drawn
    EXPECT_TRUE(ownerDrawn(0));

    std::vector<TMenuItem*> measured, drawn;
    UINT drawnState = 0;
    // Fixed odd sizes, so the 77 and 19 read back below can only come from this handler.
    open->OnMeasureItem = [&](TMenuItem* sender, HDC dc, int& width, int& height) {
        EXPECT_TRUE(dc);
        measured.push_back(sender);
        width = 77;
        height = 19;
    };
    open->OnDrawItem = [&](TMenuItem* sender, HDC, const RECT&, UINT state) {
        drawn.push_back(sender);
        drawnState = state;
    };
    // Popup menus report to the application window, the main menu to its form.
    for (HWND owner : {Application->Handle(), form->Handle()}) {
        // Width and height start at 10, so an unchanged struct would show that the handler was
        // never reached; itemData carries the item pointer.
        MEASUREITEMSTRUCT m{ODT_MENU, 0,  open->Command(),
                            10,       10, reinterpret_cast<ULONG_PTR>(open)};
        EXPECT_EQ(SendMessageW(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&m)), TRUE);
        EXPECT_EQ(m.itemWidth, 77u);
        EXPECT_EQ(m.itemHeight, 19u);
    }
    // One entry per owner window, which shows both windows route to the same item handler.
    EXPECT_EQ(measured, (std::vector<TMenuItem*>{open, open}));

    // Without handlers: the plain look, measured in the menu font.
    MEASUREITEMSTRUCT plain{ODT_MENU, 0, close->Command(),
                            0,        0, reinterpret_cast<ULONG_PTR>(close)};
    // close has no OnMeasureItem, so this is the framework's own measurement, expected to be at
    // least the system menu height.
    SendMessageW(form->Handle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&plain));
    EXPECT_GT(plain.itemWidth, 20u);
    EXPECT_GE(static_cast<int>(plain.itemHeight), GetSystemMetrics(SM_CYMENUSIZE));
    MEASUREITEMSTRUCT line{ODT_MENU, 0, items[1]->Command(),
                           0,        0, reinterpret_cast<ULONG_PTR>(items[1])};
    SendMessageW(form->Handle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&line));
    // The separator must measure shorter than a text item.
    EXPECT_LT(line.itemHeight, plain.itemHeight);

    // A 100x20 memory bitmap stands in for the menu surface; the screen DC is needed only to make
    // compatible objects and is released at once.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 20);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // open has an OnDrawItem handler and close does not, so this covers both the handler path and
    // the plain drawing path.
    for (TMenuItem* item : {open, close}) {
        DRAWITEMSTRUCT d{ODT_MENU,
                         0,
                         item->Command(),
                         ODA_DRAWENTIRE,
                         ODS_SELECTED,
                         reinterpret_cast<HWND>(popup->Handle()),
                         dc,
                         {0, 0, 100, 20},
                         reinterpret_cast<ULONG_PTR>(item)};
        EXPECT_EQ(SendMessageW(form->Handle(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&d)), TRUE);
    }
    // Only open reaches the handler; close is drawn by the framework.
    EXPECT_EQ(drawn, (std::vector<TMenuItem*>{open}));
    EXPECT_EQ(drawnState, static_cast<UINT>(ODS_SELECTED));
    // close was drawn last into the same rectangle, so this pixel is from its plain drawing in the
    // selected state.
    EXPECT_EQ(GetPixel(dc, 2, 2), GetSysColor(COLOR_HIGHLIGHT)) << "a selected plain item";
    // The original bitmap is put back before the bitmap and DC are deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);

    // Item data that is not one of our items is left alone.
    int stranger = 0;
    // Item data points at an int and not at a menu item; the message must return 0 and must not
    // reach any handler.
    MEASUREITEMSTRUCT foreign{ODT_MENU, 0, 1, 0, 0, reinterpret_cast<ULONG_PTR>(&stranger)};
    EXPECT_EQ(SendMessageW(form->Handle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&foreign)),
              0);
    EXPECT_EQ(measured.size(), 2u);

    // Turning owner-draw off must clear MFT_OWNERDRAW from the native item again.
    popup->SetOwnerDraw(false);
    EXPECT_FALSE(ownerDrawn(0));
}

// Unlike the popup test, which sends the messages by hand, this one lets Windows measure and draw
// an owner-drawn menu bar.
TEST_F(PainterSupport, OwnerDrawnMenuBarIsMeasuredAndDrawnByItsItems) {
    auto menu = new TMainMenu(form);
    auto file = new TMenuItem(form);
    file->SetCaption(L"File");
    menu->Items().Add(file);
    int measured = 0, drawn = 0;
    file->OnMeasureItem = [&](TMenuItem*, HDC, int& width, int&) {
        ++measured;
        width = 40;
    };
    file->OnDrawItem = [&](TMenuItem* sender, HDC dc, const RECT& rect, UINT) {
        EXPECT_EQ(sender, file);
        ++drawn;
        FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    };
    menu->SetOwnerDraw(true);
    form->SetMenu(menu);
    form->Show();
    // RDW_FRAME invalidates the non-client area, where the menu bar is painted.
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    PumpMessages();
    // Only "at least once" is checked, because how often the system measures and draws is not
    // fixed.
    EXPECT_GE(measured, 1);
    EXPECT_GE(drawn, 1);
}

TEST_F(PainterSupport, PropertiesByNameOfTheButtonFamilyAndPanels) {
    auto bitBtn = Add<TBitBtn>(10, 10, 75, 25);
    auto panel = Add<TPanel>(10, 40, 75, 25);
    auto edit = Add<TEdit>(10, 70, 75, 21);
    struct Case {
        TObject* control;
        const wchar_t* name;
        bool published;
        const wchar_t* value;
    };
    // Published properties read back as text; an unset Images reads as an empty string, and a name
    // the edit does not publish also reads as empty.
    const Case cases[] = {
        {bitBtn, L"Flat", true, L"False"},    {bitBtn, L"Down", true, L"False"},
        {bitBtn, L"ImageIndex", true, L"-1"}, {bitBtn, L"DisabledIndex", true, L"-1"},
        {bitBtn, L"Images", true, L""},       {panel, L"ParentBackground", true, L"True"},
        {edit, L"Flat", false, L""},          {edit, L"ParentBackground", false, L""},
    };
    for (const Case& c : cases) {
        const std::string what = ToUtf8(c.control->ClassName() + L"." + c.name);
        EXPECT_EQ(IsPublishedProp(c.control, c.name), c.published) << what;
        EXPECT_EQ(GetPropValue(c.control, c.name), c.value) << what;
    }
    EXPECT_EQ(GetObjectProp(bitBtn, L"Images"), nullptr);
    // An ordinal read of ImageIndex on the edit is expected to return -1.
    EXPECT_EQ(GetOrdProp(edit, L"ImageIndex"), -1);
}

namespace {

// Counts how often its property list is made.
class TCountingControl : public TPanel {
  public:
    using TPanel::TPanel;
    // Counts each build of the list and then delegates, so the properties are exactly TPanel's.
    void GetProperties(TPropList& props) override {
        ++made;
        TPanel::GetProperties(props);
    }
    int made = 0;
};

} // namespace

// Five rounds of reads and one write must build the property list only once, while every read
// still sees the current value.
TEST_F(PainterSupport, PropertyReadsReuseTheListAndSeeLiveValues) {
    auto c = Add<TCountingControl>(10, 10, 50, 20);
    for (int i = 0; i < 5; ++i) {
        // The caption changes each round, so a value cached along with the list would make the
        // next read fail.
        c->SetText(L"caption " + std::to_wstring(i));
        EXPECT_EQ(GetStrProp(c, L"Caption"), L"caption " + std::to_wstring(i));
        EXPECT_EQ(GetOrdProp(c, L"Width"), 50);
        EXPECT_EQ(GetEnumProp(c, L"BevelOuter"), L"bvRaised");
    }
    SetOrdProp(c, L"Width", 64);
    EXPECT_EQ(c->Width(), 64);
    // A count of 1 shows that fifteen reads and one write shared a single list.
    EXPECT_EQ(c->made, 1);
}
