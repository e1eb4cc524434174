// Details of the button family drawn from the skin that the program's own
// windows do not show: captions split by "||", a see-through button over
// its parent, the option that leaves out focus rectangles, and the frames of
// a three-state check box. The cases come from small windows and a copy of
// the program's skin changed where a case needs it.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ControlSkinTestUtil.h"
#include "skin/data/BitmapOps.h"
#include "skin/paint/WinSubClassKinds.h"
#include "ui/Application.h"
#include "ui/ExtCtrls.h"
#include "ui/StdCtrls.h"

using namespace skinctl;

namespace {

// A skin component of its own, loaded from the program's skin, that a test
// may change; no window manager knows it.
std::unique_ptr<TSkinData> CopyOfTheSkin() {
    // The copy is made by writing the shared skin out as a stream and reading it back. Changes to
    // the copy's objects or options therefore do not reach Data(). EXPECT is used here rather than
    // ASSERT, because ASSERT cannot be used in a function that returns a value.
    auto data = std::make_unique<TSkinData>(nullptr);
    data->ReadSkinStream(Data().WriteSkinStream());
    EXPECT_TRUE(data->SkinLoaded());
    return data;
}

// A shown top-level window of platform controls, each skinned by handle.
class ForeignHost {
  public:
    // "#32770" is the platform's dialog window class. The host is a visible popup so that its
    // children can be painted and given the focus.
    ForeignHost() {
        host_ = CreateWindowExW(0, L"#32770", L"Details", WS_POPUP | WS_VISIBLE, 40, 40, 320, 160,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~ForeignHost() {
        // The control skins are released first, while the windows they were given still exist.
        // Then the host and its children are destroyed.
        skins_.clear();
        DestroyWindow(host_);
    }
    ForeignHost(const ForeignHost&) = delete;
    ForeignHost& operator=(const ForeignHost&) = delete;
    HWND Add(const wchar_t* cls, const wchar_t* text, DWORD style, RECT at,
             std::unique_ptr<TSkinControl> skin, TSkinData& data, DWORD exStyle = 0) {
        // Each child gets control ID 100 plus the number of skins already held: 100, 101 and so
        // on, in the order of Add.
        HWND w = CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, at.left, at.top,
                                 at.right - at.left, at.bottom - at.top, host_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + skins_.size())),
                                 GetModuleHandleW(nullptr), nullptr);
        // The stock GUI font is set before the skin is attached, so the skin starts with the font
        // the control draws with.
        SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
        skin->InitWindow(w, &data, nullptr);
        // The host owns the skin from here until its destructor.
        skins_.push_back(std::move(skin));
        return w;
    }
    HWND Host() const { return host_; }

  private:
    HWND host_;
    std::vector<std::unique_ptr<TSkinControl>> skins_;
};

// Rows of the inner part of a button's picture where the caption left ink:
// runs of such rows are the caption's lines.
int TextLines(const Bitmap& shot, const Bitmap& face, int margin) {
    // Counts runs of rows, not rows. Ink in rows 10–14 and 20–24 with none between gives 2. A row
    // has ink when any pixel inside the margin differs from the face picture, and the inner loop
    // stops at the first such pixel.
    int lines = 0;
    bool inLine = false;
    for (int y = margin; y < shot.Height() - margin; ++y) {
        bool ink = false;
        for (int x = margin; x < shot.Width() - margin && !ink; ++x)
            ink = shot.Pixel(x, y) != face.Pixel(x, y);
        lines += ink && !inLine;
        inLine = ink;
    }
    return lines;
}

} // namespace

TEST(ButtonDetails, DoubleBarInACaptionStartsASecondLine) {
    auto* form = new TForm(Application);
    form->SetBounds(60, 60, 320, 200);
    auto* button = new TButton(form);
    button->SetParent(form);
    auto* glyphButton = new TBitBtn(form);
    glyphButton->SetParent(form);
    button->SetBounds(10, 10, 140, 48);
    glyphButton->SetBounds(10, 70, 140, 48);
    TSkinButton buttonSkin;
    TSkinBitButton glyphSkin;
    buttonSkin.InitControl(button, nullptr, &Data(), false);
    glyphSkin.InitControl(glyphButton, nullptr, &Data(), false);
    // Frame 1 of the Buttons picture, at the buttons' size, is the background the caption's ink is
    // measured against.
    const Bitmap face = ButtonPicture(140, 48, 1);
    struct Case {
        const wchar_t* caption;
        int lines;
    } cases[] = {{L"First||Second", 2}, {L"First Second", 1}, {L"A||B||C", 3}};
    // The plain button and the glyph button are each painted with every caption, so "||" is
    // checked in both skins.
    for (TWinControl* control : std::initializer_list<TWinControl*>{button, glyphButton}) {
        for (const Case& c : cases) {
            control->SetCaption(c.caption);
            const Bitmap shot = PaintMessage(control->Handle());
            EXPECT_EQ(TextLines(shot, face, 4), c.lines)
                << testing::PrintToString(control->ClassName()) << " "
                << testing::PrintToString(std::wstring(c.caption));
        }
    }
    // Deleting the form also deletes the buttons it owns.
    delete form;
}

TEST(ButtonDetails, Tag5555ShowsTheParentAroundTheButtonPicture) {
    // The program's Buttons picture is opaque: a copy with see-through
    // corners in each frame shows what lies under them.
    auto data = CopyOfTheSkin();
    TDataSkinButton& b = *data->Skin().Buttons;
    // Trans=1 makes the key colour see-through in this copy. The corner pixels written below use
    // that colour.
    b.Trans = 1;
    // The Buttons picture holds five frames side by side. An image 100 pixels wide gives fw 20.
    // Then x 0, 1, 18 and 19 of every frame, in the top two and bottom two rows, become key
    // colour.
    const int fw = b.Image.Width() / 5;
    for (int f = 0; f < 5; ++f)
        for (int y : {0, 1, b.Image.Height() - 2, b.Image.Height() - 1})
            for (int x : {0, 1, fw - 2, fw - 1})
                b.Image.SetPixel(f * fw + x, y, kKeyColour);
    const Colour face = data->SkinColour(kSkinButtonFace);
    const TColor under = RGB(30, 160, 60);
    auto* form = new TForm(Application);
    form->SetBounds(60, 60, 320, 200);
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBounds(0, 0, 300, 150);
    panel->SetParentBackground(false);
    panel->SetColor(under);
    struct Case {
        long tag;
        Colour corner;
    } cases[] = {{5555, MakeColour(30, 160, 60)}, {0, face}};
    for (const Case& c : cases) {
        auto* button = new TButton(form);
        button->SetParent(panel);
        button->SetBounds(20, 20, 100, 30);
        button->Tag = c.tag;
        button->SetCaption(L"OK");
        {
            // The skin lives in this block, so it is gone before its button is deleted.
            TSkinButton skin;
            skin.InitControl(button, nullptr, data.get(), false);
            const Bitmap shot = PaintMessage(button->Handle());
            for (POINT p : {POINT{0, 0}, POINT{99, 0}, POINT{0, 29}, POINT{99, 29}})
                EXPECT_EQ(shot.Pixel(p.x, p.y), c.corner) << "tag " << c.tag << " at " << p.x;
            // Inside the corners the picture itself.
            EXPECT_EQ(shot.Pixel(2, 15), ButtonPicture(100, 30, 1).Pixel(2, 15));
        }
        delete button;
    }
    delete form;
}

TEST(ButtonDetails, NoFocusRectangleOptionOnButtonsCheckBoxesAndTabs) {
    auto plain = CopyOfTheSkin();
    auto noFocus = CopyOfTheSkin();
    // Only the second copy carries xoNoFocusRect. The loop builds the same controls once with each
    // copy.
    noFocus->Options.Include(xoNoFocusRect);
    for (TSkinData* data : {plain.get(), noFocus.get()}) {
        const bool option = data->Options.Has(xoNoFocusRect);
        ForeignHost host;
        // A default button shows the same frame with and without the focus,
        // so only the focus rectangle can tell the two paints apart.
        HWND button = host.Add(L"BUTTON", L"Default", BS_DEFPUSHBUTTON, {10, 10, 110, 36},
                               std::make_unique<TSkinButton>(), *data);
        HWND check = host.Add(L"BUTTON", L"Check", BS_AUTOCHECKBOX, {10, 50, 130, 70},
                              std::make_unique<TSkinCheckBox>(), *data);
        HWND tabs = host.Add(WC_TABCONTROLW, L"", 0, {140, 10, 300, 120},
                             std::make_unique<TSkinTab>(), *data);
        for (const wchar_t* text : {L"One", L"Two"}) {
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<wchar_t*>(text);
            SendMessageW(tabs, TCM_INSERTITEMW, 9, reinterpret_cast<LPARAM>(&item));
        }
        // This fourth button only takes the focus away, so each control can be painted once
        // without the focus.
        HWND other = host.Add(L"BUTTON", L"Other", BS_PUSHBUTTON, {10, 90, 110, 116},
                              std::make_unique<TSkinButton>(), *data);
        // The host is brought to the foreground so that SetFocus moves the focus among its
        // children. The ASSERTs below confirm each move.
        SetForegroundWindow(host.Host());
        for (HWND control : {button, check, tabs}) {
            SetFocus(other);
            ASSERT_EQ(GetFocus(), other);
            const Bitmap unfocused = PaintMessage(control);
            SetFocus(control);
            ASSERT_EQ(GetFocus(), control);
            const Bitmap focused = PaintMessage(control);
            // The predicate accepts every pixel, so diff counts all pixels that changed when the
            // focus arrived.
            const int diff = Differences(focused, unfocused, [](int, int) { return true; });
            if (option)
                EXPECT_EQ(diff, 0) << "no focus rectangle, control " << control;
            else
                EXPECT_GT(diff, 0) << "the focus rectangle shows, control " << control;
        }
    }
}

TEST(ButtonDetails, ThreeStateCheckBoxShowsTheGrayedFrames) {
    ForeignHost host;
    HWND box = host.Add(L"BUTTON", L"Maybe", BS_AUTO3STATE, {10, 10, 130, 30},
                        std::make_unique<TSkinCheckBox>(), Data());
    const TDataSkinButton& b = *Objects().Buttons;
    // The expected frame numbers below assume twelve frames, so a skin with a different count
    // stops the test here.
    ASSERT_EQ(b.CheckButtonFrame, 12) << "the program's check-box picture has twelve frames";
    const int fw = b.CheckImage.Width() / b.CheckButtonFrame, fh = b.CheckImage.Height();
    // Which of the twelve frames the box shows: the one its pixels match.
    auto shownFrame = [&] {
        const Bitmap shot = PaintMessage(box);
        // The box picture is taken as starting at x 0 and centred vertically. A 20-pixel shot with
        // fh 13 gives top 3.
        const int top = (shot.Height() - fh) / 2;
        // Frames are numbered from 1. The first frame whose non-key pixels all match the shot is
        // returned, and 0 when none matches.
        for (int frame = 1; frame <= b.CheckButtonFrame; ++frame) {
            const Bitmap want = CopyRect(b.CheckImage, {(frame - 1) * fw, 0, frame * fw, fh});
            bool same = true;
            for (int y = 0; y < fh && same; ++y)
                for (int x = 0; x < fw && same; ++x)
                    same = want.Pixel(x, y) == kKeyColour ||
                           shot.Pixel(x, top + y) == want.Pixel(x, y);
            if (same)
                return frame;
        }
        return 0;
    };
    struct Case {
        WPARAM state;
        bool enabled;
        int frame;
    } cases[] = {
        {BST_INDETERMINATE, true, 9}, {BST_INDETERMINATE, false, 12}, {BST_CHECKED, true, 5},
        {BST_UNCHECKED, false, 4},    {BST_CHECKED, false, 8},        {BST_UNCHECKED, true, 1},
    };
    for (const Case& c : cases) {
        SendMessageW(box, BM_SETCHECK, c.state, 0);
        EnableWindow(box, c.enabled);
        EXPECT_EQ(shownFrame(), c.frame) << "state " << c.state << " enabled " << c.enabled;
    }
    // A click still moves the platform's three states on.
    EnableWindow(box, TRUE);
    SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
    // An auto three-state box moves from checked to indeterminate on a click. The down and up at
    // (3,3) must therefore reach the platform's handling through the skin.
    SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    EXPECT_EQ(shownFrame(), 9);
}

TEST(ButtonDetails, MenuButtonShowsTheButtonFramesWithADropDownPart) {
    ForeignHost host;
    const int w = 120, h = 28;
    HWND wnd = host.Add(L"BUTTON", L"Menu", BS_PUSHBUTTON, {10, 10, 10 + w, 10 + h},
                        std::make_unique<TSkinMenuButton>(), Data());
    // The drop-down part's width derives from the button width. It must be more than 8 pixels to
    // hold the arrow counted below.
    const int drop = TSkinMenuButton::DropDownWidth(w);
    ASSERT_GT(drop, 8);
    // The arrow is expected in NormalColour2 when the skin gives one, and otherwise in the skin's
    // button text colour.
    const Colour ink = Objects().Buttons->NormalColour2Given ? Objects().Buttons->NormalColour2
                                                             : Data().SkinColour(kSkinButtonText);
    SetForegroundWindow(host.Host());
    SetFocus(host.Host());
    const Bitmap shot = PaintMessage(wnd);
    const Bitmap face = ButtonPicture(w, h, 1);
    // Only the pixels the Ring predicate selects are compared with frame 1. The inner area is
    // checked pixel by pixel below.
    EXPECT_EQ(Differences(shot, face, Ring(w, h, 3)), 0) << "the Buttons picture, normal";
    // The caption stays left of the drop-down part; the arrow is in it.
    int captionInk = 0, arrowInk = 0;
    for (int y = 4; y < h - 4; ++y)
        for (int x = 4; x < w - 4; ++x) {
            if (shot.Pixel(x, y) == face.Pixel(x, y))
                continue;
            // A pixel that differs from frame 1 counts as caption ink when it lies left of the
            // split. It counts as arrow ink only when it lies past the split line and the column
            // after it, and only in the arrow colour.
            if (x < w - drop)
                ++captionInk;
            else if (x > w - drop + 1 && shot.Pixel(x, y) == ink)
                ++arrowInk;
        }
    EXPECT_GT(captionInk, 10);
    // 7+5+3 is the pixel count of an arrow whose three rows are 7, 5 and 3 pixels wide.
    EXPECT_GE(arrowInk, 7 + 5 + 3) << "a down arrow of three rows";
    EXPECT_EQ(shot.Pixel(w - drop, h / 2), Data().SkinColour(kSkinButtonShadow)) << "split line";

    // Pressed, it shows the pressed frame and still clicks.
    SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(w - drop / 2, h / 2));
    EXPECT_EQ(Differences(PaintMessage(wnd), ButtonPicture(w, h, 2), Ring(w, h, 3)), 0)
        << "pressed";
    SendMessageW(wnd, WM_LBUTTONUP, 0, MAKELPARAM(w - drop / 2, h / 2));
    MSG msg;
    bool clicked = false;
    // Searches the host's queue for a WM_COMMAND whose lParam is this button's handle. Every
    // matching message is removed, and any one from the button sets clicked.
    while (PeekMessageW(&msg, host.Host(), WM_COMMAND, WM_COMMAND, PM_REMOVE))
        clicked = clicked || reinterpret_cast<HWND>(msg.lParam) == wnd;
    EXPECT_TRUE(clicked);
    // The kind factory gives a skin with the same class name for SkinKind::MenuButton.
    EXPECT_STREQ(CreateSkinControl(SkinKind::MenuButton)->SkinClassName(), L"TSkinMenuButton");
}
