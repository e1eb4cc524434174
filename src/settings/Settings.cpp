// The settings store: Data\Options.ini beside the program, section "Options",
// keys "1" to "6", "7" for the look, "8" to "10" for the SHA family, "11"
// for the Explorer context menu, "12" and "13" for CRC32 and BLAKE3. Loading copies the values
// into the Settings page's controls (whose handlers apply them); saving
// copies them back.
#include <windows.h>

#include <optional>
#include <string>

#include "app/Constants.h"
#include "app/Unit1.h"
#include "platform/FileReplace.h"
#include "settings/SettingsBoolean.h"
#include "ui/Handles.h"

namespace {

constexpr wchar_t kSection[] = L"Options";

std::wstring SettingsPath() {
    return ApplicationFolder() + SettingsFileName;
}

// At most 2,047 characters of a value are seen; a missing key reads empty.
std::wstring ReadValue(const std::wstring& file, const wchar_t* key) {
    wchar_t buffer[2048] = {};
    GetPrivateProfileStringW(kSection, key, L"", buffer, 2048, file.c_str());
    return buffer;
}

std::string ReadBytes(const std::wstring& file) {
    ui::FileHandle h(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, 0, nullptr));
    std::string bytes;
    char piece[4096];
    DWORD got = 0;
    while (h && ReadFile(h.get(), piece, sizeof piece, &got, nullptr) && got > 0)
        bytes.append(piece, got);
    return bytes;
}

bool WriteBytes(const std::wstring& file, const std::string& bytes) {
    ui::FileHandle h(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return h && WriteFile(h.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// The profile functions write a file that starts with the UTF-16 byte-order
// mark in UTF-16, and any other in the ANSI code page, where a language name
// of other letters turns into question marks. So the file is made UTF-16
// before the first write: created with the mark alone, or, when an earlier
// version wrote it as ANSI text, rewritten whole in UTF-16.
void MakeUnicodeSettingsFile(const std::wstring& file) {
    static const std::string kMark = "\xFF\xFE";
    if (GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES) {
        WriteBytes(file, kMark);
        return;
    }
    const std::string bytes = ReadBytes(file);
    if (bytes.rfind(kMark, 0) == 0)
        return;
    std::wstring text;
    if (!bytes.empty()) {
        const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), nullptr, 0);
        text.resize(size_t(n));
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), text.data(), n);
    }
    std::string unicode = kMark;
    for (const wchar_t c : text) {
        unicode += char(c & 0xFF);
        unicode += char((c >> 8) & 0xFF);
    }
    // Written beside it and then moved over it, so a failure cannot leave
    // half a file; a failure leaves the file as it was.
    platform::ReplaceFileContent(file, unicode);
}

} // namespace

void TForm1::LoadSettings() {
    const std::wstring file = SettingsPath();
    if (GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES)
        return;
    // The look stands alone: a bad value elsewhere does not lose it.
    lookSetting_ = ReadValue(file, L"7");
    // A value that is no boolean ends the loading there, silently; boxes set
    // before it keep their new state. A box set from the file runs its click
    // handler when its state changes, so the setting takes effect now.
    auto loadBox = [&](const wchar_t* key, TCheckBox* box) {
        std::optional<bool> on = ParseSettingsBoolean(ReadValue(file, key));
        if (on)
            box->SetChecked(*on);
        return on.has_value();
    };
    try {
        if (!loadBox(L"1", CheckBox1) || !loadBox(L"2", CheckBox2) || !loadBox(L"3", CheckBox3) ||
            !loadBox(L"4", CheckBox4))
            return;
        std::wstring language = ReadValue(file, L"5");
        cb->SetText(language.empty() ? L"English" : language);
        if (!loadBox(L"6", CheckBox5))
            return;
        // Keys that older files lack: absent or not a boolean means off, and
        // each stands alone, so one bad value does not hide the others.
        loadBox(L"8", AlsoSha1Box);
        loadBox(L"9", AlsoSha256Box);
        loadBox(L"10", AlsoSha512Box);
        loadBox(L"11", ContextMenuBox);
        loadBox(L"12", AlsoCrc32Box);
        loadBox(L"13", AlsoBlake3Box);
    } catch (...) {
        // Applying a value failed (the shell link could not be made, say):
        // loading ends here without a word, as for an invalid value.
    }
}

void TForm1::SaveSettings() {
    const std::wstring file = SettingsPath();
    MakeUnicodeSettingsFile(file);
    auto write = [&](const wchar_t* key, const std::wstring& value) {
        return WritePrivateProfileStringW(kSection, key, value.c_str(), file.c_str()) != FALSE;
    };
    auto box = [](TCheckBox* b) { return std::wstring(SettingsBooleanText(b->Checked())); };
    // The first failed write (a read-only or missing Data folder) ends the
    // saving; what was written stays. An empty language is not stored, so the
    // previous choice survives.
    const std::wstring language = cb->Text();
    if (!write(L"1", box(CheckBox1)) || !write(L"2", box(CheckBox2)) ||
        !write(L"3", box(CheckBox3)) || !write(L"4", box(CheckBox4)))
        return;
    if (!language.empty() && !write(L"5", language))
        return;
    if (!write(L"6", box(CheckBox5)))
        return;
    // Written only while on: a file saved with these off stays byte for byte
    // what older versions wrote, and an absent key reads as off.
    auto optional = [&](const wchar_t* key, TCheckBox* b) {
        return b->Checked()
                   ? write(key, box(b))
                   : WritePrivateProfileStringW(kSection, key, nullptr, file.c_str()) != FALSE;
    };
    // The built-in look is the absent key, like the boxes above.
    const bool lookSaved =
        lookSetting_.empty()
            ? WritePrivateProfileStringW(kSection, L"7", nullptr, file.c_str()) != FALSE
            : write(L"7", lookSetting_);
    if (lookSaved && optional(L"8", AlsoSha1Box) && optional(L"9", AlsoSha256Box) &&
        optional(L"10", AlsoSha512Box) && optional(L"11", ContextMenuBox) &&
        optional(L"12", AlsoCrc32Box))
        optional(L"13", AlsoBlake3Box);
}
