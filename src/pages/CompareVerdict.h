// The verdict pictures of the compare pages, embedded as icon resources.
#pragma once

#include <windows.h>

enum class VerdictIcon { tick, cross };

// The icon resource's name; its pictures are 48 x 48 at 96 DPI.
const wchar_t* VerdictIconName(VerdictIcon which);

// A new 48 x 48 icon owned by the caller; nullptr when the resource is missing.
HICON LoadVerdictIcon(VerdictIcon which);
