#pragma once
// A subject's time against its baseline's measured in many short pairs run back to back: each
// pair times a batch of subject calls and a batch of baseline calls (a fraction of a
// millisecond each, the order swapped from pair to pair), and the ratio reported is the median
// of the pairs' own ratios. On a shared machine the load moves over seconds; two medians taken
// seconds apart (RatioMain's interleaved repetitions) carry that swing into their ratio, while
// the two halves of one short pair see nearly the same machine.
//
// Use it for a goal whose two sides each take microseconds to a few milliseconds, so that many
// pairs fit in a few seconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bench/common/RatioMain.h"

namespace ormel::bench
{
struct PairedTiming
{
    // The median of the pairs' ratios (subject time / baseline time of the same pair), and
    // the first and third quartiles of them.
    double ratio = 0.0;
    double lowQuartile = 0.0;
    double highQuartile = 0.0;
    // The median time of one call of each side, in microseconds.
    double subjectMicros = 0.0;
    double baselineMicros = 0.0;
    int pairs = 0;
    // Calls of each side in one half of a pair.
    int callsPerSide = 0;
};

namespace paired_detail
{
template <class Function>
double SecondsFor(Function& function, int calls)
{
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        function();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A side whose every call needs untimed preparation first (as a benchmark pauses its timing
// for it): each call is timed on its own, after its preparation.
template <class Prepare, class Function>
struct PreparedSide
{
    Prepare prepare;
    Function function;
};

template <class Prepare, class Function>
double SecondsFor(PreparedSide<Prepare, Function>& side, int calls)
{
    double seconds = 0.0;
    for (int i = 0; i < calls; ++i)
    {
        side.prepare();
        auto start = std::chrono::steady_clock::now();
        side.function();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return seconds;
}

// The value at fraction `at` (0 to 1) of the sorted values; sorts them.
inline double Quantile(std::vector<double>& values, double at)
{
    std::sort(values.begin(), values.end());
    return values[(size_t)(at * (double)(values.size() - 1) + 0.5)];
}
} // namespace paired_detail

// Runs `pairs` pairs, each half about `sideSeconds` long (the calls per half set once from
// the baseline's time after a warm-up of both sides).
template <class Subject, class Baseline>
PairedTiming MeasurePairs(Subject&& subject, Baseline&& baseline, int pairs = 1000, double sideSeconds = 250e-6)
{
    using paired_detail::SecondsFor;
    constexpr int kWarmCalls = 50;
    SecondsFor(subject, kWarmCalls);
    double perCall = SecondsFor(baseline, kWarmCalls) / kWarmCalls;
    PairedTiming timing;
    timing.pairs = pairs;
    timing.callsPerSide = perCall > 0.0 ? std::max(1, (int)(sideSeconds / perCall)) : 1000;
    std::vector<double> ratios, subjectTimes, baselineTimes;
    ratios.reserve(pairs);
    subjectTimes.reserve(pairs);
    baselineTimes.reserve(pairs);
    for (int i = 0; i < pairs; ++i)
    {
        double s, b;
        // Each side goes first in half the pairs, so that neither always follows the other.
        if (i % 2 == 0)
        {
            s = SecondsFor(subject, timing.callsPerSide);
            b = SecondsFor(baseline, timing.callsPerSide);
        }
        else
        {
            b = SecondsFor(baseline, timing.callsPerSide);
            s = SecondsFor(subject, timing.callsPerSide);
        }
        if (b <= 0.0)
            continue;
        ratios.push_back(s / b);
        subjectTimes.push_back(s);
        baselineTimes.push_back(b);
    }
    if (ratios.empty())
        return timing;
    timing.ratio = paired_detail::Quantile(ratios, 0.5);
    timing.lowQuartile = paired_detail::Quantile(ratios, 0.25);
    timing.highQuartile = paired_detail::Quantile(ratios, 0.75);
    timing.subjectMicros = paired_detail::Quantile(subjectTimes, 0.5) * 1e6 / timing.callsPerSide;
    timing.baselineMicros = paired_detail::Quantile(baselineTimes, 0.5) * 1e6 / timing.callsPerSide;
    return timing;
}

// A side for MeasurePairs whose every call runs `prepare` first, outside the timing.
template <class Prepare, class Function>
paired_detail::PreparedSide<Prepare, Function> Prepared(Prepare prepare, Function function)
{
    return {std::move(prepare), std::move(function)};
}

// Prints the paired ratio with its goal (none when 0) and appends it to the summary file that
// ORMEL_BENCH_SUMMARY names, as RunWithRatios does; answers whether the goal holds.
inline bool ReportPairedRatio(const char* argv0, const std::string& subject, const std::string& baseline,
                              const PairedTiming& timing, double goal)
{
    bool holds = timing.pairs > 0 && timing.ratio > 0.0 && (goal <= 0.0 || timing.ratio <= goal);
    char goalText[32];
    std::snprintf(goalText, sizeof(goalText), "<= %.3g", goal);
    std::printf("\npaired ratio (median of %d alternating pairs of %d calls a side):\n", timing.pairs,
                timing.callsPerSide);
    std::printf("  %-40s / %-40s = %8.2f", subject.c_str(), baseline.c_str(), timing.ratio);
    if (goal > 0.0)
        std::printf("  (goal %s: %s)", goalText, holds ? "holds" : "MISSED");
    std::printf("\n  pairs' quartiles %.2f to %.2f; a call %.2f us against %.2f us\n", timing.lowQuartile,
                timing.highQuartile, timing.subjectMicros, timing.baselineMicros);
    if (const char* path = std::getenv("ORMEL_BENCH_SUMMARY"); path != nullptr && *path != '\0')
        if (FILE* summary = std::fopen(path, "a"))
        {
            Summarise(summary, ProgramName(argv0), subject + " / " + baseline + " (paired)", timing.ratio,
                      goal > 0.0, goalText, holds);
            std::fclose(summary);
        }
    return holds;
}
} // namespace ormel::bench
