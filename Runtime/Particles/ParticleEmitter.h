#pragma once
// The legacy particle emitters: an emitter owns its particles (at most 16250) and, once a frame
// from the player loop (UpdateAll), emits by its rate or in one shot; the concrete emitters
// place and start the new particles (an ellipsoid, the vertices or triangles of a mesh). The
// animator and then the world collider on the same game object age, move and bounce them.
//
// Each legacy class draws from a process-wide stream (the emission rates 5, the ellipsoid 3, the
// mesh emitter 4, the animator 2), seeded at start-up and again after every level load, so that
// a level emits the same particles every time it is loaded. Main thread only.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Scene/Component.h"

class Mesh;

// One legacy particle (48 bytes).
struct Particle
{
    Vector3f position;
    Vector3f velocity;
    float size;
    // Radians, and radians a second.
    float rotation;
    float angularVelocity;
    // Seconds left, and seconds it started with.
    float energy;
    float startEnergy;
    ColorRGBA32 color;
};

// What the emitter shares with its animator, collider and renderer.
struct PrivateParticleInfo
{
    Vector3f boundsMin = Vector3f(0, 0, 0);
    Vector3f boundsMax = Vector3f(0, 0, 0);
    float maxEmitterParticleSize = 0.0f;
    float maxParticleSize = 0.0f;
    float maxEnergy = 0.0f;
    bool useWorldSpace = false;
    bool hadEverEmitted = false;
    bool isEmitting = false;
};

// The process-wide streams of the legacy particles.
enum LegacyParticleStream
{
    kEmitterRandom = 0,
    kEllipsoidRandom = 1,
    kMeshEmitterRandom = 2,
    kAnimatorRandom = 3
};
ParticleRandom& GetLegacyParticleRandom(LegacyParticleStream stream);
// Every stream back at its seed (5, 3, 4, 2): at start-up and after each level load.
void ResetLegacyParticleRandoms();

class ParticleEmitter : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(ParticleEmitter, Ormel::Component)
    ORMEL_DECLARE_SERIALIZE(ParticleEmitter)
public:
    explicit ParticleEmitter(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~ParticleEmitter() override;

    // At most this many particles an emitter.
    static constexpr int kMaxParticles = 16250;

    // The player loop's update of every linked emitter, earliest linked first; nothing for a
    // frame shorter than 0.0001 s.
    static void UpdateAll();
    static void UpdateAll(float deltaTime);
    // One frame: settings into the shared info, the emission, then the companions.
    void Update(float deltaTime);
    // The frame's emission by rate or in one shot.
    void TimedEmit(float deltaTime);
    // n new particles; their share of the emitter's motion is inverseDt x its move this frame.
    void Emit(int count, float inverseDt);
    // The script's emission: count particles at the emitter now, without its motion.
    void Emit(int count);

    void AfterLoad(AfterLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;

    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool GetEmit() const { return m_Emit; }
    // When it changes: stored, the emitter linked by its game object's activity, and switched
    // on, its positions taken afresh.
    void SetEmit(bool emit);
    // Seconds; never negative and never not a number.
    float GetMinEnergy() const { return m_MinEnergy; }
    void SetMinEnergy(float energy);
    float GetMaxEnergy() const { return m_MaxEnergy; }
    void SetMaxEnergy(float energy);
    // Particles a second.
    float GetMinEmission() const { return m_MinEmission; }
    void SetMinEmission(float emission) { m_MinEmission = emission; }
    float GetMaxEmission() const { return m_MaxEmission; }
    void SetMaxEmission(float emission) { m_MaxEmission = emission; }
    void SetSizes(float minSize, float maxSize)
    {
        m_MinSize = minSize;
        m_MaxSize = maxSize;
    }
    void SetVelocities(const Vector3f& world, const Vector3f& local, const Vector3f& random)
    {
        m_WorldVelocity = world;
        m_LocalVelocity = local;
        m_RndVelocity = random;
    }
    void SetEmitterVelocityScale(float scale) { m_EmitterVelocityScale = scale; }
    void SetTangentVelocity(const Vector3f& velocity) { m_TangentVelocity = velocity; }
    void SetAngularVelocity(float degrees, float randomDegrees)
    {
        m_AngularVelocity = degrees;
        m_RndAngularVelocity = randomDegrees;
    }
    void SetRndRotation(bool random) { m_RndRotation = random; }
    bool GetOneShot() const { return m_OneShot; }
    void SetOneShot(bool oneShot) { m_OneShot = oneShot; }
    // Particles live in world space (else in the emitter's own).
    bool GetUseWorldSpace() const { return m_UseWorldSpace; }
    void SetUseWorldSpace(bool world) { m_UseWorldSpace = world; }

    // The transform's world position (zero in local space) as the current and previous
    // emitter position.
    void ResetEmitterPosition();
    void UpdateEmitterPosition() { ResetEmitterPosition(); }
    Vector3f GetEmitterPosition() const { return m_CurrentPosition; }
    // Empties the particles; the emitter linked by its game object's activity.
    void ClearParticles();
    // Links the emitter into the update list (after those already linked) or unlinks it.
    void UpdateRegistration(bool linked);
    bool IsLinked() const { return m_ListNode.IsInList(); }

    int GetParticleCount() const { return (int)m_Particles.size(); }
    const dynamic_array<Particle>& GetParticles() const { return m_Particles; }
    dynamic_array<Particle>& GetParticles() { return m_Particles; }
    const PrivateParticleInfo& GetPrivateInfo() const { return m_Info; }
    PrivateParticleInfo& GetPrivateInfo() { return m_Info; }
    // The room emission may fill: what the emitter's emissions have set aside so far (by rate,
    // TimedEmit), or more that the script's Emit added. The particles' storage may hold more,
    // set aside when the emitter started, and never lets emission past this room.
    size_t GetCapacity() const { return m_Room; }

protected:
    // Starts the particles [first, count): the emitter's velocity v and rotation r are the
    // frame's.
    virtual void InitParticles(dynamic_array<Particle>& particles, const Vector3f& velocity, const Matrix4x4f& rotation,
                               size_t first) = 0;
    // The start energy from one draw: between the two energies, plus the frame the animator
    // takes off at once.
    void InitParticleEnergy(ParticleRandom& random, Particle& particle, float deltaTime) const;
    // The draws every emitter makes after its own placement: the random velocity, rotation,
    // angular velocity, colour; the size comes last, after the emitter's own extra velocity.
    void InitRandomVelocity(ParticleRandom& random, Particle& particle, const Matrix4x4f& rotation) const;
    void InitSpin(ParticleRandom& random, Particle& particle) const;
    void InitSize(ParticleRandom& random, Particle& particle) const;
    // The start of the frame's motion: a random moment of the frame and a random point of the
    // emitter's move.
    void InitTravel(ParticleRandom& random, Particle& particle, const Vector3f& velocity, float deltaTime) const;
    void GrowBounds(const Vector3f& position);
    float GetFrameDeltaTime() const { return m_FrameDeltaTime; }
    Vector3f m_TangentVelocity;

private:
    bool IsActive() const;
    // The room an emission by rate sets aside with the settings as they are: one shot's
    // burst, or what lives at once at the highest rate.
    size_t WantedRoom() const;

    bool m_Enabled;
    bool m_Emit;
    float m_MinSize;
    float m_MaxSize;
    float m_MinEnergy;
    float m_MaxEnergy;
    float m_MinEmission;
    float m_MaxEmission;
    Vector3f m_WorldVelocity;
    Vector3f m_LocalVelocity;
    Vector3f m_RndVelocity;
    float m_EmitterVelocityScale;
    float m_AngularVelocity;
    float m_RndAngularVelocity;
    bool m_RndRotation;
    bool m_UseWorldSpace;
    bool m_OneShot;

    Vector3f m_CurrentPosition;
    Vector3f m_PreviousPosition;
    dynamic_array<Particle> m_Particles;
    size_t m_Room;
    PrivateParticleInfo m_Info;
    float m_EmissionRemainder;
    bool m_PositionsReset;
    float m_FrameDeltaTime;
    ListNode<ParticleEmitter> m_ListNode;
};

// Ages, colours, pushes, damps, turns and grows the particles of the emitter on its game
// object, which calls it right after emitting; it can destroy its game object once the
// particles are gone.
class ParticleAnimator : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(ParticleAnimator, Ormel::Component)
    ORMEL_DECLARE_SERIALIZE(ParticleAnimator)
public:
    explicit ParticleAnimator(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    void UpdateAnimator(dynamic_array<Particle>& particles, PrivateParticleInfo& info, float deltaTime);
    // Armed, the world playing, and particles seen since, or the emitter stopped after emitting.
    bool ShouldAutodestruct(const PrivateParticleInfo& info) const;

    void SetAnimatesColor(bool animate) { m_AnimateColor = animate; }
    void SetColor(int index, ColorRGBA32 color) { m_Colors[index] = color; }
    void SetRotationAxes(const Vector3f& world, const Vector3f& local)
    {
        m_WorldRotationAxis = world;
        m_LocalRotationAxis = local;
    }
    void SetSizeGrow(float grow) { m_SizeGrow = grow; }
    void SetForces(const Vector3f& force, const Vector3f& random)
    {
        m_Force = force;
        m_RndForce = random;
    }
    float GetDamping() const { return m_Damping; }
    // Kept within 0 .. 1.
    void SetDamping(float damping);
    void SetStopSimulation(bool stop) { m_StopSimulation = stop; }
    void SetAutodestruct(bool autodestruct) { m_AutodestructState = autodestruct ? 1 : 0; }

private:
    void UpdateParticles(dynamic_array<Particle>& particles, PrivateParticleInfo& info, float deltaTime);

    bool m_AnimateColor;
    ColorRGBA32 m_Colors[5];
    Vector3f m_WorldRotationAxis;
    Vector3f m_LocalRotationAxis;
    float m_SizeGrow;
    Vector3f m_RndForce;
    Vector3f m_Force;
    float m_Damping;
    bool m_StopSimulation;
    // 0 off, 1 armed, 2 armed with particles seen.
    int32_t m_AutodestructState;
};

class EllipsoidParticleEmitter : public ParticleEmitter
{
    ORMEL_DECLARE_OBJECT(EllipsoidParticleEmitter, ParticleEmitter)
    ORMEL_DECLARE_SERIALIZE(EllipsoidParticleEmitter)
public:
    explicit EllipsoidParticleEmitter(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault)
        : ParticleEmitter(label, mode), m_Ellipsoid(1, 1, 1), m_MinEmitterRange(0.0f)
    {
    }
    void SetEllipsoid(const Vector3f& halfAxes) { m_Ellipsoid = halfAxes; }
    void SetMinEmitterRange(float range) { m_MinEmitterRange = range; }

protected:
    void InitParticles(dynamic_array<Particle>& particles, const Vector3f& velocity, const Matrix4x4f& rotation,
                       size_t first) override;

private:
    Vector3f m_Ellipsoid;
    float m_MinEmitterRange;
};

// An emitter that emits from the mesh its game object's mesh filter names (it keeps the mesh
// reference the filter hands it): at its vertices, in order or at random, or on the triangles of
// its first sub-mesh (a list or a strip), sent off along the normals turned by the inverse
// transpose of the emitter's rotation and scale. Without a usable mesh (none, no vertices, a first
// sub-mesh of fewer than 3 indices) it emits at its own position.
class MeshParticleEmitter : public ParticleEmitter, public IMeshFilterReceiver
{
    ORMEL_DECLARE_OBJECT(MeshParticleEmitter, ParticleEmitter)
    ORMEL_DECLARE_SERIALIZE(MeshParticleEmitter)
public:
    explicit MeshParticleEmitter(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault)
        : ParticleEmitter(label, mode)
    {
    }
    // Both flags and both normal velocities cleared.
    void Reset() override;

    void SetMesh(PPtr<Mesh> mesh) { m_Mesh = mesh; }
    PPtr<Mesh> GetMesh() const { return m_Mesh; }
    InstanceID GetFilterMesh() const override { return m_Mesh.GetInstanceID(); }
    void SetFilterMesh(InstanceID mesh) override { m_Mesh.SetInstanceID(mesh); }
    void SetInterpolateTriangles(bool interpolate) { m_InterpolateTriangles = interpolate; }
    void SetSystematic(bool systematic) { m_Systematic = systematic; }
    void SetNormalVelocity(float min, float max)
    {
        m_MinNormalVelocity = min;
        m_MaxNormalVelocity = max;
    }
    int GetNextSystematicVertex() const { return m_NextSystematicVertex; }

protected:
    void InitParticles(dynamic_array<Particle>& particles, const Vector3f& velocity, const Matrix4x4f& rotation,
                       size_t first) override;

private:
    struct Placement;
    // The draws after the point is chosen: the frame's travel, the point and its normal, the
    // normal speed, the random velocity, spin and size (the energy drawn first when withEnergy).
    void InitAtPoint(ParticleRandom& random, Particle& particle, const Placement& placement, const Vector3f& point,
                     const Vector3f* normal, bool withEnergy);

    bool m_InterpolateTriangles = false;
    bool m_Systematic = false;
    float m_MinNormalVelocity = 0.0f;
    float m_MaxNormalVelocity = 0.0f;
    PPtr<Mesh> m_Mesh;
    int32_t m_NextSystematicVertex = 0;
};
