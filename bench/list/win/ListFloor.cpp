// The floor a list's verification can reach on this platform: the listed
// files (read from the list before the clock starts) opened with
// CreateFileW one after the other, read into one 1 MiB buffer with
// ReadFile, digested, compared and closed. No window, no text. Prints one
// line:
//   files=<files digested> ok=<digests that matched> seconds=<time>
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "digest/Digest.h"
#include "pages/ChecksumList.h"

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qs_listfloor LIST\n");
        return 2;
    }
    const std::wstring listPath = argv[1];
    std::ifstream in(listPath.c_str(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ChecksumListReader reader(ListKindOfName(listPath));
    reader.Feed(bytes);
    reader.Finish();
    const std::wstring folder = listPath.substr(0, listPath.find_last_of(L"\\/") + 1);
    std::vector<std::wstring> paths;
    for (const ChecksumListEntry& entry : reader.Entries())
        paths.push_back(ListedFilePath(folder, entry.name));

    constexpr DWORD kBlock = 1 << 20;
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[kBlock]);
    size_t files = 0, ok = 0;
    LARGE_INTEGER frequency, start, stop;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    for (size_t i = 0; i < paths.size(); ++i) {
        HANDLE h = CreateFileW(paths[i].c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            continue;
        Hasher hasher(reader.Entries()[i].expected.algorithm);
        DWORD got = 0;
        while (ReadFile(h, buffer.get(), kBlock, &got, nullptr) && got)
            hasher.Update(buffer.get(), got);
        CloseHandle(h);
        ++files;
        ok += hasher.Final() == reader.Entries()[i].expected;
    }
    QueryPerformanceCounter(&stop);
    std::printf("files=%zu ok=%zu seconds=%.3f\n", files, ok,
                double(stop.QuadPart - start.QuadPart) / double(frequency.QuadPart));
    std::fflush(stdout);
    return 0;
}
