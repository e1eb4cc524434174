// The Explorer context menu per user: what the box writes and removes under
// HKCU\Software\Classes, and each entry's command as the shell runs it.
#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include "StartedProgram.h"
#include "WinTestSupport.h"
#include "app/Unit1.h"
#include "app/uAbout.h"
#include "shell/ContextMenu.h"

namespace {

using namespace startedprogram;
using testsupport::TempDir;

// Every key, value name, type and value below the key, in order.
void Dump(HKEY key, const std::wstring& path, std::wstring& out) {
    // Writes the key as a bracketed path, then each value as name=type:data, then recurses into
    // each subkey, so two dumps are equal only if the tree is unchanged.
    out += L"[" + path + L"]\n";
    for (DWORD i = 0;; ++i) {
        wchar_t name[16384];
        DWORD nameLength = 16384, type = 0, bytes = 0;
        // The first call passes no data buffer and only gets the value's size in bytes;
        // enumeration stops on any failure, including the end of the values.
        if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, nullptr, &bytes) !=
            ERROR_SUCCESS)
            break;
        // The data is read as UTF-16, one wchar_t per two bytes, with room for one extra
        // character.
        std::wstring data(bytes / 2 + 1, L'\0');
        // The first call overwrote nameLength with the name's length, so it is reset to the buffer
        // size.
        nameLength = 16384;
        RegEnumValueW(key, i, name, &nameLength, nullptr, &type,
                      reinterpret_cast<BYTE*>(data.data()), &bytes);
        // A string value's size counts its terminating null, so that null stays in the dumped
        // data; it is the same in every dump, so comparisons are unaffected.
        data.resize(bytes / 2);
        out += std::wstring(name) + L"=" + std::to_wstring(type) + L":" + data + L"\n";
    }
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameLength = 256;
        if (RegEnumKeyExW(key, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        HKEY child;
        if (RegOpenKeyExW(key, name, 0, KEY_READ, &child) == ERROR_SUCCESS) {
            Dump(child, path + L"\\" + name, out);
            RegCloseKey(child);
        }
    }
}

std::wstring DumpClasses() {
    HKEY classes;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Classes", 0, KEY_READ, &classes) !=
        ERROR_SUCCESS)
        return L"<none>";
    std::wstring out;
    Dump(classes, L"", out);
    RegCloseKey(classes);
    return out;
}

std::wstring ReadValue(const std::wstring& key, const wchar_t* name) {
    wchar_t data[1024] = {};
    DWORD bytes = sizeof data;
    // Reads string values only; a null name reads the key's default value, and a missing value or
    // one of another type becomes "<missing>".
    if (RegGetValueW(HKEY_CURRENT_USER, (L"Software\\Classes\\" + key).c_str(), name, RRF_RT_REG_SZ,
                     nullptr, data, &bytes) != ERROR_SUCCESS)
        return L"<missing>";
    return data;
}

void SetValue(const std::wstring& key, const wchar_t* name, const std::wstring& data) {
    // RegSetKeyValueW creates the key if needed; the size is in bytes and includes the terminating
    // null.
    RegSetKeyValueW(HKEY_CURRENT_USER, (L"Software\\Classes\\" + key).c_str(), name, REG_SZ,
                    data.c_str(), DWORD((data.size() + 1) * 2));
}

std::string Narrow(const std::wstring& w) {
    std::string s;
    // Non-ASCII characters become '?', since the result is used only in gtest failure messages.
    for (wchar_t c : w)
        s += c < 128 ? char(c) : '?';
    return s;
}

class ContextMenu : public testing::Test {
  protected:
    // Deleting both forms and pumping lets the next Create build them anew, so the box reads the
    // registry again.
    void TearDown() override {
        delete Form2;
        delete Form1;
        Application->ProcessMessages();
    }
    void Create() {
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
    }
};

TEST_F(ContextMenu, OnThenOffLeavesTheRegistryAsItWas) {
    // Another program's verb and a list type's keys, there before: untouched.
    SetValue(L"*\\shell\\OtherTool", nullptr, L"Other tool");
    SetValue(L"SystemFileAssociations\\.md5", L"PerceivedType", L"text");
    const std::wstring before = DumpClasses();
    Create();
    ASSERT_FALSE(Form1->ContextMenuBox->Checked());
    const std::wstring program = L"C:\\Program Files\\Quill sum\\Quillsum.exe";
    // A program path with blanks, so every command must quote it.
    Form1->VerbProgram = program;
    Form1->ContextMenuBox->SetChecked(true);

    struct Verb {
        std::wstring key, text, command;
    } verbs[] = {
        {L"*\\shell\\Quillsum.Checksum", L"Checksum with Quillsum", L"\"" + program + L"\" \"%1\""},
        {L"Directory\\shell\\Quillsum.Scan", L"Scan with Quillsum",
         L"\"" + program + L"\" /scan \"%1\""},
        {L"SystemFileAssociations\\.md5\\shell\\Quillsum.Verify", L"Verify with Quillsum",
         L"\"" + program + L"\" /verify \"%1\""},
        {L"SystemFileAssociations\\.sha256\\shell\\Quillsum.Verify", L"Verify with Quillsum",
         L"\"" + program + L"\" /verify \"%1\""},
    };
    for (const Verb& v : verbs) {
        EXPECT_EQ(ReadValue(v.key, nullptr), v.text) << Narrow(v.key);
        EXPECT_EQ(ReadValue(v.key, L"Icon"), L"\"" + program + L"\",0") << Narrow(v.key);
        EXPECT_EQ(ReadValue(v.key + L"\\command", nullptr), v.command) << Narrow(v.key);
    }
    EXPECT_TRUE(ContextMenuVerbsPresent(program));
    // Presence is checked against a given path, and verbs that name another program do not count.
    EXPECT_FALSE(ContextMenuVerbsPresent(L"C:\\elsewhere\\Quillsum.exe"));

    // The texts follow the language.
    LanguageTexts[kContextChecksumSlot] = L"Pr\x00FC"
                                          L"fsumme mit Quillsum";
    Form1->ApplyContextMenuTexts();
    // The slot is cleared at once so later tests see the default text, while the registry keeps
    // the translated text.
    LanguageTexts[kContextChecksumSlot].clear();
    EXPECT_EQ(ReadValue(verbs[0].key, nullptr), L"Pr\x00FC"
                                                L"fsumme mit Quillsum");

    Form1->ContextMenuBox->SetChecked(false);
    // Turning the box off removes this program's keys but keeps the other verb and the .md5 key
    // with its PerceivedType, which restores the snapshot.
    EXPECT_EQ(DumpClasses(), before);
    // Removes the keys this test seeded.
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Classes\\*\\shell\\OtherTool");
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Classes\\SystemFileAssociations\\.md5");
}

TEST_F(ContextMenu, TheBoxShowsThisProgramsVerbsAtStart) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring before = DumpClasses();
    // This program's verbs: the box is on.
    ASSERT_TRUE(WriteContextMenuVerbs(self, CurrentContextMenuTexts()));
    Create();
    EXPECT_TRUE(Form1->ContextMenuBox->Checked());
    // Destroys the forms, so Create below builds them again and rereads the registry.
    TearDown();
    // Another copy's (or this one's before it moved): off.
    ASSERT_TRUE(WriteContextMenuVerbs(L"C:\\old place\\Quillsum.exe", CurrentContextMenuTexts()));
    Create();
    EXPECT_FALSE(Form1->ContextMenuBox->Checked());
    // Turned on, it names this program again.
    Form1->ContextMenuBox->SetChecked(true);
    EXPECT_TRUE(ContextMenuVerbsPresent(self));
    Form1->ContextMenuBox->SetChecked(false);
    // The snapshot came before both writes, so equality shows that unchecking leaves nothing of
    // either.
    EXPECT_EQ(DumpClasses(), before);
}

class ContextMenuVerbs : public testing::Test {
  protected:
    void SetUp() override {
        program = dir.Path(L"Quillsum.exe");
        // Each test runs a copy of the started program from its own temporary folder, with the
        // English language file in Langs beside it.
        ASSERT_TRUE(CopyFileW(HostPath(QUILLSUM_STARTED_EXE).c_str(), program.c_str(), FALSE));
        dir.Folder(L"Langs");
        ASSERT_TRUE(CopyFileW(HostPath(QUILLSUM_SOURCE "/assets/langs/English.ini").c_str(),
                              dir.Path(L"Langs\\English.ini").c_str(), FALSE));
        // The box on in the settings: the program writes its verbs at start.
        dir.File(L"Data\\Options.ini",
                 "[Options]\r\n1=0\r\n2=0\r\n3=0\r\n4=0\r\n5=English\r\n6=0\r\n11=1\r\n");
    }
    void TearDown() override {
        // Closes any window still open and waits up to 20 seconds for each process, ending it
        // otherwise, then removes the verbs the program wrote.
        for (HWND w : VisibleMainWindows(started))
            PostMessageW(w, WM_CLOSE, 0, 0);
        for (const Started& s : started) {
            if (WaitForSingleObject(s.process, 20000) != WAIT_OBJECT_0)
                TerminateProcess(s.process, 9);
            CloseHandle(s.process);
        }
        RemoveContextMenuVerbs();
    }
    template <typename Done> bool Until(Done done, DWORD ms = 60000) {
        // Polls done and pumps messages every 10 ms; returns false once ms milliseconds pass
        // without success.
        const ULONGLONG end = GetTickCount64() + ms;
        while (!done()) {
            if (GetTickCount64() > end)
                return false;
            Pump();
            Sleep(10);
        }
        return true;
    }
    // Runs the verb on the item as Explorer does; the window's text once it
    // shows what was looked for.
    std::wstring RunVerb(const wchar_t* verb, const std::wstring& item, const wchar_t* looked,
                         const wchar_t* classKey) {
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof info;
        // Wine's HKEY_CLASSES_ROOT leaves out the user's classes, which
        // Windows merges in: the shell is handed the user's class key, which
        // is what it finds there on Windows.
        HKEY userClass = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER,
                          (std::wstring(L"Software\\Classes\\") + classKey).c_str(), 0, KEY_READ,
                          &userClass) != ERROR_SUCCESS)
            return L"<no class key>";
        // NOCLOSEPROCESS returns the started process's handle, FLAG_NO_UI keeps failures from
        // showing error boxes, and CLASSKEY makes the shell take the verb from hkeyClass.
        info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_CLASSKEY;
        info.hkeyClass = userClass;
        info.lpVerb = verb;
        info.lpFile = item.c_str();
        info.nShow = SW_SHOWNORMAL;
        const BOOL executed = ShellExecuteExW(&info);
        RegCloseKey(userClass);
        if (!executed || !info.hProcess)
            return L"<not started>";
        // Recorded before the wait, so TearDown closes the process even when the window never
        // shows the text.
        started.push_back({GetProcessId(info.hProcess), info.hProcess});
        std::wstring text;
        // Until's result is not checked; on timeout the last text read is returned and the
        // caller's check fails with it.
        Until([&] {
            const auto windows = VisibleMainWindows({started.back()});
            text = windows.empty() ? L"" : MemoText(windows.front());
            return text.find(looked) != std::wstring::npos;
        });
        for (HWND w : VisibleMainWindows({started.back()}))
            PostMessageW(w, WM_CLOSE, 0, 0);
        // Waits for this copy to exit before the next verb starts another.
        WaitForSingleObject(started.back().process, 20000);
        return text;
    }
    TempDir dir;
    std::wstring program;
    std::vector<Started> started;
};

TEST_F(ContextMenuVerbs, EachEntryStartsItsAction) {
    // Started without arguments so that it writes its verbs at start, as its settings ask; it is
    // then closed, and the verbs are run after it has exited.
    started.push_back(Start(program, L""));
    ASSERT_TRUE(Until([&] { return !VisibleMainWindows(started).empty(); }));
    EXPECT_TRUE(ContextMenuVerbsPresent(program));
    for (HWND w : VisibleMainWindows(started))
        PostMessageW(w, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(started.back().process, 20000), WAIT_OBJECT_0);

    const std::wstring file = dir.File(L"items\\a b.txt", "abc");
    // A checksum list that names the file beside it with the digest expected for it, so Verify
    // reports the file OK.
    dir.File(L"items\\list.md5", "900150983cd24fb0d6963f7d28e17f72  a b.txt\n");
    struct Case {
        const wchar_t* verb;
        std::wstring item;
        const wchar_t* shown;
        const wchar_t* classKey;
    } cases[] = {
        {L"Quillsum.Checksum", file, L"MD5: 900150983cd24fb0d6963f7d28e17f72", L"*"},
        {L"Quillsum.Scan", dir.Path(L"items"), L"items\\a b.txt\r\nSize: 3 bytes", L"Directory"},
        {L"Quillsum.Verify", dir.Path(L"items\\list.md5"), L"a b.txt: OK",
         L"SystemFileAssociations\\.md5"},
    };
    for (const Case& c : cases) {
        const std::wstring text = RunVerb(c.verb, c.item, c.shown, c.classKey);
        EXPECT_NE(text.find(c.shown), std::wstring::npos) << Narrow(c.verb) << "\n" << Narrow(text);
    }
}

} // namespace
