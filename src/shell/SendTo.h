// The two shell options of the Settings page's "General" group: the Send To
// shortcut and keeping the main window above the others.
#pragma once

#include <windows.h>

#include <string>

// The shell's folder number of the user's SendTo folder.
inline constexpr int SendToFolder = 9; // CSIDL_SENDTO

// "<special folder>\Quillsum.lnk"; empty when the folder has no path.
std::wstring SendToShortcutPath(int specialFolder);

// Writes the shortcut to the running executable (working directory: its
// folder) into the special folder, replacing one that exists. Throws
// Exception when the shell-link object cannot be created.
void CreateSendToShortcut(int specialFolder);

// Deletes the shortcut when it exists; failures are ignored.
void RemoveSendToShortcut(int specialFolder);

void SetStayOnTop(HWND window, bool on);
