// Where the program's libraries come from: the system folder only.
//
// A program started from a download folder must not run a DLL that happens
// to lie beside it under the name of a system library. The import table
// names only libraries the system always takes from its own folder; the
// others are loaded on first use through LoadSystemLibrary.
#pragma once

#include <windows.h>

namespace platform {

// Makes every later load of a library named without a path search the
// system folder only (SetDefaultDllDirectories, bound at run time: Windows 7
// without its update lacks it; there the current folder at least leaves the
// search). Called first thing at start, before any other library is loaded.
void KeepLibrarySearchInSystemFolder();

// LoadLibraryExW's shape, so that tests can stand in for the system.
using LibraryLoader = HMODULE(WINAPI*)(LPCWSTR name, HANDLE file, DWORD flags);

// Loads a library from the system folder, never one of the same name
// elsewhere: with LOAD_LIBRARY_SEARCH_SYSTEM32, or by its full path in the
// system folder where that flag is refused. Null on failure, with the last
// error set.
HMODULE LoadSystemLibrary(const wchar_t* name, LibraryLoader load = LoadLibraryExW);

} // namespace platform
