#pragma once
// The legacy animation component (class 111): a list of legacy clips with one state each,
// played, cross-faded and queued by name, advanced by the legacy animation manager (in the
// fixed steps when it animates physics, else once a frame), firing its clips' events on its
// game object's scripts and blended onto the transforms and values below it. Main thread
// only.
//
// Stored as "Animation" (version 3) after Behaviour's fields: "m_Animation",
// "m_Animations", "m_WrapMode", "m_PlayAutomatically", "m_AnimatePhysics" (once
// "m_PlayFixedFrameRate"), alignment, "m_CullingType" (2 and 3 read as 1).
//
// Culling type 1 watches the first renderer of its game object and of each game object
// below it: while none is visible the component leaves the manager and its time stands
// still; when one becomes visible it joins again and updates at once. The renderers'
// visibility comes through LegacyCurveRendererHooks, which the renderers install.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/LegacyAnimationBlend.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Scene/Behaviour.h"

class Animation : public Behaviour
{
    ORMEL_DECLARE_OBJECT(Animation, Behaviour)
    ORMEL_DECLARE_SERIALIZE(Animation)
public:
    // A play mode with this bit stops the states of every layer, not only the target's.
    static constexpr int32_t kPlayModeAllLayers = 4;
    // Play mode 1 queues instead of playing.
    static constexpr int32_t kPlayModeQueue = 1;
    enum QueueMode
    {
        kCompleteOthers = 0,
        kPlayNow = 4
    };
    enum CullingType
    {
        kAlwaysAnimate = 0,
        kBasedOnRenderers = 1
    };
    // A play request by name that found its state, oldest first in the history.
    struct PlayRequest
    {
        bool queued;
        std::string clip;
        float fadeLength;
        int mode;
    };
    static constexpr size_t kHistoryLength = 16;
    struct QueuedAnimation
    {
        int32_t playMode;
        float fadeLength;
        AnimationState* state;
    };
    typedef std::vector<AnimationState*> States;

    explicit Animation(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~Animation() override;

    void AfterLoad(AfterLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    static void InitializeClass();
    static void CleanupClass();

    // ---- Clips --------------------------------------------------------------------------------
    void SetClip(PPtr<AnimationClip> clip) { m_Animation = clip; }
    PPtr<AnimationClip> GetDefaultClip() const { return m_Animation; }
    // Appends a clip; the states are built again on their next use.
    void AddClip(InstanceID clip);
    const std::vector<PPtr<AnimationClip>>& GetClips() const { return m_Animations; }
    // The first clip of the name.
    AnimationClip* GetClip(const std::string& name) const;
    void SetWrapMode(int32_t mode) { m_WrapMode = mode; }
    int32_t GetWrapMode() const { return m_WrapMode; }
    void SetPlayAutomatically(bool play) { m_PlayAutomatically = play; }
    bool GetPlayAutomatically() const { return m_PlayAutomatically; }
    void SetAnimatePhysics(bool animatePhysics);
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    void SetCullingType(int32_t type) { m_CullingType = type; }
    int32_t GetCullingType() const { return m_CullingType; }

    // ---- Playing by name ------------------------------------------------------------------------
    // Always true; a name without a state logs the not-found error.
    bool Play(const std::string& name, int32_t mode);
    void CrossFade(const std::string& name, float fadeLength, int32_t mode);
    // The queued clone, or null.
    AnimationState* PlayQueued(const std::string& name, int32_t queueMode, int32_t playMode);
    bool PlayDefaultAnimation(int32_t mode);
    bool IsPlaying(const std::string& name);
    // Whether any state is enabled; builds nothing.
    bool IsPlaying() const;
    AnimationState* GetState(const std::string& name);
    AnimationState* GetStateForClip(const AnimationClip* clip);
    int GetStateCount();
    AnimationState* GetStateAtIndex(int index);
    // Blends the states at their current times; time does not advance.
    void Sample();

    // ---- Playing states -------------------------------------------------------------------------
    void Play(AnimationState& state, int32_t mode);
    void CrossFade(AnimationState& state, int32_t mode, bool clearQueue, float fadeLength);
    AnimationState* PlayQueued(AnimationState& state, int32_t queueMode, int32_t playMode, float fadeLength);
    // Stops every state and drops the queue; the clones it waited with go too.
    void StopAllStates();

    // ---- Updating ----------------------------------------------------------------------------
    void BuildAnimationStates();
    // Advances the states to now, starts the queued ones whose turn came and blends.
    void UpdateAnimation(double now);
    const States& GetStates() const { return m_States; }
    States& GetStates() { return m_States; }
    const std::vector<QueuedAnimation>& GetQueue() const { return m_Queue; }
    // The last kHistoryLength requests by name that found a state, oldest first.
    const std::vector<PlayRequest>& GetHistory() const { return m_History; }
    ListNode<Animation>& GetManagerNode() { return m_ManagerNode; }
    const LegacyAnimationBindings& GetBindings() const { return m_Bindings; }

    // ---- Culling by renderers ------------------------------------------------------------------
    void RebuildCullingRenderers();
    void ReleaseCullingRenderers();
    void UpdateVisibility();
    void SetVisible(bool visible);
    bool IsVisible() const { return m_Visible; }
    const std::vector<Object*>& GetCullingRenderers() const { return m_CullingRenderers; }

private:
    void CollectCullingRenderers(Transform& transform);
    static void OnCullingRendererEvent(void* userData, Object* renderer, int kind);
    bool CheckLegacyClip(AnimationClip* clip) const;
    AnimationState* CreateQueuedClone(AnimationState& state);
    bool UpdateQueuedAnimations();
    // The longest time any enabled state still plays, over all layers and in the layer.
    void ComputeRemainingPlayTime(int32_t layer, float& allLayers, float& inLayer) const;
    bool HasState(const AnimationState* state) const;
    void DestroyStates();
    void Remember(PlayRequest request);

    PPtr<AnimationClip> m_Animation;
    std::vector<PPtr<AnimationClip>> m_Animations;
    int32_t m_WrapMode = 0;
    bool m_PlayAutomatically = true;
    bool m_AnimatePhysics = false;
    int32_t m_CullingType = kAlwaysAnimate;
    bool m_Visible = false;
    std::vector<Object*> m_CullingRenderers;
    LegacyAnimationBindings m_Bindings;
    States m_States;
    std::vector<QueuedAnimation> m_Queue;
    ListNode<Animation> m_ManagerNode;
    std::vector<PlayRequest> m_History;
};

// The legacy animation manager: the components to update, in the order they joined, in
// two lists (those that animate physics in the fixed steps, the others once a frame).
class AnimationManager
{
public:
    void AddFixed(ListNode<Animation>& node) { m_FixedList.PushBack(node); }
    void AddFrame(ListNode<Animation>& node) { m_FrameList.PushBack(node); }
    // One pass over the fixed-step list inside a fixed step, else over the per-frame list,
    // at the time manager's current time. A component that leaves during the pass is not
    // updated after it; one that joins waits for the next pass.
    void Update();
    void Update(bool fixedStep, double now);
    const List<Animation>& GetFrameList() const { return m_FrameList; }
    const List<Animation>& GetFixedList() const { return m_FixedList; }

private:
    List<Animation> m_FrameList;
    List<Animation> m_FixedList;
};

// Null before the class is initialised and after its clean-up.
AnimationManager* GetAnimationManagerPtr();
// The player loop's legacy-animation hook: AnimationManager::Update when a manager exists.
void UpdateLegacyAnimationManager();
// The loop entry that holds the legacy-animation hook (null: none). The manager fills it with
// UpdateLegacyAnimationManager when it is created, at once when it already exists, and empties
// it when it is destroyed; handing over another entry (or none) empties the one before.
void SetLegacyAnimationLoopEntry(void (**entry)());
