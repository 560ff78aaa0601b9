#pragma once
// OrmelEngine.EventSystems.UIBehaviour: the base of the canvas UI's script components. It
// gathers the engine messages canvas components react to as overridable members with empty
// bodies, and answers whether a component takes part (IsActive, read from the engine at the
// moment of the call) and whether its native object is gone (IsDestroyed). It keeps no state.
//
// The virtual members dispatch through the object's class: the Call forms are what C++ callers
// use, the plain forms are the base's own bodies.
#include "scriptapi/Core/Object.h"

namespace OrmelEngine::EventSystems
{
inline constexpr const char* kEventSystemsNamespace = "OrmelEngine.EventSystems";

struct UIBehaviour : BrevixBehaviour
{
    void ctor() { BrevixBehaviour::ctor(); }
    void Awake() {}
    void OnEnable() {}
    void Start() {}
    void OnDisable() {}
    void OnDestroy() {}
    // Enabled, active and enabled, and the game object active in the hierarchy, tested in
    // that order.
    bool IsActive();
    void OnRectTransformDimensionsChange() {}
    void OnBeforeTransformParentChanged() {}
    void OnTransformParentChanged() {}
    void OnDidApplyAnimationProperties() {}
    void OnCanvasGroupChanged() {}
    // The native object is gone, though scripts may still hold the reference.
    bool IsDestroyed();

    bool CallIsActive();
    BREVIX_CLASS(UIBehaviour)
};
} // namespace OrmelEngine::EventSystems
