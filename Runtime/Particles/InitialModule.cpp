/*
 * Gives new particles their starting state and accelerates living ones by gravity. Start fills
 * slots the caller has already added, while StartBatch appends its own; both go through
 * DrawStartValues and then WriteParticle, so a particle that is written takes one output of the
 * shared random stream for its values and a second for its seed. Changing the number or order of
 * those draws changes the particles that follow from the same seed. Update draws nothing: it takes
 * the change from GetVelocityChange, which scales GetAcceleration by dt, and adds it to a range of
 * velocities.
 */
#include "Runtime/Particles/InitialModule.h"

#include <algorithm>

#include "Runtime/Misc/IPhysics.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleModules.h"
#include "Runtime/Particles/ParticleSystemTypes.h"

namespace
{
// Uses only the upper 3x3 part, so a direction is turned and scaled but not moved by the matrix's
// translation.
Vector3f RotateByMatrix3x3(const Matrix4x4f& m, const Vector3f& v)
{
    return Vector3f(m.Get(0, 0) * v.x + m.Get(0, 1) * v.y + m.Get(0, 2) * v.z,
                    m.Get(1, 0) * v.x + m.Get(1, 1) * v.y + m.Get(1, 2) * v.z,
                    m.Get(2, 0) * v.x + m.Get(2, 1) * v.y + m.Get(2, 2) * v.z);
}

// Without a physics module there is no gravity, so the particles keep their velocity here.
Vector3f PhysicsGravity()
{
    IPhysics* physics = GetPhysicsModule();
    return physics != nullptr ? physics->GetGravity() : Vector3f(0.0f, 0.0f, 0.0f);
}
} // namespace

InitialModule::InitialModule() : ParticleSystemModule(true), gravityModifier(0.0f), inheritVelocity(0.0f), maxNumParticles(1000)
{
    // The stream starts from a fixed state until ResetSeed replaces it.
    random.SetSeed(0);
}

void InitialModule::CheckConsistency()
{
    ClampCurveScalar(startLifetime, 0.05f, 100000.0f);
    // The upper bound is the largest finite float, so only the lower one limits finite sizes.
    ClampCurveScalar(startSize, 0.0f, 3.4028235e38f);
    maxNumParticles = std::max(maxNumParticles, 0);
}

InitialModule::StartValues InitialModule::DrawStartValues(float normalizedTime)
{
    const uint32_t drawn = random.Next();
    const float r = ParticleRandom::ToFloat(drawn);
    StartValues values;
    values.color = startColor.Evaluate(normalizedTime, ParticleRandom::ToByte(drawn));
    values.size = startSize.Evaluate(normalizedTime, r);
    values.lifetime = startLifetime.Evaluate(normalizedTime, r);
    values.rotation = startRotation.Evaluate(normalizedTime, r);
    return values;
}

// Writes each array the buffer has in use, because a slot fresh from Resize holds no defined
// values. The lifetime argument is what remains, which StartBatch has already shortened, while
// startLifetime keeps the full drawn value.
void InitialModule::WriteParticle(ParticleBuffer& buffer, size_t i, const Matrix4x4f& emitterMatrix,
                                  const StartValues& values, float lifetime)
{
    buffer.position[i] = Vector3f(emitterMatrix.Get(0, 3), emitterMatrix.Get(1, 3), emitterMatrix.Get(2, 3));
    // The starting velocity is the matrix's third column, its z axis, not multiplied by startSpeed
    // here.
    buffer.velocity[i] = Vector3f(emitterMatrix.Get(0, 2), emitterMatrix.Get(1, 2), emitterMatrix.Get(2, 2));
    buffer.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
    buffer.lifetime[i] = lifetime;
    buffer.startLifetime[i] = std::max(values.lifetime, 0.0f);
    buffer.size[i] = std::max(values.size, 0.0f);
    buffer.rotation[i] = values.rotation;
    // Optional arrays have elements only once they are enabled, so writing them unguarded would
    // run out of range.
    if (buffer.UsesRotationalSpeed())
        buffer.rotationalSpeed[i] = 0.0f;
    buffer.color[i] = values.color;
    buffer.randomSeed[i] = random.Next();
    if (buffer.UsesAxisOfRotation())
        buffer.axisOfRotation[i] = Vector3f(0.0f, 0.0f, 1.0f);
    for (int k = 0; k < buffer.GetNumSubEmitterCarries(); ++k)
        buffer.subEmitterCarry[k][i] = 0.0f;
}

void InitialModule::Start(const ParticleSystemMainSettings& settings, ParticleBuffer& buffer,
                          const Matrix4x4f& emitterMatrix, size_t first, float time)
{
    // The length must not be zero. Particles of one call share this point on the curves: 1.5 s
    // into a 5 s loop gives 0.3.
    const float normalizedTime = time / settings.lengthInSec;
    for (size_t i = first; i < buffer.Count(); ++i)
    {
        const StartValues values = DrawStartValues(normalizedTime);
        WriteParticle(buffer, i, emitterMatrix, values, std::max(values.lifetime, 0.0f));
    }
}

void InitialModule::StartBatch(const ParticleSystemMainSettings& settings, const ParticleSystemRunState& state,
                               ParticleBuffer& buffer, const ProceduralEmit& batch)
{
    const float normalizedTime = batch.emitTime / settings.lengthInSec;
    Matrix4x4f emitterMatrix;
    // Particles that move with the transform are stored in its local space, where the emitter is
    // the identity; others are placed in the world right away.
    if (settings.moveWithTransform)
        Matrix4x4SetIdentity(emitterMatrix);
    else
        emitterMatrix = state.localToWorld;
    for (uint64_t k = 0; k < batch.count; ++k)
    {
        const StartValues values = DrawStartValues(normalizedTime);
        // Particles from spreadCount on lose only the batch's age. A spread one also loses its
        // place in the step: with lifetime 5, age 0.1, carry 0.5 and spacing 0.02, k = 2 keeps 5 -
        // 0.1 - 2.5 * 0.02 = 4.85.
        const float spread = k < batch.spreadCount ? 1.0f : 0.0f;
        const float remaining =
            std::max(values.lifetime, 0.0f) - batch.age - ((float)k + batch.emissionCarry) * batch.spacing * spread;
        // Born dead: the start values' draw is taken, the seed's is not.
        if (remaining < 0.0f)
            continue;
        // The slot must exist before WriteParticle indexes it, and growing only for survivors
        // leaves no gaps.
        const size_t i = buffer.Count();
        buffer.Resize(i + 1);
        WriteParticle(buffer, i, emitterMatrix, values, remaining);
    }
}

bool InitialModule::GetVelocityChange(const ParticleSystemMainSettings& settings, const ParticleSystemRunState& state,
                                      float dt, Vector3f& change) const
{
    change = GetAcceleration(settings, state) * dt;
    // The limit is on the squared length, so changes shorter than about 0.0001 are skipped. The
    // output is written even when the result is false.
    return SqrMagnitude(change) >= 9.999999e-9f;
}

Vector3f InitialModule::GetAcceleration(const ParticleSystemMainSettings& settings,
                                        const ParticleSystemRunState& state) const
{
    Vector3f gravity = PhysicsGravity() * gravityModifier;
    if (settings.moveWithTransform)
    {
        Matrix4x4f worldToLocal;
        // A transform that cannot be inverted, such as one with a zero scale, yields no local
        // direction, so gravity is dropped.
        if (!Matrix4x4InvertAffine(state.localToWorld, worldToLocal))
            return Vector3f(0.0f, 0.0f, 0.0f);
        // The inverse carries the scale too: under a uniform scale of 2 local gravity is halved,
        // and the transform doubles it back in the world.
        gravity = RotateByMatrix3x3(worldToLocal, gravity);
    }
    return gravity;
}

void InitialModule::Update(const ParticleSystemMainSettings& settings, const ParticleSystemRunState& state,
                           ParticleBuffer& buffer, size_t first, size_t end, float dt) const
{
    Vector3f change;
    if (GetVelocityChange(settings, state, dt, change))
    {
        // Four particles at a time as twelve flat floats, which the compiler runs several
        // lanes wide; the rest one by one.
        static_assert(sizeof(Vector3f) == 3 * sizeof(float), "a vector is three floats");
        const float pattern[12] = {change.x, change.y, change.z, change.x, change.y, change.z,
                                   change.x, change.y, change.z, change.x, change.y, change.z};
        size_t i = first;
        // For the range 0 to 10 the blocks start at 0 and 4, and particles 8 and 9 are left to the
        // second loop.
        for (; i + 4 <= end; i += 4)
        {
            float* block = &buffer.velocity[i].x;
            for (int j = 0; j < 12; ++j)
                block[j] += pattern[j];
        }
        for (; i < end; ++i)
            buffer.velocity[i] += change;
    }
    // Stands outside the gravity test because last step's sums must go even when there is no
    // gravity to apply.
    std::fill(buffer.animatedVelocity.begin() + first, buffer.animatedVelocity.begin() + end, Vector3f(0, 0, 0));
    if (buffer.UsesRotationalSpeed())
        std::fill(buffer.rotationalSpeed.begin() + first, buffer.rotationalSpeed.begin() + end, 0.0f);
}
