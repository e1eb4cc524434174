// The multi-line text box behind TMemo: a window class of our own that
// answers the platform edit control's messages and notifications, with both
// scroll bars. Appending at the end costs the appended text, a paint the
// visible lines; text is measured from a per-font table of advance widths.
#pragma once

#include "ui/Types.h"

namespace ui {

// The class name to superclass (registered on first use, global to the process).
const wchar_t* MemoBoxClass();

// Its private messages (MM_*) are in ui/PrivateMessages.h.

} // namespace ui
