// Reads the main window's stored skin (the SkinStream property) from the
// program's resources; see SkinStream.rc.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace skin {

inline constexpr wchar_t kSkinStreamResource[] = L"TFORM1_SKINSTREAM";

// The property bytes: 4-byte little-endian length N, then N bytes of skin
// image. Empty when the module has no such resource or its length field
// claims more than the resource holds (a damaged build must not make the
// reader run past the data); bytes after the N are not part of it.
inline std::vector<uint8_t> SkinStreamFromResource(HMODULE module = nullptr) {
    if (!module)
        module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, kSkinStreamResource, MAKEINTRESOURCEW(10)); // RT_RCDATA
    if (!found)
        return {};
    const DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found); // not freed: resources live as long as the module
    const auto* data = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
    if (!data || size < 4)
        return {};
    const uint32_t length = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                            static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
    if (length > size - 4)
        return {};
    return std::vector<uint8_t>(data, data + 4 + length);
}

} // namespace skin
