/*
 * Writes and removes the per-user Explorer verbs that ContextMenuVerbsFor describes, under
 * HKCU\Software\Classes, through the Key wrapper. Writing a verb notes beside it which parent keys
 * it had to create. Removal reads those notes, deletes the verbs, and then deletes the noted
 * parents, deepest first, once they are empty. The form's handlers follow the Settings box:
 * checking it writes the verbs, unchecking removes them, and a language change rewrites their
 * texts.
 */
#include "shell/ContextMenu.h"

#include <windows.h>

#include <algorithm>
#include <set>

#include "app/Unit1.h"

namespace {

constexpr wchar_t kClasses[] = L"Software\\Classes\\";
// Beside each verb: the keys above it that writing it created.
constexpr wchar_t kCreatedValue[] = L"QuillsumCreatedKeys";

// Owns one open key below the Classes root and closes it on destruction; copying is disabled, so
// only one owner ever closes it.
class Key {
  public:
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key() {
        if (key_)
            RegCloseKey(key_);
    }
    bool Open(const std::wstring& path, REGSAM access = KEY_READ) {
        return RegOpenKeyExW(HKEY_CURRENT_USER, (kClasses + path).c_str(), 0, access, &key_) ==
               ERROR_SUCCESS;
    }
    bool Create(const std::wstring& path) {
        return RegCreateKeyExW(HKEY_CURRENT_USER, (kClasses + path).c_str(), 0, nullptr, 0,
                               KEY_READ | KEY_WRITE, nullptr, &key_, nullptr) == ERROR_SUCCESS;
    }
    // Queries the size first, then reads into a buffer one unit longer, so data stored without a
    // NUL still fits, and trims trailing NULs. Example: "a|b" with its NUL is 8 bytes, so 5 units
    // are allocated and 4 come back, and the NUL is dropped. A missing value, a non-REG_SZ value
    // or a failed read gives empty text.
    std::wstring Read(const wchar_t* name) const {
        DWORD type = 0, bytes = 0;
        if (RegQueryValueExW(key_, name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
            type != REG_SZ)
            return {};
        std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
        bytes = DWORD(text.size() * sizeof(wchar_t));
        if (RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()),
                             &bytes) != ERROR_SUCCESS)
            return {};
        text.resize(bytes / sizeof(wchar_t));
        while (!text.empty() && text.back() == L'\0')
            text.pop_back();
        return text;
    }
    // The size counts the terminating NUL, so "abc" is 8 bytes. A null name sets the key's default
    // value.
    bool Write(const wchar_t* name, const std::wstring& text) const {
        return RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                              DWORD((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }
    // A failed query counts as not empty, so the key is kept.
    bool Empty() const {
        DWORD subkeys = 0, values = 0;
        return RegQueryInfoKeyW(key_, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                                &values, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
               subkeys == 0 && values == 0;
    }

  private:
    HKEY key_ = nullptr;
};

bool Exists(const std::wstring& path) {
    Key key;
    return key.Open(path);
}

// Missing parents must be found before Create makes them. For "*\shell\X" with "*" present and
// "*\shell" absent, the note gets "*\shell". The && chain stops at the first failure.
bool WriteVerb(const ContextMenuVerb& verb) {
    // Keys noted by an earlier writing stay noted: they are still ours.
    std::vector<std::wstring> created;
    {
        Key old;
        if (old.Open(verb.verbKey))
            created = SplitKeys(old.Read(kCreatedValue));
    }
    for (const std::wstring& parent : ParentKeysOf(verb.verbKey))
        if (!Exists(parent))
            created.push_back(parent);
    Key key, command;
    return key.Create(verb.verbKey) && key.Write(nullptr, verb.text) &&
           key.Write(L"Icon", verb.icon) && key.Write(kCreatedValue, JoinKeys(created)) &&
           command.Create(verb.verbKey + L"\\command") && command.Write(nullptr, verb.command);
}

} // namespace

ContextMenuTexts CurrentContextMenuTexts() {
    return {LanguageText(kContextChecksumSlot, L"Checksum with Quillsum"),
            LanguageText(kContextScanSlot, L"Scan with Quillsum"),
            LanguageText(kContextVerifySlot, L"Verify with Quillsum")};
}

bool ContextMenuVerbsPresent(const std::wstring& programPath) {
    // Empty texts suffice, because only the command values are compared, ordinally and ignoring
    // case. One missing or different command gives false.
    for (const ContextMenuVerb& verb : ContextMenuVerbsFor(programPath, {})) {
        Key command;
        if (!command.Open(verb.verbKey + L"\\command") ||
            CompareStringOrdinal(command.Read(nullptr).c_str(), -1, verb.command.c_str(), -1,
                                 TRUE) != CSTR_EQUAL)
            return false;
    }
    return true;
}

bool WriteContextMenuVerbs(const std::wstring& programPath, const ContextMenuTexts& texts) {
    bool written = true;
    for (const ContextMenuVerb& verb : ContextMenuVerbsFor(programPath, texts))
        written = WriteVerb(verb) && written;
    return written;
}

void RemoveContextMenuVerbs() {
    // The verbs first, then what they created, deepest first: verbs share
    // keys above them ("SystemFileAssociations"), which one of them created.
    std::set<std::wstring> created;
    // The key paths do not depend on the program, so an empty path lists them all. The inner block
    // closes the key before it is deleted. The command key goes first, since RegDeleteKeyW does
    // not delete a key that has subkeys.
    for (const ContextMenuVerb& verb : ContextMenuVerbsFor(L"", {})) {
        {
            Key key;
            if (!key.Open(verb.verbKey))
                continue;
            for (const std::wstring& parent : SplitKeys(key.Read(kCreatedValue)))
                created.insert(parent);
        }
        RegDeleteKeyW(HKEY_CURRENT_USER, (kClasses + verb.verbKey + L"\\command").c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, (kClasses + verb.verbKey).c_str());
    }
    std::vector<std::wstring> parents(created.begin(), created.end());
    // Keys with more backslashes sort first, so "SystemFileAssociations\.md5" (one) comes before
    // "SystemFileAssociations" (none). Children are therefore gone before their parent is tested
    // for emptiness.
    std::sort(parents.begin(), parents.end(), [](const std::wstring& a, const std::wstring& b) {
        return std::count(a.begin(), a.end(), L'\\') > std::count(b.begin(), b.end(), L'\\');
    });
    for (const std::wstring& parent : parents) {
        bool empty;
        {
            Key key;
            empty = key.Open(parent) && key.Empty();
        }
        if (empty)
            RegDeleteKeyW(HKEY_CURRENT_USER, (kClasses + parent).c_str());
    }
}

void TForm1::ContextMenuBoxClick(TObject*) {
    const std::wstring program = ProgramPathForVerbs();
    if (ContextMenuBox->Checked())
        WriteContextMenuVerbs(program, CurrentContextMenuTexts());
    else
        RemoveContextMenuVerbs();
}

void TForm1::ApplyContextMenuTexts() {
    ContextMenuBox->SetCaption(
        LanguageText(kContextMenuBoxSlot, L"Add to the Explorer context menu"));
    if (ContextMenuBox->Checked())
        WriteContextMenuVerbs(ProgramPathForVerbs(), CurrentContextMenuTexts());
}

void TForm1::ShowContextMenuState() {
    // Another copy's verbs, or this one's from before it was moved, are not
    // this program's: the box shows them off unless key 11 keeps it on.
    if (!ContextMenuBox->Checked() && ContextMenuVerbsPresent(ProgramPathForVerbs()))
        ContextMenuBox->SetChecked(true);
}

std::wstring TForm1::ProgramPathForVerbs() {
    // Found once and kept in VerbProgram. GetModuleFileNameW returns the full buffer size when it
    // truncates, so the buffer doubles (260, 520, ...) until the count comes back smaller.
    if (VerbProgram.empty()) {
        std::wstring path(MAX_PATH, L'\0');
        for (;;) {
            const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
            if (n < path.size()) {
                path.resize(n);
                break;
            }
            path.resize(path.size() * 2);
        }
        VerbProgram = path;
    }
    return VerbProgram;
}
