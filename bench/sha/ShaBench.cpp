// SHA-1, SHA-256 and SHA-512 throughput on every path this processor runs,
// next to OpenSSL's EVP digests on the same buffers.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

#include "digest/Digest.h"
#include "digest/DigestPath.h"

namespace {

// Fills the buffer with the low byte of i * 131 + 7, so every run digests the same bytes: i = 0
// gives 7, i = 1 gives 138, i = 2 gives 269 mod 256 = 13.
std::vector<unsigned char> Data(size_t n) {
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<unsigned char>(i * 131 + 7);
    return v;
}

// Each round builds a fresh Hasher, so setup and finishing are timed along with the update, just
// as Reference re-initialises its context every round.
void Quillsum(benchmark::State& state, DigestAlgorithm algorithm, DigestPath path) {
    const auto data = Data(size_t(state.range(0)));
    for (auto _ : state) {
        Hasher h(algorithm, path);
        h.Update(data.data(), data.size());
        DigestValue d = h.Final();
        benchmark::DoNotOptimize(d);
    }
    // With range(0) set to 1 << 20, each iteration counts as 1 MiB, so the reported rate is bytes
    // per second of whole digests.
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void Reference(benchmark::State& state, const EVP_MD* md) {
    const auto data = Data(size_t(state.range(0)));
    // One context is allocated for the whole run; EVP_DigestInit_ex resets it at the top of every
    // round.
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    for (auto _ : state) {
        unsigned char d[EVP_MAX_MD_SIZE];
        unsigned size = 0;
        EVP_DigestInit_ex(ctx, md, nullptr);
        EVP_DigestUpdate(ctx, data.data(), data.size());
        EVP_DigestFinal_ex(ctx, d, &size);
        benchmark::DoNotOptimize(d);
    }
    EVP_MD_CTX_free(ctx);
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

// One benchmark per algorithm and available path, each followed by OpenSSL's.
const bool kRegistered = [] {
    struct Row {
        DigestAlgorithm algorithm;
        const char* name;
        const EVP_MD* (*md)();
    };
    const Row rows[] = {{DigestAlgorithm::SHA1, "SHA1", EVP_sha1},
                        {DigestAlgorithm::SHA256, "SHA256", EVP_sha256},
                        {DigestAlgorithm::SHA512, "SHA512", EVP_sha512}};
    for (const Row& r : rows) {
        for (DigestPath path : AvailableDigestPaths(r.algorithm)) {
            std::string name = std::string(r.name) + "_path_" + std::string(DigestPathName(path));
            // The path BestDigestPath picks is named "<ALG>_Quillsum" instead of
            // "<ALG>_path_<name>", so the path in use sits by name next to "<ALG>_Reference".
            if (path == BestDigestPath(r.algorithm))
                name = std::string(r.name) + "_Quillsum";
            benchmark::RegisterBenchmark(name.c_str(), Quillsum, r.algorithm, path)->Arg(1 << 20);
        }
        // r.md() is called here, once per algorithm, and the same EVP_MD pointer serves every
        // round.
        benchmark::RegisterBenchmark((std::string(r.name) + "_Reference").c_str(), Reference,
                                     r.md())
            ->Arg(1 << 20);
    }
    // The registrations happen as this lambda runs when kRegistered is initialised; the value
    // itself is never read.
    return true;
}();

} // namespace
