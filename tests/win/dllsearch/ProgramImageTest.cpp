// The built program's file: its import tables name only libraries that the
// system always takes from its own folder, whatever lies beside the
// program; and it may use the whole address space a 64-bit system gives it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "PeFile.h"

namespace {

// Known DLLs on Windows 7 and on Windows 10 alike (the registry's
// KnownDLLs list): loaded from the system folder only, never by a search.
// Windows 10 dropped wininet, usp10, urlmon and lpk from Windows 7's list.
const std::set<std::string> kKnownLibraries = {
    "advapi32.dll", "clbcatq.dll",  "comdlg32.dll", "difxapi.dll", "gdi32.dll",    "imagehlp.dll",
    "imm32.dll",    "kernel32.dll", "msctf.dll",    "msvcrt.dll",  "normaliz.dll", "nsi.dll",
    "ole32.dll",    "oleaut32.dll", "psapi.dll",    "rpcrt4.dll",  "sechost.dll",  "setupapi.dll",
    "shell32.dll",  "shlwapi.dll",  "user32.dll",   "wldap32.dll", "ws2_32.dll"};

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names)
        out += n + " ";
    return out;
}

TEST(ProgramImports, OnlyLibrariesTheSystemTakesFromItsOwnFolder) {
    const PeFacts program = ReadPe(HostPath(QUILLSUM_EXE));
    ASSERT_TRUE(program.read) << QUILLSUM_EXE;
    ASSERT_NE(std::find(program.imports.begin(), program.imports.end(), "user32.dll"),
              program.imports.end())
        << "the import table was not read: " << Joined(program.imports);
    for (const std::string& name : program.imports) {
        if (name == "comctl32.dll") {
            // Version 6 comes from the side-by-side store, as the manifest asks.
            EXPECT_NE(program.manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos)
                << "comctl32.dll is imported without the manifest that takes it from the system";
            continue;
        }
        EXPECT_TRUE(kKnownLibraries.count(name))
            << name << " is imported: a copy beside the program would be loaded before it starts "
            << "(imports: " << Joined(program.imports) << ")";
    }
    EXPECT_TRUE(program.delayImports.empty())
        << "the linker's delay-load searches beside the program: " << Joined(program.delayImports);
}

// Libraries that serve what the user asks for later, and screen readers,
// are bound on first use: start-up loads none of them.
TEST(ProgramImports, NoneOfTheLibrariesBoundOnFirstUse) {
    const PeFacts program = ReadPe(HostPath(QUILLSUM_EXE));
    ASSERT_TRUE(program.read) << QUILLSUM_EXE;
    for (const char* later :
         {"comdlg32.dll", "shell32.dll", "ole32.dll", "wininet.dll", "version.dll", "oleacc.dll",
          "oleaut32.dll", "usp10.dll", "msimg32.dll"})
        EXPECT_EQ(std::find(program.imports.begin(), program.imports.end(), later),
                  program.imports.end())
            << later << " is imported: give its new function a delayed binding";
}

TEST(ProgramImage, IsLargeAddressAware) {
    const PeFacts program = ReadPe(HostPath(QUILLSUM_EXE));
    ASSERT_TRUE(program.read) << QUILLSUM_EXE;
    EXPECT_TRUE(program.characteristics & IMAGE_FILE_LARGE_ADDRESS_AWARE)
        << "characteristics " << std::hex << program.characteristics;
    EXPECT_TRUE(program.characteristics & IMAGE_FILE_32BIT_MACHINE);
    EXPECT_TRUE(program.characteristics & IMAGE_FILE_EXECUTABLE_IMAGE);
}

} // namespace
