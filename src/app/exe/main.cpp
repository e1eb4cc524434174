// Process entry: libraries from the system folder only, application, main
// window (FormCreate runs inside its creation), message loop; the hidden
// pages' windows and the hidden About window follow the first paint.
#include <windows.h>

#include <cstdlib>

#include "app/Constants.h"
#include "app/OneWindow.h"
#include "app/Unit1.h"
#include "app/uAbout.h"
#include "platform/LibrarySearch.h"
#include "platform/LocalText.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    platform::KeepLibrarySearchInSystemFolder();
    // The runtime's own split of the command line: quotes group a path with blanks.
    for (int i = 1; i < __argc; ++i)
        StartArguments.emplace_back(__wargv[i]);
    // Files for a window of this program that already runs go to it.
    if (HandToRunningWindow(StartArguments))
        return 0;
    // The framework's own texts (the text box's menu) in the chosen language.
    platform::SetTextProvider(&LanguageText);
    TApplication application;
    try {
        application.Initialize();
        application.SetTitle(ProductName);
        application.CreateForm(Form1);
        FinishStartAfterFirstPaint();
        application.Run();
    } catch (...) {
        application.HandleException();
    }
    return 0;
}
