// The File Hash page: choose a file, show its result lines (or verify a
// checksum list), save them.
#include <windows.h>

#include "app/Unit1.h"
#include "digest/FileNames.h"
#include "digest/MD5File.h"
#include "pages/ChecksumList.h"
#include "pages/ChecksumListFiles.h"
#include "pages/ClipboardVerdict.h"
#include "pages/FileSet.h"
#include "pages/LongDigest.h"
#include "pages/PastedPath.h"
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
    const std::wstring path = PastedPath(Edit1->Text());
    if (!path.empty() && !IsDiskFileName(path)) {
        // A device (a pipe, the console) is no file to digest; nor do the
        // lines of the file before stand under its name.
        Memo1->Lines().Clear();
        ShowErrorMessage(UnreadableFileText(), MB_ICONWARNING);
        return;
    }
    if (!IsExistingFile(path)) {
        // The lines of the file before must not stand under this path.
        Memo1->Lines().Clear();
        if (IsExistingFolderPath(path)) {
            // A folder is what Folder Scan is for: offered there, not called missing.
            if (MessageBoxW(nullptr,
                            LanguageText(kFolderGivenToFileHashSlot,
                                         L"This is a folder, not a file. Do you want to scan the "
                                         L"files in it on the Folder Scan page?")
                                .c_str(),
                            L"Question", MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDYES) {
                Edit5->SetText(path);
                PageControl1->SetActivePageIndex(1);
                BitBtn11Click(BitBtn11);
            }
            return;
        }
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
    std::vector<DigestedFile> how;
    const auto digests = DigestFilesKeepingWindowAlive({path}, chosen, *StatusBar1, &how);
    if (!digests)
        return;
    const std::optional<DigestResults>& found = digests->front();
    const DigestResults results = found ? *found : DigestResults{};
    // No digest: the file could not be read, or it changed while it was.
    const std::wstring unreadable =
        how.front().outcome == DigestOutcome::Changed ? FileChangedText() : UnreadableFileText();
    Memo1->Lines().Clear();
    Memo1->Lines().Add(ResultLine(lng(35), FileNamePart(path)));
    // The size of what was digested, which the folder's entry may lag behind.
    Memo1->Lines().Add(ResultLine(lng(36), SizeText(found ? how.front().bytes : size)));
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
