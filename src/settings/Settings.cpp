// The settings store: Data\Options.ini beside the program, section "Options",
// keys "1" to "6". Loading copies the values into the Settings page's
// controls (whose handlers apply them); saving copies them back.
#include <windows.h>

#include <optional>
#include <string>

#include "app/Constants.h"
#include "app/Unit1.h"
#include "settings/SettingsBoolean.h"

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

} // namespace

void TForm1::LoadSettings() {
    const std::wstring file = SettingsPath();
    if (GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES)
        return;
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
        loadBox(L"6", CheckBox5);
    } catch (...) {
        // Applying a value failed (the shell link could not be made, say):
        // loading ends here without a word, as for an invalid value.
    }
}

void TForm1::SaveSettings() {
    const std::wstring file = SettingsPath();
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
    write(L"6", box(CheckBox5));
}
