// The look as a user changes it: the Settings page's look list, key 7 of
// Options.ini at start-up, skin files that cannot be shown, and high
// contrast.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LookTestUtil.h"
#include "SkinTestUtil.h"
#include "WinTestSupport.h"
#include "app/Constants.h"
#include "app/Unit1.h"
#include "app/uAbout.h"
#include "skin/data/LZH.h"
#include "skin/data/SkinArchiveWriter.h"
#include "skin/data/SkinReader.h"
#include "skin/win32/SkinManage.h"
#include "skin/win32/WinSkinData.h"

using namespace skin;
using skintest::Skinned;
using skintest::WaitFor;

namespace {

std::wstring SkinsFolder() {
    return ApplicationFolder() + L"Skins\\";
}
std::wstring SettingsFile() {
    return ApplicationFolder() + SettingsFileName;
}

// Truncates any earlier file, so each SetUp starts from exactly these bytes.
void WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(std::filesystem::path(path), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The stored skin with an archive version no reader knows.
std::vector<uint8_t> SkinOfUnknownVersion() {
    // Extracts every member of the stored skin and rebuilds the archive from them, so only the
    // version differs from a skin that loads.
    TSkinReader reader;
    reader.Open(skintest::StoredSkinImage());
    std::vector<ArchiveMember> members;
    for (const std::string& name : reader.Names()) {
        ArchiveMember m{name, {}};
        reader.ExtractFile(name, m.bytes);
        members.push_back(std::move(m));
    }
    std::vector<uint8_t> archive = BuildSkinArchive(members);
    // Overwrites the archive's first four bytes before LzhEncode, so the file still decodes as LZH
    // and only the version it carries is unknown.
    archive[0] = 0x39; // 12345
    archive[1] = 0x30;
    archive[2] = archive[3] = 0;
    return LzhEncode(archive);
}

// Key 7 of the settings file as the program left it; "(absent)" without it.
std::wstring SavedLook() {
    // 512-character buffer; "(absent)" comes back when key 7 or the file is missing.
    wchar_t value[512] = {};
    GetPrivateProfileStringW(L"Options", L"7", L"(absent)", value, 512, SettingsFile().c_str());
    return value;
}

// The entries of the look list in the Skins folder this test makes.
enum Entry { kBuiltIn, kDark, kStandard, kBlue, kDamaged, kOld };

// Wraps the expected skin name so cases can write {nullptr} for the standard look.
struct Shown {
    const char* skinName; // nullptr: the Windows standard look
};

class LookTest : public testing::Test {
  protected:
    void SetUp() override {
        // The data folder is created in case it is missing; the settings file is removed so each
        // start reads only what a test writes.
        CreateDirectoryW((ApplicationFolder() + DataFolderName).c_str(), nullptr);
        DeleteFileW(SettingsFile().c_str());
        ASSERT_NE(GetFileAttributesW((SkinsFolder() + L"Quillsum Dark.skin").c_str()),
                  INVALID_FILE_ATTRIBUTES)
            << "the build copies Quillsum Dark beside the test";
        // Blue is built from a description, Damaged is seven text bytes, Old is the stored skin
        // with an unknown version; the tests expect only Blue to load.
        WriteBytes(SkinsFolder() + L"Blue.skin",
                   skintest::SkinWithDescription({{"SkinName", "Blue"}, {"TopTrans", "0"}}));
        WriteBytes(SkinsFolder() + L"Damaged.skin", {'n', 'o', ' ', 's', 'k', 'i', 'n'});
        WriteBytes(SkinsFolder() + L"Old.skin", SkinOfUnknownVersion());
    }
    void TearDown() override {
        Stop();
        DeleteFileW(SettingsFile().c_str());
        // Only the files SetUp wrote are removed; the shipped dark skin stays.
        for (const wchar_t* name : {L"Blue.skin", L"Damaged.skin", L"Old.skin"})
            DeleteFileW((SkinsFolder() + name).c_str());
    }
    // nullptr leaves no settings file; any other value, the empty string too, is written as the
    // only key of [Options].
    void WriteKey7(const wchar_t* value) {
        DeleteFileW(SettingsFile().c_str());
        if (!value)
            return;
        std::wofstream(std::filesystem::path(SettingsFile()), std::ios::trunc)
            << L"[Options]\r\n7=" << value << L"\r\n";
    }
    // A start of the program with the settings written before.
    TForm1& Start() {
        // Any earlier instance is torn down first, so the new form reads the settings fresh.
        Stop();
        auto* f = new TForm1(Application);
        // Halt becomes a no-op and HighContrastOn answers highContrast_, so the test controls both
        // before OnCreate runs.
        f->Halt = [] {};
        f->HighContrastOn = [this] { return highContrast_; };
        f->OnCreate(f);
        // Hooked after OnCreate, so changes_ counts only notifications from then on.
        f->SkinData1->OnSkinChanged = [this](TObject*) { ++changes_; };
        f->Show();
        SetActiveWindow(f->Handle());
        skintest::PumpFor(200);
        // The wait's result is ignored: with the standard look the window never becomes skinned,
        // and the 800 ms limit just passes.
        WaitFor([f] { return Skinned(f->Handle()); }, 800);
        skintest::PumpFor(100);
        return *f;
    }
    void Stop() {
        // Form2 goes first, then Form1, then the manager singleton, with the queue pumped after.
        delete Form2;
        delete Form1;
        TSkinManage::DestroyInstance();
        testsupport::PumpMessages();
    }
    // Picks an entry of the look list as a user does.
    void Choose(TForm1& f, int entry) {
        HWND box = f.LookBox->Handle();
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification a user's pick sends to the
        // parent is sent by hand.
        SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
        SendMessageW(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(box));
    }
    // Waits for the manager's next action and the skinning it starts.
    bool NextAction() {
        // Waits up to 2000 ms for a new OnSkinChanged, then pumps 250 ms for the skinning it
        // starts; returns false on time-out.
        const int before = changes_;
        const bool ran = WaitFor([&] { return changes_ > before; }, 2000);
        skintest::PumpFor(250);
        return ran;
    }
    void SendSetting(TForm1& f, UINT message, bool highContrast) {
        // The flag is set before the message, so HighContrastOn gives the new state while the form
        // handles it; WM_SETTINGCHANGE carries SPI_SETHIGHCONTRAST, WM_SYSCOLORCHANGE a zero
        // parameter.
        highContrast_ = highContrast;
        SendMessageW(f.Handle(), message, message == WM_SETTINGCHANGE ? SPI_SETHIGHCONTRAST : 0, 0);
    }
    // The main window shows `look` as a user would see it.
    void ExpectShown(TForm1& f, Shown look) {
        HWND main = f.Handle();
        // Every look, skinned or not, must keep the 579 × 325 client area and WS_VISIBLE.
        const SIZE client = looktest::ClientSize(main);
        EXPECT_EQ(client.cx, 579);
        EXPECT_EQ(client.cy, 325);
        EXPECT_TRUE(looktest::HasStyleVisible(main));
        const COLORREF label = ColorToRGB(f.Label1->Font().Color());
        // Standard look: no skin, the platform's menu, no window region and the designed label
        // colour.
        if (!look.skinName) {
            EXPECT_FALSE(Skinned(main));
            EXPECT_TRUE(GetMenu(main)) << "the platform's menu bar";
            HRGN rgn = CreateRectRgn(0, 0, 0, 0);
            EXPECT_EQ(GetWindowRgn(main, rgn), ERROR);
            DeleteObject(rgn);
            EXPECT_EQ(f.Label1->Font().Color(), clWindowText) << "the designed text colour";
            return;
        }
        ASSERT_TRUE(Skinned(main)) << "the skin answers 0x3523";
        EXPECT_EQ(f.SkinData1->Skin().SkinName, look.skinName);
        const POINT origin = looktest::ClientOrigin(main), skinned = looktest::SkinnedOrigin(main);
        EXPECT_EQ(origin.x, skinned.x);
        EXPECT_EQ(origin.y, skinned.y);
        EXPECT_FALSE(GetMenu(main)) << "the skin draws the menu bar";
        // The active flag passed tells CaptionMismatches which caption state to expect.
        EXPECT_EQ(looktest::CaptionMismatches(main, *f.SkinData1, GetActiveWindow() == main), 0);
        const COLORREF face = f.SkinData1->SkinColour(kSkinButtonFace);
        // The built-in skin keeps the designed colours; any other skin recolours texts and result
        // boxes, checked by a contrast ratio of at least 4.5.
        const bool builtIn = std::string(look.skinName) == "Quillsum";
        if (builtIn) {
            EXPECT_EQ(f.Label1->Font().Color(), clWindowText) << "the designed text colour";
            EXPECT_EQ(f.Memo1->Color(), clWindow);
        } else {
            EXPECT_GE(ContrastRatio(label, face), 4.5) << "texts read on the skin's face";
            EXPECT_EQ(ColorToRGB(f.Memo1->Color()), f.SkinData1->SkinColour(kSkinMenu))
                << "result boxes in the skin's menu colour";
            EXPECT_GE(
                ContrastRatio(ColorToRGB(f.Memo1->Font().Color()), ColorToRGB(f.Memo1->Color())),
                4.5);
        }
        // The ring inside a text box's border is the box's own colour (white
        // around a white box).
        const Bitmap edit = skintest::CaptureWindow(f.Edit1->Handle());
        // Sampled at x = 1, half way down the captured edit: white for the built-in skin,
        // otherwise the edit's own colour.
        EXPECT_EQ(edit.Pixel(1, edit.Height() / 2),
                  builtIn ? 0xFFFFFFu : ColorToRGB(f.Edit1->Color()));
    }
    bool highContrast_ = false;
    int changes_ = 0;
};

TEST_F(LookTest, SwitchingBetweenTheLooksAndBack) {
    TForm1& f = Start();
    // The About window, open beside the main window, changes with it.
    Application->CreateForm(Form2);
    Form2->Show();
    ASSERT_TRUE(WaitFor([] { return Skinned(Form2->Handle()); }));
    RECT main;
    GetWindowRect(f.Handle(), &main);
    // Below the main window, so the captions can be checked on the screen.
    SetWindowPos(Form2->Handle(), nullptr, main.left, main.bottom + 4, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetActiveWindow(f.Handle());
    skintest::PumpFor(150);
    // The list order is the Entry order: built-in, dark, standard, then the three skins SetUp
    // writes.
    const std::vector<std::wstring> expectedList{L"Quillsum", L"Quillsum Dark", L"Windows standard",
                                                 L"Blue",     L"Damaged",       L"Old"};
    EXPECT_EQ(f.LookBox->Items(), expectedList);
    EXPECT_EQ(f.LookBox->ItemIndex(), kBuiltIn);
    ExpectShown(f, {"Quillsum"});

    // The steps visit every look and return, with key 7 expected after each: the file name for a
    // skin, "*" for the standard look, no key for the built-in one.
    struct Step {
        Entry entry;
        Shown shown;
        const wchar_t* saved; // key 7 written at the end
    } steps[] = {
        {kDark, {"Quillsum Dark"}, L"Quillsum Dark.skin"},
        {kStandard, {nullptr}, L"*"},
        {kBlue, {"Blue"}, L"Blue.skin"},
        {kDark, {"Quillsum Dark"}, L"Quillsum Dark.skin"},
        {kBuiltIn, {"Quillsum"}, L"(absent)"},
        {kStandard, {nullptr}, L"*"},
        {kBuiltIn, {"Quillsum"}, L"(absent)"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "entry " << s.entry);
        Choose(f, s.entry);
        ASSERT_TRUE(NextAction());
        ExpectShown(f, s.shown);
        // The About window must be skinned exactly when the main one is.
        EXPECT_EQ(Skinned(Form2->Handle()), s.shown.skinName != nullptr) << "the About window";
        EXPECT_EQ(f.LookBox->ItemIndex(), s.entry);
        // Saved after every step so key 7 reflects the look just chosen.
        f.SaveSettings();
        EXPECT_EQ(SavedLook(), s.saved);
    }
}

TEST_F(LookTest, ArrowKeysInTheOpenListChangeTheLookOnlyWhenItCloses) {
    TForm1& f = Start();
    HWND box = f.LookBox->Handle();
    // With the list dropped down, Down moves ItemIndex to kDark, but the look must wait until the
    // list closes.
    SendMessageW(box, CB_SHOWDROPDOWN, TRUE, 0);
    ASSERT_TRUE(f.LookBox->DroppedDown());
    const int before = changes_;
    SendMessageW(box, WM_KEYDOWN, VK_DOWN, 0);
    skintest::PumpFor(500); // longer than the manager's delay
    EXPECT_EQ(f.LookBox->ItemIndex(), kDark) << "the list walked on";
    EXPECT_EQ(changes_, before) << "no look shown while the list is open";
    ExpectShown(f, {"Quillsum"});
    // Closing the list takes the selection, which must then start a change.
    SendMessageW(box, CB_SHOWDROPDOWN, FALSE, 0);
    ASSERT_TRUE(NextAction());
    ExpectShown(f, {"Quillsum Dark"});
    EXPECT_EQ(f.LookBox->ItemIndex(), kDark);
}

TEST_F(LookTest, StartUpShowsKey7OrTheBuiltInSkinWithOneStatusLine) {
    const std::wstring designedStatus = L"Freeware by Velmora";
    // An empty key 7 counts as none, names match regardless of case, and a missing, damaged, old
    // or outside-Skins entry falls back to the built-in skin with a status line naming it.
    struct Case {
        const wchar_t* key7; // nullptr: no settings file
        Shown shown;
        Entry listed;
        bool fellBack; // the status bar says the saved look is not shown
    } cases[] = {
        {nullptr, {"Quillsum"}, kBuiltIn, false},
        {L"", {"Quillsum"}, kBuiltIn, false},
        {L"*", {nullptr}, kStandard, false},
        {L"Quillsum Dark.skin", {"Quillsum Dark"}, kDark, false},
        {L"blue.SKIN", {"Blue"}, kBlue, false},
        {L"Missing.skin", {"Quillsum"}, kBuiltIn, true},
        {L"Damaged.skin", {"Quillsum"}, kBuiltIn, true},
        {L"Old.skin", {"Quillsum"}, kBuiltIn, true},
        {L"..\\Skins\\Blue.skin", {"Quillsum"}, kBuiltIn, true}, // no way out of Skins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key7 ? c.key7 : L"(no file)");
        WriteKey7(c.key7);
        // No message box may appear at start whatever key 7 holds; fall-backs are reported in the
        // status bar only.
        testsupport::DialogAnswerer boxes;
        TForm1& f = Start();
        EXPECT_TRUE(boxes.Stop().empty()) << "no message box at start";
        ExpectShown(f, c.shown);
        EXPECT_EQ(f.LookBox->ItemIndex(), c.listed);
        const std::wstring status = f.StatusBar1->PanelText(0);
        // A fall-back status names the saved value and says "built-in"; otherwise panel 0 keeps
        // the designed text.
        if (c.fellBack) {
            EXPECT_NE(status.find(c.key7), std::wstring::npos) << "names the saved look";
            EXPECT_NE(status.find(L"built-in"), std::wstring::npos);
        } else {
            EXPECT_EQ(status, designedStatus);
        }
        // The choice survives a start that could not show it.
        f.SaveSettings();
        // A non-empty key 7 is written back unchanged even when it fell back; an empty or absent
        // one gives no key.
        EXPECT_EQ(SavedLook(), c.key7 && *c.key7 ? c.key7 : L"(absent)");
    }
}

TEST_F(LookTest, AChosenLookThatCannotBeShownIsReportedOnceAndTheCurrentOneStays) {
    TForm1& f = Start();
    // Deleted after Start, so Blue stays in the list though its file is gone.
    DeleteFileW((SkinsFolder() + L"Blue.skin").c_str()); // gone after the list was made
    for (const Entry e : {kDamaged, kOld, kBlue}) {
        SCOPED_TRACE(testing::Message() << "entry " << e);
        const std::wstring name = f.LookBox->Items()[e];
        testsupport::DialogAnswerer boxes;
        Choose(f, e);
        // A fixed 400 ms pump rather than NextAction, since the look must not change.
        skintest::PumpFor(400);
        const auto seen = boxes.Stop();
        // Exactly one message box, with a warning icon and the look's name from the list.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_TRUE(seen[0].warningIcon);
        EXPECT_NE(seen[0].text.find(name), std::wstring::npos) << "names the look";
        EXPECT_EQ(f.LookBox->ItemIndex(), kBuiltIn) << "the list shows the look still in use";
        // LookSetting must stay empty, as it was with the built-in look in use.
        EXPECT_EQ(f.LookSetting(), L"");
        ExpectShown(f, {"Quillsum"});
    }
}

TEST_F(LookTest, HighContrastShowsTheStandardLookAndTheChoiceComesBack) {
    WriteKey7(L"Quillsum Dark.skin");
    // High contrast is on from the start, so the saved dark skin must not be shown though the list
    // selects it.
    highContrast_ = true;
    TForm1& f = Start();
    skintest::PumpFor(300);
    ExpectShown(f, {nullptr});
    EXPECT_EQ(f.LookBox->ItemIndex(), kDark) << "the choice is kept";

    // Each step flips high contrast through one of the two messages: off brings back the chosen
    // skin, on the standard look.
    struct Step {
        UINT message;
        bool highContrast;
        Shown shown;
    } steps[] = {
        {WM_SETTINGCHANGE, false, {"Quillsum Dark"}},
        {WM_SYSCOLORCHANGE, true, {nullptr}},
        {WM_SYSCOLORCHANGE, false, {"Quillsum Dark"}},
        {WM_SETTINGCHANGE, true, {nullptr}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message()
                     << "message " << s.message << ", high contrast " << s.highContrast);
        SendSetting(f, s.message, s.highContrast);
        ASSERT_TRUE(NextAction());
        ExpectShown(f, s.shown);
        // The same setting again changes nothing.
        const int before = changes_;
        SendSetting(f, s.message, s.highContrast);
        skintest::PumpFor(400);
        EXPECT_EQ(changes_, before);
    }

    // Chosen while high contrast is on: taken, shown when it goes off.
    Choose(f, kBlue);
    skintest::PumpFor(400);
    ExpectShown(f, {nullptr});
    SendSetting(f, WM_SETTINGCHANGE, false);
    ASSERT_TRUE(NextAction());
    ExpectShown(f, {"Blue"});
}

} // namespace
