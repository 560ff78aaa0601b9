#pragma once
// SpringPosition: moves its object towards a target position, as far as the panel starts one to
// pull dragged content back inside its bounds. The motion itself comes with the kit's tweens.
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Vector3.h"

namespace Game
{
struct SpringPosition : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Vector3 target;
    float strength;
    bool worldSpace;
    bool ignoreTimeScale;

    void ctor();
    // The object's spring (added when it has none) with the target and strength, enabled.
    static SpringPosition* Begin(OrmelEngine::GameObject* go, OrmelEngine::Vector3 pos, float strength);
    BREVIX_CLASS(SpringPosition)
};
} // namespace Game
