#pragma once
// Runs the registered benchmarks, then prints for each (subject, baseline) pair the ratio
// of their times per iteration, measured in the same run, and whether it meets the pair's
// goal when it has one.
//
// Unless the command line says otherwise, every benchmark runs five times with the
// repetitions of all benchmarks interleaved in random order, and a ratio compares medians:
// on a busy machine a subject and its baseline then see the same disturbances.
//
// A program may also state the most a counter of a benchmark may show (allocations per
// call, say), checked on the counter's median, or on its largest repetition for a counter that
// must hold in every one.
//
// When ORMEL_BENCH_SUMMARY names a file, each ratio and each counter check is appended to
// it as one line "program<TAB>what<TAB>value<TAB>goal<TAB>verdict" (goal and verdict "-"
// when there is no goal), for tools/bench.sh to print one table over all programs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace ormel::bench {

struct Ratio {
    std::string subject;
    std::string baseline;
    // The largest ratio the subject may have; 0 when it has no goal.
    double goal = 0.0;
};

struct CounterGoal {
    std::string benchmark;
    std::string counter;
    // The largest median the counter may have.
    double most = 0.0;
    // Judged on the largest of the repetitions instead of their median: a counter every
    // repetition must hold (the allocations of frames that meet the game's events, which only
    // some repetitions may take in).
    bool everyRepetition = false;
    // Printed for reference, without a goal (most is then unused): a state of the machine the
    // program's other rows are read against.
    bool reference = false;
};

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    // Sees every repetition, so that one repetition whose subject failed fails the benchmark
    // (aggregates leave failed repetitions out), and shows the aggregates and the failures only.
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            bool aggregate = run.run_type == Run::RT_Aggregate;
            bool only = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (aggregate || only || run.error_occurred) shown.push_back(run);
            if (run.error_occurred) failed_[run.run_name.str()] = run.error_message;
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                for (const auto& [name, counter] : run.counters) {
                    auto [at, added] = largest_.try_emplace(run.run_name.str() + " " + name, counter.value);
                    if (!added && counter.value > at->second) at->second = counter.value;
                }
            bool median = aggregate && run.aggregate_name == "median";
            if (!median && !only) continue;
            medians_[run.run_name.str()] = run.GetAdjustedRealTime();
            for (const auto& [name, counter] : run.counters) counters_[run.run_name.str() + " " + name] = counter.value;
        }
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }
    // The median time per iteration by benchmark name (the one time without repetitions).
    const std::map<std::string, double>& medians() const { return medians_; }
    // The median of a counter by "benchmark counter".
    const std::map<std::string, double>& counters() const { return counters_; }
    // The largest value of a counter in one repetition by "benchmark counter".
    const std::map<std::string, double>& largest() const { return largest_; }
    // The benchmarks that reported their subject did not do its work, with the message.
    const std::map<std::string, std::string>& failed() const { return failed_; }

private:
    std::map<std::string, std::string> failed_;
    std::map<std::string, double> medians_;
    std::map<std::string, double> counters_;
    std::map<std::string, double> largest_;
};

inline bool HasFlag(int argc, char** argv, const char* flag) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
    return false;
}

inline const char* ProgramName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

// One line of the summary file.
inline void Summarise(FILE* summary, const char* program, const std::string& what, double value, bool hasGoal,
                      const char* goal, bool holds) {
    if (summary == nullptr) return;
    std::fprintf(summary, "%s\t%s\t%.2f\t%s\t%s\n", program, what.c_str(), value, hasGoal ? goal : "-",
                 hasGoal ? (holds ? "holds" : "MISSED") : "-");
}

// A value of a program that measures it itself (a whole process, not a benchmark of the library),
// printed and summarised; a goal of 0 is a row printed for reference.
inline void ReportValue(FILE* summary, const char* program, const std::string& what, double value, double goal) {
    char goalText[32];
    std::snprintf(goalText, sizeof(goalText), "<= %.3g", goal);
    const bool holds = goal <= 0.0 || (value > 0.0 && value <= goal);
    std::printf("  %-78s = %9.2f", what.c_str(), value);
    if (goal > 0.0) std::printf("  (goal %s: %s)", goalText, holds ? "holds" : "MISSED");
    std::printf("\n");
    Summarise(summary, program, what, value, goal > 0.0, goalText, holds);
}

inline int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios,
                         const std::vector<CounterGoal>& counterGoals = {}) {
    std::vector<char*> arguments(argv, argv + argc);
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (!HasFlag(argc, argv, "--benchmark_repetitions")) {
        arguments.push_back(repetitions);
        arguments.push_back(interleave);
    }
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const char* program = ProgramName(argv[0]);
    FILE* summary = nullptr;
    if (const char* path = std::getenv("ORMEL_BENCH_SUMMARY"); path != nullptr && *path != '\0')
        summary = std::fopen(path, "a");
    std::printf("\nratios (subject / baseline, medians of the same run):\n");
    // A benchmark whose subject did not do the work it claims fails its ratios and the program.
    for (const auto& [name, message] : reporter.failed()) {
        std::printf("  %-40s FAILED: %s\n", name.c_str(), message.c_str());
        Summarise(summary, program, name + " (" + message + ")", 0.0, true, "works", false);
    }
    for (const Ratio& ratio : ratios) {
        if (reporter.failed().count(ratio.subject) != 0 || reporter.failed().count(ratio.baseline) != 0) continue;
        auto s = reporter.medians().find(ratio.subject);
        auto b = reporter.medians().find(ratio.baseline);
        if (s == reporter.medians().end() || b == reporter.medians().end() || b->second <= 0) continue;
        double value = s->second / b->second;
        bool holds = value <= ratio.goal;
        char goal[32];
        std::snprintf(goal, sizeof(goal), "<= %.3g", ratio.goal);
        std::printf("  %-40s / %-40s = %8.2f", ratio.subject.c_str(), ratio.baseline.c_str(), value);
        if (ratio.goal > 0) std::printf("  (goal %s: %s)", goal, holds ? "holds" : "MISSED");
        std::printf("\n");
        Summarise(summary, program, ratio.subject + " / " + ratio.baseline, value, ratio.goal > 0, goal, holds);
    }
    for (const CounterGoal& check : counterGoals) {
        const std::map<std::string, double>& values = check.everyRepetition ? reporter.largest() : reporter.counters();
        auto found = values.find(check.benchmark + " " + check.counter);
        if (found == values.end()) continue;
        bool holds = found->second <= check.most;
        char goal[32];
        std::snprintf(goal, sizeof(goal), "<= %g", check.most);
        const std::string counter = check.counter + (check.everyRepetition ? " (largest repetition)" : "");
        std::printf("  %-40s %-42s = %8.2f", check.benchmark.c_str(), counter.c_str(), found->second);
        if (!check.reference) std::printf("  (goal %s: %s)", goal, holds ? "holds" : "MISSED");
        std::printf("\n");
        Summarise(summary, program, check.benchmark + " " + counter, found->second, !check.reference, goal, holds);
    }
    if (summary != nullptr) std::fclose(summary);
    benchmark::Shutdown();
    return reporter.failed().empty() ? 0 : 1;
}

} // namespace ormel::bench
