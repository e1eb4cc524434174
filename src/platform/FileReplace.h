// Replacing a file's content whole, so that neither a failure nor a crash
// leaves half a file, and no other file is touched.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace platform {

// Makes the file hold exactly these bytes: they are written to a newly made
// file of a name of its own in the same folder, flushed to the disk, and
// moved over the target with write-through. 0 when done, else the system's
// error code; a failure leaves the target as it was and removes the
// temporary file.
DWORD ReplaceFileContent(const std::wstring& path, std::string_view bytes);

} // namespace platform
