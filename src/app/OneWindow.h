// One window per program and session: a start with files while the program
// already runs hands its arguments to the running window and ends.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Called before the application starts. With arguments, and with a window
// of this program (same path) running in this session, hands them over to
// it (WM_COPYDATA, the window allowed to come to the front) and returns
// true: this start then ends. Otherwise, and whenever the hand-over fails,
// returns false, and this start opens its own window; it becomes the window
// later starts hand over to unless another one already is. A start that is
// still creating its window is waited for.
bool HandToRunningWindow(const std::vector<std::wstring>& arguments);

// The window later starts hand over to, once it can take their files;
// nothing unless HandToRunningWindow made this start the one.
void PublishMainWindow(HWND window);
// The window goes: later starts open their own again.
void WithdrawMainWindow();

// The arguments of a WM_COPYDATA message, if it is a hand-over.
bool ReadHandOver(LPARAM copyData, std::vector<std::wstring>& arguments);

// The session's named objects of the program at this path.
std::wstring OneWindowObjectName(const std::wstring& programPath, const wchar_t* what);
