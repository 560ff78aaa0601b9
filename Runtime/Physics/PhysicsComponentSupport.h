#pragma once
// What the physics components have in common: the meta flags their stored settings carry and
// the transform a component takes its pose from.

#include "Runtime/Core/Transfer/TransferOptions.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Scene/GameObject.h"

class Transform;

// Fields an editor shows only in its simple view; kept in the stored form's meta flags.
inline constexpr TransferMetaFlags kHiddenSettingMetaFlags = 0x800;
// The enabled field of a collider: hidden in the editor and animated as a boolean.
inline constexpr TransferMetaFlags kEnabledMetaFlags = 257;

// The transform of the component's game object, or null while it has none.
inline Transform* TransformOf(const Ormel::Component& component)
{
    Ormel::GameObject* gameObject = component.GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}
