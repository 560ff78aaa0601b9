#pragma once
// The particle system's modules but the initial one (InitialModule.h): each stores its fields
// after "enabled" and, where it has one, clamps them into their ranges in CheckConsistency,
// which the system runs right after each transfer of the module. What each module does to the
// particles comes with the simulation and drawing; until then they keep their settings.
//
// A module's curves rebuild their fast forms whenever they are read; a consistency check that
// clamps a scalar rebuilds the forms of that curve again. A stored number that is not a
// number is taken as the low end of a field's range where the field has one.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Core/Utilities/BitField.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Particles/ParticleCurves.h"
#include "Runtime/Physics/CollisionCache.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Particles/ParticleSystemTypes.h"

class Mesh;
class Object;
class ParticleBuffer;
class ParticleSystem;
class Transform;

// lo for a value below lo or not a number, hi above hi.
float ClampParticleSetting(float value, float lo, float hi);
// Clamps the curve's scalar and rebuilds its fast forms.
void ClampCurveScalar(MinMaxCurve& curve, float lo, float hi);

class EmissionModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxBursts = 4;
    enum Type : int32_t
    {
        kEmitOverTime = 0,
        kEmitOverDistance = 1
    };

    EmissionModule();
    // "rate" at least 0; the times of the bursts in use at least 0.
    void CheckConsistency();
    // The bursts in use: "m_BurstCount", at most 4.
    int GetBurstCount() const { return m_BurstCount < kMaxBursts ? m_BurstCount : kMaxBursts; }

    // The particles a step from loop time t0 to loop time t1 (dt seconds long, of a loop of
    // duration seconds) emits: the total, of which rateCount come from the rate and are spread
    // over the step; the rest are bursts. Emitting by distance, the rate counts per unit the
    // emitter moved at emitterVelocity, and there are no bursts. The rate is taken at the end
    // of the step (with the random at 1: the upper curve or constant); the fraction of a
    // particle left over carries to the next step in state, which also keeps the step's
    // interval between particles.
    int GetEmissionCount(ParticleEmissionState& state, const Vector3f& emitterVelocity, float t0, float t1, float dt,
                         float duration, int& rateCount);

    static const char* GetTypeString() { return "EmissionModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const countNames[kMaxBursts] = {"cnt0", "cnt1", "cnt2", "cnt3"};
        static const char* const timeNames[kMaxBursts] = {"time0", "time1", "time2", "time3"};
        TransferEnabled(transfer);
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(rate, "rate");
        for (int i = 0; i < kMaxBursts; ++i)
            transfer.Transfer(burstCounts[i], countNames[i]);
        for (int i = 0; i < kMaxBursts; ++i)
            transfer.Transfer(burstTimes[i], timeNames[i]);
        transfer.Transfer(m_BurstCount, "m_BurstCount");
        transfer.Align();
    }

    int32_t m_Type;
    MinMaxCurve rate;
    uint16_t burstCounts[kMaxBursts];
    float burstTimes[kMaxBursts];
    uint8_t m_BurstCount;
};

class ShapeModule : public ParticleSystemModule
{
public:
    enum ShapeType : int32_t
    {
        kSphere = 0,
        kSphereShell = 1,
        kHemiSphere = 2,
        kHemiSphereShell = 3,
        kCone = 4,
        kBox = 5,
        kMesh = 6,
        kConeShell = 7,
        kConeVolume = 8,
        kConeVolumeShell = 9
    };

    ShapeModule();
    ShapeModule(const ShapeModule&) = delete;
    ShapeModule& operator=(const ShapeModule&) = delete;
    void CheckConsistency();
    // Seeds the module's stream from "randomSeed" (the process counter for 0).
    void ResetSeed(uint32_t randomSeed) { random.SetSeed(NextParticleSeed(randomSeed)); }

    // Resolves "m_Mesh", makes owner one of its users (so that the system hears of its changes
    // and its deletion) and takes its vertices and triangles.
    void AwakeMesh(Object& owner);
    // The mesh changed: its data is taken again.
    void PrepareMeshData();
    // The mesh is going: a mesh shape emits at the origin until the next awake.
    void ForgetMesh();
    // Places the particles [first, count) on or in the shape and points them, carried by the
    // placement's 3x3 part, the offsets scaled by the emitter's scale first.
    void Start(const ParticleSystemRunState& state, ParticleBuffer& particles, const Matrix4x4f& placement,
               size_t first);
    // Widens the box (min, max) by the shape, scaled, for particles covering between a and b at
    // their start speed.
    void CalculateBounds(Vector3f& min, Vector3f& max, const Vector3f& scale, float a, float b) const;
    size_t GetMeshVertexCount() const { return m_Vertices.size(); }
    size_t GetMeshTriangleCount() const { return m_Triangles.size(); }

    static const char* GetTypeString() { return "ShapeModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        TransferEnabled(transfer);
        transfer.Transfer(type, "type");
        transfer.Transfer(radius, "radius");
        transfer.Transfer(angle, "angle");
        transfer.Transfer(length, "length");
        transfer.Transfer(boxX, "boxX");
        transfer.Transfer(boxY, "boxY");
        transfer.Transfer(boxZ, "boxZ");
        transfer.Transfer(placementMode, "placementMode");
        transfer.Transfer(m_Mesh, "m_Mesh");
        transfer.Transfer(randomDirection, "randomDirection");
        transfer.Align();
    }

    int32_t type;
    float radius;
    float angle;
    float length;
    float boxX, boxY, boxZ;
    int32_t placementMode;
    PPtr<Mesh> m_Mesh;
    bool randomDirection;
    ParticleRandom random;

private:
    struct MeshVertex
    {
        Vector3f position;
        Vector3f normal;
        ColorRGBA32 color;
    };
    struct MeshTriangle
    {
        float area;
        uint16_t index[3];
    };
    // The point, direction and colour of a mesh shape's next particle; false when the mesh has
    // no vertices or triangles (nothing drawn from the stream).
    bool MeshPoint(Vector3f& position, Vector3f& direction, ColorRGBA32& color);

    Mesh* m_ResolvedMesh = nullptr;
    ListNode<Object> m_MeshUser;
    dynamic_array<MeshVertex> m_Vertices;
    dynamic_array<MeshTriangle> m_Triangles;
    float m_TotalArea = 0.0f;
};

class ParticleBuffer;

// A particle's age over its start lifetime within [0, 1]; 1 for a start lifetime that is not
// above 0 (or not a number).
inline float ParticleNormalizedAge(float lifetime, float startLifetime)
{
    if (!(startLifetime > 0.0f))
        return 1.0f;
    const float age = (startLifetime - lifetime) / startLifetime;
    return age > 0.0f ? (age < 1.0f ? age : 1.0f) : 0.0f;
}

class SizeModule : public ParticleSystemModule
{
public:
    SizeModule() : ParticleSystemModule(false) {}
    // The drawn sizes [first, end) times the curve at each particle's normalised age, a
    // negative value counting as 0. The stored sizes stay.
    void Update(const ParticleBuffer& particles, float* sizes, size_t first, size_t end);

    static const char* GetTypeString() { return "SizeModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(curve, "curve");
    }

    MinMaxCurve curve;
};

// The "range" of the by-speed modules: the speeds mapped to curve time 0 and 1.
template <class TransferFunction>
void TransferSpeedRange(TransferFunction& transfer, Vector2f& range)
{
    transfer.Transfer(range, "range", kVectorLikeFlag);
}

class SizeBySpeedModule : public ParticleSystemModule
{
public:
    SizeBySpeedModule() : ParticleSystemModule(false), range(0.0f, 1.0f) {}
    // x = min(x, y - 0.001).
    void CheckConsistency();
    // As the size module's, at the speed mapped from "range" into [0, 1].
    void Update(const ParticleBuffer& particles, float* sizes, size_t first, size_t end);

    static const char* GetTypeString() { return "SizeBySpeedModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(curve, "curve");
        TransferSpeedRange(transfer, range);
    }

    MinMaxCurve curve;
    Vector2f range;
};

class RotationModule : public ParticleSystemModule
{
public:
    RotationModule() : ParticleSystemModule(false) {}
    // Adds the curve at each particle's normalised age to its rotational speed [first, end);
    // nothing when the buffer keeps no rotational speeds.
    void Update(ParticleBuffer& particles, size_t first, size_t end);
    // Adds the rotation the curve gives over each particle's age (L x its integral to the age).
    void UpdateProcedural(ParticleBuffer& particles);

    static const char* GetTypeString() { return "RotationModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(curve, "curve");
    }

    MinMaxCurve curve;
};

class RotationBySpeedModule : public ParticleSystemModule
{
public:
    RotationBySpeedModule() : ParticleSystemModule(false), range(0.0f, 1.0f) {}
    // Adds the curve at each particle's speed mapped by "range" to its rotational speed.
    void Update(ParticleBuffer& particles, size_t first, size_t end);
    // y = max(y, x + 0.001).
    void CheckConsistency();

    static const char* GetTypeString() { return "RotationBySpeedModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(curve, "curve");
        TransferSpeedRange(transfer, range);
    }

    MinMaxCurve curve;
    Vector2f range;
};

class ColorModule : public ParticleSystemModule
{
public:
    ColorModule() : ParticleSystemModule(false) {}
    // The drawn colours [first, end) times the gradient at each particle's normalised age.
    // The stored colours stay.
    void Update(const ParticleBuffer& particles, ColorRGBA32* colors, size_t first, size_t end) const;

    static const char* GetTypeString() { return "ColorModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(gradient, "gradient");
    }

    MinMaxGradient gradient;
};

class ColorBySpeedModule : public ParticleSystemModule
{
public:
    ColorBySpeedModule() : ParticleSystemModule(false), range(0.0f, 1.0f) {}
    // x = min(x, y - 0.001).
    void CheckConsistency();
    // As the colour module's, at the speed mapped from "range" into [0, 1].
    void Update(const ParticleBuffer& particles, ColorRGBA32* colors, size_t first, size_t end) const;

    static const char* GetTypeString() { return "ColorBySpeedModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(gradient, "gradient");
        TransferSpeedRange(transfer, range);
    }

    MinMaxGradient gradient;
    Vector2f range;
};

class UVModule : public ParticleSystemModule
{
public:
    UVModule();
    // "animationType" 0..1; tiles below 2 become 1; "cycles" truncated, below 2 becomes 1;
    // "rowIndex" within the rows; the scalar of "frameOverTime" 0..1.
    void CheckConsistency();
    // Each particle's place in the sheet [first, end) as a fraction of all tiles counted row by
    // row: the frame curve over its normalised age, "cycles" times, within one row in
    // single-row mode (the chosen one, or one per particle at random).
    void Update(const ParticleBuffer& particles, float* frames, size_t first, size_t end);
    // 1 x 1 when disabled.
    void GetNumTiles(int& x, int& y) const
    {
        x = m_Enabled ? tilesX : 1;
        y = m_Enabled ? tilesY : 1;
    }

    static const char* GetTypeString() { return "UVModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(frameOverTime, "frameOverTime");
        transfer.Transfer(tilesX, "tilesX");
        transfer.Transfer(tilesY, "tilesY");
        transfer.Transfer(animationType, "animationType");
        transfer.Transfer(rowIndex, "rowIndex");
        transfer.Transfer(cycles, "cycles");
        transfer.Transfer(randomRow, "randomRow");
        transfer.Align();
    }

    MinMaxCurve frameOverTime;
    int32_t tilesX;
    int32_t tilesY;
    int32_t animationType;
    int32_t rowIndex;
    float cycles;
    bool randomRow;
};

// Three curves and their space, as the velocity and force modules store them.
template <class TransferFunction>
void TransferAxisCurves(TransferFunction& transfer, MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& z)
{
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
}

class VelocityModule : public ParticleSystemModule
{
public:
    // Adds the three curves' velocity at each particle's normalised age to its animated
    // velocity [first, end), carried into the simulation space when "inWorldSpace" says
    // otherwise.
    void Update(const ParticleSystemMainSettings& settings, const ParticleSystemRunState& state,
                ParticleBuffer& particles, size_t first, size_t end);
    // The displacement over each particle's age to its position, its velocity now to its
    // animated velocity.
    void UpdateProcedural(const ParticleSystemMainSettings& settings, const ParticleSystemRunState& state,
                          ParticleBuffer& particles);
    // The box of displacements over a life of maxLifetime, in the simulation space.
    void CalculateProceduralBounds(const ParticleSystemMainSettings& settings, const ParticleSystemRunState& state,
                                   float maxLifetime, Vector3f& min, Vector3f& max);
    VelocityModule() : ParticleSystemModule(false), inWorldSpace(false) {}

    static const char* GetTypeString() { return "VelocityModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        TransferAxisCurves(transfer, x, y, z);
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
    }

    MinMaxCurve x, y, z;
    bool inWorldSpace;
};

class ForceModule : public ParticleSystemModule
{
public:
    // The stream of "randomizePerFrame" starts at seed 0 and is never reseeded.
    ForceModule() : ParticleSystemModule(false), inWorldSpace(false), randomizePerFrame(false) { random.SetSeed(0); }
    // Adds force x dt to the velocity of [first, end).
    void Update(const ParticleSystemMainSettings& settings, const ParticleSystemRunState& state,
                ParticleBuffer& particles, size_t first, size_t end, float dt);
    // The integrated force over each particle's age: L x its integral to the velocity, L^2 x
    // its double integral to the position.
    void UpdateProcedural(const ParticleSystemMainSettings& settings, const ParticleSystemRunState& state,
                          ParticleBuffer& particles);
    // The box of positions the force alone adds over a life of maxLifetime.
    void CalculateProceduralBounds(const ParticleSystemMainSettings& settings, const ParticleSystemRunState& state,
                                   float maxLifetime, Vector3f& min, Vector3f& max);

    static const char* GetTypeString() { return "ForceModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        TransferAxisCurves(transfer, x, y, z);
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Transfer(randomizePerFrame, "randomizePerFrame");
        transfer.Align();
    }

    MinMaxCurve x, y, z;
    bool inWorldSpace;
    bool randomizePerFrame;
    ParticleRandom random;
};

class ExternalForcesModule : public ParticleSystemModule
{
public:
    ExternalForcesModule() : ParticleSystemModule(false), multiplier(1.0f) {}
    // The scene's wind zones at time (seconds) into the run state's records, their pulse
    // applied to their strength.
    void Prepare(ParticleSystemRunState& state, double time);
    // Frees the records.
    void Release(ParticleSystemRunState& state);
    // Adds the winds x "multiplier" x dt to the velocity of [first, end): directional zones
    // along their axis, spherical ones towards their centre falling off to their radius, only
    // while their sphere touches the particles' bounds.
    void Update(const ParticleSystemMainSettings& settings, const ParticleSystemRunState& state,
                ParticleBuffer& particles, size_t first, size_t end, float dt);

    static const char* GetTypeString() { return "ExternalForcesModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(multiplier, "multiplier");
    }

    float multiplier;
};

class ClampVelocityModule : public ParticleSystemModule
{
public:
    ClampVelocityModule() : ParticleSystemModule(false), separateAxis(false), inWorldSpace(false), dampen(1.0f) {}
    // "dampen" 0..1, the four limits at least 0.
    void CheckConsistency();
    // Limits the velocity of [first, end): each axis or the speed, against the curves at the
    // normalised age, the excess taken off by "dampen"; only `velocity` takes the change.
    void Update(const ParticleSystemMainSettings& settings, const ParticleSystemRunState& state,
                ParticleBuffer& particles, size_t first, size_t end);

    static const char* GetTypeString() { return "ClampVelocityModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        TransferAxisCurves(transfer, x, y, z);
        transfer.Transfer(magnitude, "magnitude");
        transfer.Transfer(separateAxis, "separateAxis");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
        transfer.Transfer(dampen, "dampen");
    }

    MinMaxCurve x, y, z;
    MinMaxCurve magnitude;
    bool separateAxis;
    bool inWorldSpace;
    float dampen;
};

class ParticleSystem;

class CollisionModule : public ParticleSystemModule
{
public:
    // What one detection found.
    struct DetectionCounts
    {
        size_t traced = 0;
        size_t lookedUp = 0;
        size_t planeHits = 0;
    };
    static constexpr int kMaxPlanes = 6;
    enum Type : int32_t
    {
        kPlaneCollision = 0,
        kWorldCollision = 1
    };

    CollisionModule();
    // "dampen" 0..1, "bounce" 0..2, "energyLossOnCollision" 0..1, "particleRadius" at least
    // 0.01; "type" and "quality" are used as stored.
    void CheckConsistency();

    // The planes of the non-null references in slot order, in the system's simulation space
    // (main thread, before the update).
    void PreparePlanes(const ParticleSystemMainSettings& settings, ParticleSystemRunState& state) const;
    static void FreePlanes(ParticleSystemRunState& state) { state.preparedPlanes.clear(); }
    // The collision step of the particles [first, count) of system's main buffer after they
    // moved over dt: detection against the prepared planes or the world (budgeted, with the
    // cache), then the response, the collision sub-emitters, the events and the kills.
    DetectionCounts Update(ParticleSystem& system, ParticleSystemRunState& state, ParticleBuffer& particles,
                           size_t first, float dt);
    // The surfaces world collision found, by the cell of a ray's start and the main axis of its
    // direction (cells of "voxelSize", four times as tall): the particles a frame's budget does
    // not trace collide with what an earlier ray from their cell in their direction met.
    CollisionCache& GetCache() { return m_Cache; }

    static const char* GetTypeString() { return "CollisionModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const planeNames[kMaxPlanes] = {"plane0", "plane1", "plane2", "plane3", "plane4", "plane5"};
        TransferEnabled(transfer);
        transfer.Transfer(type, "type");
        for (int i = 0; i < kMaxPlanes; ++i)
            transfer.Transfer(planes[i], planeNames[i]);
        transfer.Transfer(dampen, "dampen");
        transfer.Transfer(bounce, "bounce");
        transfer.Transfer(energyLossOnCollision, "energyLossOnCollision");
        transfer.Transfer(minKillSpeed, "minKillSpeed");
        transfer.Transfer(particleRadius, "particleRadius");
        transfer.Align();
        transfer.Transfer(collidesWith, "collidesWith");
        transfer.Transfer(quality, "quality");
        transfer.Align();
        transfer.Transfer(voxelSize, "voxelSize");
        transfer.Transfer(collisionMessages, "collisionMessages");
    }

    int32_t type;
    PPtr<Transform> planes[kMaxPlanes];
    float dampen;
    float bounce;
    float energyLossOnCollision;
    float minKillSpeed;
    float particleRadius;
    BitField collidesWith;
    int32_t quality;
    float voxelSize;
    bool collisionMessages;

private:
    CollisionCache m_Cache;
};

class SubModule : public ParticleSystemModule
{
public:
    enum Kind : int32_t
    {
        kBirth = 0,
        kCollision = 1,
        kDeath = 2
    };

    SubModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "SubModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(subEmitters[0], "subEmitterBirth");
        transfer.Transfer(subEmitters[1], "subEmitterBirth1");
        transfer.Transfer(subEmitters[2], "subEmitterCollision");
        transfer.Transfer(subEmitters[3], "subEmitterCollision1");
        transfer.Transfer(subEmitters[4], "subEmitterDeath");
        transfer.Transfer(subEmitters[5], "subEmitterDeath1");
    }

    // The resolved references of a kind in slot order, nulls skipped; the number written (0 to 2).
    int GetSubEmitters(int kind, ParticleSystem* out[2]) const;
    int GetBirthSubEmitters(ParticleSystem* out[2]) const { return GetSubEmitters(kBirth, out); }
    int GetCollisionSubEmitters(ParticleSystem* out[2]) const { return GetSubEmitters(kCollision, out); }
    int GetDeathSubEmitters(ParticleSystem* out[2]) const { return GetSubEmitters(kDeath, out); }
    // All six cleared, then the resolved ones of birth, collision and death; the count.
    int GetAllSubEmitters(ParticleSystem* out[6]) const;
    // The resolved references of kind 0, 1 or 2; 0 for any other kind.
    int CountSubEmitters(int kind) const;

    // Birth, birth 1, collision, collision 1, death, death 1.
    PPtr<ParticleSystem> subEmitters[6];
};
