// One animator's controller evaluation per frame: two override layers, each playing a 1D
// blend of two clips of 64 float curves (dense, 30 samples a second) at half weight each, the
// second layer at weight 0.5 over the first, through EvaluateStateMachines and EvaluateLayers;
// against a bare loop that samples the same four clips and blends them with the same weights
// (goal: a ratio of at most 2). Ratios are printed last.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "Runtime/Animator/corvane/ChainedAllocator.h"
#include "Runtime/Animator/corvane/ControllerEvaluation.h"
#include "Runtime/Animator/corvane/Crc32.h"
#include "Runtime/Animator/corvane/CorvaneAllocator.h"
#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "bench/common/RatioMain.h"

namespace
{
using namespace corvane;
using namespace corvane::animation;

const uint32_t kCurves = 64;
const uint32_t kClips = 4;
// 61 samples at 30 a second span 60 intervals, which is 2 seconds.
const int32_t kSamples = 61;
const float kDeltaTime = 1.0f / 60.0f;
// 120 frames of 1/60 second make 2 seconds, so one pass covers the length of a clip once.
const uint32_t kFramesPerPass = 120;

template <class T>
T* Make(memory::Allocator& a, size_t alignment = 16)
{
    return new (a.Allocate(sizeof(T), alignment)) T();
}

// Copies the vector into allocator memory, so a temporary vector may be passed. The caller sets
// the matching count field itself.
template <class T>
T* Array(memory::Allocator& a, const std::vector<T>& values, size_t alignment = 16)
{
    T* elements = static_cast<T*>(a.Allocate(sizeof(T) * values.size(), alignment));
    // The memory is raw, so each element is copy-constructed in place instead of assigned.
    for (size_t i = 0; i < values.size(); ++i)
        new (elements + i) T(values[i]);
    return elements;
}

// Stores an array of pointer slots and its count together, so the two cannot disagree. The records
// themselves are not copied and must outlive the array.
template <class T>
void Pointers(OffsetPtr<OffsetPtr<T>>& array, uint32_t& count, const std::vector<T*>& records, memory::Allocator& a)
{
    auto* slots = static_cast<OffsetPtr<T>*>(a.Allocate(sizeof(OffsetPtr<T>) * records.size(), 8));
    for (size_t i = 0; i < records.size(); ++i)
    {
        // A slot has to be constructed before Set can be called on it, because Allocate returns
        // raw memory.
        new (slots + i) OffsetPtr<T>();
        slots[i].Set(records[i]);
    }
    array.Set(slots);
    count = (uint32_t)records.size();
}

// Curve c of clip k at sample f: each its own line.
float SampleValue(uint32_t k, uint32_t c, int32_t f)
{
    // For clip 1, curve 2, sample 30: 0.02 * 30 + 0.2 - 1 = -0.2.
    return 0.01f * (float)(k + 1) * (float)f + 0.1f * (float)c - (float)k;
}

// Everything one benchmark needs, built in dependency order: clips, then controller, then clip
// table and bindings, then the per-animator memory. The raw pointers lead into the two allocators,
// which are declared first and so destroyed last; nothing is deleted one by one.
struct World
{
    memory::ChainedAllocator constants{1 << 20};
    memory::ChainedAllocator runtime{1 << 20};
    // Sized once and not grown afterwards, because the clip table keeps the addresses of its
    // elements.
    std::vector<ClipMuscleConstant> muscles = std::vector<ClipMuscleConstant>(kClips);
    ControllerConstant* controller = nullptr;
    AvatarConstant* avatar = nullptr;
    ClipSetTable* table = nullptr;
    ValueArray* defaults = nullptr;
    ControllerBindings bindings;
    AvatarFrameInput* input = nullptr;
    AvatarMemory* memory = nullptr;
    AvatarScratch* scratch = nullptr;
    AvatarResult* result = nullptr;
    ClipMemorySet* clipMemories = nullptr;

    World()
    {
        for (uint32_t k = 0; k < kClips; ++k)
        {
            std::vector<float> samples;
            // Samples are the outer loop, so the 64 curve values of one sample lie side by side.
            // Curve 3 of sample 2 is at 2 * 64 + 3 = 131, and a clip holds 61 * 64 = 3904 values.
            for (int32_t f = 0; f < kSamples; ++f)
                for (uint32_t c = 0; c < kCurves; ++c)
                    samples.push_back(SampleValue(k, c, f));
            Clip* clip = Make<Clip>(constants);
            clip->m_DenseClip.m_FrameCount = kSamples;
            clip->m_DenseClip.m_CurveCount = kCurves;
            clip->m_DenseClip.m_SampleRate = 30.0f;
            clip->m_DenseClip.m_SampleArraySize = (uint32_t)samples.size();
            clip->m_DenseClip.m_SampleArray.Set(Array(constants, samples));
            muscles[k].m_Clip.Set(clip);
            // The time of the last sample: 60 / 30 = 2 seconds.
            muscles[k].m_StopTime = (float)(kSamples - 1) / 30.0f;
            muscles[k].m_LoopTime = true;
        }
        ValueArrayConstant* parameters = CreateValueArrayConstant(kFloatType, 1, constants);
        // The same name hash goes into m_BlendEventID in Machine; the two have to be equal for the
        // blend to find this parameter.
        parameters->m_ValueArray.Get()[0].m_ID = Crc32OfName("Blend");
        ValueArray* parameterDefaults = CreateValueArray(*parameters, constants);
        // Midway between the thresholds 0 and 1 set in Machine, which gives each clip of a blend
        // half weight.
        parameterDefaults->m_FloatValues.Get()[0] = 0.5f;
        controller = CreateControllerConstant(2, constants);
        std::vector<StateMachineConstant*> machines;
        for (uint32_t l = 0; l < 2; ++l)
        {
            LayerConstant& layer = *controller->m_LayerArray.Get()[l];
            layer.m_StateMachineIndex = l;
            // The second layer's 0.5 is the same factor the bare loop uses to mix its two blends.
            // Changing one without the other would make the two benchmarks compute different
            // results.
            layer.m_DefaultWeight = l == 0 ? 1.0f : 0.5f;
            // Layer 0 gets clips 0 and 1, layer 1 gets clips 2 and 3. Machine reads the stop times
            // from muscles, so the clip loop above has to run first.
            machines.push_back(Machine(2 * l));
        }
        Pointers(controller->m_StateMachineArray, controller->m_StateMachineCount, machines, constants);
        controller->m_Values.Set(parameters);
        controller->m_DefaultValues.Set(parameterDefaults);
        avatar = CreateAvatarConstant(runtime);

        // The table is made from the controller, so the layers, state machines and parameters are
        // attached before this call.
        table = CreateClipSetTable(*controller, kClips, runtime);
        // The layout of the animated values, one float per curve. It is separate from the
        // controller's own parameter array, which holds a single float.
        ValueArrayConstant* layout = CreateValueArrayConstant(kFloatType, kCurves, runtime);
        table->m_ValueLayout = layout;
        for (uint32_t l = 0; l < 2; ++l)
        {
            table->m_LayerMasks[l] = CreateValueArrayMask(*layout, runtime);
            // Both layers' masks are switched on for the whole layout, so the second layer blends
            // over all the curves as the bare loop does.
            SetValueArrayMask(*table->m_LayerMasks[l], true);
        }
        for (uint32_t k = 0; k < kClips; ++k)
        {
            ClipSetEntry& entry = table->m_Clips[k];
            entry.m_Clip = &muscles[k];
            entry.m_ClipIndex = (int32_t)k;
            entry.m_FloatIndex = static_cast<int16_t*>(runtime.Allocate(sizeof(int16_t) * kCurves, 2));
            // Curve c drives value c in all four clips, so the layers meet on the same 64 values.
            for (uint32_t c = 0; c < kCurves; ++c)
                entry.m_FloatIndex[c] = (int16_t)c;
        }
        defaults = CreateValueArray(*layout, runtime);
        bindings.m_ValueConstant = layout;
        bindings.m_DefaultValues = defaults;
        bindings.m_Avatar = avatar;
        bindings.m_Controller = controller;
        bindings.m_ClipSet = table;

        input = CreateAvatarFrameInput(runtime);
        input->m_GotoStateRequests = CreateGotoStateRequests(2, runtime);
        // Set once: the input is reused for every evaluation, and each one advances by the same
        // step.
        input->m_DeltaTime = kDeltaTime;
        memory = CreateAvatarMemory(runtime);
        // The memory and scratch records are created from the finished controller, avatar, table
        // and layout. A change to any of those has to come before this point.
        memory->m_ControllerMemory.Set(CreateControllerMemory(*controller, *avatar, *layout, runtime));
        scratch = CreateAvatarScratch(*avatar, runtime);
        scratch->m_ControllerScratch = CreateControllerScratch(*controller, *avatar, *table, *layout, runtime);
        result = CreateAvatarResult(*avatar, true, runtime);
        result->m_Values = CreateValueArray(*layout, runtime);
        clipMemories = CreateClipMemorySet(*table, false, runtime);
    }

    // One looping state blending clips first and first + 1 on "Blend".
    StateMachineConstant* Machine(uint32_t first)
    {
        BlendTreeNodeConstant* root = CreateBlendTreeNodeConstant(constants, 8);
        root->m_BlendType = 0;
        root->m_BlendEventID = Crc32OfName("Blend");
        root->m_ChildCount = 2;
        // Positions in the tree's node array, where the root is 0 and the two leaves pushed below
        // are 1 and 2.
        root->m_ChildIndices.Set(Array(constants, std::vector<uint32_t>{1, 2}, 4));
        Blend1dDataConstant* data = Make<Blend1dDataConstant>(constants, 8);
        data->m_ChildCount = 2;
        data->m_ChildThresholdArray.Set(Array(constants, std::vector<float>{0, 1}, 4));
        root->m_Blend1dData.Set(data);
        std::vector<BlendTreeNodeConstant*> nodes = {root};
        for (uint32_t i = 0; i < 2; ++i)
        {
            BlendTreeNodeConstant* leaf = CreateBlendTreeNodeConstant(constants, 8);
            // Clip identifiers run from 700: with first = 2 the leaves carry 702 and 703. The leaf
            // list below repeats them in the same order.
            leaf->m_ClipID = 700 + first + i;
            leaf->m_Duration = muscles[first + i].m_StopTime;
            nodes.push_back(leaf);
        }
        BlendTreeConstant* tree = Make<BlendTreeConstant>(constants, 8);
        Pointers(tree->m_NodeArray, tree->m_NodeCount, nodes, constants);
        StateConstant* state = CreateStateConstant(constants, 8);
        state->m_Loop = true;
        // Index 0 picks the only tree in the state's blend tree array.
        state->m_BlendTreeConstantIndexArray.Set(Array(constants, std::vector<int32_t>{0}, 4));
        LeafInfoConstant* leaves = Make<LeafInfoConstant>(constants, 8);
        leaves->m_IDArray.Set(Array(constants, std::vector<uint32_t>{700 + first, 701 + first}, 4));
        leaves->m_Count = 2;
        // Where this machine's leaves start in the clip table. The second machine passes 2, so its
        // leaves 0 and 1 are the table's clips 2 and 3.
        leaves->m_IndexOffset = first;
        state->m_LeafInfoArray.Set(leaves);
        state->m_BlendTreeCount = 1;
        Pointers(state->m_BlendTreeConstantArray, state->m_BlendTreeConstantCount,
                 std::vector<BlendTreeConstant*>{tree}, constants);
        StateMachineConstant* machine = Make<StateMachineConstant>(constants, 8);
        Pointers(machine->m_StateConstantArray, machine->m_StateConstantCount, std::vector<StateConstant*>{state},
                 constants);
        machine->m_MotionSetCount = 1;
        return machine;
    }
};

void BareSampleAndBlend(benchmark::State& state)
{
    World world;
    std::vector<float> samples[kClips];
    for (std::vector<float>& s : samples)
        s.resize(kCurves);
    std::vector<float> result(kCurves);
    // All four clips have the same stop time, so the first one's length wraps the time for all of
    // them.
    const float clipLength = world.muscles[0].m_StopTime;
    float time = 0.0f;
    for (auto _ : state)
    {
        for (uint32_t f = 0; f < kFramesPerPass; ++f)
        {
            // The time carries on across passes, and fmod brings it back into the clip's 2
            // seconds.
            time += kDeltaTime;
            const float t = std::fmod(time, clipLength);
            for (uint32_t k = 0; k < kClips; ++k)
                SampleDenseClip(world.muscles[k].m_Clip->m_DenseClip, t, samples[k].data());
            for (uint32_t c = 0; c < kCurves; ++c)
            {
                // At sample 30 of curve 0 the clips give 0.3, -0.4, -1.1 and -1.8, so base is
                // -0.05, over is -1.45 and the result is -0.75.
                const float base = 0.5f * samples[0][c] + 0.5f * samples[1][c];
                const float over = 0.5f * samples[2][c] + 0.5f * samples[3][c];
                result[c] = base + (over - base) * 0.5f;
            }
            benchmark::DoNotOptimize(result.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kFramesPerPass * kClips * kCurves);
}

void ControllerEvaluation(benchmark::State& state)
{
    World world;
    for (auto _ : state)
    {
        for (uint32_t f = 0; f < kFramesPerPass; ++f)
        {
            // The state machines are evaluated first, and the layers then work on the same memory
            // and scratch, so the two calls have to stay in this order.
            EvaluateStateMachines(*world.input, *world.memory, *world.scratch, world.controller, world.table);
            EvaluateLayers(world.bindings, *world.input, *world.result, *world.memory, *world.scratch,
                           *world.clipMemories);
            benchmark::DoNotOptimize(world.result->m_Values->m_FloatValues.Get());
            benchmark::ClobberMemory();
        }
    }
    // Two clips on each of two layers should leave four clip infos. With fewer, the run would have
    // timed less work than the bare loop, so it is reported as an error instead of a time.
    if (world.scratch->m_ControllerScratch->m_ClipInfoCount != kClips)
        state.SkipWithError("the controller did not blend its four clips");
    // 120 * 4 * 64 = 30720 curve samples per iteration, counted as in the bare loop so that the
    // item rates compare.
    state.SetItemsProcessed(state.iterations() * kFramesPerPass * kClips * kCurves);
}

BENCHMARK(BareSampleAndBlend)->Unit(benchmark::kMicrosecond);
BENCHMARK(ControllerEvaluation)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    // Both calls come before the benchmarks run, because each benchmark function builds its own
    // World and allocates from it.
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    return ormel::bench::RunWithRatios(argc, argv, {{"ControllerEvaluation", "BareSampleAndBlend", 2.0}});
}
