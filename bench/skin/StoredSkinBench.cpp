// The program's own stored skin: loading it and building every object, and
// one nine-slice render of the caption ("Top") at 587 pixels as the frame
// painter does it, each next to a plain memory copy of the same size.
//
//   build/host/bench/quill_bench --benchmark_filter='StoredSkin|CaptionTop'
#include "skin/data/LZH.h"
#include "skin/data/SkinObjectSet.h"
#include "skin/rules/FrameMetrics.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace skin;

constexpr int kCaptionWidth = 587;

const std::vector<uint8_t>& StoredSkin() {
    // The lambda runs once; if the file cannot be opened, every user sees an empty vector.
    static const std::vector<uint8_t> packed = [] {
        std::ifstream in(QUILLSUM_SOURCE_DIR "/assets/skin/Quillsum.skin", std::ios::binary);
        return std::vector<uint8_t>{std::istreambuf_iterator<char>(in), {}};
    }();
    return packed;
}

size_t UnpackedSize() {
    // Decoded once and cached, so the counters and the reference copy cost no extra decoding per
    // benchmark.
    static const size_t size = LzhDecode(StoredSkin()).size();
    return size;
}

void BM_StoredSkinLoadBuild_Quillsum(benchmark::State& state) {
    const auto& packed = StoredSkin();
    TFixedSystemInfo system;
    for (auto _ : state) {
        TSkinObjects objects;
        std::string error;
        // A refused skin ends the benchmark at once with the loader's own error text.
        if (!objects.Load(packed, system, error)) {
            state.SkipWithError(("stored skin refused: " + error).c_str());
            return;
        }
        // Passing the built Top pointer keeps the loading work from being optimised away.
        benchmark::DoNotOptimize(objects.Top.get());
    }
    state.counters["packed_bytes"] = static_cast<double>(packed.size());
    state.counters["unpacked_bytes"] = static_cast<double>(UnpackedSize());
}
BENCHMARK(BM_StoredSkinLoadBuild_Quillsum)->Unit(benchmark::kMicrosecond);

// Copying as many bytes as the stored skin unpacks to.
void BM_StoredSkinLoadBuild_Reference(benchmark::State& state) {
    // The value 0x5A is arbitrary filler; only the size matters, so the copy moves exactly as many
    // bytes as Load unpacks.
    const std::vector<uint8_t> from(UnpackedSize(), 0x5A);
    std::vector<uint8_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        // ClobberMemory makes the compiler treat the copied bytes as read, so the memcpy cannot be
        // dropped.
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(from.size());
}
BENCHMARK(BM_StoredSkinLoadBuild_Reference)->Unit(benchmark::kMicrosecond);

struct Caption {
    TSkinObjects skin;
    int height = 0;
    // Loads the skin once; height is one frame's rows, for example a 60-row image with 3 frames
    // gives 20. It stays 0 if Load fails.
    Caption() {
        TFixedSystemInfo system;
        std::string error;
        if (skin.Load(StoredSkin(), system, error))
            height = skin.Top->Image.Height() / skin.Top->FrameCount();
    }
};

const Caption& StoredCaption() {
    static const Caption caption;
    return caption;
}

void BM_CaptionTop587_Quillsum(benchmark::State& state) {
    const Caption& c = StoredCaption();
    // A height of zero means the load failed or there is no frame, so the benchmark is skipped.
    if (c.height <= 0) {
        state.SkipWithError("no caption picture in the stored skin");
        return;
    }
    for (auto _ : state) {
        // The Top part is stretched to 587 by one frame's height; the last argument is passed as
        // true.
        Bitmap top = RenderBorderPart(*c.skin.Top, BorderSide::Top, kCaptionWidth, c.height, true);
        benchmark::DoNotOptimize(top.Row(0));
    }
    state.counters["pixels"] = static_cast<double>(kCaptionWidth) * c.height;
}
BENCHMARK(BM_CaptionTop587_Quillsum)->Unit(benchmark::kMicrosecond);

// Copying as many 32-bit pixels as the rendered caption has.
void BM_CaptionTop587_Reference(benchmark::State& state) {
    // std::max keeps at least one row, so without a caption the reference still copies 587 pixels.
    const size_t pixels = static_cast<size_t>(kCaptionWidth) * std::max(StoredCaption().height, 1);
    const std::vector<Colour> from(pixels, 0x123456);
    std::vector<Colour> to(pixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), pixels * sizeof(Colour));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = static_cast<double>(pixels);
}
BENCHMARK(BM_CaptionTop587_Reference)->Unit(benchmark::kMicrosecond);

} // namespace
