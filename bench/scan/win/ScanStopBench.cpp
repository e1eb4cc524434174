// Times Stop on the Folder Scan page while a large file is being read: the
// real main window, a folder holding one sparse file of MIB MiB, Scan, and
// Stop pressed once the status names that file, as a user reading it would.
// Prints the time from Stop until the scan has returned (the buttons are
// usable again) for each round and their median.
//   qs_scanstop FOLDER [MIB] [ROUNDS]        (default 1024 MiB, 5 rounds)
#include <windows.h>
#include <winioctl.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "../../win/BenchLoop.h"
#include "app/Unit1.h"

namespace {

double stoppedAt = 0;

void CALLBACK StopAtTheFile(HWND, UINT, UINT_PTR, DWORD) {
    if (stoppedAt == 0 && ScanRunning &&
        Form1->Label15->Caption().find(L"big.bin") != std::wstring::npos) {
        stoppedAt = benchloop::Now();
        SendMessageW(Form1->BitBtn13->Handle(), BM_CLICK, 0, 0);
    }
}

// A sparse file reads as zeros without taking the room on the disk.
bool MakeSparse(const std::wstring& path, LONGLONG bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD got = 0;
    DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &got, nullptr);
    LARGE_INTEGER size;
    size.QuadPart = bytes;
    const bool made = SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return made;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qs_scanstop FOLDER [MIB] [ROUNDS]\n");
        return 2;
    }
    const std::wstring folder = argv[1];
    const LONGLONG mib = argc > 2 ? _wtoi(argv[2]) : 1024;
    const int rounds = argc > 3 ? _wtoi(argv[3]) : 5;
    CreateDirectoryW(folder.c_str(), nullptr);
    if (!MakeSparse(folder + L"\\big.bin", mib << 20)) {
        std::fprintf(stderr, "cannot make the file\n");
        return 1;
    }
    new TApplication();
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Halt = [] {};
    Form1->Show();
    Form1->PageControl1->SetActivePageIndex(1);
    Application->ProcessMessages();
    Form1->Edit5->SetText(folder);
    Form1->Edit6->SetText(L"*.*");

    std::vector<double> waits;
    for (int r = 0; r < rounds; ++r) {
        stoppedAt = 0;
        const UINT_PTR timer = SetTimer(nullptr, 0, 10, StopAtTheFile);
        const double start = benchloop::Now();
        Form1->BitBtn11Click(Form1->BitBtn11);
        const double idle = benchloop::Now();
        KillTimer(nullptr, timer);
        if (stoppedAt == 0) {
            std::printf("round %d: never stopped (scan took %.0f ms)\n", r + 1, idle - start);
            continue;
        }
        waits.push_back(idle - stoppedAt);
        std::printf("round %d: Stop to idle %.1f ms\n", r + 1, idle - stoppedAt);
    }
    if (!waits.empty())
        std::printf("median Stop to idle with a %lld MiB file being read: %.1f ms\n", mib,
                    benchloop::Median(waits));
    DeleteFileW((folder + L"\\big.bin").c_str());
    std::fflush(stdout);
    ExitProcess(0);
}
