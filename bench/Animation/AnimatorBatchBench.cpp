// The animator update batch over 200 animators (two layers of two looping states, four clips
// of 32 moving transforms each) with both halves, on four threads (three workers and the
// waiting main thread) against the same batch on the main thread alone (goal: a speed-up of at
// least 2.5, a time ratio of at most 0.4, on a machine with four free cores). The same batch on
// two threads is printed beside it without a goal, for machines that give the program two cores.
#include <benchmark/benchmark.h>

#include <new>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorManager.h"
#include "Runtime/Animator/corvane/Crc32.h"
#include "Runtime/Animator/corvane/StateMachine.h"
#include "Runtime/Core/BaseClasses/ClassID.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"

namespace
{
using namespace corvane;
using namespace corvane::animation;

const int kAnimators = 200;
const int kBones = 32;
const int kFrames = 31;

// Builds a T in memory from the allocator, aligned to 8 bytes or more. Nothing here deletes it or
// runs its destructor; the record lives as long as the allocator's memory.
template <class T>
T* Make(memory::Allocator& a)
{
    return new (a.Allocate(sizeof(T), alignof(T) > 8 ? alignof(T) : 8)) T();
}

// Lays out a table of pointers in the allocator and points the array at it. Each slot is
// constructed before it is set, because the allocated memory is raw, and the count comes from the
// same list, so the two agree.
template <class T>
void Pointers(OffsetPtr<OffsetPtr<T>>& array, uint32_t& count, const std::vector<T*>& records, memory::Allocator& a)
{
    auto* slots = static_cast<OffsetPtr<T>*>(a.Allocate(sizeof(OffsetPtr<T>) * records.size(), 8));
    for (size_t i = 0; i < records.size(); ++i)
    {
        new (slots + i) OffsetPtr<T>();
        slots[i].Set(records[i]);
    }
    array.Set(slots);
    count = (uint32_t)records.size();
}

// A state that plays a single clip: one blend tree with one node. The clip number is written as ID
// and index alike, so it must be the clip's position in the controller's clip list.
StateConstant* ClipState(const char* name, uint32_t clip, memory::Allocator& a)
{
    StateConstant* state = CreateStateConstant(a, 8);
    state->m_NameID = Crc32OfName(name);
    state->m_Loop = true;
    BlendTreeNodeConstant* node = CreateBlendTreeNodeConstant(a, 8);
    node->m_ClipID = clip;
    node->m_ClipIndex = clip;
    node->m_Duration = 1.0f;
    auto* tree = Make<BlendTreeConstant>(a);
    Pointers(tree->m_NodeArray, tree->m_NodeCount, {node}, a);
    Pointers(state->m_BlendTreeConstantArray, state->m_BlendTreeConstantCount, {tree}, a);
    // One entry, for the machine's single motion set: it picks tree 0.
    auto* treeIndex = static_cast<int32_t*>(a.Allocate(sizeof(int32_t), 4));
    *treeIndex = 0;
    state->m_BlendTreeConstantIndexArray.Set(treeIndex);
    auto* leaves = Make<LeafInfoConstant>(a);
    auto* leafIDs = static_cast<uint32_t*>(a.Allocate(sizeof(uint32_t), 4));
    *leafIDs = clip;
    leaves->m_IDArray.Set(leafIDs);
    leaves->m_Count = 1;
    leaves->m_IndexOffset = clip;
    state->m_LeafInfoArray.Set(leaves);
    state->m_BlendTreeCount = 1;
    return state;
}

// Layer l plays clip 2l; a second state on clip 2l + 1 keeps the clip table at four.
AnimatorController* MakeController(const std::vector<AnimationClip*>& clips)
{
    auto* controller = static_cast<AnimatorController*>(
        CreateObjectOfClass(kClassAnimatorController, 0, kMemBaseObject, kCreateObjectDefault));
    ControllerConstantData& data = controller->GetConstantData();
    // Every record of the constant comes from the controller's own allocator, so it lives beside
    // the data that points to it.
    memory::Allocator& a = data.m_Allocator;
    ControllerConstant* constant = CreateControllerConstant(2, a);
    std::vector<StateMachineConstant*> machines;
    for (uint32_t l = 0; l < 2; ++l)
    {
        LayerConstant& layer = *constant->m_LayerArray.Get()[l].Get();
        layer.m_StateMachineIndex = l;
        layer.m_DefaultWeight = l == 0 ? 1.0f : 0.5f;
        auto* machine = Make<StateMachineConstant>(a);
        Pointers(machine->m_StateConstantArray, machine->m_StateConstantCount,
                 {ClipState("A", 2 * l, a), ClipState("B", 2 * l + 1, a)}, a);
        machine->m_MotionSetCount = 1;
        machines.push_back(machine);
    }
    Pointers(constant->m_StateMachineArray, constant->m_StateMachineCount, machines, a);
    // One float parameter. The default values are made from this description, so its ID is filled
    // in first.
    ValueArrayConstant* values = CreateValueArrayConstant(kFloatType, 1, a);
    values->m_ValueArray.Get()[0].m_ID = Crc32OfName("Speed");
    constant->m_Values.Set(values);
    constant->m_DefaultValues.Set(CreateValueArray(*values, a));
    data.m_Controller = constant;
    for (AnimationClip* clip : clips)
        controller->GetClipList().push_back(PPtr<AnimationClip>(clip));
    controller->AfterLoad(kAfterLoadDefault);
    return controller;
}

// Dense positions of the bones over a second.
AnimationClip* MakeClip(int k)
{
    auto* clip =
        static_cast<AnimationClip*>(CreateObjectOfClass(kClassAnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    {
        // Writing gives the clip its muscle constant.
        dynamic_array<uint8_t> buffer;
        // The bytes are dropped with the buffer. This pass has to come before
        // GetMuscleClipConstant is dereferenced below.
        MemoryCacheWriter sink(buffer);
        BinaryWriteTransfer transfer(kNoTransferFlags);
        transfer.GetCachedWriter().Begin(sink);
        clip->TransferWrite(transfer);
        transfer.GetCachedWriter().End();
    }
    clip->SetMuscleClipSize(1);
    ClipMuscleConstant& muscle = *clip->GetMuscleClipConstant();
    Clip& curves = *muscle.m_Clip.Get();
    std::vector<float> samples;
    // Frame by frame, 96 curves to a frame, 2976 samples in all. Clip 1 at frame 10 has 0.01 * 20
    // + 0.1 * 4 = 0.6 in curve 4, so the curves climb over time and the clips differ in slope.
    for (int f = 0; f < kFrames; ++f)
        for (int c = 0; c < 3 * kBones; ++c)
            samples.push_back(0.01f * (float)(f * (k + 1)) + 0.1f * (float)c);
    // Copied into the clip's allocator, since the vector is gone when the function returns.
    float* data = static_cast<float*>(clip->GetClipAllocator().Allocate(sizeof(float) * samples.size(), 4));
    std::copy(samples.begin(), samples.end(), data);
    curves.m_DenseClip.m_FrameCount = kFrames;
    curves.m_DenseClip.m_CurveCount = 3 * kBones;
    // 31 frames have 30 steps between them, so 30 samples a second span exactly the one second of
    // m_StopTime.
    curves.m_DenseClip.m_SampleRate = (float)(kFrames - 1);
    curves.m_DenseClip.m_SampleArraySize = (uint32_t)samples.size();
    curves.m_DenseClip.m_SampleArray.Set(data);
    muscle.m_StopTime = 1.0f;
    muscle.m_LoopTime = true;
    // One binding covers three curves: bone b owns curves 3b to 3b + 2, so the bindings must
    // follow the order of the samples. The path is the hash of a bone's name, which World has to
    // repeat letter for letter.
    for (int b = 0; b < kBones; ++b)
    {
        GenericBinding binding;
        binding.path = corvane::Crc32OfName(("bone" + std::to_string(b)).c_str());
        binding.attribute = 1;
        binding.classID = kClassTransform;
        clip->GetGenericBindings().push_back(binding);
    }
    return clip;
}

// The scene all three benchmarks run on: 200 rigs of 32 bones each, sharing one controller and its
// four clips.
struct World
{
    std::vector<Animator*> animators;

    World()
    {
        ormel::bench::StartEngineWithClasses();
        std::vector<AnimationClip*> clips;
        for (int k = 0; k < 4; ++k)
            clips.push_back(MakeClip(k));
        AnimatorController* controller = MakeController(clips);
        for (int i = 0; i < kAnimators; ++i)
        {
            Ormel::GameObject* root = CreateGameObjectWithComponents("rig", "Transform", "Animator", nullptr);
            for (int b = 0; b < kBones; ++b)
            {
                // Direct children of the root, so a bone's path is its bare name, as hashed in
                // MakeClip.
                Ormel::GameObject* bone =
                    CreateGameObjectWithComponents(("bone" + std::to_string(b)).c_str(), "Transform", nullptr);
                bone->GetTransform()->SetParent(root->GetTransform(), 0);
            }
            auto* animator = root->QueryComponent<Animator>();
            animator->SetControllerReference(controller);
            // Comes after the controller is set and the bones hang under the root, so both are
            // there when the animator loads.
            animator->AfterLoad(kAfterLoadDefault);
            animators.push_back(animator);
        }
    }
};

World& GetWorld()
{
    static World world;
    return world;
}

// Swaps the job scheduler for one with the wanted number of workers and times the batch on it. The
// world is fetched first, so building the scene stays out of the timed loop. Each iteration moves
// the same animators on by a sixtieth of a second.
void RunBatchOn(benchmark::State& state, int workers)
{
    World& world = GetWorld();
    DestroyJobScheduler();
    CreateJobScheduler(workers);
    for (auto _ : state)
        RunAnimatorBatch(world.animators.data(), world.animators.size(), true, true, 1.0f / 60.0f, 0.0f);
    state.SetItemsProcessed(state.iterations() * kAnimators);
}

void FourThreads(benchmark::State& state)
{
    RunBatchOn(state, 3);
}

void TwoThreads(benchmark::State& state)
{
    RunBatchOn(state, 1);
}

void MainThreadOnly(benchmark::State& state)
{
    RunBatchOn(state, 0);
}

// Wall-clock time, because the default counts the main thread's CPU time and would miss the
// workers. It also adds /real_time to the reported names, which main spells out.
BENCHMARK(FourThreads)->UseRealTime();
BENCHMARK(TwoThreads)->UseRealTime();
BENCHMARK(MainThreadOnly)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    // A limit of 0.0 stands for no goal.
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"FourThreads/real_time", "MainThreadOnly/real_time", 0.4},
                                        {"TwoThreads/real_time", "MainThreadOnly/real_time", 0.0}});
}
