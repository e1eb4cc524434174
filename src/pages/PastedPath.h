// Paths as people paste them into a path box. Portable: no platform headers.
#pragma once

#include <string>
#include <string_view>

// The path a box's text names: blanks (spaces, tabs, line breaks) around it
// taken away, then one pair of double quotes around the whole (as the
// shell's "Copy as path" gives it) and the blanks inside that pair. A path
// of Windows never starts or ends with a blank that counts: the system drops
// trailing ones when it opens the file, so keeping them would only show in
// the results. Text with a quote anywhere else stays as it is.
std::wstring PastedPath(std::wstring_view text);
