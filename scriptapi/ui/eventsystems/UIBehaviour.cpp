/*
 * Answers a UI component's state from the engine at the moment of the call and registers the class
 * with the script runtime. The plain IsActive is the base body, while CallIsActive goes through
 * the runtime so that a derived class's version runs.
 */
#include "scriptapi/ui/eventsystems/UIBehaviour.h"

#include "platform/script_runtime/Call.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine::EventSystems
{
bool UIBehaviour::IsActive()
{
    return get_enabled() && get_isActiveAndEnabled() && brevix::NotNull(get_gameObject())->get_activeInHierarchy();
}

bool UIBehaviour::IsDestroyed()
{
    // A plain pointer comparison would be false here, since the reference itself still exists; the
    // operator also looks at the native object.
    return Object::op_Equality(this, nullptr);
}

bool UIBehaviour::CallIsActive()
{
    // The name and the argument count 0 must match the registration below.
    return brevix::CallOverride<bool>(this, BREVIX_METHOD(UIBehaviour, "IsActive", 0));
}

BREVIX_DEFINE_CLASS(UIBehaviour, BrevixBehaviour, kEngineImage, kEventSystemsNamespace, "UIBehaviour",
                    brevix::kTypePublic | brevix::kTypeAbstract | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Self = UIBehaviour;
    // New virtual slots that derived classes can override; IsDestroyed below is registered without
    // the virtual flag.
    constexpr uint32_t kMessage = kMethodFamily | kMethodVirtual | kMethodNewSlot;
    d.AddMethod<&Self::Awake>("Awake", kMessage);
    d.AddMethod<&Self::OnEnable>("OnEnable", kMessage);
    d.AddMethod<&Self::Start>("Start", kMessage);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMessage);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMessage);
    d.AddMethod<&Self::IsActive>("IsActive", kMethodPublic | kMethodVirtual | kMethodNewSlot);
    d.AddMethod<&Self::OnRectTransformDimensionsChange>("OnRectTransformDimensionsChange", kMessage);
    d.AddMethod<&Self::OnBeforeTransformParentChanged>("OnBeforeTransformParentChanged", kMessage);
    d.AddMethod<&Self::OnTransformParentChanged>("OnTransformParentChanged", kMessage);
    d.AddMethod<&Self::OnDidApplyAnimationProperties>("OnDidApplyAnimationProperties", kMessage);
    d.AddMethod<&Self::OnCanvasGroupChanged>("OnCanvasGroupChanged", kMessage);
    d.AddMethod<&Self::IsDestroyed>("IsDestroyed", kMethodPublic);
    d.AddCtor<&Self::ctor>(kMethodFamily);
}
} // namespace OrmelEngine::EventSystems
