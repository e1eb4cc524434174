// Prints the digests of each file named on the command line, as md5sum does
// ("<hex>  <path>", one line per algorithm in the order MD5, SHA-1, SHA-256,
// SHA-512, CRC32, BLAKE3), through the same file digest that the program's pages use, and
// how long the digests took on a last line ("seconds=...", Wine's start-up
// excluded).
//
//   qs_md5file [--page | --serial] [--algorithms md5,sha1,sha256,sha512,crc32,blake3] FILE...
//   qs_md5file --read FILE...             reads the files through, no digest
//   qs_md5file --memory MIB [--algorithms ...]
//
// Without options the files go through the plain MD5OfFile. With --page
// they go through the pages' large-file path: a worker thread reads while
// the digest pipeline digests, this thread waits on its message queue and a
// status bar shows the progress, as on the File Hash page. --serial reads
// and digests in turn on one thread, without the pipeline's overlap.
// --read times the reading alone (the pipeline with no algorithm); --memory
// the digests alone, of MIB mebibytes from memory through the same pipeline.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "digest/MD5File.h"
#include "pages/LongDigest.h"
#include "ui/ComCtrls.h"
#include "ui/Forms.h"

namespace {

std::optional<DigestSet> ParseAlgorithms(const std::wstring& list) {
    DigestSet set;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(L',', start);
        if (end == std::wstring::npos)
            end = list.size();
        const std::wstring name = list.substr(start, end - start);
        if (name == L"md5")
            set.Add(DigestAlgorithm::MD5);
        else if (name == L"sha1")
            set.Add(DigestAlgorithm::SHA1);
        else if (name == L"sha256")
            set.Add(DigestAlgorithm::SHA256);
        else if (name == L"sha512")
            set.Add(DigestAlgorithm::SHA512);
        else if (name == L"crc32")
            set.Add(DigestAlgorithm::CRC32);
        else if (name == L"blake3")
            set.Add(DigestAlgorithm::BLAKE3);
        else
            return std::nullopt;
        start = end + 1;
    }
    return set;
}

// The same mebibyte of varied bytes, again and again.
class RepeatedBlock : public ByteSource {
  public:
    explicit RepeatedBlock(uint64_t bytes) : left_(bytes), block_(1 << 20) {
        uint32_t x = 12345;
        for (auto& b : block_) {
            x = x * 1103515245u + 12345u;
            b = uint8_t(x >> 24);
        }
    }
    std::optional<size_t> Read(uint8_t* buffer, size_t capacity) override {
        const size_t n = size_t(std::min<uint64_t>({capacity, left_, block_.size()}));
        std::memcpy(buffer, block_.data(), n);
        left_ -= n;
        return n;
    }

  private:
    uint64_t left_;
    std::vector<uint8_t> block_;
};

void PrintDigests(const DigestResults& results, const std::wstring& name) {
    for (DigestAlgorithm a : kAllDigestAlgorithms) {
        if (results[a])
            std::wprintf(L"%hs  %ls\n", DigestToHex(*results[a]).c_str(), name.c_str());
    }
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    bool page = false, readOnly = false, serial = false;
    std::optional<uint64_t> memoryMiB;
    std::optional<DigestSet> algorithms;
    int first = 1;
    for (; first < argc && argv[first][0] == L'-'; ++first) {
        const std::wstring option = argv[first];
        if (option == L"--page") {
            page = true;
        } else if (option == L"--serial") {
            serial = true;
        } else if (option == L"--read") {
            readOnly = true;
        } else if (option == L"--memory" && first + 1 < argc) {
            memoryMiB = std::wcstoull(argv[++first], nullptr, 10);
        } else if (option == L"--algorithms" && first + 1 < argc) {
            algorithms = ParseAlgorithms(argv[++first]);
            if (!algorithms) {
                std::fwprintf(stderr, L"unknown algorithm in %ls\n", argv[first]);
                return 2;
            }
        } else {
            std::fwprintf(stderr, L"unknown option %ls\n", option.c_str());
            return 2;
        }
    }
    std::vector<std::wstring> paths(argv + first, argv + argc);
    const DigestSet chosen =
        readOnly ? DigestSet{} : algorithms.value_or(DigestSet{DigestAlgorithm::MD5});
    const bool plain = !page && !readOnly && !serial && !memoryMiB && !algorithms;
    DigestPipelineShape shape;
    shape.threads = !serial;

    std::optional<TApplication> application;
    TStatusBar* status = nullptr;
    if (page) {
        application.emplace();
        auto* form = new TForm(application.operator->());
        status = new TStatusBar(form);
        status->SetParent(form);
        status->AddPanel(200, L"notice");
        form->Show();
        application->ProcessMessages();
    }

    LARGE_INTEGER frequency, start, stop;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    std::vector<std::optional<DigestResults>> digests;
    std::vector<std::optional<MD5Digest>> md5s;
    if (memoryMiB) {
        RepeatedBlock source(*memoryMiB << 20);
        const SourceDigests got = DigestSource(source, chosen);
        digests.push_back(got.results);
        paths.assign(1, L"memory");
    } else if (page) {
        auto all = DigestFilesKeepingWindowAlive(paths, chosen, *status);
        if (!all) {
            std::fwprintf(stderr, L"the digest was cancelled\n");
            return 1;
        }
        digests = std::move(*all);
    } else if (plain) {
        for (const auto& path : paths)
            md5s.push_back(MD5OfFile(path));
    } else {
        for (const auto& path : paths) {
            const SourceDigests got = DigestFile(path, chosen, nullptr, shape);
            digests.push_back(got.outcome == DigestOutcome::Done ? std::optional(got.results)
                                                                 : std::nullopt);
        }
    }
    QueryPerformanceCounter(&stop);

    int result = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
        const bool read = plain ? md5s[i].has_value() : digests[i].has_value();
        if (!read) {
            std::fwprintf(stderr, L"%ls: cannot read\n", paths[i].c_str());
            result = 1;
        } else if (plain) {
            std::wprintf(L"%hs  %ls\n", MD5ToHex(*md5s[i]).c_str(), paths[i].c_str());
        } else {
            PrintDigests(*digests[i], paths[i]);
        }
    }
    std::wprintf(L"seconds=%.3f\n",
                 double(stop.QuadPart - start.QuadPart) / double(frequency.QuadPart));
    return result;
}
