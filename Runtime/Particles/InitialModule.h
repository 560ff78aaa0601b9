#pragma once
// The module every particle system has and cannot switch off: the start values of new
// particles (lifetime, speed, colour, size, rotation), the gravity the particles fall by and
// the most particles the system keeps. Every step it applies gravity and clears the per-step
// accumulators (animated velocity, rotational speed) that the modules after it rebuild.
//
// Colour, size, lifetime and rotation of one particle come from one output of the module's
// stream, so a particle that draws the upper end of its size draws the upper end of its
// lifetime too; the particle's own seed is the next output.

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Particles/ParticleCurves.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class ParticleBuffer;
struct ParticleSystemMainSettings;
struct ParticleSystemRunState;
struct ProceduralEmit;

class InitialModule : public ParticleSystemModule
{
public:
    InitialModule();

    // "startLifetime" 0.05 .. 100000, "startSize" at least 0, "maxNumParticles" at least 0.
    void CheckConsistency();
    // Seeds the module's stream from "randomSeed" (the process counter for 0).
    void ResetSeed(uint32_t randomSeed) { random.SetSeed(NextParticleSeed(randomSeed)); }

    // Fills the start values of the particles [first, count) the caller has added, at the
    // placement of emitterMatrix and the system's loop time.
    void Start(const ParticleSystemMainSettings& settings, ParticleBuffer& buffer, const Matrix4x4f& emitterMatrix,
               size_t first, float time);
    // Appends up to the batch's count of particles, each with its age in the step taken off its
    // lifetime; the ones that would be born dead are left out.
    void StartBatch(const ParticleSystemMainSettings& settings, const ParticleSystemRunState& state,
                    ParticleBuffer& buffer, const ProceduralEmit& batch);
    // Gravity over dt on [first, end), then the per-step accumulators cleared.
    void Update(const ParticleSystemMainSettings& settings, const ParticleSystemRunState& state,
                ParticleBuffer& buffer, size_t first, size_t end, float dt) const;
    // Gravity's change of velocity over dt; false when too small to apply.
    bool GetVelocityChange(const ParticleSystemMainSettings& settings, const ParticleSystemRunState& state, float dt,
                           Vector3f& change) const;
    // The physics gravity times "gravityModifier", in the system's simulation space.
    Vector3f GetAcceleration(const ParticleSystemMainSettings& settings, const ParticleSystemRunState& state) const;

    static const char* GetTypeString() { return "InitialModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        m_Enabled = true;
        TransferEnabled(transfer);
        m_Enabled = true;
        transfer.Transfer(startLifetime, "startLifetime");
        transfer.Transfer(startSpeed, "startSpeed");
        transfer.Transfer(startColor, "startColor");
        transfer.Transfer(startSize, "startSize");
        transfer.Transfer(startRotation, "startRotation");
        transfer.Transfer(gravityModifier, "gravityModifier");
        transfer.Transfer(inheritVelocity, "inheritVelocity");
        transfer.Transfer(maxNumParticles, "maxNumParticles");
    }

    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    MinMaxCurve startRotation;
    float gravityModifier;
    float inheritVelocity;
    int32_t maxNumParticles;
    ParticleRandom random;

private:
    struct StartValues
    {
        ColorRGBA32 color;
        float size;
        float lifetime;
        float rotation;
    };
    StartValues DrawStartValues(float normalizedTime);
    void WriteParticle(ParticleBuffer& buffer, size_t i, const Matrix4x4f& emitterMatrix, const StartValues& values,
                       float lifetime);
};
