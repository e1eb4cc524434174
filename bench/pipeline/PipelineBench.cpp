// The digest pipeline on the host: reading overlapped with digesting, and
// several algorithms for the price of the slowest.
//
// Overlap: a source that delivers its bytes at a fixed rate, sleeping as a
// disk read would (about MD5's own speed, so that reading and digesting
// take about as long), digested through the pipeline against reading and
// digesting in turn on one thread (the pipeline's threads switched off).
// The ratio approaches 2 when the overlap is complete.
//
// AllFour: MD5, SHA-1, SHA-256 and SHA-512 of the same bytes from memory in
// one pass, against SHA-512 alone. The ratio is SHA-512's time over all
// four's: 1 would be all four for the price of the slowest; the target is at
// least 1 / 1.15 = 0.87 (more cores than the slowest needs are required).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "digest/DigestPipeline.h"

namespace {

constexpr uint64_t kOverlapBytes = 64ull << 20;
constexpr double kDeviceBytesPerSecond = 600e6;
constexpr uint64_t kAllFourBytes = 256ull << 20;

const std::vector<uint8_t>& Pattern() {
    static const std::vector<uint8_t> block = [] {
        std::vector<uint8_t> b(1 << 20);
        uint32_t x = 1;
        for (auto& v : b) {
            x = x * 1664525u + 1013904223u;
            v = uint8_t(x >> 24);
        }
        return b;
    }();
    return block;
}

// Hands out `total` bytes of the pattern; with a rate, each read takes as
// long as a device of that rate would, spent waiting, not computing.
class PatternSource : public ByteSource {
  public:
    PatternSource(uint64_t total, double bytesPerSecond) : left_(total), rate_(bytesPerSecond) {}
    std::optional<size_t> Read(uint8_t* buffer, size_t capacity) override {
        const auto& block = Pattern();
        const size_t n =
            size_t(std::min<uint64_t>(std::min<uint64_t>(capacity, left_), block.size()));
        std::memcpy(buffer, block.data(), n);
        left_ -= n;
        if (rate_ > 0 && n > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(double(n) / rate_));
        return n;
    }

  private:
    uint64_t left_;
    double rate_;
};

void Digest(benchmark::State& state, uint64_t bytes, double rate, DigestSet algorithms,
            bool threads) {
    DigestPipelineShape shape;
    shape.threads = threads;
    for (auto _ : state) {
        PatternSource source(bytes, rate);
        SourceDigests digests = DigestSource(source, algorithms, nullptr, shape);
        if (digests.outcome != DigestOutcome::Done)
            state.SkipWithError("the digest did not finish");
        benchmark::DoNotOptimize(digests);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}

void Overlap_Quillsum(benchmark::State& state) {
    Digest(state, kOverlapBytes, kDeviceBytesPerSecond, {DigestAlgorithm::MD5}, true);
}
void Overlap_Reference(benchmark::State& state) {
    Digest(state, kOverlapBytes, kDeviceBytesPerSecond, {DigestAlgorithm::MD5}, false);
}

void AllFour_Quillsum(benchmark::State& state) {
    Digest(state, kAllFourBytes, 0,
           {DigestAlgorithm::MD5, DigestAlgorithm::SHA1, DigestAlgorithm::SHA256,
            DigestAlgorithm::SHA512},
           true);
}
void AllFour_Reference(benchmark::State& state) {
    Digest(state, kAllFourBytes, 0, {DigestAlgorithm::SHA512}, true);
}

BENCHMARK(Overlap_Quillsum)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Overlap_Reference)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AllFour_Quillsum)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AllFour_Reference)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
