#include "platform/FileReplace.h"

#include <atomic>

#include "platform/Handles.h"

namespace platform {

namespace {

std::wstring FolderPart(const std::wstring& path) {
    const size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut + 1);
}

std::wstring Hex(unsigned long value) {
    wchar_t text[16];
    wsprintfW(text, L"%lx", value);
    return text;
}

// A name no file in the folder has, made by creating the file: CREATE_NEW
// refuses a name that is taken, so a user's file is never overwritten.
FileHandle CreateUniqueFile(const std::wstring& folder, std::wstring& name, DWORD& error) {
    static std::atomic<unsigned long> counter{0};
    for (int attempt = 0; attempt < 64; ++attempt) {
        name = folder + L"~Quillsum-" + Hex(GetCurrentProcessId()) + L"-" +
               Hex(GetTickCount() ^ (counter.fetch_add(1) * 0x9E3779B1ul)) + L".tmp";
        FileHandle file(CreateFileW(LongPath(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file)
            return file;
        error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return FileHandle();
    }
    return FileHandle();
}

} // namespace

DWORD ReplaceFileContent(const std::wstring& path, std::string_view bytes) {
    std::wstring fresh;
    DWORD error = 0;
    FileHandle file = CreateUniqueFile(FolderPart(path), fresh, error);
    if (!file)
        return error ? error : ERROR_FILE_EXISTS;
    DWORD written = 0;
    bool ok = WriteFile(file.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    if (!ok)
        error = GetLastError() ? GetLastError() : ERROR_DISK_FULL;
    // On the disk before it takes the target's place: after a crash the
    // target holds either its old content or the new, never a hole.
    if (ok && !FlushFileBuffers(file.get())) {
        ok = false;
        error = GetLastError();
    }
    if (!CloseHandle(file.release()) && ok) {
        ok = false;
        error = GetLastError();
    }
    if (ok && !MoveFileExW(LongPath(fresh).c_str(), LongPath(path).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ok = false;
        error = GetLastError();
    }
    if (!ok) {
        DeleteFileW(LongPath(fresh).c_str());
        return error ? error : ERROR_WRITE_FAULT;
    }
    return 0;
}

} // namespace platform
