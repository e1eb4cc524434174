// Prints the digest of each file named on the command line, as md5sum does,
// through the same MD5OfFile that the program's pages use.
#include <windows.h>

#include <cstdio>

#include "md5/MD5File.h"

int wmain(int argc, wchar_t** argv) {
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const auto digest = MD5OfFile(argv[i]);
        if (!digest) {
            std::fwprintf(stderr, L"%ls: cannot read\n", argv[i]);
            status = 1;
            continue;
        }
        std::wprintf(L"%hs  %ls\n", MD5ToHex(*digest).c_str(), argv[i]);
    }
    return status;
}
