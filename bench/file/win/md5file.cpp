// Prints the digest of each file named on the command line, as md5sum does,
// through the same file digest that the program's pages use, and how long
// the digests took on a last line ("seconds=...", Wine's start-up excluded).
// With --page first, the files go through the pages' large-file path: a
// worker thread digests while this thread waits on its message queue and a
// status bar shows the progress, as on the File Hash page.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "digest/MD5File.h"
#include "pages/LongDigest.h"
#include "ui/ComCtrls.h"
#include "ui/Forms.h"

int wmain(int argc, wchar_t** argv) {
    int first = 1;
    const bool page = argc > 1 && std::wcscmp(argv[1], L"--page") == 0;
    if (page)
        ++first;
    std::vector<std::wstring> paths(argv + first, argv + argc);

    std::optional<TApplication> application;
    TForm* form = nullptr;
    TStatusBar* status = nullptr;
    if (page) {
        application.emplace();
        form = new TForm(application.operator->());
        status = new TStatusBar(form);
        status->SetParent(form);
        status->AddPanel(200, L"notice");
        form->Show();
        application->ProcessMessages();
    }

    LARGE_INTEGER frequency, start, stop;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    std::vector<std::optional<MD5Digest>> digests;
    if (page) {
        digests = DigestFilesKeepingWindowAlive(paths, *status).value();
    } else {
        for (const auto& path : paths)
            digests.push_back(MD5OfFile(path));
    }
    QueryPerformanceCounter(&stop);

    int result = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (!digests[i]) {
            std::fwprintf(stderr, L"%ls: cannot read\n", paths[i].c_str());
            result = 1;
            continue;
        }
        std::wprintf(L"%hs  %ls\n", MD5ToHex(*digests[i]).c_str(), paths[i].c_str());
    }
    std::wprintf(L"seconds=%.3f\n",
                 double(stop.QuadPart - start.QuadPart) / double(frequency.QuadPart));
    return result;
}
