// Language files in Langs\ beside the executable: the list of languages, the
// translator credits, loading one file into LanguageTexts and putting its
// texts on the main window. TForm1::LoadTranslators, SelectLanguage and
// cbChange are defined in Language.cpp.
#pragma once

#include <string>

class TForm1;

// Reads one value of an INI file, decoded from UTF-8. When the file exists,
// result becomes the value (empty when the key is missing or the value is not
// UTF-8) and true is returned; otherwise result is left as it was.
bool ReadIniValue(const std::wstring& fileName, const std::wstring& section,
                  const std::wstring& key, std::wstring& result);

// Loads Langs\<fileName> into LanguageTexts. A missing or unreadable file
// leaves the texts as they were and returns false.
bool LoadLanguage(const std::wstring& fileName);

// Puts LanguageTexts on the captions, tabs and menu items of the form; every
// caption is set, even to an empty text.
void ApplyLanguage(TForm1& form);
