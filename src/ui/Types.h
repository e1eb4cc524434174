// Basic types shared by the framework: the root object, colours, events,
// message records and the framework's own notification numbers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "ui/PrivateMessages.h"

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
