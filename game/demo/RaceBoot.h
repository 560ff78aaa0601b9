#pragma once
// The race bundle's first scene: it opens the race through the loading scene, as the game's
// menus do; the circuit is its stored one unless the program asked for another (a race replay
// of a recording made on another circuit of the bundle).
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"

namespace Demo
{
struct RaceBoot : OrmelEngine::BrevixBehaviour
{
    // Stored: the circuit scene to load.
    brevix::String* levelName;
    // Null or empty: the stored circuit.
    static brevix::String* requestedLevel;

    void Start();
    BREVIX_CLASS(RaceBoot)
};
} // namespace Demo
