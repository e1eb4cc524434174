/*
 * Runs the system's open and save file dialogs from a component's fields and copies the user's
 * choice back into them. Execute fills an OPENFILENAMEW from Filter, FilterIndex, InitialDir,
 * Title, DefaultExt and FileName, then leaves the actual call to the virtual RunDialog. The open
 * dialog adds its must-exist flags there, and the save dialog calls GetSaveFileNameW instead. On
 * success the chosen folder is kept in lastFolder_ and serves as the starting folder whenever
 * InitialDir is empty.
 */
#include "ui/Dialogs.h"

#include <algorithm>
#include <vector>

#include "ui/Application.h"

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

bool TOpenDialog::Execute() {
    // Room for long paths; the dialog reports the name whole or fails.
    std::vector<wchar_t> buffer(32768, L'\0');
    // Copies at most 32767 characters, so the zero-filled buffer always keeps a terminator; a
    // longer FileName is cut short.
    FileName.copy(buffer.data(), std::min(FileName.size(), buffer.size() - 1));
    std::wstring filter = ui::DialogFilter(Filter);
    std::wstring initialDir = InitialDir.empty() ? lastFolder_ : InitialDir;

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = GetActiveWindow();
    ofn.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(FilterIndex);
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
    ofn.lpstrTitle = Title.empty() ? nullptr : Title.c_str();
    ofn.lpstrDefExt = DefaultExt.empty() ? nullptr : DefaultExt.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!RunDialog(ofn))
        return false;
    // The buffer holds a single zero-terminated path, because OFN_ALLOWMULTISELECT is never set.
    FileName = buffer.data();
    FilterIndex = static_cast<int>(ofn.nFilterIndex);
    auto slash = FileName.find_last_of(L"\\/");
    // The kept folder includes its trailing separator; for example C:\a\b.txt gives C:\a\.
    if (slash != std::wstring::npos)
        lastFolder_ = FileName.substr(0, slash + 1);
    return true;
}

bool TOpenDialog::RunDialog(OPENFILENAMEW& ofn) {
    // Added here rather than in Execute, so the save dialog can still name a file that does not
    // exist yet.
    ofn.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    if (Application)
        Application->UseCom(); // the dialog shows shell folders
    return GetOpenFileNameW(&ofn) != FALSE;
}

bool TSaveDialog::RunDialog(OPENFILENAMEW& ofn) {
    if (Application)
        Application->UseCom();
    return GetSaveFileNameW(&ofn) != FALSE;
}

namespace ui {

std::wstring DialogFilter(const std::wstring& filter) {
    if (filter.empty())
        return {};
    std::wstring result = filter;
    for (auto& c : result)
        if (c == L'|')
            c = L'\0';
    // Two zeros are appended, so the last pattern is terminated and the list ends with an empty
    // entry.
    result.push_back(L'\0');
    result.push_back(L'\0');
    return result;
}

} // namespace ui
