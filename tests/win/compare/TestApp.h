// The program's application object and main window, made once per test
// program. No language file is loaded: tests set the texts they read.
#pragma once

#include <string>

#include "app/Unit1.h"

namespace wintest {

TForm1& MainWindow();

// A fresh empty folder under the temporary folder, removed with its content.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::wstring& Path() const { return path_; }
    // name may contain backslashes; parent folders are made.
    std::wstring File(const std::wstring& name, const std::string& content);
    std::wstring Folder(const std::wstring& name);

  private:
    std::wstring path_;
};

} // namespace wintest
