#pragma once
// The particle system's stored main settings and its run-time state, which modules read and
// the update writes.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

// A point and a direction carried by an affine matrix (local to world space and back).
inline Vector3f ParticleTransformPoint(const Matrix4x4f& m, const Vector3f& p)
{
    return Vector3f(m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 2) * p.z + m.Get(0, 3),
                    m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 2) * p.z + m.Get(1, 3),
                    m.Get(2, 0) * p.x + m.Get(2, 1) * p.y + m.Get(2, 2) * p.z + m.Get(2, 3));
}

inline Vector3f ParticleTransformDirection(const Matrix4x4f& m, const Vector3f& v)
{
    return Vector3f(m.Get(0, 0) * v.x + m.Get(0, 1) * v.y + m.Get(0, 2) * v.z,
                    m.Get(1, 0) * v.x + m.Get(1, 1) * v.y + m.Get(1, 2) * v.z,
                    m.Get(2, 0) * v.x + m.Get(2, 1) * v.y + m.Get(2, 2) * v.z);
}

// Stored; clamped by CheckConsistency after every read.
struct ParticleSystemMainSettings
{
    float lengthInSec = 5.0f;
    float startDelay = 0.0f;
    float speed = 1.0f;
    // 0: a new seed from the process counter at every re-seeding.
    uint32_t randomSeed = 0;
    bool looping = true;
    bool prewarm = false;
    bool playOnAwake = true;
    // Particles live in the emitter's local space and move with it.
    bool moveWithTransform = true;

    // "lengthInSec" 0.1 .. 100000, "startDelay" and "speed" at least 0.
    void CheckConsistency();
};

// Births a sub-emitter caused during a threaded update, applied on the main thread after it.
struct SubEmitterEvent
{
    float emissionInterval;
    float emissionCarry;
    Vector3f position;
    Vector3f velocity;
    // 0 birth, 1 collision, 2 death.
    int32_t kind;
    int32_t subEmitterIndex;
    int32_t particleCount;
    int32_t rateCount;
    float step;
    float time;
    float age;
};

// An emission batch kept for the closed-form simulation.
struct ProceduralEmit
{
    float emitTime;
    float age;
    float emissionCarry;
    // Seconds between particles.
    float spacing;
    uint64_t count;
    // Of count, those spread over the step; the rest are bursts.
    uint64_t spreadCount;
};

// A collision plane prepared for one update: the points x with Dot(normal, x) + distance = 0,
// in the system's simulation space, the normal of unit length.
struct ParticleCollisionPlane
{
    Vector3f normal;
    float distance;
};

// A wind zone as the external-forces module reads it in an update.
struct ParticleWindZone
{
    Vector3f position;
    Vector3f direction;
    // 0 directional, 1 spherical.
    int32_t mode;
    float radius;
    // The main strength with the pulse applied.
    float strength;
};

struct ParticleEmissionState
{
    float interval = 0.0f;
    float carry = 0.0f;
};

struct ParticleSystemRunState
{
    ParticleSystemRunState();

    float accumulatedTime = 0.0f;
    float delayRemaining = 0.0f;
    bool playing = false;
    bool restartPending = true;
    bool emissionHalted = false;
    uint64_t rayBudget = 0;
    uint64_t traceCursor = 0;
    bool drivenBySubEmitter = false;
    bool deferSubEmitterEvents = false;
    bool closedFormCapable = true;
    // Script changes; the closed form stays off until the next restart.
    bool closedFormBlocked = false;
    bool culled = false;
    double culledAt = 0.0;
    int32_t loopCount = 0;
    // The emitter's world rotation and position (no scale), and its inverse.
    Matrix4x4f localToWorld;
    Matrix4x4f worldToLocal;
    Vector3f emitterVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f emitterScale = Vector3f(1.0f, 1.0f, 1.0f);
    Vector3f boundsMin = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f boundsMax = Vector3f(0.0f, 0.0f, 0.0f);
    float maxSizeFloor = 0.0f;
    // Within the current loop.
    float time = 0.0f;
    dynamic_array<SubEmitterEvent> subEmitReplays;
    dynamic_array<ProceduralEmit> proceduralEmits;
    // The collision planes of the update (plane collision).
    dynamic_array<ParticleCollisionPlane> preparedPlanes;
    // The wind zones of the update (external forces).
    dynamic_array<ParticleWindZone> windZones;
    ParticleEmissionState emissionState;
};
