// A console reporter that adds each result's ratio to the reference and keeps the
// results for a closing table. With ZQ_BENCH_SUMMARY set to a file, the table's rows are
// also added to that file (program, name, time, ratio, reference; tab-separated), so that
// scripts/bench can print one table of every program's results.
#include "ratio_report.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace zq::bench {
namespace {

struct Result {
    std::string name;
    double seconds;  // real time per iteration
    double ratio;    // < 0 when the reference did not run
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter(std::string reference, OutputOptions options)
        : ConsoleReporter(options), reference_(std::move(reference)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> withRatios = runs;
        for (Run& run : withRatios) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0) continue;
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            const std::string name = run.benchmark_name();
            if (name == reference_) referenceSeconds_ = seconds;
            double ratio = referenceSeconds_ > 0 ? seconds / referenceSeconds_ : -1;
            if (ratio >= 0) run.counters["ratio"] = benchmark::Counter(ratio);
            results_.push_back({name, seconds, ratio});
        }
        ConsoleReporter::ReportRuns(withRatios);
    }

    void PrintTable() const {
        size_t width = 4;
        for (const Result& r : results_) width = std::max(width, r.name.size());
        std::printf("\n%-*s  %12s  ratio-to-%s\n", static_cast<int>(width), "name", "time", reference_.c_str());
        for (const Result& r : results_) {
            char ratio[32] = "-";
            if (r.ratio >= 0) std::snprintf(ratio, sizeof ratio, "%.2f", r.ratio);
            std::printf("%-*s  %12s  %s\n", static_cast<int>(width), r.name.c_str(), FormatTime(r.seconds).c_str(),
                        ratio);
        }
    }

    void AppendSummary(const char* path) const {
        FILE* f = std::fopen(path, "a");
        if (!f) return;
        for (const Result& r : results_) {
            char ratio[32] = "-";
            if (r.ratio >= 0) std::snprintf(ratio, sizeof ratio, "%.2f", r.ratio);
            std::fprintf(f, "%s\t%s\t%s\t%s\t%s\n", program_invocation_short_name, r.name.c_str(),
                         FormatTime(r.seconds).c_str(), ratio, reference_.c_str());
        }
        std::fclose(f);
    }

private:
    static std::string FormatTime(double seconds) {
        char text[32];
        if (seconds < 1e-6)
            std::snprintf(text, sizeof text, "%.1f ns", seconds * 1e9);
        else if (seconds < 1e-3)
            std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
        else
            std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
        return text;
    }

    std::string reference_;
    double referenceSeconds_ = 0;
    std::vector<Result> results_;
};

}  // namespace

int RunWithRatios(int argc, char** argv, const char* referenceName) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const auto options = isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                               : benchmark::ConsoleReporter::OO_Tabular;
    RatioReporter reporter(referenceName, options);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    reporter.PrintTable();
    if (const char* summary = std::getenv("ZQ_BENCH_SUMMARY"); summary && *summary) reporter.AppendSummary(summary);
    benchmark::Shutdown();
    return 0;
}

}  // namespace zq::bench
