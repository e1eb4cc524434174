// Shared by the skin tests: waiting while pumping, screen captures, the
// stored skin, and the main window's fixture with the skin on.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "skin/data/Bitmap.h"
#include "skin/win32/DibBridge.h"
#include "skin/win32/WinSkinData.h"

namespace skin {
class TWinSysButton;
}

namespace skintest {

// Pumps messages until `done` holds or `ms` have passed; true when it held.
bool WaitFor(const std::function<bool()>& done, int ms = 3000);
// Pumps messages for `ms` milliseconds.
void PumpFor(int ms);

// What is on the screen over a window (non-client area included).
skin::Bitmap CaptureWindow(HWND wnd);

bool Skinned(HWND wnd);

// The visible caption button of the window's form skin with this Action, or none.
skin::TWinSysButton* ButtonWithAction(HWND wnd, int action);
// The screen point at the middle of a rectangle in window coordinates, as
// a mouse message's lParam.
LPARAM ScreenPointOf(HWND wnd, const RECT& r);

// Caption pixels outside the title text and the visible caption buttons that
// differ from `top` nine-sliced to the window's width, in picture frame
// `frame` (1 active, 2 inactive); -1 when the window has no form skin.
int CaptionMismatches(HWND wnd, const skin::TDataSkinBorder& top, int frame);

// An active skin component with the main window's stored values, reading
// `stream` (its Loaded() still to be called).
skin::TSkinData* MakeSkinData(TComponent* owner, skin::TSkinFormType type,
                              const std::vector<uint8_t>& stream);

// The program's stored skin as the resource holds it, and an unpacked,
// edited and repacked copy of it (description lines replaced by key).
std::vector<uint8_t> StoredSkinImage();
std::vector<uint8_t>
SkinWithDescription(const std::vector<std::pair<std::string, std::string>>& keys);
std::wstring WriteTempFile(const std::wstring& name, const std::vector<uint8_t>& bytes);

// Counts the BitBlt calls whose destination is a given window's device
// context, with their destination rectangles.
class BitBltCounter {
  public:
    explicit BitBltCounter(HWND wnd);
    ~BitBltCounter();
    std::vector<RECT> Calls() const;

  private:
    HWND wnd_;
};

} // namespace skintest
