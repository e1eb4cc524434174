/*
 * Reads a file's version-information resource into memory once and takes string values from it
 * through the first listed translation. The publisher lookup reads all ten values, keeps only the
 * company name, and falls back to "Unknown" when that name is blank.
 */
#include "shell/VersionInfo.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

#include "ui/Handles.h"

namespace {

// The whole version block, read once: every value is looked up in the same
// copy instead of reading the file again per value.
std::vector<unsigned char> ReadVersionBlock(const std::wstring& fileName) {
    if (fileName.empty())
        return {};
    const std::wstring path = ui::LongPath(fileName);
    DWORD ignored = 0;
    // A size of zero means the file has no version resource or could not be opened; the block then
    // stays empty and every later lookup returns nothing.
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0)
        return {};
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data()))
        return {};
    return block;
}

bool IsBlankOrControl(wchar_t c) {
    // Space and every character code below it, NUL included, count as blank.
    return c <= L' ';
}

} // namespace

std::wstring ReadVersionValue(const std::wstring& valueName,
                              const std::vector<unsigned char>& block) {
    if (block.empty())
        return {};
    void* data = nullptr;
    UINT length = 0;
    // The translation table holds pairs of 16-bit words, language then code page, so fewer than 4
    // bytes means not even one pair.
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &data, &length) || !data ||
        length < 4)
        return {};
    WORD translation[2];
    std::memcpy(translation, data, sizeof translation);
    wchar_t query[64];
    std::swprintf(query, 64, L"\\StringFileInfo\\%04X%04X\\", translation[0], translation[1]);
    const std::wstring fullQuery = query + valueName;
    data = nullptr;
    length = 0;
    if (!VerQueryValueW(block.data(), fullQuery.c_str(), &data, &length) || !data)
        return {};
    // The length counts characters and may include the terminating zero;
    // the text ends at the first zero either way.
    const wchar_t* text = static_cast<const wchar_t*>(data);
    size_t n = 0;
    while (n < length && text[n] != L'\0')
        ++n;
    return std::wstring(text, n);
}

TFileVersionInfo ReadFileVersionInfo(const std::wstring& fileName) {
    TFileVersionInfo info;
    const std::vector<unsigned char> block = ReadVersionBlock(fileName);
    if (block.empty())
        return info;
    info.CompanyName = ReadVersionValue(L"CompanyName", block);
    info.FileDescription = ReadVersionValue(L"FileDescription", block);
    info.FileVersion = ReadVersionValue(L"FileVersion", block);
    info.InternalName = ReadVersionValue(L"InternalName", block);
    info.LegalCopyRight = ReadVersionValue(L"LegalCopyRight", block);
    info.LegalTradeMark = ReadVersionValue(L"LegalTradeMark", block);
    info.OriginalFileName = ReadVersionValue(L"OriginalFileName", block);
    info.ProductName = ReadVersionValue(L"ProductName", block);
    info.ProductVersion = ReadVersionValue(L"ProductVersion", block);
    info.Comments = ReadVersionValue(L"Comments", block);
    return info;
}

std::wstring GetFilePublisher(const std::wstring& fileName) {
    const std::wstring company = ReadFileVersionInfo(fileName).CompanyName;
    for (const wchar_t c : company)
        if (!IsBlankOrControl(c))
            return company;
    return L"Unknown";
}
