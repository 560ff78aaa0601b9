#pragma once
// What every particle module shares: the base with its "enabled" flag, stored first and
// aligned, and the random numbers that make particles differ.
//
// Per-particle randoms are derived, never stored: a module seeds a ParticleRandom with the
// particle's seed plus a constant of its own and takes its outputs in order, so a particle
// draws the same values in every step and two modules draw unrelated ones. The initial and
// shape modules keep a stream of their own that advances with every particle they start.

#include <cstdint>

// xorshift-128 over four 32-bit words.
struct ParticleRandom
{
    uint32_t x = 0, y = 0, z = 0, w = 0;

    // x = s and each further word the one before times 1812433253 plus 1.
    void SetSeed(uint32_t s)
    {
        x = s;
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
    }
    uint32_t Next()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
    // [0, 1], both ends reachable.
    static float ToFloat(uint32_t value) { return (float)(value & 0x7FFFFF) * (1.0f / 8388607.0f); }
    // The top 8 of the 23 bits, 0 to 255.
    static uint32_t ToByte(uint32_t value) { return (value & 0x7FFFFF) >> 15; }
    float NextFloat() { return ToFloat(Next()); }
    uint32_t NextByte() { return ToByte(Next()); }
};

// The seed of a re-seeding: randomSeed, or for 0 the next value of the process-wide counter
// (1, 2, 3 ... in the order asked for).
uint32_t NextParticleSeed(uint32_t randomSeed);

// The per-particle random constants of the modules.
enum : uint32_t
{
    kParticleRandomClampVelocity = 0x13371337u,
    kParticleRandomColor = 0x591BC05Cu,
    kParticleRandomColorBySpeed = 0x40EB95E4u,
    kParticleRandomForce = 0x12460F3Bu,
    kParticleRandomRotation = 0x6AED452Eu,
    kParticleRandomRotationBySpeed = 0xDEC4AEA1u,
    kParticleRandomStartSpeed = 0x96AA4DE3u,
    kParticleRandomSize = 0x8D2C8431u,
    kParticleRandomSizeBySpeed = 0xF3857F6Fu,
    kParticleRandomUVCurve = 0x13740583u,
    kParticleRandomUVRow = 0xAF502044u,
    kParticleRandomVelocity = 0xE0FBD834u
};

// The stream of one particle for one module.
inline ParticleRandom ParticleRandomFor(uint32_t particleSeed, uint32_t moduleConstant)
{
    ParticleRandom random;
    random.SetSeed(particleSeed + moduleConstant);
    return random;
}

class ParticleSystemModule
{
public:
    explicit ParticleSystemModule(bool enabled) : m_Enabled(enabled) {}
    virtual ~ParticleSystemModule() = default;

    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }

protected:
    template <class TransferFunction>
    void TransferEnabled(TransferFunction& transfer)
    {
        transfer.Transfer(m_Enabled, "enabled");
        transfer.Align();
    }

    bool m_Enabled;
};
