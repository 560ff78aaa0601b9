// A human clip played forward: each frame samples its 134 muscle curves (streamed cubic keys
// on every frame) and evaluates its root motion, target and muscle pose (previous root and
// feet, the clip's motion curves, loop blend, a mirrored right-hand target a cycle ahead);
// against a bare loop of as many cubic evaluations over keys already decoded and as many
// transform compositions along a chain (goal: a ratio of at most 2). Ratios are printed last.
//
// The counts of one frame of the measured path, taken once with counters put into the single
// curve sampling and into `mul`/`invmul`: 134 curves sampled whole, 56 single curves read by
// the transform readers, 23 compositions; and 9 relative transforms a⁻¹ ∘ b the root motion
// forms itself (the correction's two, the cycle, the new root, both feet, the way to the
// target, the body and the step), which the bare loop forms too (it left them out at first).
//
// The measured path samples the clip at the clip time of the state's time, as the layer
// evaluation does, so the previous time of a frame is the time the clip stood at.
//
// The readers sample the previous and the target time through reader memories of their own,
// so the whole-clip sampling and each reader move forward a frame at a time; through one
// memory every frame would step back and rescan the key stream from its start.

#include <benchmark/benchmark.h>

#include <new>
#include <vector>

#include "Runtime/Animator/corvane/ChainedAllocator.h"
#include "Runtime/Animator/corvane/ClipRootMotion.h"
#include "Runtime/Animator/corvane/HumanPoseOps.h"
#include "Runtime/Animator/corvane/RuntimeMath.h"
#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "bench/common/RatioMain.h"
#include "support/RuntimeTestClips.h"

namespace
{
using namespace corvane::animation;

const uint32_t kCurves = 134;
const uint32_t kSingleCurves = 56;
const uint32_t kCompositions = 23;
const uint32_t kRelatives = 9;
const uint32_t kFrames = 300;
const float kStep = 1.0f / 30.0f;

float SampleTime(uint32_t frame)
{
    return (float)frame * kStep + kStep / 3.0f;
}

// a⁻¹ ∘ b, scale ignored, as the root motion forms it.
corvane::xform RelativeOf(const corvane::xform& a, const corvane::xform& b)
{
    const corvane::float4 inverse = corvane::math::conj(a.q);
    corvane::xform r;
    r.t = corvane::math::rotate(inverse, corvane::math::sub3(b.t, a.t));
    r.q = corvane::math::normalize(corvane::math::qmul(inverse, b.q));
    return r;
}

const std::vector<runtimeclips::Frame>& Frames()
{
    static const std::vector<runtimeclips::Frame> frames = runtimeclips::ForwardFrames(kCurves, kFrames, kStep);
    return frames;
}

void BareLoop(benchmark::State& state)
{
    const std::vector<runtimeclips::Frame>& frames = Frames();
    std::vector<runtimeclips::Key> keys;
    for (uint32_t f = 0; f < kFrames; ++f)
        keys.insert(keys.end(), frames[f].keys.begin(), frames[f].keys.end());
    std::vector<float> output(kCurves + kSingleCurves);
    std::vector<corvane::xform> chain(kCompositions + 1);
    for (uint32_t i = 0; i <= kCompositions; ++i)
        chain[i].q = corvane::math::normalize(corvane::float4{0.01f * (float)(i % 5), 0.02f, -0.01f, 1});
    for (auto _ : state)
    {
        for (uint32_t f = 0; f < kFrames; ++f)
        {
            const float d = SampleTime(f) - frames[f].time;
            const runtimeclips::Key* key = keys.data() + (size_t)f * kCurves;
            for (uint32_t c = 0; c < kCurves + kSingleCurves; ++c)
            {
                const runtimeclips::Key& k = key[c % kCurves];
                output[c] = ((k.c0 * d + k.c1) * d + k.c2) * d + k.c3;
            }
            chain[0].t.x = output[0];
            for (uint32_t i = 1; i <= kCompositions; ++i)
                chain[i] = corvane::math::mul(chain[i - 1], chain[i]);
            for (uint32_t i = 1; i <= kRelatives; ++i)
                chain[i] = RelativeOf(chain[i], chain[i - 1]);
            benchmark::DoNotOptimize(output.data());
            benchmark::DoNotOptimize(chain.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void ClipHumanMotion(benchmark::State& state)
{
    corvane::memory::ChainedAllocator allocator(1 << 18);
    runtimeclips::ClipParts parts;
    parts.streamWords = runtimeclips::StreamWords(Frames());
    parts.streamedCurves = kCurves;
    Clip* clip = runtimeclips::MakeClip(allocator, parts);
    ClipMuscleConstant* constant = new (allocator.Allocate(sizeof(ClipMuscleConstant), 16)) ClipMuscleConstant();
    constant->m_Clip.Set(clip);
    for (int32_t i = 0; i < kClipIndexCount; ++i)
        constant->m_IndexArray[(size_t)i] = i;
    constant->m_StopTime = (float)kFrames * kStep;
    constant->m_LoopTime = constant->m_LoopBlend = true;
    constant->m_Mirror = true;
    ClipMemory* memory = CreateClipMemory(*clip, kCurves, allocator);
    ClipOutput* values = CreateClipOutput(kCurves, allocator);
    MotionOutput output;
    corvane::human::HumanPose pose;
    ClipMotionInput input;
    input.m_TargetIndex = 5;
    input.m_TargetTime = 1.5f;
    for (auto _ : state)
    {
        for (uint32_t f = 0; f < kFrames; ++f)
        {
            input.m_PreviousTime = input.m_Time;
            input.m_Time = SampleTime(f) / constant->m_StopTime;
            // The clip time the layer evaluation samples at: that of the state's time.
            float n = 0.0f, cycles = 0.0f;
            const float time = ComputeClipTime(true, false, n, cycles, input.m_Time, constant->m_StartTime,
                                               constant->m_StopTime, constant->m_CycleOffset);
            SetPreviousRootAndFeetX(*constant, input, output, *memory);
            SampleClip(*clip, &time, *memory, *values);
            EvaluateClipHumanMotion(*constant, input, *values, output, pose, *memory);
            benchmark::DoNotOptimize(&output);
            benchmark::DoNotOptimize(&pose);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

BENCHMARK(BareLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClipHumanMotion)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    return ormel::bench::RunWithRatios(argc, argv, {{"ClipHumanMotion", "BareLoop", 2.0}});
}
