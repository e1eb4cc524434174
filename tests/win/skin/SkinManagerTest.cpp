// The skin component and the skin manager: which windows get a form skin,
// the timer actions, popup-menu frames, and loading skins that are damaged.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "DialogAnswerer.h"
#include "SkinTestUtil.h"
#include "WinTestSupport.h"
#include "skin/SkinStreamResource.h"
#include "skin/data/LZH.h"
#include "skin/data/NineSlice.h"
#include "skin/data/SkinArchiveWriter.h"
#include "skin/data/SkinReader.h"
#include "skin/win32/FormSkin.h"
#include "skin/win32/SkinManage.h"
#include "skin/win32/WinSkinData.h"
#include "ui/Forms.h"
#include "ui/Menus.h"

using namespace skin;
using skintest::Skinned;
using skintest::WaitFor;

namespace {

// A form with fixed bounds. Every test window starts at the same size and position, and the
// caption only tells the windows apart.
class TPlainForm : public TForm {
  public:
    explicit TPlainForm(TComponent* owner, const std::wstring& caption = L"Plain") : TForm(owner) {
        SetBounds(100, 100, 320, 200);
        SetCaption(caption);
    }
};

// SetUp builds one main-form skin component on a host form, loads the resource skin into it and
// takes the manager singleton. TearDown deletes tracked forms newest first, destroys tracked raw
// windows that still exist, deletes the host, destroys the manager and then pumps the messages
// left in the queue.
class SkinManagerTest : public testing::Test {
  protected:
    void SetUp() override {
        host_ = new TPlainForm(Application, L"Host");
        data_ = MakeData(host_, sfMainform, skin::SkinStreamFromResource());
        // Loaded is called by hand before the manager is fetched. An ASSERT failing here ends the
        // test before its body runs.
        data_->Loaded();
        manager_ = TSkinManage::Instance();
        ASSERT_TRUE(manager_);
        ASSERT_TRUE(data_->SkinLoaded());
    }
    void TearDown() override {
        // A test that deletes one of its forms itself erases it from forms_ first, so it is not
        // deleted a second time here.
        for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
            delete *it;
        for (HWND w : windows_)
            if (IsWindow(w))
                DestroyWindow(w);
        delete host_;
        // The singleton is destroyed after every window is gone, so the next test's Instance()
        // call builds a new one. A test that already destroyed it still reaches this call.
        TSkinManage::DestroyInstance();
        testsupport::PumpMessages();
    }

    static TSkinData* MakeData(TComponent* owner, TSkinFormType type,
                               const std::vector<uint8_t>& stream) {
        return skintest::MakeSkinData(owner, type, stream);
    }

    // The form is registered in forms_ so TearDown deletes it.
    TPlainForm* Form(const std::wstring& caption = L"Plain") {
        auto* f = new TPlainForm(Application, caption);
        forms_.push_back(f);
        return f;
    }
    // Raw windows go through Track so TearDown destroys the ones still alive.
    HWND Track(HWND w) {
        windows_.push_back(w);
        return w;
    }

    TPlainForm* host_ = nullptr;
    TSkinData* data_ = nullptr;
    TSkinManage* manager_ = nullptr;
    std::vector<TForm*> forms_;
    std::vector<HWND> windows_;
};

// Registers a class that uses the default window procedure under the given module. Callers ignore
// the result, so registering a name that already exists returns 0 and the existing class stays in
// use.
ATOM RegisterTestClass(const wchar_t* name, HINSTANCE module) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = module;
    wc.lpszClassName = name;
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    return RegisterClassW(&wc);
}

// A top-level, unshown window with no parent or owner, belonging to the module whose class it
// names.
HWND PopupWindow(const wchar_t* cls, HINSTANCE module) {
    return CreateWindowExW(0, cls, L"test", WS_OVERLAPPEDWINDOW, 50, 50, 300, 200, nullptr, nullptr,
                           module, nullptr);
}

// Returning FALSE for every message leaves all dialog handling to the system default.
INT_PTR CALLBACK NoDialogProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// A modeless dialog of class "#32770" from an in-memory template.
HWND Dialog(DWORD style, HINSTANCE module) {
    // The buffer is zeroed and 4-byte aligned because the dialog template must start on a DWORD
    // boundary. Only the header is filled in, so the item count stays 0 and the dialog has no
    // controls.
    alignas(4) uint8_t buffer[64] = {};
    auto* t = reinterpret_cast<DLGTEMPLATE*>(buffer);
    // The caller's style is combined with a fixed popup caption frame. Only DS_SETFOREGROUND is
    // ever passed in, and the rule cases tell dialogs apart by it.
    t->style = style | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t->cx = 150;
    t->cy = 80;
    // menu, class and title: three empty words follow the header.
    return CreateDialogIndirectParamW(module, t, nullptr, &NoDialogProc, 0);
}

TEST_F(SkinManagerTest, RulesChooseTheWindowsThatGetAFormSkin) {
    manager_->SwitchSkinning(true);
    HINSTANCE self = GetModuleHandleW(nullptr);
    // The handle of kernel32 serves only as an HINSTANCE that is not the test program's own, so
    // classes registered under it count as another module's.
    HINSTANCE other = GetModuleHandleW(L"kernel32.dll");
    RegisterTestClass(L"QuillTestPlain", self);
    RegisterTestClass(L"TPrintPreviewWindow", self);
    RegisterTestClass(L"QuillTestForeign", other);

    TPlainForm* tagged = Form(L"Tagged");
    tagged->Tag = 99;
    data_->DisableTag = 5; // the number 99 refuses, whatever DisableTag says
    TPlainForm* plain = Form(L"Plain");
    HWND parent = Track(PopupWindow(L"QuillTestPlain", self));
    HWND child = Track(CreateWindowExW(0, L"QuillTestPlain", L"child", WS_CHILD | WS_VISIBLE, 0, 0,
                                       50, 50, parent, nullptr, self, nullptr));

    struct Case {
        const char* what;
        std::function<HWND()> make;
        bool skinned;
    };
    // The makers run inside the loop, after xoPreview is excluded. Each window is made just before
    // its own case is checked.
    const Case cases[] = {
        {"form with Tag 99", [&] { return tagged->Handle(); }, false},
        {"form of the program", [&] { return plain->Handle(); }, true},
        {"child window", [&] { return child; }, false},
        {"window of the program's own class", [&] { return parent; }, true},
        {"dialog with DS_SETFOREGROUND", [&] { return Track(Dialog(DS_SETFOREGROUND, self)); },
         false},
        {"dialog without DS_SETFOREGROUND", [&] { return Track(Dialog(0, self)); }, true},
        {"dialog of another module", [&] { return Track(Dialog(0, other)); }, true},
        {"window of another module", [&] { return Track(PopupWindow(L"QuillTestForeign", other)); },
         false},
        {"class named like a preview",
         [&] { return Track(PopupWindow(L"TPrintPreviewWindow", self)); }, false},
        {"the application window", [&] { return Application->Handle(); }, false},
    };
    data_->Options.Exclude(xoPreview);
    // Each case checks both the return value of SkinForm and whether the window really ended up
    // skinned.
    for (const Case& c : cases) {
        HWND w = c.make();
        ASSERT_TRUE(IsWindow(w)) << c.what;
        EXPECT_EQ(manager_->SkinForm(w), c.skinned) << c.what;
        EXPECT_EQ(Skinned(w), c.skinned) << c.what;
    }
    // With xoPreview such a class is skinned like any other.
    data_->Options.Include(xoPreview);
    // The same preview-named class was refused in the loop above; only the option changed between
    // the two checks.
    EXPECT_TRUE(manager_->SkinForm(Track(PopupWindow(L"TPrintPreviewWindow", self))));
}

TEST_F(SkinManagerTest, ActivatedFormIsSkinnedAndMdiChildAtCreation) {
    manager_->PostAction(kActionActivate, data_, 250); // state 0: only enables
    EXPECT_TRUE(manager_->Enabled());
    TPlainForm* f = Form();
    f->Show();
    SetActiveWindow(f->Handle());
    // Skinning follows activation asynchronously, so the check polls instead of testing at once.
    EXPECT_TRUE(WaitFor([&] { return Skinned(f->Handle()); }));

    HINSTANCE self = GetModuleHandleW(nullptr);
    RegisterTestClass(L"QuillTestMdiFrame", self);
    HWND frame = Track(PopupWindow(L"QuillTestMdiFrame", self));
    // A zeroed CLIENTCREATESTRUCT gives the MDI client no window menu and a first child id of 0.
    CLIENTCREATESTRUCT ccs{};
    HWND client = CreateWindowExW(0, L"MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 280, 150,
                                  frame, nullptr, self, &ccs);
    ASSERT_TRUE(client);
    RegisterTestClass(L"QuillTestMdiChild", self);
    WNDCLASSW wc{};
    // An MDI child class needs DefMDIChildProcW; plain DefWindowProcW would not handle the MDI
    // child messages.
    wc.lpfnWndProc = DefMDIChildProcW;
    wc.hInstance = self;
    wc.lpszClassName = L"QuillTestMdiChild2";
    RegisterClassW(&wc);
    MDICREATESTRUCTW mcs{};
    mcs.szClass = L"QuillTestMdiChild2";
    mcs.szTitle = L"child";
    mcs.hOwner = self;
    mcs.x = mcs.y = 0;
    mcs.cx = 120;
    mcs.cy = 80;
    auto mdiChild = reinterpret_cast<HWND>(
        SendMessageW(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    ASSERT_TRUE(mdiChild);
    // FindForm is asked right after WM_MDICREATE returns, with no pumping in between, so the skin
    // must be attached during creation.
    EXPECT_TRUE(manager_->FindForm(mdiChild)) << "skinned right when it was created";
    // The child is destroyed through its MDI client before TearDown destroys the frame.
    SendMessageW(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(mdiChild), 0);
}

TEST_F(SkinManagerTest, DialogsTakeTheDialogSkinDataWhenOneIsRegistered) {
    HWND box = Track(Dialog(0, GetModuleHandleW(nullptr)));
    // With no sfDialog component yet, both dialog class names fall back to the main-form data.
    EXPECT_EQ(manager_->FindSkinData(box, L"#32770"), data_);
    EXPECT_EQ(manager_->FindSkinData(box, L"TMessageForm"), data_);
    TSkinData* dialogs = MakeData(host_, sfDialog, skin::SkinStreamFromResource());
    dialogs->Loaded();
    // Once a dialog component is loaded, "#32770" and "TMessageForm" go to it, while "TForm" still
    // maps to data_.
    EXPECT_EQ(manager_->FindSkinData(box, L"#32770"), dialogs);
    EXPECT_EQ(manager_->FindSkinData(box, L"TMessageForm"), dialogs);
    EXPECT_EQ(manager_->FindSkinData(box, L"TForm"), data_);
}

// However many skin components of other kinds load, the manager stays
// started: the main component's refresh still runs, and a form skin that
// goes still leaves the manager's list. (Counting them as steps of the
// state made the third one after a skinned form read as "being destroyed".)
TEST_F(SkinManagerTest, ComponentsOfOtherKindsLeaveTheManagerWorking) {
    manager_->SwitchSkinning(true);
    TPlainForm* f = Form();
    ASSERT_TRUE(manager_->SkinForm(f->Handle()));
    for (int i = 0; i < 3; ++i)
        MakeData(host_, sfDialog, skin::SkinStreamFromResource())->Loaded();

    int changes = 0;
    data_->OnSkinChanged = [&](TObject*) { ++changes; };
    data_->ApplySkin();
    // The refresh is asynchronous, so the handler count is polled for up to 1000 ms.
    EXPECT_TRUE(WaitFor([&] { return changes == 1; }, 1000)) << "the refresh was posted";

    const size_t before = manager_->Forms().size();
    forms_.erase(std::find(forms_.begin(), forms_.end(), f));
    delete f;
    // Deleting a skinned form takes exactly one entry out of the manager's list.
    EXPECT_EQ(manager_->Forms().size(), before - 1);
}

TEST_F(SkinManagerTest, ActiveOffAndOnWithinTheDelayCarriesOutOnlyTheActivation) {
    manager_->PostAction(kActionActivate, data_, 250);
    TPlainForm* f = Form();
    f->Show();
    SetActiveWindow(f->Handle());
    ASSERT_TRUE(WaitFor([&] { return Skinned(f->Handle()); }));
    TFormSkinBase* skinBefore = manager_->FindForm(f->Handle());
    int changes = 0;
    data_->OnSkinChanged = [&](TObject*) { ++changes; };

    data_->SetActive(false);
    data_->SetActive(true);
    // 600 ms is well past the 250 ms delay, so any posted off-action would already have run. Only
    // one change may be reported.
    skintest::PumpFor(600);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(manager_->FindForm(f->Handle()), skinBefore) << "never taken away";
    EXPECT_TRUE(Skinned(f->Handle()));
}

TEST_F(SkinManagerTest, ActiveOffGivesEveryWindowItsOwnFrameBack) {
    TPlainForm* f = Form();
    f->Show();
    RECT plainRect, plainClient;
    // The plain frame and client size are recorded before any skin is applied, to compare against
    // after the skin is taken away.
    GetWindowRect(f->Handle(), &plainRect);
    GetClientRect(f->Handle(), &plainClient);
    manager_->PostAction(kActionActivate, data_, 250);
    SetActiveWindow(f->Handle());
    ASSERT_TRUE(WaitFor([&] { return Skinned(f->Handle()); }));
    skintest::PumpFor(100);
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(GetWindowRgn(f->Handle(), rgn), ERROR) << "our skin has rounded corners";

    data_->SetActive(false);
    skintest::PumpFor(100);
    // 100 ms is shorter than the 250 ms delay, so the form must still be skinned here.
    EXPECT_TRUE(Skinned(f->Handle())) << "not before the delay";
    ASSERT_TRUE(WaitFor([&] { return !Skinned(f->Handle()); }, 1000));
    RECT r, c;
    GetWindowRect(f->Handle(), &r);
    GetClientRect(f->Handle(), &c);
    // Client rectangles always start at 0,0, so comparing right and bottom compares the sizes.
    EXPECT_EQ(c.right, plainClient.right);
    EXPECT_EQ(c.bottom, plainClient.bottom);
    EXPECT_EQ(r.right - r.left, plainRect.right - plainRect.left);
    EXPECT_EQ(r.bottom - r.top, plainRect.bottom - plainRect.top);
    EXPECT_EQ(GetWindowRgn(f->Handle(), rgn), ERROR) << "no region";
    EXPECT_TRUE(GetWindowLongW(f->Handle(), GWL_STYLE) & WS_SYSMENU);
    DeleteObject(rgn);
}

// An action posted from the handler of the skin change is carried out,
// not wiped by the end of the action that raised the handler.
TEST_F(SkinManagerTest, ActionPostedFromOnSkinChangedIsCarriedOut) {
    TPlainForm* f = Form();
    f->Show();
    manager_->PostAction(kActionActivate, data_, 250);
    SetActiveWindow(f->Handle());
    ASSERT_TRUE(WaitFor([&] { return Skinned(f->Handle()); }));
    int changes = 0;
    data_->OnSkinChanged = [&](TObject*) {
        // Only the first change posts another action. The second change only counts, so the
        // expected total is 2 and the handler does not recurse.
        if (++changes == 1)
            data_->SetActive(true); // off done: on again
    };
    data_->SetActive(false);
    ASSERT_TRUE(WaitFor([&] { return !Skinned(f->Handle()); }, 1000));
    EXPECT_TRUE(WaitFor([&] { return Skinned(f->Handle()); }, 1500)) << "skinned again";
    EXPECT_EQ(changes, 2);
    data_->OnSkinChanged = nullptr;
}

// A handler run while the manager walks its form skins (here the one after
// each re-applied skin) makes new windows, which the manager skins as they
// come: the walk goes on over the forms it started with, each once.
TEST_F(SkinManagerTest, WindowsMadeWhileTheFormSkinsAreWalkedLeaveTheWalkWhole) {
    // A delay of 1 ms lets each posted action run almost at once.
    manager_->PostAction(kActionActivate, data_, 1);
    std::vector<HWND> walked;
    for (int i = 0; i < 3; ++i) {
        TPlainForm* f = Form(L"Walked " + std::to_wstring(i));
        f->Show();
        SetActiveWindow(f->Handle());
        ASSERT_TRUE(WaitFor([&] { return Skinned(f->Handle()); }));
        walked.push_back(f->Handle());
    }
    skintest::PumpFor(100);
    std::map<HWND, int> reapplied;
    std::vector<TPlainForm*> made;
    data_->OnAfterSkinForm = [&](TObject*, HWND wnd, const std::wstring&) {
        // Every re-applied window is counted, but new windows are made only on the first call; the
        // non-empty made guards against nesting.
        ++reapplied[wnd];
        if (!made.empty())
            return;
        // Enough windows that the manager's list grows out of its place.
        for (int i = 0; i < 4; ++i) {
            TPlainForm* extra = Form(L"Made meanwhile " + std::to_wstring(i));
            made.push_back(extra);
            extra->Show();
            SetActiveWindow(extra->Handle());
        }
    };
    manager_->PostAction(kActionRefresh, data_, 1);
    ASSERT_TRUE(WaitFor([&] { return !made.empty(); }, 1000));
    skintest::PumpFor(300);
    // Only the three forms that existed before the refresh are checked for exactly one re-apply;
    // the extras only need to end up skinned.
    for (HWND wnd : walked)
        EXPECT_EQ(reapplied[wnd], 1) << "each form skin of the walk re-applied once";
    for (TPlainForm* extra : made)
        EXPECT_TRUE(Skinned(extra->Handle()));
    data_->OnAfterSkinForm = nullptr;
}

// The outer three pixels of a popup menu come from "MenuBackground".
void ExpectMenuFrame(const Bitmap& got, const TSkinData& data, const char* how) {
    // The skin's menu background is rendered at the popup's size, and only the three-pixel ring is
    // compared. For a 100x40 popup that is x 0..2 and 97..99 plus y 0..2 and 37..39.
    const Bitmap want = RenderSkinObject(*data.Skin().MenuBackground, got.Width(), got.Height(), 1);
    int differing = 0;
    for (int y = 0; y < got.Height(); ++y)
        for (int x = 0; x < got.Width(); ++x) {
            const bool ring = x < 3 || y < 3 || x >= got.Width() - 3 || y >= got.Height() - 3;
            if (ring && got.Pixel(x, y) != want.Pixel(x, y))
                ++differing;
        }
    EXPECT_EQ(differing, 0) << how;
}

// The results are global because a timer callback receives no user pointer.
struct PopupSeen {
    LRESULT query = 0;
    Bitmap printed, screen;
} popupSeen;

// The callback runs inside the modal loop of TrackPopupMenu. Killing the timer first makes it fire
// only once. "#32768" is the system popup menu class.
void CALLBACK InspectPopup(HWND owner, UINT, UINT_PTR id, DWORD) {
    KillTimer(owner, id);
    HWND popup = FindWindowW(L"#32768", nullptr);
    if (!popup)
        return;
    // The reply to this message is kept; the test expects 1.
    popupSeen.query = SendMessageW(popup, 0x3523, 0, 0);
    RECT r;
    GetWindowRect(popup, &r);
    DibSection canvas(r.right - r.left, r.bottom - r.top);
    SendMessageW(popup, WM_PRINT, reinterpret_cast<WPARAM>(canvas.DC()),
                 PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
    popupSeen.printed = canvas.ToBitmap();
    popupSeen.screen = skintest::CaptureWindow(popup);
    // EndMenu closes the menu, so the blocked TrackPopupMenu returns.
    EndMenu();
}

TEST_F(SkinManagerTest, PopupMenuFrameIsPaintedFromTheSkin) {
    ASSERT_TRUE(data_->Skin().MenuBackground);
    manager_->SwitchSkinning(true);
    TPlainForm* f = Form();
    f->Show();
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, L"First entry");
    AppendMenuW(menu, MF_STRING, 2, L"Second entry");

    popupSeen = PopupSeen{};
    SetTimer(f->Handle(), 77, 300, &InspectPopup);
    // TPM_RETURNCMD makes the chosen command the return value instead of a WM_COMMAND. The call
    // blocks until the timer's EndMenu.
    TrackPopupMenu(menu, TPM_RETURNCMD, 200, 200, 0, f->Handle(), nullptr);
    DestroyMenu(menu);
    EXPECT_EQ(popupSeen.query, 1);
    ASSERT_FALSE(popupSeen.printed.Empty());
    ExpectMenuFrame(popupSeen.printed, *data_, "through WM_PRINT");
    ExpectMenuFrame(popupSeen.screen, *data_, "on the screen");
}

// The device context's gradient steps as the bitmap's does: the same
// pixels inside the clip, none outside it.
TEST(DibBridgeGradient, PaintsThePortableGradientInsideTheClip) {
    // The key colour fills the canvas first, so any pixel the gradient did not touch is still
    // recognisable.
    const Colour key = MakeColour(1, 2, 3);
    const Colour faceRef = 0xFF000000u | kButtonFaceColour;
    const RECT rect{1, 2, 11, 9};
    const RECT clip{3, 1, 9, 7}; // cuts both ends of either direction
    for (bool vertical : {true, false}) {
        DibSection canvas(12, 10);
        DrawOpaque(canvas.DC(), 0, 0, Bitmap(12, 10, key));
        IntersectClipRect(canvas.DC(), clip.left, clip.top, clip.right, clip.bottom);
        // The gradient is drawn through the clipped DC, while the reference below is drawn on a
        // whole bitmap with no clip.
        FillGradientDC(canvas.DC(), rect, faceRef, vertical, MakeColour(200, 0, 40));
        const Bitmap painted = canvas.ToBitmap();

        Bitmap whole(12, 10, key);
        FillGradient(whole, {rect.left, rect.top, rect.right, rect.bottom}, faceRef, vertical,
                     MakeColour(200, 0, 40), SystemColours());
        int differing = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x) {
                const bool inside =
                    x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                // Row y=1 lies inside the clip but above rect (top 2). There both the painted
                // canvas and the unclipped reference keep the key colour.
                if (painted.Pixel(x, y) != (inside ? whole.Pixel(x, y) : key))
                    ++differing;
            }
        EXPECT_EQ(differing, 0) << (vertical ? "vertical" : "horizontal");
        // The pixel at 5,4 is inside both clip and rect, so it must be painted; the test cannot
        // pass with nothing drawn.
        EXPECT_NE(painted.Pixel(5, 4), key);
    }
}

TEST(SkinDataLoading, EmptyStreamLeavesActiveOffAndNothingSkinned) {
    TPlainForm host(Application);
    auto* data = new TSkinData(&host);
    data->SetActive(true);
    // An empty byte vector is read as the skin stream.
    data->ReadSkinStream({});
    data->Loaded();
    // SetActive(true) was asked for before reading, yet an empty stream must leave the component
    // inactive and the manager disabled.
    EXPECT_FALSE(data->Active());
    EXPECT_TRUE(data->SkinNotLoaded());
    TSkinManage* manager = TSkinManage::Instance();
    ASSERT_TRUE(manager);
    EXPECT_FALSE(manager->Enabled());
    EXPECT_FALSE(manager->SkinForm(host.Handle()));
    delete data;
    TSkinManage::DestroyInstance();
}

TEST(SkinDataLoading, StoredPropertiesAndTheForeignClassTable) {
    TPlainForm host(Application);
    TSkinData data(&host);
    data.Skin3rd = StoredSkin3rd();
    EXPECT_EQ(data.Skin3rd.size(), 118u);
    EXPECT_EQ(data.Skin3rdKind(L"TLMDEdit"), L"edit");
    EXPECT_EQ(data.Skin3rdKind(L"TLMDEDITX"), L"") << "the '=' is part of the searched prefix";
    EXPECT_EQ(data.Skin3rdKind(L"TLMDGroupBox"), L"panel") << "the first line of a class wins";
    EXPECT_EQ(data.SkinStore(), L"(none)");
    // The version given is ignored; Version keeps reporting its own value.
    data.SetVersion(L"9.9");
    EXPECT_EQ(data.Version(), L"1.0.0.0");
    // Loaded trims SkinControls depending on whether xcMainMenu is set, as the two components
    // below show from either side.
    data.SkinControls = {xcMenuItem, xcSystemMenu};
    data.Loaded();
    EXPECT_FALSE(data.SkinControls.Has(xcSystemMenu)) << "kept only with the menu bar";
    EXPECT_TRUE(data.SkinControls.Has(xcMenuItem));
    TSkinData other(&host);
    other.SkinControls = {xcMainMenu, xcMenuItem, xcSystemMenu};
    other.Loaded();
    EXPECT_FALSE(other.SkinControls.Has(xcMenuItem));
    EXPECT_TRUE(other.SkinControls.Has(xcSystemMenu));
    TSkinManage::DestroyInstance();
}

TEST_F(SkinManagerTest, DamagedSkinFilesLeaveTheSkinnedWindowsAsTheyAre) {
    manager_->PostAction(kActionActivate, data_, 250);
    TPlainForm* f = Form();
    f->Show();
    SetActiveWindow(f->Handle());
    ASSERT_TRUE(WaitFor([&] { return Skinned(f->Handle()); }));
    skintest::PumpFor(150);
    const Bitmap before = skintest::CaptureWindow(f->Handle());

    const std::vector<uint8_t> good = skintest::StoredSkinImage();
    std::vector<uint8_t> random(5000);
    // The bytes are deterministic, so every run sees the same damaged file.
    for (size_t i = 0; i < random.size(); ++i)
        random[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    // The truncated file holds the first half of a good skin image.
    const std::vector<uint8_t> truncated(good.begin(),
                                         good.begin() + static_cast<ptrdiff_t>(good.size() / 2));
    const std::wstring files[] = {
        L"C:\\no such folder\\missing.skin",
        skintest::WriteTempFile(L"quill-truncated.skin", truncated),
        skintest::WriteTempFile(L"quill-random.skin", random),
        skintest::WriteTempFile(L"quill-empty.skin", {}),
    };
    for (const std::wstring& file : files) {
        // Each file gets its own DialogAnswerer, and its Stop result must be empty.
        testsupport::DialogAnswerer boxes;
        data_->SetSkinFile(file);
        EXPECT_TRUE(boxes.Stop().empty()) << "nothing to say about a file that is no skin";
        skintest::PumpFor(400);
        // After each failed load the previous skin must still be loaded and still paint the form.
        EXPECT_TRUE(data_->SkinLoaded());
        EXPECT_TRUE(Skinned(f->Handle()));
        RedrawWindow(f->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        skintest::PumpFor(100);
        const Bitmap after = skintest::CaptureWindow(f->Handle());
        ASSERT_EQ(after.Width(), before.Width());
        ASSERT_EQ(after.Height(), before.Height());
        // Pixels cut away by the window region show whatever is behind.
        HRGN shape = CreateRectRgn(0, 0, 0, 0);
        const bool shaped = GetWindowRgn(f->Handle(), shape) != ERROR;
        // The box starts inverted, so its right edge stays -1 when no pixel differs; otherwise it
        // spans every differing pixel and is printed.
        RECT diff{10000, 10000, -1, -1};
        for (int y = 0; y < after.Height(); ++y)
            for (int x = 0; x < after.Width(); ++x)
                if ((!shaped || PtInRegion(shape, x, y)) &&
                    after.Pixel(x, y) != before.Pixel(x, y)) {
                    diff.left = std::min<LONG>(diff.left, x);
                    diff.top = std::min<LONG>(diff.top, y);
                    diff.right = std::max<LONG>(diff.right, x);
                    diff.bottom = std::max<LONG>(diff.bottom, y);
                }
        DeleteObject(shape);
        EXPECT_EQ(diff.right, -1) << diff.left << "," << diff.top << " - " << diff.right << ","
                                  << diff.bottom;
    }
}

TEST_F(SkinManagerTest, SkinOfAnUnknownVersionIsRefusedWithOneMessage) {
    skin::TSkinReader reader;
    // The stored image is unpacked member by member and rebuilt as an archive, so only the first
    // four bytes differ from a readable skin.
    ASSERT_TRUE(reader.Open(skintest::StoredSkinImage()));
    std::vector<ArchiveMember> members;
    for (const std::string& name : reader.Names()) {
        ArchiveMember m{name, {}};
        reader.ExtractFile(name, m.bytes);
        members.push_back(std::move(m));
    }
    std::vector<uint8_t> archive = BuildSkinArchive(members);
    archive[0] = 0x39; // version 12345, which no reader knows
    archive[1] = 0x30;
    archive[2] = archive[3] = 0;
    // The rebuilt archive is LZH-encoded before it is written, like a skin file.
    const std::wstring file = skintest::WriteTempFile(L"quill-old.skin", LzhEncode(archive));
    testsupport::DialogAnswerer first;
    data_->SetSkinFile(file);
    // First reports the first message box shown while loading.
    const auto seen = first.First();
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, L"This is Older Skin File\rPlease update to new version !");
    testsupport::DialogAnswerer second;
    data_->SetSkinFile(file);
    // The second load of the same file must show no message box.
    EXPECT_FALSE(second.First().shown) << "shown once";
    EXPECT_TRUE(data_->SkinLoaded()) << "the previous skin stays in use";
}

TEST_F(SkinManagerTest, HookIsRemovedWithTheManager) {
    ASSERT_TRUE(manager_->HookInstalled());
    manager_->SwitchSkinning(true);
    // The manager is destroyed while skinning is switched on. A form activated afterwards must
    // stay plain, which shows that nothing still reacts to window events.
    TSkinManage::DestroyInstance();
    TPlainForm* f = Form();
    f->Show();
    SetActiveWindow(f->Handle());
    skintest::PumpFor(200);
    EXPECT_FALSE(Skinned(f->Handle()));
}

} // namespace

// The manager alone owns the form skins. A form skinned again and again
// keeps one way of telling the manager of its end; a skin the manager freed
// before the form went is not freed again then; and the form's end frees
// the skin that paints it.
TEST_F(SkinManagerTest, FormSkinsHaveOneOwner) {
    manager_->SwitchSkinning(true);
    TPlainForm* f = Form();
    // Counts the TFormSkinRelease components on f. After repeated skinning only one may exist.
    const auto releases = [f] {
        return std::count_if(f->Components().begin(), f->Components().end(), [](TComponent* c) {
            return c->ClassName() == L"TFormSkinRelease";
        });
    };
    // Counts the manager's form skins whose hwnd is f's handle.
    const auto skinsOfF = [&] {
        const std::vector<TFormSkinBase*> forms = manager_->Forms();
        return std::count_if(forms.begin(), forms.end(),
                             [&](TFormSkinBase* s) { return s->hwnd == f->Handle(); });
    };
    // Each round skins f and frees its skin through the manager. The form's entry in the manager's
    // list must go from one to zero every time.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(manager_->SkinForm(f->Handle()));
        EXPECT_EQ(skinsOfF(), 1);
        manager_->FreeForm(manager_->FindForm(f->Handle()));
        EXPECT_EQ(skinsOfF(), 0);
    }
    EXPECT_EQ(releases(), 1);

    const size_t before = manager_->Forms().size();
    forms_.erase(std::find(forms_.begin(), forms_.end(), f));
    delete f; // its skin went before: nothing is freed twice
    // f had no skin when it was deleted, so the list does not change.
    EXPECT_EQ(manager_->Forms().size(), before);

    TPlainForm* g = Form();
    ASSERT_TRUE(manager_->SkinForm(g->Handle()));
    const size_t skinned = manager_->Forms().size();
    forms_.erase(std::find(forms_.begin(), forms_.end(), g));
    delete g;
    // g was still skinned when deleted, so its end removes exactly its own skin from the list.
    EXPECT_EQ(manager_->Forms().size(), skinned - 1);
}
