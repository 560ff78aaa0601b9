#pragma once
// What an animator asks of the controller it plays, whichever kind it is: the controller
// constant, the clip bindings built for it, its clips, the texts of its identifiers. Two
// dependency lists carry the changes: the dependents (animators, override controllers)
// hear "OnDidModifyAnimatorController", and the clip links tie the controller to the
// motions it uses, which tell it "OnDidModifyMotion".

#include <cstdint>
#include <string>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Scene/ObjectDependency.h"

struct AnimationSetBindings;
namespace corvane
{
namespace animation
{
struct ControllerConstant;
}
} // namespace corvane

class RuntimeAnimatorController : public NamedObject
{
    ORMEL_DECLARE_OBJECT(RuntimeAnimatorController, NamedObject)
public:
    typedef dynamic_array<PPtr<AnimationClip>> AnimationClipVector;

    explicit RuntimeAnimatorController(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Tells the dependents once more, then dissolves every link and attachment.
    ~RuntimeAnimatorController() override;

    // Null without a constant.
    virtual const corvane::animation::ControllerConstant* GetAsset() = 0;
    // Null when none can be built.
    virtual AnimationSetBindings* GetAnimationSetBindings() = 0;
    // The clips the constant's clip indices name, in order.
    virtual AnimationClipVector GetAnimationClips() = 0;
    // The empty text for an identifier the controller has no text for.
    virtual std::string StringFromID(uint32_t identifier) = 0;
    // Links the controller to every clip of GetClipsForDependencies that resolves (an
    // unloaded clip is loaded); null and unresolvable entries are passed over.
    virtual void RebuildClipDependencies();
    virtual AnimationClipVector GetClipsForDependencies() = 0;

    ObjectDependencyList& GetDependents() { return m_Dependents; }
    ObjectDependencyList& GetClipLinks() { return m_ClipLinks; }
    // Sends "OnDidModifyAnimatorController" to every dependent.
    void NotifyDependents();

private:
    ObjectDependencyList m_Dependents;
    ObjectDependencyList m_ClipLinks;
};
