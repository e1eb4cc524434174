#include "digest/FileDigest.h"

#include <windows.h>

#include <algorithm>

#include "digest/FileNames.h"
#include "platform/FileSystemRedirection.h"
#include "platform/Handles.h"

namespace {

class FileSource : public ByteSource {
  public:
    explicit FileSource(HANDLE file) : file_(file) {}
    std::optional<size_t> Read(uint8_t* buffer, size_t capacity) override {
        DWORD got = 0;
        if (!ReadFile(file_, buffer, DWORD(std::min<size_t>(capacity, MAXDWORD)), &got, nullptr))
            return std::nullopt;
        read_ += got; // the pipeline reads from one thread at a time
        return size_t(got);
    }
    uint64_t BytesRead() const { return read_; }

  private:
    HANDLE file_; // borrowed
    uint64_t read_ = 0;
};

std::optional<uint64_t> SizeOf(HANDLE file) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size))
        return std::nullopt;
    return uint64_t(size.QuadPart);
}

} // namespace

SourceDigests DigestFile(const std::wstring& path, DigestSet algorithms, DigestControl* control,
                         const DigestPipelineShape& shape) {
    // Sequential reads in large blocks rather than mapped views: a read fault
    // of a network or removable file comes back as an error instead of an
    // access violation, and hashing straight from mapped pages of the cache
    // was slower than reading a block into a buffer that stays in the core's
    // cache and hashing it there (SHA-1: 1.5 s against 0.8 s per GiB).
    // A device (a pipe, a console, a serial port) may never answer a read,
    // and only a disk file has the one content a digest stands for: device
    // names are not even opened, and whatever else turns out not to be a
    // disk file is not read.
    if (!IsDiskFileName(path))
        return SourceDigests{DigestOutcome::Unreadable, {}, 0};
    platform::FileHandle file;
    {
        platform::FileSystemRedirectionOff named;
        file.reset(CreateFileW(platform::LongPath(path).c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    }
    if (!file || GetFileType(file.get()) != FILE_TYPE_DISK)
        return SourceDigests{DigestOutcome::Unreadable, {}, 0};
    const std::optional<uint64_t> sizeBefore = SizeOf(file.get());
    FileSource source(file.get());
    SourceDigests digests = DigestSource(source, algorithms, control, shape);
    if (digests.outcome != DigestOutcome::Done)
        return digests;
    digests.bytes = source.BytesRead();
    // A file written to while it was read (a download, a log) has a digest
    // of no version of it; one read to its end at the size it has before and
    // after is whole.
    if (sizeBefore && (digests.bytes != *sizeBefore || SizeOf(file.get()) != sizeBefore))
        return SourceDigests{DigestOutcome::Changed, {}, 0};
    return digests;
}
