// One humanoid's retarget and IK pass per iteration: a muscle pose onto the 24-bone rig of
// support/HumanoidRig.h, its global pose, then the IK pass with the look-at (clamp, body,
// head, eyes) and all four goals reaching and turning; against a bare loop of as many
// transform compositions along a chain of nodes (goal: a ratio of at most 4). Ratios are
// printed last.
//
// The compositions the measured path makes (`mul` and `invmul` of xforms, counted once with a
// counter put into both): the retarget 32 (one global pose, the root and the goals), the global
// pose before the IK 27, the IK pass 110 (its chains and the two-bone solver's): 169 in all.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/Animator/corvane/HumanIK.h"
#include "Runtime/Animator/corvane/HumanPoseOps.h"
#include "Runtime/Animator/corvane/RuntimeMath.h"
#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "bench/common/RatioMain.h"
#include "support/HumanoidRig.h"

namespace
{
const uint32_t kCompositions = 169;

corvane::human::HumanPose BenchPose()
{
    corvane::human::HumanPose pose;
    corvane::human::InitHumanPose(pose);
    for (size_t i = 0; i < corvane::human::kBodyDoFCount; ++i)
        pose.m_DoFArray[i] = 0.6f * std::sin(1.3f * (float)i);
    pose.m_RootX.t = {0.1f, 0.95f, 0.2f, 0};
    const corvane::float4 goals[] = {{-0.15f, 0.15f, 0.1f, 0}, {0.12f, 0.1f, -0.05f, 0}, {-0.4f, 1.1f, 0.3f, 0},
                                     {0.35f, 1.3f, 0.25f, 0}};
    for (size_t k = 0; k < corvane::human::kLastGoal; ++k)
    {
        pose.m_GoalArray[k].m_X.t = goals[k];
        pose.m_GoalArray[k].m_X.q = corvane::math::normalize(corvane::float4{0.1f * (float)k, 0.2f, -0.1f, 1});
        pose.m_GoalArray[k].m_WeightT = 0.8f;
        pose.m_GoalArray[k].m_WeightR = 0.6f;
    }
    pose.m_LookAtPosition = {1.0f, 1.8f, 2.0f, 0};
    pose.m_LookAtWeight = {0.5f, 0.4f, 0.8f, 1.0f};
    return pose;
}

void ChainCompositions(benchmark::State& state)
{
    std::vector<corvane::xform> local(kCompositions + 1), global(kCompositions + 1);
    for (uint32_t i = 0; i <= kCompositions; ++i)
    {
        local[i].t = {0.01f * (float)(i % 7), 0.1f, 0.0f, 0};
        local[i].q = corvane::math::normalize(corvane::float4{0.01f * (float)(i % 5), 0.02f, -0.01f, 1});
    }
    for (auto _ : state)
    {
        global[0] = local[0];
        for (uint32_t i = 1; i <= kCompositions; ++i)
            global[i] = corvane::math::mul(global[i - 1], local[i]);
        benchmark::DoNotOptimize(global.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCompositions);
}

void RetargetAndIK(benchmark::State& state)
{
    humanoidrig::Rig rig;
    const corvane::human::HumanPose body = BenchPose();
    corvane::human::HumanPose work = body;
    corvane::xform rootX;
    for (auto _ : state)
    {
        corvane::human::HumanPoseToSkeletonPose(*rig.human, body, nullptr, rootX, work, *rig.local, *rig.global);
        corvane::skeleton::SkeletonPoseComputeGlobal(*rig.skeleton, *rig.local, *rig.global);
        corvane::human::SolveHumanIK(*rig.human, work, *rig.local, *rig.global, *rig.scratch);
        benchmark::DoNotOptimize(rig.local->m_X.Get());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCompositions);
}

BENCHMARK(ChainCompositions)->Unit(benchmark::kNanosecond);
BENCHMARK(RetargetAndIK)->Unit(benchmark::kNanosecond);
} // namespace

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    return ormel::bench::RunWithRatios(argc, argv, {{"RetargetAndIK", "ChainCompositions", 4.0}});
}
