/*
 * Traces the frame's move of the emitter's particles as rays and rewrites those that hit
 * something, directly in the emitter's array. The rays run in world space, so local-space
 * particles are converted for the trace and their results converted back before being stored.
 * Messages go out in the middle of the loop, after the bounce is written, so receivers see the new
 * state and may change the array. Energy loss, removal and the growing of the bounds come after
 * that.
 */
#include "Runtime/Particles/WorldParticleCollider.h"

#include <algorithm>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Misc/IRaycast.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

WorldParticleCollider::WorldParticleCollider(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode),
      m_BounceFactor(0.5f),
      m_CollisionEnergyLoss(0.0f),
      m_SendCollisionMessage(false),
      m_MinKillVelocity(0.0f)
{
    // All 32 bits set lets the rays meet every layer. Reset repeats these defaults, so the two
    // must be changed together.
    m_CollidesWith.m_Bits = 0xFFFFFFFFu;
}

void WorldParticleCollider::Reset()
{
    Super::Reset();
    m_BounceFactor = 0.5f;
    m_CollisionEnergyLoss = 0.0f;
    m_CollidesWith.m_Bits = 0xFFFFFFFFu;
    m_SendCollisionMessage = false;
    m_MinKillVelocity = 0.0f;
}

template <class TransferFunction>
void WorldParticleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_BounceFactor, "m_BounceFactor");
    transfer.Transfer(m_CollisionEnergyLoss, "m_CollisionEnergyLoss");
    transfer.Transfer(m_CollidesWith, "m_CollidesWith");
    transfer.Transfer(m_SendCollisionMessage, "m_SendCollisionMessage");
    transfer.Align();
    transfer.Transfer(m_MinKillVelocity, "m_MinKillVelocity");
}
ORMEL_IMPLEMENT_TRANSFER(WorldParticleCollider)

void WorldParticleCollider::UpdateCollider(dynamic_array<Particle>& particles, PrivateParticleInfo& info,
                                           float deltaTime)
{
    IRaycast* raycast = GetRaycastInterface();
    Ormel::GameObject* gameObject = GetGameObject();
    if (raycast == nullptr || gameObject == nullptr)
        return;
    // Local-space particles are carried by the emitter's rotation and position, never its scale.
    Vector3f origin(0, 0, 0);
    Quaternionf rotation(0, 0, 0, 1);
    if (!info.useWorldSpace)
    {
        Transform* transform = gameObject->GetTransform();
        if (transform == nullptr)
            return;
        transform->GetWorldPositionAndRotation(origin, rotation);
    }
    const Quaternionf inverse = Conjugate(rotation);
    // Read once for the whole pass: a message receiver that changes either setting affects only
    // the next call, while the mask and energy loss are read afresh at each use.
    const float k = m_BounceFactor;
    const float minKill2 = m_MinKillVelocity * m_MinKillVelocity;
    for (size_t i = 0; i < particles.size();)
    {
        Particle& p = particles[i];
        Vector3f step = p.velocity * deltaTime;
        // The particle has already moved, so stepping back gives the ray's start.
        Vector3f start = p.position - step;
        const float length = Magnitude(step);
        // Keeps the division by length below sound; written negated so that a length that is no
        // number is skipped too.
        if (!(length >= 0.00001f))
        {
            ++i;
            continue;
        }
        Vector3f velocity = p.velocity;
        if (!info.useWorldSpace)
        {
            start = RotateVectorByQuat(rotation, start) + origin;
            step = RotateVectorByQuat(rotation, step);
            velocity = RotateVectorByQuat(rotation, velocity);
        }
        IRaycast::CastResult hit;
        // The ray reaches half a size beyond the move, so the particle's edge collides, not its
        // centre: size 0.2 and a move of 0.5 give 0.6.
        if (!raycast->Raycast(Ray(start, step / length), p.size * 0.5f + length, hit, m_CollidesWith.m_Bits))
        {
            ++i;
            continue;
        }
        const Vector3f scaled = velocity * k;
        // Mirrors the scaled velocity about the surface: (3, -4, 0) with factor 0.5 and normal (0,
        // 1, 0) becomes (1.5, -2, 0), then (1.5, 2, 0). Sliding speed is scaled as well.
        const Vector3f bounced = scaled - hit.normal * (2.0f * Dot(scaled, hit.normal));
        // Slightly more than the half size, leaving a small gap to the surface.
        const Vector3f placed = hit.point + hit.normal * (p.size * 0.51f);
        if (info.useWorldSpace)
        {
            p.velocity = bounced;
            p.position = placed;
        }
        else
        {
            p.velocity = RotateVectorByQuat(inverse, bounced);
            p.position = RotateVectorByQuat(inverse, placed - origin);
        }
        if (m_SendCollisionMessage)
        {
            Object* object = PPtrToObject(hit.colliderInstanceID);
            Ormel::GameObject* other = object != nullptr && object->IsDerivedFrom(kClassComponent)
                                           ? static_cast<Ormel::Component*>(object)->GetGameObject()
                                           : nullptr;
            if (other != nullptr)
            {
                MessageData toThis;
                toThis.SetData(other, kClassGameObject);
                gameObject->SendMessageAny(kParticleCollision, toThis);
                MessageData toOther;
                toOther.SetData(gameObject, kClassGameObject);
                other->SendMessageAny(kParticleCollision, toOther);
            }
        }
        // A message's receiver may have cleared the particles.
        if (i >= particles.size())
            break;
        // Indexed again because a receiver may have resized the array, leaving p dangling.
        Particle& q = particles[i];
        q.energy -= m_CollisionEnergyLoss;
        // Energy of exactly 0 kills; a minimum speed of 0 kills nothing.
        if (!(q.energy > 0.0f) || SqrMagnitude(q.velocity) < minKill2)
        {
            // The last particle fills the gap, and i stays put so that it gets its own trace.
            q = particles.back();
            particles.pop_back();
            continue;
        }
        // Bounds only grow here, in the particles' own space, because the bounce moved this one.
        info.boundsMin = Vector3f(std::min(info.boundsMin.x, q.position.x), std::min(info.boundsMin.y, q.position.y),
                                  std::min(info.boundsMin.z, q.position.z));
        info.boundsMax = Vector3f(std::max(info.boundsMax.x, q.position.x), std::max(info.boundsMax.y, q.position.y),
                                  std::max(info.boundsMax.z, q.position.z));
        ++i;
    }
}

ORMEL_IMPLEMENT_CLASS(WorldParticleCollider, nullptr, nullptr, nullptr);
