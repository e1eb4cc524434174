/*
 * Opens documents in the program's folder and fixed web pages through ShellOpen, which tests may
 * replace. The menu and label handlers only pick the target.
 */
#include "shell/Links.h"

#include <windows.h>

#include <shellapi.h>

#include "app/Constants.h"
#include "app/Unit1.h"

std::function<void(const std::wstring& target)> ShellOpen = [](const std::wstring& target) {
    // COM is set up through the application first, when one exists, before the shell is asked.
    if (Application)
        Application->UseCom();
    ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
};

void OpenDocument(const std::wstring& fileName) {
    std::wstring path = ApplicationFolder() + fileName;
    DWORD attributes = GetFileAttributesW(path.c_str());
    // A folder of that name is skipped, just like a missing file.
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        ShellOpen(path);
}

void TForm1::Radme1Click(TObject*) {
    OpenDocument(ReadmeFileName);
}
void TForm1::Eula1Click(TObject*) {
    OpenDocument(EulaFileName);
}
void TForm1::FAQs1Click(TObject*) {
    OpenDocument(HelpFileName);
}

void TForm1::HomePage1Click(TObject*) {
    ShellOpen(HomePageUrl);
}
void TForm1::Products1Click(TObject*) {
    ShellOpen(ProductsPageUrl);
}
void TForm1::Services1Click(TObject*) {
    ShellOpen(ServicesPageUrl);
}
void TForm1::Label17Click(TObject*) {
    ShellOpen(HomePageUrl);
}
