#include "pages/Report.h"

#include <windows.h>

#include <memory>

#include "digest/FileNames.h"
#include "digest/MD5File.h"
#include "platform/FileReplace.h"
#include "platform/FileSystemRedirection.h"
#include "platform/SystemMessage.h"
#include "platform/Utf8.h"
#include "ui/Handles.h"
#include "ui/Types.h"

namespace {

std::wstring SystemMessage(DWORD error) {
    const std::wstring text = platform::SystemMessage(error);
    return text.empty() ? L"System error " + std::to_wstring(error) : text;
}

[[noreturn]] void Fail(const wchar_t* what, const std::wstring& path, DWORD error) {
    throw ReportWriteError(std::wstring(what) + L" \"" + path + L"\": " + SystemMessage(error));
}

// Whether the file, read from its start, already holds UTF-8 text, so a new
// report keeps the file in one encoding.
bool HoldsUtf8Text(HANDLE file) {
    Utf8TextDetector detector;
    constexpr DWORD kChunk = 64 * 1024;
    std::unique_ptr<char[]> buffer(new char[kChunk]);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, buffer.get(), kChunk, &got, nullptr) || got == 0)
            break;
        detector.Feed(std::string_view(buffer.get(), got));
        if (detector.Decided())
            break;
    }
    return detector.IsUtf8Text();
}

} // namespace

ReportWriteError::ReportWriteError(const std::wstring& message)
    : std::runtime_error(ToUtf8(message)), message_(message) {}

uint64_t FileSizeOf(const std::wstring& path) {
    WIN32_FIND_DATAW found;
    if (!IsDiskFileName(path))
        return 0;
    platform::FileSystemRedirectionOff named;
    ui::FindHandle search(FindFirstFileW(ui::LongPath(path).c_str(), &found));
    if (!search)
        return 0;
    return (uint64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
}

void AppendTextFile(const std::wstring& path, const std::wstring& text) {
    // Windows refuses to open a read-only file for writing; checked here too
    // so the rule holds where the file system would let a privileged user in.
    const DWORD attributes = GetFileAttributesW(ui::LongPath(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
        !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        Fail(L"Cannot open the report file", path, ERROR_ACCESS_DENIED);
    // FILE_APPEND_DATA without FILE_WRITE_DATA: every write lands at the end,
    // so the text already in the file cannot be touched.
    ui::FileHandle file(CreateFileW(ui::LongPath(path).c_str(), FILE_READ_DATA | FILE_APPEND_DATA,
                                    FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                    nullptr));
    if (!file)
        Fail(L"Cannot open the report file", path, GetLastError());

    const std::wstring line = text + L"\r\n";
    const std::string bytes = HoldsUtf8Text(file.get()) ? ToUtf8(line) : TextBytesForDigest(line);

    DWORD written = 0;
    if (!WriteFile(file.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr))
        Fail(L"Cannot write the report file", path, GetLastError());
    if (written != bytes.size())
        Fail(L"Cannot write the report file", path, ERROR_DISK_FULL);
    if (!CloseHandle(file.release()))
        Fail(L"Cannot close the report file", path, GetLastError());
}

bool IsExistingFile(const std::wstring& path) {
    // A device's name is not looked up: asking a pipe for its attributes
    // may open it.
    if (path.empty() || !IsDiskFileName(path))
        return false;
    platform::FileSystemRedirectionOff named;
    const DWORD attributes = GetFileAttributesW(ui::LongPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsExistingFolderPath(const std::wstring& path) {
    if (path.empty())
        return false;
    platform::FileSystemRedirectionOff named;
    const DWORD attributes = GetFileAttributesW(ui::LongPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void ReplaceFileBytes(const std::wstring& path, const std::string& bytes) {
    // Written to a temporary file of its own and moved over the target: a
    // failed write leaves the old file whole, and a user's file of any
    // other name is never touched.
    if (const DWORD error = platform::ReplaceFileContent(path, bytes))
        Fail(L"Cannot write the file", path, error);
}
