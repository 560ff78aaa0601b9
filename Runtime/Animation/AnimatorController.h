#pragma once
// The controller asset: a controller constant (layers of state machines) in a chained
// allocator of its own, the texts of its identifiers and the clips its states play. After a load it links itself to its clips and builds their bindings once, in
// the same allocator, so they go with the constant. A clip that changes tells it, and it
// passes "OnDidModifyAnimatorController" on to its animators and override controllers; its
// constant and bindings stay as they are until it is destroyed.

#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Animator/corvane/ConstantStoredForm.h"
#include "Runtime/Core/Transfer/SerializeUtility.h"

class AnimatorController : public RuntimeAnimatorController
{
    ORMEL_DECLARE_OBJECT(AnimatorController, RuntimeAnimatorController)
    ORMEL_DECLARE_SERIALIZE(AnimatorController)
public:
    explicit AnimatorController(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~AnimatorController() override;
    static void InitializeClass();

    // Builds the clip links and the bindings when there is a constant and no bindings yet.
    void AfterLoad(AfterLoadMode mode) override;
    void CheckConsistency() override {}

    const corvane::animation::ControllerConstant* GetAsset() override { return m_Data.m_Controller; }
    AnimationSetBindings* GetAnimationSetBindings() override { return m_Bindings; }
    AnimationClipVector GetAnimationClips() override { return m_AnimationClips; }
    std::string StringFromID(uint32_t identifier) override;
    AnimationClipVector GetClipsForDependencies() override { return GetAnimationClips(); }

    AnimationClipVector& GetClipList() { return m_AnimationClips; }
    const corvane::TOSMap& GetTOS() const { return m_Data.m_TOS; }
    uint32_t GetControllerSize() const { return m_Data.m_ControllerSize; }
    // What the asset keeps of its constant, for the data builder and tests that build one
    // in code.
    corvane::animation::ControllerConstantData& GetConstantData() { return m_Data; }

private:
    AnimationClipVector m_AnimationClips;
    corvane::animation::ControllerConstantData m_Data;
    AnimationSetBindings* m_Bindings = nullptr;
};
