// Language files through the real main window: the list of languages, the
// credits, loading and captions, switching by typing into the combo box.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MainWindow.h"
#include "app/Unit1.h"
#include "settings/Language.h"

namespace {

// The folder language files are listed and loaded from, beside the application.
std::wstring LangsFolder() {
    return ApplicationFolder() + L"Langs\\";
}

// Synthetic language files beside the shipped ones, removed afterwards.
class ExtraLanguageFiles {
  public:
    // Entries are removed in reverse order of making, so files inside a made folder go before the
    // folder; attributes are reset first so hidden files can be deleted, and when DeleteFileW
    // fails on a folder, RemoveDirectoryW is tried.
    ~ExtraLanguageFiles() {
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
            SetFileAttributesW(it->c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!DeleteFileW(it->c_str()))
                RemoveDirectoryW(it->c_str());
        }
    }
    // CREATE_ALWAYS replaces an existing file; the attributes, when not 0, are set only after the
    // bytes are written and the handle closed.
    void File(const std::wstring& name, const std::string& bytes, DWORD attributes = 0) {
        const std::wstring p = LangsFolder() + name;
        HANDLE h = CreateFileW(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD n = 0;
        WriteFile(h, bytes.data(), DWORD(bytes.size()), &n, nullptr);
        CloseHandle(h);
        if (attributes)
            SetFileAttributesW(p.c_str(), attributes);
        made_.push_back(p);
    }
    void Folder(const std::wstring& name) {
        CreateDirectoryW((LangsFolder() + name).c_str(), nullptr);
        made_.push_back(LangsFolder() + name);
    }

  private:
    std::vector<std::wstring> made_;
};

// The main window is made once for the whole suite, so every test shares Form1 and the language it
// was left in; tests switch back to English at their end.
class Languages : public testing::Test {
  protected:
    static void SetUpTestSuite() { testsupport::MainWindow(); }
    // Bound when each test object is made, which is after SetUpTestSuite has made the window.
    TForm1& f = *Form1;

    struct Caption {
        const char* name;
        std::wstring actual;
    };
    // The order here must match the english and german lists entry by entry, since ExpectCaptions
    // compares by index.
    std::vector<Caption> Captions() {
        return {
            {"TabSheet1", f.TabSheet1->Caption()},
            {"TabSheet3", f.TabSheet3->Caption()},
            {"Label1", f.Label1->Caption()},
            {"Label7", f.Label7->Caption()},
            {"Label15", f.Label15->Caption()},
            {"BitBtn10", f.BitBtn10->Caption()},
            {"BitBtn12", f.BitBtn12->Caption()},
            {"CheckBox1", f.CheckBox1->Caption()},
            {"CheckBox5", f.CheckBox5->Caption()},
            {"AlsoCrc32Box", f.AlsoCrc32Box->Caption()},
            {"File1", f.File1->Caption()},
            {"Exit1", f.Exit1->Caption()},
            {"Eula1", f.Eula1->Caption()},
            {"HomePage1", f.HomePage1->Caption()},
            {"Info1", f.Info1->Caption()},
            {"CheckforUpdates1", f.CheckforUpdates1->Caption()},
        };
    }
    void ExpectCaptions(const std::vector<std::wstring>& expected, const char* when) {
        const auto actual = Captions();
        // The sizes are asserted first so the loop never reads past expected.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_EQ(actual[i].actual, expected[i]) << actual[i].name << " " << when;
    }
    // Types into the combo box's edit field as a user would.
    void Type(const std::wstring& text) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetComboBoxInfo(f.cb->Handle(), &info));
        for (wchar_t c : text)
            SendMessageW(info.hwndItem, WM_CHAR, c, 1);
    }

    // English captions in the order Captions() returns them.
    const std::vector<std::wstring> english = {L" File Hash ",
                                               L" Compare Hash ",
                                               L"Select a file:",
                                               L"Folder Scan:",
                                               L"Status:  Idle...",
                                               L"Compare!",
                                               L"Checksum",
                                               L"Stay always on Top",
                                               L"Add to the Windows \"Send To\" Menu",
                                               L"Also CRC32",
                                               L"File",
                                               L"Exit",
                                               L"Eula",
                                               L"Velmora Homepage",
                                               L"Info...",
                                               L"Check for Updates"};
    const std::vector<std::wstring> german = {
        L" Datei-Hash ",
        L" Hash-Vergleich ",
        L"Datei ausw\u00E4hlen:",
        L"Ordner-Scan:",
        L"Status:  Bereit...",
        L"Vergleichen!",
        L"Pr\u00FCfsumme",
        L"Immer im Vordergrund",
        L"Zum Windows-Men\u00FC \u201ESenden an\u201C hinzuf\u00FCgen",
        L"Auch CRC32",
        L"Datei",
        L"Beenden",
        L"Eula",
        L"Velmora Homepage",
        L"Info...",
        L"Nach Updates suchen"};
};

TEST_F(Languages, StartsInEnglishAndFollowsTheComboBox) {
    ExpectCaptions(english, "at start");
    EXPECT_EQ(lng(104), L"There is nothing to save yet. Calculate a checksum first.");

    // The combo box is emptied so the typed characters form the whole name.
    f.cb->SetText(L"");
    // No such file: the same texts are applied again, which must neither set
    // any text nor invalidate the page control (it flickered when it did).
    int textsSet = 0;
    // Five controls get a WindowProc that counts WM_SETTEXT and TCM_SETITEMW, the message that
    // sets a tab's caption, before passing each message on; the originals are kept to be restored
    // after the check.
    std::vector<std::pair<TControl*, TWndMethod>> saved;
    for (TControl* c : std::initializer_list<TControl*>{f.PageControl1, f.TabSheet1, f.Label1,
                                                        f.BitBtn12, f.CheckBox1}) {
        saved.emplace_back(c, c->WindowProc);
        c->WindowProc = [&textsSet, previous = c->WindowProc](TMessage& m) {
            if (m.Msg == WM_SETTEXT || m.Msg == TCM_SETITEMW)
                ++textsSet;
            previous(m);
        };
    }
    // Queued messages are drained and the page control marked valid, so any text set or invalid
    // area seen afterwards comes from the typing alone.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    ValidateRect(f.PageControl1->Handle(), nullptr);
    // Deu names no language file, so the current texts are applied again; the counter must stay 0
    // and the page control must have no update region.
    Type(L"Deu");
    EXPECT_EQ(textsSet, 0);
    EXPECT_FALSE(GetUpdateRect(f.PageControl1->Handle(), nullptr, FALSE));
    for (auto& [control, proc] : saved)
        control->WindowProc = proc;
    // With the wrappers removed, the captions must still be English after a name that matches no
    // file.
    ExpectCaptions(english, "after a half name");
    // The rest of the name completes Deutsch, so Deutsch.ini is loaded and every caption changes.
    Type(L"tsch");
    ExpectCaptions(german, "after typing Deutsch");
    EXPECT_EQ(lng(38), L"MD5:");
    EXPECT_EQ(lng(36), L"Gr\u00F6\u00DFe:");

    f.cb->SetText(L"English");
    // OnChange is called by hand after SetText, not reached through typed characters as above.
    f.cb->OnChange(f.cb);
    ExpectCaptions(english, "back to English");
}

TEST_F(Languages, LoadingRulesForIncompleteAndUnusualFiles) {
    ExtraLanguageFiles files;
    // NoTabs.ini has no lng1, while Partial.ini has lng1 but most caption keys missing, plus a
    // value in slot 80.
    files.File(L"NoTabs.ini", "[Language]\r\nlng101=Only messages\r\nlng25=Not applied\r\n");
    files.File(L"Partial.ini", "[Language]\r\nlng1=Partial\r\nlng80=unused slot\r\n"
                               "lng43=Locked.\r\n");
    files.File(L"Wide.ini", "\xEF\xBB\xBF[Language]\r\nlng1=\xE6\x97\xA5\xE6\x9C\xAC\r\n"
                            "lng25=Z\xC3\xB6\xC3\xAB \xE2\x98\x83\r\nlng26=broken \xC3(\r\n");

    // Starting from English makes the captions known before the unusual files are loaded.
    f.SelectLanguage(L"English");
    // No lng1: texts load (messages change), captions stay.
    f.SelectLanguage(L"NoTabs");
    EXPECT_EQ(lng(101), L"Only messages");
    EXPECT_EQ(lng(1), L"");
    ExpectCaptions(english, "after a file without lng1");

    // Missing keys empty their captions; unused slots are not read.
    f.SelectLanguage(L"Partial");
    // The tab caption is lng1 with a blank on each side.
    EXPECT_EQ(f.TabSheet1->Caption(), L" Partial ");
    EXPECT_EQ(f.CheckBox1->Caption(), L"");
    // A missing key leaves only the colon added around it, and the homepage item only its fixed
    // word and a blank.
    EXPECT_EQ(f.Label7->Caption(), L":");
    EXPECT_EQ(f.HomePage1->Caption(), L"Velmora ");
    EXPECT_EQ(lng(43), L"Locked.");
    // The slot stays empty although Partial.ini holds lng80.
    EXPECT_EQ(LanguageTexts[80], L"");

    // A missing file keeps the texts and applies them again.
    f.SelectLanguage(L"Nonexistent");
    EXPECT_EQ(f.TabSheet1->Caption(), L" Partial ");

    // Characters beyond the ANSI code page are shown; invalid UTF-8 is empty.
    f.SelectLanguage(L"Wide");
    EXPECT_EQ(f.TabSheet1->Caption(), L" \u65E5\u672C ");
    EXPECT_EQ(f.CheckBox1->Caption(), L"Z\u00F6\u00EB \u2603");
    // CheckBox2 is expected to be empty.
    EXPECT_EQ(f.CheckBox2->Caption(), L"");

    // An empty name keeps the current texts, as a missing file does.
    f.SelectLanguage(L"");
    EXPECT_EQ(f.TabSheet1->Caption(), L" \u65E5\u672C ");
    f.SelectLanguage(L"English");
    ExpectCaptions(english, "after the unusual files");
}

TEST_F(Languages, ListsLanguageFilesAndTranslatorCredits) {
    ExtraLanguageFiles files;
    // A hidden .ini is still listed and credited; a .inix file and a folder named Folder.ini must
    // not be.
    files.File(L"Hidden.ini", "[Info]\r\nTranslator=Zo\xC3\xAB \xC5\x8Ckubo\r\n",
               FILE_ATTRIBUTE_HIDDEN);
    files.File(L"Backup.inix", "[Info]\r\nTranslator=Nobody\r\n");
    files.Folder(L"Folder.ini");

    // The combo box and Translators are cleared before each load because LoadTranslators adds to
    // both; the results are sorted so the order of the folder listing does not matter.
    const auto reload = [&] {
        f.cb->ClearItems();
        Translators.clear();
        f.LoadTranslators();
        std::vector<std::wstring> items = f.cb->Items();
        std::sort(items.begin(), items.end());
        // Index 0 is the heading, checked on its own below.
        std::vector<std::wstring> credits(Translators.begin() + 1, Translators.end());
        std::sort(credits.begin(), credits.end());
        EXPECT_EQ(Translators.front(), L"\r\nTranslators");
        return std::make_pair(items, credits);
    };
    const auto [items, credits] = reload();
    EXPECT_EQ(items, (std::vector<std::wstring>{L"Deutsch", L"English", L"Hidden"}));
    EXPECT_EQ(credits, (std::vector<std::wstring>{L" Deutsch by Jana Hofmeister",
                                                  L" Hidden by Zo\u00EB \u014Ckubo"}));

    // Without the folder: no items, the heading alone.
    const std::wstring folder = ApplicationFolder() + L"Langs";
    // The folder is renamed away to see the empty case and put back right after the reload, before
    // any expectation is checked.
    ASSERT_TRUE(MoveFileW(folder.c_str(), (folder + L".away").c_str()));
    const auto [noItems, noCredits] = reload();
    MoveFileW((folder + L".away").c_str(), folder.c_str());
    EXPECT_TRUE(noItems.empty());
    EXPECT_TRUE(noCredits.empty());
    // Only the heading is left.
    EXPECT_EQ(Translators.size(), 1u);
}

// A missing file returns false and leaves result as it was; an existing file without the value
// returns true with an empty result; section and key match regardless of case.
TEST(ReadIniValue, LeavesTheResultAloneWhenTheFileIsMissing) {
    std::wstring result = L"before";
    EXPECT_FALSE(ReadIniValue(LangsFolder() + L"Nope.ini", L"Info", L"Translator", result));
    EXPECT_EQ(result, L"before");
    EXPECT_TRUE(ReadIniValue(LangsFolder() + L"English.ini", L"Info", L"Translator", result));
    EXPECT_EQ(result, L"");
    EXPECT_TRUE(ReadIniValue(LangsFolder() + L"Deutsch.ini", L"info", L"TRANSLATOR", result));
    EXPECT_EQ(result, L"Jana Hofmeister");
}

} // namespace

int main(int argc, char** argv) {
    // InitGoogleTest removes its own flags from argv before the tests run.
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
