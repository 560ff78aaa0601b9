#pragma once
// The garage demo's script: at its wake it saves the player's state the level shows (the second
// chassis "CHS-002" owned and fitted, the driver "Pimbrook" owned, so that the carousel's next
// character is the first one locked); at its start it assembles the player's kart on `Kart`
// from the saved parts, lights on, and seats the selected driver on it.
#include "game/GameScripts.h"
#include "scriptapi/Core/Transform.h"

namespace Demo
{
struct GarageDemo : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Transform* Kart;

    void Awake();
    void Start();
    BREVIX_CLASS(GarageDemo)
};
} // namespace Demo
