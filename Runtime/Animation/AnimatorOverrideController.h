#pragma once
// A controller that plays another controller's state machines with some of its clips
// replaced. It has no constant of its own: it borrows the base controller's constant and
// texts, and builds its own clip bindings from the base constant and the overridden clip
// list on first request, keeping them until the base controller or one of its clips
// changes. Before it lets the bindings go it tells its own dependents, so that no animator
// keeps using them.
//
// Override controllers may name one another as base; a file may even make a ring of them.
// Every walk down the bases stops where it would meet a controller already on the way, and
// a change passed around a ring stops where it started.

#include <cstdint>

#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Animator/corvane/CorvaneAllocator.h"
#include "Runtime/Core/Transfer/SerializeUtility.h"

struct AnimationClipOverride
{
    PPtr<AnimationClip> m_OriginalClip;
    PPtr<AnimationClip> m_OverrideClip;

    static const char* GetTypeString() { return "AnimationClipOverride"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_OriginalClip, "m_OriginalClip");
        transfer.Transfer(m_OverrideClip, "m_OverrideClip");
    }
};

class AnimatorOverrideController : public RuntimeAnimatorController
{
    ORMEL_DECLARE_OBJECT(AnimatorOverrideController, RuntimeAnimatorController)
    ORMEL_DECLARE_SERIALIZE(AnimatorOverrideController)
public:
    typedef dynamic_array<AnimationClipOverride> AnimationClipOverrideVector;

    explicit AnimatorOverrideController(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~AnimatorOverrideController() override;
    static void InitializeClass();

    // Attaches to the base controller and tells the own dependents, which rebuild.
    void AfterLoad(AfterLoadMode mode) override;

    const corvane::animation::ControllerConstant* GetAsset() override;
    // Builds them when there are none; null without a base constant.
    AnimationSetBindings* GetAnimationSetBindings() override;
    // The base list with each clip replaced by the override of the first pair naming it,
    // when that override resolves.
    AnimationClipVector GetAnimationClips() override;
    std::string StringFromID(uint32_t identifier) override;
    // The same walk, taking a pair's override as it stands: a null override gives a null
    // entry, so that no link is made for it.
    AnimationClipVector GetClipsForDependencies() override;
    virtual void BuildAnimationSetBindings();
    virtual void ReleaseAnimationSetBindings();

    // A change of the base controller or of a linked clip: the dependents hear of it while
    // the old bindings still exist, then the bindings go.
    void OnBaseOrClipModified();

    PPtr<RuntimeAnimatorController> GetController() const { return m_Controller; }
    void SetController(PPtr<RuntimeAnimatorController> controller) { m_Controller = controller; }
    AnimationClipOverrideVector& GetClips() { return m_Clips; }
    // The bindings as they are, without building them.
    AnimationSetBindings* PeekAnimationSetBindings() const { return m_Bindings; }
    const ObjectDependencyNode& GetBaseAttachment() const { return m_BaseAttachment; }
    // Reads "m_Clips" as the read transfer does: from the stream, or, when the reader has an
    // active resource image, as a count and the offset of the pairs in that image.
    void ReadClips(BinaryReadTransfer& transfer);

private:
    // The base controller, or null when there is none or the walk down the bases came back
    // here.
    RuntimeAnimatorController* BaseController() const;
    AnimationClipVector BaseClips();
    template <bool ForDependencies>
    AnimationClipVector OverriddenClips();

    PPtr<RuntimeAnimatorController> m_Controller;
    AnimationClipOverrideVector m_Clips;
    AnimationSetBindings* m_Bindings = nullptr;
    corvane::memory::CorvaneAllocator m_BindingsAllocator;
    ObjectDependencyNode m_BaseAttachment;
    // Set while a walk goes through this controller's base, and while a change is passed on.
    bool m_InBaseWalk = false;
    bool m_Notifying = false;
};
