// Tool buttons without a window on a skinned form: which skin they get, the
// Buttons picture in each frame as their parent's window paints them, the
// flat look, clicks with the real mouse, the switch back to the standard
// look, and the handler given back when the skin or the button goes.
#include <windows.h>

#include <gtest/gtest.h>

#include "ControlSkinTestUtil.h"
#include "skin/data/BitmapOps.h"
#include "skin/paint/WinSubClassKinds.h"
#include "skin/win32/SkinManage.h"
#include "ui/Application.h"
#include "ui/Forms.h"
#include "ui/SpeedButton.h"

using namespace skinctl;

namespace {

constexpr int kW = 90, kH = 30;

// A shown form with a flat button and a button of a group that is down.
class SpeedButtonTest : public testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here skips the test body, but TearDown still runs. At this point form_
        // is still null, so its delete does nothing.
        ASSERT_TRUE(Data().SkinLoaded()); // the program's main window, which skins new forms
        // Every other object here is created with form_ as owner and has no delete of its own.
        // TearDown's single delete of the form is the only cleanup.
        form_ = new TForm(Application);
        form_->SetBounds(80, 80, 320, 160);
        flat_ = new TSpeedButton(form_);
        flat_->SetParent(form_);
        flat_->SetBounds(20, 20, kW, kH);
        flat_->SetCaption(L"Flat");
        flat_->SetFlat(true);
        // flatClicks_ counts OnClick calls. The click test reads it to tell a release off the
        // button (no click) from a full press and release (one click).
        flat_->OnClick = [this](TObject*) { ++flatClicks_; };
        grouped_ = new TSpeedButton(form_);
        grouped_->SetParent(form_);
        grouped_->SetBounds(140, 20, kW, kH);
        grouped_->SetCaption(L"Group");
        grouped_->SetGroupIndex(1);
        // The grouped button starts down, so its first paint is frame 2. Tests that need it up
        // first call SetAllowAllUp(true) and then SetDown(false).
        grouped_->SetDown(true);
        form_->Show();
        SetForegroundWindow(form_->Handle());
        // FormSkinOf is only asked after Show, and every helper below reads formSkin_. A null
        // result stops the test here instead of crashing later.
        formSkin_ = FormSkinOf(form_);
        ASSERT_TRUE(formSkin_);
        // Settle lets the paints that Show queued finish, so the first comparison sees the
        // finished drawing.
        Settle(form_->Handle());
    }
    void TearDown() override {
        // Deleting the form ends its skin and both buttons. Pumping afterwards handles the
        // messages queued by that teardown before the next test builds its form.
        delete form_;
        testsupport::PumpMessages();
    }

    const TSkinControl* SkinOf(const TControl* button) const {
        // Control skins whose hooked control is gone stay in the list but are skipped. The result
        // is null when no live skin is hooked to the button.
        for (const auto& s : formSkin_->ControlSkins())
            if (s->Hooked() == button && !s->Gone())
                return s.get();
        return nullptr;
    }
    // The button as its parent's WM_PAINT leaves it.
    Bitmap Painted(const TSpeedButton* button) const {
        // A windowless button has no paint of its own: the form's paint draws it. The whole client
        // area is painted, and the button's rectangle is cut out of it.
        const Bitmap all = PaintMessage(form_->Handle());
        return CopyRect(all, {button->Left(), button->Top(), button->Left() + button->Width(),
                              button->Top() + button->Height()});
    }
    // A mouse message to the form at a point of the button.
    void Mouse(UINT msg, const TSpeedButton* button, int x, int y) {
        // x and y are offsets inside the button, shifted by its Left and Top into form client
        // coordinates. MK_LBUTTON is set only for the press.
        SendMessageW(form_->Handle(), msg, msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0,
                     MAKELPARAM(button->Left() + x, button->Top() + y));
    }
    // The button as the screen shows it now, without asking for a repaint.
    Bitmap OnScreenNow(const TSpeedButton* button) const {
        // Pending paints are pumped first, so the capture shows what the window has drawn by
        // itself. The crop offset is the client origin minus the window corner. For example, with
        // the window at 80 and the client at 88, a button at Left 20 is cut from x 28.
        testsupport::PumpMessages();
        const Bitmap shot = testsupport::CaptureScreen(form_->Handle());
        POINT origin{0, 0};
        ClientToScreen(form_->Handle(), &origin);
        RECT window;
        GetWindowRect(form_->Handle(), &window);
        const int x = origin.x - window.left + button->Left();
        const int y = origin.y - window.top + button->Top();
        return CopyRect(shot, {x, y, x + button->Width(), y + button->Height()});
    }
    POINT OnScreen(const TSpeedButton* button, int x, int y) const {
        // Click works with screen points, so the button offset is mapped through the form's client
        // origin.
        POINT p{button->Left() + x, button->Top() + y};
        ClientToScreen(form_->Handle(), &p);
        return p;
    }

    TForm* form_ = nullptr;
    TSpeedButton* flat_ = nullptr;
    TSpeedButton* grouped_ = nullptr;
    TWinSkinForm* formSkin_ = nullptr;
    int flatClicks_ = 0;
};

TEST_F(SpeedButtonTest, BothButtonsGetTheSpeedButtonSkin) {
    for (const TSpeedButton* b : {flat_, grouped_}) {
        const TSkinControl* skin = SkinOf(b);
        ASSERT_NE(skin, nullptr);
        EXPECT_STREQ(skin->SkinClassName(), L"TSkinSpeedButton");
        // WM_SKIN_CTLQUERY answers 1 only while a skin is hooked to the control. The skin test at
        // the end relies on the same answer.
        EXPECT_EQ(const_cast<TSpeedButton*>(b)->Perform(WM_SKIN_CTLQUERY), 1);
    }
    // A second walk leaves them with the one skin each.
    SendMessageW(form_->Handle(), WM_SKIN_POSTSKIN, 0, 1000);
    int count = 0;
    for (const auto& s : formSkin_->ControlSkins())
        count += s->Hooked() == flat_ || s->Hooked() == grouped_;
    EXPECT_EQ(count, 2);
}

TEST_F(SpeedButtonTest, FramesFollowDownHotPressedAndDisabled) {
    const auto ring = Ring(kW, kH, 4);
    // Frame numbers, as the steps below use them: 1 normal, 2 pressed or down, 3 disabled, 4 hot.
    EXPECT_EQ(Differences(Painted(grouped_), ButtonPicture(kW, kH, 2), ring), 0) << "down";
    grouped_->SetAllowAllUp(true);
    grouped_->SetDown(false);
    struct Step {
        const char* what;
        std::function<void()> act;
        int frame;
    } steps[] = {
        {"normal", [] {}, 1},
        {"hot", [&] { Mouse(WM_MOUSEMOVE, grouped_, 10, 10); }, 4},
        {"pressed", [&] { Mouse(WM_LBUTTONDOWN, grouped_, 10, 10); }, 2},
        {"released: down now", [&] { Mouse(WM_LBUTTONUP, grouped_, 10, 10); }, 2},
        {"raised again, still hot",
         [&] {
             Mouse(WM_LBUTTONDOWN, grouped_, 10, 10);
             Mouse(WM_LBUTTONUP, grouped_, 10, 10);
         },
         4},
        {"left", [&] { Mouse(WM_MOUSEMOVE, grouped_, -50, 60); }, 1},
        {"disabled", [&] { grouped_->SetEnabled(false); }, 3},
        {"disabled and down",
         [&] {
             // The button is enabled first so it can be put down, then disabled again. Frame 2 is
             // expected, so down wins over disabled.
             grouped_->SetEnabled(true);
             grouped_->SetDown(true);
             grouped_->SetEnabled(false);
         },
         2},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(Differences(Painted(grouped_), ButtonPicture(kW, kH, s.frame), ring), 0)
            << s.what;
    }
    // The button is left enabled after the last step.
    grouped_->SetEnabled(true);
}

TEST_F(SpeedButtonTest, RaisedButtonLooksNormalOnScreenOnceTheMouseLeft) {
    grouped_->SetAllowAllUp(true);
    grouped_->SetDown(false);
    Settle(form_->Handle());
    const auto ring = Ring(kW, kH, 4);
    // The screen, not a requested paint, must show the change. The button has to repaint itself
    // when the mouse enters it and when it leaves.
    Mouse(WM_MOUSEMOVE, grouped_, 10, 10);
    EXPECT_EQ(Differences(OnScreenNow(grouped_), ButtonPicture(kW, kH, 4), ring), 0) << "hot";
    Mouse(WM_MOUSEMOVE, grouped_, -20, 10);
    EXPECT_EQ(Differences(OnScreenNow(grouped_), ButtonPicture(kW, kH, 1), ring), 0) << "left";
}

TEST_F(SpeedButtonTest, FlatButtonShowsThePictureOnlyWhenHotOrPressed) {
    const auto ring = Ring(kW, kH, 4);
    // A flat button that is neither hot nor pressed shows only the skin's face colour; the Buttons
    // picture appears only when hot or pressed.
    const Bitmap plain(kW, kH, Data().SkinColour(kSkinButtonFace));
    EXPECT_EQ(Differences(Painted(flat_), plain, ring), 0) << "normal";
    Mouse(WM_MOUSEMOVE, flat_, 5, 5);
    EXPECT_EQ(Differences(Painted(flat_), ButtonPicture(kW, kH, 4), ring), 0) << "hot";
    Mouse(WM_LBUTTONDOWN, flat_, 5, 5);
    EXPECT_EQ(Differences(Painted(flat_), ButtonPicture(kW, kH, 2), ring), 0) << "pressed";
    Mouse(WM_LBUTTONUP, flat_, 5, 5);
    // Form x is 20 + 90 + 10 = 130. That lies past the flat button (20 to 110) and before the
    // grouped one (140 to 230).
    Mouse(WM_MOUSEMOVE, flat_, kW + 10, 5); // onto the form between the buttons
    EXPECT_EQ(Differences(Painted(flat_), plain, ring), 0) << "left";
    flat_->SetEnabled(false);
    // Disabled, the flat button stays plain.
    EXPECT_EQ(Differences(Painted(flat_), plain, ring), 0) << "disabled";
    flat_->SetEnabled(true);
    // What the window shows on screen, not only what it paints on request.
    Settle(form_->Handle());
    Mouse(WM_MOUSEMOVE, flat_, 5, 5);
    EXPECT_EQ(Differences(OnScreenNow(flat_), ButtonPicture(kW, kH, 4), ring), 0)
        << "hot on screen";
}

TEST_F(SpeedButtonTest, PressLeftBeforeReleaseGivesNoClickAndPressReleaseGivesOne) {
    // Released outside the form: only the capture shows the button the release.
    Click(OnScreen(flat_, 10, 10), 300, OnScreen(flat_, -40, kH + 160));
    EXPECT_EQ(flatClicks_, 0) << "released off the button";
    // The button must neither count a click nor stay pushed, and it must paint plain again.
    EXPECT_FALSE(flat_->Pushed());
    EXPECT_EQ(Differences(Painted(flat_), Bitmap(kW, kH, Data().SkinColour(kSkinButtonFace)),
                          Ring(kW, kH, 4)),
              0)
        << "normal again";
    Click(OnScreen(flat_, 10, 10), 200);
    EXPECT_EQ(flatClicks_, 1);
    // After a full press and release the form must not keep the mouse captured.
    EXPECT_NE(GetCapture(), form_->Handle());
}

TEST_F(SpeedButtonTest, SwitchMessageGivesTheStandardLookBack) {
    grouped_->SetAllowAllUp(true);
    grouped_->SetDown(false);
    DibSection standard(kW, kH);
    RECT r{0, 0, kW, kH};
    // DrawFrameControl gives the platform's own push button at the same size, the look the switch
    // should bring back.
    DrawFrameControl(standard.DC(), &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT);
    GdiFlush();
    const Bitmap platform = standard.ToBitmap();
    const Bitmap skinned = ButtonPicture(kW, kH, 1);
    const auto ring = Ring(kW, kH, 3);
    // The two looks must differ on the compared pixels, or the equalities below would not tell
    // which one is drawn.
    ASSERT_GT(Differences(platform, skinned, ring), 0);

    // wParam 0 turns the skin off on this control and 1 turns it on again. Each call is checked
    // through the parent's paint.
    grouped_->Perform(WM_SKIN_SWITCH, 0);
    EXPECT_EQ(Differences(Painted(grouped_), platform, ring), 0) << "off";
    grouped_->Perform(WM_SKIN_SWITCH, 1);
    EXPECT_EQ(Differences(Painted(grouped_), skinned, ring), 0) << "on again";
}

TEST(SpeedButtonSkin, HandlerIsGivenBackWhenTheSkinOrTheButtonGoes) {
    auto* form = new TForm(Application);
    form->SetBounds(60, 60, 200, 100);
    auto* button = new TSpeedButton(form);
    button->SetParent(form);
    {
        // The skin is a local object, so leaving this block destroys it while the button lives.
        // The query must then stop answering 1.
        TSkinSpeedButton skin;
        skin.InitSpeedButton(button, nullptr, &Data());
        EXPECT_EQ(button->Perform(WM_SKIN_CTLQUERY), 1);
    }
    EXPECT_NE(button->Perform(WM_SKIN_CTLQUERY), 1) << "skin gone first";

    TSkinSpeedButton skin;
    skin.InitSpeedButton(button, nullptr, &Data());
    EXPECT_FALSE(skin.Gone());
    // Here the button is deleted while the skin lives. The skin must notice and mark itself Gone.
    delete button;
    EXPECT_TRUE(skin.Gone()) << "button gone first";
    // The form is deleted last; the button was already deleted on its own.
    delete form;
}

} // namespace
