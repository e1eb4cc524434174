// The scan's listing order and what it enters, on real folders.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ScanTree.h"
#include "TempDir.h"
#include "digest/MD5File.h"
#include "pages/FolderScanWalk.h"

namespace {

using scantest::DepthFirstMismatch;
using scantest::Expected;
using testsupport::TempDir;

struct Walk {
    std::vector<std::wstring> files; // relative to the scanned folder
    std::vector<std::wstring> dirs;  // dir argument of each file, as handed over
    int foldersEntered = 0;
    std::vector<std::wstring> unlistable; // folders, in the listing's order
    std::vector<std::wstring> order;      // files and unlistable folders ("!" + dir)
};

Walk Scan(const std::wstring& folder, const std::wstring& wildcard, bool recursive,
          size_t stopAfter = SIZE_MAX) {
    Walk w;
    const std::wstring base = FolderWithBackslash(folder);
    FolderScanHooks hooks;
    hooks.enteringFolder = [&] { ++w.foldersEntered; };
    hooks.keepGoing = [&] { return w.files.size() < stopAfter; };
    hooks.pump = [] {};
    hooks.file = [&](const std::wstring& dir, const WIN32_FIND_DATAW& e) {
        w.dirs.push_back(dir);
        w.files.push_back((dir + e.cFileName).substr(base.size()));
        w.order.push_back(w.files.back());
    };
    hooks.unlistable = [&](const std::wstring& dir) {
        w.unlistable.push_back(dir);
        w.order.push_back(L"!" + dir);
    };
    WalkFolder(folder, wildcard, recursive, hooks);
    return w;
}

// root: two plain files, a hidden and a system file, a non-Latin name; a
// nested visible folder; a hidden and a system folder; an empty folder.
std::wstring WithAttributes(const std::wstring& path, DWORD attributes) {
    SetFileAttributesW(path.c_str(), attributes);
    return path;
}

struct SampleTree {
    TempDir tree;
    Expected all;
    SampleTree() {
        tree.File(L"a.txt", "a");
        tree.File(L"b.bin", "bb");
        WithAttributes(tree.File(L"hidden.txt", "h"), FILE_ATTRIBUTE_HIDDEN);
        WithAttributes(tree.File(L"system.dat", "s"), FILE_ATTRIBUTE_SYSTEM);
        tree.File(L"\u0444\u0430\u0439\u043b \u65e5\u672c.txt", "non-latin");
        tree.File(L"sub\\c.txt", "c");
        tree.File(L"sub\\deep\\d.txt", "d");
        tree.File(L"sub\\deep\\e.log", "e");
        tree.File(L"sub\\\u03a9mega\\f.txt", "f");
        tree.File(L"hiddendir\\x.txt", "x");
        WithAttributes(tree.Folder(L"hiddendir"), FILE_ATTRIBUTE_HIDDEN);
        tree.File(L"systemdir\\y.txt", "y");
        WithAttributes(tree.Folder(L"systemdir"), FILE_ATTRIBUTE_SYSTEM);
        tree.Folder(L"empty");
        all = {L"",
               {L"a.txt", L"b.bin", L"hidden.txt", L"system.dat",
                L"\u0444\u0430\u0439\u043b \u65e5\u672c.txt"},
               {{L"sub",
                 {L"sub\\c.txt"},
                 {{L"sub\\deep", {L"sub\\deep\\d.txt", L"sub\\deep\\e.log"}, {}},
                  {L"sub\\\u03a9mega", {L"sub\\\u03a9mega\\f.txt"}, {}}}},
                {L"empty", {}, {}}}};
    }
};

TEST(WalkFolder, ListsDepthFirstAndSkipsHiddenAndSystemFolders) {
    SampleTree s;
    const Walk w = Scan(s.tree.Path(), L"*.*", true);
    EXPECT_EQ(DepthFirstMismatch(s.all, w.files), L"");
    EXPECT_EQ(w.foldersEntered, 5); // root, sub, sub\deep, sub\Omega, empty

    // The same folder with a trailing backslash lists the same.
    EXPECT_EQ(Scan(s.tree.Path() + L"\\", L"*.*", true).files, w.files);
}

TEST(WalkFolder, WildcardAndRecursionOptions) {
    SampleTree s;
    struct Case {
        const wchar_t* wildcard;
        bool recursive;
        Expected expected;
        int foldersEntered;
    } cases[] = {
        {L"*.*", false, {L"", s.all.files, {}}, 1},
        {L"*.txt",
         true,
         {L"",
          {L"a.txt", L"hidden.txt", L"\u0444\u0430\u0439\u043b \u65e5\u672c.txt"},
          {{L"sub",
            {L"sub\\c.txt"},
            {{L"sub\\deep", {L"sub\\deep\\d.txt"}, {}},
             {L"sub\\\u03a9mega", {L"sub\\\u03a9mega\\f.txt"}, {}}}}}},
         5},
        // An empty wildcard matches no file, but subfolders are still entered.
        {L"", true, {L"", {}, {}}, 5},
        // Several patterns are one platform pattern, which matches nothing here.
        {L"*.txt;*.log", true, {L"", {}, {}}, 5},
    };
    for (const auto& c : cases) {
        const Walk w = Scan(s.tree.Path(), c.wildcard, c.recursive);
        EXPECT_EQ(DepthFirstMismatch(c.expected, w.files), L"")
            << "wildcard '" << c.wildcard << "'";
        EXPECT_EQ(w.foldersEntered, c.foldersEntered) << "wildcard '" << c.wildcard << "'";
    }
}

TEST(WalkFolder, StopEndsEveryLevelBeforeTheNextFile) {
    SampleTree s;
    const Walk whole = Scan(s.tree.Path(), L"*.*", true);
    ASSERT_EQ(whole.files.size(), 9u);
    for (size_t stopAfter : {size_t(0), size_t(1), size_t(5), size_t(6), size_t(8)}) {
        const Walk part = Scan(s.tree.Path(), L"*.*", true, stopAfter);
        EXPECT_EQ(part.files,
                  std::vector<std::wstring>(whole.files.begin(), whole.files.begin() + stopAfter))
            << "stopped after " << stopAfter;
    }
    // Stopped before the first folder: nothing at all, but the status was set.
    const Walk none = Scan(s.tree.Path(), L"*.*", true, 0);
    EXPECT_EQ(none.foldersEntered, 1);
}

TEST(WalkFolder, PathsLongerThanMaxPathAreScannedWhole) {
    TempDir tree;
    const std::wstring part(60, L'q');
    std::wstring rel = L"long";
    for (int i = 0; i < 5; ++i)
        rel += L"\\" + part + std::to_wstring(i);
    tree.File(rel + L"\\inner.txt", "hello world");
    ASSERT_GT(tree.Path().size() + rel.size(), size_t(MAX_PATH));

    // Scanned from above, and with the long folder itself given.
    for (const std::wstring& folder : {tree.Path(), tree.Path() + L"\\" + rel}) {
        const Walk w = Scan(folder, L"*.*", true);
        ASSERT_EQ(w.files.size(), 1u);
        const std::wstring full = w.dirs[0] + L"inner.txt";
        EXPECT_EQ(full, tree.Path() + L"\\" + rel + L"\\inner.txt");
        const auto digest = MD5OfFile(full);
        ASSERT_TRUE(digest.has_value());
        EXPECT_EQ(MD5ToHex(*digest), "5eb63bbbe01eeed093cb22bb8f5acdc3");
    }
}

// Holds a folder open without sharing it, so listing it is refused with a
// sharing violation. (Wine does not enforce a security descriptor that
// denies listing, and its user may be root, so this is the way that works
// there as on Windows.)
class RefusedFolder {
  public:
    explicit RefusedFolder(const std::wstring& path)
        : h_(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr)) {}
    ~RefusedFolder() {
        if (h_ != INVALID_HANDLE_VALUE)
            CloseHandle(h_);
    }
    bool Held() const { return h_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE h_;
};

TEST(WalkFolder, FoldersThatCannotBeListedAreReportedOnce) {
    TempDir tree;
    tree.File(L"a.txt", "a");
    tree.File(L"denied\\x.txt", "x");
    tree.File(L"denied\\inner\\y.txt", "y");
    tree.File(L"open\\z.txt", "z");
    tree.Folder(L"empty");
    const std::wstring root = tree.Path() + L"\\";
    RefusedFolder refused(root + L"denied");
    ASSERT_TRUE(refused.Held());

    // A subfolder that cannot be listed is reported where it comes in the
    // listing, and not descended into; the rest is listed as before.
    const Walk w = Scan(tree.Path(), L"*.*", true);
    EXPECT_EQ(w.unlistable, std::vector<std::wstring>{root + L"denied\\"});
    std::vector<std::wstring> listed;
    for (const auto& entry : w.order)
        listed.push_back(entry.rfind(L"!", 0) == 0 ? L"denied\\(refused)" : entry);
    EXPECT_EQ(DepthFirstMismatch({L"",
                                  {L"a.txt"},
                                  {{L"denied", {L"denied\\(refused)"}, {}},
                                   {L"open", {L"open\\z.txt"}, {}},
                                   {L"empty", {}, {}}}},
                                 listed),
              L"");

    struct Case {
        const char* what;
        std::wstring folder, wildcard;
        std::vector<std::wstring> unlistable;
    } cases[] = {
        {"the scanned folder refused", root + L"denied", L"*.*", {root + L"denied\\"}},
        {"refused, whatever the wildcard", root + L"denied", L"*.none", {root + L"denied\\"}},
        {"a folder that went away", root + L"missing", L"*.*", {root + L"missing\\"}},
        {"empty folder", root + L"empty", L"*.*", {}},
        {"nothing matches", root + L"open", L"*.none", {}},
        {"empty wildcard", root + L"open", L"", {}},
        {"a wildcard naming a missing folder", root + L"open", L"nowhere\\*.*", {}},
    };
    for (const auto& c : cases) {
        const Walk one = Scan(c.folder, c.wildcard, true);
        EXPECT_EQ(one.unlistable, c.unlistable) << c.what;
    }
}

} // namespace
