#include <gtest/gtest.h>

#include "pages/PastedPath.h"

namespace {

TEST(PastedPath, QuotesAndBlanksAroundThePathGo) {
    struct Case {
        const wchar_t* typed;
        const wchar_t* path;
    } cases[] = {
        {L"C:\\data\\a.txt", L"C:\\data\\a.txt"},
        // As Explorer's "Copy as path" gives it, and with what came around it.
        {L"\"C:\\data\\a b.txt\"", L"C:\\data\\a b.txt"},
        {L"  \"C:\\data\\a b.txt\"\r\n", L"C:\\data\\a b.txt"},
        {L"\" C:\\data\\a.txt \"", L"C:\\data\\a.txt"},
        {L"C:\\data\\a.txt   ", L"C:\\data\\a.txt"},
        {L"\tC:\\data\\a.txt\u00A0", L"C:\\data\\a.txt"},
        {L"\\\\server\\share\\x.iso ", L"\\\\server\\share\\x.iso"},
        // Blanks inside a path are part of it.
        {L"C:\\my  files\\a .txt", L"C:\\my  files\\a .txt"},
        // A quote anywhere else: not one quoted path, left for the page to refuse.
        {L"\"\"C:\\a.txt\"\"", L"\"\"C:\\a.txt\"\""},
        {L"\"C:\\a.txt", L"\"C:\\a.txt"},
        {L"C:\\a.txt\"", L"C:\\a.txt\""},
        {L"\"C:\\a.txt\" \"C:\\b.txt\"", L"\"C:\\a.txt\" \"C:\\b.txt\""},
        {L"\"", L"\""},
        {L"\"\"", L""},
        {L"   ", L""},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PastedPath(c.typed), c.path) << "'" << c.typed << "'";
}

} // namespace
