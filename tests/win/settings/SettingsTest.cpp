// Data\Options.ini beside the program: what loading puts into the Settings
// page's controls (and what their handlers then do), and what saving writes.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/Constants.h"
#include "app/Unit1.h"
#include "app/uAbout.h"
#include "shell/SendTo.h"

namespace {

std::wstring SettingsFile() {
    return ApplicationFolder() + SettingsFileName;
}

void WriteFileText(const std::wstring& path, const std::string& text) {
    std::ofstream(std::filesystem::path(path), std::ios::binary | std::ios::trunc) << text;
}

std::string ReadFileText(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The saved file's text: UTF-16 with its byte-order mark, as the program
// writes it; "(not UTF-16)" otherwise.
std::wstring SavedText() {
    const std::string bytes = ReadFileText(SettingsFile());
    if (bytes.size() % 2 != 0 || bytes.rfind("\xFF\xFE", 0) != 0)
        return L"(not UTF-16)";
    std::wstring text;
    for (size_t i = 2; i < bytes.size(); i += 2)
        text += wchar_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
    return text;
}

void CALLBACK CloseAbout(HWND, UINT, UINT_PTR, DWORD) {
    if (Form2->Visible())
        Form2->Close();
}

bool IsTopmost(HWND w) {
    return (GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// A fresh main window per case, as at a start of the program; FormCreate
// loads the settings file written before.
class SettingsTest : public testing::Test {
  protected:
    void SetUp() override {
        CreateDirectoryW((ApplicationFolder() + DataFolderName).c_str(), nullptr);
        DeleteFileW(SettingsFile().c_str());
        RemoveSendToShortcut(SendToFolder);
    }
    void TearDown() override {
        form.reset();
        DeleteFileW(SettingsFile().c_str());
        RemoveSendToShortcut(SendToFolder);
    }
    TForm1& Start() {
        form.reset();
        form = std::make_unique<TForm1>(Application);
        if (form->OnCreate)
            form->OnCreate(form.get());
        return *form;
    }
    // "1234" for the boxes CheckBox1..4 checked, "-" for unchecked; then
    // the language and whether the Send To box is checked.
    static std::string State(TForm1& f) {
        std::string s;
        for (TCheckBox* box : {f.CheckBox1, f.CheckBox2, f.CheckBox3, f.CheckBox4})
            s += box->Checked() ? char('1' + s.size()) : '-';
        std::wstring language = f.cb->Text();
        s += " " + std::string(language.begin(), language.end());
        s += f.CheckBox5->Checked() ? " sendto" : "";
        return s;
    }
    std::unique_ptr<TForm1> form;
};

TEST_F(SettingsTest, LoadingStopsSilentlyAtTheFirstValueThatIsNoBoolean) {
    struct Case {
        const char* file;
        const char* expected;
    } cases[] = {
        {nullptr, "---- English"}, // no file: built-in states
        {"[Options]\r\n1=-1\r\n2=-1\r\n3=-1\r\n4=-1\r\n5=Deutsch\r\n6=0\r\n", "1234 Deutsch"},
        {"[Options]\r\n5=Deutsch\r\n", "---- English"}, // key 1 missing: nothing at all
        {"[Options]\r\n1=True\r\n2=0\r\n3=0\r\n4=0\r\n", "1--- English"},
        {"[Options]\r\n1=tRuE\r\n2=false\r\n3=7\r\n4=0\r\n5=\r\n6=0\r\n", "1-3- English"},
        {"[Options]\r\n1=1\r\n", "1--- English"},
        {"[Options]\r\n1=yes\r\n2=-1\r\n3=-1\r\n4=-1\r\n5=Deutsch\r\n", "---- English"},
        {"[Options]\r\n1=-1\r\n2=0\r\n3=maybe\r\n4=-1\r\n5=Deutsch\r\n", "1--- English"},
        {"[Options]\r\n1=0\r\n2=0\r\n3=0\r\n4=0\r\n5=Deutsch\r\n6=on\r\n", "---- Deutsch"},
        {"[Other]\r\n1=-1\r\n", "---- English"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(no file)");
        DeleteFileW(SettingsFile().c_str());
        if (c.file)
            WriteFileText(SettingsFile(), c.file);
        TForm1& f = Start();
        EXPECT_EQ(State(f), c.expected);
        // A loaded "Stay always on Top" takes effect as it loads.
        EXPECT_EQ(IsTopmost(f.Handle()), f.CheckBox1->Checked());
    }
}

TEST_F(SettingsTest, SavedFileReadsAsSpecifiedAndKeepsTheLanguageWhenCleared) {
    TForm1& f = Start();
    for (TCheckBox* box : {f.CheckBox1, f.CheckBox2, f.CheckBox3, f.CheckBox4, f.CheckBox5})
        box->SetChecked(true);
    f.cb->SetText(L"English");
    f.SaveSettings();
    EXPECT_EQ(SavedText(), L"[Options]\r\n1=-1\r\n2=-1\r\n3=-1\r\n4=-1\r\n5=English\r\n6=-1\r\n");

    // An empty language is not written, so the stored one stays; a file an
    // earlier version wrote as ANSI text keeps all it holds.
    WriteFileText(SettingsFile(), "[Options]\r\n5=Deutsch\r\n[Mine]\r\nnote=caf\xE9\r\n");
    for (TCheckBox* box : {f.CheckBox1, f.CheckBox2, f.CheckBox3, f.CheckBox4, f.CheckBox5})
        box->SetChecked(false);
    f.cb->SetText(L"");
    f.SaveSettings();
    EXPECT_EQ(SavedText(), L"[Options]\r\n5=Deutsch\r\n1=0\r\n2=0\r\n3=0\r\n4=0\r\n6=0\r\n"
                           L"[Mine]\r\nnote=caf\u00E9\r\n");
    // ...and a restart loads it back.
    EXPECT_EQ(State(Start()), "---- Deutsch");
}

TEST_F(SettingsTest, LanguageNamesOfAnyLettersSurviveARestart) {
    const std::wstring names[] = {L"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC",
                                  L"\u65E5\u672C\u8A9E", L"Fran\u00E7ais"};
    for (const std::wstring& name : names) {
        for (bool earlierFile : {false, true}) {
            SCOPED_TRACE(earlierFile ? "over an ANSI file" : "new file");
            DeleteFileW(SettingsFile().c_str());
            if (earlierFile)
                WriteFileText(SettingsFile(),
                              "[Options]\r\n1=0\r\n2=-1\r\n3=0\r\n4=0\r\n5=English\r\n");
            TForm1& f = Start();
            f.cb->SetText(name);
            f.SaveSettings();
            TForm1& again = Start();
            EXPECT_EQ(again.cb->Text(), name);
            EXPECT_EQ(again.CheckBox2->Checked(), earlierFile);
        }
    }
}

TEST_F(SettingsTest, SavingWithoutTheDataFolderIsQuiet) {
    TForm1& f = Start();
    const std::wstring data = ApplicationFolder() + DataFolderName;
    DeleteFileW(SettingsFile().c_str());
    ASSERT_TRUE(RemoveDirectoryW(data.c_str()));
    f.CheckBox2->SetChecked(true);
    f.SaveSettings(); // no message box, no exception
    EXPECT_EQ(GetFileAttributesW(SettingsFile().c_str()), INVALID_FILE_ATTRIBUTES);
    CreateDirectoryW(data.c_str(), nullptr);
}

TEST_F(SettingsTest, StoredSendToRecreatesADeletedShortcutAtStart) {
    const std::wstring link = SendToShortcutPath(SendToFolder);
    WriteFileText(SettingsFile(), "[Options]\r\n1=0\r\n2=0\r\n3=0\r\n4=0\r\n5=English\r\n6=-1\r\n");
    Start();
    EXPECT_NE(GetFileAttributesW(link.c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileW(link.c_str());
    Start(); // restart
    EXPECT_NE(GetFileAttributesW(link.c_str()), INVALID_FILE_ATTRIBUTES);

    // A stored "off" leaves an existing shortcut alone.
    WriteFileText(SettingsFile(), "[Options]\r\n1=0\r\n2=0\r\n3=0\r\n4=0\r\n5=English\r\n6=0\r\n");
    Start();
    EXPECT_NE(GetFileAttributesW(link.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(SettingsTest, AboutWindowLeavesStayOnTopOffInTheSavedFile) {
    WriteFileText(SettingsFile(), "[Options]\r\n1=-1\r\n2=0\r\n3=0\r\n4=0\r\n5=English\r\n6=0\r\n");
    TForm1& f = Start();
    ASSERT_TRUE(IsTopmost(f.Handle()));
    // Close the About window from a timer: its modal loop runs the timer.
    UINT_PTR timer = SetTimer(nullptr, 0, 100, CloseAbout);
    f.Info1Click(&f);
    KillTimer(nullptr, timer);
    EXPECT_FALSE(IsTopmost(f.Handle()));
    f.SaveSettings();
    EXPECT_NE(SavedText().find(L"\r\n1=0\r\n"), std::wstring::npos);
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TApplication app;
    app.Initialize();
    // The program's own main window comes first, as at a real start; the
    // tests then start fresh windows of their own.
    DeleteFileW(SettingsFile().c_str());
    TForm1* mainWindow = nullptr;
    Application->CreateForm(mainWindow);
    Application->CreateForm(Form2);
    return RUN_ALL_TESTS();
}
