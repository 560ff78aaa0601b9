/*
 * Ties an animator to its avatar and controller by building the runtime records the evaluation
 * works on, and clears them when an asset behind them changes. Binding has two stages, avatar
 * first and controller second, because the second reads the constant, scratch, result and root
 * that the first leaves in m_Records. Messages about a modified asset only clear the records;
 * IsBound builds them again on demand. Renderer events keep m_Visible current, and a turn from
 * invisible to visible can run a one-animator batch at once. AfterLoad joins these parts and keeps
 * the manager's lists in step with the update mode.
 */
#include "Runtime/Animation/Animator.h"

#include <new>

#include "Runtime/Animation/AnimatorManager.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/CorvaneAnimation.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Animator/corvane/ClipMuscle.h"
#include "Runtime/Animator/corvane/Crc32.h"
#include "Runtime/Animator/corvane/StateMachine.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Misc/LegacyCurveRendererHooks.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

using namespace corvane::animation;

namespace animatorcomponent
{
// The flags of the stored bools that are hidden from the inspector.
const TransferMetaFlags kAnimatorHiddenFlags = (TransferMetaFlags)0x800000;

// Works in world space. Binding and OnTransformChanged both go through here, so the root is held
// in the same space whichever of them wrote it last.
corvane::xform TransformToXform(Transform& transform)
{
    Vector3f position;
    Quaternionf rotation;
    transform.GetWorldPositionAndRotation(position, rotation);
    const Vector3f scale = transform.GetWorldScale();
    corvane::xform x;
    x.t = {position.x, position.y, position.z, 0.0f};
    x.q = {rotation.x, rotation.y, rotation.z, rotation.w};
    x.s = {scale.x, scale.y, scale.z, 1.0f};
    return x;
}

// The children of transform matched to the skeleton nodes whose parent is node, each by its
// path hash below the candidate root, with the matches below them.
int CountMatchingNodes(Transform& transform, const corvane::skeleton::Skeleton& skeleton, int32_t node,
                       uint32_t running)
{
    int score = 0;
    int matchedHere = 0;
    const int childCount = transform.GetChildCount();
    for (uint32_t j = 0; j < skeleton.m_Count; ++j)
    {
        // The second test skips a node that names itself as its parent; matching it below itself
        // could recurse without end.
        if (skeleton.m_Node.Get()[j].m_ParentId != node || (int32_t)j == node)
            continue;
        for (int k = 0; k < childCount; ++k)
        {
            // The search starts after the children already matched, so siblings in skeleton order
            // are found at the first try: with A matched, the look for B begins at index 1. The
            // modulo wraps round to the others, and with no children the loop body never divides
            // by zero.
            Transform* child = transform.GetChild((matchedHere + k) % childCount);
            if (child == nullptr)
                continue;
            const uint32_t extended = corvane::ComputePathHash(running, child->GetName());
            // The ids hold the complement of the running hash. The uncomplemented value goes down
            // the recursion, so that the next name continues the same path.
            if (~extended == skeleton.m_ID.Get()[j])
            {
                ++matchedHere;
                score += 1 + CountMatchingNodes(*child, skeleton, (int32_t)j, extended);
                break;
            }
        }
    }
    return score;
}

// The score used without a transform hierarchy: plain name hashes of the direct children only,
// with no path and no recursion. An avatar without a name table scores 0.
int CountMatchingChildren(Transform& transform, const AvatarConstant& avatar)
{
    const uint32_t* names = avatar.m_SkeletonNameIDArray.Get();
    int score = 0;
    for (int k = 0; k < transform.GetChildCount(); ++k)
        if (Transform* child = transform.GetChild(k))
        {
            const uint32_t hash = corvane::Crc32OfName(child->GetName());
            for (uint32_t n = 0; names != nullptr && n < avatar.m_SkeletonNameIDCount; ++n)
                if (names[n] == hash)
                    ++score;
        }
    return score;
}

// Lists the transform itself first and each parent before its children. FindAvatarRoot relies on
// this order for its tie-break and its early stop.
void CollectDepthFirst(Transform& transform, dynamic_array<Transform*>& out)
{
    out.push_back(&transform);
    for (int k = 0; k < transform.GetChildCount(); ++k)
        if (Transform* child = transform.GetChild(k))
            CollectDepthFirst(*child, out);
}

// Clears without binding again, so several changes in a row cost one new bind, made when the
// records are next needed.
void OnModified(Object* receiver, int, MessageData&)
{
    static_cast<Animator*>(receiver)->ClearBindings();
}

void OnTransformChangedMessage(Object* receiver, int, MessageData& data)
{
    static_cast<Animator*>(receiver)->OnTransformChanged(data.GetData<int>());
}

void OnComponentAdded(Object* receiver, int, MessageData& data)
{
    Object* added = data.GetData<Object*>();
    if (added != nullptr && added->IsDerivedFrom(kClassRenderer))
        static_cast<Animator*>(receiver)->RefreshVisibility();
}
} // namespace animatorcomponent

Animator::Animator(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Allocator(kMemAnimation), m_Renderers(kMemDynamicArray), m_BoundClips(kMemAnimation), m_AvatarLink(this),
      m_ControllerLink(this)
{
}

Animator::~Animator()
{
    // Each renderer holds a raw pointer to this animator as callback data, so the callbacks must
    // go before the object does.
    DropRenderers();
    DetachDependentObject(m_AvatarLink);
    DetachDependentObject(m_ControllerLink);
}

void Animator::InitializeClass()
{
    corvane::InitCrc32Table();
    BuildMuscleCurveNameTable();
    RegisterAvatarConstantRenames();
    RegisterControllerConstantRenames();
    RegisterStateConstantRenames();
    CreateAnimatorManager();
    RegisterCorvaneAnimation();
    RegisterMessageHandler(kClassAnimator, kTransformChanged, animatorcomponent::OnTransformChangedMessage,
                           kMessageParameterInt);
    RegisterMessageHandler(kClassAnimator, kDidModifyAnimatorController, animatorcomponent::OnModified,
                           kMessageParameterNone);
    RegisterMessageHandler(kClassAnimator, kDidModifyMotion, animatorcomponent::OnModified, kMessageParameterNone);
    RegisterMessageHandler(kClassAnimator, kDidModifyAvatar, animatorcomponent::OnModified, kMessageParameterNone);
    RegisterMessageHandler(kClassAnimator, kDidAddComponent, animatorcomponent::OnComponentAdded, kClassComponent);
}

// Takes down in the reverse order of InitializeClass: the animation interface goes before the
// manager that was created ahead of it.
void Animator::CleanupClass()
{
    UnregisterCorvaneAnimation();
    DestroyAnimatorManager();
}

template <class TransferFunction>
void Animator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Avatar, "m_Avatar");
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_CullingMode, "m_CullingMode");
    transfer.Transfer(m_UpdateMode, "m_UpdateMode");
    transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion", animatorcomponent::kAnimatorHiddenFlags);
    // The bool before this takes a single byte, so the stream is padded before the next field.
    // Moving a field or this call changes the binary layout. Records, list indices and visibility
    // are runtime state and are not stored.
    transfer.Align();
    transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy", animatorcomponent::kAnimatorHiddenFlags);
    transfer.Transfer(m_AllowConstantClipSamplingOptimization, "m_AllowConstantClipSamplingOptimization");
}
ORMEL_IMPLEMENT_TRANSFER(Animator)

void Animator::Reset()
{
    Super::Reset();
    m_CullingMode = kAlwaysAnimate;
    m_ApplyRootMotion = true;
    m_UpdateMode = kNormalUpdate;
    m_HasTransformHierarchy = true;
}

Avatar* Animator::GetAvatar() const
{
    return m_Avatar.Resolve();
}

RuntimeAnimatorController* Animator::GetRuntimeAnimatorController() const
{
    return m_Controller.Resolve();
}

void Animator::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // Catches an update mode that changed while the animator was listed. Going from mode 0 to mode
    // 1 with a normal index of 4 finds the physics index at -1, so the animator leaves the old
    // list here and joins the right one below.
    const bool wantsPhysics = m_UpdateMode == kAnimatePhysics;
    const bool inWantedList = wantsPhysics ? m_PhysicsListIndex >= 0 : m_NormalListIndex >= 0;
    if (!inWantedList)
        AnimatorManager::RemoveAnimator(*this);
    Bind();
    RefreshVisibility();
    // Read only now, because the removal above may have changed the indices.
    const bool listed = m_NormalListIndex >= 0 || m_PhysicsListIndex >= 0;
    // Tests the stored reference and does not resolve it, so a controller whose object cannot be
    // found still counts as given.
    const bool hasController = m_Controller.GetInstanceID() != 0;
    if (hasController && IsAddedToManager() && !listed)
        AddToManager();
    else if ((!hasController || !IsAddedToManager()) && listed)
        RemoveFromManager();
}

void Animator::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    ClearBindings();
    DropRenderers();
}

void Animator::AddToManager()
{
    AnimatorManager::AddAnimator(*this);
}

void Animator::RemoveFromManager()
{
    AnimatorManager::RemoveAnimator(*this);
}

// Patches only the parts the flags name: flags of 3 copy position and rotation and leave the
// stored scale alone. With nothing bound the change can be ignored, since BindAvatar reads the
// whole transform afresh.
void Animator::OnTransformChanged(int flags)
{
    AvatarMemory* memory = m_Records.memory;
    Ormel::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (memory == nullptr || transform == nullptr)
        return;
    const corvane::xform x = animatorcomponent::TransformToXform(*transform);
    if (flags & 1)
        memory->m_AvatarX.t = x.t;
    if (flags & 2)
        memory->m_AvatarX.q = x.q;
    if (flags & 8)
        memory->m_AvatarX.s = x.s;
}

// ---- Binding -----------------------------------------------------------------------------------

bool Animator::HasBoundController() const
{
    return m_Records.memory != nullptr && m_Records.memory->m_ControllerMemory.Get() != nullptr;
}

// Tries to bind on every call while the controller side is missing. Bind clears first, so an
// active animator without a usable controller rebuilds its avatar records each time;
// HasBoundController asks without that cost.
bool Animator::IsBound()
{
    if (!HasBoundController())
        Bind();
    return HasBoundController();
}

const AvatarConstant* Animator::GetAvatarConstant()
{
    // Looks at the avatar memory alone, so an animator bound without a controller answers from its
    // present records instead of binding again.
    if (m_Records.memory == nullptr)
        Bind();
    return m_Records.avatarConstant;
}

const corvane::skeleton::SkeletonPose* Animator::GetSkeletonPoseOutput() const
{
    if (m_Records.avatarConstant == nullptr || m_Records.memory == nullptr || m_Records.result == nullptr ||
        !m_Records.memory->m_SkeletonPoseOutputReady)
        return nullptr;
    return m_Records.result->m_SkeletonPose;
}

void Animator::SetBoundRecords(const AvatarConstant* avatar, AvatarMemory* memory, AvatarResult* result)
{
    // Must run before the new pointers and the flag are set: it frees the animator's own records
    // only while m_ExternalRecords is still false, and it resets the flag itself.
    ClearBindings();
    m_Records.avatarConstant = avatar;
    m_Records.memory = memory;
    m_Records.result = result;
    m_ExternalRecords = true;
}

bool Animator::IsHumanoid() const
{
    return corvane::animation::IsHumanoid(m_Records.avatarConstant);
}

bool Animator::HasRootMotionSource() const
{
    const AvatarConstant* avatar = m_Records.avatarConstant;
    // A bone index of -1 means that the avatar names no root-motion bone; a humanoid avatar counts
    // whatever its index.
    return avatar != nullptr && (corvane::animation::IsHumanoid(avatar) || avatar->m_RootMotionBoneIndex != -1);
}

void Animator::Bind()
{
    if (!IsGameObjectActive())
        return;
    // Comes before the links are attached, because clearing also detaches both of them.
    ClearBindings();
    const AvatarConstant* avatarConstant = nullptr;
    if (Avatar* avatar = GetAvatar())
    {
        avatarConstant = avatar->GetAsset();
        AttachDependentObject(avatar->GetDependents(), m_AvatarLink);
    }
    BindAvatar(avatarConstant);
    // A failed BindAvatar has already cleared everything, and the controller stage would
    // dereference these records.
    if (m_Records.memory == nullptr)
        return;
    if (RuntimeAnimatorController* controller = GetRuntimeAnimatorController())
    {
        AttachDependentObject(controller->GetDependents(), m_ControllerLink);
        const ControllerConstant* constant = controller->GetAsset();
        AnimationSetBindings* set = controller->GetAnimationSetBindings();
        if (constant != nullptr && set != nullptr && set->clipSetTable != nullptr)
            BindController(constant, *set);
    }
}

// Builds the avatar side of the records. A null constant means no avatar asset: the animator then
// makes a constant of its own and notes it in m_OwnsAvatarConstant, so that ClearBindings frees
// that one but never one belonging to an asset.
void Animator::BindAvatar(const AvatarConstant* constant)
{
    corvane::memory::Allocator& a = m_Allocator;
    if (constant == nullptr)
    {
        constant = CreateAvatarConstant(a);
        if (constant == nullptr)
            return;
        m_OwnsAvatarConstant = true;
    }
    // Each piece is stored before the null check below, so if one allocation fails, ClearBindings
    // can reach those that succeeded.
    m_Records.avatarConstant = constant;
    m_Records.memory = CreateAvatarMemory(a);
    m_Records.input = CreateAvatarFrameInput(a);
    m_Records.scratch = CreateAvatarScratch(*constant, a);
    m_Records.result = CreateAvatarResult(*constant, m_HasTransformHierarchy, a);
    if (m_Records.memory == nullptr || m_Records.input == nullptr || m_Records.scratch == nullptr ||
        m_Records.result == nullptr)
    {
        ClearBindings();
        return;
    }
    // Needs m_Records.avatarConstant, set above, since the search matches against that avatar's
    // skeleton.
    Transform* root = FindAvatarRoot();
    m_AvatarRoot = root;
    if (root != nullptr)
    {
        m_Records.skeletonBindings = m_HasTransformHierarchy ? CreateSkeletonBindingsWithHierarchy(*root, constant, a)
                                                             : CreateSkeletonBindingsOptimized(*root, constant, a);
        // The evaluation's root follows the animator's own transform, even when the avatar root
        // found above is a transform further down.
        if (Transform* own = GetGameObject()->GetTransform())
            m_Records.memory->m_AvatarX = animatorcomponent::TransformToXform(*own);
    }
}

// Adds the controller side to records that BindAvatar has completed; without an avatar root it
// leaves the avatar side bound alone.
void Animator::BindController(const ControllerConstant* constant, AnimationSetBindings& set)
{
    corvane::memory::Allocator& a = m_Allocator;
    Transform* root = m_AvatarRoot;
    if (root == nullptr)
        return;
    const AvatarConstant& avatar = *m_Records.avatarConstant;
    AnimatorGenericBindings* generic =
        m_HasTransformHierarchy
            ? CreateGenericBindingsWithHierarchy(set, *root, &avatar, constant, m_AllowConstantClipSamplingOptimization, a)
            : CreateGenericBindingsOptimized(set, *root, &avatar, constant, m_AllowConstantClipSamplingOptimization, a);
    // These bindings are not in m_Records yet, so ClearBindings could not find them and they are
    // destroyed here. The avatar side stays as it was.
    if (generic == nullptr || generic->memory == nullptr || generic->memory->valueLayout == nullptr)
    {
        DestroyGenericBindings(generic);
        return;
    }
    m_Records.genericBindings = generic;
    m_Records.animationSetBindings = &set;
    // Read once here, not every frame: an override controller builds its list afresh.
    if (RuntimeAnimatorController* controller = GetRuntimeAnimatorController())
        m_BoundClips = controller->GetAnimationClips();
    m_Records.controllerConstant = constant;
    const AnimatorBindingMemory& bound = *generic->memory;
    const ClipSetTable& table = *set.clipSetTable;

    // The evaluation reads the binding memory through its own view; the node table holds the
    // same three indices per node in the same order.
    static_assert(sizeof(SkeletonNodeBinding) == 3 * sizeof(int32_t), "node bindings are three indices");
    static_assert(sizeof(bool) == sizeof(uint8_t), "root-motion layer flags are bytes");
    // The view owns nothing. It points into the generic bindings, the clip set table and the two
    // constants, so it is valid only while those live; ClearBindings resets it together with the
    // pointers to them.
    ControllerBindings& view = m_Records.controllerBindings;
    view.m_ValueConstant = bound.valueLayout;
    view.m_DefaultValues = bound.defaultValues;
    view.m_NodeBindings = reinterpret_cast<const SkeletonNodeBinding*>(bound.nodeValueIndices);
    view.m_NodeBindingCount = bound.nodeCount;
    view.m_RootMotionLayerMask = reinterpret_cast<const uint8_t*>(bound.layerDrivesRootMotion);
    view.m_Avatar = &avatar;
    view.m_Controller = constant;
    view.m_ClipSet = &table;

    ControllerMemory* memory = CreateControllerMemory(*constant, avatar, *bound.valueLayout, a);
    m_Records.clipMemories = CreateClipMemorySet(table, generic->constantsHold, a);
    m_Records.scratch->m_ControllerScratch = CreateControllerScratch(*constant, avatar, table, *bound.valueLayout, a);
    m_Records.result->m_Values = CreateValueArray(*bound.valueLayout, a);
    if (constant->m_LayerCount != 0)
        m_Records.input->m_GotoStateRequests = CreateGotoStateRequests(constant->m_LayerCount, a);
    // A controller with 0 layers gets no request array and still passes; with 2 layers a null
    // array counts as a failure.
    const bool made = memory != nullptr && m_Records.clipMemories != nullptr &&
                      m_Records.scratch->m_ControllerScratch != nullptr && m_Records.result->m_Values != nullptr &&
                      (constant->m_LayerCount == 0 || m_Records.input->m_GotoStateRequests != nullptr);
    // Stored before the outcome is tested, so that ClearBindings can free it on failure. This is
    // also the pointer HasBoundController checks, which makes it the mark of a bound controller.
    if (memory != nullptr)
        m_Records.memory->m_ControllerMemory.Set(memory);
    if (!made)
    {
        // Out of room: nothing half-bound stays; the next update tries again.
        ClearBindings();
        BindAvatar(m_Records.avatarConstant);
    }
}

void Animator::ClearBindings()
{
    // Raised first, while the records still exist, so that listeners can let go of the skeleton
    // nodes before these are freed. It is raised even when nothing was bound.
    InvokeEventCallbacks(kReleaseSkeletonEvent);
    corvane::memory::Allocator& a = m_Allocator;
    if (!m_ExternalRecords)
    {
        DestroyClipMemorySet(m_Records.clipMemories, a);
        DestroyGenericBindings(m_Records.genericBindings);
        DestroySkeletonBindings(m_Records.skeletonBindings);
        // The controller scratch hangs from the avatar scratch, and the controller memory from the
        // avatar memory. Each inner record is destroyed before the outer one, which holds the only
        // way to reach it.
        if (m_Records.scratch != nullptr)
        {
            DestroyControllerScratch(m_Records.scratch->m_ControllerScratch, a);
            m_Records.scratch->m_ControllerScratch = nullptr;
        }
        DestroyAvatarResult(m_Records.result, a);
        DestroyAvatarFrameInput(m_Records.input, a);
        if (m_Records.memory != nullptr)
            DestroyControllerMemory(m_Records.memory->m_ControllerMemory.Get(), a);
        DestroyRuntimeRecord(m_Records.memory, a);
        DestroyAvatarScratch(m_Records.scratch, a);
        // The cast is sound because an owned constant was created by this animator in BindAvatar;
        // it is const only through the type of the field.
        if (m_OwnsAvatarConstant)
            DestroyAvatarConstant(const_cast<AvatarConstant*>(m_Records.avatarConstant), a);
    }
    // Forgets every pointer at once, the external ones included, so a second call finds nothing
    // left to free. The animation set bindings are only forgotten, not destroyed.
    m_Records = BoundRecords();
    m_BoundClips.clear();
    m_OwnsAvatarConstant = false;
    m_ExternalRecords = false;
    m_AvatarRoot = nullptr;
    DetachDependentObject(m_ControllerLink);
    DetachDependentObject(m_AvatarLink);
}

// Scores the animator's transform and all those below it by how well their children match the
// skeleton, and takes the best. Without a skeleton, or when nothing matches, the animator's own
// transform is the root.
Transform* Animator::FindAvatarRoot()
{
    Ormel::GameObject* gameObject = GetGameObject();
    Transform* own = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    const AvatarConstant* avatar = m_Records.avatarConstant;
    const corvane::skeleton::Skeleton* skeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
    if (own == nullptr || skeleton == nullptr || skeleton->m_Count == 0)
        return own;
    dynamic_array<Transform*> candidates(kMemTempAlloc);
    animatorcomponent::CollectDepthFirst(*own, candidates);
    Transform* best = nullptr;
    int bestScore = 0;
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        const int score = m_HasTransformHierarchy
                              ? animatorcomponent::CountMatchingNodes(*candidates[i], *skeleton, 0, 0xFFFFFFFFu)
                              : animatorcomponent::CountMatchingChildren(*candidates[i], *avatar);
        // The strict comparison lets the earliest candidate win a tie, so a parent is preferred to
        // its descendants.
        if (score > bestScore)
        {
            bestScore = score;
            best = candidates[i];
        }
        // Stops once the best score reaches the number of candidates left. With 10 candidates, 6
        // are left after i = 3, so a score of 6 ends the search: a later candidate has fewer than
        // 6 transforms below it.
        if (bestScore >= (int)(candidates.size() - i - 1))
            break;
    }
    return best != nullptr ? best : own;
}

// ---- Visibility ----------------------------------------------------------------------------------

void Animator::RefreshVisibility()
{
    if (!IsGameObjectActive())
        return;
    // Dropping the old list first keeps a renderer from being registered twice when this runs
    // again.
    DropRenderers();
    if (m_CullingMode != kBasedOnRenderers)
    {
        // Set directly and not through SetVisible, so no update is run from here.
        m_Visible = true;
        return;
    }
    dynamic_array<Transform*> below(kMemTempAlloc);
    animatorcomponent::CollectDepthFirst(*GetGameObject()->GetTransform(), below);
    for (Transform* transform : below)
        if (Ormel::GameObject* owner = transform->GetGameObject())
            if (Object* renderer = owner->QueryComponent(kClassRenderer))
            {
                m_Renderers.push_back(renderer);
                renderer->AddEventCallback(OnRendererEvent, this);
            }
    // Without renderers no event would ever arrive. With some, m_Visible keeps its value until one
    // of them reports a change.
    if (m_Renderers.empty())
        m_Visible = false;
}

void Animator::DropRenderers()
{
    for (Object* renderer : m_Renderers)
        renderer->RemoveEventCallback(OnRendererEvent, this);
    m_Renderers.clear();
}

bool Animator::AnyRendererVisible() const
{
    const LegacyCurveRendererHooks* hooks = GetLegacyCurveRendererHooks();
    // Without the renderer hooks nothing can be asked, and the answer is invisible.
    if (hooks == nullptr || hooks->isVisible == nullptr)
        return false;
    for (Object* renderer : m_Renderers)
        if (hooks->isVisible(*renderer))
            return true;
    return false;
}

// One renderer becoming visible is enough to show the animator, but one becoming invisible settles
// nothing until the others are asked.
void Animator::OnRendererEvent(void* userData, Object* renderer, int kind)
{
    Animator* animator = static_cast<Animator*>(userData);
    if (kind == kObjectEventBecameVisible)
        animator->SetVisible(true);
    else if (kind == kObjectEventBecameInvisible)
        animator->SetVisible(animator->AnyRendererVisible());
    else if (kind == kObjectEventWillDestroy)
    {
        dynamic_array<Object*>& renderers = animator->m_Renderers;
        for (size_t i = 0; i < renderers.size(); ++i)
            if (renderers[i] == renderer)
            {
                // The last entry fills the gap, so order is not kept: from A, B, C the loss of A
                // leaves C, B. The dying renderer is out of the list before visibility is asked
                // again, so it is never queried.
                renderers[i] = renderers.back();
                renderers.pop_back();
                break;
            }
        animator->SetVisible(animator->AnyRendererVisible());
    }
}

void Animator::SetVisible(bool visible)
{
    const bool was = m_Visible;
    m_Visible = visible;
    // Only the step from invisible to visible in a playing world goes on; repeated calls and
    // hiding just store the value.
    if (was || !visible || !IsWorldPlaying())
        return;
    const TimeManager* time = GetTimeManagerPtr();
    const float delta = time != nullptr ? time->GetDeltaTime() : 0.0f;
    // A zero delta or an animator in neither list needs no update at once. IsBound stands last
    // because it may build the records, and its success guarantees the memory used below.
    if (delta == 0.0f || (m_NormalListIndex < 0 && m_PhysicsListIndex < 0) || !IsBound())
        return;
    AvatarMemory& memory = *m_Records.memory;
    // Saved before the flag is forced to true, because the batch takes the old value as its
    // argument to choose between a full update and writing the pose alone.
    const bool firstEval = memory.m_FirstEval;
    memory.m_FirstEval = true;
    Animator* self = this;
    RunAnimatorBatch(&self, 1, firstEval, true, delta, 0.0f);
}

ORMEL_IMPLEMENT_CLASS(Animator, Animator::InitializeClass, nullptr, Animator::CleanupClass);
