#pragma once
// The live particles of one particle system as a structure of arrays: one array per particle
// property, all of one length, so that every module walks only the flat arrays it needs in
// index order. The axis-of-rotation, rotational-speed and sub-emitter carry arrays are added on
// demand and stay once added. Particle order is not stable: a particle is removed by moving the
// last one into its place.
//
// The buffer also carries the two collision event lists: one filled during a frame while the
// other is delivered as messages.
//
// A buffer is written by its own system's update only (on the main thread or the one worker
// running that update) and by the main thread between updates; nothing is locked.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"

struct ParticleCollisionEvent
{
    Vector3f intersection;
    Vector3f normal;
    Vector3f velocity;
    int32_t colliderInstanceID;
    // The rigid body of the hit collider, or the collider itself without one.
    int32_t receiverInstanceID;
};

class ParticleCollisionEventLists
{
public:
    void Add(const ParticleCollisionEvent& event) { m_Lists[m_Current].push_back(event); }
    // The other list becomes the one filled, emptied first.
    void Swap();
    // The list being filled, by receiver, ascending (ties in any order).
    void SortByReceiver();
    void Clear();
    const dynamic_array<ParticleCollisionEvent>& GetCurrent() const { return m_Lists[m_Current]; }
    const dynamic_array<ParticleCollisionEvent>& GetOther() const { return m_Lists[1 - m_Current]; }
    int GetCurrentIndex() const { return m_Current; }

private:
    dynamic_array<ParticleCollisionEvent> m_Lists[2];
    int32_t m_Current = 0;
};

class ParticleBuffer
{
public:
    static constexpr int kMaxSubEmitterCarries = 2;
    // Bytes a particle takes in one block with every optional array (AssignExternal).
    static constexpr size_t kMaxBytesPerParticle = 84;

    ParticleBuffer() = default;
    ParticleBuffer(const ParticleBuffer&) = delete;
    ParticleBuffer& operator=(const ParticleBuffer&) = delete;

    size_t Count() const { return position.size(); }
    // Every present array to count; new slots hold no defined values.
    void Resize(size_t count);
    // Room for count particles in every present array, and in the optional ones when they are
    // added; the particles stay as they are. Never less room than there is.
    void Reserve(size_t count);
    size_t Capacity() const { return position.capacity(); }
    void Swap(size_t i, size_t j);
    void CopyParticle(size_t dst, size_t src);
    // Particles of source to at, at + 1 ... (this buffer is sized by the caller); the axes only
    // withAxes, this buffer's carry arrays only withCarries. An empty source copies nothing.
    void CopyRange(const ParticleBuffer& source, size_t at, bool withAxes, bool withCarries);
    // Removes particle i: the last particle takes its place.
    void Kill(size_t i)
    {
        CopyParticle(i, Count() - 1);
        Resize(Count() - 1);
    }

    // Bytes AssignExternal lays n particles out in, for this buffer's optional arrays.
    size_t GetExternalBlockSize(size_t n) const;
    // Every present array becomes a view of n elements inside block (memory owned before is
    // freed); a view owns nothing and the caller frees the block.
    void AssignExternal(void* block, size_t n);

    bool UsesAxisOfRotation() const { return usesAxisOfRotation; }
    bool UsesRotationalSpeed() const { return usesRotationalSpeed; }
    int GetNumSubEmitterCarries() const { return numSubEmitterCarries; }
    // (0, 1, 0) for every particle.
    void EnableAxisOfRotation();
    // 0 for every particle.
    void EnableRotationalSpeed();
    // Carry arrays from the current count up to n - 1 are sized and zero-filled; lowering only
    // lowers the count. n is kept within 0 .. 2.
    void SetNumSubEmitterCarries(int n);
    uint8_t GetCollisionEventMode() const { return collisionEventMode; }
    // A new mode without bit 0 empties both event lists; an unchanged mode changes nothing.
    void SetCollisionEventMode(uint8_t mode);
    ParticleCollisionEventLists& GetCollisionEvents() { return collisionEvents; }

    dynamic_array<Vector3f> position;
    dynamic_array<Vector3f> velocity;
    dynamic_array<Vector3f> animatedVelocity;
    dynamic_array<Vector3f> axisOfRotation;
    dynamic_array<float> rotation;
    dynamic_array<float> rotationalSpeed;
    dynamic_array<float> size;
    dynamic_array<ColorRGBA32> color;
    dynamic_array<uint32_t> randomSeed;
    // Remaining; the particle dies below 0.
    dynamic_array<float> lifetime;
    dynamic_array<float> startLifetime;
    dynamic_array<float> subEmitterCarry[kMaxSubEmitterCarries];

private:
    ParticleCollisionEventLists collisionEvents;
    bool usesAxisOfRotation = false;
    bool usesRotationalSpeed = false;
    uint8_t collisionEventMode = 0;
    int32_t numSubEmitterCarries = 0;
};
