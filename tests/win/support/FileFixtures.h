// File fixtures shared by the Win32 tests (header only).
//
//   MakeSparseFile(path, size, 'Q')   a sparse file of `size` bytes, zeros but
//                                     for the given last byte; false on failure
//   FileLock lock(path);              holds the file open without sharing, as
//   lock.Held()                       another program may
#pragma once

#include <windows.h>
#include <winioctl.h>

#include <cstdint>
#include <string>

#include "ui/Handles.h"

namespace testsupport {

inline bool MakeSparseFile(const std::wstring& path, uint64_t size, char last) {
    ui::FileHandle h(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                 CREATE_ALWAYS, 0, nullptr));
    if (!h)
        return false;
    DWORD ret;
    DeviceIoControl(h.get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ret, nullptr);
    LARGE_INTEGER pos;
    pos.QuadPart = LONGLONG(size - 1);
    DWORD n;
    return SetFilePointerEx(h.get(), pos, nullptr, FILE_BEGIN) &&
           WriteFile(h.get(), &last, 1, &n, nullptr) && n == 1;
}

class FileLock {
public:
    explicit FileLock(const std::wstring& path)
        : h_(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                         nullptr)) {}
    bool Held() const { return bool(h_); }

private:
    ui::FileHandle h_;
};

} // namespace testsupport
