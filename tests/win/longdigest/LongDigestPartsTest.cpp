// The pieces of the long digest on their own: the worker's results and its
// cancelling, how the window's loop ends (done, Escape, the program
// closing), and the progress that gives the status bar its text back.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "MainWindow.h"
#include "TempDir.h"
#include "pages/LongDigestLoop.h"
#include "pages/LongDigestProgress.h"
#include "pages/LongDigestWorker.h"
#include "ui/Handles.h"

namespace {

using testsupport::MainWindow;
using testsupport::TempDir;

// Nine files of 1 to 8001 bytes (36009 in all) and one missing name, run twice: with nullopt the
// worker sums the sizes itself, and with 1 it takes that total as given.
TEST(LongDigestParts, WorkerPutsEachFilesDigestsInItsOwnSlot) {
    TempDir dir;
    std::vector<std::wstring> paths;
    std::vector<std::string> contents;
    for (int i = 0; i < 9; ++i) {
        contents.push_back(std::string(size_t(1000 * i + 1), char('a' + i)));
        paths.push_back(dir.File(L"f" + std::to_wstring(i), contents.back()));
    }
    paths.push_back(dir.Path(L"missing"));
    for (const bool sumSizes : {false, true}) {
        LongDigestWorker worker(paths, {DigestAlgorithm::SHA256},
                                sumSizes ? std::nullopt : std::optional<uint64_t>(1));
        // Finished() is a waitable handle, waited on for up to 10 s; Join follows, before the
        // results are read.
        ASSERT_EQ(WaitForSingleObject(worker.Finished(), 10000), WAIT_OBJECT_0);
        worker.Join();
        uint64_t bytes = 0;
        for (size_t i = 0; i < contents.size(); ++i) {
            ASSERT_TRUE(worker.Digests()[i]) << i;
            EXPECT_EQ(
                *(*worker.Digests()[i])[DigestAlgorithm::SHA256],
                DigestOfBuffer(DigestAlgorithm::SHA256, contents[i].data(), contents[i].size()))
                << i;
            EXPECT_EQ(worker.How()[i].outcome, DigestOutcome::Done) << i;
            bytes += contents[i].size();
        }
        // The missing file has no digests and is recorded as Unreadable, and its bytes add nothing
        // to Done().
        EXPECT_FALSE(worker.Digests().back());
        EXPECT_EQ(worker.How().back().outcome, DigestOutcome::Unreadable);
        // Summed by the worker itself, or as given.
        EXPECT_EQ(worker.Total(), sumSizes ? bytes : 1u);
        EXPECT_EQ(worker.Done(), bytes);
    }
}

TEST(LongDigestParts, WorkerCancelledStopsBeforeTheEnd) {
    TempDir dir;
    // 200 names of one small file, cancelled right after the worker starts: it must stop with
    // fewer than all of them digested.
    const std::vector<std::wstring> paths(200, dir.File(L"a", "abc"));
    LongDigestWorker worker(paths, {DigestAlgorithm::MD5}, std::nullopt);
    worker.Cancel();
    ASSERT_EQ(WaitForSingleObject(worker.Finished(), 10000), WAIT_OBJECT_0);
    worker.Join();
    size_t digested = 0;
    for (const auto& digests : worker.Digests())
        digested += digests.has_value();
    EXPECT_LT(digested, paths.size());
}

// Running() is true only while a LongDigestLoop object exists. A posted WM_QUIT ends the loop as
// cancelled and hands its code, 7, back.
TEST(LongDigestParts, LoopEndsWhenDoneOnEscapeOrWhenTheProgramCloses) {
    MainWindow();
    struct Case {
        const char* what;
        UINT post; // 0: the event is signalled
        WPARAM wParam;
        bool cancelled;
        std::optional<WPARAM> quitCode;
    } cases[] = {
        {"done", 0, 0, false, std::nullopt},
        {"Escape", WM_KEYDOWN, VK_ESCAPE, true, std::nullopt},
        {"another key is refused", WM_KEYDOWN, 'A', false, std::nullopt},
        {"the program closes", WM_QUIT, 7, true, 7},
    };
    for (const Case& c : cases) {
        ui::KernelHandle finished(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        EXPECT_FALSE(LongDigestLoop::Running()) << c.what;
        LongDigestLoop loop;
        EXPECT_TRUE(LongDigestLoop::Running()) << c.what;
        if (c.post)
            PostThreadMessageW(GetCurrentThreadId(), c.post, c.wParam, 0);
        // Without a cancel the loop runs until the event: a key that is
        // refused must not end it.
        if (!c.cancelled)
            std::thread([&] {
                Sleep(100);
                SetEvent(finished.get());
            }).detach();
        const LongDigestLoop::End end = loop.RunUntil(finished.get());
        EXPECT_EQ(end.cancelled, c.cancelled) << c.what;
        EXPECT_EQ(end.quitCode, c.quitCode) << c.what;
        if (!c.cancelled) {
            // When the loop ends without a cancel, the event is already signalled.
            EXPECT_EQ(WaitForSingleObject(finished.get(), 0), WAIT_OBJECT_0) << c.what;
        }
    }
    EXPECT_FALSE(LongDigestLoop::Running());
}

TEST(LongDigestParts, ProgressShowsTheShareDoneAndGivesTheTextBack) {
    TForm1& form = MainWindow();
    TempDir dir;
    const std::wstring file = dir.File(L"a", std::string(4000, 'x'));
    const std::vector<std::wstring> paths{file};
    const std::wstring before = form.StatusBar1->PanelText(0);
    {
        // The total is given as 8000 while the file holds 4000 bytes, so the finished worker
        // stands at 4000 of 8000: "50 %".
        LongDigestWorker worker(paths, {DigestAlgorithm::MD5}, 8000);
        ASSERT_EQ(WaitForSingleObject(worker.Finished(), 10000), WAIT_OBJECT_0);
        worker.Join();
        LongDigestProgress progress(*form.StatusBar1, worker);
        // The progress timer's ticks come through the thread's messages.
        const ULONGLONG until = GetTickCount64() + 2000;
        std::wstring shown;
        // Pumps messages for at most 2 s, until the panel text starts with "50 %".
        while (GetTickCount64() < until && shown.rfind(L"50 %", 0) != 0) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
            shown = form.StatusBar1->PanelText(0);
            Sleep(20);
        }
        EXPECT_EQ(shown.rfind(L"50 %", 0), 0u);
    }
    // Once the progress is destroyed, the panel has its earlier text back.
    EXPECT_EQ(form.StatusBar1->PanelText(0), before);
}

} // namespace
