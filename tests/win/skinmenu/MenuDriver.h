// Drives menus in-process. Their loops are modal, so the steps of a test run
// one after another from a thread timer, which every loop (the program's,
// the platform menu's, the bar's keyboard mode) dispatches:
//
//   MenuDriver drive({
//       [&] { Press(item); },            the click opens the popup
//       [&] { seen = OpenPopup(); },     looks while it is open
//       [&] { Key(VK_ESCAPE); },
//   });
//   ASSERT_TRUE(drive.Run());            pumps until every step ran
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <vector>

namespace menutest {

class MenuDriver {
  public:
    using Step = std::function<void()>;
    // `cleanup` runs on each tick after the last step until nothing is open.
    explicit MenuDriver(std::vector<Step> steps, Step cleanup = {}, UINT intervalMs = 200);
    ~MenuDriver();
    MenuDriver(const MenuDriver&) = delete;
    MenuDriver& operator=(const MenuDriver&) = delete;
    // Pumps the application's messages until every step ran and no menu is
    // open any more; a menu left open after the last step is closed. False
    // when that took longer than `timeoutMs`.
    bool Run(DWORD timeoutMs = 10000);

  private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    std::vector<Step> steps_;
    Step cleanup_;
    size_t next_ = 0;
    UINT_PTR timer_ = 0;
};

// The visible popup menu window of this thread, or nullptr.
HWND OpenPopup();
// A key pressed and released, posted as the keyboard would queue it.
void Key(UINT vk);
// Keys pressed in order and released in reverse, through the system's input
// queue, so the key state seen by the handlers is the real one.
void Chord(std::initializer_list<WORD> keys);
// One key pressed or released through the system's input queue.
void Input(WORD key, bool down);

} // namespace menutest
