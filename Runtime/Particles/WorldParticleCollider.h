#pragma once
// Makes the particles of the legacy emitter on its game object bounce off the colliders of the
// physics world: one ray a particle along its move of the frame; a hit puts the particle on the
// surface, reflects and scales its velocity, takes energy off it and can send
// "OnParticleCollision" both ways. Without physics nothing collides. Main thread only.

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Utilities/BitField.h"
#include "Runtime/Scene/Component.h"

struct Particle;
struct PrivateParticleInfo;

class WorldParticleCollider : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(WorldParticleCollider, Ormel::Component)
    ORMEL_DECLARE_SERIALIZE(WorldParticleCollider)
public:
    explicit WorldParticleCollider(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    void Reset() override;

    // Called by the emitter right after its animator, with the emitter's particles.
    void UpdateCollider(dynamic_array<Particle>& particles, PrivateParticleInfo& info, float deltaTime);

    void SetBounceFactor(float factor) { m_BounceFactor = factor; }
    void SetCollisionEnergyLoss(float seconds) { m_CollisionEnergyLoss = seconds; }
    void SetCollidesWith(uint32_t layers) { m_CollidesWith.m_Bits = layers; }
    void SetSendCollisionMessage(bool send) { m_SendCollisionMessage = send; }
    void SetMinKillVelocity(float speed) { m_MinKillVelocity = speed; }

private:
    float m_BounceFactor;
    float m_CollisionEnergyLoss;
    BitField m_CollidesWith;
    bool m_SendCollisionMessage;
    float m_MinKillVelocity;
};
