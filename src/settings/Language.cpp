/*
 * Reads language files from the language folder beside the program and puts their texts on the
 * main form. ReadFileBytes hands a file's bytes to IniDocument::Parse. LoadLanguage copies section
 * "Language" keys lng<slot> into LanguageTexts for each slot that LanguageSlotsRead lists, and
 * ApplyLanguage then sets the captions from those texts. So a change of language always needs
 * LoadLanguage before ApplyLanguage, which is the order SelectLanguage keeps. LoadTranslators
 * scans the same folder once to fill cb with language names and Translators with credit lines.
 */
#include "settings/Language.h"

#include <array>
#include <windows.h>

#include <optional>

#include "app/Constants.h"
#include "app/Unit1.h"
#include "pages/Report.h"
#include "settings/LanguageIni.h"
#include "ui/Handles.h"

namespace {

std::wstring LanguageFolder() {
    return ApplicationFolder() + LanguageFolderName;
}

// The whole file, or nothing when it does not exist or cannot be read.
std::optional<std::string> ReadFileBytes(const std::wstring& path) {
    // Sharing write access lets a file that another program holds open for editing still be read.
    ui::FileHandle file(CreateFileW(ui::LongPath(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return std::nullopt;
    LARGE_INTEGER size;
    // A language file is a few kilobytes; anything huge is not one.
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > 16 * 1024 * 1024)
        return std::nullopt;
    // The 16 MiB cap above keeps the size within a DWORD for ReadFile. An empty file skips the
    // read and yields an empty string, not nothing, so it parses to a document with no sections.
    std::string bytes(size_t(size.QuadPart), '\0');
    DWORD got = 0;
    // A short read counts as failure, so a partly read file never gets parsed.
    if (!bytes.empty() &&
        (!ReadFile(file.get(), bytes.data(), DWORD(bytes.size()), &got, nullptr) ||
         got != bytes.size()))
        return std::nullopt;
    return bytes;
}

// Section and key names are ASCII; anything else cannot match a name in the file.
std::string NarrowName(const std::wstring& name) {
    std::string out;
    for (const wchar_t c : name)
        out.push_back(c < 0x80 ? char(c) : '?');
    return out;
}

bool EndsWithIni(const std::wstring& name) {
    // The size > 4 test rejects a bare ".ini". The comparison ignores case, so "Deutsch.INI"
    // counts.
    return name.size() > 4 &&
           CompareStringOrdinal(name.c_str() + name.size() - 4, 4, L".ini", 4, TRUE) == CSTR_EQUAL;
}

void SetMenuCaption(TMenuItem* item, const std::wstring& caption) {
    if (item)
        item->SetCaption(caption);
}

TMenuItem* MenuAt(TMainMenu* menu, int top) {
    // An index past the end gives nullptr, and SetMenuCaption then skips it, so a menu with fewer
    // items than the file describes is left alone rather than faulting.
    return menu && top < menu->Items().Count() ? menu->Items().Items(top) : nullptr;
}

TMenuItem* MenuAt(TMainMenu* menu, int top, int child) {
    TMenuItem* parent = MenuAt(menu, top);
    return parent && child < parent->Count() ? parent->Items(child) : nullptr;
}

} // namespace

bool ReadIniValue(const std::wstring& fileName, const std::wstring& section,
                  const std::wstring& key, std::wstring& result) {
    const std::optional<std::string> bytes = ReadFileBytes(fileName);
    if (!bytes)
        return false;
    const auto value = IniDocument::Parse(*bytes).Value(NarrowName(section), NarrowName(key));
    // When the file was read, true is returned even if the key is missing; result is then cleared
    // rather than kept.
    result = value ? DecodeUtf8Value(*value) : std::wstring();
    return true;
}

bool LoadLanguage(const std::wstring& fileName) {
    const std::optional<std::string> bytes = ReadFileBytes(LanguageFolder() + fileName);
    if (!bytes)
        return false;
    const IniDocument doc = IniDocument::Parse(*bytes);
    for (const int slot : LanguageSlotsRead()) {
        const auto value = doc.Value("Language", "lng" + std::to_string(slot));
        // A slot whose key is missing or not UTF-8 becomes empty, so no text from the previously
        // loaded language survives in a listed slot. LanguageTexts must hold index
        // kLastLanguageSlot (209).
        LanguageTexts[size_t(slot)] = value ? DecodeUtf8Value(*value) : std::wstring();
    }
    return true;
}

void ApplyLanguage(TForm1& f) {
    // Tab captions get a blank on each side, so slot text "Settings" shows as " Settings ".
    const auto tab = [](int slot) { return L" " + lng(slot) + L" "; };
    const auto tabCaptions = [&f] {
        return std::array<std::wstring, 6>{f.TabSheet1->Caption(), f.TabSheet4->Caption(),
                                           f.TabSheet2->Caption(), f.TabSheet3->Caption(),
                                           f.TabSheet6->Caption(), f.TabSheet5->Caption()};
    };
    // The captions are captured before the change so that the repaint below happens only when a
    // tab text actually differed, and only when the page control already has a window handle.
    const auto tabsBefore = tabCaptions();
    f.TabSheet1->SetCaption(tab(1));
    f.TabSheet4->SetCaption(tab(2));
    f.TabSheet2->SetCaption(tab(3));
    f.TabSheet3->SetCaption(tab(4));
    f.TabSheet6->SetCaption(tab(5));
    f.TabSheet5->SetCaption(tab(6));
    // Shorter captions shrink the tab strip; repaint it whole so no outline
    // of a wider tab stays behind.
    if (tabCaptions() != tabsBefore && f.PageControl1->HandleAllocated())
        InvalidateRect(f.PageControl1->Handle(), nullptr, TRUE);

    f.Label1->SetCaption(lng(7));
    f.BitBtn1->SetCaption(lng(9));
    f.Label4->SetCaption(lng(10));
    f.Label5->SetCaption(lng(11));
    f.Label15->SetCaption(lng(12));
    f.BitBtn13->SetCaption(lng(14));
    f.Label2->SetCaption(lng(40));
    f.Label3->SetCaption(lng(15));
    f.BitBtn4->SetCaption(lng(16));
    f.Label9->SetCaption(lng(17));
    f.Label10->SetCaption(lng(18));
    f.BitBtn7->SetCaption(lng(19));
    f.Label12->SetCaption(lng(22));
    f.Label13->SetCaption(lng(23));
    // BitBtn7 and BitBtn10 share slot 19.
    f.BitBtn10->SetCaption(lng(19));
    f.Label6->SetCaption(lng(24));
    f.CheckBox1->SetCaption(lng(25));
    f.Label7->SetCaption(lng(2) + L":");
    f.CheckBox2->SetCaption(lng(26));
    f.CheckBox3->SetCaption(lng(27));
    f.CheckBox4->SetCaption(lng(28));
    f.Label8->SetCaption(lng(29));
    f.BitBtn12->SetCaption(lng(41));
    f.BitBtn11->SetCaption(lng(42));
    f.CheckBox5->SetCaption(lng(107));
    // These slots come after the original list, so each call passes an English fallback text to
    // LanguageText.
    f.HashAlgorithmsLabel->SetCaption(LanguageText(kHashAlgorithmsSlot, L"Hash Algorithms:"));
    f.AlsoSha1Box->SetCaption(LanguageText(kAlsoSha1Slot, L"Also SHA-1"));
    f.AlsoSha256Box->SetCaption(LanguageText(kAlsoSha256Slot, L"Also SHA-256"));
    f.AlsoSha512Box->SetCaption(LanguageText(kAlsoSha512Slot, L"Also SHA-512"));
    f.AlsoCrc32Box->SetCaption(LanguageText(kAlsoCrc32Slot, L"Also CRC32"));
    f.AlsoBlake3Box->SetCaption(LanguageText(kAlsoBlake3Slot, L"Also BLAKE3"));
    f.ApplyLookTexts();
    f.ApplyContextMenuTexts();
    f.Sha1Label->SetCaption(DigestLineLabel(DigestAlgorithm::SHA1));
    f.Sha256Label->SetCaption(DigestLineLabel(DigestAlgorithm::SHA256));
    f.Sha512Label->SetCaption(DigestLineLabel(DigestAlgorithm::SHA512));
    f.Crc32Label->SetCaption(DigestLineLabel(DigestAlgorithm::CRC32));
    f.Blake3Label->SetCaption(DigestLineLabel(DigestAlgorithm::BLAKE3));

    // By position, as a language file describes the menu as it looks.
    const std::wstring maker = std::wstring(MakerName) + L" ";
    TMainMenu* menu = f.MainMenu1;
    SetMenuCaption(MenuAt(menu, 0), lng(108));
    // Positions (0,1), (0,2) and (2,1) are not set here, so their captions stay as they are.
    SetMenuCaption(MenuAt(menu, 0, 0), lng(109));
    SetMenuCaption(MenuAt(menu, 0, 3), lng(110));
    SetMenuCaption(MenuAt(menu, 1), lng(111));
    SetMenuCaption(MenuAt(menu, 1, 0), maker + lng(112));
    SetMenuCaption(MenuAt(menu, 1, 1), maker + lng(113));
    SetMenuCaption(MenuAt(menu, 1, 2), maker + lng(114));
    SetMenuCaption(MenuAt(menu, 2), lng(115));
    SetMenuCaption(MenuAt(menu, 2, 0), lng(116));
    SetMenuCaption(MenuAt(menu, 2, 2), lng(117));
    SetMenuCaption(MenuAt(menu, 3), lng(118));
}

void TForm1::LoadTranslators() {
    // The heading line is added before the search, so it is present even when the folder is
    // missing or holds no language files.
    Translators.push_back(L"\r\nTranslators");
    WIN32_FIND_DATAW found;
    ui::FindHandle search(
        FindFirstFileW(ui::LongPath(LanguageFolder() + L"*.ini").c_str(), &found));
    if (!search)
        return;
    do {
        const std::wstring fileName = found.cFileName;
        // "*.ini" also matches longer extensions through short names.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !EndsWithIni(fileName))
            continue;
        const std::wstring language = LanguageNameOf(fileName);
        cb->AddItem(language);
        std::wstring translator;
        // The return value is ignored because translator starts empty; an unreadable file or a
        // missing key simply adds no credit line.
        ReadIniValue(LanguageFolder() + fileName, L"Info", L"Translator", translator);
        if (!translator.empty())
            Translators.push_back(TranslatorCreditLine(language, translator));
    } while (FindNextFileW(search.get(), &found));
}

void TForm1::SelectLanguage(const std::wstring& language) {
    if (language.empty())
        return;
    // A failed load leaves the texts unchanged. The empty-text test on lng(1) then decides whether
    // anything is applied, so a file without slot 1 does not blank the form.
    LoadLanguage(language + L".ini");
    if (!lng(1).empty())
        ApplyLanguage(*this);
}

void TForm1::cbChange(TObject* /*Sender*/) {
    SelectLanguage(cb->Text());
}
