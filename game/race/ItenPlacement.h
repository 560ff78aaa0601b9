#pragma once
// Turbo boxes and where they go: a touched box (any trigger contact) switches its collider off,
// waits a frame and asks the scene's `ItenPlacement` for a new spot, which hangs it 20 above a
// random point of the race's main path for a second and then lets it fall under the physics
// gravity to rest 0.3 above that point, touchable again from the start of the fall. Without an
// `ItenPlacement` nothing answers and a touched box stays where it was with its collider off.
#include "game/race/RaceTypes.h"

namespace Game
{
struct TurboIten : Iten
{
    // World heights of the current fall: its start, its rest, this frame's.
    float yStart;
    float yDest;
    float yCurr;
    // Seconds since the fall started.
    float fallTime;

    // Every turbo box takes a random place when the race scene starts.
    void Start();
    void Update();
    // The overrides of Iten's coroutine factories.
    brevix::Enumerator AnimEnd();
    brevix::Enumerator AnimStart(OrmelEngine::Vector3 pos);
    BREVIX_CLASS(TurboIten)
};

// One per circuit scene: places the pick-ups that ask through GM.RepositionIten.
struct ItenPlacement : OrmelEngine::BrevixBehaviour
{
    void Awake();
    void OnDestroy();
    void RepositionIten(Iten* iten);
    BREVIX_CLASS(ItenPlacement)
};
} // namespace Game
