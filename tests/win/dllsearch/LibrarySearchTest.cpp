// LoadSystemLibrary against a stand-in for the system's loader: the search
// flag first, the full path only where the flag is refused, and never a
// search elsewhere when the library is missing or cannot be loaded.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/LibrarySearch.h"

namespace {

struct LoadCall {
    std::wstring name;
    DWORD flags;
    bool operator==(const LoadCall&) const = default;
};

struct Answer {
    DWORD error; // ERROR_SUCCESS: loads
};

// Shared by the test and StandIn: the count of calls so far picks the next answer, so answers are
// used in call order. A call beyond the scripted answers makes `at` throw, which fails the case.
std::vector<LoadCall> gCalls;
std::vector<Answer> gAnswers;
// Never dereferenced; only compared with what LoadSystemLibrary returns.
const HMODULE kLoaded = reinterpret_cast<HMODULE>(0x10000000);

// Sets the last error even on success, so each case reads it the same way right after the call.
HMODULE WINAPI StandIn(LPCWSTR name, HANDLE, DWORD flags) {
    const Answer answer = gAnswers.at(gCalls.size());
    gCalls.push_back({name, flags});
    SetLastError(answer.error);
    return answer.error == ERROR_SUCCESS ? kLoaded : nullptr;
}

std::wstring SystemPath(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder) + L"\\" + name;
}

std::string Describe(const std::vector<LoadCall>& calls) {
    std::string out;
    for (const auto& c : calls)
        out +=
            std::string(c.name.begin(), c.name.end()) + " flags " + std::to_string(c.flags) + "; ";
    return out;
}

TEST(LoadSystemLibrary, SearchesTheSystemFolderOnly) {
    struct Case {
        const char* what;
        std::vector<Answer> answers;
        std::vector<LoadCall> calls;
        DWORD error; // ERROR_SUCCESS: the library is loaded
    };
    const std::vector<LoadCall> flagOnly = {{L"oleacc.dll", LOAD_LIBRARY_SEARCH_SYSTEM32}};
    const std::vector<LoadCall> thenPath = {
        {L"oleacc.dll", LOAD_LIBRARY_SEARCH_SYSTEM32},
        {SystemPath(L"oleacc.dll"), LOAD_WITH_ALTERED_SEARCH_PATH}};
    // Example: "the flag is refused" answers ERROR_INVALID_PARAMETER, then ERROR_SUCCESS, so both
    // calls of `thenPath` are expected and the module is loaded.
    const Case cases[] = {
        {"the flag is known", {{ERROR_SUCCESS}}, flagOnly, ERROR_SUCCESS},
        {"the library is missing", {{ERROR_MOD_NOT_FOUND}}, flagOnly, ERROR_MOD_NOT_FOUND},
        {"no room in the address space",
         {{ERROR_NOT_ENOUGH_MEMORY}},
         flagOnly,
         ERROR_NOT_ENOUGH_MEMORY},
        {"the flag is refused",
         {{ERROR_INVALID_PARAMETER}, {ERROR_SUCCESS}},
         thenPath,
         ERROR_SUCCESS},
        {"refused, and missing by its full path",
         {{ERROR_INVALID_PARAMETER}, {ERROR_MOD_NOT_FOUND}},
         thenPath,
         ERROR_MOD_NOT_FOUND},
    };
    for (const Case& c : cases) {
        gCalls.clear();
        gAnswers = c.answers;
        const HMODULE module = platform::LoadSystemLibrary(L"oleacc.dll", StandIn);
        // Read at once, before the EXPECT macros run other code that could change it.
        const DWORD error = GetLastError();
        EXPECT_EQ(gCalls, c.calls) << c.what << ": " << Describe(gCalls);
        // The error is compared only on failure, since a successful load leaves no error to check.
        if (c.error == ERROR_SUCCESS) {
            EXPECT_EQ(module, kLoaded) << c.what;
        } else {
            EXPECT_EQ(module, nullptr) << c.what;
            EXPECT_EQ(error, c.error) << c.what;
        }
    }
}

} // namespace
