// TForm1: the main window with its six pages, menu, link and status bar, and
// the program-wide state owned by this unit.
//
// Page code reaches the controls as public members (Form1->Edit1->Text(),
// Form1->Memo1->Lines().Add(...)). The page and shell handlers are declared
// here and defined in their feature's own file (src/pages, src/settings,
// src/shell).
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "digest/Digest.h"
#include "settings/LanguageSlots.h"
#include "settings/LookChoice.h"
#include "ui/ComCtrls.h"
#include "ui/Dialogs.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/Menus.h"
#include "ui/StdCtrls.h"

namespace skin {
class TSkinData;
}

// The current language's texts lng1..lng209: LanguageTexts[n] for lngN
// (index 0 unused). Empty until a language file is loaded.
inline constexpr int LanguageTextCount = kLastLanguageSlot;
extern std::array<std::wstring, LanguageTextCount + 1> LanguageTexts;
// lngN, checked: lng(5) is LanguageTexts[5].
const std::wstring& lng(int n);
// lngN, or the built-in English text when the language leaves it empty: for
// the slots of settings/LanguageSlots.h, which older files lack.
std::wstring LanguageText(int n, std::wstring_view english);

// Translator credit lines: filled by LoadTranslators during FormCreate,
// appended to the About credits and released after the first FormShow.
extern std::vector<std::wstring> Translators;

// True while a folder scan runs.
extern bool ScanRunning;

// Folder of the running executable, with a trailing backslash.
std::wstring ApplicationFolder();

// Command-line arguments without the program name, as the runtime split
// them; set by the process entry, read by FormCreate (the first is hashed).
extern std::vector<std::wstring> StartArguments;

class TForm1 : public TForm {
  public:
    explicit TForm1(TComponent* AOwner);
    ~TForm1() override;
    std::wstring ClassName() const override { return L"TForm1"; }

    // Outside the pages.
    TBevel* Bevel1 = nullptr;
    TLabel* Label17 = nullptr;
    TPageControl* PageControl1 = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;
    skin::TSkinData* SkinData1 = nullptr;

    // Page 0, File Hash.
    TTabSheet* TabSheet1 = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TBitBtn* BitBtn2 = nullptr;
    TMemo* Memo1 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn12 = nullptr;
    // Whether the digest on the clipboard is that of a file shown; hidden
    // while there is nothing to say.
    TLabel* ClipboardLabel = nullptr;
    // Page 1, Folder Scan.
    TTabSheet* TabSheet4 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TEdit* Edit5 = nullptr;
    TBitBtn* BitBtn5 = nullptr;
    TEdit* Edit6 = nullptr;
    TBitBtn* BitBtn11 = nullptr;
    TBitBtn* BitBtn13 = nullptr;
    TBitBtn* BitBtn6 = nullptr;
    TMemo* Memo2 = nullptr;
    TLabel* Label15 = nullptr;
    // Page 2, String Hash.
    TTabSheet* TabSheet2 = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* Edit3 = nullptr;
    TBitBtn* BitBtn4 = nullptr;
    TLabel* Label3 = nullptr;
    TEdit* Edit2 = nullptr;
    // One row per further algorithm, shown while its Settings box is on.
    TLabel* Sha1Label = nullptr;
    TEdit* Sha1Edit = nullptr;
    TLabel* Sha256Label = nullptr;
    TEdit* Sha256Edit = nullptr;
    TLabel* Sha512Label = nullptr;
    TEdit* Sha512Edit = nullptr;
    TLabel* Crc32Label = nullptr;
    TEdit* Crc32Edit = nullptr;
    TLabel* Blake3Label = nullptr;
    TEdit* Blake3Edit = nullptr;
    // Page 3, Compare Hash.
    TTabSheet* TabSheet3 = nullptr;
    TLabel* Label9 = nullptr;
    TEdit* Edit4 = nullptr;
    TBitBtn* BitBtn3 = nullptr;
    TLabel* Label10 = nullptr;
    TEdit* Edit7 = nullptr;
    TBitBtn* BitBtn7 = nullptr;
    TImage* Image1 = nullptr;
    TImage* Image3 = nullptr;
    TLabel* Label11 = nullptr;
    // Page 4, Compare File.
    TTabSheet* TabSheet6 = nullptr;
    TLabel* Label12 = nullptr;
    TEdit* Edit8 = nullptr;
    TBitBtn* BitBtn8 = nullptr;
    TLabel* Label13 = nullptr;
    TEdit* Edit9 = nullptr;
    TBitBtn* BitBtn9 = nullptr;
    TBitBtn* BitBtn10 = nullptr;
    TImage* Image2 = nullptr;
    TImage* Image4 = nullptr;
    TLabel* Label14 = nullptr;
    // Page 5, Settings.
    TTabSheet* TabSheet5 = nullptr;
    TLabel* Label6 = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TCheckBox* CheckBox5 = nullptr;
    TLabel* Label7 = nullptr;
    TCheckBox* CheckBox2 = nullptr;
    TCheckBox* CheckBox3 = nullptr;
    TCheckBox* CheckBox4 = nullptr;
    TLabel* Label8 = nullptr;
    TComboBox* cb = nullptr;
    TLabel* HashAlgorithmsLabel = nullptr;
    TCheckBox* AlsoSha1Box = nullptr;
    TCheckBox* AlsoSha256Box = nullptr;
    TCheckBox* AlsoSha512Box = nullptr;
    TCheckBox* AlsoCrc32Box = nullptr;
    TCheckBox* AlsoBlake3Box = nullptr;
    TLabel* LookLabel = nullptr;
    TComboBox* LookBox = nullptr;
    TCheckBox* ContextMenuBox = nullptr;

    // Main menu.
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* File1 = nullptr;
    TMenuItem* Radme1 = nullptr;
    TMenuItem* Eula1 = nullptr;
    TMenuItem* N3 = nullptr;
    TMenuItem* Exit1 = nullptr;
    TMenuItem* Resources1 = nullptr;
    TMenuItem* HomePage1 = nullptr;
    TMenuItem* Products1 = nullptr;
    TMenuItem* Services1 = nullptr;
    TMenuItem* Help1 = nullptr;
    TMenuItem* FAQs1 = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* Info1 = nullptr;
    TMenuItem* CheckforUpdates1 = nullptr;

    // Window events and the application-wide message hook (Unit1.cpp).
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    // Hands the translator credits to the About window once both the first
    // showing has happened and the About window exists, whichever is later.
    void GiveCreditsToAbout();
    void FormClose(TObject* Sender, TCloseAction& Action);
    void Exit1Click(TObject* Sender);
    void AppMessage(MSG& Msg, bool& Handled);
    // Enter in a page's box, Ctrl+Tab and its kin, Escape during a scan
    // (src/pages/PageKeys.cpp); true when the key was taken.
    bool PageKey(const MSG& msg);

    // Files given together (src/pages/FileSet.cpp): several on the command
    // line, dropped at once or handed over by other starts. Each gets the
    // block a single file gets, in order, a blank line between; a folder
    // among them is walked as Folder Scan walks it.
    void TakeFiles(const std::vector<std::wstring>& paths);
    // What the start's own arguments ask for (FormCreate): a short digest at
    // once, as ever; a long one, a list, a scan once the window is there.
    void TakeStartArguments();
    // Another start's arguments; false when they ask for nothing. Returns at
    // once: the work follows from the message loop.
    bool TakeHandOver(const std::vector<std::wstring>& arguments);

    // The Explorer context menu (src/shell/ContextMenu.cpp): the box writes
    // or removes the per-user verbs; their texts follow the language.
    void ContextMenuBoxClick(TObject* Sender);
    void ApplyContextMenuTexts();
    // At start: the box is on while this program's verbs are there.
    void ShowContextMenuState();
    // The program the verbs start: this one unless a test names another.
    std::wstring ProgramPathForVerbs();
    std::wstring VerbProgram;

    // The File Hash page's clipboard verdict (src/pages/ClipboardVerdict.cpp):
    // reads the clipboard now.
    void ShowClipboardVerdict();

    // Ends the process at once (File, Exit); tests replace it.
    std::function<void()> Halt;

    // File Hash page.
    void BitBtn1Click(TObject* Sender);
    void BitBtn2Click(TObject* Sender);
    void BitBtn12Click(TObject* Sender);
    // String Hash page.
    void BitBtn4Click(TObject* Sender);
    // Compare Hash and Compare File pages.
    void BitBtn3Click(TObject* Sender);
    void BitBtn7Click(TObject* Sender);
    void BitBtn8Click(TObject* Sender);
    void BitBtn9Click(TObject* Sender);
    void BitBtn10Click(TObject* Sender);
    // Folder Scan page.
    void BitBtn5Click(TObject* Sender);
    void BitBtn6Click(TObject* Sender);
    void BitBtn11Click(TObject* Sender);
    void BitBtn13Click(TObject* Sender);
    // Settings page.
    void CheckBox1Click(TObject* Sender);
    void CheckBox5Click(TObject* Sender);
    void cbChange(TObject* Sender);
    // Any of the "Also ..." boxes: the String Hash page shows a row for
    // each algorithm that is on.
    void AlsoDigestBoxClick(TObject* Sender);
    // MD5 and every further algorithm whose box is on.
    DigestSet ChosenDigests() const;
    // Menus and the link.
    void Radme1Click(TObject* Sender);
    void Eula1Click(TObject* Sender);
    void FAQs1Click(TObject* Sender);
    void HomePage1Click(TObject* Sender);
    void Products1Click(TObject* Sender);
    void Services1Click(TObject* Sender);
    void Info1Click(TObject* Sender);
    void CheckforUpdates1Click(TObject* Sender);
    void Label17Click(TObject* Sender);

    // The look (src/settings/Look.cpp): the built-in skin, the dark one,
    // the Windows standard look or a skin file from Skins; the Windows
    // standard look whatever the choice while high contrast is on.
    void LookBoxChange(TObject* Sender);
    // Key 7 as loaded, then shown; before the window is shown.
    void StartLook();
    void ApplyLookTexts();
    // Gives a text its designed colour, which the look then makes readable
    // on its face (a verdict's green or red on the dark skin).
    void SetDesignedTextColour(TControl& control, TColor colour);
    // Key 7's value of the chosen look (empty for the built-in one).
    const std::wstring& LookSetting() const { return lookSetting_; }
    // Whether the system's high-contrast mode is on; tests supply it.
    std::function<bool()> HighContrastOn;
    void WndProc(TMessage& msg) override;

    // Settings and languages.
    void LoadTranslators();
    void LoadSettings();
    void SaveSettings();
    void SelectLanguage(const std::wstring& language);

  private:
    void CreateSkinData();
    void CreateMenu();
    void CreateControls();
    void CreatePages();
    void CreatePages2();
    void WireEvents();
    bool shown_ = false;
    bool handOversRefused_ = false; // closing: other starts open their own window
    bool creditsGiven_ = false;
    void FillLookBox();
    bool ShowLook(const Look& look);
    void FollowHighContrast();
    // Texts on a skin file's face take colours that read there, and text
    // boxes the skin's menu colours; the built-in skin and the standard look
    // keep the designed ones.
    void ColourTextsForLook(TForm& form);
    void ColourTextsForLook();
    struct DesignedColours {
        TColor text, background;
    };
    std::map<const TControl*, DesignedColours> designedColours_;
    bool HighContrastNow() const;
    std::vector<LookEntry> lookEntries_;
    std::wstring lookSetting_;  // key 7: the choice, kept while it cannot be shown
    Look shownLook_;            // the look in effect (high contrast aside)
    std::wstring loadedSkinFile_; // the skin file SkinData1 holds, empty for the built-in one
    bool highContrast_ = false;
};

extern TForm1* Form1;
