// The system's text for an error code, as the report writer and Send To
// show it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/SystemMessage.h"

namespace {

// A known code must give non-empty text with no trailing CR, LF or space. E_ACCESSDENIED checks
// that a Win32 error wrapped in an HRESULT is found too; an unknown code must give an empty
// string.
TEST(SystemMessage, TheSystemsTextWithoutItsLineEndOrNothing) {
    struct Case {
        const char* what;
        uint32_t code;
        bool known;
    } cases[] = {
        {"a Win32 error", ERROR_FILE_NOT_FOUND, true},
        {"another", ERROR_ACCESS_DENIED, true},
        {"an HRESULT of a Win32 error", uint32_t(E_ACCESSDENIED), true},
        {"no such code", 0x2000FFFFu, false},
    };
    for (const Case& c : cases) {
        const std::wstring text = platform::SystemMessage(c.code);
        EXPECT_EQ(!text.empty(), c.known) << c.what;
        // Only a non-empty text has a last character to check.
        if (text.empty())
            continue;
        EXPECT_NE(text.back(), L'\n') << c.what;
        EXPECT_NE(text.back(), L'\r') << c.what;
        EXPECT_NE(text.back(), L' ') << c.what;
    }
}

} // namespace
