// Documents beside the program and the maker's web pages, opened by the shell.
#pragma once

#include <functional>
#include <string>

// Hands a path or address to the shell with the verb "open", shown normally;
// the outcome is not checked. Tests replace it to see what would be opened.
extern std::function<void(const std::wstring& target)> ShellOpen;

// Opens ApplicationFolder() + fileName when that file exists; otherwise
// nothing happens and nothing is said.
void OpenDocument(const std::wstring& fileName);
