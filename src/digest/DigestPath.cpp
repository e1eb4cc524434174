#include "digest/DigestPath.h"

#include <atomic>
#include <span>

#include "digest/BLAKE3.h"
#include "digest/CRC32.h"
#include "digest/SHA1.h"
#include "digest/SHA256.h"
#include "digest/SHA512.h"

namespace {

constexpr uint8_t kFastest = 0xff; // no path forced

std::atomic<uint8_t> g_forced[kDigestAlgorithmCount] = {kFastest, kFastest, kFastest,
                                                         kFastest, kFastest, kFastest};

bool Implemented(DigestAlgorithm algorithm, DigestPath path) {
    switch (algorithm) {
    case DigestAlgorithm::MD5:
        return path == DigestPath::Plain;
    case DigestAlgorithm::SHA1:
        return SHA1BlocksFor(path) != nullptr;
    case DigestAlgorithm::SHA256:
        return SHA256BlocksFor(path) != nullptr;
    case DigestAlgorithm::SHA512:
        return SHA512BlocksFor(path) != nullptr;
    case DigestAlgorithm::CRC32:
        return CRC32UpdateFor(path) != nullptr;
    case DigestAlgorithm::BLAKE3:
        return BLAKE3ManyFor(path) != nullptr;
    }
    return false;
}

} // namespace

std::string_view DigestPathName(DigestPath path) {
    switch (path) {
    case DigestPath::Plain:
        return "plain";
    case DigestPath::SSSE3:
        return "SSSE3";
    case DigestPath::AVX2:
        return "AVX2";
    case DigestPath::AVX512:
        return "AVX-512";
    case DigestPath::SHANI:
        return "SHA-NI";
    case DigestPath::SSE41:
        return "SSE4.1";
    case DigestPath::PCLMUL:
        return "PCLMUL";
    }
    return "?";
}

std::vector<DigestPath> AvailableDigestPaths(DigestAlgorithm algorithm) {
    std::vector<DigestPath> paths;
    for (DigestPath path : kAllDigestPaths)
        if (Implemented(algorithm, path))
            paths.push_back(path);
    return paths;
}

bool DigestPathAvailable(DigestAlgorithm algorithm, DigestPath path) {
    return Implemented(algorithm, path);
}

DigestPath BestDigestPath(DigestAlgorithm algorithm) {
    // Fastest first, as bench/sha measured them on a processor that has all.
    // A 32-bit build runs the SHA-1 and SHA-256 rounds in general registers
    // on every path but SHA-NI, and has too few of them for the vector
    // schedule to gain there; it does gain in a 64-bit build. A 64-bit build
    // does SHA-512 faster in its general registers than in SSE or AVX2
    // register pairs; a 32-bit one has no 64-bit general registers.
#if defined(__x86_64__) || defined(_M_X64)
    static constexpr DigestPath k32BitWords[] = {DigestPath::SHANI, DigestPath::SSSE3,
                                                 DigestPath::AVX2, DigestPath::Plain};
    static constexpr DigestPath k64BitWords[] = {DigestPath::AVX512, DigestPath::Plain};
#else
    static constexpr DigestPath k32BitWords[] = {DigestPath::SHANI, DigestPath::Plain};
    static constexpr DigestPath k64BitWords[] = {DigestPath::AVX512, DigestPath::AVX2,
                                                 DigestPath::SSSE3, DigestPath::Plain};
#endif
    // BLAKE3: the widest kernel, even in a 32-bit build with its eight
    // vector registers (bench/sha, 1 MiB in Wine: AVX-512 3.1-3.8 GB/s,
    // AVX2 2.1-2.4, SSE4.1 1.3-1.5, plain 0.5-0.6). CRC32: folding, about
    // ten times the tables' speed.
    static constexpr DigestPath kBlake3[] = {DigestPath::AVX512, DigestPath::AVX2,
                                             DigestPath::SSE41, DigestPath::Plain};
    static constexpr DigestPath kCrc32[] = {DigestPath::PCLMUL, DigestPath::Plain};
    std::span<const DigestPath> fastestFirst;
    switch (algorithm) {
    case DigestAlgorithm::MD5:
        return DigestPath::Plain;
    case DigestAlgorithm::CRC32:
        fastestFirst = kCrc32;
        break;
    case DigestAlgorithm::BLAKE3:
        fastestFirst = kBlake3;
        break;
    case DigestAlgorithm::SHA1:
    case DigestAlgorithm::SHA256:
        fastestFirst = k32BitWords;
        break;
    case DigestAlgorithm::SHA512:
        fastestFirst = k64BitWords;
        break;
    }
    for (DigestPath path : fastestFirst)
        if (Implemented(algorithm, path))
            return path;
    return DigestPath::Plain;
}

DigestPath ActiveDigestPath(DigestAlgorithm algorithm) {
    const uint8_t forced = g_forced[size_t(algorithm)].load(std::memory_order_relaxed);
    return forced == kFastest ? BestDigestPath(algorithm) : DigestPath(forced);
}

bool ForceDigestPath(DigestAlgorithm algorithm, DigestPath path) {
    if (!Implemented(algorithm, path))
        return false;
    g_forced[size_t(algorithm)].store(uint8_t(path), std::memory_order_relaxed);
    return true;
}

void ResetDigestPaths() {
    for (auto& forced : g_forced)
        forced.store(kFastest, std::memory_order_relaxed);
}
