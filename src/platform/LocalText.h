// Texts that the lower layers show the user (the text box's menu, the
// message of an action that cannot be done), in the program's language:
// the application sets the provider that knows the language files; until
// then, and for a text the language leaves out, the English one is shown.
#pragma once

#include <string>
#include <string_view>

// The slots of the texts the lower layers ask for. The numbers are the
// language files' (lng130 ...), reserved among the program's slots
// (settings/LanguageSlots.h), so a language file translates them as any
// other text.
inline constexpr int kSlotBoxUndo = 130;
inline constexpr int kSlotBoxCut = 131;
inline constexpr int kSlotBoxCopy = 132;
inline constexpr int kSlotBoxPaste = 133;
inline constexpr int kSlotBoxDelete = 134;
inline constexpr int kSlotBoxSelectAll = 135;
inline constexpr int kSlotLibraryMissing = 136;

namespace platform {

// Gives the text of a language slot, or the English one when the language
// has none.
using TextProvider = std::wstring (*)(int slot, std::wstring_view english);

void SetTextProvider(TextProvider provider);
std::wstring LocalText(int slot, std::wstring_view english);

} // namespace platform
