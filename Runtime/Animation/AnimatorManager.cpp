#include "Runtime/Animation/AnimatorManager.h"

#include <atomic>
#include <cmath>
#include <cstring>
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

// The frame's steps, which the evaluation of every animator of the batch reads.
struct BatchSteps
{
    float delta;
    float unscaledDelta;
    // Whether the world plays: animators on unscaled time take the unscaled step only then.
    bool playing;
};

// Each job answers whether it did its work, for the counters (added up per slice: a shared
// counter stepped by every animator on every thread would move its line between the cores).
// The evaluation stores the animator's step itself, so that the main thread can hand the wave
// to the workers before it goes over the animators.
bool EvaluateControllerJob(Animator& animator, const BatchSteps& steps)
{
    Animator::BoundRecords& r = animator.GetBoundRecords();
    // Stored only when they change, as the root's place is: the main thread reads the lines.
    const float step =
        animator.GetUpdateMode() == Animator::kUnscaledTime && steps.playing ? steps.unscaledDelta : steps.delta;
    float& stored = r.input->m_DeltaTime;
    if (std::memcmp(&stored, &step, sizeof(step)) != 0)
        stored = step;
    Vector3f& delta = animator.GetWorldRootDelta();
    if (delta.x != 0.0f || delta.y != 0.0f || delta.z != 0.0f)
        delta = Vector3f(0, 0, 0);
    EvaluateStateMachines(*r.input, *r.memory, *r.scratch, r.controllerConstant,
                          r.animationSetBindings->clipSetTable);
    EvaluateLayers(r.controllerBindings, *r.input, *r.result, *r.memory, *r.scratch, *r.clipMemories);
    const AvatarConstant& avatar = *r.avatarConstant;
    const bool humanoid = IsHumanoid(&avatar);
    if (r.result->m_MotionOutput == nullptr || (!humanoid && avatar.m_RootMotionBoneIndex == -1))
        return true;
    const corvane::xform& x = r.memory->m_AvatarX;
    const corvane::float4& dx = r.result->m_MotionOutput->m_DX.t;
    const float scale = humanoid ? avatar.m_Human.Get()->m_Scale : 1.0f;
    const corvane::float4 local = {dx.x * x.s.x * scale, dx.y * x.s.y * scale, dx.z * x.s.z * scale, 0.0f};
    const corvane::float4 world = corvane::math::rotate(corvane::math::normalize(x.q), local);
    delta = Vector3f(world.x, world.y, world.z);
    AdvanceAvatarX(avatar, *r.result, *r.memory);
    return true;
}

bool RetargetJob(Animator& animator, const BatchSteps&)
{
    Animator::BoundRecords& r = animator.GetBoundRecords();
    EvaluateRetargetStep(*r.avatarConstant, *r.input, *r.result, *r.memory, *r.scratch, r.controllerConstant);
    return true;
}

bool IKAndSkeletonJob(Animator& animator, const BatchSteps&)
{
    Animator::BoundRecords& r = animator.GetBoundRecords();
    if (!r.scratch->m_ControllerScratch->m_DoRetargetIK)
        return false;
    EvaluateIKStep(*r.avatarConstant, *r.result, *r.memory, *r.scratch, r.controllerConstant);
    EvaluateHumanSkeletonStep(*r.avatarConstant, *r.result, *r.memory, *r.scratch);
    return true;
}

// Writes the evaluated pose: to the bound transforms, or without a hierarchy to the skeleton
// pose the animation interface reads.
bool WritePoseJob(Animator& animator, const BatchSteps&)
{
    Animator::BoundRecords& r = animator.GetBoundRecords();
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
            // Changes that need no message are settled here, each by the job of the animator
            // that wrote it.
            left = !ApplyAndSettleTransformValues(*r.genericBindings, *r.result->m_Values, own) || left;
        }
        if (left)
            r.transformChangesLeft = true;
        return true;
    }
    const corvane::skeleton::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    corvane::skeleton::SkeletonPose* pose = r.result->m_SkeletonPose;
    const corvane::skeleton::SkeletonPose* defaults = avatar.m_AvatarSkeletonPose.Get();
    if (skeleton == nullptr || skeleton->m_Count == 0 || pose == nullptr || defaults == nullptr)
        return true;
    SkeletonPoseFromValues(*skeleton, *defaults, *r.result->m_Values, r.controllerBindings.m_NodeBindings, *pose,
                           humanoid ? avatar.m_HumanSkeletonReverseIndexArray.Get() : nullptr, 0);
    if (!humanoid)
        pose->m_X.Get()[0] = r.memory->m_AvatarX;
    corvane::skeleton::SkeletonPoseComputeGlobal(*skeleton, *pose, *pose);
    r.memory->m_SkeletonPoseOutputReady = true;
    return true;
}

// A humanoid's write, asked for by its write byte: the IK layers write some of them again.
bool WriteSkeletonJob(Animator& animator, const BatchSteps& steps)
{
    ControllerScratch& cs = *animator.GetBoundRecords().scratch->m_ControllerScratch;
    if (!cs.m_DoWrite)
        return false;
    cs.m_DoWrite = false;
    return WritePoseJob(animator, steps);
}

using AnimatorJob = bool (*)(Animator&, const BatchSteps&);

// Runs the job on each animator of the run whose controller is still bound; answers how many
// did the work.
uint32_t RunJobOn(Animator* const* animators, size_t count, AnimatorJob job, const BatchSteps& steps)
{
    uint32_t ran = 0;
    for (size_t i = 0; i < count; ++i)
        if (animators[i]->HasBoundController() && job(*animators[i], steps))
            ++ran;
    return ran;
}

// Eight ranges a thread: a wave's last ranges then take a few microseconds each, so that the
// threads end it close together.
const uint32_t kRangesPerThread = 8;
const uint32_t kMostRanges = 64;

// The threads' homes: entry k names the thread whose own ranges are the k-th share of every
// wave. A thread takes a free entry at its first job and keeps it while it joins the waves;
// the entry of a thread that stopped joining (its scheduler was made again) goes to another.
struct HomeEntry
{
    std::atomic<const void*> thread{nullptr};
    std::atomic<uint64_t> lastWave{0};
};
HomeEntry s_Homes[kMostRanges];
// Counted by the thread that starts the waves, from 1.
std::atomic<uint64_t> s_Waves{0};

// This thread's home among the first threads entries, or threads when it has none.
uint32_t HomeOfThisThread(uint32_t threads, uint64_t wave)
{
    thread_local const char t_Token = 0;
    const void* self = &t_Token;
    for (uint32_t k = 0; k < threads; ++k)
        if (s_Homes[k].thread.load(std::memory_order_relaxed) == self)
        {
            s_Homes[k].lastWave.store(wave, std::memory_order_relaxed);
            return k;
        }
    for (uint32_t k = 0; k < threads; ++k)
    {
        const void* holder = s_Homes[k].thread.load(std::memory_order_relaxed);
        const bool free = holder == nullptr || s_Homes[k].lastWave.load(std::memory_order_relaxed) + 1 < wave;
        if (free && s_Homes[k].thread.compare_exchange_strong(holder, self, std::memory_order_relaxed))
        {
            s_Homes[k].lastWave.store(wave, std::memory_order_relaxed);
            return k;
        }
    }
    return threads;
}

// A wave's animators in ranges of neighbours, a few per thread. Each thread that joins the
// wave claims the ranges of its home first, those it ran in the waves before (its cache still
// holds their records and transforms: taken at random, nearly every line a job touches would
// come from another core), then any left, from the far end.
//
// A wave is started, then finished: between the two the main thread may do work of its own
// that the jobs do not touch while the workers already run their shares.
struct Wave
{
    Animator* const* animators = nullptr;
    size_t count = 0;
    AnimatorJob job = nullptr;
    std::atomic<uint32_t>* counter = nullptr;
    BatchSteps steps = {0.0f, 0.0f, false};
    uint64_t number = 0;
    uint32_t threads = 0;
    uint32_t ranges = 0;
    // The scheduler's group running the shares; -1 when the wave runs on the main thread at
    // its finish.
    JobGroupID group = -1;
    std::atomic<bool> claimed[kMostRanges];
};

void* RunWaveShare(void* data)
{
    Wave& wave = *static_cast<Wave*>(data);
    uint32_t ran = 0;
    auto run = [&wave, &ran](uint32_t range) {
        if (wave.claimed[range].load(std::memory_order_relaxed) ||
            wave.claimed[range].exchange(true, std::memory_order_acq_rel))
            return;
        const size_t begin = wave.count * range / wave.ranges;
        const size_t end = wave.count * (range + 1) / wave.ranges;
        ran += RunJobOn(wave.animators + begin, end - begin, wave.job, wave.steps);
    };
    const uint32_t own = wave.ranges / wave.threads;
    const uint32_t home = HomeOfThisThread(wave.threads, wave.number);
    for (uint32_t range = home * own; home < wave.threads && range < (home + 1) * own; ++range)
        run(range);
    for (uint32_t range = wave.ranges; range-- > 0;)
        run(range);
    wave.counter->fetch_add(ran, std::memory_order_relaxed);
    return nullptr;
}

// The animators of the list whose controller is still bound, as one job per thread (the
// main thread takes jobs itself when it finishes the wave), each running ranges until none is
// left: one job per animator cost more in claiming than many animators' work, and neighbours
// in the list share their memory's neighbourhood. Without a scheduler, with one animator, or
// when no group is free, they run on the main thread at the finish, in order. The counter adds
// the animators that did the work. The list must stay as it is until the wave is finished.
// followedSoon: another wave of the frame's batch comes within some tens of microseconds of
// this one's end, so the workers keep looking for it rather than sleep.
void StartWave(Wave& wave, const dynamic_array<Animator*>& animators, AnimatorJob job, std::atomic<uint32_t>& counter,
               const BatchSteps& steps, bool followedSoon)
{
    wave.animators = animators.data();
    wave.count = animators.size();
    wave.job = job;
    wave.counter = &counter;
    wave.steps = steps;
    wave.group = -1;
    JobScheduler* scheduler = GetJobScheduler();
    if (wave.count <= 1 || scheduler == nullptr || scheduler->GetWorkerCount() == 0)
        return;
    uint32_t threads = (uint32_t)scheduler->GetWorkerCount() + 1;
    threads = threads < kMostRanges ? threads : kMostRanges;
    uint32_t own = kRangesPerThread < kMostRanges / threads ? kRangesPerThread : kMostRanges / threads;
    while (own > 1 && (size_t)threads * own > wave.count)
        --own;
    wave.number = s_Waves.fetch_add(1, std::memory_order_relaxed) + 1;
    wave.threads = threads;
    wave.ranges = threads * own;
    for (uint32_t range = 0; range < wave.ranges; ++range)
        wave.claimed[range].store(false, std::memory_order_relaxed);
    wave.group = scheduler->BeginGroup((int)threads, followedSoon);
    if (wave.group < 0)
        return;
    for (uint32_t k = 0; k < threads; ++k)
        scheduler->SubmitJob(wave.group, RunWaveShare, &wave, nullptr);
}

void FinishWave(Wave& wave)
{
    if (wave.group < 0)
    {
        if (wave.count != 0)
            wave.counter->fetch_add(RunJobOn(wave.animators, wave.count, wave.job, wave.steps),
                                    std::memory_order_relaxed);
        return;
    }
    GetJobScheduler()->WaitForGroup(wave.group);
    wave.group = -1;
}

void RunWave(const dynamic_array<Animator*>& animators, AnimatorJob job, std::atomic<uint32_t>& counter,
             const BatchSteps& steps, bool followedSoon)
{
    Wave wave;
    StartWave(wave, animators, job, counter, steps, followedSoon);
    FinishWave(wave);
}

// ---- Main-thread steps -----------------------------------------------------------------------

// Steps each time the batch hands control to code outside it (event and message handlers,
// transform change messages), main thread only. Such code may destroy animators of the batch,
// so pointers listed before the last step are looked up again by identifier; while it stays,
// they hold.
uint64_t s_CallOuts = 0;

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
        const float from = entry.m_Reverse ? entry.m_Time : entry.m_PreviousTime;
        const float to = entry.m_Reverse ? entry.m_PreviousTime : entry.m_Time;
        if (from == to)
            continue;
        const PPtr<AnimationClip> clipReference = clips[(size_t)entry.m_ClipIndex];
        AnimationClip* clip = clipReference.Resolve();
        if (clip == nullptr || !clip->HasAnimationEvents())
            continue;
        const int passes = from < to ? 1 : 2;
        for (int pass = 0; pass < passes; ++pass)
            for (size_t e = 0; clip != nullptr && e < clip->GetEvents().size(); ++e)
            {
                if (!EventInWindow(clip->GetEvents(), e, from, to, pass == 1))
                    continue;
                // The handler may change the list: fire a copy.
                AnimationEvent event = clip->GetEvents()[e];
                ++s_CallOuts;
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
    ++s_CallOuts;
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
        ++s_CallOuts;
        gameObject->SendMessageAny(kAnimatorMove, none);
    }
    else if (animator.HasRootMotionSource() && animator.GetApplyRootMotion())
        ApplyBuiltinRootMotion(animator, *gameObject, *transform);
    else if (r.genericBindings != nullptr && HasRootBinding(*r.genericBindings))
    {
        ++s_CallOuts;
        ApplyRootTransformValues(*r.genericBindings, *r.result->m_Values, *transform);
    }
    // A handler may have unbound the animator.
    if (animator.GetBoundRecords().memory == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    transform->GetWorldPositionAndRotation(position, rotation);
    corvane::xform& x = animator.GetBoundRecords().memory->m_AvatarX;
    const corvane::float4 t = {position.x, position.y, position.z, 0.0f};
    const corvane::float4 q = {rotation.x, rotation.y, rotation.z, rotation.w};
    // Stored only when it changed: the next evaluation reads this line on another core.
    if (std::memcmp(&x.t, &t, sizeof(t)) != 0 || std::memcmp(&x.q, &q, sizeof(q)) != 0)
    {
        x.t = t;
        x.q = q;
    }
}

void SendOnAnimatorIK(Animator& animator, int layer)
{
    Ormel::GameObject* gameObject = animator.GetGameObject();
    if (gameObject == nullptr || !gameObject->WillHandleMessage(kAnimatorIK))
        return;
    MessageData data;
    data.SetData(layer, kMessageParameterInt);
    ++s_CallOuts;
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
        // Cleared only when set: the jobs of other cores read the records' line.
        if (r.transformChangesLeft)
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

// Whether clips have events, for the clips of one batch (a few, shared by many animators).
class ClipEventCache
{
public:
    bool HasEvents(const PPtr<AnimationClip>& reference)
    {
        const InstanceID id = reference.GetInstanceID();
        for (uint32_t i = 0; i < m_Count; ++i)
            if (m_Ids[i] == id)
                return m_HasEvents[i];
        const AnimationClip* clip = reference.Resolve();
        const bool has = clip != nullptr && clip->HasAnimationEvents();
        if (m_Count < kSize)
        {
            m_Ids[m_Count] = id;
            m_HasEvents[m_Count++] = has;
        }
        return has;
    }

private:
    static constexpr uint32_t kSize = 16;
    InstanceID m_Ids[kSize];
    bool m_HasEvents[kSize];
    uint32_t m_Count = 0;
};

// Whether some clip the animator was bound with has events; true when it keeps no list (its
// events step reads the controller's).
bool MayFireEvents(const Animator& animator, ClipEventCache& cache)
{
    const RuntimeAnimatorController::AnimationClipVector& clips = animator.GetBoundClips();
    if (clips.empty())
        return true;
    for (const PPtr<AnimationClip>& clip : clips)
        if (cache.HasEvents(clip))
            return true;
    return false;
}

// The animator at index i of a list made when the call-out count was listedAt: the listed
// pointer while no outside code has run since, else looked up by its identifier (null once
// destroyed).
Animator* ListedAnimator(const dynamic_array<Animator*>& listed, const dynamic_array<InstanceID>& ids, size_t i,
                         uint64_t listedAt)
{
    return s_CallOuts == listedAt ? listed[i] : ResolveAnimator(ids[i]);
}

// Event and root-motion handlers may destroy any animator of the batch: once one has run, the
// batch reaches its animators only through their identifiers.
void RunFirstHalf(Animator* const* animators, size_t count, float delta, float unscaledDelta,
                  dynamic_array<InstanceID>& ids)
{
    dynamic_array<Animator*> listed(kMemTempAlloc);
    listed.reserve(count);
    for (size_t i = 0; i < count; ++i)
        if (animators[i]->IsBound())
            listed.push_back(animators[i]);
    const BatchSteps steps = {delta, unscaledDelta, IsWorldPlaying()};
    const uint64_t listedAt = s_CallOuts;
    // The workers start on the evaluation at once; the main thread's own preparation runs
    // beside it, and the main thread joins the wave after it. The second half's waves follow
    // within the frame.
    Wave wave;
    StartWave(wave, listed, EvaluateControllerJob, s_Evaluations, steps, true);
    // Which animators have clips with events, and their identifiers; the jobs touch neither.
    // The events step reads what the jobs wrote, on other cores, so animators without any are
    // left out of it. The answers hold until a handler runs (one may give a clip events).
    dynamic_array<uint8_t> mayFire(kMemTempAlloc);
    mayFire.resize_uninitialized(listed.size());
    ClipEventCache cache;
    ids.clear();
    for (size_t i = 0; i < listed.size(); ++i)
    {
        mayFire[i] = MayFireEvents(*listed[i], cache);
        ids.push_back(listed[i]->GetInstanceID());
    }
    FinishWave(wave);
    // Animators left out of the events step are not touched by it: their lines stay on the
    // cores that evaluated them.
    for (size_t i = 0; i < ids.size(); ++i)
        if (mayFire[i] || s_CallOuts != listedAt)
            if (Animator* animator = ListedAnimator(listed, ids, i, listedAt);
                animator != nullptr && animator->HasBoundController())
                FireAnimationEvents(*animator);
    for (size_t i = 0; i < ids.size(); ++i)
        if (Animator* animator = ListedAnimator(listed, ids, i, listedAt); animator != nullptr && animator->HasBoundController())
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
    // Its jobs read no step. The humanoids' waves are followed soon by another (the next IK
    // pass's, the generic animators' write).
    const BatchSteps steps = {delta, delta, false};
    // The others (generic ones) are written once, after the humanoids' IK layers; they keep
    // no write bytes, so the main thread does not touch their scratch, which the jobs of
    // another core have just written.
    dynamic_array<Animator*> all(kMemTempAlloc);
    dynamic_array<Animator*> humans(kMemTempAlloc);
    dynamic_array<Animator*> others(kMemTempAlloc);
    all.reserve(count);
    humans.reserve(count);
    others.reserve(count);
    uint32_t layers = 0;
    for (size_t i = 0; i < count; ++i)
    {
        Animator* animator = animators[i];
        if (!animator->IsBound() || !animator->IsVisible())
            continue;
        all.push_back(animator);
        if (animator->IsHumanoid())
        {
            humans.push_back(animator);
            ControllerScratch& cs = *animator->GetBoundRecords().scratch->m_ControllerScratch;
            cs.m_DoRetargetIK = true;
            cs.m_DoWrite = true;
        }
        else
            others.push_back(animator);
        const uint32_t layerCount = animator->GetBoundRecords().controllerConstant->m_LayerCount;
        layers = layerCount > layers ? layerCount : layers;
    }
    RunWave(humans, RetargetJob, s_Retargets, steps, true);
    RunWave(humans, IKAndSkeletonJob, s_IKSolves, steps, true);
    RunWave(humans, WriteSkeletonJob, s_SkeletonWrites, steps, true);
    // "OnAnimatorIK" handlers may destroy animators of the batch: after a layer that called
    // any, the lists are rebuilt from the identifiers of those still alive.
    dynamic_array<InstanceID> humanIds(kMemTempAlloc);
    dynamic_array<InstanceID> allIds(kMemTempAlloc);
    dynamic_array<InstanceID> otherIds(kMemTempAlloc);
    humanIds.reserve(humans.size());
    allIds.reserve(all.size());
    otherIds.reserve(others.size());
    for (Animator* animator : humans)
        humanIds.push_back(animator->GetInstanceID());
    for (Animator* animator : all)
        allIds.push_back(animator->GetInstanceID());
    for (Animator* animator : others)
        otherIds.push_back(animator->GetInstanceID());
    for (uint32_t layer = 0; layer < layers && !humanIds.empty(); ++layer)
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
            ResolveAlive(otherIds, others);
        }
        RunWave(humans, IKAndSkeletonJob, s_IKSolves, steps, true);
        RunWave(humans, WriteSkeletonJob, s_SkeletonWrites, steps, true);
    }
    // Every humanoid was written above (its bytes are clear): the others now.
    // The batch's last wave: the workers look for the frame's next jobs as long as usual.
    RunWave(others, WritePoseJob, s_SkeletonWrites, steps, false);
    for (Animator* animator : all)
    {
        Ormel::GameObject* gameObject = animator->GetGameObject();
        if (!animator->HasBoundController() || gameObject == nullptr || !gameObject->IsActiveInHierarchy())
            continue;
        WriteAnimatedProperties(*animator);
        // Stored only when it changes: the jobs of other cores read the line it lies on.
        if (delta != 0.0f && animator->GetBoundRecords().memory->m_FirstEval)
            animator->GetBoundRecords().memory->m_FirstEval = false;
    }
    SetBytes(humans, false);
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
    const uint64_t before = animatormanager::s_CallOuts;
    animatormanager::RunFirstHalf(animators, count, delta, unscaledDelta, bound);
    if (!secondHalf)
        return;
    if (animatormanager::s_CallOuts == before)
    {
        animatormanager::RunSecondHalf(animators, count, delta);
        return;
    }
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
