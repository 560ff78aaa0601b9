// The animator on a small scene: binding and the manager's lists, the update passes of the
// frame and the fixed step, root motion, the IK layers, the state control by name hash, clip
// events that destroy their animator, and the animation interface on an optimised hierarchy.
// A light on the animator's game object stands in for a script: this program's main gives
// lights handlers for "OnAnimatorMove" and "OnAnimatorIK" that record their calls.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorManager.h"
#include "Runtime/Animation/AnimatorOverrideController.h"
#include "Runtime/Animation/AnimatorStateControl.h"
#include "Runtime/Animation/CorvaneAnimation.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animator/corvane/Crc32.h"
#include "Runtime/Animator/corvane/Skeleton.h"
#include "Runtime/Animator/corvane/StateMachine.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "tests/Runtime/Animation/AnimationBindingTestSupport.h"
#include "tests/Runtime/Animation/AnimatorTestSupport.h"
#include "tests/Runtime/Animator/corvane/ConstantTestBuilders.h"

using namespace corvane;
using namespace corvane::animation;

namespace
{
template <class T>
T* Make(memory::Allocator& a)
{
    return new (a.Allocate(sizeof(T), alignof(T) > 8 ? alignof(T) : 8)) T();
}

template <class T>
void Pointers(OffsetPtr<OffsetPtr<T>>& array, uint32_t& count, const std::vector<T*>& records, memory::Allocator& a)
{
    auto* slots = static_cast<OffsetPtr<T>*>(a.Allocate(sizeof(OffsetPtr<T>) * (records.size() + 1), 8));
    for (size_t i = 0; i < records.size(); ++i)
    {
        new (slots + i) OffsetPtr<T>();
        slots[i].Set(records[i]);
    }
    array.Set(slots);
    count = (uint32_t)records.size();
}

// A looping state playing clip index of the controller's list, with the transitions given.
StateConstant* ClipState(const char* name, uint32_t clip, const std::vector<TransitionConstant*>& out,
                         memory::Allocator& a)
{
    StateConstant* state = CreateStateConstant(a, 8);
    state->m_NameID = Crc32OfName(name);
    state->m_PathID = Crc32OfName((std::string("Base Layer.") + name).c_str());
    state->m_TagID = Crc32OfName("tag");
    state->m_Loop = true;
    Pointers(state->m_TransitionConstantArray, state->m_TransitionConstantCount, out, a);
    BlendTreeNodeConstant* node = CreateBlendTreeNodeConstant(a, 8);
    node->m_ClipID = clip;
    node->m_ClipIndex = clip;
    node->m_Duration = 1.0f;
    auto* tree = Make<BlendTreeConstant>(a);
    Pointers(tree->m_NodeArray, tree->m_NodeCount, {node}, a);
    Pointers(state->m_BlendTreeConstantArray, state->m_BlendTreeConstantCount, {tree}, a);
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

// Idle (clip 0) goes to Move (clip 1) on the trigger "Go" at once; each layer has its own
// state machine; only the layers in ikLayers have the IK pass.
void BuildController(AnimatorController& controller, uint32_t layerCount, uint32_t ikLayers)
{
    ControllerConstantData& data = controller.GetConstantData();
    memory::Allocator& a = data.m_Allocator;
    ControllerConstant* constant = CreateControllerConstant(layerCount, a);
    std::vector<StateMachineConstant*> machines;
    for (uint32_t l = 0; l < layerCount; ++l)
    {
        LayerConstant& layer = *constant->m_LayerArray.Get()[l].Get();
        layer.m_StateMachineIndex = l;
        layer.m_DefaultWeight = 1.0f;
        layer.m_IKPass = (ikLayers >> l) & 1;
        auto* condition = Make<ConditionConstant>(a);
        condition->m_ConditionMode = 1;
        condition->m_EventID = Crc32OfName("Go");
        auto* go = Make<TransitionConstant>(a);
        Pointers(go->m_ConditionConstantArray, go->m_ConditionConstantCount, {condition}, a);
        go->m_DestinationState = 1;
        go->m_TransitionDuration = 0.0f;
        auto* machine = Make<StateMachineConstant>(a);
        Pointers(machine->m_StateConstantArray, machine->m_StateConstantCount,
                 {ClipState("Idle", 0, {go}, a), ClipState("Move", 1, {}, a)}, a);
        machine->m_MotionSetCount = 1;
        machines.push_back(machine);
    }
    Pointers(constant->m_StateMachineArray, constant->m_StateMachineCount, machines, a);
    ValueArrayConstant* values = CreateValueArrayConstant(kLastType, 2, a);
    values->m_ValueArray.Get()[0] = ValueConstant{Crc32OfName("Go"), 0, kTriggerType, 0};
    values->m_ValueArray.Get()[1] = ValueConstant{Crc32OfName("Speed"), 0, kFloatType, 0};
    constant->m_Values.Set(values);
    constant->m_DefaultValues.Set(CreateValueArray(*values, a));
    data.m_Controller = constant;
}

// A clip of one second moving each path (by default "cube") along x from start to start + 1,
// with its events.
bindingtest::OwnedClip MoveClip(float start, const std::vector<float>& eventTimes = {},
                                const std::vector<const char*>& paths = {"cube"})
{
    std::vector<GenericBinding> bindings;
    for (const char* path : paths)
        bindings.push_back(bindingtest::TransformCurve(path, 1));
    bindingtest::OwnedClip clip = bindingtest::MakeClip(bindings, 0, {});
    ClipMuscleConstant& muscle = *clip->GetMuscleClipConstant();
    Clip& curves = *muscle.m_Clip.Get();
    std::vector<float> samples;
    for (float x : {start, start + 1})
        for (size_t p = 0; p < paths.size(); ++p)
            samples.insert(samples.end(), {x, 0, 0});
    float* data = static_cast<float*>(clip->GetClipAllocator().Allocate(sizeof(float) * samples.size(), 4));
    std::copy(samples.begin(), samples.end(), data);
    curves.m_DenseClip.m_FrameCount = 2;
    curves.m_DenseClip.m_CurveCount = 3 * (uint32_t)paths.size();
    curves.m_DenseClip.m_SampleRate = 1.0f;
    curves.m_DenseClip.m_SampleArraySize = (uint32_t)samples.size();
    curves.m_DenseClip.m_SampleArray.Set(data);
    muscle.m_StopTime = 1.0f;
    muscle.m_LoopTime = true;
    for (float time : eventTimes)
    {
        AnimationEvent event;
        event.time = time;
        event.functionName = "Hit";
        clip->GetEvents().push_back(event);
    }
    return clip;
}

struct AvatarDeleter
{
    void operator()(Avatar* avatar) const { DestroyObjectHighLevel(avatar); }
};
typedef std::unique_ptr<Avatar, AvatarDeleter> OwnedAvatar;

OwnedAvatar NewAvatar()
{
    auto* avatar = static_cast<Avatar*>(CreateObjectOfClass(kClassAvatar, 0, kMemBaseObject, kCreateObjectDefault));
    avatar->SetName("Test Avatar");
    return OwnedAvatar(avatar);
}

// A generic avatar whose nodes follow the paths (each after its parent) below node 0; the
// root-motion bone is the node given (-1 none).
OwnedAvatar GenericAvatar(const std::vector<std::string>& paths, int32_t rootMotionBone = -1)
{
    OwnedAvatar avatar = NewAvatar();
    AvatarConstantData& data = avatar->GetConstantData();
    memory::Allocator& a = data.m_Allocator;
    std::vector<int32_t> parents = {-1};
    std::vector<uint32_t> ids = {0};
    for (const std::string& path : paths)
    {
        const size_t slash = path.rfind('/');
        int32_t parent = 0;
        for (size_t j = 0; slash != std::string::npos && j < paths.size(); ++j)
            if (paths[j] == path.substr(0, slash))
                parent = (int32_t)j + 1;
        parents.push_back(parent);
        ids.push_back(Crc32OfName(path.c_str()));
    }
    AvatarConstant* constant = CreateAvatarConstant(a);
    constant->m_AvatarSkeleton.Set(constanttest::MakeSkeleton(a, parents, ids, 0));
    constant->m_AvatarSkeletonPose.Set(skeleton::CreateSkeletonPose(*constant->m_AvatarSkeleton.Get(), a));
    constant->m_DefaultPose.Set(skeleton::CreateSkeletonPose(*constant->m_AvatarSkeleton.Get(), a));
    constant->m_SkeletonNameIDArray.Set(constanttest::MakeArray(a, ids, 4));
    constant->m_SkeletonNameIDCount = (uint32_t)ids.size();
    constant->m_RootMotionBoneIndex = rootMotionBone;
    data.m_Avatar = constant;
    return avatar;
}

OwnedAvatar HumanoidAvatar()
{
    OwnedAvatar avatar = NewAvatar();
    constanttest::BuildHumanoidAvatar(avatar->GetConstantData());
    return avatar;
}

double s_Clock = 0.0;
double TestClock()
{
    return s_Clock;
}

class AnimatorTest : public bindingtest::BindingScene
{
protected:
    void SetUp() override
    {
        BindingScene::SetUp();
        TimeManager::SetRealtimeClock(TestClock);
        m_Time = static_cast<TimeManager*>(CreateGameManagerFromCode(kClassTimeManager));
        SetManagerInContext(kTimeManagerSlot, m_Time);
        SetIsWorldPlaying(true);
        m_Cube = Child("cube");
        animatortest::Calls().clear();
        TakeAnimatorBatchCounters();
    }
    void TearDown() override
    {
        BindingScene::TearDown();
        m_Clips.clear();
        for (AnimatorController* controller : m_Controllers)
            DestroyObjectHighLevel(controller);
        SetIsWorldPlaying(false);
        SetManagerInContext(kTimeManagerSlot, nullptr);
        DestroyObjectHighLevel(m_Time);
        TimeManager::SetRealtimeClock(nullptr);
    }

    AnimatorController* Controller(uint32_t layers = 1, uint32_t ikLayers = 0, std::vector<float> events = {},
                                   const std::vector<const char*>& paths = {"cube"})
    {
        m_Clips.push_back(MoveClip(0.0f, events, paths));
        m_Clips.push_back(MoveClip(10.0f));
        auto* controller = static_cast<AnimatorController*>(
            CreateObjectOfClass(kClassAnimatorController, 0, kMemBaseObject, kCreateObjectDefault));
        BuildController(*controller, layers, ikLayers);
        controller->GetClipList().push_back(PPtr<AnimationClip>(m_Clips[m_Clips.size() - 2].get()));
        controller->GetClipList().push_back(PPtr<AnimationClip>(m_Clips.back().get()));
        controller->AfterLoad(kAfterLoadDefault);
        m_Controllers.push_back(controller);
        return controller;
    }

    // An animator on the root playing the controller, loaded as a file would load it.
    Animator* AddAnimator(RuntimeAnimatorController* controller, int updateMode = 0)
    {
        auto* animator = static_cast<Animator*>(CreateAndAddComponent(*m_Root->GetGameObject(), kClassAnimator, nullptr));
        animator->SetControllerReference(controller);
        animator->SetUpdateMode(updateMode);
        animator->AfterLoad(kAfterLoadDefault);
        return animator;
    }

    // One frame of the player loop's animation section dt seconds after the last.
    void Frame(double dt)
    {
        s_Clock += dt;
        m_Time->Update();
        while (m_Time->StepFixed())
        {
            AnimatorManager::FixedStepFirstHalf();
            AnimatorManager::FixedStepSecondHalf();
        }
        AnimatorManager::FrameFirstHalf();
        AnimatorManager::FrameSecondHalf();
    }

    static const AnimatorManager& Manager() { return *GetAnimatorManagerPtr(); }

    TimeManager* m_Time = nullptr;
    Transform* m_Cube = nullptr;
    std::vector<bindingtest::OwnedClip> m_Clips;
    std::vector<AnimatorController*> m_Controllers;
};

std::string StateName(Animator& animator, int layer = 0)
{
    AnimatorStateInfo info{};
    if (!GetAnimatorStateInfo(animator, layer, info))
        return "none";
    for (const char* name : {"Idle", "Move"})
        if ((uint32_t)info.m_Name == Crc32OfName(name))
            return name;
    return "?";
}
} // namespace

TEST_F(AnimatorTest, StartUpFillsTheLoopEntriesRegistersTheInterfaceAndShutdownUndoesIt)
{
    void (*entries[4])() = {};
    const AnimatorLoopEntries table = {&entries[0], &entries[1], &entries[2], &entries[3]};
    SetAnimatorLoopEntries(&table);
    EXPECT_EQ(entries[0], &AnimatorManager::FixedStepFirstHalf);
    EXPECT_EQ(entries[3], &AnimatorManager::FrameSecondHalf);
    EXPECT_NE(GetCorvaneAnimation(), nullptr);
    Animator::CleanupClass();
    EXPECT_EQ(entries[2], nullptr);
    EXPECT_EQ(GetAnimatorManagerPtr(), nullptr);
    EXPECT_EQ(GetCorvaneAnimation(), nullptr);
    CreateAnimatorManager();
    RegisterCorvaneAnimation();
    EXPECT_EQ(entries[1], &AnimatorManager::FixedStepSecondHalf);
    SetAnimatorLoopEntries(nullptr);
    EXPECT_EQ(entries[1], nullptr);
    EXPECT_EQ(AnimatorStringToHash(""), 0);
    EXPECT_EQ(AnimatorStringToHash(nullptr), 0);
    EXPECT_EQ((uint32_t)AnimatorStringToHash("Base Layer.Idle"), bindingtest::Crc("Base Layer.Idle"));
}

TEST_F(AnimatorTest, ItPlaysItsControllerAndTheTriggerMovesItToTheOtherState)
{
    Animator* animator = AddAnimator(Controller());
    ASSERT_EQ(animator->m_NormalListIndex, 0);
    Frame(0.02);
    Frame(0.25);
    EXPECT_EQ(StateName(*animator), "Idle");
    EXPECT_GT(m_Cube->GetLocalPosition().x, 0.0f);
    EXPECT_LT(m_Cube->GetLocalPosition().x, 1.0f);
    EXPECT_EQ(SetTriggerByHash(*animator, AnimatorStringToHash("Go")), kParameterWriteDone);
    Frame(0.1);
    Frame(0.1);
    EXPECT_EQ(StateName(*animator), "Move");
    EXPECT_GE(m_Cube->GetLocalPosition().x, 10.0f);
}

TEST_F(AnimatorTest, PassesRunInFixedStepsForPhysicsAndNotInFramesWithoutTime)
{
    Animator* physics = AddAnimator(Controller(), Animator::kAnimatePhysics);
    ASSERT_EQ(physics->m_PhysicsListIndex, 0);
    ASSERT_EQ(physics->m_NormalListIndex, -1);
    m_Time->SetFixedDeltaTime(0.02f);
    Frame(0.02);
    Frame(0.02);
    TakeAnimatorBatchCounters();
    // Three fixed steps: three evaluations; then a frame too short for a step: none.
    Frame(0.06);
    EXPECT_EQ(TakeAnimatorBatchCounters().evaluations, 3u);
    Frame(0.005);
    EXPECT_EQ(TakeAnimatorBatchCounters().evaluations, 0u);

    // The normal list: a frame of delta 0 at time scale 1 runs no batch at all.
    DestroyObjectHighLevel(physics);
    Animator* unscaled = AddAnimator(Controller(), Animator::kUnscaledTime);
    Frame(0.05);
    TakeAnimatorBatchCounters();
    // The frame clock never goes below its minimum step: the frame's time is held instead.
    m_Time->SetTime(m_Time->GetCurTime());
    ASSERT_EQ(m_Time->GetDeltaTime(), 0.0f);
    AnimatorManager::FrameFirstHalf();
    AnimatorManager::FrameSecondHalf();
    EXPECT_EQ(TakeAnimatorBatchCounters().batches, 0u);
    // Time scale 0 with real time passing: the list runs on the unscaled delta.
    m_Time->SetTimeScale(0.0f);
    Frame(0.04);
    const AnimatorBatchCounters counters = TakeAnimatorBatchCounters();
    EXPECT_EQ(counters.evaluations, 1u);
    EXPECT_NEAR(unscaled->GetBoundRecords().input->m_DeltaTime, 0.04f, 1e-4f);
}

TEST_F(AnimatorTest, BindingFollowsActivityControllerUpdateModeAndModifiedAssets)
{
    AnimatorController* controller = Controller();
    m_Root->GetGameObject()->SetActive(false);
    Animator* animator = AddAnimator(controller);
    EXPECT_FALSE(animator->HasBoundController());
    EXPECT_EQ(animator->m_NormalListIndex, -1);
    m_Root->GetGameObject()->SetActive(true);
    EXPECT_EQ(animator->m_NormalListIndex, 0);
    Frame(0.02);
    EXPECT_TRUE(animator->HasBoundController());

    // Update mode 0 -> 1 and a reload: the physics list.
    animator->SetUpdateMode(Animator::kAnimatePhysics);
    animator->AfterLoad(kAfterLoadDefault);
    EXPECT_EQ(animator->m_NormalListIndex, -1);
    EXPECT_EQ(animator->m_PhysicsListIndex, 0);

    // A modified controller unbinds; the next update binds afresh, back at the default state.
    animator->SetUpdateMode(Animator::kNormalUpdate);
    animator->AfterLoad(kAfterLoadDefault);
    SetTriggerByHash(*animator, AnimatorStringToHash("Go"));
    Frame(0.1);
    ASSERT_EQ(StateName(*animator), "Move");
    controller->NotifyDependents();
    EXPECT_FALSE(animator->HasBoundController());
    Frame(0.02);
    EXPECT_TRUE(animator->HasBoundController());
    EXPECT_EQ(StateName(*animator), "Idle");

    // Without a controller it never joins a list.
    auto* bare = static_cast<Animator*>(CreateAndAddComponent(*m_Cube->GetGameObject(), kClassAnimator, nullptr));
    bare->AfterLoad(kAfterLoadDefault);
    EXPECT_EQ(bare->m_NormalListIndex, -1);
    EXPECT_EQ(bare->m_PhysicsListIndex, -1);
    EXPECT_EQ(Manager().GetNormalList().size(), 1u);
}

TEST_F(AnimatorTest, AScriptMovingTheRootTakesPrecedenceAndTheAvatarTransformFollowsIt)
{
    Animator* animator = AddAnimator(Controller());
    CreateAndAddComponent(*m_Root->GetGameObject(), kClassLight, nullptr);
    animatortest::OnMove() = [this] { m_Root->SetWorldPosition(Vector3f(3, 4, 5)); };
    Frame(0.02);
    Frame(0.02);
    animatortest::OnMove() = nullptr;
    EXPECT_EQ(std::count(animatortest::Calls().begin(), animatortest::Calls().end(), "OnAnimatorMove"), 2);
    const float4& t = animator->GetBoundRecords().memory->m_AvatarX.t;
    EXPECT_FLOAT_EQ(t.x, 3.0f);
    EXPECT_FLOAT_EQ(t.z, 5.0f);
}

TEST_F(AnimatorTest, StateControlChecksLayersStatesAndParameters)
{
    Animator* animator = AddAnimator(Controller(2));
    animatortest::LogCapture log;
    AnimatorStateInfo info{};
    // Layer -1 of a bound animator: reported, and the info stays zeroed.
    EXPECT_FALSE(GetAnimatorStateInfo(*animator, -1, info));
    ASSERT_EQ(log.Lines(), (std::vector<std::string>{"Invalid Layer Index"}));
    EXPECT_EQ(info.m_Name, 0);
    EXPECT_EQ(info.m_Length, 0.0f);
    log.Clear();

    const int32_t move = AnimatorStringToHash("Move");
    GotoState(*animator, 5, move, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Invalid Layer Index"}));
    log.Clear();
    GotoState(*animator, -1, AnimatorStringToHash("Nowhere"), 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"Animator.GotoState: State could not be found", "Invalid Layer Index"}));
    log.Clear();

    // Hash 0 on layer -1 addresses layer 0 without searching.
    GotoState(*animator, -1, 0, 0.25f, 0.0f, 0.0f);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(animator->GetBoundRecords().input->m_GotoStateRequests[0].m_NormalizedTime, 0.25f);
    animator->GetBoundRecords().input->m_GotoStateRequests[0] = GotoStateRequest();

    // Minus infinity: the state that plays goes on; another starts at 0.
    const float fromHere = -std::numeric_limits<float>::infinity();
    Frame(0.02);
    Frame(0.3);
    GotoState(*animator, 0, AnimatorStringToHash("Idle"), fromHere, 0.0f, 0.0f);
    EXPECT_EQ(animator->GetBoundRecords().input->m_GotoStateRequests[0].m_StateHash, 0);
    GotoState(*animator, 0, AnimatorStringToHash("Base Layer.Idle"), fromHere, 0.0f, 0.0f);
    EXPECT_EQ(animator->GetBoundRecords().input->m_GotoStateRequests[0].m_StateHash, 0);
    GotoState(*animator, -1, move, fromHere, 0.0f, 0.0f);
    const GotoStateRequest& request = animator->GetBoundRecords().input->m_GotoStateRequests[0];
    EXPECT_EQ(request.m_StateHash, move);
    EXPECT_EQ(request.m_NormalizedTime, 0.0f);
    Frame(0.02);
    EXPECT_EQ(StateName(*animator), "Move");
    EXPECT_EQ(StateName(*animator, 1), "Idle");
    ASSERT_TRUE(GetAnimatorStateInfo(*animator, 0, info));
    EXPECT_EQ((uint32_t)info.m_Tag, Crc32OfName("tag"));
    EXPECT_EQ(info.m_Loop, 1);

    // Triggers: a float answers 1, an unknown id 2, and neither changes the parameters.
    ValueArray& live = *animator->GetBoundRecords().memory->m_ControllerMemory.Get()->m_Values.Get();
    EXPECT_EQ(SetTriggerByHash(*animator, AnimatorStringToHash("Speed")), kParameterWrongType);
    EXPECT_EQ(SetTriggerByHash(*animator, AnimatorStringToHash("Missing")), kParameterNotFound);
    EXPECT_FALSE(live.m_BoolValues.Get()[0]);
    EXPECT_EQ(live.m_FloatValues.Get()[0], 0.0f);
    EXPECT_EQ(SetTriggerByHash(*animator, AnimatorStringToHash("Go")), kParameterWriteDone);
    EXPECT_TRUE(live.m_BoolValues.Get()[0]);
    EXPECT_EQ(ResetTriggerByHash(*animator, AnimatorStringToHash("Go")), kParameterWriteDone);
    EXPECT_FALSE(live.m_BoolValues.Get()[0]);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnimatorTest, OnlyTheIKLayerCallsOnAnimatorIKAndItsIKAndWriteJobsRunASecondTime)
{
    OwnedAvatar avatar = HumanoidAvatar();
    Transform* hips = Child("Hips");
    Add("Spine", hips);
    Animator* animator = AddAnimator(Controller(3, 1u << 1));
    animator->SetAvatarReference(avatar.get());
    animator->Bind();
    CreateAndAddComponent(*m_Root->GetGameObject(), kClassLight, nullptr);
    ASSERT_TRUE(animator->IsBound());
    ASSERT_TRUE(animator->IsHumanoid());
    Frame(0.02);
    TakeAnimatorBatchCounters();
    animatortest::Calls().clear();
    Frame(0.02);
    const AnimatorBatchCounters counters = TakeAnimatorBatchCounters();
    EXPECT_EQ(std::count(animatortest::Calls().begin(), animatortest::Calls().end(), "OnAnimatorIK 1"), 1);
    EXPECT_EQ(std::count(animatortest::Calls().begin(), animatortest::Calls().end(), "OnAnimatorIK 0"), 0);
    EXPECT_EQ(counters.ikSolves, 2u);
    EXPECT_EQ(counters.retargets, 1u);
    EXPECT_EQ(counters.skeletonWrites, 2u);
}

// A handler that destroys its game object at once: the message walk over its components and
// the IK layers after it stop touching it (AddressSanitizer), and the batch goes on without it.
TEST_F(AnimatorTest, AnIKHandlerThatDestroysItsGameObjectLeavesTheBatch)
{
    OwnedAvatar avatar = HumanoidAvatar();
    Transform* hips = Child("Hips");
    Add("Spine", hips);
    Animator* animator = AddAnimator(Controller(3, (1u << 0) | (1u << 2)));
    animator->SetAvatarReference(avatar.get());
    animator->Bind();
    // A second light after the first: the walk must not reach it once the object is gone.
    CreateAndAddComponent(*m_Root->GetGameObject(), kClassLight, nullptr);
    CreateAndAddComponent(*m_Root->GetGameObject(), kClassLight, nullptr);
    ASSERT_TRUE(animator->IsHumanoid());
    Frame(0.02);
    animatortest::Calls().clear();
    animatortest::OnIK() = [this] { DestroyObjectHighLevel(std::exchange(m_Root, nullptr)->GetGameObject()); };
    Frame(0.02);
    animatortest::OnIK() = nullptr;
    EXPECT_EQ(std::count_if(animatortest::Calls().begin(), animatortest::Calls().end(),
                            [](const std::string& call) { return call.rfind("OnAnimatorIK", 0) == 0; }),
              1);
    EXPECT_TRUE(Manager().GetNormalList().empty());
    Frame(0.02);
}

// The first animator's "OnAnimatorMove" handler destroys the second animator's game object:
// from then on the batch reaches its animators by identifier, so it goes on without the second
// and touches nothing of it (AddressSanitizer).
TEST_F(AnimatorTest, ARootMotionHandlerThatDestroysAnotherAnimatorLeavesItOutOfTheBatch)
{
    AnimatorController* controller = Controller();
    AddAnimator(controller);
    CreateAndAddComponent(*m_Root->GetGameObject(), kClassLight, nullptr);
    Transform* rig = Add("rig", nullptr);
    Add("cube", rig);
    auto* other = static_cast<Animator*>(CreateAndAddComponent(*rig->GetGameObject(), kClassAnimator, nullptr));
    other->SetControllerReference(controller);
    other->AfterLoad(kAfterLoadDefault);
    ASSERT_EQ(Manager().GetNormalList().size(), 2u);
    Frame(0.02);
    TakeAnimatorBatchCounters();
    Ormel::GameObject* victim = rig->GetGameObject();
    animatortest::OnMove() = [&victim] {
        if (victim != nullptr)
            DestroyObjectHighLevel(std::exchange(victim, nullptr));
    };
    Frame(0.02);
    animatortest::OnMove() = nullptr;
    const AnimatorBatchCounters counters = TakeAnimatorBatchCounters();
    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(counters.evaluations, 2u);
    EXPECT_EQ(counters.skeletonWrites, 1u);
    EXPECT_EQ(Manager().GetNormalList().size(), 1u);
}

// Two bones, one under the other, both moved by the clip: each bone's game object hears one
// transform change a frame, not one for every moved bone above it and one of its own.
TEST_F(AnimatorTest, AnimatedBonesHearOneTransformChangeAFrame)
{
    Transform* arm = Child("arm", "MeshFilter");
    Transform* hand = Add("hand", arm, "MeshFilter");
    AddAnimator(Controller(1, 0, {}, {"arm", "arm/hand"}));
    Frame(0.02);
    animatortest::Calls().clear();
    Frame(0.25);
    EXPECT_EQ(animatortest::Calls(), (std::vector<std::string>{"TransformChanged arm", "TransformChanged hand"}));
    EXPECT_GT(hand->GetLocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(arm->GetLocalPosition().x, hand->GetLocalPosition().x);
}

// A moved bone nothing listens to, without children, has its change settled where it was
// written: its world matrix follows it all the same.
TEST_F(AnimatorTest, AQuietBoneFollowsItsClipWithoutAFlush)
{
    AddAnimator(Controller());
    Frame(0.02);
    ASSERT_FALSE(m_Cube->WantsTransformChanged());
    const float before = m_Cube->GetLocalToWorldMatrix().Get(0, 3);
    Frame(0.25);
    EXPECT_GT(m_Cube->GetLocalPosition().x, before);
    EXPECT_EQ(m_Cube->GetPendingChangeMask(), 0);
    EXPECT_FLOAT_EQ(m_Cube->GetLocalToWorldMatrix().Get(0, 3), m_Cube->GetLocalPosition().x);
}

// A batch of several animators on worker threads, in ranges: every animator is evaluated and
// written once per half, and each ends where the same animator updated alone ends, also when
// the scheduler is made again with another number of workers (the threads' homes change hands);
// each takes the step of its update mode.
TEST_F(AnimatorTest, ABatchOnWorkersUpdatesEveryAnimatorAsTheMainThreadAlone)
{
    ASSERT_EQ(GetJobScheduler(), nullptr);
    AnimatorController* controller = Controller();
    Animator* alone = AddAnimator(controller);
    std::vector<Animator*> batch;
    std::vector<Transform*> cubes;
    for (int i = 0; i < 11; ++i)
    {
        Transform* rig = Add("rig", nullptr);
        Keep(rig->GetGameObject());
        cubes.push_back(Add("cube", rig));
        auto* animator = static_cast<Animator*>(CreateAndAddComponent(*rig->GetGameObject(), kClassAnimator, nullptr));
        animator->SetControllerReference(controller);
        animator->AfterLoad(kAfterLoadDefault);
        batch.push_back(animator);
    }
    for (int run = 0; run < 2; ++run)
        for (float dt : {0.1f, 0.25f})
            RunAnimatorBatch(&alone, 1, true, true, dt, 0.0f);
    TakeAnimatorBatchCounters();
    for (int workers : {2, 3})
    {
        CreateJobScheduler(workers);
        for (float dt : {0.1f, 0.25f})
            RunAnimatorBatch(batch.data(), batch.size(), true, true, dt, 0.0f);
        DestroyJobScheduler();
    }
    const AnimatorBatchCounters counters = TakeAnimatorBatchCounters();
    EXPECT_EQ(counters.evaluations, 4 * batch.size());
    EXPECT_EQ(counters.skeletonWrites, 4 * batch.size());
    ASSERT_GT(m_Cube->GetLocalPosition().x, 0.0f);
    for (Transform* cube : cubes)
        EXPECT_EQ(cube->GetLocalPosition().x, m_Cube->GetLocalPosition().x);

    // The jobs store each animator's step: the unscaled one for those on unscaled time.
    for (size_t i = 0; i < batch.size(); i += 3)
        batch[i]->SetUpdateMode(Animator::kUnscaledTime);
    CreateJobScheduler(3);
    RunAnimatorBatch(batch.data(), batch.size(), true, true, 0.1f, 0.3f);
    DestroyJobScheduler();
    for (size_t i = 0; i < batch.size(); ++i)
        EXPECT_FLOAT_EQ(batch[i]->GetBoundRecords().input->m_DeltaTime, i % 3 == 0 ? 0.3f : 0.1f) << i;
}

TEST_F(AnimatorTest, UpdateZeroWritesThePoseWithoutAdvancingOrEndingTheFirstEvaluation)
{
    Animator* animator = AddAnimator(Controller());
    ASSERT_TRUE(animator->IsBound());
    Animator* one = animator;
    RunAnimatorBatch(&one, 1, true, true, 0.0f, 0.0f);
    EXPECT_TRUE(animator->GetBoundRecords().memory->m_FirstEval);
    EXPECT_FLOAT_EQ(m_Cube->GetLocalPosition().x, 0.0f);
    m_Cube->SetLocalPosition(Vector3f(7, 0, 0));
    RunAnimatorBatch(&one, 1, true, true, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(m_Cube->GetLocalPosition().x, 0.0f);
    RunAnimatorBatch(&one, 1, true, true, 0.5f, 0.0f);
    EXPECT_FALSE(animator->GetBoundRecords().memory->m_FirstEval);
    EXPECT_NEAR(m_Cube->GetLocalPosition().x, 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, CulledAnimatorsWithoutRenderersStillEvaluateButWriteNoPose)
{
    Animator* animator = AddAnimator(Controller());
    animator->SetCullingMode(Animator::kBasedOnRenderers);
    animator->AfterLoad(kAfterLoadDefault);
    EXPECT_FALSE(animator->IsVisible());
    TakeAnimatorBatchCounters();
    Frame(0.02);
    Frame(0.3);
    const AnimatorBatchCounters counters = TakeAnimatorBatchCounters();
    EXPECT_EQ(counters.evaluations, 2u);
    EXPECT_EQ(counters.skeletonWrites, 0u);
    EXPECT_FLOAT_EQ(m_Cube->GetLocalPosition().x, 0.0f);
}

// A handler that destroys the animator's game object in the middle of the events: the walk
// stops there and nothing after it touches the freed animator (AddressSanitizer).
TEST_F(AnimatorTest, AnEventThatDestroysItsGameObjectEndsTheWalk)
{
    Animator* animator = AddAnimator(Controller(1, 0, {0.1f, 0.2f}));
    Transform* root = m_Root;
    static int s_Fired = 0;
    static Ormel::GameObject* s_Victim = nullptr;
    s_Fired = 0;
    s_Victim = root->GetGameObject();
    const AnimationEventFireFunction previous = GetAnimationEventFireFunction();
    SetAnimationEventFireFunction([](AnimationEvent&, AnimationState*, Ormel::Component&) {
        ++s_Fired;
        if (s_Victim != nullptr)
            DestroyObjectHighLevel(std::exchange(s_Victim, nullptr));
        return true;
    });
    m_Root = nullptr;
    (void)animator;
    Frame(0.02);
    Frame(0.05);
    Frame(0.3);
    SetAnimationEventFireFunction(previous);
    EXPECT_EQ(s_Fired, 1);
    EXPECT_TRUE(Manager().GetNormalList().empty());
}

TEST_F(AnimatorTest, ASkeletonMatchingNoTransformKeepsTheAnimatorsOwnTransformAsRoot)
{
    OwnedAvatar avatar = GenericAvatar({"elsewhere", "elsewhere/deeper"});
    Animator* animator = AddAnimator(Controller());
    animator->SetAvatarReference(avatar.get());
    animator->Bind();
    EXPECT_EQ(animator->GetAvatarRoot(), m_Root);
    // A skeleton that does match finds its root below the animator.
    Transform* rig = Child("rig2");
    Add("elsewhere", rig);
    animator->Bind();
    EXPECT_EQ(animator->GetAvatarRoot(), rig);
}

// The clip moves "cube", the avatar's root-motion bone: the root moves by the bone's motion.
// Without a body the animator places the transform at its avatar transform; a kinematic body
// takes the motion itself and the animator leaves the transform alone.
TEST_F(AnimatorTest, ABodyTakesTheBuiltInRootMotionAndTheTransformIsLeftToIt)
{
    auto* physics = static_cast<PhysicsManager*>(CreateGameManagerFromCode(kClassPhysicsManager));
    SetManagerInContext(kPhysicsManagerSlot, physics);
    physics->AfterLoad(kAfterLoadDefault);
    OwnedAvatar avatar = GenericAvatar({"cube"}, 1);
    Animator* animator = AddAnimator(Controller());
    animator->SetAvatarReference(avatar.get());
    ASSERT_TRUE((animator->Bind(), animator->IsBound()));
    ASSERT_TRUE(animator->HasRootMotionSource());
    Frame(0.02);
    // Where the evaluation believes the root to be, away from the transform.
    animator->GetBoundRecords().memory->m_AvatarX.t = {5, 0, 0, 0};
    Frame(0.1);
    EXPECT_GE(m_Root->GetWorldPosition().x, 5.0f);

    Frame(0.02);
    m_Root->SetWorldPosition(Vector3f(0, 0, 0));
    auto* body = static_cast<Rigidbody*>(CreateAndAddComponent(*m_Root->GetGameObject(), kClassRigidbody, nullptr));
    body->SetIsKinematic(true);
    animator->Bind();
    Frame(0.02);
    animator->GetBoundRecords().memory->m_AvatarX.t = {5, 0, 0, 0};
    Frame(0.1);
    EXPECT_LT(m_Root->GetWorldPosition().x, 1.0f) << "the transform is the body's";
    EXPECT_NEAR(m_Root->GetWorldPosition().x, body->GetPosition().x, 1e-4f);
    DestroyObjectHighLevel(body);
    SetManagerInContext(kPhysicsManagerSlot, nullptr);
    DestroyObjectHighLevel(physics);
    PhysicsManager::ResetSceneIfEmpty();
}

// Culling mode 1 with an invisible renderer: events fire and the root is moved, the pose is
// not written; becoming visible writes it at once.
TEST_F(AnimatorTest, AnInvisibleAnimatorFiresEventsAndMovesItsRootButWritesNoPose)
{
    static int s_Fired = 0;
    s_Fired = 0;
    const AnimationEventFireFunction previous = GetAnimationEventFireFunction();
    SetAnimationEventFireFunction([](AnimationEvent&, AnimationState*, Ormel::Component&) { return ++s_Fired, true; });
    Animator* animator = AddAnimator(Controller(1, 0, {0.1f}));
    CreateAndAddComponent(*m_Root->GetGameObject(), kClassLight, nullptr);
    Object* renderer = CreateAndAddComponent(*m_Cube->GetGameObject(), kClassMeshRenderer, nullptr);
    ASSERT_NE(renderer, nullptr);
    animator->SetCullingMode(Animator::kBasedOnRenderers);
    animator->AfterLoad(kAfterLoadDefault);
    // Visible keeps its value until a renderer reports.
    renderer->InvokeEventCallbacks(kObjectEventBecameInvisible);
    EXPECT_FALSE(animator->IsVisible());
    Frame(0.02);
    Frame(0.02);
    Frame(0.2);
    SetAnimationEventFireFunction(previous);
    EXPECT_EQ(s_Fired, 1);
    // The root moves once per evaluation; nothing is written.
    const AnimatorBatchCounters counters = TakeAnimatorBatchCounters();
    EXPECT_GE(counters.evaluations, 2u);
    EXPECT_EQ((uint32_t)std::count(animatortest::Calls().begin(), animatortest::Calls().end(), "OnAnimatorMove"),
              counters.evaluations);
    EXPECT_EQ(counters.skeletonWrites, 0u);
    EXPECT_FLOAT_EQ(m_Cube->GetLocalPosition().x, 0.0f);

    renderer->InvokeEventCallbacks(kObjectEventBecameVisible);
    EXPECT_TRUE(animator->IsVisible());
    EXPECT_GT(m_Cube->GetLocalPosition().x, 0.1f);
}

// The override controller lets its bindings go when one of its clips changes, after telling
// its animators: the animator drops everything that pointed into them and binds afresh at its
// next update (a use of the freed bindings fails under AddressSanitizer).
TEST_F(AnimatorTest, AnOverrideControllersClipChangeUnbindsItsAnimatorsBeforeTheBindingsGo)
{
    AnimatorController* base = Controller();
    bindingtest::OwnedClip replacement = MoveClip(20.0f);
    auto* override = static_cast<AnimatorOverrideController*>(
        CreateObjectOfClass(kClassAnimatorOverrideController, 0, kMemBaseObject, kCreateObjectDefault));
    override->SetController(base);
    override->GetClips().push_back(AnimationClipOverride{base->GetClipList()[0], PPtr<AnimationClip>(replacement.get())});
    override->AfterLoad(kAfterLoadDefault);
    Animator* animator = AddAnimator(override);
    Frame(0.02);
    Frame(0.1);
    ASSERT_TRUE(animator->HasBoundController());
    EXPECT_GE(m_Cube->GetLocalPosition().x, 20.0f);
    const AnimationSetBindings* before = override->PeekAnimationSetBindings();
    ASSERT_EQ(animator->GetBoundRecords().animationSetBindings, before);

    replacement->NotifyDependents();
    EXPECT_FALSE(animator->HasBoundController());
    EXPECT_EQ(animator->GetBoundRecords().animationSetBindings, nullptr);
    Frame(0.1);
    EXPECT_TRUE(animator->HasBoundController());
    EXPECT_EQ(animator->GetBoundRecords().animationSetBindings, override->PeekAnimationSetBindings());
    EXPECT_GE(m_Cube->GetLocalPosition().x, 20.0f);
    DestroyObjectHighLevel(m_Root->GetGameObject());
    m_Root = nullptr;
    DestroyObjectHighLevel(override);
}

// An optimised hierarchy keeps its pose in the animator: before the first update the
// animation interface answers with the avatar's default pose placed at the animator, after it
// with the evaluated global pose; bones map to skeleton nodes, and an unknown bone is
// reported once, naming the avatar.
TEST_F(AnimatorTest, AnOptimisedHierarchyAnswersTheAnimationInterfaceFromItsPose)
{
    OwnedAvatar avatar = GenericAvatar({"cube"});
    m_Root->SetWorldPosition(Vector3f(0, 2, 0));
    Animator* animator = AddAnimator(Controller());
    animator->SetHasTransformHierarchy(false);
    animator->SetAvatarReference(avatar.get());
    animator->Bind();
    IAnimation& animation = *GetCorvaneAnimation();
    const uint16_t nodes[] = {0, 1};
    Matrix4x4f matrices[2];
    ASSERT_TRUE(animation.GetBoneMatrices(*animator, nodes, 2, matrices));
    EXPECT_FLOAT_EQ(matrices[1].Get(1, 3), 2.0f) << "the default pose below the animator";
    EXPECT_EQ(animation.GetSkeletonPose(*animator), nullptr);

    Frame(0.02);
    Frame(0.25);
    ASSERT_NE(animation.GetSkeletonPose(*animator), nullptr);
    ASSERT_TRUE(animation.GetBoneMatrices(*animator, nodes, 2, matrices));
    EXPECT_GT(matrices[1].Get(0, 3), 0.0f) << "the clip moves the cube's node";
    EXPECT_FLOAT_EQ(matrices[1].Get(1, 3), 2.0f);

    const uint32_t known[] = {Crc32OfName("cube")};
    uint16_t mapped[2] = {7, 7};
    EXPECT_TRUE(animation.MapBonesToSkeleton(*animator, known, 1, mapped));
    EXPECT_EQ(mapped[0], 1);
    animatortest::LogCapture log;
    const uint32_t unknown[] = {Crc32OfName("cube"), Crc32OfName("tail")};
    EXPECT_FALSE(animation.MapBonesToSkeleton(*animator, unknown, 2, mapped));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("Avatar(Test Avatar)"), std::string::npos) << log.Lines()[0];

    // With a hierarchy, nothing is mapped and nothing said.
    log.Clear();
    animator->SetHasTransformHierarchy(true);
    animator->Bind();
    EXPECT_FALSE(animation.MapBonesToSkeleton(*animator, known, 1, mapped));
    EXPECT_TRUE(log.Lines().empty());
}
