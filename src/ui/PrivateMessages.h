// Every private window message of the program in one table: the
// framework's notifications (CM_*), the messages a parent reflects to a
// child (CN_*), the text box's own (MM_*) and the skin engine's (WM_SKIN_*).
// The numbers are fixed: other programs and the skins' controls send them.
// Two pairs share a number on purpose, see the asserts below; every other
// number differs from every other one.
#pragma once

#include <windows.h>

#include <algorithm>
#include <array>

// Framework notifications, sent to a control's WindowProc (Perform).
inline constexpr UINT CM_BASE = 0xB000;
inline constexpr UINT CM_DIALOGKEY = 0xB005;      // wParam virtual key; result 1 = used
inline constexpr UINT CM_DIALOGCHAR = 0xB006;     // wParam character; result 1 = used
inline constexpr UINT CM_FOCUSCHANGED = 0xB007;   // lParam the control now focused
inline constexpr UINT CM_VISIBLECHANGED = 0xB00B; // wParam new state
inline constexpr UINT CM_ENABLEDCHANGED = 0xB00C;
inline constexpr UINT CM_TEXTCHANGED = 0xB012;
inline constexpr UINT CM_MOUSEENTER = 0xB013;
inline constexpr UINT CM_MOUSELEAVE = 0xB014;
inline constexpr UINT CM_MENUCHANGED = 0xB015;
inline constexpr UINT CM_RECREATEWND = 0xB033;
// Sent to the form when windows that waited (WindowOnDemand) have been made;
// lParam the control whose window tree it is.
inline constexpr UINT CM_WINDOWSCREATED = 0xB050;
// Messages a parent reflects to the child control they concern.
inline constexpr UINT CN_BASE = 0xBC00;
inline constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND; // 0xBD11
inline constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;   // 0xBC4E
inline constexpr UINT CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
inline constexpr UINT CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX;
inline constexpr UINT CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;
inline constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;

namespace ui {
// The text box (MemoBox.h).
// wParam TRUE: changes leave the picture as it is (no invalidation) until
// MM_QUIET FALSE and a repaint; a box with the focus or the capture ignores it.
inline constexpr UINT MM_QUIET = WM_USER + 0x200;
// Applies a scroll-bar update that changes left pending (posted once).
inline constexpr UINT MM_SCROLLINFO = WM_USER + 0x201;
// lParam: text to add at the end (no undo). The user's selection stays where
// it is (a caret at the end moves on with it), and the view follows the end
// only when it showed the end: a running listing can be read and copied from.
inline constexpr UINT MM_APPEND = WM_USER + 0x202;
} // namespace ui

namespace skin {
// The lParam that marks the skin engine's messages where a number is shared
// or may come from elsewhere. Never a pointer: the first 64 KiB of an
// address space are never mapped.
inline constexpr LPARAM kSkinSignature = 0x41A2;
// The post-skin message's lParam.
inline constexpr LPARAM kPostSkinSignature = 1000;

// To a form (through the form hook): run Re-apply.
inline constexpr UINT WM_SKIN_REAPPLY = 0x3401;
// To the window: repaint the whole frame now.
inline constexpr UINT WM_SKIN_FRAMEREPAINT = 0x3502;
// Manager to the window, wParam 0, lParam kPostSkinSignature: perform the skinning.
inline constexpr UINT WM_SKIN_POSTSKIN = 0x3503;
// To a control skin: wParam > 0 on, otherwise off.
inline constexpr UINT WM_SKIN_SWITCH = 0x3506;
// A closable tab to the form: may the tab close? (wParam the tabs, lParam the index)
inline constexpr UINT WM_SKIN_TABCLOSE = 0x3507;
// Posted by the frame to its window: an application-defined caption button (wParam its Action).
inline constexpr UINT WM_SKIN_BUTTONACTION = 0x3514;
// Sent by the frame to its window: show the button? (wParam Visibility, lParam Action)
inline constexpr UINT WM_SKIN_BUTTONVISIBLE = 0x3515;
// To the MDI client: the maximized child in wParam changed its caption.
inline constexpr UINT WM_SKIN_MDICAPTION = 0x3516;
// Posted to the form: re-skin the scroll bar of the control whose window is wParam.
inline constexpr UINT WM_SKIN_SCROLLRESKIN = 0x3517;
// To the window: open the menu bar item under the screen point in lParam.
inline constexpr UINT WM_SKIN_MENUOPEN = 0x3518;
// "Are you skinned?": answered with 1 by form skins and popup records
// (WM_SKIN_QUERY) and by control skins (WM_SKIN_CTLQUERY). One message
// under two names: a sender asks whether any skin sits on the window, and
// a form skin also posts itself WM_SKIN_AFTERSKIN.
inline constexpr UINT WM_SKIN_QUERY = 0x3523;
inline constexpr UINT WM_SKIN_CTLQUERY = 0x3523;
// To a control, wParam a DC, lParam kSkinSignature: paint yourself into it.
inline constexpr UINT WM_SKIN_PRINTSELF = 0xBC4A;
// To a form (form hook), lParam kSkinSignature: paint the frame into wParam's DC.
inline constexpr UINT WM_SKIN_FRAMEPAINT = 0xBC4B;
// To a form (form hook): kSkinSignature back when lParam is kSkinSignature.
inline constexpr UINT WM_SKIN_PROBE = 0xBC4D;
// Sent by the frame to its window, wParam 0, lParam kSkinSignature: the
// skinning is complete. Its number is CN_NOTIFY's, and a control that
// handles reflected notifications tells the two apart by lParam
// (IsAfterSkin): a reflected WM_NOTIFY carries a pointer to its NMHDR.
inline constexpr UINT WM_SKIN_AFTERSKIN = 0xBC4E;
// A WM_COMMAND reflected to the control, as the control skins name it.
inline constexpr UINT CM_REFLECTCOMMAND = CN_COMMAND;

inline constexpr bool IsAfterSkin(UINT msg, LPARAM lParam) {
    return msg == WM_SKIN_AFTERSKIN && lParam == kSkinSignature;
}
} // namespace skin

namespace ui::detail {
template <size_t N> constexpr bool AllDiffer(std::array<UINT, N> numbers) {
    std::sort(numbers.begin(), numbers.end());
    return std::adjacent_find(numbers.begin(), numbers.end()) == numbers.end();
}
} // namespace ui::detail

// The numbers that share on purpose.
static_assert(skin::WM_SKIN_QUERY == skin::WM_SKIN_CTLQUERY, "one skinned-query message");
static_assert(skin::WM_SKIN_AFTERSKIN == CN_NOTIFY, "fixed number; receivers check the signature");
static_assert(skin::CM_REFLECTCOMMAND == CN_COMMAND);
// Everything else differs (each shared number listed once).
static_assert(ui::detail::AllDiffer(std::array<UINT, 34>{
    CM_DIALOGKEY, CM_DIALOGCHAR, CM_FOCUSCHANGED, CM_VISIBLECHANGED, CM_ENABLEDCHANGED,
    CM_TEXTCHANGED, CM_MOUSEENTER, CM_MOUSELEAVE, CM_MENUCHANGED, CM_RECREATEWND,
    CM_WINDOWSCREATED, CN_COMMAND, CN_NOTIFY, CN_CTLCOLOREDIT, CN_CTLCOLORLISTBOX, CN_CTLCOLORBTN,
    CN_CTLCOLORSTATIC, ui::MM_QUIET, ui::MM_SCROLLINFO, ui::MM_APPEND, skin::WM_SKIN_REAPPLY,
    skin::WM_SKIN_FRAMEREPAINT, skin::WM_SKIN_POSTSKIN, skin::WM_SKIN_SWITCH,
    skin::WM_SKIN_TABCLOSE, skin::WM_SKIN_BUTTONACTION, skin::WM_SKIN_BUTTONVISIBLE,
    skin::WM_SKIN_MDICAPTION, skin::WM_SKIN_SCROLLRESKIN, skin::WM_SKIN_MENUOPEN,
    skin::WM_SKIN_QUERY, skin::WM_SKIN_PRINTSELF, skin::WM_SKIN_FRAMEPAINT, skin::WM_SKIN_PROBE}));
// None falls among the system's own messages.
static_assert(skin::WM_SKIN_REAPPLY >= WM_USER && CM_BASE >= WM_USER && ui::MM_QUIET >= WM_USER);
