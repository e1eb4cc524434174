/*
 * Gives the tests one shared main window and scratch folders. MainWindow builds the application
 * and form on its first call and returns the same form afterwards, so page state carries from test
 * to test. TempFolder makes a folder named from the process ID and a counter under the temp path
 * and removes it recursively when destroyed; Folder and File create paths inside it through
 * ui::LongPath, so nested paths longer than MAX_PATH work.
 */
#include "TestApp.h"

#include "ui/Handles.h"

namespace wintest {

namespace {

// Attributes are reset to normal before each delete so read-only entries can go; subfolders are
// emptied recursively first.
void RemoveTree(const std::wstring& dir) {
    WIN32_FIND_DATAW e;
    ui::FindHandle f(FindFirstFileW(ui::LongPath(dir + L"\\*").c_str(), &e));
    if (f) {
        do {
            const std::wstring name = e.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring p = dir + L"\\" + name;
            SetFileAttributesW(ui::LongPath(p).c_str(), FILE_ATTRIBUTE_NORMAL);
            if (e.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(p);
            else
                DeleteFileW(ui::LongPath(p).c_str());
        } while (FindNextFileW(f.get(), &e));
    }
    // Closes the search handle before the folder itself is removed.
    f.reset();
    RemoveDirectoryW(ui::LongPath(dir).c_str());
}

} // namespace

TForm1& MainWindow() {
    if (!Form1) {
        new TApplication();
        Application->Initialize();
        Application->CreateForm(Form1);
        Form1->Halt = [] {};
        Form1->Show();
        Application->ProcessMessages();
    }
    return *Form1;
}

TempFolder::TempFolder() {
    static int counter = 0;
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    path_ = std::wstring(base) + L"qs_t" + std::to_wstring(GetCurrentProcessId()) + L"_" +
            std::to_wstring(++counter);
    // Removes any leftover folder of the same name first.
    RemoveTree(path_);
    CreateDirectoryW(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() {
    RemoveTree(path_);
}

std::wstring TempFolder::Folder(const std::wstring& name) {
    std::wstring p = path_;
    size_t start = 0;
    for (;;) {
        const size_t end = name.find(L'\\', start);
        // For "a\b" this creates path_\a, then path_\a\b, and returns the latter.
        p += L"\\" + name.substr(start, end - start);
        CreateDirectoryW(ui::LongPath(p).c_str(), nullptr);
        if (end == std::wstring::npos)
            return p;
        start = end + 1;
    }
}

std::wstring TempFolder::File(const std::wstring& name, const std::string& content) {
    const size_t cut = name.rfind(L'\\');
    if (cut != std::wstring::npos)
        Folder(name.substr(0, cut));
    const std::wstring p = path_ + L"\\" + name;
    // CREATE_ALWAYS truncates an existing file; empty content leaves a zero-byte file.
    ui::FileHandle h(CreateFileW(ui::LongPath(p).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD n = 0;
    if (h && !content.empty())
        WriteFile(h.get(), content.data(), DWORD(content.size()), &n, nullptr);
    return p;
}

} // namespace wintest
