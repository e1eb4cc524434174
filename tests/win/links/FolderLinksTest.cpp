// A recursive Folder Scan does not follow folder links that lead back up the
// tree: it ends, and lists each file once. A file reached through a file
// link is digested as any other. The trees come from the with-link-tree
// script beside this file.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "MainWindow.h"
#include "WinTestSupport.h"
#include "app/Unit1.h"
#include "pages/FolderScan.h"
#include "pages/FolderScanWalk.h"

namespace {

// The Unix folder of the trees, as a Windows path on drive Z:.
std::wstring LinkTree() {
    wchar_t unix[4096] = {};
    if (!GetEnvironmentVariableW(L"QUILLSUM_LINK_TREE", unix, 4096))
        return L"";
    std::wstring path = std::wstring(L"Z:") + unix;
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

size_t Count(const std::wstring& text, const std::wstring& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(FolderLinks, TwoLinksBackInOneFolderAreNotFollowed) {
    const std::wstring tree = LinkTree();
    ASSERT_FALSE(tree.empty()) << "run through tests/win/links/with-link-tree";
    const std::wstring root = tree + L"\\two";
    std::map<std::wstring, int> listed;
    size_t files = 0;
    FolderScanHooks hooks;
    hooks.enteringFolder = [] {};
    // A walk that loops would go on for ever: it is stopped well past the
    // tree's two files, and the test fails.
    hooks.keepGoing = [&] { return files < 500; };
    hooks.pump = [] {};
    hooks.file = [&](const std::wstring& dir, const WIN32_FIND_DATAW& entry) {
        ++files;
        ++listed[(dir + entry.cFileName).substr(root.size() + 1)];
    };
    hooks.unlistable = [](const std::wstring&) {};
    WalkFolder(root, L"*.*", true, hooks);
    EXPECT_EQ(files, 2u);
    EXPECT_TRUE(listed == (std::map<std::wstring, int>{{L"x.txt", 1}, {L"sub\\y.txt", 1}}))
        << listed.size() << " names listed";
}

TEST(FolderLinks, FolderScanListsEachFileOnceAndFollowsFileLinks) {
    const std::wstring tree = LinkTree();
    ASSERT_FALSE(tree.empty()) << "run through tests/win/links/with-link-tree";
    const std::wstring root = tree + L"\\one";
    TForm1& form = testsupport::MainWindow();
    LanguageTexts[13] = L"Scanning";
    LanguageTexts[35] = L"File:";
    LanguageTexts[36] = L"Size:";
    LanguageTexts[38] = L"MD5:";
    LanguageTexts[102] = L"Finished";
    scanPacing = {0, 0};
    form.Edit5->SetText(root);
    form.Edit6->SetText(L"*.*");
    form.CheckBox2->SetChecked(true);
    form.CheckBox3->SetChecked(false);
    form.CheckBox4->SetChecked(false);
    form.BitBtn11Click(form.BitBtn11);
    const std::wstring report = form.Memo2->Text();

    const std::wstring md5a = L"MD5: 0cc175b9c0f1b6a831c399e269772661\r\n";
    const std::wstring md5bb = L"MD5: 21ad0bd836b90d08f4cf640b4c298e7c\r\n"; // "bb"
    EXPECT_EQ(Count(report, L"File: "), 3u) << testing::PrintToString(report.substr(0, 2000));
    EXPECT_EQ(Count(report, L"File: " + root + L"\\a.txt\r\nSize: 1 bytes\r\n" + md5a), 1u);
    EXPECT_EQ(Count(report, L"File: " + root + L"\\sub\\b.txt\r\nSize: 2 bytes\r\n" + md5bb), 1u);
    EXPECT_EQ(Count(report, L"File: " + root + L"\\sub\\linked.txt\r\nSize: 1 bytes\r\n" + md5a),
              1u);
    EXPECT_EQ(Count(report, L"\\up\\"), 0u);
    EXPECT_EQ(form.Label15->Caption(), L"Finished");
}

} // namespace
