// The File Hash page: choose a file, show its four result lines, save them.
#include <windows.h>

#include "app/Unit1.h"
#include "digest/MD5File.h"
#include "pages/LongDigest.h"
#include "pages/Report.h"
#include "shell/VersionInfo.h"
#include "ui/Handles.h"

namespace {

bool IsExistingFile(const std::wstring& path) {
    if (path.empty())
        return false;
    const DWORD attributes = GetFileAttributesW(ui::LongPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The cursor says that the program is busy until the result is shown.
class WaitCursor {
  public:
    WaitCursor() : previous_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    ~WaitCursor() { SetCursor(previous_); }

  private:
    HCURSOR previous_;
};

} // namespace

void TForm1::BitBtn2Click(TObject* /*Sender*/) {
    if (!OpenDialog1->Execute())
        return;
    Edit1->SetText(L"");
    Memo1->Lines().Clear();
    Edit1->SetText(OpenDialog1->FileName);
}

void TForm1::BitBtn12Click(TObject* /*Sender*/) {
    const std::wstring path = Edit1->Text();
    if (!IsExistingFile(path)) {
        ShowErrorMessage(lng(101), MB_ICONWARNING);
        return;
    }
    WaitCursor wait;
    const uint64_t size = FileSizeOf(path);
    const std::wstring publisher = GetFilePublisher(path);
    // A large file is digested while the window stays alive; cancelled, it
    // leaves the box as it was.
    const auto digests =
        DigestFilesKeepingWindowAlive({path}, DigestSet{DigestAlgorithm::MD5}, *StatusBar1);
    if (!digests)
        return;
    Memo1->Lines().Clear();
    Memo1->Lines().Add(ResultLine(lng(35), FileNamePart(path)));
    Memo1->Lines().Add(ResultLine(lng(36), SizeText(size)));
    Memo1->Lines().Add(ResultLine(lng(37), publisher));
    Memo1->Lines().Add(
        ResultLine(lng(38), DigestText(MD5DigestOf(digests->front()), UnreadableFileText())));
}

void TForm1::BitBtn1Click(TObject* /*Sender*/) {
    SaveResultsReport(*this, Memo1->Text());
}
