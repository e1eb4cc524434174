// What the frame rules need to know about a skinned window: its state and
// capabilities, as the form skin reads them from the window. No window
// handle here, so the rules run in tools and host tests as well.
#pragma once

#include <cstdint>
#include <functional>

namespace skin {

enum class BorderKind { Sizeable, Single, None, Dialog };
enum class ShowState { Normal, Maximized, Minimized };
enum class MdiRole { None, Frame, Child };

// Window capability bits.
enum : unsigned {
    kCapMaximizeBox = 1,
    kCapMinimizeBox = 2,
    kCapContextHelp = 4,
    kCapSystemMenu = 8,
    kCapKeepSystemMenuStyle = 16,
};

struct FrameWindow {
    int width = 0, height = 0;
    bool active = true;
    ShowState show = ShowState::Normal;
    unsigned capabilities = kCapMaximizeBox | kCapMinimizeBox | kCapSystemMenu;
    BorderKind border = BorderKind::Sizeable;
    bool dialogClass = false; // "#32770" or "TMessageForm"
    MdiRole mdi = MdiRole::None;
    bool rightToLeft = false;
    bool popup = false; // WS_POPUP
    // The display scale the frame is drawn at: the rules' own fixed
    // offsets are multiplied by it (the skin's come scaled).
    int dpi = 96;
    // Height of the skinned menu bar band, 0 without one.
    int menuBarHeight = 0;
    // An MDI frame whose active child (WM_MDIGETACTIVE) is maximized.
    bool mdiChildMaximized = false;
    // The button-visibility query for codes 1000..2000: (code, Action) ->
    // the window's answer; 1 or more shows the button. Unset answers 0.
    std::function<int(int code, int action)> visibilityQuery = {};

    bool Has(unsigned capability) const { return (capabilities & capability) != 0; }
    bool Maximized() const { return show == ShowState::Maximized; }
    bool Minimized() const { return show == ShowState::Minimized; }
};

// The same facts from the window's style words, so the Win32 side and the
// tests read them one way. Bit values are those of the Win32 headers.
BorderKind BorderKindOf(uint32_t style, uint32_t exStyle, bool dialogClass);
// `systemMenuHandle`: GetSystemMenu gave a menu. `keepSystemMenuStyle`: the
// platform rule for bit 16 (NT 5.0 with an application or top-level window).
unsigned CapabilitiesOf(uint32_t style, uint32_t exStyle, bool systemMenuHandle,
                        bool keepSystemMenuStyle);
// From WINDOWPLACEMENT.showCmd.
ShowState ShowStateOf(unsigned showCommand);

// Whether the platform's own system menu offers `command` (a SC_ value) to
// a window of this style and class style: Size only on a sizeable window
// in its normal state, Move unless maximized, Minimize and Maximize with
// their box and not already so, Restore only when minimized or maximized,
// Close unless the class has CS_NOCLOSE. `itemEnabled` is the item's own
// state, kept for Close and for commands the platform does not manage.
bool SystemCommandEnabled(unsigned command, uint32_t style, uint32_t classStyle, bool itemEnabled);

} // namespace skin
