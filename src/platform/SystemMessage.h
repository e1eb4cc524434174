// The system's own text for an error code.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The system's message for the error code (a Win32 error or an HRESULT),
// without the line break and blanks it ends with; empty when the system
// has none.
std::wstring SystemMessage(uint32_t code);

} // namespace platform
