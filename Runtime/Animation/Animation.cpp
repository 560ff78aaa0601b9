/*
 * Turns a component's clip list into playable states, mixes them by weight and hands the result to
 * BlendStates. States are built lazily: the look-ups call BuildAnimationStates, which also joins
 * the manager. Play and PlayQueued end in the CrossFade that takes a state, either at once or
 * later through m_Queue. AnimationManager then calls UpdateAnimation on each listed component,
 * which advances time, deletes finished clones, starts queued entries and blends. m_States owns
 * every state, queued clones included, while m_Queue only points into it, so the two must be
 * changed together.
 */
#include "Runtime/Animation/Animation.h"

#include <limits>
#include <string>
#include <utility>

#include "Runtime/Animation/AnimationStateNetworkProvider.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/RenamedFields.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Misc/LegacyCurveRendererHooks.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// References to clips show in the simple editor.
const TransferMetaFlags kAnimationEditorMetaFlags = 0x800;
// Below this weight a state contributes nothing to the blend.
const float kAnimationBlendThreshold = 0.0001f;
// Fades this short are instant.
const float kInstantFadeLength = 0.001f;

// Both objects live from InitializeClass to CleanupClass and are null outside that span, so users
// of the manager test for null.
AnimationManager* s_AnimationManager = nullptr;
AnimationStateNetworkProvider* s_NetworkProvider = nullptr;
// Where the manager's update goes while the manager exists.
void (**s_LoopEntry)() = nullptr;

// Without a time manager the clock reads 0, so states can still be created and played, but their
// time does not move on.
double CurrentAnimationTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetCurTime() : 0.0;
}

void ReportAnimation(const std::string& text, uint32_t mode, InstanceID instanceID)
{
    ReportLogMessage(text.c_str(), 0, "", __LINE__, mode, instanceID, 0);
}

std::string NotAttachedText(const AnimationState& state)
{
    return FormatString("The animation state %s could not be played because it is not attached to the animation "
                        "component!\nYou have to provide an animation state that is attached to the same animation "
                        "component.",
                        state.GetName().c_str());
}

std::string NotFoundText(const std::string& name)
{
    return FormatString("The animation state %s could not be played because it couldn't be found!\nPlease attach an "
                        "animation clip with the name '%s' or call this function only for existing animations.",
                        name.c_str(), name.c_str());
}
} // namespace

// The list node carries a pointer back to its component, which is how the manager gets from a list
// entry to UpdateAnimation.
Animation::Animation(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_ManagerNode(this)
{
}

Animation::~Animation()
{
    // The renderers hold this object as callback data, so the callbacks have to go before the
    // memory does. The list node is unlinked for the same reason: the manager would otherwise
    // follow it to a dead component.
    ReleaseCullingRenderers();
    DestroyStates();
    m_Bindings.boundCurves.clear();
    m_ManagerNode.RemoveFromList();
}

template <class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Animation, "m_Animation", kAnimationEditorMetaFlags);
    transfer.Transfer(m_Animations, "m_Animations", kAnimationEditorMetaFlags);
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", kAnimationEditorMetaFlags);
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
    // Two one-byte flags come before a 32-bit value here, so the stream is aligned between them.
    // Moving a field across this point changes the stored layout.
    transfer.Align();
    transfer.Transfer(m_CullingType, "m_CullingType");
    // Culling by renderer bounds and by the visible renderers are one thing now.
    if constexpr (TransferFunction::kIsReading)
        if (m_CullingType == 2 || m_CullingType == 3)
            m_CullingType = kBasedOnRenderers;
}
ORMEL_IMPLEMENT_TRANSFER(Animation)

void Animation::InitializeClass()
{
    RegisterRenamedField("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    RegisterRenamedField("Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible");
    AnimationClip::SetClipChangedCallback(AnimationState::OnClipChanged);
    s_AnimationManager = new AnimationManager();
    // The loop entry may be handed over before or after this call. If it came first it is filled
    // here, otherwise SetLegacyAnimationLoopEntry fills it when it arrives.
    if (s_LoopEntry != nullptr)
        *s_LoopEntry = UpdateLegacyAnimationManager;
    s_NetworkProvider = new AnimationStateNetworkProvider();
    SetAnimationStateNetworkProvider(s_NetworkProvider);
}

void Animation::CleanupClass()
{
    // Each outside reference is withdrawn before the object behind it is deleted. s_LoopEntry
    // itself is kept, so a later InitializeClass can fill the same entry again.
    AnimationClip::SetClipChangedCallback(nullptr);
    if (s_LoopEntry != nullptr)
        *s_LoopEntry = nullptr;
    delete s_AnimationManager;
    s_AnimationManager = nullptr;
    SetAnimationStateNetworkProvider(nullptr);
    delete s_NetworkProvider;
    s_NetworkProvider = nullptr;
}

// ---- Clips ---------------------------------------------------------------------------------------------

void Animation::AddClip(InstanceID clip)
{
    // The clip's type is not checked here but when the states are built. Adding a clip deletes all
    // current states, so AnimationState pointers obtained earlier are invalid afterwards.
    m_Animations.push_back(PPtr<AnimationClip>::FromInstanceID(clip));
    StopAllStates();
    DestroyStates();
}

AnimationClip* Animation::GetClip(const std::string& name) const
{
    for (const PPtr<AnimationClip>& clip : m_Animations)
        if (AnimationClip* found = clip.Resolve(); found != nullptr && name == found->GetName())
            return found;
    return nullptr;
}

void Animation::SetAnimatePhysics(bool animatePhysics)
{
    m_AnimatePhysics = animatePhysics;
    // AddToManager takes the node out and puts it in the list that matches the new flag. A
    // component that is in neither list stays out and picks its list when it next joins.
    if (m_ManagerNode.IsInList())
        AddToManager();
}

bool Animation::CheckLegacyClip(AnimationClip* clip) const
{
    // An empty or unresolvable reference is passed over silently; only a clip of another animation
    // type earns the warning.
    if (clip == nullptr)
        return false;
    if (clip->GetAnimationType() == AnimationClip::kLegacy)
        return true;
    ReportAnimation(FormatString("The AnimationClip '%s' used by the Animation component '%s' must be marked as Legacy.",
                                 clip->GetName(), GetName()),
                    kLogModeWarning, clip->GetInstanceID());
    return false;
}

void Animation::BuildAnimationStates()
{
    // Existing states are never rebuilt here, which makes the call cheap enough for every look-up.
    // A changed clip list takes effect only after DestroyStates has emptied m_States, as AddClip
    // does.
    if (!m_States.empty() || m_Animations.empty())
        return;
    DestroyStates();
    m_States.reserve(m_Animations.size());
    const double now = CurrentAnimationTime();
    for (const PPtr<AnimationClip>& reference : m_Animations)
    {
        AnimationClip* clip = reference.Resolve();
        if (!CheckLegacyClip(clip))
            continue;
        auto* state = new AnimationState();
        // The clip's own wrap mode wins unless it is 0. With m_WrapMode at 2, a clip set to 1 gets
        // a state with 1 and a clip set to 0 gets a state with 2.
        state->Init(clip->GetName(), clip, clip->GetWrapMode() != 0 ? clip->GetWrapMode() : m_WrapMode, false, now);
        m_States.push_back(state);
    }
    if (m_CullingType == kBasedOnRenderers)
        RebuildCullingRenderers();
    m_Bindings.requests |= LegacyAnimationBindings::kRebind;
    // This has to follow the filling of m_States, because in a playing world AddToManager turns
    // away a component that has no states.
    AddToManager();
}

void Animation::DestroyStates()
{
    for (AnimationState* state : m_States)
        delete state;
    m_States.clear();
    // Queue entries point at states that were just deleted, so they must not outlive them.
    m_Queue.clear();
    m_Bindings.activeCount = 0;
    m_Bindings.requests |= LegacyAnimationBindings::kRebind | LegacyAnimationBindings::kSort;
}

// ---- Look-ups ------------------------------------------------------------------------------------------

AnimationState* Animation::GetState(const std::string& name)
{
    BuildAnimationStates();
    for (AnimationState* state : m_States)
        if (state->GetName() == name)
            return state;
    return nullptr;
}

AnimationState* Animation::GetStateForClip(const AnimationClip* clip)
{
    // Building first lets a component that has never played find its clip. The match is by clip
    // pointer, so two clips with the same name are still told apart.
    BuildAnimationStates();
    for (AnimationState* state : m_States)
        if (state->GetClip() == clip)
            return state;
    return nullptr;
}

int Animation::GetStateCount()
{
    BuildAnimationStates();
    return (int)m_States.size();
}

AnimationState* Animation::GetStateAtIndex(int index)
{
    BuildAnimationStates();
    return index >= 0 && index < (int)m_States.size() ? m_States[(size_t)index] : nullptr;
}

bool Animation::IsPlaying() const
{
    for (const AnimationState* state : m_States)
        if (state->IsEnabled())
            return true;
    return false;
}

bool Animation::IsPlaying(const std::string& name)
{
    if (AnimationState* state = GetState(name); state != nullptr && state->IsEnabled())
        return true;
    // A queued clone has a name of its own and is recognised by its parent's. IsPlaying("Walk") is
    // therefore true while only "Walk - Queued Clone" is enabled. States without a parent are
    // skipped, so an empty name does not match them here.
    for (const AnimationState* state : m_States)
        if (state->IsEnabled() && !state->GetParentName().empty() && state->GetParentName() == name)
            return true;
    return false;
}

bool Animation::HasState(const AnimationState* state) const
{
    for (const AnimationState* own : m_States)
        if (own == state)
            return true;
    return false;
}

// ---- Playing -------------------------------------------------------------------------------------------

bool Animation::Play(const std::string& name, int32_t mode)
{
    // Mode 1 waits for the enabled states in the target's layer, since it passes play mode 0 on.
    // Other modes start now with a fade of 0, which CrossFade treats as instant; mode 4 also stops
    // the other layers.
    if (mode == kPlayModeQueue)
        PlayQueued(name, kCompleteOthers, 0);
    else
        CrossFade(name, 0.0f, mode);
    return true;
}

void Animation::Play(AnimationState& state, int32_t mode)
{
    if (mode == kPlayModeQueue)
        PlayQueued(state, kCompleteOthers, 0, 0.0f);
    else
        CrossFade(state, mode, true, 0.0f);
}

void Animation::CrossFade(const std::string& name, float fadeLength, int32_t mode)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        ReportAnimation(NotFoundText(name), kLogModeError, GetInstanceID());
        return;
    }
    // Requests are recorded only after the look-up succeeded, so names that were not found never
    // enter the history.
    Remember(PlayRequest{false, name, fadeLength, mode});
    CrossFade(*state, mode, true, fadeLength);
}

void Animation::CrossFade(AnimationState& target, int32_t mode, bool clearQueue, float fadeLength)
{
    // Without the all-layers bit only the target's layer is touched. For mode 0, a length of 0.3
    // and a target in layer 0, the target fades to weight 1, the others in layer 0 fade to 0, and
    // layer 1 plays on unchanged.
    const bool allLayers = (mode & kPlayModeAllLayers) != 0;
    // Lengths up to 0.001, zero and negative ones included, set the weights directly, so Fade is
    // never given a length that small.
    const bool instant = fadeLength <= kInstantFadeLength;
    const double now = CurrentAnimationTime();
    bool found = false;
    for (AnimationState* state : m_States)
    {
        if (!allLayers && state->GetLayer() != target.GetLayer())
            continue;
        if (state == &target)
        {
            found = true;
            state->SetEnabled(true, now);
            if (instant)
                state->SetWeightImmediate(false, 1.0f);
            else
                state->Fade(false, 1.0f, fadeLength);
            state->SetFadeOutLength(fadeLength);
        }
        else if (instant)
        {
            state->Stop();
            state->SetWeightImmediate(false, 0.0f);
        }
        else
            state->Fade(true, 0.0f, fadeLength);
    }
    // Starting something by hand cancels what was waiting in the affected layers.
    // UpdateQueuedAnimations passes false, because it is walking m_Queue at that moment and the
    // later entries must survive.
    if (clearQueue)
        for (size_t i = 0; i < m_Queue.size();)
        {
            AnimationState* queued = m_Queue[i].state;
            if (!allLayers && queued->GetLayer() != target.GetLayer())
            {
                ++i;
                continue;
            }
            queued->Stop();
            // The clone still sits in m_States, which owns it. Marking it lets the next
            // UpdateAnimation delete it, while the erase below only drops the queue's pointer.
            queued->MarkForCleanup();
            m_Queue.erase(m_Queue.begin() + (std::ptrdiff_t)i);
        }
    if (!found)
        ReportAnimation(NotAttachedText(target), kLogModeError, GetInstanceID());
}

AnimationState* Animation::PlayQueued(const std::string& name, int32_t queueMode, int32_t playMode)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        ReportAnimation(NotFoundText(name), kLogModeError, GetInstanceID());
        return nullptr;
    }
    Remember(PlayRequest{true, name, 0.0f, playMode});
    return PlayQueued(*state, queueMode, playMode, 0.0f);
}

AnimationState* Animation::PlayQueued(AnimationState& state, int32_t queueMode, int32_t playMode, float fadeLength)
{
    // Only a state of this component may be cloned, since the clone takes over curve bindings that
    // belong to this component.
    if (!HasState(&state))
    {
        ReportAnimation(NotAttachedText(state), kLogModeError, GetInstanceID());
        return nullptr;
    }
    // A clone is played instead of the state itself, so the source can keep running and one
    // animation can be queued several times. The component owns the returned clone, and the
    // pointer is good only until an update cleans it up or the states are destroyed.
    AnimationState* clone = CreateQueuedClone(state);
    clone->SetAutoCleanup();
    // Every queue mode other than kCompleteOthers starts the clone at once, and that cross-fade
    // also clears the waiting entries of the layers it affects.
    if (queueMode != kCompleteOthers)
        CrossFade(*clone, playMode, true, fadeLength);
    else
        m_Queue.push_back(QueuedAnimation{playMode, fadeLength, clone});
    return clone;
}

AnimationState* Animation::CreateQueuedClone(AnimationState& state)
{
    auto* clone = new AnimationState();
    clone->Init(state.GetName() + " - Queued Clone", state.GetClip(), state.GetWrapMode(), true,
                CurrentAnimationTime());
    clone->SetParentName(state.GetName());
    clone->SetLayer(state.GetLayer());
    // The clone plays the curves its source was bound to: it needs no rebinding.
    clone->GetCurves() = state.GetCurves();
    // Requests left pending by the set-up are taken and dropped here. Otherwise the next update
    // would merge them into m_Bindings.requests.
    clone->TakeOwnerRequests();
    m_States.push_back(clone);
    m_Bindings.requests |= LegacyAnimationBindings::kSort;
    return clone;
}

bool Animation::PlayDefaultAnimation(int32_t mode)
{
    // A missing default clip is a normal case and returns false quietly. One that is set but has
    // no state, for example because it is not in m_Animations, is logged.
    AnimationClip* clip = m_Animation.Resolve();
    if (clip == nullptr)
        return false;
    AnimationState* state = GetStateForClip(clip);
    if (state == nullptr)
    {
        ReportAnimation("Default clip could not be found in attached animations list.", kLogModeInfo,
                        GetInstanceID());
        return false;
    }
    Play(*state, mode);
    return true;
}

void Animation::StopAllStates()
{
    // The states stay in the list and can be played again; only the clones that were waiting are
    // marked for deletion by the next UpdateAnimation.
    for (AnimationState* state : m_States)
        state->Stop();
    // The clones that waited in the queue never play now: they go as cleared ones do.
    for (QueuedAnimation& entry : m_Queue)
        entry.state->MarkForCleanup();
    m_Queue.clear();
}

void Animation::Remember(PlayRequest request)
{
    // With 16 requests stored, the seventeenth pushes out the oldest, so the length never passes
    // kHistoryLength.
    if (m_History.size() == kHistoryLength)
        m_History.erase(m_History.begin());
    m_History.push_back(std::move(request));
}

// ---- Updating ------------------------------------------------------------------------------------------

void Animation::ComputeRemainingPlayTime(int32_t layer, float& allLayers, float& inLayer) const
{
    // Starting from 0 means that no enabled states, or states already past their end, give 0 and
    // let a queued entry start at once. States with other wrap modes than default and once count
    // as endless and hold the queue back until they are disabled.
    allLayers = 0.0f;
    inLayer = 0.0f;
    for (const AnimationState* state : m_States)
    {
        if (!state->IsEnabled())
            continue;
        const int32_t wrap = state->GetWrapMode();
        const float remaining = wrap == kLegacyWrapDefault || wrap == kLegacyWrapOnce
                                    ? state->GetRange().second - (float)state->GetTime()
                                    : std::numeric_limits<float>::infinity();
        allLayers = remaining > allLayers ? remaining : allLayers;
        if (state->GetLayer() == layer)
            inLayer = remaining > inLayer ? remaining : inLayer;
    }
}

bool Animation::UpdateQueuedAnimations()
{
    bool started = false;
    for (size_t i = 0; i < m_Queue.size();)
    {
        // The entry is copied because the erase below would invalidate a reference into the
        // vector.
        const QueuedAnimation entry = m_Queue[i];
        float allLayers = 0.0f;
        float inLayer = 0.0f;
        ComputeRemainingPlayTime(entry.state->GetLayer(), allLayers, inLayer);
        const float limit = entry.playMode == kPlayModeAllLayers ? allLayers : inLayer;
        // An entry starts early enough for its fade to fill the rest of the running state. If that
        // state ends at 2.0 and stands at 1.75, 0.25 remains, so an entry with a fade of 0.25
        // starts now and one with 0.1 keeps waiting.
        if (limit <= entry.fadeLength)
        {
            // The started clone is enabled from here on, so its own remaining time counts for the
            // next entry in this same loop. Queued animations thus follow one another instead of
            // all starting together.
            CrossFade(*entry.state, entry.playMode, false, entry.fadeLength);
            m_Queue.erase(m_Queue.begin() + (std::ptrdiff_t)i);
            started = true;
        }
        else
            ++i;
    }
    return started;
}

void Animation::UpdateAnimation(double now)
{
    // The order matters: times advance and dead states go first, then the queue is checked against
    // the new times, and one blend at the end covers both ending and starting states.
    bool blend = false;
    std::vector<AnimationState*> stopped;
    // Event handlers may add states: the list is read afresh at every index.
    for (size_t i = 0; i < m_States.size();)
    {
        AnimationState* state = m_States[i];
        if (state->IsEnabled() && state->UpdateTime(*this, now) && !state->ShouldCleanup())
            stopped.push_back(state);
        if (state->GetClip() != nullptr && state->IsEnabled() && state->GetWeight() > kAnimationBlendThreshold)
            blend = true;
        // Requests gather in m_Bindings even when nothing is blended in this pass, so they are
        // still there for the next blend.
        m_Bindings.requests |= state->TakeOwnerRequests();
        if (state->ShouldCleanup())
        {
            // The state is about to be deleted, so it must not stay in the list that the
            // final-sample loops walk later.
            for (size_t k = 0; k < stopped.size(); ++k)
                if (stopped[k] == state)
                    stopped.erase(stopped.begin() + (std::ptrdiff_t)k);
            delete state;
            m_States.erase(m_States.begin() + (std::ptrdiff_t)i);
            m_Bindings.requests |= LegacyAnimationBindings::kSort;
            m_Bindings.activeCount = 0;
            // The index stays put, because the erase has moved the next state into this position.
            continue;
        }
        ++i;
    }
    if (UpdateQueuedAnimations())
        blend = true;
    // States that ended in this pass are blended once more. They may no longer pass the enabled
    // test above, so blend is forced on here; that also keeps the return below from skipping their
    // EndFinalSample.
    for (AnimationState* state : stopped)
    {
        state->BeginFinalSample();
        blend = true;
    }
    if (!blend)
        return;
    Ormel::GameObject* gameObject = GetGameObject();
    BlendStates(m_Bindings, m_States, gameObject != nullptr ? gameObject->GetTransform() : nullptr, m_AnimatePhysics);
    for (AnimationState* state : stopped)
        state->EndFinalSample();
}

void Animation::Sample()
{
    // Neither the queue nor the clean-up runs here, so a caller can sample without any state being
    // started or deleted. Pending requests are still collected, so the blend sees changes made
    // since the last update.
    bool blend = false;
    for (AnimationState* state : m_States)
    {
        m_Bindings.requests |= state->TakeOwnerRequests();
        if (state->GetClip() != nullptr && state->IsEnabled() && state->GetWeight() > kAnimationBlendThreshold)
            blend = true;
    }
    Ormel::GameObject* gameObject = GetGameObject();
    if (blend)
        BlendStates(m_Bindings, m_States, gameObject != nullptr ? gameObject->GetTransform() : nullptr, m_AnimatePhysics);
}

// ---- Life cycle ----------------------------------------------------------------------------------------

void Animation::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // The culling type may have changed with the load, so the old watch list is dropped in any
    // case. If there are no states yet, BuildAnimationStates sets up the new one.
    ReleaseCullingRenderers();
    if (m_CullingType == kBasedOnRenderers && !m_States.empty())
        RebuildCullingRenderers();
    if (m_PlayAutomatically && (mode & (1 | 4 | 8)) != 0 && IsGameObjectActive() && IsWorldPlaying())
        PlayDefaultAnimation(kPlayModeAllLayers);
}

void Animation::AddToManager()
{
    // Leaving first keeps the node out of two lists at once. It also makes this the way to
    // re-check membership: when a condition below fails, the component simply stays out.
    m_ManagerNode.RemoveFromList();
    AnimationManager* manager = GetAnimationManagerPtr();
    if (manager == nullptr)
        return;
    // While the world is not playing, an active component joins the per-frame list whatever its
    // physics, culling or enabled settings are.
    if (!IsWorldPlaying())
    {
        if (IsGameObjectActive())
            manager->AddFrame(m_ManagerNode);
        return;
    }
    // With culling by renderers, m_Visible starts out false, so the component stays out until
    // UpdateVisibility or a renderer event reports something visible.
    if (!GetEnabled() || (m_CullingType != kAlwaysAnimate && !m_Visible) || !IsGameObjectActive() || m_States.empty())
        return;
    if (m_AnimatePhysics)
        manager->AddFixed(m_ManagerNode);
    else
        manager->AddFrame(m_ManagerNode);
}

void Animation::RemoveFromManager()
{
    m_ManagerNode.RemoveFromList();
}

void Animation::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    StopAllStates();
    // The states survive deactivation but their bound curves do not. The rebind request stays in
    // m_Bindings until a later blend picks it up.
    if (!m_Bindings.boundCurves.empty())
    {
        m_Bindings.boundCurves.clear();
        m_Bindings.activeCount = 0;
        m_Bindings.requests |= LegacyAnimationBindings::kRebind;
    }
}

// ---- Culling by renderers ------------------------------------------------------------------------------

void Animation::RebuildCullingRenderers()
{
    // Releasing first keeps a renderer from being registered twice with the same callback.
    ReleaseCullingRenderers();
    Ormel::GameObject* gameObject = GetGameObject();
    if (Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr)
        CollectCullingRenderers(*transform);
    // In a playing world this can go on through SetVisible to a full UpdateAnimation, so the watch
    // list has to be complete by now.
    UpdateVisibility();
}

void Animation::CollectCullingRenderers(Transform& transform)
{
    if (Ormel::GameObject* gameObject = transform.GetGameObject())
        if (Object* renderer = gameObject->QueryComponent(kClassRenderer))
        {
            m_CullingRenderers.push_back(renderer);
            // Each entry in m_CullingRenderers stands for one registered callback.
            // ReleaseCullingRenderers relies on this pairing and removes it with the same function
            // and user data.
            renderer->AddEventCallback(OnCullingRendererEvent, this);
        }
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            CollectCullingRenderers(*child);
}

void Animation::ReleaseCullingRenderers()
{
    for (Object* renderer : m_CullingRenderers)
        renderer->RemoveEventCallback(OnCullingRendererEvent, this);
    m_CullingRenderers.clear();
}

void Animation::UpdateVisibility()
{
    // With no hooks installed, or no renderers found, the answer is not visible, and a component
    // that culls by renderers then leaves the manager.
    const LegacyCurveRendererHooks* hooks = GetLegacyCurveRendererHooks();
    bool visible = false;
    for (Object* renderer : m_CullingRenderers)
        if (hooks != nullptr && hooks->isVisible != nullptr && hooks->isVisible(*renderer))
            visible = true;
    SetVisible(visible);
}

void Animation::SetVisible(bool visible)
{
    m_Visible = visible;
    if (!IsWorldPlaying())
        return;
    // Membership before and after is compared because this runs for every renderer that appears.
    // When a second one becomes visible the component is already listed, and no extra update
    // happens.
    const bool wasListed = m_ManagerNode.IsInList();
    AddToManager();
    // Shown again: the current pose at once, without waiting for the next pass.
    if (!wasListed && m_ManagerNode.IsInList())
        UpdateAnimation(CurrentAnimationTime());
}

void Animation::OnCullingRendererEvent(void* userData, Object* renderer, int kind)
{
    Animation* animation = static_cast<Animation*>(userData);
    // One visible renderer is enough to decide, so nothing else is asked. When one disappears the
    // others may still be visible, so they are all checked again.
    if (kind == kObjectEventBecameVisible)
        animation->SetVisible(true);
    else if (kind == kObjectEventBecameInvisible)
        animation->UpdateVisibility();
    else if (kind == kObjectEventWillDestroy)
    {
        std::vector<Object*>& renderers = animation->m_CullingRenderers;
        for (size_t i = 0; i < renderers.size(); ++i)
            if (renderers[i] == renderer)
            {
                // The order of the watch list does not matter, so the last entry fills the gap: A,
                // B, C without A becomes C, B. This happens before UpdateVisibility, which would
                // otherwise ask the hook about a renderer that is being destroyed.
                renderers[i] = renderers.back();
                renderers.pop_back();
                break;
            }
        animation->UpdateVisibility();
    }
}

// ---- The manager ---------------------------------------------------------------------------------------

void AnimationManager::Update()
{
    const TimeManager* time = GetTimeManagerPtr();
    Update(time != nullptr && time->IsUsingFixedTimeStep(), CurrentAnimationTime());
}

void AnimationManager::Update(bool fixedStep, double now)
{
    List<Animation>& chosen = fixedStep ? m_FixedList : m_FrameList;
    // All nodes move to a list of their own first, so components that join the chosen list during
    // the pass are not reached by it. Nodes still waiting here can unlink themselves as usual.
    List<Animation> pass;
    while (!chosen.IsEmpty())
        pass.PushBack(*chosen.Begin());
    while (!pass.IsEmpty())
    {
        ListNode<Animation>* node = pass.Begin();
        // The node goes back before its component is updated, because an event handler may take it
        // out of the manager or destroy it. Nothing touches the node after the call, and the
        // joining order is kept.
        chosen.PushBack(*node);
        node->GetOwner()->UpdateAnimation(now);
    }
}

AnimationManager* GetAnimationManagerPtr()
{
    return s_AnimationManager;
}

void UpdateLegacyAnimationManager()
{
    if (s_AnimationManager != nullptr)
        s_AnimationManager->Update();
}

void SetLegacyAnimationLoopEntry(void (**entry)())
{
    // The previous entry is emptied first, so that two entries never hold the hook together. The
    // pointer is kept and written again by InitializeClass and CleanupClass, so the entry must
    // stay valid until another, or null, replaces it.
    if (s_LoopEntry != nullptr)
        *s_LoopEntry = nullptr;
    s_LoopEntry = entry;
    if (s_LoopEntry != nullptr)
        *s_LoopEntry = s_AnimationManager != nullptr ? UpdateLegacyAnimationManager : nullptr;
}

ORMEL_IMPLEMENT_CLASS(Animation, Animation::InitializeClass, nullptr, Animation::CleanupClass);
