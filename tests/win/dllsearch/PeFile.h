// What the tests read from a built program's file on disk: its header
// flags, the libraries of its import tables and its manifest.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct PeFacts {
    bool read = false;
    WORD characteristics = 0;              // IMAGE_FILE_...
    std::vector<std::string> imports;      // lower case, in table order
    std::vector<std::string> delayImports; // lower case
    std::string manifest;                  // resource 1 of RT_MANIFEST
};

PeFacts ReadPe(const std::wstring& path);

// A file's bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::wstring& path);

// A path of the build machine ("/work/...") as Wine sees it.
std::wstring HostPath(const char* unixPath);
