// The floor a folder scan can reach on this platform: a bare walk of the tree
// (FindFirstFileW, depth first), each file opened with CreateFileW, read into
// one 1 MiB buffer with ReadFile, digested and closed. No window, no text.
// Prints one line:
//   files=<files digested> seconds=<walk time>
// and, with a second argument, writes "digest  path" lines (UTF-8) to that
// file, as qs_scanbench does, so both lists can be checked.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "digest/MD5.h"
#include "platform/Utf8.h"
#include "ui/Types.h"

namespace {

constexpr DWORD kBlock = 1 << 20;

struct Walk {
    std::unique_ptr<uint8_t[]> buffer{new uint8_t[kBlock]};
    std::vector<std::pair<std::wstring, MD5Digest>> digests;
    size_t files = 0;
    bool keepList = false;

    void File(const std::wstring& path) {
        HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return;
        MD5Context ctx;
        MD5Init(ctx);
        DWORD got = 0;
        while (ReadFile(h, buffer.get(), kBlock, &got, nullptr) && got)
            MD5Update(ctx, buffer.get(), got);
        CloseHandle(h);
        MD5Digest digest;
        MD5Final(ctx, digest);
        ++files;
        if (keepList)
            digests.emplace_back(path, digest);
    }

    void Folder(const std::wstring& dir) {
        WIN32_FIND_DATAW entry;
        HANDLE search = FindFirstFileW((dir + L"*").c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE)
            return;
        std::vector<std::wstring> subfolders;
        do {
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                File(dir + entry.cFileName);
            else if (wcscmp(entry.cFileName, L".") != 0 && wcscmp(entry.cFileName, L"..") != 0)
                subfolders.push_back(dir + entry.cFileName + L"\\");
        } while (FindNextFileW(search, &entry));
        FindClose(search);
        for (const auto& sub : subfolders)
            Folder(sub);
    }
};

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qs_scanfloor FOLDER [DIGEST_LIST]\n");
        return 2;
    }
    std::wstring root = argv[1];
    if (root.empty() || root.back() != L'\\')
        root += L'\\';
    Walk walk;
    walk.keepList = argc > 2;
    LARGE_INTEGER frequency, start, stop;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    walk.Folder(root);
    QueryPerformanceCounter(&stop);
    std::printf("files=%zu seconds=%.3f\n", walk.files,
                double(stop.QuadPart - start.QuadPart) / double(frequency.QuadPart));
    if (walk.keepList) {
        std::ofstream out(argv[2], std::ios::binary);
        for (const auto& [path, digest] : walk.digests)
            out << MD5ToHex(digest) << "  " << ToUtf8(path) << "\n";
    }
    std::fflush(stdout);
    return 0;
}
