/*
 * Creates the application and its main form on the first call only, then hands back the same form,
 * so every test in one program shares one window.
 */
#include "MainWindow.h"

#include "DialogAnswerer.h"

namespace testsupport {

TForm1& MainWindow() {
    if (!Application) {
        new TApplication();
        Application->Initialize();
        Application->SetTitle(L"Quillsum");
    }
    if (!Form1) {
        DialogAnswerer startupMessages;
        Application->CreateForm(Form1);
        Form1->Halt = [] {};
        Form1->Show();
        Application->ProcessMessages();
        // As the program does right after its first paint.
        Application->UseCom();
        Form1->CreateWaitingWindows();
        Application->ProcessMessages();
    }
    return *Form1;
}

} // namespace testsupport
