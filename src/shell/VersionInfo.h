// Publisher of a file, from its version-information resource.
#pragma once

#include <string>
#include <vector>

// The ten standard string values, in lookup order.
struct TFileVersionInfo {
    std::wstring CompanyName;
    std::wstring FileDescription;
    std::wstring FileVersion;
    std::wstring InternalName;
    std::wstring LegalCopyRight;
    std::wstring LegalTradeMark;
    std::wstring OriginalFileName;
    std::wstring ProductName;
    std::wstring ProductVersion;
    std::wstring Comments;
};

// The company name as stored (blanks around it kept), or "Unknown" when the
// file has none, it is blank, or the file cannot be read.
std::wstring GetFilePublisher(const std::wstring& fileName);

// One value of a version-information block, looked up in the block's first
// translation only; empty when missing.
std::wstring ReadVersionValue(const std::wstring& valueName,
                              const std::vector<unsigned char>& block);

// All ten values of the file's version information (empty fields when it has
// none).
TFileVersionInfo ReadFileVersionInfo(const std::wstring& fileName);
