// The libraries that start-up leaves to first use stay out of the import
// table: a call added to one of them without its delayed binding would load
// the library before the first paint again. The test programs are linked as
// the program is, so this program's own table shows it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ImportedLibraries() {
    auto* base = reinterpret_cast<const BYTE*>(GetModuleHandleW(nullptr));
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    std::vector<std::string> names;
    for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
         dir.VirtualAddress && d->Name; ++d) {
        std::string name = reinterpret_cast<const char*>(base + d->Name);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        names.push_back(name);
    }
    return names;
}

TEST(StartImports, LibrariesOfLaterActionsAreBoundOnFirstUse) {
    const auto imported = ImportedLibraries();
    ASSERT_NE(std::find(imported.begin(), imported.end(), "user32.dll"), imported.end())
        << "the import table was not read";
    for (const char* later : {"comdlg32.dll", "shell32.dll", "ole32.dll", "wininet.dll", "version.dll"})
        EXPECT_EQ(std::find(imported.begin(), imported.end(), later), imported.end())
            << later << " is imported at start: give its new function a delayed binding";

    // A delayed function works on its first call and loads its library then.
    DWORD ignored = 0;
    EXPECT_EQ(GetFileVersionInfoSizeW(L"C:\\no such folder\\none.exe", &ignored), 0u);
    EXPECT_NE(GetModuleHandleW(L"version.dll"), nullptr);
}

} // namespace
