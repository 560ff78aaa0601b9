#pragma once
// The animator: the behaviour that plays a runtime controller on its game object, optionally
// through an avatar. It binds lazily: on first need it builds the runtime records for its
// avatar and controller and the handles that connect the animated values with its transforms
// and properties, and drops them whenever its game object is deactivated or the avatar, the
// controller or one of its clips changes; the next update binds it again. While enabled,
// active and given a controller it sits in one of the animator manager's two lists (the
// physics list for update mode 1, else the normal list). With culling mode 1 it follows the
// visibility of the renderers below it, so that culling can skip writing its pose.
//
// It raises event 3 when it lets its records go, so that skinned meshes bound to its skeleton
// nodes drop their binding. Main thread only, never while its update jobs run.

#include <cstdint>

#include "Runtime/Animation/AnimatorBindings.h"
#include "Runtime/Animator/corvane/AnimatorRecords.h"
#include "Runtime/Animator/corvane/ControllerEvaluation.h"
#include "Runtime/Animator/corvane/CorvaneAllocator.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Transfer/SerializeUtility.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/ObjectDependency.h"

class AnimationClip;
class Avatar;
class RuntimeAnimatorController;
class AnimatorManager;

class Animator : public Behaviour
{
    ORMEL_DECLARE_OBJECT(Animator, Behaviour)
    ORMEL_DECLARE_SERIALIZE(Animator)
public:
    // The event an animator raises when it releases its bound records.
    static constexpr int kReleaseSkeletonEvent = 3;

    enum CullingMode
    {
        kAlwaysAnimate = 0,
        kBasedOnRenderers = 1
    };
    enum UpdateMode
    {
        kNormalUpdate = 0,
        kAnimatePhysics = 1,
        kUnscaledTime = 2
    };

    explicit Animator(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Frees the renderer list and leaves the asset links; the records went with Deactivate.
    ~Animator() override;
    // Module start-up and shutdown: the manager, the animation interface, the name tables and
    // the message handlers.
    static void InitializeClass();
    static void CleanupClass();

    void Reset() override;
    void CheckConsistency() override {}
    // Rejoins the list its update mode asks for, binds and refreshes its visibility.
    void AfterLoad(AfterLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // Flags 1 position, 2 rotation, 8 scale: keeps the evaluation's root where the transform is.
    virtual void OnTransformChanged(int flags);

    // ---- Settings -------------------------------------------------------------------------
    PPtr<Avatar> GetAvatarReference() const { return m_Avatar; }
    PPtr<RuntimeAnimatorController> GetControllerReference() const { return m_Controller; }
    void SetAvatarReference(PPtr<Avatar> avatar) { m_Avatar = avatar; }
    void SetControllerReference(PPtr<RuntimeAnimatorController> controller) { m_Controller = controller; }
    // The objects behind the references; null when a reference is null or its object gone.
    Avatar* GetAvatar() const;
    RuntimeAnimatorController* GetRuntimeAnimatorController() const;
    int GetCullingMode() const { return m_CullingMode; }
    void SetCullingMode(int mode) { m_CullingMode = mode; }
    int GetUpdateMode() const { return m_UpdateMode; }
    void SetUpdateMode(int mode) { m_UpdateMode = mode; }
    bool GetApplyRootMotion() const { return m_ApplyRootMotion; }
    void SetApplyRootMotion(bool value) { m_ApplyRootMotion = value; }
    bool GetHasTransformHierarchy() const { return m_HasTransformHierarchy; }
    void SetHasTransformHierarchy(bool value) { m_HasTransformHierarchy = value; }
    bool GetAllowConstantClipSamplingOptimization() const { return m_AllowConstantClipSamplingOptimization; }
    void SetAllowConstantClipSamplingOptimization(bool value) { m_AllowConstantClipSamplingOptimization = value; }

    // ---- Binding --------------------------------------------------------------------------
    // Builds the records on an active game object (clearing the old ones first); binding an
    // avatar alone leaves the animator unbound when the controller gives nothing to bind.
    void Bind();
    void ClearBindings();
    // Binds first when needed; true when the controller side is bound.
    bool IsBound();
    // Without binding: whether the controller side is bound now.
    bool HasBoundController() const;
    // Binds when no avatar memory exists yet; the bound avatar constant or null.
    const corvane::animation::AvatarConstant* GetAvatarConstant();
    const corvane::animation::AvatarConstant* PeekAvatarConstant() const { return m_Records.avatarConstant; }
    // The avatar result's global skeleton pose once the evaluation has written it; else null.
    const corvane::skeleton::SkeletonPose* GetSkeletonPoseOutput() const;
    // Records bound by someone else (a test rig or a tool): the animator reads them and never
    // frees them; ClearBindings forgets them.
    void SetBoundRecords(const corvane::animation::AvatarConstant* avatar, corvane::animation::AvatarMemory* memory,
                         corvane::animation::AvatarResult* result);
    // ClearBindings under the name skinned-mesh code knows.
    void ReleaseSkeleton() { ClearBindings(); }

    // ---- Visibility -----------------------------------------------------------------------
    bool IsVisible() const { return m_Visible; }
    // Collects the renderers below the animator (culling mode 1) or becomes visible.
    void RefreshVisibility();
    // Becoming visible while the world plays updates the animator at once: a full update while
    // it is still in its first evaluation, else its pose written.
    void SetVisible(bool visible);

    // ---- What the update batch and the state control read ---------------------------------
    struct BoundRecords
    {
        const corvane::animation::AvatarConstant* avatarConstant = nullptr;
        corvane::animation::AvatarFrameInput* input = nullptr;
        corvane::animation::AvatarResult* result = nullptr;
        corvane::animation::AvatarMemory* memory = nullptr;
        corvane::animation::AvatarScratch* scratch = nullptr;
        const corvane::animation::ControllerConstant* controllerConstant = nullptr;
        corvane::animation::ClipMemorySet* clipMemories = nullptr;
        AnimatorGenericBindings* genericBindings = nullptr;
        SkeletonTransformBindings* skeletonBindings = nullptr;
        AnimationSetBindings* animationSetBindings = nullptr;
        // The evaluation's view of the generic bindings.
        corvane::animation::ControllerBindings controllerBindings;
        // Set by the write job when some transform it wrote must still be told of its change
        // on the main thread (a listener, children below it); the flush clears it.
        bool transformChangesLeft = false;
    };
    BoundRecords& GetBoundRecords() { return m_Records; }
    const BoundRecords& GetBoundRecords() const { return m_Records; }
    // The controller's clips as they were when it was bound (in the order its clip indices
    // name them): a change to them unbinds the animator. Empty when not bound or bound by
    // SetBoundRecords.
    const dynamic_array<PPtr<AnimationClip>>& GetBoundClips() const { return m_BoundClips; }
    bool IsHumanoid() const;
    bool HasRootMotionSource() const;
    Vector3f& GetWorldRootDelta() { return m_WorldRootDelta; }
    Transform* GetAvatarRoot() const { return m_AvatarRoot; }

    int32_t m_NormalListIndex = -1;
    int32_t m_PhysicsListIndex = -1;

private:
    void BindAvatar(const corvane::animation::AvatarConstant* constant);
    void BindController(const corvane::animation::ControllerConstant* constant, AnimationSetBindings& set);
    Transform* FindAvatarRoot();
    void DropRenderers();
    bool AnyRendererVisible() const;
    static void OnRendererEvent(void* userData, Object* renderer, int kind);

    bool m_Visible = false;
    int32_t m_CullingMode = kAlwaysAnimate;
    int32_t m_UpdateMode = kNormalUpdate;
    PPtr<Avatar> m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    corvane::memory::CorvaneAllocator m_Allocator;
    BoundRecords m_Records;
    bool m_OwnsAvatarConstant = false;
    // Records handed over by SetBoundRecords: read, never freed.
    bool m_ExternalRecords = false;
    Transform* m_AvatarRoot = nullptr;
    Vector3f m_WorldRootDelta = Vector3f(0, 0, 0);
    bool m_ApplyRootMotion = true;
    dynamic_array<Object*> m_Renderers;
    dynamic_array<PPtr<AnimationClip>> m_BoundClips;
    ObjectDependencyNode m_AvatarLink;
    ObjectDependencyNode m_ControllerLink;
    bool m_AllowConstantClipSamplingOptimization = true;
    bool m_HasTransformHierarchy = true;
};
