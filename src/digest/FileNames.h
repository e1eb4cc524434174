// What a name given for a file to digest refers to, judged by its form
// alone, before anything is opened. Only disk files are digested: a device
// opens like a file but may never answer a read (a pipe, a console, a
// serial port). Portable: no platform headers.
#pragma once

#include <cstdint>
#include <string_view>

// Disk: an ordinary name, absolute, relative or UNC, also behind \\?\ as
// "\\?\X:\..." or "\\?\UNC\...". Device: the device namespaces ("\\.\",
// "\\?\GLOBALROOT", "\??\") or a reserved device name (CON, CONIN$, NUL,
// AUX, PRN, COMn, LPTn; with or without an extension). DriveRelative:
// "D:file", relative to a current folder of that drive. Stream:
// "name:stream", a named stream of a file.
enum class FileNameForm : uint8_t { Disk, Device, DriveRelative, Stream };

FileNameForm ClassifyFileName(std::wstring_view name);

inline bool IsDiskFileName(std::wstring_view name) {
    return ClassifyFileName(name) == FileNameForm::Disk;
}
