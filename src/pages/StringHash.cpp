// The String Hash page: the digest of the typed text.
#include <windows.h>

#include "app/Unit1.h"
#include "digest/MD5File.h"
#include "pages/Report.h"

void TForm1::BitBtn4Click(TObject* /*Sender*/) {
    Edit2->SetText(L"");
    const std::wstring text = Edit3->Text();
    if (text.empty()) {
        ShowErrorMessage(lng(33), MB_ICONSTOP);
        return;
    }
    try {
        Edit2->SetText(MD5ToHexW(MD5OfText(text)));
    } catch (...) {
        // The box stays empty; there is nothing useful to tell the user.
    }
}
