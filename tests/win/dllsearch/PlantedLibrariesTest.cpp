// Libraries planted beside a program under the names of the system libraries
// it loads late are never loaded, while every page does its work with the
// system's own.
//
// Wine takes its built-in libraries before anything beside a program; the
// per-program load order "native, then built-in" (what
// WINEDLLOVERRIDES=<name>=n,b sets for every program) makes it search as
// Windows searches for a library that is not a known one. It is set in
// Wine's registry for the one program copy a test starts, so that each child
// can have its own order.
#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cwctype>
#include <string>
#include <vector>

#include "MainWindow.h"
#include "PeFile.h"
#include "PlantedChild.h"
#include "TestHttpServer.h"
#include "WinTestSupport.h"
#include "app/Unit1.h"
#include "app/uAbout.h"
#include "ui/Application.h"

using testsupport::DialogAnswerer;
using testsupport::SeenDialog;
using testsupport::TempDir;

std::wstring PlantedChildMode() {
    wchar_t mode[64] = L"";
    const DWORD n = GetEnvironmentVariableW(L"QUILLSUM_PLANTED_CHILD", mode, 64);
    return n > 0 && n < 64 ? std::wstring(mode, n) : std::wstring();
}

namespace {

// The libraries bound on first use, Uniscribe and the accessibility library
// among them.
const std::vector<std::wstring> kPlanted = {L"comdlg32", L"shell32", L"wininet", L"oleacc",
                                            L"usp10"};

// Libraries that Wine's own system libraries load by name, with the process's
// plain search path (Wine applies the program's SetDefaultDllDirectories to
// LoadLibrary calls, not to the imports and delay-imports of its built-in
// libraries; Windows applies it to every load, and its libraries do not
// import these): under Wine a library of these names beside any program is
// loaded whatever the program does, and one without their functions stops
// it. The program's own part for them is checked otherwise: msimg32 is not
// in its import table, and its ole32 and version binds are from the system
// folder.
struct WineOwnLoad {
    const wchar_t* library;
    const wchar_t* by;
};
const WineOwnLoad kWineOwnLoads[] = {
    {L"version", L"user32.dll"},  // imported
    {L"ole32", L"imm32.dll"},     // delay-imported
    {L"msimg32", L"uxtheme.dll"}, // delay-imported
};

const char kDigestOfAbc[] = "900150983cd24fb0d6963f7d28e17f72";

std::wstring ThisProgram() {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, n);
}

std::wstring Lower(std::wstring s) {
    std::transform(s.begin(), s.end(), s.begin(), [](wchar_t c) { return std::towlower(c); });
    return s;
}

std::string Narrow(const std::wstring& s) {
    std::string out;
    for (wchar_t c : s)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// Wine's load order for the libraries of one program, by its file name.
class ProgramLoadOrder {
  public:
    ProgramLoadOrder(const std::wstring& program, const std::vector<std::wstring>& names,
                     const wchar_t* order)
        : key_(L"Software\\Wine\\AppDefaults\\" + program) {
        HKEY key = nullptr;
        const std::wstring overrides = key_ + L"\\DllOverrides";
        if (RegCreateKeyExW(HKEY_CURRENT_USER, overrides.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                            nullptr, &key, nullptr) != ERROR_SUCCESS)
            return;
        for (const auto& name : names)
            RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(order),
                           static_cast<DWORD>((wcslen(order) + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
    ~ProgramLoadOrder() { RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str()); }
    ProgramLoadOrder(const ProgramLoadOrder&) = delete;
    ProgramLoadOrder& operator=(const ProgramLoadOrder&) = delete;

  private:
    std::wstring key_;
};

void Plant(const TempDir& dir) {
    for (const auto& name : kPlanted)
        ASSERT_TRUE(CopyFileW(HostPath(PLANTED_MARKER_DLL).c_str(),
                              dir.Path(name + L".dll").c_str(), FALSE))
            << Narrow(name);
}

struct Marker {
    std::wstring name;
    std::string when; // "start": with the process, from an import table; "later": by a call
};

std::vector<Marker> Markers(const TempDir& dir) {
    std::vector<Marker> found;
    for (const auto& name : kPlanted) {
        const std::wstring marker = dir.Path(name + L".dll.loaded");
        if (GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES)
            found.push_back({name, ReadWholeFile(marker)});
    }
    return found;
}

void ExpectNoneLoaded(const TempDir& dir) {
    for (const Marker& m : Markers(dir))
        ADD_FAILURE() << "the planted " << Narrow(m.name) << ".dll was loaded ("
                      << (m.when == "start" ? "from an import table" : "by a call") << ")";
}

BOOL CALLBACK FindVisibleMemo(HWND w, LPARAM found) {
    wchar_t cls[32];
    GetClassNameW(w, cls, 32);
    if (std::wstring(cls) != L"TMemo" || !IsWindowVisible(w))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = w;
    return FALSE;
}

HWND VisibleMemo(HWND form) {
    HWND memo = nullptr;
    EnumChildWindows(form, FindVisibleMemo, reinterpret_cast<LPARAM>(&memo));
    return memo;
}

// Runs a program to its end; its exit code, or STILL_ACTIVE if it was
// stopped after the time allowed.
DWORD Run(const std::wstring& program, const std::wstring& arguments, const std::wstring& childMode,
          const std::wstring& folder, DWORD timeoutMs) {
    SetEnvironmentVariableW(L"QUILLSUM_PLANTED_CHILD",
                            childMode.empty() ? nullptr : childMode.c_str());
    std::wstring line = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    const BOOL started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0,
                                        nullptr, folder.c_str(), &si, &pi);
    SetEnvironmentVariableW(L"QUILLSUM_PLANTED_CHILD", nullptr);
    if (!started)
        return GetLastError();
    CloseHandle(pi.hThread);
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(pi.hProcess, &code);
    else
        TerminateProcess(pi.hProcess, 99);
    CloseHandle(pi.hProcess);
    return code;
}

// Copies this test program into the folder under a name of its own and runs
// one of its child tests there with the planted libraries preferred.
DWORD RunChild(const TempDir& dir, const std::wstring& name, const wchar_t* test,
               const wchar_t* mode, const std::vector<std::wstring>& libraries,
               const wchar_t* order) {
    const std::wstring copy = dir.Path(name);
    if (!CopyFileW(ThisProgram().c_str(), copy.c_str(), FALSE))
        return GetLastError();
    ProgramLoadOrder loadOrder(name, libraries, order);
    return Run(copy, std::wstring(L"--gtest_brief=1 --gtest_filter=") + test, mode, dir.Path(),
               300000);
}

void CALLBACK CloseAboutWhenShown(HWND, UINT, UINT_PTR, DWORD) {
    if (Form2 && Form2->HandleAllocated() && IsWindowVisible(Form2->Handle()))
        PostMessageW(Form2->Handle(), WM_CLOSE, 0, 0);
}

bool ChildRun(const wchar_t* mode) {
    return PlantedChildMode() == mode;
}

// ---- the tests run in the test program's own folder

class PlantedLibraries : public testing::Test {
  protected:
    void SetUp() override {
        if (!PlantedChildMode().empty())
            GTEST_SKIP() << "a child run";
        Plant(dir);
    }
    TempDir dir;
};

TEST_F(PlantedLibraries, AreFoundByASearchByName) {
    // The set-up does reach a program that searches: otherwise the other
    // tests would pass whatever the program loads.
    EXPECT_EQ(RunChild(dir, L"planted-search.exe", L"PlantedChild.LoadsEachByName",
                       L"search-by-name", kPlanted, L"n,b"),
              0u);
    std::vector<std::wstring> found;
    for (const Marker& m : Markers(dir))
        found.push_back(m.name);
    EXPECT_EQ(found, kPlanted);
}

TEST_F(PlantedLibraries, NeverLoadedWhileEveryPageWorks) {
    EXPECT_EQ(RunChild(dir, L"planted-pages.exe", L"PlantedChild.EveryPageWorks", L"pages",
                       kPlanted, L"n,b"),
              0u)
        << "a page failed in the child run (see its output above)";
    ExpectNoneLoaded(dir);
}

// The program itself: started with a file, which it digests at once, shown,
// painted with the skin, read by a screen reader, and closed.
TEST_F(PlantedLibraries, NeverLoadedByTheProgram) {
    const std::wstring program = dir.Path(L"quillsum-planted.exe");
    ASSERT_TRUE(CopyFileW(HostPath(QUILLSUM_EXE).c_str(), program.c_str(), FALSE));
    dir.Folder(L"Langs");
    ASSERT_TRUE(CopyFileW(HostPath(QUILLSUM_SOURCE "/assets/langs/English.ini").c_str(),
                          dir.Path(L"Langs\\English.ini").c_str(), FALSE));
    const std::wstring sample = dir.File(L"sample.txt", "abc");
    ProgramLoadOrder loadOrder(L"quillsum-planted.exe", kPlanted, L"n,b");

    SetEnvironmentVariableW(L"QUILLSUM_PLANTED_CHILD", nullptr);
    std::wstring line = L"\"" + program + L"\" \"" + sample + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               dir.Path().c_str(), &si, &pi));
    CloseHandle(pi.hThread);
    // Whatever fails below, the program does not outlive the test.
    struct Ended {
        HANDLE process;
        ~Ended() {
            if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT)
                TerminateProcess(process, 99);
            CloseHandle(process);
        }
    } ended{pi.hProcess};

    // Its main window, and the digest in the first page's result box.
    HWND form = nullptr;
    std::wstring shown;
    for (int i = 0;
         i < 600 && shown.find(L"900150983cd24fb0d6963f7d28e17f72") == std::wstring::npos; ++i) {
        Sleep(100);
        form = nullptr;
        while ((form = FindWindowExW(nullptr, form, L"TForm1", nullptr)) != nullptr) {
            DWORD pid = 0;
            GetWindowThreadProcessId(form, &pid);
            if (pid == pi.dwProcessId)
                break;
        }
        if (!form)
            continue;
        HWND memo = VisibleMemo(form);
        if (!memo)
            continue;
        wchar_t text[512] = L"";
        DWORD_PTR got = 0;
        SendMessageTimeoutW(memo, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                            2000, &got);
        shown = Lower(text);
    }
    EXPECT_NE(shown.find(L"900150983cd24fb0d6963f7d28e17f72"), std::wstring::npos)
        << "the program did not show the file's digest: " << Narrow(shown);
    // A screen reader reads the digest from the result box.
    if (HWND memo = form ? VisibleMemo(form) : nullptr) {
        IAccessible* box = nullptr;
        ASSERT_EQ(AccessibleObjectFromWindow(memo, static_cast<DWORD>(OBJID_CLIENT),
                                             __uuidof(IAccessible), reinterpret_cast<void**>(&box)),
                  S_OK);
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR value = nullptr;
        EXPECT_EQ(box->get_accValue(self, &value), S_OK);
        EXPECT_EQ(Lower(value ? std::wstring(value, SysStringLen(value)) : L""), shown);
        SysFreeString(value);
        box->Release();
    }
    if (form)
        PostMessageW(form, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 30000), WAIT_OBJECT_0)
        << "the program did not end when closed";
    ExpectNoneLoaded(dir);
}

// The exceptions above hold as long as Wine's libraries do load them.
TEST(WineOwnLoads, AreInTheTablesOfWinesLibraries) {
    if (!PlantedChildMode().empty())
        GTEST_SKIP() << "a child run";
    wchar_t folder[MAX_PATH];
    GetSystemDirectoryW(folder, MAX_PATH);
    for (const WineOwnLoad& w : kWineOwnLoads) {
        // Wine's libraries keep their delay-import tables where the loader
        // does not look; the name in the file tells enough.
        std::string file = ReadWholeFile(std::wstring(folder) + L"\\" + w.by);
        std::transform(file.begin(), file.end(), file.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const std::string name = Narrow(w.library) + ".dll";
        EXPECT_NE(file.find(name), std::string::npos)
            << Narrow(w.by) << " no longer loads " << name << ": plant it with the others again";
    }
}

TEST_F(PlantedLibraries, AFailedBindFailsItsActionAndTheProgramGoesOn) {
    // The system's comdlg32 and wininet cannot be loaded at all.
    EXPECT_EQ(RunChild(dir, L"planted-missing.exe", L"PlantedChild.BindsFailAndThePageGoesOn",
                       L"missing", {L"comdlg32", L"wininet"}, L""),
              0u)
        << "see the child run's output above";
}

// ---- the child runs

TEST(PlantedChild, LoadsEachByName) {
    if (!ChildRun(L"search-by-name"))
        GTEST_SKIP();
    for (const auto& name : kPlanted)
        EXPECT_NE(LoadLibraryW((name + L".dll").c_str()), nullptr) << Narrow(name);
}

TEST(PlantedChild, EveryPageWorks) {
    if (!ChildRun(L"pages"))
        GTEST_SKIP();
    TForm1& form = testsupport::MainWindow();
    Application->UseCom();
    TempDir files;
    const std::wstring sample = files.File(L"sample.txt", "abc");

    // Every page shown and painted: the skin draws its keyed pictures with TransparentBlt.
    for (int i = 0; i < form.PageControl1->PageCount(); ++i) {
        form.PageControl1->SetActivePageIndex(i);
        RedrawWindow(form.Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        testsupport::PumpMessages();
    }
    form.PageControl1->SetActivePageIndex(0);

    auto choose = [](const std::wstring& path) {
        return DialogAnswerer({.answer = [path](HWND d) { DialogAnswerer::ChooseFile(d, path); }});
    };
    // File Hash: the file dialog, the digest and the file's version resource.
    {
        auto pick = choose(sample);
        form.BitBtn2Click(form.BitBtn2);
        EXPECT_TRUE(pick.First().shown) << "the file dialog";
    }
    EXPECT_EQ(form.Edit1->Text(), sample);
    {
        DialogAnswerer none;
        form.BitBtn12Click(form.BitBtn12);
        EXPECT_FALSE(none.First().shown);
    }
    EXPECT_NE(form.Memo1->Text().find(L"900150983cd24fb0d6963f7d28e17f72"), std::wstring::npos);

    // Folder Scan: the folder browser, and a scan.
    {
        DialogAnswerer cancel({.answer = DialogAnswerer::Cancel});
        form.BitBtn5Click(form.BitBtn5);
        EXPECT_TRUE(cancel.First().shown) << "the folder browser";
    }
    form.Edit5->SetText(files.Path());
    form.Edit6->SetText(L"*.*");
    form.BitBtn11Click(form.BitBtn11);
    EXPECT_NE(form.Memo2->Text().find(L"900150983cd24fb0d6963f7d28e17f72"), std::wstring::npos);

    // String Hash.
    form.Edit3->SetText(L"abc");
    form.BitBtn4Click(form.BitBtn4);
    EXPECT_EQ(Lower(form.Edit2->Text()), L"900150983cd24fb0d6963f7d28e17f72");

    // Compare Hash and Compare File, their files chosen in the dialog.
    {
        auto pick = choose(sample);
        form.BitBtn3Click(form.BitBtn3);
    }
    form.Edit7->SetText(L"900150983cd24fb0d6963f7d28e17f72");
    form.BitBtn7Click(form.BitBtn7);
    EXPECT_TRUE(form.Image1->Visible()) << "Compare Hash: equal";
    {
        auto pick = choose(sample);
        form.BitBtn8Click(form.BitBtn8);
    }
    form.Edit9->SetText(sample);
    form.BitBtn10Click(form.BitBtn10);
    EXPECT_TRUE(form.Image2->Visible()) << "Compare File: equal";

    // The update check, against a server of the test's own.
    TestHttpServer server({{"/version", {"200 OK", "", "[Quillsum]\r\nVersion=2.7.0.0\r\n"}}});
    SetEnvironmentVariableW(L"QUILLSUM_UPDATE_URL", server.Url("/version").c_str());
    LanguageTexts[99] = L"no newer version";
    {
        DialogAnswerer ok;
        form.CheckforUpdates1Click(nullptr);
        EXPECT_EQ(ok.First().text, L"no newer version");
    }

    // The About window, closed as soon as it shows.
    const UINT_PTR closer = SetTimer(nullptr, 0, 100, CloseAboutWhenShown);
    form.Info1Click(nullptr);
    KillTimer(nullptr, closer);
    EXPECT_NE(Form2, nullptr);

    // Text that is not plain in a result box: shaped with Uniscribe.
    form.Memo1->SetText(L"\u05E9\u05DC\u05D5\u05DD e\u0301");
    RedrawWindow(form.Memo1->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);

    // A screen reader's question to a result box.
    IAccessible* box = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(form.Memo1->Handle(), static_cast<DWORD>(OBJID_CLIENT),
                                         __uuidof(IAccessible), reinterpret_cast<void**>(&box)),
              S_OK);
    VARIANT self{}, role{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    EXPECT_EQ(box->get_accRole(self, &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_TEXT);
    box->Release();

    // Each library bound on first use was loaded, from the system folder.
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    for (const wchar_t* name : {L"comdlg32.dll", L"shell32.dll", L"ole32.dll", L"wininet.dll",
                                L"version.dll", L"oleacc.dll", L"oleaut32.dll", L"usp10.dll"}) {
        const HMODULE module = GetModuleHandleW(name);
        ASSERT_NE(module, nullptr) << Narrow(name) << " was not used";
        wchar_t path[MAX_PATH];
        GetModuleFileNameW(module, path, MAX_PATH);
        EXPECT_EQ(Lower(path), Lower(std::wstring(system) + L"\\" + name));
    }
}

TEST(PlantedChild, BindsFailAndThePageGoesOn) {
    if (!ChildRun(L"missing"))
        GTEST_SKIP();
    TForm1& form = testsupport::MainWindow();
    LanguageTexts[96] = L"not reached";
    DialogAnswerer boxes;
    form.BitBtn2Click(form.BitBtn2); // comdlg32
    SetEnvironmentVariableW(L"QUILLSUM_UPDATE_URL", L"http://127.0.0.1:9/version");
    form.CheckforUpdates1Click(nullptr); // wininet
    form.Edit3->SetText(L"abc");
    form.BitBtn4Click(form.BitBtn4);
    const std::vector<SeenDialog> seen = boxes.Stop();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0].text.find(L"a part of Windows that it needs is missing"), std::wstring::npos)
        << Narrow(seen[0].text);
    EXPECT_NE(seen[0].text.find(L"comdlg32.dll (GetOpenFileNameW)"), std::wstring::npos)
        << Narrow(seen[0].text);
    EXPECT_TRUE(seen[0].stopIcon);
    EXPECT_EQ(seen[1].text, L"not reached"); // the update check's own failure
    EXPECT_EQ(Lower(form.Edit2->Text()), L"900150983cd24fb0d6963f7d28e17f72");
}

} // namespace
