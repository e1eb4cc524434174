// The Explorer context menu per user (Settings page): verbs under
// HKCU\Software\Classes, no shell extension and no administrator rights.
#pragma once

#include <string>

#include "shell/ContextMenuVerbs.h"

// True when every verb is there and its command starts this program.
bool ContextMenuVerbsPresent(const std::wstring& programPath);

// Writes the verbs (or rewrites them: another path after the program was
// moved, another language). Keys created on the way are noted beside each
// verb. False when a key or value could not be written.
bool WriteContextMenuVerbs(const std::wstring& programPath, const ContextMenuTexts& texts);

// Removes every verb of ours, whatever program it names, and the keys above
// them that writing created, once they hold nothing else.
void RemoveContextMenuVerbs();

// The texts in the current language.
ContextMenuTexts CurrentContextMenuTexts();
