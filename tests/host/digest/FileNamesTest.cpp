// Names given for files to digest, judged before anything is opened: disk
// files pass, devices, drive-relative names and streams are refused.
#include <gtest/gtest.h>

#include <string>

#include "digest/FileNames.h"
#include "pages/ChecksumList.h"

namespace {

std::string Name(FileNameForm form) {
    switch (form) {
    case FileNameForm::Disk:
        return "Disk";
    case FileNameForm::Device:
        return "Device";
    case FileNameForm::DriveRelative:
        return "DriveRelative";
    case FileNameForm::Stream:
        return "Stream";
    }
    return "?";
}

TEST(FileNames, EachFormIsToldApart) {
    using F = FileNameForm;
    const struct {
        const wchar_t* name;
        FileNameForm form;
    } cases[] = {
        // Disk files, however written.
        {L"C:\\dl\\a.txt", F::Disk},
        {L"c:/dl/sub/a b.txt", F::Disk},
        {L"C:\\dl\\..\\up.txt", F::Disk},
        {L"a.txt", F::Disk},
        {L"sub\\a.txt", F::Disk},
        {L"\\root\\f", F::Disk},
        {L"\\\\server\\share\\f.bin", F::Disk},
        {L"//server/share/f.bin", F::Disk},
        {L"\\\\?\\C:\\dl\\a.txt", F::Disk},
        {L"\\\\?\\UNC\\server\\share\\a.txt", F::Disk},
        {L"\\\\?\\unc\\server\\share\\a.txt", F::Disk},
        {L"C:\\dl\\console.txt", F::Disk},
        {L"C:\\dl\\nul1.txt", F::Disk},
        {L"C:\\dl\\COM10", F::Disk},
        {L"C:\\dl\\LPT", F::Disk},
        {L"C:\\CON\\a.txt", F::Disk}, // only the last part names a device
        {L"C:\\dl\\xCON", F::Disk},
        // Written literally, a reserved name is an ordinary file.
        {L"\\\\?\\C:\\dl\\CON", F::Disk},
        {L"\\\\?\\C:\\dl\\nul.txt", F::Disk},
        // The device namespaces.
        {L"\\\\.\\pipe\\quill", F::Device},
        {L"//./pipe/quill", F::Device},
        {L"\\\\.\\COM1", F::Device},
        {L"\\\\.\\C:\\dl\\a.txt", F::Device},
        {L"\\\\.\\PhysicalDrive0", F::Device},
        {L"\\\\?\\GLOBALROOT\\Device\\Null", F::Device},
        {L"\\\\?\\globalroot\\Device\\HarddiskVolume1\\a.txt", F::Device},
        {L"\\\\?\\pipe\\quill", F::Device},
        {L"\\\\?\\Volume{12345678-1234-1234-1234-123456789abc}\\a.txt", F::Device},
        {L"//?/C:/dl/a.txt", F::Device},
        {L"\\??\\C:\\dl\\a.txt", F::Device},
        {L"\\\\.", F::Device},
        {L"\\\\?", F::Device},
        {L"\\\\", F::Device},
        {L"\\\\?\\UNC\\.\\pipe\\quill", F::Device},
        {L"\\\\?\\UNC\\?\\pipe\\quill", F::Device},
        // Reserved device names, in any folder, with an extension, blanks
        // or dots, in any case.
        {L"CON", F::Device},
        {L"con", F::Device},
        {L"CONIN$", F::Device},
        {L"conout$", F::Device},
        {L"NUL", F::Device},
        {L"PRN", F::Device},
        {L"AUX", F::Device},
        {L"COM1", F::Device},
        {L"com9", F::Device},
        {L"LPT1", F::Device},
        {L"LPT0", F::Device},
        {L"COM\u00B9", F::Device},
        {L"LPT\u00B3", F::Device},
        {L"C:\\dl\\NUL.txt", F::Device},
        {L"C:\\dl\\con.tar.gz", F::Device},
        {L"C:\\dl\\CON ", F::Device},
        {L"C:\\dl\\AUX .txt", F::Device},
        {L"C:\\dl\\PRN.", F::Device},
        {L"sub/lpt2.log", F::Device},
        {L"C:\\dl\\nul\\", F::Device},
        {L"\\\\server\\share\\COM1", F::Device},
        // A drive without its root folder.
        {L"D:file", F::DriveRelative},
        {L"D:", F::DriveRelative},
        {L"a:stream", F::DriveRelative},
        {L"D:..\\x", F::DriveRelative},
        // Named streams.
        {L"C:\\dl\\a.txt:secret", F::Stream},
        {L"C:\\dl\\a.txt::$DATA", F::Stream},
        {L"sub\\a:b", F::Stream},
        {L"\\\\?\\C:\\dl\\a.txt:secret", F::Stream},
        {L"\\\\server\\share\\a:b", F::Stream},
        {L"COM1:", F::Stream},
    };
    for (const auto& c : cases) {
        const std::wstring name = c.name;
        EXPECT_EQ(Name(ClassifyFileName(name)), Name(c.form))
            << std::string(name.begin(), name.end());
        EXPECT_EQ(IsDiskFileName(name), c.form == F::Disk);
    }
}

// A list's drive-relative name or stream is never read from another drive's
// current folder: joined to the list's folder it is refused as a stream.
TEST(FileNames, ListedDriveRelativeNamesAndStreamsAreRefused) {
    for (const wchar_t* name : {L"D:file", L"a:stream", L"D:", L"sub/a.txt:x"}) {
        const std::wstring path = ListedFilePath(L"C:\\dl", name);
        EXPECT_EQ(path.rfind(L"C:\\dl\\", 0), 0u) << std::string(path.begin(), path.end());
        EXPECT_EQ(Name(ClassifyFileName(path)), "Stream") << std::string(path.begin(), path.end());
    }
    for (const wchar_t* name : {L"\\\\.\\pipe\\x", L"//./COM1", L"CONIN$", L"sub/nul.txt"})
        EXPECT_EQ(Name(ClassifyFileName(ListedFilePath(L"C:\\dl", name))), "Device");
    EXPECT_TRUE(IsDiskFileName(ListedFilePath(L"C:\\dl", L"D:\\other\\f")));
}

} // namespace
