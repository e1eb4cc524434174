// Texts that the lower layers show the user (the text box's menu, the
// message of an action that cannot be done), in the program's language:
// the application sets the provider that knows the language files; until
// then, and for a text the language leaves out, the English one is shown.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Gives the text of a language slot (settings/LanguageSlots.h), or the
// English one when the language has none.
using TextProvider = std::wstring (*)(int slot, std::wstring_view english);

void SetTextProvider(TextProvider provider);
std::wstring LocalText(int slot, std::wstring_view english);

} // namespace platform
