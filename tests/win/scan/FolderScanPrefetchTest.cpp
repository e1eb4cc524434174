// The scan's read-ahead with files large enough for its workers: digests of
// every algorithm in the walk's order, files the page's walk did not list,
// stopping midway; and the page over such a tree.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "FileFixtures.h"
#include "MainWindow.h"
#include "TempDir.h"
#include "digest/MD5.h"
#include "pages/FolderScan.h"
#include "pages/FolderScanPrefetch.h"
#include "pages/FolderScanWalk.h"

namespace {

using testsupport::MainWindow;
using testsupport::TempDir;

constexpr size_t kWorker = ScanDigestPrefetch::kWorkerBytes;

std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = char(rng());
    return bytes;
}

// Small files and files for the workers, side by side and in subfolders,
// and a large one that cannot be read.
struct MixedTree {
    TempDir dir;
    std::map<std::wstring, std::string> contents; // full path -> bytes
    std::wstring locked;
    std::unique_ptr<testsupport::FileLock> lock;

    MixedTree() {
        const std::pair<const wchar_t*, size_t> files[] = {
            {L"a-small.txt", 5},
            {L"b-large.bin", kWorker},
            {L"c-empty.txt", 0},
            {L"d-below.bin", kWorker - 1},
            {L"e-blocks.bin", (3u << 20) + 7},
            {L"sub\\f-large.bin", (1u << 20) + 1},
            {L"sub\\g-small.txt", 4000},
            {L"sub\\deeper\\h-large.bin", 2 * kWorker},
            {L"z-locked.bin", 2 * kWorker},
        };
        unsigned seed = 1;
        for (const auto& [name, size] : files) {
            const std::string bytes = RandomBytes(size, seed++);
            contents[dir.File(name, bytes)] = bytes;
        }
        locked = dir.Path(L"z-locked.bin");
        lock = std::make_unique<testsupport::FileLock>(locked);
    }

    // The files in the order the scan lists them.
    std::vector<std::wstring> WalkOrder() const {
        std::vector<std::wstring> order;
        FolderScanHooks hooks;
        hooks.enteringFolder = [] {};
        hooks.keepGoing = [] { return true; };
        hooks.pump = [] {};
        hooks.unlistable = [](const std::wstring&) {};
        hooks.file = [&](const std::wstring& d, const WIN32_FIND_DATAW& e) {
            order.push_back(d + e.cFileName);
        };
        WalkFolder(dir.Path(), L"*.*", true, hooks);
        return order;
    }
};

void WaitBriefly(HANDLE news, uint64_t) {
    WaitForSingleObject(news, 10);
}

TEST(ScanDigestPrefetch, DigestsEveryFileInTheWalksOrderForEveryAlgorithm) {
    MixedTree tree;
    ASSERT_TRUE(tree.lock->Held());
    const std::vector<std::wstring> order = tree.WalkOrder();
    ASSERT_EQ(order.size(), tree.contents.size());
    const DigestSet all{DigestAlgorithm::MD5, DigestAlgorithm::SHA1, DigestAlgorithm::SHA256,
                        DigestAlgorithm::SHA512};
    for (DigestSet set : {DigestSet{DigestAlgorithm::MD5}, all}) {
        ScanDigestPrefetch prefetch(tree.dir.Path() + L"\\", L"*.*", true, set);
        for (const std::wstring& path : order) {
            const std::string what(path.begin(), path.end());
            const auto taken = prefetch.Take(path, WaitBriefly);
            ASSERT_TRUE(taken.has_value()) << what;
            if (path == tree.locked) {
                EXPECT_FALSE(taken->has_value()) << what << ": no digest of an unreadable file";
                continue;
            }
            ASSERT_TRUE(taken->has_value()) << what;
            const std::string& bytes = tree.contents.at(path);
            for (DigestAlgorithm a : kAllDigestAlgorithms) {
                if (!set.Has(a)) {
                    EXPECT_FALSE((**taken)[a].has_value()) << what;
                    continue;
                }
                ASSERT_TRUE((**taken)[a].has_value()) << what << " " << DigestName(a);
                EXPECT_EQ(DigestToHex(*(**taken)[a]),
                          DigestToHex(DigestOfBuffer(a, bytes.data(), bytes.size())))
                    << what << " " << DigestName(a);
            }
        }
        EXPECT_FALSE(prefetch.Take(tree.dir.Path(L"never-listed.bin"), WaitBriefly).has_value());
    }
}

TEST(ScanDigestPrefetch, FilesThePagesWalkSkippedAreDroppedAndUnknownOnesLeftToThePage) {
    MixedTree tree;
    const std::vector<std::wstring> order = tree.WalkOrder();
    ASSERT_GE(order.size(), 4u);
    ScanDigestPrefetch prefetch(tree.dir.Path(), L"*.*", true, DigestSet{DigestAlgorithm::MD5});
    // A file the read-ahead never lists: the page digests it itself.
    EXPECT_FALSE(prefetch.Take(tree.dir.Path(L"created-later.bin"), WaitBriefly).has_value());
    // Taking the third file passes over the first two, as when the page's
    // walk did not list them; asked for later they are the page's to digest.
    ASSERT_TRUE(prefetch.Take(order[2], WaitBriefly).has_value());
    EXPECT_FALSE(prefetch.Take(order[0], WaitBriefly).has_value());
    const auto next = prefetch.Take(order[3], WaitBriefly);
    ASSERT_TRUE(next.has_value());
    if (order[3] != tree.locked) {
        const std::string& bytes = tree.contents.at(order[3]);
        EXPECT_EQ(MD5ToHex(MD5OfBuffer(bytes.data(), bytes.size())),
                  DigestToHex(*(**next)[DigestAlgorithm::MD5]));
    }
}

TEST(ScanDigestPrefetch, StopsWithWorkersInsideLargeFiles) {
    // Files far larger than the test takes: the workers must give up within
    // them when the page stops.
    TempDir dir;
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(testsupport::MakeSparseFile(dir.Path(L"f" + std::to_wstring(i) + L".bin"),
                                                1ull << 32, 'Q'));
    ScanDigestPrefetch prefetch(dir.Path(), L"*.*", false, DigestSet{DigestAlgorithm::MD5});
    Sleep(50); // the workers are inside their first files
}

// The page over the mixed tree: the same entries as file by file, in the
// walk's order, and Stop between two files keeps exactly what was shown.
TEST(FolderScanLargeFiles, ComeInTheWalksOrderAndStopComesBetweenFiles) {
    TForm1& form = MainWindow();
    scanPacing = {0, 0}; // each entry is shown as it comes
    LanguageTexts[35] = L"File:";
    LanguageTexts[36] = L"Size:";
    LanguageTexts[38] = L"MD5:";
    LanguageTexts[43] = L"(the file could not be read)";
    MixedTree tree;
    std::wstring whole;
    for (const std::wstring& path : tree.WalkOrder()) {
        const std::string& bytes = tree.contents.at(path);
        whole += L"File: " + path + L"\r\nSize: " + std::to_wstring(bytes.size()) +
                 L" bytes\r\nMD5: " +
                 (path == tree.locked ? std::wstring(L"(the file could not be read)")
                                      : MD5ToHexW(MD5OfBuffer(bytes.data(), bytes.size()))) +
                 L"\r\n\r\n";
    }
    form.Edit5->SetText(tree.dir.Path());
    form.Edit6->SetText(L"*.*");
    form.CheckBox2->SetChecked(true);
    form.CheckBox3->SetChecked(false);
    form.CheckBox4->SetChecked(false);
    form.BitBtn11Click(form.BitBtn11);
    EXPECT_EQ(form.Memo2->Text(), whole);

    for (size_t stopAfter : {1u, 4u}) {
        size_t shown = 0;
        form.Memo2->OnChange = [&](TObject*) {
            const std::wstring text = form.Memo2->Text();
            shown = 0;
            for (size_t at = text.find(L"\r\n\r\n"); at != std::wstring::npos;
                 at = text.find(L"\r\n\r\n", at + 4))
                ++shown;
            if (ScanRunning && shown == stopAfter)
                form.BitBtn13Click(form.BitBtn13);
        };
        form.BitBtn11Click(form.BitBtn11);
        form.Memo2->OnChange = nullptr;
        const std::wstring part = form.Memo2->Text();
        EXPECT_EQ(shown, stopAfter);
        EXPECT_EQ(part, whole.substr(0, part.size())) << stopAfter;
        EXPECT_FALSE(ScanRunning);
    }
}

} // namespace
