#pragma once
// Makes the particles of the legacy emitter on its game object bounce off the colliders of the
// physics world: one ray a particle along its move of the frame; a hit puts the particle on the
// surface, reflects and scales its velocity, takes energy off it and can send
// "OnParticleCollision" both ways. Without physics nothing collides. Main thread only.

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Utilities/BitField.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Scene/Component.h"

class WorldParticleCollider : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(WorldParticleCollider, Ormel::Component)
    ORMEL_DECLARE_SERIALIZE(WorldParticleCollider)
public:
    explicit WorldParticleCollider(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    void Reset() override;

    // Called by the emitter right after its animator, with the emitter's particles.
    void UpdateCollider(dynamic_array<Particle>& particles, PrivateParticleInfo& info, float deltaTime);

    float GetBounceFactor() const { return m_BounceFactor; }
    void SetBounceFactor(float factor) { m_BounceFactor = factor; }
    // Seconds of energy a collision takes.
    float GetCollisionEnergyLoss() const { return m_CollisionEnergyLoss; }
    void SetCollisionEnergyLoss(float seconds) { m_CollisionEnergyLoss = seconds; }
    // The layer mask of the rays.
    uint32_t GetCollidesWith() const { return m_CollidesWith.m_Bits; }
    void SetCollidesWith(uint32_t layers) { m_CollidesWith.m_Bits = layers; }
    bool GetSendCollisionMessage() const { return m_SendCollisionMessage; }
    void SetSendCollisionMessage(bool send) { m_SendCollisionMessage = send; }
    // A bounced particle slower than this dies.
    float GetMinKillVelocity() const { return m_MinKillVelocity; }
    void SetMinKillVelocity(float speed) { m_MinKillVelocity = speed; }

private:
    float m_BounceFactor;
    float m_CollisionEnergyLoss;
    BitField m_CollidesWith;
    bool m_SendCollisionMessage;
    float m_MinKillVelocity;
};
