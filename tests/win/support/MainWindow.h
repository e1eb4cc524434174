// The program's application object and main window, made once per test
// program and shown, with the windows of every page made as the program
// makes them right after its first paint. No language file is loaded: tests set the texts they
// read. Message boxes shown while the window is made (the test program's
// own arguments reach FormCreate) are answered.
#pragma once

#include "app/Unit1.h"

namespace testsupport {

TForm1& MainWindow();

} // namespace testsupport
