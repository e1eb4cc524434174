// Program-wide constants.
#pragma once

// Joined with ProductVersion and a space, this forms the main window's caption in FormCreate.
inline constexpr wchar_t ProductName[] = L"Quillsum";
inline constexpr wchar_t ProductVersion[] = L"2.7.0.0";
// With a trailing space added, this begins each of the three Resources menu captions that
// CreateMenu builds.
inline constexpr wchar_t MakerName[] = L"Velmora";
// Shown in the status bar.
inline constexpr wchar_t MakerNotice[] = L"Freeware by Velmora";

// Relative to ApplicationFolder().
inline constexpr wchar_t SettingsFileName[] = L"Data\\Options.ini";
// FormCreate creates this folder under ApplicationFolder() before the settings are loaded.
inline constexpr wchar_t DataFolderName[] = L"Data\\";
inline constexpr wchar_t LanguageFolderName[] = L"Langs\\";
inline constexpr wchar_t ReadmeFileName[] = L"Readme.txt";
inline constexpr wchar_t HelpFileName[] = L"Help.rtf";
inline constexpr wchar_t EulaFileName[] = L"Eula.rtf";

// Also shown, after a leading space, as the text of the main window's link label.
inline constexpr wchar_t HomePageUrl[] = L"https://www.velmora.example/";
inline constexpr wchar_t ProductsPageUrl[] = L"https://www.velmora.example/products/";
inline constexpr wchar_t ServicesPageUrl[] = L"https://www.velmora.example/services/";
inline constexpr wchar_t ForumUrl[] = L"https://forum.velmora.example/";
inline constexpr wchar_t UpdateInfoUrl[] =
    L"http://download.velmora.example/updates/quillsum/version.ini";
inline constexpr wchar_t UpdateAgentName[] = L"Velmora Update Check";

// Name of the Send To shortcut (Quillsum.lnk); kept apart from ProductName.
inline constexpr wchar_t ShortcutName[] = L"Quillsum";
