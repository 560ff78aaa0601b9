#pragma once
// The hub garage demo's script: at its wake it saves what the level shows (the default parts and
// the second wheels owned, the third wheels for sale); at its start it fits the saved parts on
// every kart of the line-up but the first, which the garage camera fits itself.
#include "game/GameScripts.h"
#include "scriptapi/Core/Transform.h"

namespace Demo
{
struct HubGarageDemo : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Transform* Line;

    void Awake();
    void Start();
    BREVIX_CLASS(HubGarageDemo)
};
} // namespace Demo
