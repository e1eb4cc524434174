/*
 * Wraps the system's colours, with only the low 24 colour bits kept, and its vertical scroll bar
 * width.
 */
#include "skin/win32/SystemInfoWin32.h"

#include <windows.h>

namespace skin {

Colour TWin32SystemInfo::SysColour(int index) const { return GetSysColor(index) & 0xFFFFFF; }

int TWin32SystemInfo::VScrollWidth() const { return GetSystemMetrics(SM_CXVSCROLL); }

} // namespace skin
