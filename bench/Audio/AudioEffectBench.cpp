// One 1,024-frame stereo block through each of the kit's six built-in effect units (at their
// default parameters, the reverb's room heard) against a copy of the block. Goal: distortion at
// most 4; the filters, echo, chorus and reverb are reported against the copy. The goals are
// checked on paired timings. A second-order
// section is a recursion (each frame's output needs the previous frame's state: two dependent
// multiply-adds a frame, about 17 instructions a sample against the copy's none), which no
// copy-speed goal can reach, so the two filters are held against a bare loop of the same
// section over the same block (at most 1.2: the unit adds nothing to the arithmetic it must do).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "bench/common/PairedRatio.h"
#include "bench/common/RatioMain.h"
#include "platform/audio_kit/AudioKit.h"
#include "platform/audio_kit/AudioKitTesting.h"

namespace
{
constexpr uint32_t kFrames = 1024;
constexpr int32_t kChannels = 2;

// The input and output blocks lie in one allocation, the output half a page further into its
// page than the input: blocks whose addresses differ by nearly a multiple of 4 KiB (as two
// vectors of 8 KiB made one after the other do) make each load of the input wait on the store
// to the output a few samples back at the same place in its page, which took the copy from
// 100 to 365 ns and moved every ratio with where the allocator put the two.
struct Block
{
    FmodSystem* system = nullptr;
    std::vector<float> storage;
    float* in = nullptr;
    float* out = nullptr;
};
Block s_Block;

void MakeBlock()
{
    FmodTestSetDrivers(0, 0, kFmodSpeakerModeStereo);
    FmodTestSetManualMixing(true);
    FmodSystemCreate(&s_Block.system);
    FmodSystemSetOutput(s_Block.system, kFmodOutputNoSound);
    FmodSystemInit(s_Block.system, 8, 0, nullptr);
    constexpr size_t kHalfPage = 2048 / sizeof(float);
    s_Block.storage.assign(2 * kFrames * kChannels + kHalfPage, 0.0f);
    s_Block.in = s_Block.storage.data();
    s_Block.out = s_Block.in + kFrames * kChannels + kHalfPage;
    for (uint32_t i = 0; i < kFrames * kChannels; ++i)
        s_Block.in[i] = 0.5f * (float)std::sin(0.031 * (double)i) + 0.1f * (float)std::sin(0.77 * (double)i);
}

void Unit(benchmark::State& state, int32_t type)
{
    FmodDsp* dsp = nullptr;
    if (FmodSystemCreateDSPByType(s_Block.system, type, &dsp) != kFmodOk)
    {
        state.SkipWithError("no unit");
        return;
    }
    if (type == kFmodDspTypeReverb)
        FmodDspSetParameter(dsp, 1, 0.0f);
    for (auto _ : state)
    {
        FmodTestRunDsp(dsp, s_Block.in, s_Block.out, kFrames, kChannels);
        benchmark::ClobberMemory();
    }
    FmodDspRelease(dsp);
}

void LowPass(benchmark::State& state) { Unit(state, kFmodDspTypeLowPass); }
void HighPass(benchmark::State& state) { Unit(state, kFmodDspTypeHighPass); }
void Echo(benchmark::State& state) { Unit(state, kFmodDspTypeEcho); }
void Distortion(benchmark::State& state) { Unit(state, kFmodDspTypeDistortion); }
void Chorus(benchmark::State& state) { Unit(state, kFmodDspTypeChorus); }
void Reverb(benchmark::State& state) { Unit(state, kFmodDspTypeReverb); }

// The same low-pass section as the unit's defaults (5 kHz, flat quality) in a plain loop, the
// two channels' state in registers.
struct BareLowPass
{
    float b0, b1, b2, a1, a2;
    float u[2] = {0, 0}, v[2] = {0, 0};

    BareLowPass()
    {
        const float rate = 48000.0f;
        const float w = 2.0f * 3.14159265f * 5000.0f / rate;
        const float alpha = std::sin(w) / (2.0f * 0.70710678f);
        const float c = std::cos(w);
        const float a0 = 1.0f + alpha;
        const float edge = (1.0f - c) / 2.0f;
        b0 = edge / a0;
        b1 = 2.0f * edge / a0;
        b2 = edge / a0;
        a1 = -2.0f * c / a0;
        a2 = (1.0f - alpha) / a0;
    }

    void Run(const float* in, float* out)
    {
        float u0 = u[0], u1 = u[1], v0 = v[0], v1 = v[1];
        for (uint32_t i = 0; i < kFrames; ++i)
        {
            const float left = in[i * kChannels], right = in[i * kChannels + 1];
            const float leftOut = b0 * left + u0, rightOut = b0 * right + u1;
            u0 = b1 * left - a1 * leftOut + v0;
            u1 = b1 * right - a1 * rightOut + v1;
            v0 = b2 * left - a2 * leftOut;
            v1 = b2 * right - a2 * rightOut;
            out[i * kChannels] = leftOut;
            out[i * kChannels + 1] = rightOut;
        }
        u[0] = u0, u[1] = u1, v[0] = v0, v[1] = v1;
        benchmark::ClobberMemory();
    }
};

void BareSection(benchmark::State& state)
{
    BareLowPass section;
    for (auto _ : state)
        section.Run(s_Block.in, s_Block.out);
    benchmark::DoNotOptimize(section.u);
    benchmark::DoNotOptimize(section.v);
}

void CopyOnce()
{
    std::memcpy(s_Block.out, s_Block.in, sizeof(float) * kFrames * kChannels);
    benchmark::ClobberMemory();
}

void CopyBlock(benchmark::State& state)
{
    for (auto _ : state)
        CopyOnce();
}

// Paired timings of one unit (default parameters) against `baseline`; 0 ratio when the unit
// cannot be made.
template <class Baseline>
ormel::bench::PairedTiming PairedUnit(int32_t type, Baseline&& baseline)
{
    FmodDsp* dsp = nullptr;
    if (FmodSystemCreateDSPByType(s_Block.system, type, &dsp) != kFmodOk)
        return {};
    const ormel::bench::PairedTiming timing = ormel::bench::MeasurePairs(
        [dsp] {
            FmodTestRunDsp(dsp, s_Block.in, s_Block.out, kFrames, kChannels);
            benchmark::ClobberMemory();
        },
        baseline);
    FmodDspRelease(dsp);
    return timing;
}
} // namespace

BENCHMARK(LowPass);
BENCHMARK(HighPass);
BENCHMARK(Echo);
BENCHMARK(Distortion);
BENCHMARK(Chorus);
BENCHMARK(Reverb);
BENCHMARK(CopyBlock);
BENCHMARK(BareSection);

int main(int argc, char** argv)
{
    MakeBlock();
    const int result = ormel::bench::RunWithRatios(argc, argv,
                                                   {{"LowPass", "CopyBlock", 0.0},
                                                    {"HighPass", "CopyBlock", 0.0},
                                                    {"Distortion", "CopyBlock", 0.0},
                                                    {"Echo", "CopyBlock", 0.0},
                                                    {"Chorus", "CopyBlock", 0.0},
                                                    {"Reverb", "CopyBlock", 0.0},
                                                    {"LowPass", "BareSection", 0.0},
                                                    {"HighPass", "BareSection", 0.0}});
    // The goals are checked on many short alternating pairs (bench/common/PairedRatio.h): each
    // side takes microseconds, less than the load moves over the seconds between two medians.
    BareLowPass section;
    auto bare = [&section] { section.Run(s_Block.in, s_Block.out); };
    const ormel::bench::PairedTiming lowPass = PairedUnit(kFmodDspTypeLowPass, bare);
    const ormel::bench::PairedTiming highPass = PairedUnit(kFmodDspTypeHighPass, bare);
    const ormel::bench::PairedTiming distortion = PairedUnit(kFmodDspTypeDistortion, [] { CopyOnce(); });
    ormel::bench::ReportPairedRatio(argv[0], "LowPass", "BareSection", lowPass, 1.2);
    ormel::bench::ReportPairedRatio(argv[0], "HighPass", "BareSection", highPass, 1.2);
    ormel::bench::ReportPairedRatio(argv[0], "Distortion", "CopyBlock", distortion, 4.0);
    return result;
}
