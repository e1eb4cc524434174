// Basic types shared by the framework: the root object, colours, events,
// message records and the framework's own notification numbers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

class TPropList;

class TObject {
public:
    TObject();
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject();
    virtual std::wstring ClassName() const { return L"TObject"; }
    // Properties readable and writable by name (see ui/Properties.h).
    virtual void GetProperties(TPropList&) {}
    // The list GetProperties fills, made on first use and kept: skins read
    // several properties per paint. Its entries read the live values.
    const TPropList& Properties();

private:
    std::unique_ptr<TPropList> properties_;
};

// 0x00BBGGRR; a value whose top byte is 0xFF names the system colour in its low byte.
using TColor = std::uint32_t;
inline constexpr TColor clSystemColor = 0xFF000000;
inline constexpr TColor clBtnFace = clSystemColor | COLOR_BTNFACE;
inline constexpr TColor clBtnText = clSystemColor | COLOR_BTNTEXT;
inline constexpr TColor clWindow = clSystemColor | COLOR_WINDOW;
inline constexpr TColor clWindowText = clSystemColor | COLOR_WINDOWTEXT;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clGreen = 0x008000;
COLORREF ColorToRGB(TColor c);

enum TCursor { crDefault, crHandPoint, crHourGlass };

using TNotifyEvent = std::function<void(TObject* Sender)>;

// One message as it passes a control's WindowProc chain.
struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};
using TWndMethod = std::function<void(TMessage&)>;

// What a handler that sits in front of a window's own handling decided about
// a message: the window's own handling gets it too, or the handler answered
// it (the result is in the message) and it goes no further.
enum class Route { PassOn, Handled };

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

// An error with a message meant for the user; what() gives it as UTF-8.
class Exception : public std::exception {
public:
    explicit Exception(std::wstring message);
    const std::wstring& Message() const { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    std::wstring message_;
    std::string utf8_;
};

namespace ui {
// Text of the runtime or the system: UTF-8, or in the ANSI code page when the
// bytes are no UTF-8.
std::wstring Utf8ToWide(const std::string& s);
} // namespace ui
