#include "Runtime/Animation/AnimatorManager.h"

#include <atomic>
#include <cmath>
#include <utility>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/RootMotionData.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Animator/corvane/AvatarOutputSteps.h"
#include "Runtime/Animator/corvane/RuntimeMath.h"
#include "Runtime/Animator/corvane/Skeleton.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

using namespace corvane::animation;

namespace animatormanager
{
AnimatorManager* s_Manager = nullptr;
AnimatorLoopEntries s_Entries = {nullptr, nullptr, nullptr, nullptr};

std::atomic<uint32_t> s_Evaluations{0};
std::atomic<uint32_t> s_Retargets{0};
std::atomic<uint32_t> s_IKSolves{0};
std::atomic<uint32_t> s_SkeletonWrites{0};
std::atomic<uint32_t> s_Batches{0};

void FillEntries(bool filled)
{
    const std::pair<void (**)(), void (*)()> pairs[] = {
        {s_Entries.fixedFirstHalf, AnimatorManager::FixedStepFirstHalf},
        {s_Entries.fixedSecondHalf, AnimatorManager::FixedStepSecondHalf},
        {s_Entries.frameFirstHalf, AnimatorManager::FrameFirstHalf},
        {s_Entries.frameSecondHalf, AnimatorManager::FrameSecondHalf}};
    for (const auto& pair : pairs)
        if (pair.first != nullptr)
            *pair.first = filled ? pair.second : nullptr;
}

Transform* OwnTransform(Animator& animator)
{
    Ormel::GameObject* gameObject = animator.GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

// ---- Jobs (worker threads) ---------------------------------------------------------------------

void* EvaluateControllerJob(void* data)
{
    Animator& animator = *static_cast<Animator*>(data);
    Animator::BoundRecords& r = animator.GetBoundRecords();
    Vector3f& delta = animator.GetWorldRootDelta();
    delta = Vector3f(0, 0, 0);
    EvaluateStateMachines(*r.input, *r.memory, *r.scratch, r.controllerConstant,
                          r.animationSetBindings->clipSetTable);
    EvaluateLayers(r.controllerBindings, *r.input, *r.result, *r.memory, *r.scratch, *r.clipMemories);
    s_Evaluations.fetch_add(1, std::memory_order_relaxed);
    const AvatarConstant& avatar = *r.avatarConstant;
    const bool humanoid = IsHumanoid(&avatar);
    if (r.result->m_MotionOutput == nullptr || (!humanoid && avatar.m_RootMotionBoneIndex == -1))
        return nullptr;
    const corvane::xform& x = r.memory->m_AvatarX;
    const corvane::float4& dx = r.result->m_MotionOutput->m_DX.t;
    const float scale = humanoid ? avatar.m_Human.Get()->m_Scale : 1.0f;
    const corvane::float4 local = {dx.x * x.s.x * scale, dx.y * x.s.y * scale, dx.z * x.s.z * scale, 0.0f};
    const corvane::float4 world = corvane::math::rotate(corvane::math::normalize(x.q), local);
    delta = Vector3f(world.x, world.y, world.z);
    AdvanceAvatarX(avatar, *r.result, *r.memory);
    return nullptr;
}

void* RetargetJob(void* data)
{
    Animator& animator = *static_cast<Animator*>(data);
    Animator::BoundRecords& r = animator.GetBoundRecords();
    EvaluateRetargetStep(*r.avatarConstant, *r.input, *r.result, *r.memory, *r.scratch, r.controllerConstant);
    s_Retargets.fetch_add(1, std::memory_order_relaxed);
    return nullptr;
}

void* IKAndSkeletonJob(void* data)
{
    Animator& animator = *static_cast<Animator*>(data);
    Animator::BoundRecords& r = animator.GetBoundRecords();
    if (!r.scratch->m_ControllerScratch->m_DoRetargetIK)
        return nullptr;
    EvaluateIKStep(*r.avatarConstant, *r.result, *r.memory, *r.scratch, r.controllerConstant);
    EvaluateHumanSkeletonStep(*r.avatarConstant, *r.result, *r.memory, *r.scratch);
    s_IKSolves.fetch_add(1, std::memory_order_relaxed);
    return nullptr;
}

// The written transforms' changes that need no message are settled in the job, each by the
// job of the animator that wrote it; false when some are left for the main thread's flush.
bool SettleWrittenTransforms(const AnimatorGenericBindings& bindings, const Transform* excluded)
{
    bool settled = true;
    for (uint32_t i = 0; i < bindings.transformBindingCount; ++i)
    {
        const BoundValueHandle& handle = bindings.transformBindings[i];
        if (handle.bindType < 1 || handle.bindType > 3)
            continue;
        auto* transform = static_cast<Transform*>(handle.targetObject);
        if (transform != nullptr && transform != excluded && !transform->SettlePendingChangeWithoutMessages())
            settled = false;
    }
    return settled;
}

void* WriteSkeletonJob(void* data)
{
    Animator& animator = *static_cast<Animator*>(data);
    Animator::BoundRecords& r = animator.GetBoundRecords();
    ControllerScratch& cs = *r.scratch->m_ControllerScratch;
    if (!cs.m_DoWrite)
        return nullptr;
    cs.m_DoWrite = false;
    s_SkeletonWrites.fetch_add(1, std::memory_order_relaxed);
    const AvatarConstant& avatar = *r.avatarConstant;
    const bool humanoid = IsHumanoid(&avatar);
    if (animator.GetHasTransformHierarchy())
    {
        bool left = false;
        if (humanoid && r.skeletonBindings != nullptr && r.result->m_SkeletonPose != nullptr)
        {
            WriteSkeletonLocalPose(*r.skeletonBindings, *r.result->m_SkeletonPose);
            left = true;
        }
        if (r.genericBindings != nullptr)
        {
            Transform* own = OwnTransform(animator);
            ApplyTransformValues(*r.genericBindings, *r.result->m_Values, own);
            left = !SettleWrittenTransforms(*r.genericBindings, own) || left;
        }
        if (left)
            r.transformChangesLeft = true;
        return nullptr;
    }
    const corvane::skeleton::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    corvane::skeleton::SkeletonPose* pose = r.result->m_SkeletonPose;
    const corvane::skeleton::SkeletonPose* defaults = avatar.m_AvatarSkeletonPose.Get();
    if (skeleton == nullptr || skeleton->m_Count == 0 || pose == nullptr || defaults == nullptr)
        return nullptr;
    SkeletonPoseFromValues(*skeleton, *defaults, *r.result->m_Values, r.controllerBindings.m_NodeBindings, *pose,
                           humanoid ? avatar.m_HumanSkeletonReverseIndexArray.Get() : nullptr, 0);
    if (!humanoid)
        pose->m_X.Get()[0] = r.memory->m_AvatarX;
    corvane::skeleton::SkeletonPoseComputeGlobal(*skeleton, *pose, *pose);
    r.memory->m_SkeletonPoseOutputReady = true;
    return nullptr;
}

// A run of consecutive animators of a wave, done by one job.
struct WaveSlice
{
    Animator* const* animators;
    size_t count;
    JobFunc job;
};

void* RunWaveSlice(void* data)
{
    const WaveSlice& slice = *static_cast<const WaveSlice*>(data);
    for (size_t i = 0; i < slice.count; ++i)
        if (slice.animators[i]->HasBoundController())
            slice.job(slice.animators[i]);
    return nullptr;
}

// The animators of the list whose controller is still bound, in a few slices per thread (the
// waiting main thread takes slices itself): one job per animator cost more in claiming than
// many animators' work, and neighbours in the list share their memory's neighbourhood. Without
// a scheduler, or with one animator, they run here, in order.
void RunWave(const dynamic_array<Animator*>& animators, JobFunc job)
{
    if (animators.empty())
        return;
    JobScheduler* scheduler = GetJobScheduler();
    const size_t count = animators.size();
    if (scheduler == nullptr || scheduler->GetWorkerCount() == 0 || count == 1)
    {
        for (Animator* animator : animators)
            if (animator->HasBoundController())
                job(animator);
        return;
    }
    const size_t kSlicesPerThread = 4;
    const size_t kMostSlices = 64;
    size_t slices = ((size_t)scheduler->GetWorkerCount() + 1) * kSlicesPerThread;
    slices = slices < kMostSlices ? slices : kMostSlices;
    slices = slices < count ? slices : count;
    WaveSlice work[kMostSlices];
    const JobGroupID group = scheduler->BeginGroup((int)slices);
    if (group < 0)
        return;
    for (size_t k = 0; k < slices; ++k)
    {
        const size_t begin = count * k / slices;
        const size_t end = count * (k + 1) / slices;
        work[k] = WaveSlice{animators.data() + begin, end - begin, job};
        scheduler->SubmitJob(group, RunWaveSlice, &work[k], nullptr);
    }
    scheduler->WaitForGroup(group);
}

// ---- Main-thread steps -----------------------------------------------------------------------

Animator* ResolveAnimator(InstanceID id)
{
    Object* object = PPtrToObject(id);
    return object != nullptr && object->IsDerivedFrom(kClassAnimator) ? static_cast<Animator*>(object) : nullptr;
}

// Whether the event at index i of the clip lies in the window from -> to, as the clip's own
// walk decides it: from below to fires from < time <= to (and an event at 0 when from is 0);
// from above to (wrapped past the end) fires time > from, then time < to.
bool EventInWindow(const AnimationClip::Events& events, size_t i, float from, float to, bool wrappedSecondPass)
{
    const float time = events[i].time;
    if (from < to)
        return (from < time && time <= to) || (i == 0 && from == 0.0f && time == 0.0f);
    return wrappedSecondPass ? time < to : time > from;
}

// Event handlers may deactivate or destroy the animator (and the clip): the events are fired
// one at a time, and after each handler both are looked up again by their identifiers; the
// walk ends when the animator is gone or no longer bound.
void FireAnimationEvents(Animator& start)
{
    const InstanceID id = start.GetInstanceID();
    if (start.GetBoundRecords().scratch->m_ControllerScratch->m_ClipInfoCount == 0)
        return;
    // The list the animator was bound with; records bound by someone else take the
    // controller's as it is now. A handler that rebinds the animator refills its list, so it is
    // read through the animator each time.
    RuntimeAnimatorController::AnimationClipVector ownList(kMemTempAlloc);
    const RuntimeAnimatorController::AnimationClipVector* list = &start.GetBoundClips();
    if (list->empty())
    {
        RuntimeAnimatorController* controller = start.GetRuntimeAnimatorController();
        if (controller == nullptr)
            return;
        ownList = controller->GetAnimationClips();
        list = &ownList;
    }
    const RuntimeAnimatorController::AnimationClipVector& clips = *list;
    Animator* animator = &start;
    for (uint32_t i = 0;; ++i)
    {
        const ControllerScratch* cs = animator->GetBoundRecords().scratch->m_ControllerScratch;
        if (i >= cs->m_ClipInfoCount)
            return;
        const ClipInfoEntry entry = cs->m_ClipInfos[i];
        if (entry.m_ClipIndex < 0 || (size_t)entry.m_ClipIndex >= clips.size())
            continue;
        const PPtr<AnimationClip> clipReference = clips[(size_t)entry.m_ClipIndex];
        AnimationClip* clip = clipReference.Resolve();
        if (clip == nullptr || !clip->HasAnimationEvents())
            continue;
        const float from = entry.m_Reverse ? entry.m_Time : entry.m_PreviousTime;
        const float to = entry.m_Reverse ? entry.m_PreviousTime : entry.m_Time;
        if (from == to)
            continue;
        const int passes = from < to ? 1 : 2;
        for (int pass = 0; pass < passes; ++pass)
            for (size_t e = 0; clip != nullptr && e < clip->GetEvents().size(); ++e)
            {
                if (!EventInWindow(clip->GetEvents(), e, from, to, pass == 1))
                    continue;
                // The handler may change the list: fire a copy.
                AnimationEvent event = clip->GetEvents()[e];
                FireEvent(event, nullptr, *animator);
                animator = ResolveAnimator(id);
                if (animator == nullptr || !animator->HasBoundController())
                    return;
                clip = clipReference.Resolve();
            }
    }
}

void ApplyBuiltinRootMotion(Animator& animator, Ormel::GameObject& gameObject, Transform& transform)
{
    Animator::BoundRecords& r = animator.GetBoundRecords();
    RootMotionData motion;
    motion.deltaPosition = animator.GetWorldRootDelta();
    corvane::float4 q = {0, 0, 0, 1};
    if (r.memory != nullptr)
        q = corvane::math::normalize(r.memory->m_AvatarX.q);
    motion.targetRotation = Quaternionf(q.x, q.y, q.z, q.w);
    motion.gravityWeight = r.result->m_MotionOutput != nullptr ? r.result->m_MotionOutput->m_GravityWeight : 0.0f;
    motion.didApply = false;
    MessageData data;
    data.SetData(&motion, kMessageParameterAnimatorMove);
    gameObject.SendMessageAny(kAnimatorMoveBuiltin, data);
    if (!motion.didApply && r.memory != nullptr)
    {
        const corvane::float4& t = r.memory->m_AvatarX.t;
        transform.SetWorldPositionAndRotation(Vector3f(t.x, t.y, t.z), motion.targetRotation);
    }
}

void ApplyRootMotion(Animator& animator)
{
    Ormel::GameObject* gameObject = animator.GetGameObject();
    Transform* transform = OwnTransform(animator);
    if (gameObject == nullptr || transform == nullptr)
        return;
    Animator::BoundRecords& r = animator.GetBoundRecords();
    if (gameObject->WillHandleMessage(kAnimatorMove))
    {
        MessageData none;
        gameObject->SendMessageAny(kAnimatorMove, none);
    }
    else if (animator.HasRootMotionSource() && animator.GetApplyRootMotion())
        ApplyBuiltinRootMotion(animator, *gameObject, *transform);
    else if (r.genericBindings != nullptr && HasRootBinding(*r.genericBindings))
        ApplyRootTransformValues(*r.genericBindings, *r.result->m_Values, *transform);
    // A handler may have unbound the animator.
    if (animator.GetBoundRecords().memory == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    transform->GetWorldPositionAndRotation(position, rotation);
    corvane::xform& x = animator.GetBoundRecords().memory->m_AvatarX;
    x.t = {position.x, position.y, position.z, 0.0f};
    x.q = {rotation.x, rotation.y, rotation.z, rotation.w};
}

void SendOnAnimatorIK(Animator& animator, int layer)
{
    Ormel::GameObject* gameObject = animator.GetGameObject();
    if (gameObject == nullptr || !gameObject->WillHandleMessage(kAnimatorIK))
        return;
    MessageData data;
    data.SetData(layer, kMessageParameterInt);
    gameObject->SendMessageAny(kAnimatorIK, data);
}

void WriteAnimatedProperties(Animator& animator)
{
    Animator::BoundRecords& r = animator.GetBoundRecords();
    if (animator.GetHasTransformHierarchy())
    {
        Transform* root = OwnTransform(animator);
        if (r.transformChangesLeft && root != nullptr)
            FlushAnimatedTransforms(r.genericBindings, r.skeletonBindings, *root);
        r.transformChangesLeft = false;
    }
    else if (r.avatarConstant != nullptr && r.memory->m_SkeletonPoseOutputReady && r.skeletonBindings != nullptr)
        WriteExposedWorldPose(*r.skeletonBindings, *r.result->m_SkeletonPose);
    if (r.genericBindings != nullptr)
    {
        ApplyFloatValues(*r.genericBindings, *r.result->m_Values);
        ApplyReferenceValues(*r.genericBindings, *r.result->m_Values);
    }
}

// Event and root-motion handlers may destroy any animator of the batch: after the jobs, the
// batch reaches its animators only through their identifiers.
void RunFirstHalf(Animator* const* animators, size_t count, float delta, float unscaledDelta,
                  dynamic_array<InstanceID>& ids)
{
    dynamic_array<Animator*> listed(kMemTempAlloc);
    listed.reserve(count);
    for (size_t i = 0; i < count; ++i)
        if (animators[i]->IsBound())
            listed.push_back(animators[i]);
    const bool playing = IsWorldPlaying();
    for (Animator* animator : listed)
        animator->GetBoundRecords().input->m_DeltaTime =
            animator->GetUpdateMode() == Animator::kUnscaledTime && playing ? unscaledDelta : delta;
    RunWave(listed, EvaluateControllerJob);
    ids.clear();
    for (Animator* animator : listed)
        ids.push_back(animator->GetInstanceID());
    for (InstanceID id : ids)
        if (Animator* animator = ResolveAnimator(id); animator != nullptr && animator->HasBoundController())
            FireAnimationEvents(*animator);
    for (InstanceID id : ids)
        if (Animator* animator = ResolveAnimator(id); animator != nullptr && animator->HasBoundController())
            ApplyRootMotion(*animator);
}

void ResolveAlive(const dynamic_array<InstanceID>& ids, dynamic_array<Animator*>& animators)
{
    animators.clear();
    for (InstanceID id : ids)
        if (Animator* animator = ResolveAnimator(id))
            animators.push_back(animator);
}

void SetBytes(const dynamic_array<Animator*>& animators, bool value)
{
    for (Animator* animator : animators)
        if (animator->HasBoundController())
        {
            ControllerScratch& cs = *animator->GetBoundRecords().scratch->m_ControllerScratch;
            cs.m_DoRetargetIK = value;
            cs.m_DoWrite = value;
        }
}

void RunSecondHalf(Animator* const* animators, size_t count, float delta)
{
    dynamic_array<Animator*> all(kMemTempAlloc);
    dynamic_array<Animator*> humans(kMemTempAlloc);
    all.reserve(count);
    humans.reserve(count);
    uint32_t layers = 0;
    for (size_t i = 0; i < count; ++i)
    {
        Animator* animator = animators[i];
        if (!animator->IsBound() || !animator->IsVisible())
            continue;
        all.push_back(animator);
        ControllerScratch& cs = *animator->GetBoundRecords().scratch->m_ControllerScratch;
        if (animator->IsHumanoid())
        {
            humans.push_back(animator);
            cs.m_DoRetargetIK = true;
        }
        cs.m_DoWrite = true;
        const uint32_t layerCount = animator->GetBoundRecords().controllerConstant->m_LayerCount;
        layers = layerCount > layers ? layerCount : layers;
    }
    RunWave(humans, RetargetJob);
    RunWave(humans, IKAndSkeletonJob);
    RunWave(humans, WriteSkeletonJob);
    // "OnAnimatorIK" handlers may destroy animators of the batch: after a layer that called
    // any, the lists are rebuilt from the identifiers of those still alive.
    dynamic_array<InstanceID> humanIds(kMemTempAlloc);
    dynamic_array<InstanceID> allIds(kMemTempAlloc);
    humanIds.reserve(humans.size());
    allIds.reserve(all.size());
    for (Animator* animator : humans)
        humanIds.push_back(animator->GetInstanceID());
    for (Animator* animator : all)
        allIds.push_back(animator->GetInstanceID());
    for (uint32_t layer = 0; layer < layers; ++layer)
    {
        bool called = false;
        for (InstanceID id : humanIds)
        {
            Animator* animator = ResolveAnimator(id);
            if (animator == nullptr || !animator->HasBoundController())
                continue;
            const ControllerConstant& controller = *animator->GetBoundRecords().controllerConstant;
            const LayerConstant* constant = layer < controller.m_LayerCount ? GetLayer(controller, layer) : nullptr;
            const bool ikLayer = constant != nullptr && constant->m_IKPass;
            if (ikLayer)
            {
                SendOnAnimatorIK(*animator, (int)layer);
                called = true;
                animator = ResolveAnimator(id);
            }
            // The handler may have unbound or destroyed it.
            if (animator == nullptr || !animator->HasBoundController())
                continue;
            ControllerScratch& cs = *animator->GetBoundRecords().scratch->m_ControllerScratch;
            cs.m_DoRetargetIK = ikLayer;
            cs.m_DoWrite = ikLayer;
        }
        if (called)
        {
            ResolveAlive(humanIds, humans);
            ResolveAlive(allIds, all);
        }
        RunWave(humans, IKAndSkeletonJob);
        RunWave(humans, WriteSkeletonJob);
    }
    RunWave(all, WriteSkeletonJob);
    for (Animator* animator : all)
    {
        Ormel::GameObject* gameObject = animator->GetGameObject();
        if (!animator->HasBoundController() || gameObject == nullptr || !gameObject->IsActiveInHierarchy())
            continue;
        WriteAnimatedProperties(*animator);
        if (delta != 0.0f)
            animator->GetBoundRecords().memory->m_FirstEval = false;
    }
    SetBytes(all, false);
}
} // namespace animatormanager

// ---- Lists ---------------------------------------------------------------------------------------

void AnimatorManager::AddAnimator(Animator& animator)
{
    AnimatorManager* manager = animatormanager::s_Manager;
    Ormel::GameObject* gameObject = animator.GetGameObject();
    if (manager == nullptr || !animator.GetEnabled() || gameObject == nullptr || !gameObject->IsActiveInHierarchy() ||
        animator.GetControllerReference().GetInstanceID() == 0)
        return;
    if (animator.m_NormalListIndex >= 0 || animator.m_PhysicsListIndex >= 0)
        RemoveAnimator(animator);
    if (animator.GetUpdateMode() == Animator::kAnimatePhysics)
    {
        animator.m_PhysicsListIndex = (int32_t)manager->m_Physics.size();
        manager->m_Physics.push_back(&animator);
    }
    else
    {
        animator.m_NormalListIndex = (int32_t)manager->m_Normal.size();
        manager->m_Normal.push_back(&animator);
    }
}

void AnimatorManager::RemoveAnimator(Animator& animator)
{
    AnimatorManager* manager = animatormanager::s_Manager;
    if (manager == nullptr)
    {
        animator.m_NormalListIndex = animator.m_PhysicsListIndex = -1;
        return;
    }
    const std::pair<int32_t Animator::*, dynamic_array<Animator*>*> lists[] = {
        {&Animator::m_NormalListIndex, &manager->m_Normal}, {&Animator::m_PhysicsListIndex, &manager->m_Physics}};
    for (const auto& list : lists)
    {
        const int32_t index = animator.*list.first;
        dynamic_array<Animator*>& entries = *list.second;
        if (index < 0 || (size_t)index >= entries.size())
            continue;
        Animator* moved = entries.back();
        entries[(size_t)index] = moved;
        moved->*list.first = index;
        animator.*list.first = -1;
        entries.pop_back();
    }
}

// ---- Hooks ---------------------------------------------------------------------------------------

void AnimatorManager::RunFixedHalf(bool firstHalf)
{
    AnimatorManager* manager = animatormanager::s_Manager;
    const TimeManager* time = GetTimeManagerPtr();
    if (manager == nullptr || time == nullptr || manager->m_Physics.empty())
        return;
    const float step = time->GetFixedDeltaTime();
    if (step == 0.0f)
        return;
    // The batch may bind animators, and handlers may leave the list: it runs on a copy.
    dynamic_array<Animator*> copy(kMemTempAlloc);
    copy.assign(manager->m_Physics.begin(), manager->m_Physics.end());
    RunAnimatorBatch(copy.data(), copy.size(), firstHalf, !firstHalf, step, 0.0f);
}

void AnimatorManager::RunFrameHalf(bool firstHalf)
{
    AnimatorManager* manager = animatormanager::s_Manager;
    const TimeManager* time = GetTimeManagerPtr();
    if (manager == nullptr || time == nullptr || manager->m_Normal.empty())
        return;
    const float delta = time->GetDeltaTime();
    const float unscaled = (float)time->GetUnscaledDeltaTime();
    const bool stopped = std::abs(time->GetTimeScale()) < 0.000001f;
    if (!(delta > 0.0f || (stopped && unscaled > 0.0f)))
        return;
    dynamic_array<Animator*> copy(kMemTempAlloc);
    copy.assign(manager->m_Normal.begin(), manager->m_Normal.end());
    RunAnimatorBatch(copy.data(), copy.size(), firstHalf, !firstHalf, delta, unscaled);
}

void AnimatorManager::FixedStepFirstHalf()
{
    RunFixedHalf(true);
}
void AnimatorManager::FixedStepSecondHalf()
{
    RunFixedHalf(false);
}
void AnimatorManager::FrameFirstHalf()
{
    RunFrameHalf(true);
}
void AnimatorManager::FrameSecondHalf()
{
    RunFrameHalf(false);
}

void RunAnimatorBatch(Animator* const* animators, size_t count, bool firstHalf, bool secondHalf, float delta,
                      float unscaledDelta)
{
    animatormanager::s_Batches.fetch_add(1, std::memory_order_relaxed);
    if (!firstHalf)
    {
        if (secondHalf)
            animatormanager::RunSecondHalf(animators, count, delta);
        return;
    }
    dynamic_array<InstanceID> given(kMemTempAlloc);
    given.reserve(count);
    for (size_t i = 0; i < count; ++i)
        given.push_back(animators[i]->GetInstanceID());
    dynamic_array<InstanceID> bound(kMemTempAlloc);
    bound.reserve(count);
    animatormanager::RunFirstHalf(animators, count, delta, unscaledDelta, bound);
    if (!secondHalf)
        return;
    // The first half's handlers may have destroyed animators: only those still alive go on.
    dynamic_array<Animator*> alive(kMemTempAlloc);
    alive.reserve(count);
    for (InstanceID id : given)
        if (Animator* animator = animatormanager::ResolveAnimator(id))
            alive.push_back(animator);
    animatormanager::RunSecondHalf(alive.data(), alive.size(), delta);
}

AnimatorBatchCounters TakeAnimatorBatchCounters()
{
    AnimatorBatchCounters counters;
    counters.evaluations = animatormanager::s_Evaluations.exchange(0);
    counters.retargets = animatormanager::s_Retargets.exchange(0);
    counters.ikSolves = animatormanager::s_IKSolves.exchange(0);
    counters.skeletonWrites = animatormanager::s_SkeletonWrites.exchange(0);
    counters.batches = animatormanager::s_Batches.exchange(0);
    return counters;
}

// ---- Start-up --------------------------------------------------------------------------------

void CreateAnimatorManager()
{
    if (animatormanager::s_Manager == nullptr)
        animatormanager::s_Manager = new AnimatorManager();
    animatormanager::FillEntries(true);
}

void DestroyAnimatorManager()
{
    animatormanager::FillEntries(false);
    delete animatormanager::s_Manager;
    animatormanager::s_Manager = nullptr;
}

AnimatorManager* GetAnimatorManagerPtr()
{
    return animatormanager::s_Manager;
}

void SetAnimatorLoopEntries(const AnimatorLoopEntries* entries)
{
    animatormanager::FillEntries(false);
    animatormanager::s_Entries = entries != nullptr ? *entries : AnimatorLoopEntries{nullptr, nullptr, nullptr, nullptr};
    animatormanager::FillEntries(animatormanager::s_Manager != nullptr);
}
