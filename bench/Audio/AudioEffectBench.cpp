// One 1,024-frame stereo block through each of the kit's six built-in effect units (at their
// default parameters, the reverb's room heard) against a copy of the block. Goals: low-pass,
// high-pass and distortion at most 4; the echo, chorus and reverb are reported.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "bench/common/RatioMain.h"
#include "platform/audio_kit/AudioKit.h"
#include "platform/audio_kit/AudioKitTesting.h"

namespace
{
constexpr uint32_t kFrames = 1024;
constexpr int32_t kChannels = 2;

struct Block
{
    FmodSystem* system = nullptr;
    std::vector<float> in;
    std::vector<float> out;
};
Block s_Block;

void MakeBlock()
{
    FmodTestSetDrivers(0, 0, kFmodSpeakerModeStereo);
    FmodTestSetManualMixing(true);
    FmodSystemCreate(&s_Block.system);
    FmodSystemSetOutput(s_Block.system, kFmodOutputNoSound);
    FmodSystemInit(s_Block.system, 8, 0, nullptr);
    s_Block.in.resize(kFrames * kChannels);
    s_Block.out.resize(kFrames * kChannels);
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
        FmodTestRunDsp(dsp, s_Block.in.data(), s_Block.out.data(), kFrames, kChannels);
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

void CopyBlock(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::memcpy(s_Block.out.data(), s_Block.in.data(), sizeof(float) * kFrames * kChannels);
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK(LowPass);
BENCHMARK(HighPass);
BENCHMARK(Echo);
BENCHMARK(Distortion);
BENCHMARK(Chorus);
BENCHMARK(Reverb);
BENCHMARK(CopyBlock);

int main(int argc, char** argv)
{
    MakeBlock();
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"LowPass", "CopyBlock", 4.0},
                                        {"HighPass", "CopyBlock", 4.0},
                                        {"Distortion", "CopyBlock", 4.0},
                                        {"Echo", "CopyBlock", 0.0},
                                        {"Chorus", "CopyBlock", 0.0},
                                        {"Reverb", "CopyBlock", 0.0}});
}
