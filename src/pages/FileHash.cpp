// The File Hash page: choose a file, show its result lines (or verify a
// checksum list), save them.
#include <windows.h>

#include "app/Unit1.h"
#include "digest/MD5File.h"
#include "pages/ChecksumList.h"
#include "pages/ChecksumListFiles.h"
#include "pages/ClipboardVerdict.h"
#include "pages/FileSet.h"
#include "pages/LongDigest.h"
#include "pages/Report.h"
#include "shell/VersionInfo.h"
#include "ui/Handles.h"

namespace {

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
    if (IsChecksumListName(path)) {
        VerifyChecksumList(*this, path);
        return;
    }
    const uint64_t size = FileSizeOf(path);
    const std::wstring publisher = GetFilePublisher(path);
    // A large file is digested while the window stays alive; cancelled, it
    // leaves the box as it was.
    const DigestSet chosen = ChosenDigests();
    const auto digests = DigestFilesKeepingWindowAlive({path}, chosen, *StatusBar1);
    if (!digests)
        return;
    const std::optional<DigestResults>& found = digests->front();
    const DigestResults results = found ? *found : DigestResults{};
    const std::wstring unreadable = UnreadableFileText();
    Memo1->Lines().Clear();
    Memo1->Lines().Add(ResultLine(lng(35), FileNamePart(path)));
    Memo1->Lines().Add(ResultLine(lng(36), SizeText(size)));
    Memo1->Lines().Add(ResultLine(lng(37), publisher));
    const std::optional<DigestValue>& md5 = results[DigestAlgorithm::MD5];
    Memo1->Lines().Add(ResultLine(lng(38), md5 ? DigestToHexW(*md5) : unreadable));
    for (const std::wstring& line :
         MoreDigestLines(CurrentMoreDigestLabels(), chosen, results, unreadable))
        Memo1->Lines().Add(line);
    NoteShownDigests(*this, {path}, {found});
}

void TForm1::BitBtn1Click(TObject* /*Sender*/) {
    if (FileSetShown(*this))
        return SaveFileSetReportOrList(*this);
    SaveResultsReport(*this, Memo1->Text());
}
