// The test program starts as the program does: the library search limited
// to the system folder before anything else. A child started by a test to
// show that a search by name does find the planted libraries skips that.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include "PlantedChild.h"
#include "platform/LibrarySearch.h"
#include "ui/Application.h"

int main(int argc, char** argv) {
    if (PlantedChildMode() != L"search-by-name")
        platform::KeepLibrarySearchInSystemFolder();
    InitCommonControls();
    TApplication application;
    application.Initialize();
    application.SetTitle(L"Quillsum");
    application.UseCom(); // the program has COM from its first paint on
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
