// Unpacking and building a skin of the size the program carries (34
// pictures and a description, about 250 KB unpacked).
#include "skin/data/BmpFile.h"
#include "skin/data/LZH.h"
#include "skin/data/SkinArchiveWriter.h"
#include "skin/data/SkinObjectSet.h"
#include "skin/data/SkinReader.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace skin;

// Pictures with soft gradients and flat areas, as skin pictures tend to be.
std::vector<uint8_t> SampleSkin() {
    std::vector<ArchiveMember> members;
    // Pictures p0 to p4 are named by the first three sections; the loop below appends one section
    // for each further picture.
    std::string ini = "[TitlebarSkin]\nSkinName=Bench\n[Personality]\nTop=p0.bmp\nLeft=p1.bmp\n"
                      "Right=p2.bmp\nBottom=p3.bmp\n[Buttons]\nBitmap=p4.bmp\n";
    const char* sections[] = {"GroupBoxEdge", "Tabs", "StatusBarEdges", "Tab.Pane", "ToolBars",
                              "ComboButton", "SunkEdge", "ExtraImages", "Headerbar", "MenuItem",
                              "MenuBackground", "Scrollbar", "HorzScroll", "VertScroll"};
    for (int i = 0; i < 34; ++i) {
        // Widths cycle through 48, 56, 64, 72 and 80 as i % 5 runs 0 to 4; every picture is 40
        // rows high and starts filled with kKeyColour.
        Bitmap b(48 + (i % 5) * 8, 40, kKeyColour);
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 2; x < b.Width() - 2; ++x)
                b.SetPixel(x, y, MakeColour(60 + y * 3, 90 + (x / 8) * 4 + i, 180 - y));
        members.push_back({"p" + std::to_string(i) + ".bmp", WriteBmp24(b)});
        // The 14 sections go to pictures 5 to 18; pictures 19 to 33 are packed but named in no
        // section of skin.ini.
        if (i >= 5 && i - 5 < static_cast<int>(std::size(sections)))
            ini += "[" + std::string(sections[i - 5]) + "]\nImage=p" + std::to_string(i) +
                   ".bmp\nLeftWidth=3\nRightWidth=3\nTopHeight=3\nBottomHeight=3\n";
    }
    members.push_back({"skin.ini", {ini.begin(), ini.end()}});
    return PackSkin(members);
}

const std::vector<uint8_t>& Packed() {
    // Built once on first use and shared by the benchmarks that call Packed, so packing is never
    // timed.
    static const std::vector<uint8_t> packed = SampleSkin();
    return packed;
}

void BM_SkinUnpack(benchmark::State& state) {
    const auto& packed = Packed();
    for (auto _ : state) {
        TSkinReader reader;
        benchmark::DoNotOptimize(reader.Open(packed));
    }
    // The first four packed bytes, read little-endian, are taken as the unpacked byte count and
    // used for both the rate and the counter.
    const uint32_t u = packed[0] | packed[1] << 8 | packed[2] << 16 | packed[3] << 24;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * u);
    state.counters["packed_bytes"] = static_cast<double>(packed.size());
    state.counters["unpacked_bytes"] = u;
}
BENCHMARK(BM_SkinUnpack)->Unit(benchmark::kMillisecond);

// Unlike BM_SkinUnpack, each round also builds the skin objects; the system info is made once,
// outside the timed loop.
void BM_SkinLoadAndBuild(benchmark::State& state) {
    const auto& packed = Packed();
    TFixedSystemInfo system;
    for (auto _ : state) {
        TSkinObjects objects;
        std::string error;
        benchmark::DoNotOptimize(objects.Load(packed, system, error));
    }
}
BENCHMARK(BM_SkinLoadAndBuild)->Unit(benchmark::kMillisecond);

void BM_LzhEncodeSkin(benchmark::State& state) {
    // Decoding happens once before the loop, so only LzhEncode is timed.
    const std::vector<uint8_t> plain = LzhDecode(Packed());
    for (auto _ : state)
        benchmark::DoNotOptimize(LzhEncode(plain));
    // The product is formed in size_t and only then converted to int64_t.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * plain.size()));
}
BENCHMARK(BM_LzhEncodeSkin)->Unit(benchmark::kMillisecond);

// The skin the program itself carries, as committed.
void BM_ProgramSkinUnpackAndBuild(benchmark::State& state) {
    // QUILLSUM_SOURCE_DIR joins the literal at compile time; a missing file yields an empty
    // vector.
    std::ifstream in(QUILLSUM_SOURCE_DIR "/assets/skin/Quillsum.skin", std::ios::binary);
    const std::vector<uint8_t> packed{std::istreambuf_iterator<char>(in), {}};
    // Anything shorter than four bytes, including an empty read, is reported as not found.
    if (packed.size() < 4) {
        state.SkipWithError("assets/skin/Quillsum.skin not found");
        return;
    }
    TFixedSystemInfo system;
    for (auto _ : state) {
        TSkinObjects objects;
        std::string error;
        benchmark::DoNotOptimize(objects.Load(packed, system, error));
    }
    state.counters["packed_bytes"] = static_cast<double>(packed.size());
}
BENCHMARK(BM_ProgramSkinUnpackAndBuild)->Unit(benchmark::kMillisecond);

} // namespace
