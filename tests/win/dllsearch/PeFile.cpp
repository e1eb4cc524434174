/*
 * Reads a file into memory and parses it as a 32-bit PE image: the DOS header leads to the NT
 * headers, which give the section table, and that table turns the relative addresses of the import
 * and delay-import directories and their library names into file offsets. The names are collected
 * in lower case, and the manifest is then taken from the image loaded as data. `read` is set only
 * when the headers and the whole section table could be read, so a caller must check it before
 * trusting the lists.
 */
#include "PeFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Checks bounds as `size - offset`, not `offset + sizeof(T)`, so a huge offset cannot wrap around.
// Example: a 10-byte file, offset 8, 4-byte T gives 10 - 8 = 2 < 4, so false. memcpy also avoids
// an unaligned read.
template <typename T> bool At(const std::vector<char>& file, size_t offset, T& out) {
    if (offset > file.size() || file.size() - offset < sizeof(T))
        return false;
    std::memcpy(&out, file.data() + offset, sizeof(T));
    return true;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

struct Sections {
    std::vector<IMAGE_SECTION_HEADER> table;
    // File offset of a relative virtual address, or 0.
    size_t Offset(DWORD rva) const {
        for (const auto& s : table) {
            const DWORD size = std::max(s.Misc.VirtualSize, s.SizeOfRawData);
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + size)
                return rva - s.VirtualAddress + s.PointerToRawData;
        }
        return 0;
    }
};

// Stops at the NUL or at the end of the buffer, so a name without its terminator still ends.
std::string NameAt(const std::vector<char>& file, size_t offset) {
    std::string name;
    while (offset < file.size() && file[offset])
        name += file[offset++];
    return Lower(name);
}

} // namespace

// Shares reading and writing, so a file another process holds open can still be read. Reads 64 KiB
// pieces until ReadFile fails or reports 0 bytes at the end.
std::string ReadWholeFile(const std::wstring& path) {
    std::string data;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return data;
    char piece[65536];
    DWORD got = 0;
    while (ReadFile(file, piece, sizeof piece, &got, nullptr) && got > 0)
        data.append(piece, got);
    CloseHandle(file);
    return data;
}

PeFacts ReadPe(const std::wstring& path) {
    PeFacts facts;
    const std::string whole = ReadWholeFile(path);
    const std::vector<char> file(whole.begin(), whole.end());
    IMAGE_DOS_HEADER dos;
    IMAGE_NT_HEADERS32 nt;
    // Only the 32-bit optional header is accepted; any other image returns facts with `read` still
    // false.
    if (!At(file, 0, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE ||
        !At(file, static_cast<size_t>(dos.e_lfanew), nt) || nt.Signature != IMAGE_NT_SIGNATURE ||
        nt.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC)
        return facts;
    facts.characteristics = nt.FileHeader.Characteristics;
    Sections sections;
    // The section table follows the optional header by the size the file header records, not by
    // `sizeof`.
    const size_t first = static_cast<size_t>(dos.e_lfanew) +
                         offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                         nt.FileHeader.SizeOfOptionalHeader;
    for (WORD i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
        IMAGE_SECTION_HEADER s;
        if (!At(file, first + i * sizeof s, s))
            return facts;
        sections.table.push_back(s);
    }

    const IMAGE_DATA_DIRECTORY& imports =
        nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // Stops at the descriptor whose Name is 0 (the table's terminator), at one past the end of the
    // file, or at once when the directory's address is 0 or maps to no section.
    for (size_t at = sections.Offset(imports.VirtualAddress); imports.VirtualAddress && at;
         at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        IMAGE_IMPORT_DESCRIPTOR d;
        if (!At(file, at, d) || !d.Name)
            break;
        facts.imports.push_back(NameAt(file, sections.Offset(d.Name)));
    }
    const IMAGE_DATA_DIRECTORY& delayed =
        nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT];
    for (size_t at = sections.Offset(delayed.VirtualAddress); delayed.VirtualAddress && at;
         at += sizeof(IMAGE_DELAYLOAD_DESCRIPTOR)) {
        IMAGE_DELAYLOAD_DESCRIPTOR d;
        if (!At(file, at, d) || !d.DllNameRVA)
            break;
        facts.delayImports.push_back(NameAt(file, sections.Offset(d.DllNameRVA)));
    }

    // Loaded as a data file, so no code of the image runs. Resource type 24 is RT_MANIFEST and id
    // 1 the program's manifest.
    if (HMODULE image = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {
        if (HRSRC r = FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
            const auto* data = static_cast<const char*>(LockResource(LoadResource(image, r)));
            if (data)
                facts.manifest.assign(data, SizeofResource(image, r));
        }
        FreeLibrary(image);
    }
    // Set even when the image has no imports or manifest; the empty lists then mean "none".
    facts.read = true;
    return facts;
}

// Example: "/work/a.dll" becomes "Z:\work\a.dll". Each byte is widened on its own, so only ASCII
// paths come through unchanged.
std::wstring HostPath(const char* unixPath) {
    std::wstring path = L"Z:";
    for (const char* c = unixPath; *c; ++c)
        path += *c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*c));
    return path;
}
