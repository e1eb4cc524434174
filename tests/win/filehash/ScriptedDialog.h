// A file dialog that stands in for the system's in page tests.
#pragma once

#include <windows.h>

#include <cwchar>
#include <string>

#include "ui/Dialogs.h"

// Stands in for the system dialog: records how it was set up and answers
// with a prepared choice.
template <typename Base> class ScriptedDialog : public Base {
  public:
    explicit ScriptedDialog(TComponent* owner) : Base(owner) {}
    std::wstring answer; // empty: the user cancels
    int runs = 0;
    std::wstring title, filter, defaultExt;
    DWORD filterIndex = 0;
    DWORD chooseType = 0; // the type entry the user picks; 0 leaves it

  protected:
    bool RunDialog(OPENFILENAMEW& ofn) override {
        ++runs;
        title = ofn.lpstrTitle ? ofn.lpstrTitle : L"";
        defaultExt = ofn.lpstrDefExt ? ofn.lpstrDefExt : L"";
        filterIndex = ofn.nFilterIndex;
        filter.clear();
        for (const wchar_t* f = ofn.lpstrFilter; f && *f; f += wcslen(f) + 1)
            filter += std::wstring(f) + L"|";
        if (answer.empty())
            return false;
        if (chooseType)
            ofn.nFilterIndex = chooseType;
        answer.copy(ofn.lpstrFile, ofn.nMaxFile - 1);
        ofn.lpstrFile[answer.size()] = L'\0';
        return true;
    }
};
