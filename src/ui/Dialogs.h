// File-open and file-save dialogs. A dialog keeps its last file name (and so
// its folder) between uses.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <string>

#include "ui/Component.h"

class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* AOwner);
    std::wstring ClassName() const override { return L"TOpenDialog"; }
    // "Text File (*.txt)|*.txt|Log File (*.log)|*.log"; empty: no filter.
    std::wstring Filter;
    int FilterIndex = 1;
    std::wstring DefaultExt; // without the dot
    std::wstring Title;      // empty: the system's own title
    std::wstring InitialDir;
    std::wstring FileName;
    // True when the user chose a file; FileName then holds it.
    bool Execute();

protected:
    virtual bool RunDialog(OPENFILENAMEW& ofn);

private:
    std::wstring lastFolder_;
};

class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}
    std::wstring ClassName() const override { return L"TSaveDialog"; }

protected:
    bool RunDialog(OPENFILENAMEW& ofn) override;
};

namespace ui {
// "A|B|C|D" -> "A\0B\0C\0D\0\0" as the dialog functions want it.
std::wstring DialogFilter(const std::wstring& filter);
} // namespace ui
