// Asking the maker's download site whether a newer version is published.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

enum class UpdateVerdict {
    Undecided,      // the worker has not finished
    NoNewerVersion, // fetched; no "Version=", or not a version newer than the running one
    NewerVersion,   // fetched; a newer version is published
    Unreachable,    // the address could not be opened
    BadStatus,      // the server answered with a status other than 200
    NoThread,       // the worker thread could not be created
};

// One check's state, shared by the waiting side and its worker only: a worker
// that outlives the wait keeps its own state alive and writes nowhere else.
struct UpdateCheckState {
    std::wstring address;
    std::string currentVersion;
    std::atomic<UpdateVerdict> UpdateResult{UpdateVerdict::Undecided};
};

// Set while the user-interface side runs a check, so checks never overlap.
extern std::atomic<bool> UpdateBusy;

// The update file's address; QUILLSUM_UPDATE_URL replaces it when set.
std::wstring UpdateAddress();

// The worker thread's routine; the parameter is a heap-held
// std::shared_ptr<UpdateCheckState>, which the routine takes over.
DWORD WINAPI UpdateCheckWorker(LPVOID state);

// Starts a worker for the address and waits for it at most waitMs, calling
// pumpMessages about every 100 ms so the windows stay usable. The result is
// Undecided when the worker did not finish in time; nullopt when another check
// is running.
std::optional<UpdateVerdict> RunUpdateCheck(const std::wstring& address,
                                            const std::string& currentVersion, DWORD waitMs,
                                            const std::function<void()>& pumpMessages);

// The menu's check: waits about 8 seconds for the worker, pumping messages,
// then reports the outcome in a message box.
void CheckForUpdates();
