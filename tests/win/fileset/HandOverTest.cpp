// The program as the shell starts it: one window for all starts with files,
// the window before a long digest, and a hand-over that fails.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <set>

#include "FileFixtures.h"
#include "StartedProgram.h"
#include "WinTestSupport.h"
#include "app/OneWindow.h"

namespace {

using namespace startedprogram;
using testsupport::TempDir;

class HandOver : public testing::Test {
  protected:
    void SetUp() override {
        // The executable runs from this test's own temporary folder, and the same path is what
        // AFailedHandOverOpensAWindowOfItsOwn passes to OneWindowObjectName, so the shared object
        // it fakes belongs to this copy alone.
        program = dir.Path(L"Quillsum.exe");
        // HostPath turns the build-time Unix path into a Z: drive path; if the copy fails, the
        // test stops before anything is started.
        ASSERT_TRUE(CopyFileW(HostPath(QUILLSUM_STARTED_EXE).c_str(), program.c_str(), FALSE));
        // A Langs folder holding English.ini is made beside the copy before any start.
        dir.Folder(L"Langs");
        ASSERT_TRUE(CopyFileW(HostPath(QUILLSUM_SOURCE "/assets/langs/English.ini").c_str(),
                              dir.Path(L"Langs\\English.ini").c_str(), FALSE));
    }
    // Every visible window is first asked to close, so its process can end by itself; each process
    // then gets up to 20 seconds before it is terminated with code 9, and its handle is closed in
    // either case.
    void TearDown() override {
        for (HWND w : VisibleMainWindows(started))
            PostMessageW(w, WM_CLOSE, 0, 0);
        for (const Started& s : started) {
            if (WaitForSingleObject(s.process, 20000) != WAIT_OBJECT_0)
                TerminateProcess(s.process, 9);
            CloseHandle(s.process);
        }
    }
    // Polls until done, pumping this thread's messages; false after ms.
    template <typename Done> bool Until(Done done, DWORD ms = 60000) {
        const ULONGLONG end = GetTickCount64() + ms;
        while (!done()) {
            if (GetTickCount64() > end)
                return false;
            // Pumping here keeps windows of this thread answering while the test waits, such as
            // the refusing window that the started program sends its hand-over to.
            Pump();
            Sleep(10);
        }
        return true;
    }
    TempDir dir;
    std::wstring program;
    std::vector<Started> started;
};

// Ten starts, each given one quoted file, are launched without waiting for one another; exactly
// one TForm1 must show among them, with ten MD5 blocks in its box.
TEST_F(HandOver, TenStartsAtOnceGiveOneWindowWithTenDigests) {
    std::vector<std::wstring> files;
    for (int i = 0; i < 10; ++i)
        files.push_back(
            dir.File(L"file" + std::to_wstring(i) + L".txt", "content " + std::to_string(i)));
    for (const std::wstring& file : files) {
        started.push_back(Start(program, L"\"" + file + L"\""));
        // Start returns an id of 0 when CreateProcessW fails.
        ASSERT_NE(started.back().id, 0u);
    }
    const ULONGLONG tenthStart = GetTickCount64();
    HWND window = nullptr;
    // While two windows are visible, the condition stays false and polling goes on, so a second
    // window fails the test only when the 60 second limit runs out.
    const bool shown = Until([&] {
        const auto windows = VisibleMainWindows(started);
        if (windows.size() != 1)
            return false;
        window = windows.front();
        return Count(MemoText(window), L"MD5: ") == 10;
    });
    const std::wstring seen = window ? MemoText(window) : L"";
    // Exit codes are gathered before the assertion so a failure can report them; a process still
    // running reports STILL_ACTIVE.
    std::string ends;
    for (const Started& s : started) {
        DWORD code = 0;
        GetExitCodeProcess(s.process, &code);
        ends += std::to_string(code) + " ";
    }
    ASSERT_TRUE(shown) << "windows: " << VisibleMainWindows(started).size()
                       << "\nexit codes: " << ends << "\n"
                       << std::string(seen.begin(), seen.end());
    // The time is only printed; no limit is asserted on it.
    const ULONGLONG tenthDigest = GetTickCount64();
    std::printf("from the tenth start to the tenth digest on screen: %llu ms\n",
                tenthDigest - tenthStart);
    const std::wstring text = MemoText(window);
    // Each name must occur exactly once: a file shown twice gives 2 and a lost file gives 0.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Count(text, L"File: file" + std::to_wstring(i) + L".txt\r\n"), 1u) << i;
    // Every other start ended after handing its file over; no second window.
    size_t ended = 0;
    // Each process gets up to 100 ms to end; only an exit with code 0 counts, so 9 means every
    // start but the window's own ended cleanly.
    for (const Started& s : started) {
        DWORD code = STILL_ACTIVE;
        if (WaitForSingleObject(s.process, 100) == WAIT_OBJECT_0 &&
            GetExitCodeProcess(s.process, &code) && code == 0)
            ++ended;
    }
    EXPECT_EQ(ended, 9u);
    EXPECT_EQ(VisibleMainWindows(started).size(), 1u);
}

// The first start gets a file and shows a window; the second, with no arguments at all, must add a
// second window rather than hand over to the first.
TEST_F(HandOver, AStartWithoutFilesOpensItsOwnWindow) {
    started.push_back(Start(program, dir.File(L"a.txt", "abc")));
    ASSERT_TRUE(Until([&] { return VisibleMainWindows(started).size() == 1; }));
    started.push_back(Start(program, L""));
    ASSERT_TRUE(Until([&] { return VisibleMainWindows(started).size() == 2; }));
}

// A window that answers every message as nothing there would.
LRESULT CALLBACK Refusing(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    // Answering FALSE is how the hand-over is refused.
    if (msg == WM_COPYDATA)
        return FALSE;
    return DefWindowProcW(w, msg, wp, lp);
}

TEST_F(HandOver, AFailedHandOverOpensAWindowOfItsOwn) {
    WNDCLASSW cls{};
    cls.lpfnWndProc = Refusing;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = L"RefusingHandOver";
    // The window is never shown; it only needs a handle the started program can send WM_COPYDATA
    // to.
    RegisterClassW(&cls);
    HWND refusing = CreateWindowW(L"RefusingHandOver", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(refusing, nullptr);
    // This process poses as the running program's window.
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8,
                                        OneWindowObjectName(program, L"window").c_str());
    ASSERT_NE(mapping, nullptr);
    auto* shared = static_cast<LONG*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(shared, nullptr);
    shared[0] = LONG(GetCurrentProcessId());
    shared[1] = LONG(LONG_PTR(refusing));

    // The started program finds the refusing window, its hand-over is refused, and it must then
    // show its own window with the digest of abc.
    started.push_back(Start(program, L"\"" + dir.File(L"a.txt", "abc") + L"\""));
    HWND window = nullptr;
    // EXPECT rather than ASSERT, so the mapping and window below are still released if polling
    // times out.
    EXPECT_TRUE(Until([&] {
        const auto windows = VisibleMainWindows(started);
        window = windows.empty() ? nullptr : windows.front();
        return window && MemoText(window).find(L"MD5: 900150983cd24fb0d6963f7d28e17f72") !=
                             std::wstring::npos;
    }));
    UnmapViewOfFile(shared);
    CloseHandle(mapping);
    DestroyWindow(refusing);
}

// The time to the first window is measured once with no file and once with a 1 GiB file, to show a
// long digest does not hold back the window.
TEST_F(HandOver, ALongDigestStartsOnceTheWindowIsThere) {
    started.push_back(Start(program, L""));
    ULONGLONG begin = GetTickCount64();
    ASSERT_TRUE(Until([&] { return !VisibleMainWindows(started).empty(); }));
    const ULONGLONG plain = GetTickCount64() - begin;
    for (HWND w : VisibleMainWindows(started))
        PostMessageW(w, WM_CLOSE, 0, 0);
    // The first process must be gone before the second start, so the second is not handed over to
    // it.
    ASSERT_EQ(WaitForSingleObject(started.back().process, 20000), WAIT_OBJECT_0);

    const std::wstring big = dir.Path(L"big.bin");
    // A sparse file of this size is quick to make.
    ASSERT_TRUE(testsupport::MakeSparseFile(big, 1ull << 30, 'Q'));
    started.push_back(Start(program, L"\"" + big + L"\""));
    begin = GetTickCount64();
    HWND window = nullptr;
    ASSERT_TRUE(Until([&] {
        // Only the second start's windows are searched.
        const auto windows = VisibleMainWindows({started.back()});
        window = windows.empty() ? nullptr : windows.front();
        return window != nullptr;
    }));
    const ULONGLONG withFile = GetTickCount64() - begin;
    // The window is there while the file is still being digested.
    EXPECT_EQ(MemoText(window).find(L"MD5: "), std::wstring::npos);
    ASSERT_TRUE(
        Until([&] { return MemoText(window).find(L"MD5: ") != std::wstring::npos; }, 180000));
    std::printf("first window: %llu ms without a file, %llu ms with a 1 GiB file\n", plain,
                withFile);
}

} // namespace
