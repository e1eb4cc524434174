/*
 * Turns a window's style word, extended style, class style and show command into the facts the
 * frame rules read: a border kind, capability bits, a show state, and whether a system command is
 * enabled. None of these functions touches a window, so the Win32 side and host tests get the same
 * answer from the same style words.
 */
#include "skin/rules/FrameWindow.h"

namespace skin {

namespace {
constexpr uint32_t kWsCaption = 0x00C00000;
constexpr uint32_t kWsThickFrame = 0x00040000;
constexpr uint32_t kWsSysMenu = 0x00080000;
constexpr uint32_t kWsMinimizeBox = 0x00020000;
constexpr uint32_t kWsMaximizeBox = 0x00010000;
constexpr uint32_t kDsModalFrame = 0x80; // the style bit that marks a dialog frame
constexpr uint32_t kWsExDlgModalFrame = 0x1;
constexpr uint32_t kWsExContextHelp = 0x400;
constexpr uint32_t kWsMinimize = 0x20000000;
constexpr uint32_t kWsMaximize = 0x01000000;
constexpr uint32_t kCsNoClose = 0x200;
} // namespace

bool SystemCommandEnabled(unsigned command, uint32_t style, uint32_t classStyle, bool itemEnabled) {
    const bool minimized = (style & kWsMinimize) != 0, maximized = (style & kWsMaximize) != 0;
    // The low four bits of the command are dropped before matching, so 0xF012 is handled like
    // 0xF010.
    switch (command & 0xFFF0) {
    case 0xF000: // SC_SIZE
        // Size needs a thick frame and the normal state: a maximized or minimized window never
        // offers it.
        return (style & kWsThickFrame) && !minimized && !maximized;
    case 0xF010: // SC_MOVE
        return !maximized;
    case 0xF020: // SC_MINIMIZE
        return (style & kWsMinimizeBox) && !minimized;
    case 0xF030: // SC_MAXIMIZE
        return (style & kWsMaximizeBox) && !maximized;
    case 0xF120: // SC_RESTORE
        return minimized || maximized;
    case 0xF060: // SC_CLOSE
        return itemEnabled && !(classStyle & kCsNoClose);
    default:
        // Commands not listed above keep the item's own enabled state.
        return itemEnabled;
    }
}

BorderKind BorderKindOf(uint32_t style, uint32_t exStyle, bool dialogClass) {
    // Every bit of kWsCaption must be set; a style with only part of them counts as having no
    // border.
    if ((style & kWsCaption) != kWsCaption)
        return BorderKind::None;
    // The dialog checks come before the thick-frame test, so a sizeable dialog still gets the
    // dialog border.
    if (dialogClass || (style & kDsModalFrame) || (exStyle & kWsExDlgModalFrame))
        return BorderKind::Dialog;
    return (style & kWsThickFrame) ? BorderKind::Sizeable : BorderKind::Single;
}

unsigned CapabilitiesOf(uint32_t style, uint32_t exStyle, bool systemMenuHandle,
                        bool keepSystemMenuStyle) {
    unsigned caps = 0;
    if (style & kWsMaximizeBox)
        caps |= kCapMaximizeBox;
    if (style & kWsMinimizeBox)
        caps |= kCapMinimizeBox;
    if (exStyle & kWsExContextHelp)
        caps |= kCapContextHelp;
    // Either the style bit or a menu from GetSystemMenu is enough for the system-menu capability.
    if ((style & kWsSysMenu) || systemMenuHandle)
        caps |= kCapSystemMenu;
    if (keepSystemMenuStyle)
        caps |= kCapKeepSystemMenuStyle;
    return caps;
}

// Show command 3 gives Maximized and 2, 6 or 7 give Minimized; any other value, 1 included, counts
// as Normal.
ShowState ShowStateOf(unsigned showCommand) {
    switch (showCommand) {
    case 3:
        return ShowState::Maximized;
    case 2:
    case 6:
    case 7:
        return ShowState::Minimized;
    default:
        return ShowState::Normal;
    }
}

} // namespace skin
