/*
 * Emits, ages and moves particles for emitters that share one game object with an animator, a
 * world collider and a renderer. Each frame UpdateAll walks the list of linked emitters; an
 * emitter fills m_Info, adds new particles, then passes its particle array and m_Info to the
 * animator and the collider, and last marks the renderer for an update. Emission runs from
 * TimedEmit or the script's Emit to the shape's InitParticles, which fills the records appended at
 * the end of the array. Particles are aged and removed in the animator, not in the emitter. All
 * emitters draw from the same few random streams, so the number and order of draws in one of them
 * shapes what later ones get.
 */
#include "Runtime/Particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Particles/WorldParticleCollider.h"
#include "Runtime/Scene/CallDelayed.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace legacy_particle_emitter
{
const float kTwoPi = 6.2831855f;
// Infinity passes Energy and is cut to this where the energy is used, so the animator's energy * 4
// / startEnergy does not become infinity over infinity.
const float kMaxEnergyValue = 1e20f;

// Negative and not-a-number become 0; the explicit test is needed because NaN < 0 is false and
// would let NaN through.
float Energy(float value)
{
    return std::isnan(value) || value < 0.0f ? 0.0f : value;
}

// One stream per LegacyParticleStream value, shared by all emitters and animators. They must stay
// defined above s_StreamsSeeded, whose initialiser seeds them: statics of one file are built in
// the order of their definitions.
ParticleRandom s_Streams[4];
const uint32_t kStreamSeeds[4] = {5, 3, 4, 2};

// The emitters in the order they were linked.
List<ParticleEmitter>& Emitters()
{
    // Built on first use, so an emitter can link itself whatever order the program's static
    // objects are built in.
    static List<ParticleEmitter> list;
    return list;
}

// Applies only the upper 3x3 part: directions and offsets are turned and scaled but never moved. A
// caller that wants the translation adds column 3 itself, as InitAtPoint does.
Vector3f Turn(const Matrix4x4f& m, const Vector3f& v)
{
    return Vector3f(m.Get(0, 0) * v.x + m.Get(0, 1) * v.y + m.Get(0, 2) * v.z,
                    m.Get(1, 0) * v.x + m.Get(1, 1) * v.y + m.Get(1, 2) * v.z,
                    m.Get(2, 0) * v.x + m.Get(2, 1) * v.y + m.Get(2, 2) * v.z);
}

// The streams start at their seeds, and again after every level load.
const bool s_StreamsSeeded = (ResetLegacyParticleRandoms(),
                              GetGlobalCallbacks()[kGlobalCallbackDidLoadLevel].Register(ResetLegacyParticleRandoms),
                              true);
} // namespace legacy_particle_emitter

// Returns the shared stream itself, so each draw advances it for the next user. The index is not
// checked and must be 0 to 3.
ParticleRandom& GetLegacyParticleRandom(LegacyParticleStream stream)
{
    return legacy_particle_emitter::s_Streams[stream];
}

// Puts all streams back to their fixed seeds, so the same sequence of draws gives the same
// particles after each level load.
void ResetLegacyParticleRandoms()
{
    for (int i = 0; i < 4; ++i)
        legacy_particle_emitter::s_Streams[i].SetSeed(legacy_particle_emitter::kStreamSeeds[i]);
}

// m_PositionsReset starts true so that the first Emit takes both positions from the transform;
// otherwise the first particles would be strewn from the origin to the emitter and inherit that
// jump as speed.
ParticleEmitter::ParticleEmitter(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode),
      m_TangentVelocity(0, 0, 0),
      m_Enabled(true),
      m_Emit(true),
      m_MinSize(0.1f),
      m_MaxSize(0.1f),
      m_MinEnergy(3.0f),
      m_MaxEnergy(3.0f),
      m_MinEmission(50.0f),
      m_MaxEmission(50.0f),
      m_WorldVelocity(0, 0, 0),
      m_LocalVelocity(0, 0, 0),
      m_RndVelocity(0, 0, 0),
      m_EmitterVelocityScale(0.05f),
      m_AngularVelocity(0.0f),
      m_RndAngularVelocity(0.0f),
      m_RndRotation(false),
      m_UseWorldSpace(true),
      m_OneShot(false),
      m_CurrentPosition(0, 0, 0),
      m_PreviousPosition(0, 0, 0),
      m_Particles(kMemParticles),
      m_Room(0),
      m_EmissionRemainder(0.0f),
      m_PositionsReset(true),
      m_FrameDeltaTime(0.0f),
      m_ListNode(this)
{
}

ParticleEmitter::~ParticleEmitter()
{
    // Unlinks the node that lives in this object, so UpdateAll does not walk into freed memory.
    m_ListNode.RemoveFromList();
}

// The strings are the keys of the stored data, "Simulate in Worldspace?" included: a member can be
// renamed, its string cannot without losing stored values.
template <class TransferFunction>
void ParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Transfer(m_Emit, "m_Emit");
    transfer.Align();
    transfer.Transfer(m_MinSize, "minSize");
    transfer.Transfer(m_MaxSize, "maxSize");
    transfer.Transfer(m_MinEnergy, "minEnergy");
    transfer.Transfer(m_MaxEnergy, "maxEnergy");
    transfer.Transfer(m_MinEmission, "minEmission");
    transfer.Transfer(m_MaxEmission, "maxEmission");
    transfer.Transfer(m_WorldVelocity, "worldVelocity", kVectorLikeFlag);
    transfer.Transfer(m_LocalVelocity, "localVelocity", kVectorLikeFlag);
    transfer.Transfer(m_RndVelocity, "rndVelocity", kVectorLikeFlag);
    transfer.Transfer(m_EmitterVelocityScale, "emitterVelocityScale");
    transfer.Transfer(m_TangentVelocity, "tangentVelocity", kVectorLikeFlag);
    transfer.Transfer(m_AngularVelocity, "angularVelocity");
    transfer.Transfer(m_RndAngularVelocity, "rndAngularVelocity");
    transfer.Transfer(m_RndRotation, "rndRotation");
    transfer.Transfer(m_UseWorldSpace, "Simulate in Worldspace?");
    transfer.Transfer(m_OneShot, "m_OneShot");
    // Reading writes the fields directly, past SetMinEnergy and SetMaxEnergy, so their clamp is
    // repeated here.
    if constexpr (TransferFunction::kIsReading)
    {
        m_MinEnergy = legacy_particle_emitter::Energy(m_MinEnergy);
        m_MaxEnergy = legacy_particle_emitter::Energy(m_MaxEnergy);
    }
}
ORMEL_IMPLEMENT_TRANSFER(ParticleEmitter)

template <class TransferFunction>
void EllipsoidParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The base's data ends with flags, so the stream is aligned before the vector.
    transfer.Align();
    transfer.Transfer(m_Ellipsoid, "m_Ellipsoid", kVectorLikeFlag);
    transfer.Transfer(m_MinEmitterRange, "m_MinEmitterRange");
}
ORMEL_IMPLEMENT_TRANSFER(EllipsoidParticleEmitter)

void ParticleEmitter::SetMinEnergy(float energy)
{
    m_MinEnergy = legacy_particle_emitter::Energy(energy);
}

void ParticleEmitter::SetMaxEnergy(float energy)
{
    m_MaxEnergy = legacy_particle_emitter::Energy(energy);
}

// True implies a game object; Update relies on this when it dereferences GetGameObject() straight
// after the test.
bool ParticleEmitter::IsActive() const
{
    Ormel::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

// Does nothing when the state already fits, so an emitter that is linked keeps its place in the
// update order, and with it its turn at the shared random streams.
void ParticleEmitter::UpdateRegistration(bool linked)
{
    if (linked == IsLinked())
        return;
    if (linked)
        legacy_particle_emitter::Emitters().PushBack(m_ListNode);
    else
        m_ListNode.RemoveFromList();
}

// Linking follows activity, not m_Emit: an emitter that stops stays in the list so that its living
// particles go on being animated. On starting, the positions are reset because TimedEmit does not
// track them while emission is off, and the distance moved meanwhile would count as one frame's
// travel.
void ParticleEmitter::SetEmit(bool emit)
{
    if (emit == m_Emit)
        return;
    m_Emit = emit;
    UpdateRegistration(IsActive());
    if (emit)
        ResetEmitterPosition();
}

// Leaves m_Room as it is. An empty array also lets a one-shot emitter burst again, since TimedEmit
// bursts only when no particle is left.
void ParticleEmitter::ClearParticles()
{
    m_Particles.clear();
    UpdateRegistration(IsActive());
}

void ParticleEmitter::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // Both positions restart at the transform, so a move made while inactive gives new particles
    // neither travel nor speed.
    if (IsActive())
        ResetEmitterPosition();
    if (m_OneShot)
        ClearParticles();
    UpdateRegistration(IsActive());
    // An emitter loaded or made active and emitting sets its particles' storage aside now, as
    // its first emission would with these settings (a pooled effect made when a race is set up
    // and hidden at once then emits without growing; a prefab's own emitter sets nothing
    // aside); the room emission may fill is still what TimedEmit sets.
    if (m_Emit && IsActive())
        m_Particles.reserve(WantedRoom());
}

void ParticleEmitter::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    // The particles themselves are kept. With the flag cleared, an animator still in autodestruct
    // state 1 waits for a new emission before it may destroy the object.
    m_Info.hadEverEmitted = false;
    UpdateRegistration(false);
}

// Makes both positions equal, so the travel in InitTravel and the inherited speed in Emit come out
// as zero. In local space both are the origin, as the transform is then applied elsewhere than
// here.
void ParticleEmitter::ResetEmitterPosition()
{
    Vector3f position(0, 0, 0);
    if (m_UseWorldSpace)
        if (Ormel::GameObject* gameObject = GetGameObject())
            if (Transform* transform = gameObject->GetTransform())
                position = transform->GetWorldPosition();
    m_CurrentPosition = position;
    m_PreviousPosition = position;
}

void ParticleEmitter::UpdateAll()
{
    // Without an emitter the time manager's look-up is skipped.
    if (legacy_particle_emitter::Emitters().IsEmpty())
        return;
    const TimeManager* time = GetTimeManagerPtr();
    // Without a time manager the step is 0, which the overload below turns into no update at all.
    UpdateAll(time != nullptr ? time->GetDeltaTime() : 0.0f);
}

void ParticleEmitter::UpdateAll(float deltaTime)
{
    // A step this short, as in a paused game, neither emits nor ages, and leaves the stored
    // emitter positions untouched.
    if (deltaTime < 0.0001f)
        return;
    List<ParticleEmitter>& list = legacy_particle_emitter::Emitters();
    // The next link is read first: an emitter may leave the list during its own update.
    for (ListNode<ParticleEmitter>* node = list.Begin(); node != list.End();)
    {
        ListNode<ParticleEmitter>* next = node->GetNext();
        node->GetOwner()->Update(deltaTime);
        node = next;
    }
}

// The order matters: m_FrameDeltaTime is read back by InitParticles during TimedEmit, and
// hadEverEmitted and isEmitting must be current before ShouldAutodestruct looks at them. The
// animator runs after emission, so new particles are aged in the frame they are born.
void ParticleEmitter::Update(float deltaTime)
{
    if (!m_Enabled || !IsActive() || GetGameObject()->GetTransform() == nullptr)
        return;
    m_FrameDeltaTime = deltaTime;
    m_Info.maxEmitterParticleSize = m_MaxSize;
    m_Info.maxParticleSize = m_MaxSize;
    m_Info.maxEnergy = std::clamp(m_MaxEnergy, 0.0f, legacy_particle_emitter::kMaxEnergyValue);
    m_Info.useWorldSpace = m_UseWorldSpace;
    if (m_Emit)
        m_Info.hadEverEmitted = true;
    m_Info.isEmitting = m_Emit;
    auto* animator = static_cast<ParticleAnimator*>(GetGameObject()->QueryComponent(kClassParticleAnimator));
    // A one-shot emitter whose animator is about to destroy it emits no more.
    if (m_Emit && !(animator != nullptr && m_OneShot && m_Particles.empty() && animator->ShouldAutodestruct(m_Info)))
        TimedEmit(deltaTime);
    if (animator != nullptr)
        animator->UpdateAnimator(m_Particles, m_Info, deltaTime);
    if (auto* collider =
            static_cast<WorldParticleCollider*>(GetGameObject()->QueryComponent(kClassWorldParticleCollider)))
        collider->UpdateCollider(m_Particles, m_Info, deltaTime);
    // The renderer takes its visibility and bounds from the particles before the cameras draw.
    if (auto* renderer = static_cast<Renderer*>(GetGameObject()->QueryComponent(kClassParticleRenderer)))
        renderer->SetNeedsUpdate(true);
}

// A one-shot emitter needs its largest burst, any other the highest rate times the longest life:
// 50 per second living 3 seconds gives 150. Not-a-number and negative products fail the test and
// become 0, and the cap is applied before the cast because a float too large for size_t has no
// defined conversion.
size_t ParticleEmitter::WantedRoom() const
{
    float wanted = m_OneShot ? std::nearbyint(m_MaxEmission) : std::ceil(m_MaxEmission * m_MaxEnergy);
    if (!(wanted > 0.0f))
        wanted = 0.0f;
    return (size_t)std::min(wanted, m_OneShot ? (float)kMaxParticles : (float)kMaxParticles + 1.0f);
}

void ParticleEmitter::TimedEmit(float deltaTime)
{
    // The room set aside: one shot's burst, or what lives at once at the highest rate. The
    // storage may hold more (set aside when the emitter started, with the settings then).
    const size_t capacity = WantedRoom();
    // The room is only raised here, so lowering the emission settings later does not take it back.
    if (m_Room < capacity)
    {
        m_Room = capacity;
        m_Particles.reserve(capacity);
    }

    // Drawn on each call, even when nothing is emitted in the end, so every emitting emitter
    // advances this stream once per update. A draw of 0 gives the maximum, 1 the minimum.
    const float r = GetLegacyParticleRandom(kEmitterRandom).NextFloat();
    const float rate = m_MinEmission * r + m_MaxEmission * (1.0f - r);
    float m = std::min((float)capacity, rate);
    if (!(m > 0.0f))
        m = 0.0f;
    int n = 0;
    if (m_OneShot)
        n = m_Particles.empty() ? (int)std::nearbyint(m) : 0;
    else
    {
        // The fraction is carried over so that low rates still emit at short steps: a rate of 10
        // at 0.25 s gives 2.5, so 2 now and 0.5 kept, then 3.0 and so 3 on the next step.
        m = m * deltaTime + m_EmissionRemainder;
        n = (int)m;
        m_EmissionRemainder = m - (float)n;
    }
    // The comparison comes first because the unsigned difference would wrap to a huge number when
    // the array is at or past the room. Particles cut off by the room are dropped, since the
    // remainder was taken before this limit.
    const size_t room = m_Room > m_Particles.size() ? m_Room - m_Particles.size() : 0;
    n = std::min(n, (int)std::min<size_t>(room, (size_t)kMaxParticles));

    if (m_UseWorldSpace)
    {
        // Done on each step, also when no particle is due, so the pair spans just the last frame's
        // movement when the next particle is emitted. The old value must be saved before it is
        // overwritten.
        m_PreviousPosition = m_CurrentPosition;
        m_CurrentPosition = GetGameObject()->GetTransform()->GetWorldPosition();
    }
    else
        m_CurrentPosition = m_PreviousPosition = Vector3f(0, 0, 0);
    if (n >= 1)
        Emit(n, deltaTime > 0.00001f ? 1.0f / deltaTime : 1.0f);
}

// Emission outside the frame step: both positions are the present one and the inverse step is 0,
// so particles inherit no emitter speed. InitParticles still uses the frame time of the last
// update for the travel along the velocity and the extra energy.
void ParticleEmitter::Emit(int count)
{
    ResetEmitterPosition();
    Emit(count, 0.0f);
}

void ParticleEmitter::Emit(int count, float inverseDt)
{
    if (count <= 0)
        return;
    if (m_PositionsReset)
    {
        ResetEmitterPosition();
        m_PositionsReset = false;
    }
    const size_t first = m_Particles.size();
    // A count beyond the limit is cut, not refused; with the array already full nothing is added
    // and the function leaves below.
    const size_t total = std::min(first + (size_t)count, (size_t)kMaxParticles);
    if (total <= first)
        return;
    // New records start as zeros because InitParticles may leave one unfilled, and zero energy
    // makes the animator remove it.
    Particle zero = {};
    m_Particles.resize_initialized(total, zero);
    // Past the room (the script's emission), the room grows to what it holds.
    m_Room = std::max(m_Room, total);
    Transform* transform = GetGameObject() != nullptr ? GetGameObject()->GetTransform() : nullptr;
    Matrix4x4f rotation;
    Matrix4x4SetIdentity(rotation);
    Vector3f velocity;
    if (m_UseWorldSpace && transform != nullptr)
    {
        m_CurrentPosition = transform->GetWorldPosition();
        rotation = transform->GetWorldRotationTranslation();
        // The place of a particle comes from the stored emitter positions in InitTravel, so the
        // matrix carries orientation only. In local space it stays the identity and the world
        // velocity is brought into the emitter's space instead.
        rotation.Get(0, 3) = rotation.Get(1, 3) = rotation.Get(2, 3) = 0.0f;
        // The last term is the emitter's own speed scaled down: a move of 0.2 in 0.02 s is 10
        // units per second, and with the default scale 0.05 the particles inherit 0.5.
        velocity = legacy_particle_emitter::Turn(rotation, m_LocalVelocity) + m_WorldVelocity +
                   (m_CurrentPosition - m_PreviousPosition) * (inverseDt * m_EmitterVelocityScale);
    }
    else
        velocity = m_LocalVelocity +
                   (transform != nullptr ? transform->InverseTransformDirection(m_WorldVelocity) : m_WorldVelocity);
    InitParticles(m_Particles, velocity, rotation, first);
}

void ParticleEmitter::InitParticleEnergy(ParticleRandom& random, Particle& particle, float deltaTime) const
{
    const float r = random.NextFloat();
    const float energy = std::clamp(m_MinEnergy * r + m_MaxEnergy * (1.0f - r), 0.0f,
                                    legacy_particle_emitter::kMaxEnergyValue);
    particle.startEnergy = energy;
    particle.energy = energy + deltaTime + 0.001f;
}

// Spreads the particles of one frame as if born at random moments within it: up to one step along
// the velocity, and at a random point of the emitter's path. It assigns the position, so it must
// run before a shape adds its offset.
void ParticleEmitter::InitTravel(ParticleRandom& random, Particle& particle, const Vector3f& velocity,
                                 float deltaTime) const
{
    particle.position = m_PreviousPosition + velocity * ((1.0f - random.NextFloat()) * deltaTime);
    particle.position += (m_CurrentPosition - m_PreviousPosition) * random.NextFloat();
}

// Adds a random point of a ball, stretched by m_RndVelocity, so the base velocity must be set
// before. The cube root makes the points uniform in volume: half the radius holds an eighth of it,
// and a draw of 0.125 gives just 0.5. The max guards the square root against a rounding error
// below 0.
void ParticleEmitter::InitRandomVelocity(ParticleRandom& random, Particle& particle, const Matrix4x4f& rotation) const
{
    const float z = 1.0f - 2.0f * random.NextFloat();
    const float phi = legacy_particle_emitter::kTwoPi * (1.0f - random.NextFloat());
    const float k = std::pow(random.NextFloat(), 0.33333334f);
    const float s = std::sqrt(std::max(1.0f - z * z, 0.0f));
    const Vector3f w(s * std::cos(phi) * k * m_RndVelocity.x, s * std::sin(phi) * k * m_RndVelocity.y,
                     z * k * m_RndVelocity.z);
    particle.velocity += legacy_particle_emitter::Turn(rotation, w);
}

// The first draw is made only with m_RndRotation, so that flag shifts all later numbers of the
// stream. Speeds are stored in degrees and become radians: 90 with a spread of 30 and a draw of
// 0.25 gives 90 + 15 = 105 degrees, about 1.83 radians per second.
void ParticleEmitter::InitSpin(ParticleRandom& random, Particle& particle) const
{
    particle.rotation = m_RndRotation ? legacy_particle_emitter::kTwoPi * (1.0f - random.NextFloat()) : 0.0f;
    const float r = random.NextFloat();
    particle.angularVelocity =
        (m_AngularVelocity + m_RndAngularVelocity * (1.0f - 2.0f * r)) * legacy_particle_emitter::kTwoPi / 360.0f;
    particle.color = ColorRGBA32(255, 255, 255, 255);
}

void ParticleEmitter::InitSize(ParticleRandom& random, Particle& particle) const
{
    const float r = random.NextFloat();
    particle.size = m_MinSize * r + m_MaxSize * (1.0f - r);
}

// Only widens the box. It is started afresh in UpdateAnimator, so newly emitted particles add to
// the box left by the step before.
void ParticleEmitter::GrowBounds(const Vector3f& position)
{
    m_Info.boundsMin = Vector3f(std::min(m_Info.boundsMin.x, position.x), std::min(m_Info.boundsMin.y, position.y),
                                std::min(m_Info.boundsMin.z, position.z));
    m_Info.boundsMax = Vector3f(std::max(m_Info.boundsMax.x, position.x), std::max(m_Info.boundsMax.y, position.y),
                                std::max(m_Info.boundsMax.z, position.z));
}

// The draws run in a fixed order: energy, travel, shell point, random velocity, spin, size. Moving
// one changes every particle that follows, as the stream is shared by all ellipsoid emitters.
void EllipsoidParticleEmitter::InitParticles(dynamic_array<Particle>& particles, const Vector3f& velocity,
                                             const Matrix4x4f& rotation, size_t first)
{
    using legacy_particle_emitter::Turn;
    ParticleRandom& random = GetLegacyParticleRandom(kEllipsoidRandom);
    const float dt = GetFrameDeltaTime();
    for (size_t i = first; i < particles.size(); ++i)
    {
        Particle& particle = particles[i];
        InitParticleEnergy(random, particle, dt);
        InitTravel(random, particle, velocity, dt);
        // A point of the shell, uniform in its volume.
        const float z = 1.0f - 2.0f * random.NextFloat();
        const float phi = legacy_particle_emitter::kTwoPi * (1.0f - random.NextFloat());
        const float r = random.NextFloat();
        // The range is mixed before the cube root, so the inner edge of the shell lies at the cube
        // root of m_MinEmitterRange: 0.125 leaves a hollow of half the radius, 0 fills the whole
        // ellipsoid.
        const float k = std::pow(m_MinEmitterRange * r + (1.0f - r), 0.33333334f);
        const float s = std::sqrt(std::max(1.0f - z * z, 0.0f));
        const Vector3f o(s * std::cos(phi) * m_Ellipsoid.x * k, s * std::sin(phi) * m_Ellipsoid.y * k,
                         z * m_Ellipsoid.z * k);
        // Added to the travelled position. The offset o stays unrotated, because the tangential
        // terms below are worked out along the emitter's own axes and turned afterwards.
        particle.position += Turn(rotation, o);
        particle.velocity = velocity;
        InitRandomVelocity(random, particle, rotation);
        InitSpin(random, particle);
        // Tangential velocity: each term left out where the length it divides by vanishes.
        const float xz = std::sqrt(o.x * o.x + o.z * o.z);
        if (xz > 0.00001f)
            particle.velocity += Turn(rotation, Vector3f(o.z, 0.0f, -o.x) / xz * m_TangentVelocity.x);
        const float xy = std::sqrt(o.x * o.x + o.y * o.y);
        if (xy > 0.00001f)
            particle.velocity += Turn(rotation, Vector3f(o.x, 0.0f, -o.y) / xy * m_TangentVelocity.y);
        // The third term points straight out from the centre.
        const float length = Magnitude(o);
        if (length > 0.00001f)
            particle.velocity += Turn(rotation, o / length * m_TangentVelocity.z);
        InitSize(random, particle);
        GrowBounds(particle.position);
    }
}

template <class TransferFunction>
void MeshParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_InterpolateTriangles, "m_InterpolateTriangles");
    transfer.Transfer(m_Systematic, "m_Systematic");
    // The two flags continue the run of flags that ends the base's data, so the alignment comes
    // after them, not before.
    transfer.Align();
    transfer.Transfer(m_MinNormalVelocity, "m_MinNormalVelocity");
    transfer.Transfer(m_MaxNormalVelocity, "m_MaxNormalVelocity");
    transfer.Transfer(m_Mesh, "m_Mesh");
}
ORMEL_IMPLEMENT_TRANSFER(MeshParticleEmitter)

void MeshParticleEmitter::Reset()
{
    Super::Reset();
    m_InterpolateTriangles = false;
    m_Systematic = false;
    m_MinNormalVelocity = 0.0f;
    m_MaxNormalVelocity = 0.0f;
}

// What every particle of one call shares: the emitter's velocity and rotation, the scale and the
// matrix for normals.
struct MeshParticleEmitter::Placement
{
    // The velocity and rotation are those Emit worked out, so in local space the rotation is the
    // identity while the scale still applies.
    Vector3f velocity;
    Matrix4x4f rotation;
    Matrix4x4f scale;
    Matrix4x4f normals;
};

// withEnergy is false when the caller has already drawn the energy, which comes first in the
// stream on every path. The normal speed is drawn even without a normal, so a mesh lacking normals
// uses as many numbers here as one that has them.
void MeshParticleEmitter::InitAtPoint(ParticleRandom& random, Particle& particle, const Placement& placement,
                                      const Vector3f& point, const Vector3f* normal, bool withEnergy)
{
    using legacy_particle_emitter::Turn;
    const float dt = GetFrameDeltaTime();
    if (withEnergy)
        InitParticleEnergy(random, particle, dt);
    InitTravel(random, particle, placement.velocity, dt);
    const Vector3f scaled = Turn(placement.scale, point) +
                            Vector3f(placement.scale.Get(0, 3), placement.scale.Get(1, 3), placement.scale.Get(2, 3));
    particle.position += Turn(placement.rotation, scaled);
    Vector3f n(0.0f, 0.0f, 0.0f);
    if (normal != nullptr)
    {
        n = Turn(placement.normals, *normal);
        // The matrix changes the length of a normal, and an interpolated one is not of unit length
        // to begin with. One that vanishes becomes zero and adds no speed, instead of dividing by
        // almost nothing.
        const float length = Magnitude(n);
        n = length > 1e-5f ? n / length : Vector3f(0.0f, 0.0f, 0.0f);
    }
    const float r = random.NextFloat();
    particle.velocity = placement.velocity + n * (m_MinNormalVelocity * r + m_MaxNormalVelocity * (1.0f - r));
    InitRandomVelocity(random, particle, placement.rotation);
    InitSpin(random, particle);
    InitSize(random, particle);
}

void MeshParticleEmitter::InitParticles(dynamic_array<Particle>& particles, const Vector3f& velocity,
                                        const Matrix4x4f& rotation, size_t first)
{
    ParticleRandom& random = GetLegacyParticleRandom(kMeshEmitterRandom);
    Placement placement;
    placement.velocity = velocity;
    placement.rotation = rotation;
    Matrix4x4SetIdentity(placement.scale);
    Transform* transform = GetGameObject() != nullptr ? GetGameObject()->GetTransform() : nullptr;
    if (transform != nullptr)
        transform->GetWorldScaleMatrix(placement.scale);
    // Normals through the inverse transpose of rotation x scale.
    Matrix4x4f turnAndScale = rotation;
    // Scaling a normal like a point would tilt it off its surface: under a scale of (2, 1, 1) the
    // surface direction (1, -1, 0) becomes (2, -1, 0), and the normal (1, 1, 0) must become (0.5,
    // 1, 0) to stay at right angles. The translation is cleared since it means nothing to a
    // direction.
    Matrix4x4MultiplyInPlace(turnAndScale, placement.scale);
    turnAndScale.Get(0, 3) = turnAndScale.Get(1, 3) = turnAndScale.Get(2, 3) = 0.0f;
    // A matrix without an inverse, as with a zero scale on one axis, leaves the normals as the
    // mesh has them.
    if (Matrix4x4InvertAffine(turnAndScale, placement.normals))
        Matrix4x4Transpose(placement.normals);
    else
        Matrix4x4SetIdentity(placement.normals);

    // The mesh is usable with vertices and a first sub-mesh of at least 3 indices.
    Mesh* mesh = m_Mesh.Resolve();
    const uint16_t* indices = nullptr;
    size_t indexCount = 0;
    int topology = kPrimitiveTriangles;
    // Doubles as the sign of a usable mesh: it stays 0 unless all the checks below pass, and the
    // loop then emits from the emitter's own point.
    uint32_t vertexCount = 0;
    StrideIterator<Vector3f> positions, normals;
    if (mesh != nullptr && mesh->GetSubMeshCount() > 0 && mesh->GetVertexCount() > 0)
    {
        const VertexData& data = mesh->GetVertexData();
        const ChannelInfo& position = data.GetChannel(kShaderChannelVertex);
        const ChannelInfo& normal = data.GetChannel(kShaderChannelNormal);
        const SubMesh& subMesh = mesh->GetSubMesh(0);
        indices = mesh->GetSubMeshIndexPointer(0);
        // Indices are 16 bits wide, so firstByte / 2 is the first index: with 300 in total and
        // firstByte 120, 240 remain. The sub-mesh's own count is cut to that, so no read passes
        // the end of the index data.
        const size_t available = indices != nullptr ? mesh->GetTotalIndexCount() - subMesh.firstByte / 2 : 0;
        indexCount = std::min<size_t>(subMesh.indexCount, available);
        topology = subMesh.topology;
        if (position.IsValid() && position.format == kChannelFormatFloat && position.dimension >= 3 && indexCount >= 3)
        {
            vertexCount = mesh->GetVertexCount();
            positions = data.GetChannelIteratorVector3(kShaderChannelVertex);
            if (normal.IsValid() && normal.format == kChannelFormatFloat && normal.dimension >= 3)
                normals = data.GetChannelIteratorVector3(kShaderChannelNormal);
        }
    }
    auto vertexNormal = [&](uint32_t v, Vector3f& out) -> const Vector3f* {
        // Null tells InitAtPoint that there is no normal; otherwise the result points at the
        // caller's variable, which must outlive the call.
        if (normals.IsNull())
            return nullptr;
        out = normals.Load(v);
        return &out;
    };
    auto index = [&](size_t k) -> uint32_t {
        // An index beyond the vertices reads vertex 0 instead of memory past the vertex data.
        const uint32_t value = indices[k];
        return value < vertexCount ? value : 0u;
    };

    for (size_t i = first; i < particles.size(); ++i)
    {
        Particle& particle = particles[i];
        Vector3f normal;
        if (vertexCount == 0)
        {
            InitAtPoint(random, particle, placement, Vector3f(0, 0, 0), nullptr, true);
        }
        else if (m_Systematic)
        {
            // The counter lasts between calls, so successive emissions go on around the mesh: with
            // 4 vertices 0, 1, 2, 3, 0. It is checked again each time because the mesh may have
            // been exchanged for one with fewer vertices.
            if (m_NextSystematicVertex < 0 || (uint32_t)m_NextSystematicVertex >= vertexCount)
                m_NextSystematicVertex = 0;
            const uint32_t v = (uint32_t)m_NextSystematicVertex;
            m_NextSystematicVertex = (int32_t)((v + 1) % vertexCount);
            InitAtPoint(random, particle, placement, positions.Load(v), vertexNormal(v, normal), true);
        }
        else if (!m_InterpolateTriangles)
        {
            const uint32_t v = random.Next() % vertexCount;
            InitAtPoint(random, particle, placement, positions.Load(v), vertexNormal(v, normal), true);
        }
        else if (topology == kPrimitiveTriangles || topology == kPrimitiveTriangleStrip)
        {
            // Drawn before the triangle is chosen, to keep the energy the first draw for a
            // particle; InitAtPoint is told below not to draw it again.
            InitParticleEnergy(random, particle, GetFrameDeltaTime());
            size_t corner = 0;
            // At least 3 indices are assured above, so the divisor is not 0. Leftover indices are
            // ignored: 7 of them make 2 triangles, with corners at 0 and 3. Each triangle is
            // equally likely, whatever its area.
            if (topology == kPrimitiveTriangles)
                corner = 3 * (random.Next() % (uint32_t)(indexCount / 3));
            else
            {
                // A random strip triangle; a degenerate one is searched past, forward from a new
                // draw. The search ends after one pass over the strip: a strip of degenerate
                // triangles only takes its last one.
                auto degenerate = [&](size_t j) {
                    return indices[j - 2] == indices[j - 1] || indices[j - 1] == indices[j] ||
                           indices[j - 2] == indices[j];
                };
                // j is the last index of a strip triangle made of j - 2, j - 1 and j, so it runs
                // from 2 to indexCount - 1; 5 indices give j from 2 to 4.
                size_t j = 2 + random.Next() % (uint32_t)(indexCount - 2);
                size_t steps = 0;
                while (degenerate(j) && steps < indexCount)
                {
                    j = 2 + random.Next() % (uint32_t)(indexCount - 2);
                    while (j < indexCount && degenerate(j) && steps < indexCount)
                    {
                        ++j;
                        ++steps;
                    }
                    // The forward search ran off the strip; the last triangle is taken, and the
                    // outer loop tests it again.
                    if (j >= indexCount)
                        j = indexCount - 1;
                    ++steps;
                }
                if (degenerate(j))
                    j = indexCount - 1;
                corner = j - 2;
            }
            float a = random.NextFloat(), b = random.NextFloat();
            // Folds the square of two draws onto the triangle: 0.8 and 0.7 become 0.2 and 0.3,
            // leaving c = 0.5. Unfolded, c would be -0.5 and the point would lie outside.
            if (a + b > 1.0f)
            {
                a = 1.0f - a;
                b = 1.0f - b;
            }
            const float c = 1.0f - a - b;
            const uint32_t i0 = index(corner), i1 = index(corner + 1), i2 = index(corner + 2);
            const Vector3f point = positions.Load(i0) * a + positions.Load(i1) * b + positions.Load(i2) * c;
            const Vector3f* mixed = nullptr;
            if (!normals.IsNull())
            {
                normal = normals.Load(i0) * a + normals.Load(i1) * b + normals.Load(i2) * c;
                mixed = &normal;
            }
            InitAtPoint(random, particle, placement, point, mixed, false);
        }
        // Another topology leaves the particle a zero record: the animator removes it.
        GrowBounds(particle.position);
    }
}

// ---- Animator -----------------------------------------------------------------------------------

ParticleAnimator::ParticleAnimator(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode),
      m_AnimateColor(true),
      m_WorldRotationAxis(0, 0, 0),
      m_LocalRotationAxis(0, 0, 0),
      m_SizeGrow(0.0f),
      m_RndForce(0, 0, 0),
      m_Force(0, 0, 0),
      m_Damping(1.0f),
      m_StopSimulation(false),
      m_AutodestructState(0)
{
    // With white throughout, the defaults fade a particle in to full opacity at half its life and
    // out again.
    const uint8_t alphas[5] = {10, 180, 255, 180, 10};
    for (int i = 0; i < 5; ++i)
        m_Colors[i] = ColorRGBA32(255, 255, 255, alphas[i]);
}

void ParticleAnimator::SetDamping(float damping)
{
    // Not-a-number fails the comparison and becomes 0, so pow(m_Damping, dt) gets a base between 0
    // and 1.
    m_Damping = damping >= 0.0f ? std::min(damping, 1.0f) : 0.0f;
}

template <class TransferFunction>
void ParticleAnimator::Transfer(TransferFunction& transfer)
{
    static const char* const colorNames[5] = {"colorAnimation[0]", "colorAnimation[1]", "colorAnimation[2]",
                                              "colorAnimation[3]", "colorAnimation[4]"};
    Super::Transfer(transfer);
    transfer.Transfer(m_AnimateColor, "Does Animate Color?");
    transfer.Align();
    for (int i = 0; i < 5; ++i)
        transfer.Transfer(m_Colors[i], colorNames[i]);
    transfer.Transfer(m_WorldRotationAxis, "worldRotationAxis", kVectorLikeFlag);
    transfer.Transfer(m_LocalRotationAxis, "localRotationAxis", kVectorLikeFlag);
    transfer.Transfer(m_SizeGrow, "sizeGrow");
    transfer.Transfer(m_RndForce, "rndForce", kVectorLikeFlag);
    transfer.Transfer(m_Force, "force", kVectorLikeFlag);
    transfer.Transfer(m_Damping, "damping");
    transfer.Transfer(m_StopSimulation, "stopSimulation");
    // Only on or off is stored, while the running state has three values: 0 off, 1 armed, 2 armed
    // and particles have been seen. Reading data that says on keeps a 2, so a reload during play
    // does not forget that the effect had begun.
    bool autodestruct = m_AutodestructState != 0;
    transfer.Transfer(autodestruct, "autodestruct");
    if constexpr (TransferFunction::kIsReading)
        m_AutodestructState = !autodestruct ? 0 : (m_AutodestructState == 2 ? 2 : 1);
    // Every transfer keeps the damping within its range (the remapping one too).
    SetDamping(m_Damping);
}
ORMEL_IMPLEMENT_TRANSFER(ParticleAnimator)

bool ParticleAnimator::ShouldAutodestruct(const PrivateParticleInfo& info) const
{
    // Does not look at the particles; both callers ask only when the array is empty. In state 2
    // that is enough even if the emitter is still emitting, while in state 1 it must have emitted
    // and then stopped.
    return m_AutodestructState != 0 && IsWorldPlaying() &&
           (m_AutodestructState == 2 || (info.hadEverEmitted && !info.isEmitting));
}

void ParticleAnimator::UpdateAnimator(dynamic_array<Particle>& particles, PrivateParticleInfo& info, float deltaTime)
{
    if (particles.empty())
    {
        if (ShouldAutodestruct(info) && GetGameObject() != nullptr)
            DestroyObjectDelayed(GetGameObject(), -100.0f);
        return;
    }
    // Set on the first update that finds particles, before the stop test below, so a halted
    // simulation counts as begun too.
    if (m_AutodestructState == 1)
        m_AutodestructState = 2;
    if (m_StopSimulation)
        return;
    const float infinity = std::numeric_limits<float>::infinity();
    // An inverted box, which the first surviving particle turns into a real one. It must be reset
    // before UpdateParticles, since that only widens it.
    info.boundsMin = Vector3f(infinity, infinity, infinity);
    info.boundsMax = Vector3f(-infinity, -infinity, -infinity);
    UpdateParticles(particles, info, deltaTime);
    // An upper limit for the size of any particle of the emitter: size 0.1 growing by 1 per second
    // over 3 seconds reaches 0.1 * 2^3 = 0.8. Shrinking particles are largest at birth.
    info.maxParticleSize = m_SizeGrow >= 0.0f ? info.maxEmitterParticleSize * std::pow(m_SizeGrow + 1.0f, info.maxEnergy)
                                              : info.maxEmitterParticleSize;
}

void ParticleAnimator::UpdateParticles(dynamic_array<Particle>& particles, PrivateParticleInfo& info, float deltaTime)
{
    const float dt = deltaTime;
    const Vector3f force = m_Force * dt;
    // Raising to the step's length makes the loss per second independent of the frame rate:
    // damping 0.25 gives 0.5 for half a second, and two such steps make 0.25 again. The growth
    // below works the same way.
    const float damping = std::pow(m_Damping, dt);
    const float grow = std::pow(m_SizeGrow + 1.0f, dt);
    Vector3f axis = m_WorldRotationAxis + m_LocalRotationAxis;
    // Both axes are brought into the space the particles live in, world or local, before they are
    // added.
    if (Transform* transform = GetGameObject() != nullptr ? GetGameObject()->GetTransform() : nullptr)
        axis = info.useWorldSpace ? m_WorldRotationAxis + transform->TransformDirection(m_LocalRotationAxis)
                                  : transform->InverseTransformDirection(m_WorldRotationAxis) + m_LocalRotationAxis;
    uint32_t table[5];
    for (int k = 0; k < 5; ++k)
    {
        // Reversed because energy runs down: at birth the table position is near 4, which has to
        // show m_Colors[0]. Red goes into the lowest byte and alpha into the highest.
        const ColorRGBA32 c = m_Colors[4 - k];
        table[k] = (uint32_t)c.r | (uint32_t)c.g << 8 | (uint32_t)c.b << 16 | (uint32_t)c.a << 24;
    }
    ParticleRandom& random = GetLegacyParticleRandom(kAnimatorRandom);
    for (size_t i = 0; i < particles.size();)
    {
        Particle& p = particles[i];
        p.energy -= dt;
        // Written so that an energy that is not a number also ends the particle. The last record
        // fills the gap and i stays put, so that record gets its own update; the order of the
        // particles is not kept.
        if (!(p.energy > 0.0f))
        {
            p = particles.back();
            particles.pop_back();
            continue;
        }
        if (m_AnimateColor)
        {
            float x = p.startEnergy > 0.0f ? p.energy * 4.0f / p.startEnergy : 0.0f;
            // A fresh particle can have more energy than startEnergy, so the position is held
            // below 4: k is then at most 3 and table[k + 1] stays within the five entries.
            x = std::min(x, 3.99999f);
            if (!(x >= 0.0f))
                x = 0.0f;
            const int k = (int)std::floor(x);
            // The position splits into entry and weight: 1.875 left of 3 gives x = 2.5, so k = 2
            // and w = 128, halfway between entries 2 and 3.
            const uint32_t w = (uint32_t)std::floor((x - (float)k) * 255.0f + 0.5f);
            const uint32_t a = table[k], b = table[k + 1];
            // Blends two channels per word, each with 8 spare bits above it for the product; the
            // masks drop what spills over, including the borrow of a falling channel. Alpha from
            // 10 to 180 at weight 128 gives 10 + (170 * 128 >> 8) = 95.
            const uint32_t low = ((a & 0x00FF00FFu) + ((w * ((b & 0x00FF00FFu) - (a & 0x00FF00FFu))) >> 8)) & 0x00FF00FFu;
            const uint32_t high = ((a & 0xFF00FF00u) + w * (((b >> 8) & 0x00FF00FFu) - ((a >> 8) & 0x00FF00FFu))) & 0xFF00FF00u;
            const uint32_t packed = low | high;
            p.color = ColorRGBA32((uint8_t)packed, (uint8_t)(packed >> 8), (uint8_t)(packed >> 16), (uint8_t)(packed >> 24));
        }
        // Drawn into named values because the order in which a constructor's arguments are
        // evaluated is not fixed. All three are taken for each survivor, even with m_RndForce at
        // zero.
        const float r1 = random.NextFloat(), r2 = random.NextFloat(), r3 = random.NextFloat();
        p.velocity = Vector3f(p.velocity.x * damping + force.x + m_RndForce.x * dt * (1.0f - 2.0f * r1),
                              p.velocity.y * damping + force.y + m_RndForce.y * dt * (1.0f - 2.0f * r2),
                              p.velocity.z * damping + force.z + m_RndForce.z * dt * (1.0f - 2.0f * r3));
        // Turns the velocity about the axis, whose length is the turning rate in radians per
        // second. It works on the damped and accelerated velocity, and the position then moves by
        // the result.
        p.velocity += Cross(axis, p.velocity) * dt;
        p.position += p.velocity * dt;
        p.size *= grow;
        info.boundsMin = Vector3f(std::min(info.boundsMin.x, p.position.x), std::min(info.boundsMin.y, p.position.y),
                                  std::min(info.boundsMin.z, p.position.z));
        info.boundsMax = Vector3f(std::max(info.boundsMax.x, p.position.x), std::max(info.boundsMax.y, p.position.y),
                                  std::max(info.boundsMax.z, p.position.z));
        p.rotation += p.angularVelocity * dt;
        // Reached only by survivors; a removed particle goes round again with the same i.
        ++i;
    }
}

ORMEL_IMPLEMENT_CLASS(ParticleAnimator, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_ABSTRACT_CLASS(ParticleEmitter, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(EllipsoidParticleEmitter, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(MeshParticleEmitter, nullptr, nullptr, nullptr);
