// The control skins on the program's own windows: which skin every control
// got, the pictures of buttons, check boxes, the status bar and edit
// borders against the skin objects rendered to the control's size, and that
// mouse and keyboard still work as the platform's controls do.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "ControlSkinTestUtil.h"
#include "MainWindow.h"
#include "WinTestSupport.h"
#include "WindowCapture.h"
#include "app/uAbout.h"
#include "skin/data/BitmapOps.h"
#include "skin/data/NineSlice.h"
#include "skin/data/SkinObjects.h"
#include "skin/paint/WinSkinForm.h"
#include "skin/paint/WinSubClass.h"
#include "skin/paint/WinSubClassKinds.h"
#include "skin/win32/WinSkinData.h"
#include "ui/Application.h"

using namespace skin;
using testsupport::CaptureScreen;
using namespace skinctl;

namespace {

// Each test starts with the program's main window in front and its form skin found. That window is
// shared by all tests, so tests that change it put back what they change, such as OnClick handlers
// and check states.
class ControlSkinTest : public testing::Test {
  protected:
    void SetUp() override {
        form_ = &testsupport::MainWindow();
        SetForegroundWindow(form_->Handle());
        formSkin_ = FormSkinOf(form_);
        ASSERT_TRUE(formSkin_);
        ASSERT_TRUE(Data().SkinLoaded());
    }
    // Switches the main window's page control to the given tab, then lets the resulting messages
    // settle before anything is painted.
    void Page(int index) {
        form_->PageControl1->SetActivePageIndex(index);
        Settle(form_->Handle());
    }
    TForm1* form_ = nullptr;
    TWinSkinForm* formSkin_ = nullptr;
};

// A plain window holding platform buttons that get control skins by handle.
class ForeignButtons {
  public:
    // Platform buttons in a dialog-class popup, each skinned with the shared Data() and held until
    // the host goes. The skins are released before the window is destroyed.
    ForeignButtons() {
        host_ = CreateWindowExW(0, L"#32770", L"Foreign", WS_POPUP | WS_VISIBLE, 40, 40, 300, 120,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~ForeignButtons() {
        skins_.clear();
        DestroyWindow(host_);
    }
    ForeignButtons(const ForeignButtons&) = delete;
    ForeignButtons& operator=(const ForeignButtons&) = delete;
    HWND Add(const wchar_t* text, DWORD style, int x, int y, int w, int h,
             std::unique_ptr<TSkinControl> skin) {
        // Control IDs are 100 plus the number of skins already held, so each button added gets the
        // next ID.
        HWND b =
            CreateWindowExW(0, L"BUTTON", text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, host_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + skins_.size())),
                            GetModuleHandleW(nullptr), nullptr);
        SendMessageW(b, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
        skin->InitWindow(b, &Data(), nullptr);
        skins_.push_back(std::move(skin));
        return b;
    }
    HWND Host() const { return host_; }

  private:
    HWND host_;
    std::vector<std::unique_ptr<TSkinControl>> skins_;
};

} // namespace

TEST_F(ControlSkinTest, EveryControlOfBothFormsGetsTheSkinTheTablesChoose) {
    // Expected skin per framework class; memos are scroll-bar controls and
    // bitmap buttons never plain buttons, because those tests come first.
    const std::map<std::wstring, std::wstring> byClass = {
        {L"TBitBtn", L"TSkinBitButton"},
        {L"TButton", L"TSkinButton"},
        {L"TMemo", L"TSkinScrollbar"},
        {L"TEdit", L"TSkinEdit"},
        {L"TCheckBox", L"TSkinCheckBox"},
        {L"TComboBox", L"TSkinComBox"},
        {L"TPageControl", L"TSkinTab"},
        {L"TTabSheet", L"TSkinTabSheet"},
        {L"TStatusBar", L"TSkinStatusBar"},
        {L"TPanel", L"TSkinBox"},
        {L"TLabel", L""},
        {L"TImage", L""},
        {L"TBevel", L""},
    };
    // The about form is created on first use and shown, so its controls have windows and the form
    // has a form skin.
    if (!Form2)
        Application->CreateForm(Form2);
    Form2->Show();
    TWinSkinForm* aboutSkin = FormSkinOf(Form2);
    ASSERT_TRUE(aboutSkin);
    std::wstring listing;
    int checked = 0;
    // Both forms are walked, each with its own form skin. Only components that are windowed
    // controls are checked.
    for (auto [form, formSkin] :
         {std::pair<TForm*, TWinSkinForm*>{form_, formSkin_}, {Form2, aboutSkin}}) {
        for (TComponent* c : form->Components()) {
            auto* control = dynamic_cast<TWinControl*>(c);
            if (!control)
                continue;
            const TSkinControl* skin = SkinOf(formSkin, control);
            // A control without a skin records an empty name, which is what classes mapped to ""
            // expect.
            const std::wstring got = skin ? skin->SkinClassName() : L"";
            listing += form->Name() + L"." + control->Name() + L" " + control->ClassName() +
                       L" -> " + (got.empty() ? L"(none)" : got) + L"\n";
            auto want = byClass.find(control->ClassName());
            // A class missing from the table stops the test, so each new kind of control must be
            // added to it.
            ASSERT_NE(want, byClass.end())
                << "no expectation for " << testing::PrintToString(control->ClassName());
            EXPECT_EQ(got, want->second) << testing::PrintToString(control->Name());
            ++checked;
        }
    }
    Form2->Hide();
    // More than 50 checked controls guards against a walk that found almost nothing and so passed
    // without checking much.
    EXPECT_GT(checked, 50);
    // The full listing of controls and the skins they got is printed, whatever the outcome, to
    // read alongside failures.
    std::printf("%ls", listing.c_str());
}

TEST_F(ControlSkinTest, BitmapButtonShowsItsFiveFramesAndNoClickWhenLeftBeforeRelease) {
    Page(0);
    TBitBtn* button = form_->BitBtn1;
    HWND wnd = button->Handle();
    RECT r;
    GetWindowRect(wnd, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    // The compare margin is the larger of the picture's left and top border sizes, and at least 2.
    // Borders of 3 and 4 give 4.
    const int m = std::max({Objects().Buttons->LeftWidth, Objects().Buttons->TopHeight, 2});
    int clicks = 0;
    // The shared button's handler is swapped for a click counter and put back at the end.
    TNotifyEvent saved = button->OnClick;
    button->OnClick = [&](TObject*) { ++clicks; };
    // Compares the shot with the wanted frame. It then checks that the shot differs from every
    // other frame that itself differs from the wanted one. Frames identical in the compared pixels
    // are skipped, since no paint could tell them apart.
    auto expectFrame = [&](int frame, const char* what) {
        const Bitmap shot = PaintMessage(wnd);
        EXPECT_EQ(Differences(shot, ButtonPicture(w, h, frame), Ring(w, h, m)), 0) << what;
        // The frames must tell apart, or the comparison would prove nothing.
        for (int other = 1; other <= 5; ++other) {
            if (other == frame)
                continue;
            const Bitmap alt = ButtonPicture(w, h, other);
            if (Differences(alt, ButtonPicture(w, h, frame), Ring(w, h, m)) > 0) {
                EXPECT_GT(Differences(shot, alt, Ring(w, h, m)), 0) << what << " vs " << other;
            }
        }
    };
    // The focus starts on the edit box, so the first paint is of an unfocused button.
    form_->Edit1->SetFocus();
    expectFrame(1, "normal");
    SetFocus(wnd);
    // Across these steps, frame 1 is normal, 2 pressed, 3 disabled, 4 hot and 5 focused.
    expectFrame(5, "focused");
    // Pressed: the press focuses it; leaving before release gives no click.
    form_->Edit1->SetFocus();
    SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    expectFrame(2, "pressed");
    EXPECT_EQ(GetFocus(), wnd);
    // The mouse leaving before the release cancels the press, so the following button-up gives no
    // click.
    SendMessageW(wnd, WM_MOUSELEAVE, 0, 0);
    SendMessageW(wnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(clicks, 0);
    // Pressed and released on it: one click.
    SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(wnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(clicks, 1);
    // Hot: the cursor over it.
    form_->Edit1->SetFocus();
    // The real cursor is placed over the button along with the move message, so the hot state
    // matches where the cursor is. It is moved away again before the leave message.
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageW(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(w / 2, h / 2));
    expectFrame(4, "hot");
    SetCursorPos(0, 0);
    SendMessageW(wnd, WM_MOUSELEAVE, 0, 0);
    button->SetEnabled(false);
    expectFrame(3, "disabled");
    button->SetEnabled(true);
    expectFrame(1, "enabled again");
    button->OnClick = saved;
}

TEST_F(ControlSkinTest, DisabledDefaultButtonShowsTheDisabledFrame) {
    ForeignButtons host;
    HWND b = host.Add(L"OK", BS_DEFPUSHBUTTON | WS_DISABLED, 10, 10, 90, 26,
                      std::make_unique<TSkinButton>());
    // A disabled default push button shows frame 3 and not the default look. Once enabled, it
    // shows frame 5, the frame bitmap buttons use when focused.
    const Bitmap shot = PaintMessage(b);
    EXPECT_EQ(Differences(shot, ButtonPicture(90, 26, 3), Ring(90, 26, 4)), 0);
    EnableWindow(b, TRUE);
    EXPECT_EQ(Differences(PaintMessage(b), ButtonPicture(90, 26, 5), Ring(90, 26, 4)), 0)
        << "default";
}

TEST_F(ControlSkinTest, KeyboardStillPressesButtonsAndMovesTheFocus) {
    Page(0);
    int clicks = 0;
    TBitBtn* button = form_->BitBtn1;
    TNotifyEvent saved = button->OnClick;
    button->OnClick = [&](TObject*) { ++clicks; };
    button->SetFocus();
    // The key messages are posted, not sent, so they pass through the message loop that WaitFor
    // pumps. The key-up lParam sets bits 30 and 31, meaning the key was down and is now released.
    PostMessageW(button->Handle(), WM_KEYDOWN, VK_SPACE, 0x00390001);
    PostMessageW(button->Handle(), WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0390001u));
    WaitFor([&] { return clicks == 1; }, 1000);
    EXPECT_EQ(clicks, 1) << "Space";
    // Enter is posted with no key-up. The second click must come from the key-down alone.
    PostMessageW(button->Handle(), WM_KEYDOWN, VK_RETURN, 0x001C0001);
    for (int i = 0; i < 10; ++i)
        Application->ProcessMessages();
    EXPECT_EQ(clicks, 2) << "Enter";
    button->OnClick = saved;

    // Tab goes on in the page's tab order, as without the skin.
    std::vector<TWinControl*> order;
    // The sheet's own tab order gives the first two controls, and Tab from the first must land on
    // the second.
    form_->TabSheet1->GetTabOrderList(order);
    ASSERT_GE(order.size(), 2u);
    order[0]->SetFocus();
    PostMessageW(order[0]->Handle(), WM_KEYDOWN, VK_TAB, 0x000F0001);
    for (int i = 0; i < 10; ++i)
        Application->ProcessMessages();
    EXPECT_EQ(GetFocus(), order[1]->Handle());
}

TEST_F(ControlSkinTest, CheckBoxAndRadioButtonShowTheirStateFrames) {
    Page(5);
    TCheckBox* box = form_->CheckBox1;
    HWND wnd = box->Handle();
    const TDataSkinButton& b = *Objects().Buttons;
    // Returns the number of pixels where the shot differs from one frame of a strip picture,
    // skipping key-colour pixels. The frame is taken as drawn at x 0 and centred vertically: a
    // 21-pixel control with a 13-pixel frame puts it at y 4.
    auto boxMatches = [&](HWND window, const Bitmap& image, int count, int frame) {
        RECT r;
        GetWindowRect(window, &r);
        const int h = r.bottom - r.top;
        const int fw = image.Width() / count, fh = image.Height();
        const Bitmap shot = PaintMessage(window);
        const Bitmap want = CopyRect(image, {(frame - 1) * fw, 0, frame * fw, fh});
        int diff = 0;
        for (int y = 0; y < fh; ++y)
            for (int x = 0; x < fw; ++x)
                if (want.Pixel(x, y) != kKeyColour &&
                    shot.Pixel(x, (h - fh) / 2 + y) != want.Pixel(x, y))
                    ++diff;
        return diff;
    };
    // The check state is saved here and restored at the end of the check-box part.
    const bool before = box->Checked();
    // Enabled and disabled frames 1, 5, 4 and 8 follow for unchecked and checked.
    form_->Edit1->SetFocus(); // no focus rectangle in the way
    struct Case {
        bool checked, enabled;
        int frame;
    } cases[] = {{false, true, 1}, {true, true, 5}, {false, false, 4}, {true, false, 8}};
    for (const Case& c : cases) {
        box->SetChecked(c.checked);
        box->SetEnabled(c.enabled);
        EXPECT_EQ(boxMatches(wnd, b.CheckImage, b.CheckButtonFrame, c.frame), 0)
            << "checked " << c.checked << " enabled " << c.enabled;
    }
    box->SetEnabled(true);
    // A click still toggles it.
    const bool now = box->Checked();
    SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(wnd, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    // WaitFor gives the click time to change the check state before it is read.
    WaitFor([&] { return box->Checked() != now; }, 1000);
    EXPECT_NE(box->Checked(), now);
    box->SetChecked(before);

    ForeignButtons host;
    // A platform radio button in the popup shows the radio strip with the same frame numbering as
    // the check box.
    HWND radio = host.Add(L"Radio", BS_AUTORADIOBUTTON, 10, 10, 120, 20,
                          std::make_unique<TSkinRadioButton>());
    struct RadioCase {
        bool checked, enabled;
        int frame;
    } radios[] = {{false, true, 1}, {true, true, 5}, {false, false, 4}, {true, false, 8}};
    for (const RadioCase& c : radios) {
        SendMessageW(radio, BM_SETCHECK, c.checked ? BST_CHECKED : BST_UNCHECKED, 0);
        EnableWindow(radio, c.enabled);
        EXPECT_EQ(boxMatches(radio, b.RadioImage, b.RadioButtonFrame, c.frame), 0)
            << "radio checked " << c.checked << " enabled " << c.enabled;
    }
}

// The platform's button paints itself inside these messages; when each
// returns, the window must already show the skin again, not wait for a
// later paint to put it right.
TEST_F(ControlSkinTest, ButtonsAndCheckBoxesShowTheSkinWhenStateMessagesReturn) {
    Page(0);
    HWND button = form_->BitBtn1->Handle();
    HWND edit = form_->Edit1->Handle();
    RECT br;
    GetWindowRect(button, &br);
    const int bw = br.right - br.left, bh = br.bottom - br.top;
    const int m = std::max({Objects().Buttons->LeftWidth, Objects().Buttons->TopHeight, 2});
    struct Step {
        const char* what;
        std::function<void()> act;
        int frame;
    };
    // Builds a step action that sends one message with lParam 0, so the steps can be written as a
    // table.
    auto send = [](HWND w, UINT msg, WPARAM wp) { return [=] { SendMessageW(w, msg, wp, 0); }; };
    const Step buttonSteps[] = {
        {"focus comes", [=] { SetFocus(button); }, 5},
        {"BM_SETSTATE pushed", send(button, BM_SETSTATE, TRUE), 2},
        {"BM_SETSTATE released", send(button, BM_SETSTATE, FALSE), 5},
        {"focus goes", [=] { SetFocus(edit); }, 1},
        {"disabled", [=] { EnableWindow(button, FALSE); }, 3},
        {"enabled", [=] { EnableWindow(button, TRUE); }, 1},
    };
    // The edit box takes the focus and messages settle, so the first step starts from the normal
    // frame.
    form_->Edit1->SetFocus();
    Settle(form_->Handle());
    for (const Step& step : buttonSteps) {
        step.act();
        // No messages pumped: what the window holds right now.
        const Bitmap shot = testsupport::CaptureWindow(button);
        EXPECT_EQ(Differences(shot, ButtonPicture(bw, bh, step.frame), Ring(bw, bh, m)), 0)
            << step.what;
    }

    Page(5);
    TCheckBox* box = form_->CheckBox1;
    HWND check = box->Handle();
    const bool before = box->Checked();
    const TDataSkinButton& b = *Objects().Buttons;
    const int count = b.CheckButtonFrame;
    const int fw = b.CheckImage.Width() / count, fh = b.CheckImage.Height();
    RECT cr;
    GetWindowRect(check, &cr);
    const int ch = cr.bottom - cr.top;
    // For the check box, the focus and BM_SETSTATE leave frame 1 in place. Only the check state
    // and disabling change the frame.
    const Step boxSteps[] = {
        {"checked (BM_SETCHECK)", [=] { box->SetChecked(true); }, 5},
        {"unchecked (BM_SETCHECK)", [=] { box->SetChecked(false); }, 1},
        {"focus comes", [=] { SetFocus(check); }, 1},
        {"BM_SETSTATE pushed", send(check, BM_SETSTATE, TRUE), 1},
        {"BM_SETSTATE released", send(check, BM_SETSTATE, FALSE), 1},
        {"focus goes", [main = form_->Handle()] { SetFocus(main); }, 1},
        {"disabled", [=] { EnableWindow(check, FALSE); }, 4},
        {"enabled", [=] { EnableWindow(check, TRUE); }, 1},
    };
    for (const Step& step : boxSteps) {
        step.act();
        const Bitmap shot = testsupport::CaptureWindow(check);
        // Same comparison as boxMatches, but made on the captured window contents without painting
        // first.
        const Bitmap want = CopyRect(b.CheckImage, {(step.frame - 1) * fw, 0, step.frame * fw, fh});
        int diff = 0;
        for (int y = 0; y < fh; ++y)
            for (int x = 0; x < fw; ++x)
                if (want.Pixel(x, y) != kKeyColour &&
                    shot.Pixel(x, (ch - fh) / 2 + y) != want.Pixel(x, y))
                    ++diff;
        EXPECT_EQ(diff, 0) << step.what;
    }
    box->SetChecked(before);
}

// A button held down with Space is let go when the focus leaves it before
// Space comes up: it shows its normal frame and gives no click.
TEST_F(ControlSkinTest, ButtonPressedWithSpaceIsReleasedWhenTheFocusLeaves) {
    Page(0);
    TBitBtn* button = form_->BitBtn1;
    HWND wnd = button->Handle();
    HWND edit = form_->Edit1->Handle();
    RECT r;
    GetWindowRect(wnd, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int m = std::max({Objects().Buttons->LeftWidth, Objects().Buttons->TopHeight, 2});
    int clicks = 0;
    TNotifyEvent saved = button->OnClick;
    button->OnClick = [&](TObject*) { ++clicks; };
    struct Way {
        const char* what;
        std::function<void()> leave;
    };
    // Two ways of moving the focus away while Space is held: a Tab key-down, and a click on the
    // edit box.
    const Way ways[] = {
        {"Tab", [=] { PostMessageW(wnd, WM_KEYDOWN, VK_TAB, 0x000F0001); }},
        {"a click on the edit box",
         [=] {
             PostMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
             PostMessageW(edit, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
         }},
    };
    for (const Way& way : ways) {
        clicks = 0;
        button->SetFocus();
        // Only the key-down is posted. The wait that follows pumps messages, so the pressed frame
        // shows before the capture.
        PostMessageW(wnd, WM_KEYDOWN, VK_SPACE, 0x00390001);
        // A predicate that never holds makes WaitFor pump for its whole 100 ms.
        WaitFor([] { return false; }, 100);
        EXPECT_EQ(
            Differences(testsupport::CaptureWindow(wnd), ButtonPicture(w, h, 2), Ring(w, h, m)), 0)
            << way.what << ": held down";
        way.leave();
        for (int i = 0; i < 10; ++i)
            Application->ProcessMessages();
        ASSERT_NE(GetFocus(), wnd) << way.what;
        // The Space key-up goes to wherever the focus now is, not to the button, so the button
        // never sees it.
        PostMessageW(GetFocus(), WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0390001u));
        WaitFor([] { return false; }, 150);
        EXPECT_EQ(
            Differences(testsupport::CaptureWindow(wnd), ButtonPicture(w, h, 1), Ring(w, h, m)), 0)
            << way.what << ": let go";
        EXPECT_EQ(clicks, 0) << way.what;
    }
    button->OnClick = saved;
}

TEST_F(ControlSkinTest, StatusBarAndEditBorderAreDrawnFromTheSkin) {
    Page(0);
    HWND bar = form_->StatusBar1->Handle();
    RECT part{};
    // Reads the rect of part 0, and stops the test when the bar gives none.
    ASSERT_TRUE(SendMessageW(bar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&part)));
    const int parts = static_cast<int>(SendMessageW(bar, SB_GETPARTS, 0, 0));
    RECT wr;
    GetWindowRect(bar, &wr);
    // With a single part, the whole bar width is taken. Otherwise the part's right edge is moved 2
    // pixels further.
    part.right = parts == 1 ? wr.right - wr.left : part.right + 2;
    const int pw = part.right - part.left, ph = part.bottom - part.top;
    Bitmap want(pw, ph);
    // The expected part is frame 1 of StatusBarEdges drawn at the part's size. Only the Ring
    // pixels are compared.
    DrawSkinObject(want, {0, 0, pw, ph}, *Objects().StatusBarEdges, 1);
    const Bitmap got = CopyRect(PaintMessage(bar), {part.left, part.top, part.right, part.bottom});
    EXPECT_EQ(Differences(got, want, Ring(pw, ph, 2)), 0);

    HWND edit = form_->Edit1->Handle();
    GetWindowRect(edit, &wr);
    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    // The focus moves to the button, so the edit border is painted in its unfocused state.
    form_->BitBtn1->SetFocus();
    const Bitmap shot = Painted(SkinOf(formSkin_, form_->Edit1));
    // Expected: a white inside with a one-pixel frame in the button shadow colour.
    Bitmap border(w, h, MakeColour(255, 255, 255));
    const Colour shadow = Data().SkinColour(kSkinButtonShadow);
    for (int x = 0; x < w; ++x)
        border.SetPixel(x, 0, shadow), border.SetPixel(x, h - 1, shadow);
    for (int y = 0; y < h; ++y)
        border.SetPixel(0, y, shadow), border.SetPixel(w - 1, y, shadow);
    EXPECT_EQ(Differences(shot, border, Ring(w, h, 3)), 0);
}

TEST_F(ControlSkinTest, LabelsOnAPageShowTheFaceColourThePageIsFilledWith) {
    Page(5);
    const Colour face = Data().SkinColour(kSkinButtonFace);
    for (TLabel* label : {form_->Label6, form_->Label8}) {
        RECT r;
        GetClientRect(label->Handle(), &r);
        DibSection dib(r.right, r.bottom);
        // PRF_ERASEBKGND makes the label paint its background into the DIB along with its client
        // area.
        SendMessageW(label->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib.DC()),
                     PRF_CLIENT | PRF_ERASEBKGND);
        // GDI may batch drawing calls, so GdiFlush completes them before the DIB's bits are read.
        GdiFlush();
        const Bitmap shot = dib.ToBitmap();
        ASSERT_FALSE(shot.Empty());
        // Both right-hand corner pixels must show the button face colour.
        EXPECT_EQ(shot.Pixel(shot.Width() - 1, shot.Height() - 1), face);
        EXPECT_EQ(shot.Pixel(shot.Width() - 1, 0), face);
    }
    // The sheet reports the same face colour as its background, converted to RGB for the
    // comparison.
    EXPECT_EQ(ColorToRGB(form_->TabSheet5->BackgroundColor()),
              RGB(RedOf(face), GreenOf(face), BlueOf(face)));
}

TEST_F(ControlSkinTest, Tag99KeepsTheStandardLookAndTheSwitchMessageTurnsTheSkinOffAndOn) {
    auto* form = new TForm(Application);
    form->SetBounds(60, 60, 300, 160);
    auto* plain = new TButton(form);
    plain->SetParent(form);
    // Tag 99 keeps this button out of skinning. It gets no skin and does not answer
    // WM_SKIN_CTLQUERY with 1.
    plain->Tag = 99;
    plain->SetBounds(10, 10, 100, 28);
    plain->SetCaption(L"Plain");
    auto* skinned = new TButton(form);
    skinned->SetParent(form);
    skinned->SetBounds(10, 50, 100, 28);
    skinned->SetCaption(L"Skinned");
    form->Show();
    TWinSkinForm* fs = FormSkinOf(form);
    ASSERT_TRUE(fs);
    EXPECT_EQ(SkinOf(fs, plain), nullptr);
    EXPECT_NE(SendMessageW(plain->Handle(), WM_SKIN_CTLQUERY, 0, 0), 1);
    ASSERT_NE(SkinOf(fs, skinned), nullptr);
    EXPECT_EQ(SendMessageW(skinned->Handle(), WM_SKIN_CTLQUERY, 0, 0), 1);
    // The focus goes to the form, so neither button paints a focused state.
    SetFocus(form->Handle());
    const Bitmap skin = ButtonPicture(100, 28, 1);
    EXPECT_GT(Differences(PaintMessage(plain->Handle()), skin, Ring(100, 28, 4)), 0);
    EXPECT_EQ(Differences(PaintMessage(skinned->Handle()), skin, Ring(100, 28, 4)), 0);

    // WM_SKIN_SWITCH with 0 turns the skin off for this control, after which it paints like the
    // unskinned button. A wParam of 1 turns the skin back on.
    SendMessageW(skinned->Handle(), WM_SKIN_SWITCH, 0, 0);
    const Bitmap off = PaintMessage(skinned->Handle());
    EXPECT_GT(Differences(off, skin, Ring(100, 28, 4)), 0);
    EXPECT_EQ(Differences(off, PaintMessage(plain->Handle()), Ring(100, 28, 2)), 0)
        << "standard look";
    SendMessageW(skinned->Handle(), WM_SKIN_SWITCH, 1, 0);
    EXPECT_EQ(Differences(PaintMessage(skinned->Handle()), skin, Ring(100, 28, 4)), 0);
    delete form;
    // Messages left by the destroyed windows are handled before the next test runs.
    testsupport::PumpMessages();
}

TEST_F(ControlSkinTest, APageMadeAfterSkinningGetsItsControlSkinsWhenItIsMade) {
    auto* form = new TForm(Application);
    form->SetBounds(60, 60, 320, 240);
    auto* pages = new TPageControl(form);
    pages->SetBounds(8, 8, 290, 180);
    pages->SetParent(form);
    std::vector<TTabSheet*> sheets;
    for (int i = 0; i < 2; ++i) {
        auto* sheet = new TTabSheet(form);
        sheet->SetText(i == 0 ? L"First" : L"Second");
        sheet->SetPageControl(pages);
        sheets.push_back(sheet);
    }
    auto* button = new TButton(form);
    button->SetBounds(10, 10, 100, 28);
    button->SetCaption(L"Later");
    button->SetParent(sheets[1]);
    auto* memo = new TMemo(form);
    memo->SetBounds(10, 50, 200, 80);
    memo->SetParent(sheets[1]);
    form->Show();
    TWinSkinForm* fs = FormSkinOf(form);
    ASSERT_TRUE(fs);
    // The walk after skinning leaves the waiting page alone.
    EXPECT_FALSE(sheets[1]->HandleAllocated());
    EXPECT_FALSE(button->HandleAllocated());
    EXPECT_EQ(SkinOf(fs, button), nullptr);

    // Activating the second page creates its windows, and the skins are attached as they are made.
    pages->SetActivePageIndex(1);
    // Skinned as the windows are made, before anyone else sees them.
    const TSkinControl* buttonSkin = SkinOf(fs, button);
    const TSkinControl* memoSkin = SkinOf(fs, memo);
    const TSkinControl* sheetSkin = SkinOf(fs, sheets[1]);
    ASSERT_TRUE(buttonSkin && memoSkin && sheetSkin);
    EXPECT_STREQ(buttonSkin->SkinClassName(), L"TSkinButton");
    EXPECT_STREQ(memoSkin->SkinClassName(), L"TSkinScrollbar");
    EXPECT_STREQ(sheetSkin->SkinClassName(), L"TSkinTabSheet");
    EXPECT_EQ(SendMessageW(button->Handle(), WM_SKIN_CTLQUERY, 0, 0), 1);
    // Each control once: a later walk adds nothing.
    const size_t count = fs->ControlSkins().size();
    form->CreateWaitingWindows();
    EXPECT_EQ(fs->ControlSkins().size(), count);
    delete form;
    testsupport::PumpMessages();
}
