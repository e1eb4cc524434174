// Helpers shared by the Win32 test programs (library win_test_support).
//
//   TempDir dir;                   a fresh folder under %TEMP% (TempDir.h)
//   DialogAnswerer boxes;          answers and records the dialogs the code
//   boxes.Stop()[0].text           under test shows (DialogAnswerer.h)
//   MainWindow()                   the program's main window, made once
//                                  (MainWindow.h)
//   PumpMessages()                 handles every queued message of the thread
//   MessageLog, CaptureWindow      message sequences and window pixels for
//                                  the painters (MessageLog.h, WindowCapture.h)
//
// Linking win_test_support also gives the program its main() unless it has
// its own: common controls, an application object titled "Quillsum",
// GoogleTest.
#pragma once

#include <windows.h>

#include "DialogAnswerer.h"
#include "TempDir.h"

namespace testsupport {

void PumpMessages();

} // namespace testsupport
