#include "digest/MD5File.h"

#include <windows.h>

#include <memory>
#include <mutex>
#include <vector>

#include "platform/Handles.h"

namespace {

constexpr DWORD kBlock = 1 << 20;

// Read buffers are lent to digests and given back, not made per file: a
// folder scan digests many small files, and a fresh 1 MiB allocation per
// file costs more than reading and hashing a small file does. Not a
// thread_local buffer: under this toolchain's static runtime its destructor
// runs when the thread's storage is already freed, and frees whatever it
// then reads there.
class BlockLender {
  public:
    std::unique_ptr<uint8_t[]> Lend() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!spare_.empty()) {
                std::unique_ptr<uint8_t[]> block = std::move(spare_.back());
                spare_.pop_back();
                return block;
            }
        }
        return std::unique_ptr<uint8_t[]>(new uint8_t[kBlock]);
    }
    void GiveBack(std::unique_ptr<uint8_t[]> block) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (spare_.size() < kKept)
            spare_.push_back(std::move(block));
    }

  private:
    static constexpr size_t kKept = 4; // more digests than this rarely run at once
    std::mutex mutex_;
    std::vector<std::unique_ptr<uint8_t[]>> spare_;
};

// Never destroyed: a digest may still run on another thread at exit.
BlockLender& Lender() {
    static auto* lender = new BlockLender;
    return *lender;
}

struct LentBlock {
    std::unique_ptr<uint8_t[]> block = Lender().Lend();
    ~LentBlock() { Lender().GiveBack(std::move(block)); }
    uint8_t* get() const { return block.get(); }
};

std::optional<MD5Digest> DigestFile(const std::wstring& path, DigestControl* control) {
    // Sequential reads in large blocks rather than one mapped view: a 32-bit
    // process cannot map files of several GiB, and a read fault of a network
    // or removable file comes back as an error instead of an access violation.
    platform::FileHandle file(CreateFileW(platform::LongPath(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file)
        return std::nullopt;

    const LentBlock buffer;
    MD5Context ctx;
    MD5Init(ctx);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer.get(), kBlock, &got, nullptr)) {
            MD5Digest discard;
            MD5Final(ctx, discard);
            return std::nullopt;
        }
        if (got == 0)
            break;
        MD5Update(ctx, buffer.get(), got);
        if (control) {
            control->done.fetch_add(got, std::memory_order_relaxed);
            if (control->cancel.load(std::memory_order_relaxed))
                return std::nullopt;
        }
    }
    MD5Digest digest;
    MD5Final(ctx, digest);
    return digest;
}

} // namespace

std::optional<MD5Digest> MD5OfFile(const std::wstring& path) {
    return DigestFile(path, nullptr);
}

std::optional<MD5Digest> MD5OfFile(const std::wstring& path, DigestControl& control) {
    return DigestFile(path, &control);
}

std::string TextBytesForDigest(const std::wstring& text) {
    if (text.empty())
        return {};
    const int wlen = static_cast<int>(text.size());
    BOOL lossy = FALSE;
    int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), wlen, nullptr, 0,
                                nullptr, &lossy);
    UINT cp = CP_ACP;
    DWORD flags = WC_NO_BEST_FIT_CHARS;
    if (n <= 0 || lossy) {
        cp = CP_UTF8;
        flags = 0;
        n = WideCharToMultiByte(cp, flags, text.data(), wlen, nullptr, 0, nullptr, nullptr);
    }
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(cp, flags, text.data(), wlen, out.data(), n, nullptr, nullptr);
    return out;
}

MD5Digest MD5OfText(const std::wstring& text) {
    const std::string bytes = TextBytesForDigest(text);
    // Bytes after an embedded NUL are not part of the text, as for C strings.
    return MD5OfText(bytes.c_str());
}
