// A delta pass of the state packer over 1,000 unchanged states of ten floats each, serialised
// as one run a state (what a server does at every send for views that did not move), against
// a bare loop comparing the same floats with their previous values (goal: at most 2 times its
// time, on paired timings). The pass must write exactly one bit a float, 10,000 bits, and mark
// no state changed, or the benchmark fails.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "Runtime/Network/StateStreamPacker.h"
#include "bench/common/PairedRatio.h"
#include "bench/common/RatioMain.h"
#include "platform/network_kit/NetworkKit.h"

namespace
{
const int kStateCount = 1000;
const int kFloatsPerState = 10;
const float kMaxDelta = 0.01f;

struct BodyState
{
    Vector3f position;
    Vector3f velocity;
    Quaternionf rotation;

    void Serialize(StateStreamPacker& packer, float maxDelta)
    {
        packer.Serialize(reinterpret_cast<float*>(this), kFloatsPerState, maxDelta);
    }
};
static_assert(sizeof(BodyState) == kFloatsPerState * sizeof(float), "ten floats a state");

struct PackerFixture
{
    std::vector<BodyState> values;
    std::vector<std::vector<uint8_t>> previous;

    PackerFixture() : values(kStateCount), previous(kStateCount)
    {
        for (int s = 0; s < kStateCount; ++s)
        {
            float* floats = reinterpret_cast<float*>(&values[s]);
            for (int f = 0; f < kFloatsPerState; ++f)
                floats[f] = static_cast<float>(s * kFloatsPerState + f) * 0.5f;
            netkit::BitStream scratch;
            {
                StateStreamPacker seed(scratch, nullptr, 0, &previous[s], false);
                values[s].Serialize(seed, -1.0f);
            }
        }
    }
};

PackerFixture& GetPackerFixture()
{
    static PackerFixture fixture;
    return fixture;
}

// One delta pass over every state into `stream`; answers how many states it marked changed.
int DeltaPass(PackerFixture& f, netkit::BitStream& stream)
{
    stream.Reset();
    int changed = 0;
    for (int s = 0; s < kStateCount; ++s)
    {
        // As a view sends to a receiver: its last state is updated in place.
        StateStreamPacker packer(stream, f.previous[s].data(), static_cast<int>(f.previous[s].size()), &f.previous[s],
                                 false);
        f.values[s].Serialize(packer, kMaxDelta);
        changed += packer.HasChanged() ? 1 : 0;
    }
    benchmark::DoNotOptimize(changed);
    return changed;
}

int BareComparison(const PackerFixture& f)
{
    int same = 0;
    for (int s = 0; s < kStateCount; ++s)
    {
        const float* previous = reinterpret_cast<const float*>(f.previous[s].data());
        const float* current = reinterpret_cast<const float*>(&f.values[s]);
        for (int i = 0; i < kFloatsPerState; ++i)
            same += std::fabs(current[i] - previous[i]) < kMaxDelta ? 1 : 0;
    }
    benchmark::DoNotOptimize(same);
    return same;
}

void DeltaPassOverUnchangedStates(benchmark::State& state)
{
    PackerFixture& f = GetPackerFixture();
    netkit::BitStream stream;
    for (auto _ : state)
        if (DeltaPass(f, stream) != 0)
            state.SkipWithError("an unchanged state was marked changed");
    if (stream.GetNumberOfBitsUsed() != kStateCount * kFloatsPerState)
        state.SkipWithError("the pass did not write one bit a float");
    state.counters["bits"] = stream.GetNumberOfBitsUsed();
}

void BareFloatComparison(benchmark::State& state)
{
    PackerFixture& f = GetPackerFixture();
    for (auto _ : state)
        BareComparison(f);
}

BENCHMARK(DeltaPassOverUnchangedStates);
BENCHMARK(BareFloatComparison);
} // namespace

int main(int argc, char** argv)
{
    const int result =
        ormel::bench::RunWithRatios(argc, argv, {{"DeltaPassOverUnchangedStates", "BareFloatComparison", 0.0}});
    // The goal is checked on many short alternating pairs (bench/common/PairedRatio.h): each
    // side takes microseconds, less than the load moves over the seconds between two medians.
    // Every pass must write one bit a float and mark no state changed.
    PackerFixture& f = GetPackerFixture();
    netkit::BitStream stream;
    bool unchanged = true;
    const ormel::bench::PairedTiming timing = ormel::bench::MeasurePairs(
        [&] {
            unchanged = DeltaPass(f, stream) == 0 && stream.GetNumberOfBitsUsed() == kStateCount * kFloatsPerState &&
                        unchanged;
        },
        [&] { BareComparison(f); });
    if (!unchanged)
    {
        std::fprintf(stderr, "a paired pass marked a state changed or wrote other than one bit a float\n");
        return 1;
    }
    ormel::bench::ReportPairedRatio(argv[0], "DeltaPassOverUnchangedStates", "BareFloatComparison", timing, 2.0);
    return result;
}
