#include "shell/SendTo.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>

#include "app/Constants.h"
#include "app/Unit1.h"
#include "app/uAbout.h"
#include "platform/SystemMessage.h"
#include "ui/Types.h"

namespace {

// Releases a COM interface (move-only, one owner).
template <typename T> class ComPtr {
  public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() {
        if (p_)
            p_->Release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T** put() { return &p_; }
    explicit operator bool() const { return p_ != nullptr; }

  private:
    T* p_ = nullptr;
};

struct ItemIdListTraits {
    using handle_type = LPITEMIDLIST;
    static handle_type invalid() { return nullptr; }
    static void close(handle_type h) { CoTaskMemFree(h); }
};

// The system's text without the full stop it ends with, or the code.
std::wstring SystemMessage(HRESULT hr) {
    std::wstring message = platform::SystemMessage(uint32_t(hr));
    while (!message.empty() && (message.back() == L'.' || message.back() == L' ' ||
                                message.back() == L'\r' || message.back() == L'\n'))
        message.pop_back();
    wchar_t code[16];
    wsprintfW(code, L"%08X", unsigned(hr));
    return message.empty() ? std::wstring(L"Error 0x") + code : message;
}

std::wstring ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace

std::wstring SendToShortcutPath(int specialFolder) {
    ui::UniqueHandle<ItemIdListTraits> pidl;
    LPITEMIDLIST raw = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, specialFolder, &raw)) || !raw)
        return {};
    pidl.reset(raw);
    wchar_t folder[MAX_PATH] = {};
    if (!SHGetPathFromIDListW(pidl.get(), folder) || !folder[0])
        return {};
    return std::wstring(folder) + L"\\" + ShortcutName + L".lnk";
}

void CreateSendToShortcut(int specialFolder) {
    std::wstring program = ModulePath();
    ComPtr<IShellLinkW> link;
    if (Application)
        Application->UseCom(); // the settings may ask for the shortcut before the first paint
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(link.put()));
    if (FAILED(hr))
        throw Exception(SystemMessage(hr));
    ComPtr<IPersistFile> file;
    hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.put()));
    if (FAILED(hr))
        throw Exception(SystemMessage(hr));
    // Only the target and its folder: the shell then passes the chosen file
    // as the program's first argument.
    link->SetPath(program.c_str());
    link->SetWorkingDirectory(ApplicationFolder().c_str());
    std::wstring target = SendToShortcutPath(specialFolder);
    if (!target.empty())
        file->Save(target.c_str(), FALSE);
}

void RemoveSendToShortcut(int specialFolder) {
    std::wstring target = SendToShortcutPath(specialFolder);
    if (!target.empty() && GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES)
        DeleteFileW(target.c_str());
}

void SetStayOnTop(HWND window, bool on) {
    SetWindowPos(window, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
}

void TForm1::CheckBox1Click(TObject*) {
    SetStayOnTop(Handle(), CheckBox1->Checked());
}

void TForm1::CheckBox5Click(TObject*) {
    if (CheckBox5->Checked())
        CreateSendToShortcut(SendToFolder);
    else
        RemoveSendToShortcut(SendToFolder);
}

// The About window would sit under a topmost main window, so staying on top
// ends before it is shown (and is then stored as off).
void TForm1::Info1Click(TObject*) {
    CheckBox1->SetChecked(false);
    CheckBox1Click(this);
    EnsureAboutWindow(); // made after the first paint; a very early click makes it now
    if (Form2)
        Form2->ShowModal();
}
