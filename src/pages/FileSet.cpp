// Many files on the File Hash page: each gets the block a single file gets,
// in the order given, with a blank line between; folders among them are
// walked as a Folder Scan walks them.
#include "pages/FileSet.h"

#include <windows.h>

#include <array>
#include <optional>
#include <utility>

#include "app/Unit1.h"
#include "pages/ChecksumList.h"
#include "pages/ChecksumListFiles.h"
#include "pages/ChecksumListVerdict.h"
#include "pages/ClipboardVerdict.h"
#include "pages/FolderScanWalk.h"
#include "pages/LongDigest.h"
#include "pages/Report.h"
#include "shell/StartCommand.h"
#include "shell/VersionInfo.h"
#include "ui/Handles.h"

namespace {

using SetFile = RecordedFile;

struct FileSetState {
    std::vector<std::wstring> pendingFiles;
    std::vector<StartCommand> pendingCommands; // scans and lists, after the files
    bool busy = false;                         // a set is being digested
    bool scheduled = false;                    // a timer will take what is pending
    bool joinNext = false;                     // the pending files join the set shown
    uint64_t lastActivity = 0;
    std::wstring shownText; // the box as the set left it
    std::vector<SetFile> files;
    DigestSet computed;
};
FileSetState state;

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(ui::LongPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A path as the window sees it: another start's relative path was made full
// before it was handed over, and this start's own are made full here.
std::wstring FullPath(const std::wstring& path) {
    const DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0)
        return path;
    std::wstring full(n, L'\0');
    const DWORD got = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
    if (got == 0 || got >= n)
        return path;
    full.resize(got);
    return full;
}

// Files in order, folders replaced by the files a Folder Scan of them
// would list with the page's wildcard and recursion; missing paths counted.
std::vector<std::wstring> ExpandFolders(TForm1& form, const std::vector<std::wstring>& paths,
                                        size_t& missing) {
    std::vector<std::wstring> files;
    for (const std::wstring& path : paths) {
        if (IsExistingFile(path)) {
            files.push_back(path);
        } else if (IsFolder(path)) {
            FolderScanHooks hooks;
            hooks.enteringFolder = [] {};
            hooks.keepGoing = [] { return true; };
            hooks.pump = [] {};
            hooks.file = [&files](const std::wstring& dir, const WIN32_FIND_DATAW& entry) {
                files.push_back(dir + entry.cFileName);
            };
            hooks.unlistable = [](const std::wstring&) {};
            WalkFolder(path, form.Edit6->Text(), form.CheckBox2->Checked(), hooks);
        } else {
            ++missing;
        }
    }
    return files;
}

// The lines a single file's Checksum shows, each ended by CR LF.
std::wstring FileBlock(const std::wstring& path, const std::optional<DigestResults>& found,
                       DigestSet chosen) {
    const DigestResults results = found ? *found : DigestResults{};
    const std::wstring unreadable = UnreadableFileText();
    std::wstring text;
    auto add = [&text](const std::wstring& line) { text += line + L"\r\n"; };
    add(ResultLine(lng(35), FileNamePart(path)));
    add(ResultLine(lng(36), SizeText(FileSizeOf(path))));
    add(ResultLine(lng(37), GetFilePublisher(path)));
    const std::optional<DigestValue>& md5 = results[DigestAlgorithm::MD5];
    add(ResultLine(lng(38), md5 ? DigestToHexW(*md5) : unreadable));
    for (const std::wstring& line :
         MoreDigestLines(CurrentMoreDigestLabels(), chosen, results, unreadable))
        add(line);
    return text;
}

void RunPending();

void CALLBACK PendingTimer(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    state.scheduled = false;
    ui::Guarded([] { RunPending(); });
}

void Schedule(UINT delayMs) {
    if (state.scheduled)
        return;
    state.scheduled = SetTimer(nullptr, 0, delayMs, PendingTimer) != 0;
}

// The files pending, digested batch by batch: files that arrive meanwhile
// form the next batch of the same set. Escape ends the set; what it already
// showed stays.
void DigestPendingFiles(TForm1& form) {
    size_t missing = 0;
    bool join = state.joinNext && !state.files.empty() && form.Memo1->Text() == state.shownText;
    state.joinNext = false;
    if (!join)
        state.computed = form.ChosenDigests();
    while (!state.pendingFiles.empty()) {
        const std::vector<std::wstring> batch =
            ExpandFolders(form, std::exchange(state.pendingFiles, {}), missing);
        if (batch.empty())
            continue;
        const auto digests = DigestFilesKeepingWindowAlive(batch, state.computed, *form.StatusBar1);
        if (!digests) {
            state.pendingFiles.clear();
            break;
        }
        std::wstring text;
        for (size_t i = 0; i < batch.size(); ++i) {
            if (join || i > 0)
                text += L"\r\n";
            text += FileBlock(batch[i], (*digests)[i], state.computed);
        }
        if (!join) {
            // A new set is shown from its first file on.
            form.Memo1->Lines().SetText(text);
            form.Edit1->SetText(batch.front());
            state.files.clear();
        } else {
            form.Memo1->Append(text);
        }
        for (size_t i = 0; i < batch.size(); ++i)
            state.files.push_back({batch[i], (*digests)[i]});
        state.shownText = form.Memo1->Text();
        join = true;
    }
    state.lastActivity = GetTickCount64();
    if (!state.files.empty() && form.Memo1->Text() == state.shownText) {
        std::vector<std::wstring> paths;
        std::vector<std::optional<DigestResults>> digests;
        for (const SetFile& file : state.files) {
            paths.push_back(file.path);
            digests.push_back(file.digests);
        }
        NoteShownDigests(form, std::move(paths), std::move(digests));
    }
    if (missing > 0)
        ShowErrorMessage(lng(101), MB_ICONWARNING);
}

void RunCommand(TForm1& form, const StartCommand& command) {
    const std::wstring& path = command.paths.front();
    if (command.kind == StartCommand::Kind::scan) {
        form.PageControl1->SetActivePageIndex(1);
        form.Edit5->SetText(path);
        form.BitBtn11Click(&form);
    } else {
        form.PageControl1->SetActivePageIndex(0);
        form.Edit1->SetText(path);
        if (!IsExistingFile(path))
            ShowErrorMessage(lng(101), MB_ICONWARNING);
        else
            VerifyChecksumList(form, path);
        state.files.clear();
    }
}

void RunPending() {
    TForm1* form = Form1;
    if (!form || state.busy)
        return; // the running set takes the files when its batch is done
    if (LongDigestRunning()) {
        Schedule(100); // another page's digest: the files wait for it
        return;
    }
    state.busy = true;
    struct NotBusy {
        ~NotBusy() { state.busy = false; }
    } notBusy;
    while (!state.pendingFiles.empty() || !state.pendingCommands.empty()) {
        if (!state.pendingFiles.empty())
            DigestPendingFiles(*form);
        if (!state.pendingCommands.empty()) {
            const StartCommand command = std::move(state.pendingCommands.front());
            state.pendingCommands.erase(state.pendingCommands.begin());
            RunCommand(*form, command);
        }
    }
}

// Queues what a start asks for; true when there was something. Files that
// may join do so when they come soon enough after the set shown.
bool Queue(const StartCommand& command, bool mayJoin) {
    if (command.kind == StartCommand::Kind::none)
        return false;
    if (command.kind == StartCommand::Kind::files) {
        const uint64_t now = GetTickCount64();
        // Files that come while a set is digested join it (they may come
        // even while its last lines are shown: reading the clipboard lets
        // other programs' messages in).
        if (state.busy)
            state.joinNext = true;
        else if (state.pendingFiles.empty())
            state.joinNext = mayJoin && now - state.lastActivity < kFileSetJoinMs;
        state.lastActivity = now;
        for (const std::wstring& path : command.paths)
            state.pendingFiles.push_back(FullPath(path));
    } else {
        StartCommand full = command;
        full.paths.front() = FullPath(full.paths.front());
        state.pendingCommands.push_back(std::move(full));
    }
    return true;
}

// Whether the files would be digested in place, without a worker: the
// window may then wait for them as it always did.
bool ShortDigest(const std::vector<std::wstring>& paths) {
    if (paths.size() > kLongDigestFiles)
        return false;
    uint64_t total = 0;
    for (const std::wstring& path : paths) {
        if (IsFolder(path) || IsChecksumListName(path))
            return false;
        total += FileSizeOf(path);
    }
    return total < kLongDigestBytes;
}

} // namespace

void TForm1::TakeFiles(const std::vector<std::wstring>& paths) {
    StartCommand command;
    command.kind = StartCommand::Kind::files;
    command.paths = paths;
    if (!Queue(command, false)) // a drop starts a set of its own
        return;
    PageControl1->SetActivePageIndex(0);
    Schedule(0);
}

void TForm1::TakeStartArguments() {
    // What an earlier window of this process left pending is not this one's.
    const bool busy = state.busy, scheduled = state.scheduled;
    state = FileSetState{};
    state.busy = busy;
    state.scheduled = scheduled;
    const StartCommand command = ParseStartCommand(StartArguments);
    if (command.kind == StartCommand::Kind::none)
        return;
    if (command.kind == StartCommand::Kind::files && command.paths.size() == 1) {
        const std::wstring& path = command.paths.front();
        // A missing file says so before the window opens, and a list is
        // verified, as ever; the list after the window has appeared.
        if (!IsExistingFile(path) && !IsFolder(path)) {
            Edit1->SetText(path);
            BitBtn12Click(this);
            return;
        }
        if (IsChecksumListName(path)) {
            StartCommand verify{StartCommand::Kind::verify, {path}};
            Queue(verify, false);
            Schedule(0);
            return;
        }
    }
    Queue(command, false);
    // A short digest is shown with the window's first picture; a long one
    // (or a scan, or a list) starts once the window is there, with its
    // progress and Escape.
    if (command.kind == StartCommand::Kind::files && ShortDigest(state.pendingFiles))
        RunPending();
    else
        Schedule(0);
}

bool TForm1::TakeHandOver(const std::vector<std::wstring>& arguments) {
    if (handOversRefused_)
        return false;
    const StartCommand command = ParseStartCommand(arguments);
    if (!Queue(command, true))
        return false;
    if (IsIconic(Handle()))
        ShowWindow(Handle(), SW_RESTORE);
    SetForegroundWindow(Handle());
    if (command.kind == StartCommand::Kind::files)
        PageControl1->SetActivePageIndex(0);
    // Not here: the other start waits for this answer.
    Schedule(0);
    return true;
}

bool FileSetShown(TForm1& form) {
    return state.files.size() >= 2 && form.Memo1->Text() == state.shownText;
}

void SaveFileSetReportOrList(TForm1& form) {
    const std::wstring results = form.Memo1->Text();
    const std::optional<ListFileTarget> target = ChooseReportOrListFile(form);
    if (!target)
        return;
    if (target->listAlgorithm) {
        // Files whose digest of this algorithm was not computed are read
        // again, also those that could not be read before.
        WriteListOfRecordedFiles(form, target->path, state.files, ListFolderOf(target->path),
                                 {state.computed, *target->listAlgorithm, true});
    } else {
        AppendTextFile(target->path, ReportWithFooter(results));
    }
}
