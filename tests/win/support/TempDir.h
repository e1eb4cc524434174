// A fresh folder under %TEMP%, removed with everything in it.
//
//   TempDir dir;
//   dir.Path()                       the folder, no trailing backslash
//   dir.Path(L"a.txt")               a path inside it (nothing is made)
//   dir.File(L"sub\\a.txt", "abc")   writes a file, making its folders
//   dir.Folder(L"sub\\deeper")       makes folders
//
// Names may be of any length: long paths get the \\?\ prefix.
#pragma once

#include <string>

namespace testsupport {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::wstring& Path() const { return path_; }
    std::wstring Path(const std::wstring& name) const { return path_ + L"\\" + name; }
    std::wstring File(const std::wstring& name, const std::string& content = {}) const;
    std::wstring Folder(const std::wstring& name) const;

  private:
    std::wstring path_;
};

} // namespace testsupport
