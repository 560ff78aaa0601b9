#pragma once
// Power-up models on the track: the item box that vanishes when a kart touches it (the kart
// draws its power-up, Car), and the spinning, bobbing model of a power-up.
#include <cstdint>

#include "scriptapi/Core/Object.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "scriptapi/Math/Vector3.h"

namespace Game
{
struct PowerUpIten : OrmelEngine::BrevixBehaviour
{
    // A power-up number drawn at start; nothing reads it.
    int32_t power;
    void Start();
    // A kart takes the box off the track.
    void OnTriggerEnter(OrmelEngine::Collider* other);
    BREVIX_CLASS(PowerUpIten)
};

// Turns about the world's up axis and bobs between where it started and twice `height` above,
// only while a camera sees it.
struct PowerUpAnim : OrmelEngine::BrevixBehaviour
{
    // Degrees a second.
    float speedRotation;
    // Degrees of bobbing phase a second.
    float speedHover;
    float height;
    float count;
    OrmelEngine::Vector3 oPos;

    void ctor();
    void Start();
    void Update();
    BREVIX_CLASS(PowerUpAnim)
};
} // namespace Game
