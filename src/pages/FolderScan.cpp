// Folder Scan page: Scan, Stop, the folder browser and Save Report.
#include "pages/FolderScan.h"

#include <memory>
#include <utility>

#include "app/Unit1.h"
#include "digest/FileDigest.h"
#include "digest/MD5File.h"
#include "pages/ChecksumListFiles.h"
#include "pages/FolderScanEntry.h"
#include "pages/FolderScanFeed.h"
#include "pages/FolderScanPrefetch.h"
#include "pages/FolderScanWalk.h"
#include "pages/LongDigest.h"
#include "pages/PastedPath.h"
#include "pages/Report.h"
#include "pages/ScanProgress.h"
#include "platform/FileSystemRedirection.h"
#include "shell/VersionInfo.h"
#include "ui/Handles.h"

namespace {

// True from Scan until the scan has returned, also after Stop: Stop
// clears ScanRunning, and the scan gives up the file being digested.
bool scanInProgress = false;
// The running scan was stopped by the user: the status must not say that
// the whole folder was done.
bool scanStopped = false;

// The feed of the running scan, if any.
ScanResultsFeed* activeFeed = nullptr;

ScanRecords lastScan;

bool IsExistingFolder(const std::wstring& path) {
    if (path.empty())
        return false;
    platform::FileSystemRedirectionOff named;
    const DWORD attributes = GetFileAttributesW(ui::LongPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

ScanEntryLabels CurrentLabels() {
    return {lng(35),
            lng(36),
            lng(37),
            lng(38),
            UnreadableFileText(),
            CurrentMoreDigestLabels(),
            FileChangedText()};
}

struct ItemListDeleter {
    void operator()(ITEMIDLIST* list) const { CoTaskMemFree(list); }
};
using ItemList = std::unique_ptr<ITEMIDLIST, ItemListDeleter>;

struct CoTaskTextDeleter {
    void operator()(wchar_t* text) const { CoTaskMemFree(text); }
};

// The feed sizes its batches by the time they take: a finer clock than the
// tick count, which moves in steps of up to 16 ms on Windows.
uint64_t MillisecondsNow() {
    static const LONGLONG frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return uint64_t(now.QuadPart * 1000 / frequency);
}

} // namespace

ScanPacing scanPacing;

const ScanRecords& LastScanRecords() {
    return lastScan;
}

std::wstring FileSystemPathOfItem(const ITEMIDLIST* item) {
    // Not SHGetPathFromIDList: it cuts the path at MAX_PATH.
    wchar_t* name = nullptr;
    if (!item || FAILED(SHGetNameFromIDList(item, SIGDN_FILESYSPATH, &name)) || !name)
        return L"";
    std::unique_ptr<wchar_t, CoTaskTextDeleter> owned(name);
    return owned.get();
}

void ScanFolder(const std::wstring& folder, const std::wstring& wildcard, bool recursive,
                TMemoLines& results) {
    const ScanPacing pacing = scanPacing;
    // Batches go into the box out of sight; its picture is renewed at most
    // every showMs, when the queue is drained: a paint costs far more than
    // an entry's insertion, and no eye follows a faster list.
    struct Picture {
        TMemoLines& results;
        uint64_t showMs;
        bool behind = false; // the box holds entries its picture does not show
        uint64_t last = 0;
        void Renew(bool now) {
            if (behind && (now || MillisecondsNow() - last >= showMs)) {
                behind = false;
                results.Repaint(now);
                last = MillisecondsNow();
            }
        }
    } picture{results, pacing.showMs};
    ScanResultsFeed feed(
        [&picture](const std::wstring& items) {
            picture.results.AddQuietly(items);
            picture.behind = true;
        },
        MillisecondsNow, pacing.showMs, pacing.insertMs);
    ScanResultsFeed* outer = std::exchange(activeFeed, &feed);
    struct Done {
        ScanResultsFeed& feed;
        Picture& picture;
        ScanResultsFeed* outer;
        ~Done() {
            activeFeed = outer;
            // Whatever was found is shown, also when the scan was stopped.
            ui::Guarded([this] {
                feed.Flush();
                picture.Renew(true);
            });
        }
    } done{feed, picture, outer};
    // Declared after the feed: the worker stops before the feed goes.
    // The algorithms are chosen once per scan: the read-ahead digests files
    // long before the page lists them.
    const DigestSet chosen = Form1->ChosenDigests();
    lastScan = {folder, chosen, {}};
    ScanDigestPrefetch prefetch(folder, wildcard, recursive, chosen);

    // The first slice is over at once: the queue is drained before the first file.
    uint64_t lastPump = GetTickCount64() - pacing.pumpMs;
    auto drain = [&lastPump, &picture] {
        picture.Renew(false);
        Application->ProcessMessages();
        lastPump = GetTickCount64();
    };
    // The status: files done and the file being read.
    struct Progress {
        ProgressPace pace;
        uint64_t done = 0;
        std::wstring reading;
        std::wstring shown;
        void Show() {
            if (reading.empty() || !pace.Due(MillisecondsNow()))
                return;
            std::wstring text = ScanProgressText(
                LanguageText(kScanProgressSlot, L"Status:  Scanning... %1 files done, reading %2"),
                done, reading);
            if (text != shown) // waiting for a long file, the status stays as it is
                Form1->Label15->SetCaption(shown = std::move(text));
        }
    } progress{ProgressPace(pacing.progressMs), 0, {}, {}};
    auto waitForDigest = [&](HANDLE news, uint64_t waitedMs) {
        progress.Show(); // a long file is named while it is read
        if (!ScanRunning) {
            prefetch.Cancel(); // Stop: the file being read is given up
            return;
        }
        if (waitedMs >= pacing.showMs)
            feed.Flush(); // what waits is shown while a long file is digested
        if (MsgWaitForMultipleObjectsEx(1, &news, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE) ==
            WAIT_OBJECT_0 + 1)
            drain();
    };

    FolderScanHooks hooks;
    hooks.enteringFolder = [&progress] {
        if (progress.reading.empty()) // once files are named, the count goes on
            Form1->Label15->SetCaption(lng(13));
    };
    hooks.keepGoing = [] { return ScanRunning; };
    hooks.pump = [&] {
        // Also drained shortly before a batch goes in: a batch may take
        // tens of milliseconds, and the window's messages wait meanwhile.
        const uint64_t since = GetTickCount64() - lastPump;
        if (since >= pacing.pumpMs || (since >= pacing.pumpMs / 3 && feed.InsertsOnNextAdd()))
            drain();
    };
    hooks.file = [&](const std::wstring& dir, const WIN32_FIND_DATAW& entry) {
        const std::wstring path = dir + entry.cFileName;
        progress.reading = path;
        progress.Show();
        ScanEntryFacts facts;
        // The options are read for every file: changing them mid-scan affects
        // the entries that follow.
        facts.shownName = Form1->CheckBox3->Checked() ? std::wstring(entry.cFileName) : path;
        // The directory entry just listed carries the size; a second search for
        // the same entry would only slow large scans down.
        facts.size = (uint64_t(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
        if (Form1->CheckBox4->Checked())
            facts.publisher = GetFilePublisher(path);
        std::optional<DigestResults> digests;
        if (auto taken = prefetch.Take(path, waitForDigest)) {
            digests = std::move(*taken);
        } else if (!ScanRunning) {
            return; // stopped while it was read: not listed as if unreadable
        } else {
            // A file the worker did not list, or one that changed while it
            // was read there: read here once more.
            SourceDigests own = DigestFile(path, chosen);
            if (own.outcome == DigestOutcome::Done)
                digests = own.results;
            facts.changed = own.outcome == DigestOutcome::Changed;
        }
        facts.digest = MD5DigestOf(digests);
        if (digests)
            facts.moreDigests = *digests;
        facts.moreAlgorithms = chosen;
        lastScan.files.push_back({path, std::move(digests)});
        feed.Add(ScanEntryText(CurrentLabels(), facts));
        ++progress.done;
    };
    hooks.unlistable = [&feed](const std::wstring& dir) {
        feed.Add(ScanFolderErrorText(CurrentLabels(), dir));
    };
    WalkFolder(folder, wildcard, recursive, hooks);
}

std::wstring BrowseForFolder(const std::wstring& title, UINT flags) {
    BROWSEINFOW info{};
    info.hwndOwner = Application ? Application->Handle() : nullptr;
    info.lpszTitle = title.c_str();
    info.ulFlags = flags;
    if (Application)
        Application->UseCom();
    ItemList chosen(SHBrowseForFolderW(&info));
    return FileSystemPathOfItem(chosen.get());
}

void TForm1::BitBtn5Click(TObject*) {
    // Cancel changes nothing: an unsaved list and the typed folder stay.
    const std::wstring chosen = BrowseForFolder(lng(34), BIF_RETURNONLYFSDIRS);
    if (chosen.empty())
        return;
    // Entries found so far go with the clearing; later ones follow it.
    if (activeFeed) {
        activeFeed->Flush();
        activeFeed->Cleared();
    }
    Memo2->Lines().Clear();
    lastScan = {};
    Edit5->SetText(chosen);
}

void TForm1::BitBtn11Click(TObject*) {
    if (scanInProgress || LongDigestRunning())
        return; // a scan is still finishing its last file, or a large file is being digested
    const std::wstring folder = PastedPath(Edit5->Text());
    if (!IsExistingFolder(folder)) {
        ShowErrorMessage(lng(103), MB_ICONWARNING);
        return;
    }
    ScanRunning = true;
    scanInProgress = true;
    scanStopped = false;
    BitBtn13->SetEnabled(true);
    BitBtn11->SetEnabled(false);
    Memo2->Lines().Clear();

    // Back to idle however the scan ends, an error report included.
    struct BackToIdle {
        TForm1& form;
        ~BackToIdle() {
            ScanRunning = false;
            scanInProgress = false;
            ui::Guarded([this] {
                form.Label15->SetCaption(
                    scanStopped ? LanguageText(kScanStoppedSlot, L"Status:  Stopped.") : lng(102));
                form.BitBtn13->SetEnabled(false);
                form.BitBtn11->SetEnabled(true);
            });
        }
    } idle{*this};
    ScanFolder(folder, Edit6->Text(), CheckBox2->Checked(), Memo2->Lines());
}

void TForm1::BitBtn13Click(TObject*) {
    if (ScanRunning)
        scanStopped = true;
    ScanRunning = false;
    BitBtn13->SetEnabled(false);
}

void TForm1::BitBtn6Click(TObject*) {
    if (activeFeed)
        activeFeed->Flush(); // a report during a scan holds every entry found so far
    SaveScanReportOrList(*this, Memo2->Text());
}
