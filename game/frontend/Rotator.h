#pragma once
// The logos scene's spinner: an object turned at a constant rate, `eulersPerSecond` degrees a
// second about its own x, y and z axes, scaled by each frame's time.
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"

// The script class "Rotator" of the game's image. Its C++ home is a namespace of its own: the
// race's circuits have a rotator template of that name in Game.
namespace Game::logos
{
struct Rotator : OrmelEngine::BrevixBehaviour
{
    // Degrees a second about x, y and z; a slow turn about z unless the scene says otherwise.
    OrmelEngine::Vector3 eulersPerSecond;
    OrmelEngine::Transform* myTransform;

    void ctor();
    void Start();
    void Update();
    BREVIX_CLASS(Rotator)
};
} // namespace Game::logos
