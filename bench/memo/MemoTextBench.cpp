// Filling the result box's text model with scan entries, against appending
// the same text to a plain string: both must grow linearly, so the time per
// entry stays the same from 10,000 to 50,000 entries. The model also looks
// up the line of the end and its index as the box does after each append.
#include <benchmark/benchmark.h>

#include <string>

#include "ui/MemoText.h"

namespace {

std::wstring Entry(int i) {
    return L"File: C:\\data\\g" + std::to_wstring(i / 1000) + L"\\f" + std::to_wstring(i) +
           L".dat\r\nSize: " + std::to_wstring(64 + i % 4096) +
           L" bytes\r\nMD5: 0123456789abcdef0123456789abcdef\r\n\r\n";
}

void MemoAppend_Quillsum(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ui::MemoText text;
        text.SetLimit(0x7FFFFFFE);
        for (int i = 0; i < count; ++i) {
            const size_t end = text.Length();
            const auto change = text.Replace(end, end, Entry(i), false, true);
            benchmark::DoNotOptimize(text.ToLineCol(change.end));
        }
        benchmark::DoNotOptimize(text.MaxWidth());
    }
    state.counters["ns/entry"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void MemoAppend_Reference(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::wstring text;
        for (int i = 0; i < count; ++i)
            text += Entry(i);
        benchmark::DoNotOptimize(text.size());
    }
    state.counters["ns/entry"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(MemoAppend_Quillsum)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(MemoAppend_Reference)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace
