// Where a caret may stand in a line of UTF-16 text: never inside a
// surrogate pair, nor inside a character made of a base and the marks that
// follow it (accents, vowel signs, points), a sequence joined by a zero-width
// joiner or a virama, or an emoji with its modifier. A close subset of the
// platform's grapheme clusters, from a table: no <windows.h>. Portable.
#pragma once

#include <cstddef>
#include <string_view>

namespace ui {

// The character belongs to the cluster before it.
bool ExtendsCluster(char32_t c);

// A caret may stand before line[col]; always at 0 and at the end.
bool IsClusterStop(std::wstring_view line, size_t col);
// The stop at or before col, and the one after col.
size_t ClusterStart(std::wstring_view line, size_t col);
size_t NextClusterStop(std::wstring_view line, size_t col);
// The start of the character (code point) before col: what Backspace removes.
size_t PreviousCodePoint(std::wstring_view line, size_t col);

// No character of the line needs more than advance widths to be drawn and
// measured: no marks, joiners, right-to-left or complex scripts.
bool IsPlainLine(std::wstring_view line);

} // namespace ui
