// The main window's life: creation, first showing, closing, Exit, and files
// dropped from the shell.
#include "app/Unit1.h"

#include <shellapi.h>

#include <cstdlib>
#include <stdexcept>

#include "app/Constants.h"
#include "app/OneWindow.h"
#include "app/uAbout.h"
#include "platform/FileSystemRedirection.h"
#include "skin/SkinStreamResource.h"
#include "skin/win32/WinSkinData.h"
#include "ui/Handles.h"

std::array<std::wstring, LanguageTextCount + 1> LanguageTexts;
std::vector<std::wstring> Translators;
bool ScanRunning = false;
std::vector<std::wstring> StartArguments;
TForm1* Form1 = nullptr;

const std::wstring& lng(int n) {
    if (n < 1 || n > LanguageTextCount)
        throw std::out_of_range("no language text lng" + std::to_string(n));
    return LanguageTexts[static_cast<size_t>(n)];
}

std::wstring LanguageText(int n, std::wstring_view english) {
    const std::wstring& text = lng(n);
    return text.empty() ? std::wstring(english) : text;
}

std::wstring ApplicationFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2); // a long installation path
    }
    auto cut = path.find_last_of(L"\\:");
    return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut + 1);
}

namespace {

// What DragAcceptFiles does, without loading the shell's library before the
// first paint for it.
void AcceptDroppedFiles(HWND window, bool accept) {
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
    SetWindowLongPtrW(window, GWL_EXSTYLE,
                      accept ? style | WS_EX_ACCEPTFILES : style & ~LONG_PTR(WS_EX_ACCEPTFILES));
}

} // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
    Form1 = this;
    Halt = [] { std::exit(0); };
    SetName(L"Form1");
    BorderStyle = bsSingle;
    BorderIconMinimize = false;
    BorderIconMaximize = false;
    Position = poScreenCenter;
    SetClientSize(579, 325);
    CreateMenu();
    HandleNeeded();
    CreateControls();
    CreatePages();
    CreatePages2();
    WireEvents();
    CreateSkinData();
    // Every stored property is read: the skin component makes the manager.
    SkinData1->Loaded();
}

// The skin component with its stored values; reading SkinStream loads the
// skin before the window is shown.
void TForm1::CreateSkinData() {
    SkinData1 = new skin::TSkinData(this);
    SkinData1->SetName(L"SkinData1");
    SkinData1->SetActive(true);
    SkinData1->DisableTag = 99;
    SkinData1->SkinControls = skin::StoredSkinControls();
    SkinData1->Options = skin::StoredOptions();
    SkinData1->Skin3rd = skin::StoredSkin3rd();
    SkinData1->SkinFormtype = skin::sfMainform;
    SkinData1->MenuUpdate = true;
    SkinData1->MenuMerge = false;
    SkinData1->ReadSkinStream(skin::SkinStreamFromResource());
}

TForm1::~TForm1() {
    // Gone from the screen at once, while the whole window still stands: its
    // controls are taken down one by one after this, and a visible window
    // would show each of them vanish.
    if (HandleAllocated() && IsWindowVisible(Handle()))
        ShowWindow(Handle(), SW_HIDE);
    if (HandleAllocated())
        AcceptDroppedFiles(Handle(), false);
    if (Application && Application->OnMessage && Form1 == this)
        Application->OnMessage = nullptr;
    if (Form1 == this) {
        WithdrawMainWindow();
        Form1 = nullptr;
    }
}

void TForm1::FormCreate(TObject* /*Sender*/) {
    PageControl1->SetActivePageIndex(0);
    SetCaption(std::wstring(ProductName) + L" " + ProductVersion);
    // A failure shows later, when the settings are saved.
    CreateDirectoryW(ui::LongPath(ApplicationFolder() + DataFolderName).c_str(), nullptr);
    Translators.clear();
    LoadTranslators();
    LoadSettings();
    ShowContextMenuState();
    Image1->Hide();
    Image2->Hide();
    Image3->Hide();
    Image4->Hide();
    SelectLanguage(cb->Text());
    StartLook();
    AcceptDroppedFiles(Handle(), true);
    Application->OnMessage = [this](MSG& msg, bool& handled) { AppMessage(msg, handled); };
    BitBtn13->SetEnabled(false);
    // Later starts may hand their files over from now on; they are taken
    // from the message loop.
    PublishMainWindow(Handle());
    TakeStartArguments();
}

void TForm1::FormShow(TObject* /*Sender*/) {
    if (shown_)
        return;
    shown_ = true;
    GiveCreditsToAbout();
}

void TForm1::GiveCreditsToAbout() {
    if (!shown_ || creditsGiven_ || !Form2 || !Form2->Memo1)
        return;
    creditsGiven_ = true;
    std::wstring credits;
    for (auto& line : Translators)
        credits += line + L"\r\n";
    Form2->Memo1->Append(credits);
    Translators.clear();
    Translators.shrink_to_fit();
}

void TForm1::FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/) {
    SaveSettings();
    // From now on a start opens its own window: files handed over to this
    // one while it closes would be lost.
    WithdrawMainWindow();
    handOversRefused_ = true;
}

void TForm1::Exit1Click(TObject* /*Sender*/) {
    SaveSettings();
    ScanRunning = false;
    if (Halt)
        Halt();
}

namespace {

// Releases the shell's drop handle whatever happens while reading it.
class DropHandle {
public:
    explicit DropHandle(HDROP drop) : drop_(drop) {}
    DropHandle(const DropHandle&) = delete;
    DropHandle& operator=(const DropHandle&) = delete;
    ~DropHandle() { DragFinish(drop_); }
    UINT Count() const { return DragQueryFileW(drop_, 0xFFFFFFFF, nullptr, 0); }
    // The whole path, however long: the length is asked first.
    std::wstring Path(UINT index) const {
        UINT length = DragQueryFileW(drop_, index, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        UINT got = DragQueryFileW(drop_, index, path.data(), length + 1);
        path.resize(got);
        return path;
    }

private:
    HDROP drop_;
};

} // namespace

void TForm1::AppMessage(MSG& Msg, bool& Handled) {
    if (Msg.message == WM_KEYDOWN) {
        Handled = PageKey(Msg);
        return;
    }
    if (Msg.message != WM_DROPFILES)
        return;
    DropHandle drop(reinterpret_cast<HDROP>(Msg.wParam));
    Handled = true;
    UINT count = drop.Count();
    std::vector<std::wstring> dropped;
    size_t files = 0;
    for (UINT i = 0; i < count; ++i) {
        std::wstring path = drop.Path(i);
        if (path.empty())
            continue;
        DWORD attributes;
        {
            platform::FileSystemRedirectionOff named;
            attributes = GetFileAttributesW(ui::LongPath(path).c_str());
        }
        if (attributes == INVALID_FILE_ATTRIBUTES)
            continue;
        dropped.push_back(path);
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
            ++files;
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            Edit5->SetText(path);
            PageControl1->SetActivePageIndex(1);
        } else {
            Edit1->SetText(path);
            PageControl1->SetActivePageIndex(0);
        }
    }
    // Several files at once are all digested; one only fills the box.
    if (files >= 2)
        TakeFiles(dropped);
}
