// Any name, as UTF-16 code units, judged as a name for a file to digest and
// as a checksum list's entry below a folder. Nothing may crash, and the
// judgement must hold its own rules: whatever stands behind \\.\ is a
// device, and a list's entry never reaches another drive's current folder.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "digest/FileNames.h"
#include "pages/ChecksumList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::wstring name;
    for (size_t i = 0; i + 1 < size; i += 2)
        name.push_back(wchar_t(data[i] | (data[i + 1] << 8)));
    const FileNameForm form = ClassifyFileName(name);
    if (form == FileNameForm::Disk && !IsDiskFileName(name))
        std::abort();
    if (ClassifyFileName(L"\\\\.\\" + name) != FileNameForm::Device)
        std::abort();
    for (const wchar_t* folder : {L"C:\\dl", L"\\\\server\\share\\dl\\"}) {
        const std::wstring listed = ListedFilePath(folder, name);
        if (ClassifyFileName(listed) == FileNameForm::DriveRelative)
            std::abort();
    }
    return 0;
}
