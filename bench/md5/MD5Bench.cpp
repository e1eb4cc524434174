// MD5 throughput against OpenSSL's MD5 on the same buffers.
#include <benchmark/benchmark.h>
#include <openssl/md5.h>

#include <vector>

#include "digest/MD5.h"

namespace {

// The same bytes for both benchmarks: each byte is the low 8 bits of i * 131 + 7, so i = 1 gives
// 138 and i = 2 gives 13.
std::vector<unsigned char> Data(size_t n) {
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<unsigned char>(i * 131 + 7);
    return v;
}

void MD5_Quillsum(benchmark::State& state) {
    const auto data = Data(size_t(state.range(0)));
    for (auto _ : state) {
        MD5Digest d = MD5OfBuffer(data.data(), data.size());
        // Keeps the digest alive so the loop cannot be dropped as having no effect.
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void MD5_Reference(benchmark::State& state) {
    const auto data = Data(size_t(state.range(0)));
    for (auto _ : state) {
        // The reference runs a full init, update and final on each pass, as MD5OfBuffer does in
        // one call.
        unsigned char d[16];
        MD5_CTX ctx;
        MD5_Init(&ctx);
        MD5_Update(&ctx, data.data(), data.size());
        MD5_Final(d, &ctx);
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

// The sizes are 64 bytes, 16 KiB and 1 MiB. Apart from the word, each name matches its reference,
// which main needs to pair them.
BENCHMARK(MD5_Quillsum)->Arg(64)->Arg(16 << 10)->Arg(1 << 20);
BENCHMARK(MD5_Reference)->Arg(64)->Arg(16 << 10)->Arg(1 << 20);

} // namespace
