// Digests one in-memory buffer with every algorithm on every path this
// processor runs and prints the rate of each, in MB/s (10^6 bytes, as
// `openssl speed` counts) of the thread's user time, which is what
// `openssl speed` divides by too: time the thread waited for a core on a
// busy machine does not count. Every path's digest must equal the plain one.
// Usage: qs_shaspeed [MIB] [SECONDS]   (defaults: 1 MiB, 2 s per line)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "digest/Digest.h"
#include "digest/DigestPath.h"

namespace {

// Seconds of user time this thread has run.
double ThreadUserSeconds() {
    FILETIME created, exited, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    return double((uint64_t(user.dwHighDateTime) << 32) | user.dwLowDateTime) * 1e-7;
}

} // namespace

int main(int argc, char** argv) {
    const size_t mib = argc > 1 ? size_t(std::atoi(argv[1])) : 1;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 2.0;
    std::vector<uint8_t> data(mib << 20);
    uint32_t x = 2463534242u;
    for (auto& b : data) { // xorshift: cheap bytes that no engine can short-cut
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = uint8_t(x);
    }

    int status = 0;
    for (DigestAlgorithm algorithm : kAllDigestAlgorithms) {
        const std::string plain = DigestToHex(DigestOfBuffer(algorithm, data.data(), data.size()));
        for (DigestPath path : AvailableDigestPaths(algorithm)) {
            const double start = ThreadUserSeconds();
            double elapsed = 0;
            size_t rounds = 0;
            std::string hex;
            do {
                Hasher h(algorithm, path);
                h.Update(data.data(), data.size());
                hex = DigestToHex(h.Final());
                ++rounds;
                elapsed = ThreadUserSeconds() - start;
            } while (elapsed < seconds);
            const double mbs = double(rounds) * double(data.size()) / elapsed / 1e6;
            std::printf("%-8s %-8s %9.1f MB/s%s\n", std::string(DigestName(algorithm)).c_str(),
                        std::string(DigestPathName(path)).c_str(), mbs,
                        path == BestDigestPath(algorithm) ? "  (used)" : "");
            if (hex != plain) {
                std::printf("DIGESTS DIFFER: %s on %s gave %s, plain %s\n",
                            std::string(DigestName(algorithm)).c_str(),
                            std::string(DigestPathName(path)).c_str(), hex.c_str(), plain.c_str());
                status = 1;
            }
            std::fflush(stdout);
        }
    }
    return status;
}
