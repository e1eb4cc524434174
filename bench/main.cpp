// Runs every benchmark, then prints the ratio of each "Quillsum" benchmark to
// its reference of the same name and argument (the one with "Reference").
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Prints the usual console output and also keeps each run's adjusted real time under its full
// name, so that names can be paired with their references once every benchmark has run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred)
                continue;
            // The key holds the argument too (for example "MD5_Quillsum/64"), and a later run of
            // the same name replaces it. Aggregate rows and failed runs are skipped.
            times_[r.benchmark_name()] = r.GetAdjustedRealTime();
        }
    }
    void PrintRatios() const {
        std::printf("\nRatios (reference time / our time; above 1 means faster than the reference)\n");
        for (const auto& [name, ours] : times_) {
            const auto pos = name.find("Quillsum");
            if (pos == std::string::npos)
                continue;
            std::string ref = name;
            // 8 is the length of "Quillsum", so only its first occurrence is swapped:
            // "MD5_Quillsum/64" becomes "MD5_Reference/64".
            ref.replace(pos, 8, "Reference");
            auto it = times_.find(ref);
            if (it == times_.end() || ours <= 0)
                continue;
            // For example, a reference at 2.0 µs and ours at 1.6 µs print 1.250.
            std::printf("  %-48s %.3f\n", name.c_str(), it->second / ours);
        }
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
