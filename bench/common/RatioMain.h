#pragma once
// Runs the registered benchmarks, then prints for each (subject, baseline) pair the ratio
// of their times per iteration, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ormel::bench {

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    const std::map<std::string, double>& times() const { return times_; }

private:
    std::map<std::string, double> times_;
};

inline int RunWithRatios(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& pairs) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratios (subject / baseline, same run):\n");
    for (const auto& [subject, baseline] : pairs) {
        auto s = reporter.times().find(subject);
        auto b = reporter.times().find(baseline);
        if (s == reporter.times().end() || b == reporter.times().end() || b->second <= 0) continue;
        std::printf("  %-40s / %-40s = %8.2f\n", subject.c_str(), baseline.c_str(), s->second / b->second);
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace ormel::bench
