// The multi-line text box behind TMemo: a window class of our own that
// answers the platform edit control's messages and notifications, with both
// scroll bars. Appending at the end costs the appended text, a paint the
// visible lines; text is measured from a per-font table of advance widths.
#pragma once

#include "ui/Types.h"

namespace ui {

// The class name to superclass (registered on first use, global to the process).
const wchar_t* MemoBoxClass();

// Private messages of the box.
// wParam TRUE: changes leave the picture as it is (no invalidation) until
// MM_QUIET FALSE and a repaint; a box with the focus or the capture ignores it.
constexpr UINT MM_QUIET = WM_USER + 0x200;
// Applies a scroll-bar update that changes left pending (posted once).
constexpr UINT MM_SCROLLINFO = WM_USER + 0x201;
// lParam: text to add at the end (no undo). The user's selection stays where
// it is (a caret at the end moves on with it), and the view follows the end
// only when it showed the end: a running listing can be read and copied from.
constexpr UINT MM_APPEND = WM_USER + 0x202;

} // namespace ui
