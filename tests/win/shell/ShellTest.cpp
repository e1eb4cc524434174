// Send To shortcut, stay on top, documents and web links, driven through the
// main window's controls and menu items.
#include <gtest/gtest.h>
#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>
#include <vector>

#include "app/Constants.h"
#include "app/Unit1.h"
#include "app/uAbout.h"
#include "shell/Links.h"
#include "shell/SendTo.h"

namespace {

// A path counts as present whenever its attributes can be read, so a folder of that name passes as
// well as a file.
bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Gives the running executable's full path, which the tests expect as the shortcut's target.
std::wstring ProgramPath() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

// Filled by ReadLink; loaded is true only when the shortcut file itself was loaded, so loaded
// false with empty strings means no readable shortcut.
struct ResolvedLink {
    std::wstring target, workingDirectory, arguments, description;
    bool loaded = false;
};

// Reads a shortcut back through the shell's own link object.
ResolvedLink ReadLink(const std::wstring& file) {
    // Each failure path returns r unchanged, with loaded false and all four strings empty.
    ResolvedLink r;
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return r;
    IPersistFile* persist = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
        if (SUCCEEDED(persist->Load(file.c_str(), STGM_READ))) {
            r.loaded = true;
            wchar_t buffer[MAX_PATH * 2] = {};
            // SLGP_RAWPATH asks for the path as stored, without expanding environment strings.
            link->GetPath(buffer, MAX_PATH * 2, nullptr, SLGP_RAWPATH);
            r.target = buffer;
            // The buffer is cleared before each getter, so a getter that writes nothing leaves
            // that field empty instead of repeating the previous one.
            buffer[0] = 0;
            link->GetWorkingDirectory(buffer, MAX_PATH * 2);
            r.workingDirectory = buffer;
            buffer[0] = 0;
            link->GetArguments(buffer, MAX_PATH * 2);
            r.arguments = buffer;
            buffer[0] = 0;
            link->GetDescription(buffer, MAX_PATH * 2);
            r.description = buffer;
        }
        persist->Release();
    }
    link->Release();
    return r;
}

// Takes its argument by value and lowercases the copy in place, so paths can be compared without
// regard to case.
std::wstring Lower(std::wstring s) {
    CharLowerBuffW(s.data(), DWORD(s.size()));
    return s;
}

bool IsTopmost(HWND w) {
    return (GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// Timer callback for the About test: it presses Close only once the window is visible, so ticks
// that come before ShowModal has shown it do nothing.
void CALLBACK PressClose(HWND, UINT, UINT_PTR, DWORD) {
    if (Form2->Visible())
        Form2->Button1->Click();
}

TEST(SendTo, CheckBoxCreatesAndRemovesAShortcutToTheProgram) {
    const std::wstring link = SendToShortcutPath(SendToFolder);
    ASSERT_FALSE(link.empty());
    EXPECT_EQ(Lower(link.substr(link.size() - 13)), L"\\quillsum.lnk");
    // Starts from a known state: any shortcut left behind is deleted and the box is cleared, so
    // the next SetChecked(true) is a real change.
    DeleteFileW(link.c_str());
    Form1->CheckBox5->SetChecked(false);

    Form1->CheckBox5->SetChecked(true);
    ASSERT_TRUE(Exists(link));
    ResolvedLink r = ReadLink(link);
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(Lower(r.target), Lower(ProgramPath()));
    std::wstring folder = ApplicationFolder();
    // The working directory is the program's folder, with or without the
    // trailing backslash the shell may drop.
    EXPECT_TRUE(Lower(r.workingDirectory) == Lower(folder) ||
                Lower(r.workingDirectory) + L"\\" == Lower(folder))
        << testing::PrintToString(r.workingDirectory);
    // The shortcut carries neither arguments nor a description.
    EXPECT_EQ(r.arguments, L"");
    EXPECT_EQ(r.description, L"");

    // An existing file of that name (here a damaged one) is replaced.
    Form1->CheckBox5->SetChecked(false);
    EXPECT_FALSE(Exists(link));
    // CREATE_ALWAYS makes a four-byte file that is no valid link, so the target read back
    // afterwards shows the box rewrote the file.
    HANDLE h = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(h, "junk", 4, &written, nullptr);
    CloseHandle(h);
    Form1->CheckBox5->SetChecked(true);
    EXPECT_EQ(Lower(ReadLink(link).target), Lower(ProgramPath()));

    // Removing twice is quiet.
    Form1->CheckBox5->SetChecked(false);
    EXPECT_FALSE(Exists(link));
    // Calling the remover again when the shortcut is already gone must leave nothing behind.
    RemoveSendToShortcut(SendToFolder);
    EXPECT_FALSE(Exists(link));
}

// Closes the About window once it is up, from a timer on this thread (the
// modal loop runs the timer).
class AboutCloser {
  public:
    // Each new closer overwrites the static instance_, so only the latest one is served; the
    // thread timer has no window and fires from whatever message loop runs, including the About
    // window's modal loop.
    AboutCloser() {
        instance_ = this;
        timer_ = SetTimer(nullptr, 0, 100, &AboutCloser::Tick);
    }
    ~AboutCloser() {
        KillTimer(nullptr, timer_);
        instance_ = nullptr;
    }
    bool sawAbout = false;
    bool topmostWhileShown = true;

  private:
    // Notes that About was seen and whether the main window was topmost at that moment, then
    // closes About, which ends the modal loop.
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (!instance_ || !Form2->Visible())
            return;
        instance_->sawAbout = true;
        instance_->topmostWhileShown = IsTopmost(Form1->Handle());
        Form2->Close();
    }
    // Static so that the static timer callback can reach the live object.
    static inline AboutCloser* instance_ = nullptr;
    UINT_PTR timer_ = 0;
};

TEST(StayOnTop, CheckBoxMakesTopmostAndShowingAboutEndsIt) {
    HWND main = Form1->Handle();
    Form1->CheckBox1->SetChecked(true);
    EXPECT_TRUE(IsTopmost(main));
    Form1->CheckBox1->SetChecked(false);
    EXPECT_FALSE(IsTopmost(main));

    Form1->CheckBox1->SetChecked(true);
    ASSERT_TRUE(IsTopmost(main));
    {
        AboutCloser closer;
        // Click returns only after the modal loop ends, so the closer's flags are final when read
        // below.
        Form1->Info1->Click();
        EXPECT_TRUE(closer.sawAbout);
        EXPECT_FALSE(closer.topmostWhileShown);
    }
    EXPECT_FALSE(Form2->Visible());
    // Showing About clears the stay-on-top box as well as the window style.
    EXPECT_FALSE(Form1->CheckBox1->Checked());
    EXPECT_FALSE(IsTopmost(main));
}

class OpenedTargets : public testing::Test {
  protected:
    // ShellOpen is swapped for a recorder so no document or browser really opens; TearDown puts
    // the saved function back for later tests.
    void SetUp() override {
        saved_ = ShellOpen;
        ShellOpen = [this](const std::wstring& target) { opened.push_back(target); };
    }
    void TearDown() override { ShellOpen = saved_; }
    std::vector<std::wstring> opened;

  private:
    std::function<void(const std::wstring&)> saved_;
};

TEST_F(OpenedTargets, DocumentsOpenOnlyWhenTheyExist) {
    struct Case {
        TMenuItem* item;
        const wchar_t* file;
    } cases[] = {{Form1->Radme1, ReadmeFileName},
                 {Form1->Eula1, EulaFileName},
                 {Form1->FAQs1, HelpFileName}};
    const std::wstring folder = ApplicationFolder();
    for (const auto& c : cases) {
        const std::wstring path = folder + c.file;
        SCOPED_TRACE(testing::PrintToString(path));
        // Both a file and a folder of that name are removed, so the first click finds nothing.
        DeleteFileW(path.c_str());
        RemoveDirectoryW(path.c_str());

        opened.clear();
        c.item->Click(); // missing: nothing, and no message box either
        EXPECT_TRUE(opened.empty());

        CreateDirectoryW(path.c_str(), nullptr); // a folder of that name is no document
        c.item->Click();
        EXPECT_TRUE(opened.empty());
        RemoveDirectoryW(path.c_str());

        HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        CloseHandle(h);
        c.item->Click();
        // One click on an existing file opens exactly one target, its full path.
        EXPECT_EQ(opened, std::vector<std::wstring>{path});
        DeleteFileW(path.c_str());
    }
}

TEST_F(OpenedTargets, WebLinksOpenTheMakersPages) {
    Form1->HomePage1->Click();
    Form1->Products1->Click();
    Form1->Services1->Click();
    Form1->Label17->Click();
    Form2->Button3->Click();
    Form2->Button2->Click();
    // Label17 and Button3 both lead to the home page, and Button2 to the forum, so six clicks give
    // six entries in this order.
    EXPECT_EQ(opened, (std::vector<std::wstring>{HomePageUrl, ProductsPageUrl, ServicesPageUrl,
                                                 HomePageUrl, HomePageUrl, ForumUrl}));
    for (const auto& url : opened)
        EXPECT_NE(url.find(L".example/"), std::wstring::npos) << testing::PrintToString(url);
}

TEST(About, HoldsItsElementsAndTheTranslatorCredits) {
    EXPECT_EQ(Form2->Caption(), L"About");
    EXPECT_EQ(Form2->Label6->Caption(), L"Quillsum v2.7.0.0");
    EXPECT_NE(Form2->Label8->Caption().find(L"Velmora"), std::wstring::npos);
    EXPECT_FALSE(Form2->Label9->Caption().empty());
    EXPECT_FALSE(Form2->Label10->Caption().empty());
    EXPECT_EQ(Form2->Button1->Caption(), L"Close");
    EXPECT_EQ(Form2->Button2->Caption(), L"Support Forum");
    EXPECT_NE(Form2->Button3->Caption().find(L"velmora.example"), std::wstring::npos);
    EXPECT_TRUE(Form2->Memo1->ReadOnly());

    // Every text line is whole: as wide as its text in its font and inside
    // the panel; the buttons stay inside the window.
    for (TLabel* label : {Form2->Label6, Form2->Label8, Form2->Label9, Form2->Label10}) {
        // The text is measured in the label's own font: the font is selected into the label's DC,
        // and the old object is put back before the DC is released.
        HDC dc = GetDC(label->Handle());
        HGDIOBJ old = SelectObject(dc, label->Font().Handle());
        const std::wstring text = label->Caption();
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(label->Handle(), dc);
        EXPECT_GE(label->Width(), size.cx) << testing::PrintToString(label->Name());
        // Each label must end at least two pixels inside the panel's width.
        EXPECT_LE(label->Left() + label->Width(), Form2->Panel1->Width() - 2)
            << testing::PrintToString(label->Name());
    }
    for (TButton* button : {Form2->Button1, Form2->Button2, Form2->Button3})
        EXPECT_LE(button->Left() + button->Width(), Form2->ClientWidth());
    EXPECT_LE(Form2->Panel1->Left() + Form2->Panel1->Width(), Form2->ClientWidth());

    // Product line first; the translator lines were appended when the main
    // window was first shown (main() below), after the built-in credits.
    const std::wstring credits = Form2->Memo1->Lines().Text();
    // rfind with position 0 only matches at the start, so this is a starts-with test.
    EXPECT_EQ(credits.rfind(L"Quillsum 2.7.0.0\r\n", 0), 0u) << testing::PrintToString(credits);
    EXPECT_NE(credits.find(L"RFC 1321"), std::wstring::npos);
    const std::wstring tail = L"\r\nTranslators\r\n Deutsch by A. Tester\r\n";
    // Guards the substr below, whose start would otherwise wrap around for a short text.
    ASSERT_GE(credits.size(), tail.size());
    EXPECT_EQ(credits.substr(credits.size() - tail.size()), tail);

    // Close hides the window; it stays for the next showing.
    UINT_PTR timer = SetTimer(nullptr, 0, 100, PressClose);
    Form2->ShowModal();
    KillTimer(nullptr, timer);
    EXPECT_FALSE(Form2->Visible());
    EXPECT_NE(Form2, nullptr);
}

} // namespace

// InitGoogleTest comes first and takes its own flags out of argv; the forms exist before any test
// runs.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TApplication app;
    app.Initialize();
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    // As if a language file had named its translator.
    Translators.push_back(L" Deutsch by A. Tester");
    Form1->Show();
    int result = RUN_ALL_TESTS();
    // Leave no shortcut behind in the user's SendTo folder.
    RemoveSendToShortcut(SendToFolder);
    return result;
}
