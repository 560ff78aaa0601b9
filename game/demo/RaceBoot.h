#pragma once
// The race bundle's first scene: it opens the race through the loading scene, as the game's
// menus do.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"

namespace Demo
{
struct RaceBoot : OrmelEngine::BrevixBehaviour
{
    // Stored: the circuit scene to load.
    brevix::String* levelName;

    void Start();
    BREVIX_CLASS(RaceBoot)
};
} // namespace Demo
