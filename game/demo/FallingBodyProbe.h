#pragma once
// The demo scene's falling body: a rigid body dropped from rest onto the ground whose script
// says, after a fixed number of physics steps, how high it is. It keeps its game object across the level
// load, so that it falls on in the next scene.
#include "scriptapi/Core/Object.h"

namespace Demo
{
struct FallingBodyProbe : OrmelEngine::BrevixBehaviour
{
    // Stored: the physics steps after which the height is logged.
    int32_t logAfterSteps;
    // Fixed steps seen so far.
    int32_t fixedSteps;

    void ctor();
    void Start();
    void FixedUpdate();
    BREVIX_CLASS(FallingBodyProbe)
};
} // namespace Demo
