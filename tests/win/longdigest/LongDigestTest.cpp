// Large files on the File Hash and Compare pages: the window stays alive
// while a worker digests, Escape cancels without a trace, other actions are
// refused meanwhile, and the results are those of the plain digest.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <thread>
#include <string>

#include "DialogAnswerer.h"
#include "FileFixtures.h"
#include "MainWindow.h"
#include "TempDir.h"
#include "digest/MD5File.h"
#include "pages/LongDigest.h"
#include "pages/Report.h"

namespace {

using testsupport::DialogAnswerer;
using testsupport::MainWindow;
using testsupport::TempDir;

// 512 << 20 is 512 × 1,048,576 = 536,870,912 bytes, the size each large-file case expects in its
// Size line.
constexpr uint64_t kLarge = 512ull << 20;

// Fills only the LanguageTexts entries these pages read, so the expected strings below can be
// spelled out literally; each test calls it so its expectations hold whichever test ran before.
void SetTexts() {
    LanguageTexts[20] = L"Equal.";
    LanguageTexts[21] = L"Different.";
    LanguageTexts[35] = L"File:";
    LanguageTexts[36] = L"Size:";
    LanguageTexts[37] = L"Publisher:";
    LanguageTexts[38] = L"MD5:";
    LanguageTexts[43] = L"(the file could not be read)";
    LanguageTexts[101] = L"No such file.";
    LanguageTexts[105] = L"Select two files.";
    LanguageTexts[106] = L"Select a file and a digest.";
}

// Runs `first` once and `probe` on every tick of a 20 ms timer, both only
// while a large-file digest is running: the digest's own message loop is the
// only one that can run them then.
class WhileDigesting {
  public:
    // The previous OnMessage handler is saved before it is replaced, chained for every other
    // message and put back by the destructor; the timer is armed here, so the object must exist
    // before the action starts.
    WhileDigesting(TForm1& form, std::function<void()> first, std::function<void()> probe = {})
        : form_(form), first_(std::move(first)), probe_(std::move(probe)),
          previous_(Application->OnMessage) {
        SetTimer(form.Handle(), kTimer, 20, nullptr);
        Application->OnMessage = [this](MSG& msg, bool& handled) {
            if (msg.message == WM_TIMER && msg.wParam == kTimer && msg.hwnd == form_.Handle()) {
                // This timer is always consumed, even while no digest runs, so ticks before or
                // after the digest reach no other handler and call nothing.
                handled = true;
                if (!LongDigestRunning())
                    return;
                ++ticks_;
                // The first tick during a digest runs first_; each later tick runs probe_ if one
                // was given, so probe_ never sees the state before first_ acted.
                if (!ran_) {
                    ran_ = true;
                    first_();
                } else if (probe_) {
                    probe_();
                }
            } else if (previous_) {
                previous_(msg, handled);
            }
        };
    }
    // Kills the timer and restores the saved handler, so later messages pass only through that
    // handler.
    ~WhileDigesting() {
        KillTimer(form_.Handle(), kTimer);
        Application->OnMessage = previous_;
    }
    // True once first_ has run, which only happens in a loop pumped while LongDigestRunning() was
    // true.
    bool Ran() const { return ran_; }

  private:
    // Matched on WM_TIMER together with the form's handle, so the form's other timers pass on to
    // previous_.
    static constexpr UINT_PTR kTimer = 4711;
    TForm1& form_;
    std::function<void()> first_, probe_;
    std::function<void(MSG&, bool&)> previous_;
    bool ran_ = false;
    int ticks_ = 0;
};

// Builds the expected File Hash text from MD5OfFile, apart from the page code, so equality shows
// the page gave the plain whole-file digest.
std::wstring FileHashText(const std::wstring& path, uint64_t size) {
    return L"File: " + FileNamePart(path) + L"\r\nSize: " + std::to_wstring(size) +
           L" bytes\r\nPublisher: Unknown\r\nMD5: " + MD5ToHexW(MD5OfFile(path).value()) +
           L"\r\n";
}

TEST(LongDigest, WindowRepaintsMovesAndShowsProgressWhileALargeFileIsDigested) {
    TForm1& form = MainWindow();
    SetTexts();
    TempDir dir;
    const std::wstring big = dir.Path() + L"\\big.bin";
    ASSERT_TRUE(testsupport::MakeSparseFile(big, kLarge, 'Q'));
    // The status text before the click; it must be back once the digest ends, in place of the
    // progress shown meanwhile.
    const std::wstring notice = form.StatusBar1->PanelText(0);
    form.PageControl1->SetActivePageIndex(0);
    form.Memo2->SetText(L"");
    form.Edit5->SetText(dir.Path());
    form.Edit1->SetText(big);

    RECT before;
    GetWindowRect(form.Handle(), &before);
    bool repainted = false, moved = false, progressShown = false;
    WhileDigesting during(
        form,
        [&] {
            // A repaint of the whole window, a move posted as another program
            // would, and a click on Scan that must be refused.
            RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
            // The move runs on another thread with SWP_ASYNCWINDOWPOS, so the request is posted to
            // the window's thread and only takes effect if the digest's loop dispatches it; join
            // makes sure it was posted before first_ returns.
            std::thread([&] {
                SetWindowPos(form.Handle(), nullptr, before.left + 7, before.top + 5, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
            }).join();
            // The click posted to BitBtn11 is only handled when the loop pumps, that is while the
            // digest still runs, so it must be refused then.
            form.PageControl1->SetActivePageIndex(1);
            PostMessageW(form.BitBtn11->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
            PostMessageW(form.BitBtn11->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        },
        [&] {
            RECT now;
            GetWindowRect(form.Handle(), &now);
            // Each flag latches: once seen true in any tick it stays true, since later ticks may
            // no longer see the offset or a clean window.
            moved = moved || (now.left == before.left + 7 && now.top == before.top + 5);
            RECT pending;
            // GetUpdateRect returns FALSE when no update region is pending, meaning the
            // invalidation from first_ has been painted.
            repainted = repainted || !GetUpdateRect(form.Handle(), &pending, FALSE);
            const std::wstring status = form.StatusBar1->PanelText(0);
            // A progress text is recognised by both " %" and "MB/s" appearing in panel 0.
            progressShown = progressShown || (status.find(L" %") != std::wstring::npos &&
                                              status.find(L"MB/s") != std::wstring::npos);
        });
    // Records message boxes until Stop(); an empty list means neither the digest nor the refused
    // click showed one.
    DialogAnswerer boxes;
    // Called directly; the checks below rely on this call returning only after the digest, with
    // its own message loop, has finished.
    form.BitBtn12Click(form.BitBtn12);
    ASSERT_TRUE(during.Ran()) << "the digest ran a message loop";
    EXPECT_TRUE(repainted);
    EXPECT_TRUE(moved);
    EXPECT_TRUE(progressShown);
    EXPECT_EQ(form.Memo1->Text(), FileHashText(big, kLarge));
    EXPECT_EQ(form.StatusBar1->PanelText(0), notice);
    // Memo2 was emptied before the digest, so it staying empty shows the posted click started
    // nothing.
    EXPECT_EQ(form.Memo2->Text(), L"") << "no scan started meanwhile";
    EXPECT_TRUE(boxes.Stop().empty());
    // Puts the window back where it was, so later tests start from the same place.
    SetWindowPos(form.Handle(), nullptr, before.left, before.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Bytes added at the end, as a download or a log adds them.
void Append(const std::wstring& path, const std::string& bytes) {
    // Opened with FILE_APPEND_DATA only, so each write lands at the current end; the share flags
    // let the open succeed alongside other open handles to the file.
    HANDLE h = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // An ASSERT in a void helper returns from Append only; the calling test goes on.
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    // The write's result and count are not checked; a short write shows up in the size the tests
    // expect.
    WriteFile(h, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(h);
}

TEST(LongDigest, AFileThatGrowsWhileItIsReadGivesNoDigestButSaysSo) {
    TForm1& form = MainWindow();
    SetTexts();
    TempDir dir;
    const std::wstring big = dir.Path() + L"\\growing.log";
    ASSERT_TRUE(testsupport::MakeSparseFile(big, kLarge, 'Q'));
    const std::wstring changed = L"The file changed while it was read; no digest is shown.";
    {
        // Appends once, on the first tick of the digest, so the file's size changes between the
        // start and end of the read.
        WhileDigesting during(form, [&] { Append(big, "more"); });
        DialogAnswerer boxes;
        form.Edit1->SetText(big);
        form.BitBtn12Click(form.BitBtn12);
        ASSERT_TRUE(during.Ran());
        EXPECT_TRUE(boxes.Stop().empty());
        // The Size line keeps kLarge, the size found when the read started, while the MD5 line
        // carries the message instead of a digest.
        EXPECT_EQ(form.Memo1->Text(), L"File: growing.log\r\nSize: " + std::to_wstring(kLarge) +
                                          L" bytes\r\nPublisher: Unknown\r\nMD5: " + changed +
                                          L"\r\n");
    }
    {
        WhileDigesting during(form, [&] { Append(big, "again"); });
        DialogAnswerer boxes;
        form.Edit4->SetText(big);
        // The expected value only has to be a well-formed digest; growth must be reported in one
        // message box, not as an Equal or Different result.
        form.Edit7->SetText(L"d41d8cd98f00b204e9800998ecf8427e");
        form.BitBtn7Click(form.BitBtn7);
        ASSERT_TRUE(during.Ran());
        const auto seen = boxes.Stop();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text, changed);
    }
    // Left alone, the same file gives its digest and the size that was read.
    form.BitBtn12Click(form.BitBtn12);
    // The appends of "more" and "again" added 4 + 5 = 9 bytes, so the size is 536,870,912 + 9 =
    // 536,870,921.
    EXPECT_EQ(form.Memo1->Text(), FileHashText(big, kLarge + 9));
}

TEST(LongDigest, EscapeCancelsWithoutATrace) {
    TForm1& form = MainWindow();
    SetTexts();
    TempDir dir;
    const std::wstring big = dir.Path() + L"\\big.bin";
    ASSERT_TRUE(testsupport::MakeSparseFile(big, kLarge, 'Q'));
    const std::wstring small = dir.File(L"small.txt", "abc");
    const std::wstring notice = form.StatusBar1->PanelText(0);
    // Escape goes to the focused window if there is one, else to the form; lParam 1 is a repeat
    // count of one.
    auto escape = [&] {
        PostMessageW(GetFocus() ? GetFocus() : form.Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
    };

    // Each page first gets a result of its own, which the cancelled action
    // must leave exactly as it was.
    struct Case {
        // before gives the page a result from the small file and leaves the large file selected,
        // action starts the large digest, state captures what the page shows.
        const char* what;
        std::function<void()> before, action;
        std::function<std::wstring()> state;
    } cases[] = {
        {"File Hash",
         [&] {
             form.Edit1->SetText(small);
             form.BitBtn12Click(form.BitBtn12);
             form.Edit1->SetText(big);
         },
         [&] { form.BitBtn12Click(form.BitBtn12); },
         [&] { return form.Memo1->Text(); }},
        {"Compare Hash",
         [&] {
             form.Edit4->SetText(small);
             form.Edit7->SetText(L"900150983cd24fb0d6963f7d28e17f72");
             form.BitBtn7Click(form.BitBtn7);
             form.Edit4->SetText(big);
         },
         [&] { form.BitBtn7Click(form.BitBtn7); },
         [&] {
             // std::to_wstring turns each Visible() flag into "1" or "0", so both images and the
             // caption join in one comparable string.
             return std::to_wstring(form.Image1->Visible()) +
                    std::to_wstring(form.Image3->Visible()) + form.Label11->Caption();
         }},
        {"Compare File",
         [&] {
             form.Edit8->SetText(small);
             form.Edit9->SetText(small);
             form.BitBtn10Click(form.BitBtn10);
             form.Edit8->SetText(big);
             form.Edit9->SetText(big);
         },
         [&] { form.BitBtn10Click(form.BitBtn10); },
         [&] {
             return std::to_wstring(form.Image2->Visible()) +
                    std::to_wstring(form.Image4->Visible()) + form.Label14->Caption();
         }},
    };
    for (const auto& c : cases) {
        c.before();
        const std::wstring shown = c.state();
        // A "." appears in each result text here, the file name in Memo1 or the Equal./Different.
        // caption, so finding one shows before produced a result.
        ASSERT_NE(shown.find(L"."), std::wstring::npos) << c.what << ": a result to keep";
        // escape is first_, so one Escape is posted on the first tick of each digest.
        WhileDigesting during(form, escape);
        DialogAnswerer boxes;
        c.action();
        EXPECT_TRUE(during.Ran()) << c.what;
        // The state must equal the earlier result: a cancel neither clears it nor shows a partial
        // one.
        EXPECT_EQ(c.state(), shown) << c.what;
        EXPECT_TRUE(boxes.Stop().empty()) << c.what;
        EXPECT_EQ(form.StatusBar1->PanelText(0), notice) << c.what;
        // The worker must also be gone once the action returns.
        EXPECT_FALSE(LongDigestRunning()) << c.what;
    }
}

TEST(LongDigest, CompareResultsAreThoseOfThePlainDigest) {
    TForm1& form = MainWindow();
    SetTexts();
    TempDir dir;
    const std::wstring a = dir.Path() + L"\\a.bin", b = dir.Path() + L"\\b.bin";
    // 16 << 20 is 16,777,216 bytes; the two files differ only in the 'Q' and 'R' argument, and the
    // "other file" case expects their digests to differ.
    ASSERT_TRUE(testsupport::MakeSparseFile(a, 16u << 20, 'Q'));
    ASSERT_TRUE(testsupport::MakeSparseFile(b, 16u << 20, 'R'));
    // The expected digest comes from MD5OfFile, the plain digest, not from the page code.
    const std::wstring digestA = MD5ToHexW(MD5OfFile(a).value());
    struct Case {
        const char* what;
        std::wstring file, expected;
        bool equal;
    } hashCases[] = {
        {"matching digest", a, digestA, true},
        {"other file", b, digestA, false},
    };
    for (const auto& c : hashCases) {
        form.Edit4->SetText(c.file);
        form.Edit7->SetText(c.expected);
        form.BitBtn7Click(form.BitBtn7);
        // Image1 shows only for a match; the caption must carry the same verdict.
        EXPECT_EQ(form.Image1->Visible(), c.equal) << c.what;
        EXPECT_EQ(form.Label11->Caption(), c.equal ? L"Equal." : L"Different.") << c.what;
    }
    struct FileCase {
        std::wstring first, second;
        bool equal;
    } fileCases[] = {{a, a, true}, {a, b, false}};
    // Comparing a with itself must give Equal, a with b Different.
    for (const auto& c : fileCases) {
        form.Edit8->SetText(c.first);
        form.Edit9->SetText(c.second);
        form.BitBtn10Click(form.BitBtn10);
        EXPECT_EQ(form.Image2->Visible(), c.equal);
        EXPECT_EQ(form.Label14->Caption(), c.equal ? L"Equal." : L"Different.");
    }
}

} // namespace
