#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include "ui/Application.h"

int main(int argc, char** argv) {
    InitCommonControls();
    TApplication application;
    application.Initialize();
    application.UseCom(); // the program has COM from its first paint on
    application.SetTitle(L"Quillsum");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
