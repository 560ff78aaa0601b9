// Playing a clip forward: 64 streamed curves keyed on each of 1000 frames, sampled once per
// frame through the clip memory's key cache, against a bare loop that reads the same key
// stream (each frame's header, each key's curve checked against the curve count, its four
// coefficients and the frame's time kept for its curve) and evaluates the same cubics from
// what it kept (goal: a ratio of at most 1.5). Beside it, without a goal, the same cubics
// evaluated from an array of the keys already decoded per frame and curve, which leaves the
// stream's reading out: about half of the streamed sampling's instructions. Ratios are
// printed last.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Animator/corvane/ChainedAllocator.h"
#include "Runtime/Animator/corvane/ClipSampling.h"
#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "bench/common/RatioMain.h"
#include "support/RuntimeTestClips.h"

namespace
{
const uint32_t kCurves = 64;
const uint32_t kFrames = 1000;
const float kStep = 1.0f / 30.0f;

// Each sample lands a third of the way into its frame.
float SampleTime(uint32_t frame)
{
    return (float)frame * kStep + kStep / 3.0f;
}

const std::vector<runtimeclips::Frame>& Frames()
{
    static const std::vector<runtimeclips::Frame> frames = runtimeclips::ForwardFrames(kCurves, kFrames, kStep);
    return frames;
}

void DecodedKeyLoop(benchmark::State& state)
{
    const std::vector<runtimeclips::Frame>& frames = Frames();
    std::vector<runtimeclips::Key> keys;
    std::vector<float> keyTimes;
    for (uint32_t f = 0; f < kFrames; ++f)
    {
        keyTimes.push_back(frames[f].time);
        keys.insert(keys.end(), frames[f].keys.begin(), frames[f].keys.end());
    }
    std::vector<float> output(kCurves);
    for (auto _ : state)
    {
        for (uint32_t f = 0; f < kFrames; ++f)
        {
            const float time = SampleTime(f);
            const runtimeclips::Key* key = keys.data() + (size_t)f * kCurves;
            const float d = time - keyTimes[f];
            for (uint32_t c = 0; c < kCurves; ++c)
                output[c] = ((key[c].c0 * d + key[c].c1) * d + key[c].c2) * d + key[c].c3;
            benchmark::DoNotOptimize(output.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames * kCurves);
}

// The stream read as plainly as it can be: a frame's keys replace their curves' keys, then the
// frame's time is sampled from every curve's key.
void BareStreamLoop(benchmark::State& state)
{
    const std::vector<uint32_t> words = runtimeclips::StreamWords(Frames());
    std::vector<runtimeclips::Key> keys(kCurves);
    std::vector<float> keyTimes(kCurves);
    std::vector<float> output(kCurves);
    for (auto _ : state)
    {
        size_t position = 0;
        for (uint32_t f = 0; f < kFrames; ++f)
        {
            const float time = SampleTime(f);
            while (position + 2 <= words.size())
            {
                float frameTime;
                std::memcpy(&frameTime, &words[position], sizeof(frameTime));
                if (!(frameTime <= time))
                    break;
                const size_t count = words[position + 1];
                if (count * 5 > words.size() - position - 2)
                    break;
                const uint32_t* key = words.data() + position + 2;
                for (size_t k = 0; k < count; ++k, key += 5)
                {
                    if (key[0] >= kCurves)
                        continue;
                    std::memcpy(&keys[key[0]].c0, key + 1, 4 * sizeof(float));
                    keyTimes[key[0]] = frameTime;
                }
                position += 2 + count * 5;
            }
            for (uint32_t c = 0; c < kCurves; ++c)
            {
                const float d = time - keyTimes[c];
                output[c] = ((keys[c].c0 * d + keys[c].c1) * d + keys[c].c2) * d + keys[c].c3;
            }
            benchmark::DoNotOptimize(output.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames * kCurves);
}

void StreamedForward(benchmark::State& state)
{
    corvane::memory::ChainedAllocator allocator(1 << 16);
    runtimeclips::ClipParts parts;
    parts.streamWords = runtimeclips::StreamWords(Frames());
    parts.streamedCurves = kCurves;
    const corvane::animation::Clip* clip = runtimeclips::MakeClip(allocator, parts);
    corvane::animation::ClipMemory* memory = corvane::animation::CreateClipMemory(*clip, kCurves, allocator);
    corvane::animation::ClipOutput* output = corvane::animation::CreateClipOutput(kCurves, allocator);
    for (auto _ : state)
    {
        // Each pass plays from the start again (the first sample rescans).
        for (uint32_t f = 0; f < kFrames; ++f)
        {
            const float time = SampleTime(f);
            corvane::animation::SampleClip(*clip, &time, *memory, *output);
            benchmark::DoNotOptimize(output->m_Values);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames * kCurves);
}

BENCHMARK(DecodedKeyLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareStreamLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(StreamedForward)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    return ormel::bench::RunWithRatios(argc, argv, {{"StreamedForward", "BareStreamLoop", 1.5}, {"StreamedForward", "DecodedKeyLoop", 0.0}});
}
