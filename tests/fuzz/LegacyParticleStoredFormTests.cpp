// The legacy particle seed of the serialized-file corpus read for real: every class comes back
// with its values (the renderer's checked), and the animator with forces that are not numbers or infinite ages and moves
// particles without a fault.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Particles/ParticleRenderer.h"
#include "Runtime/Particles/WorldParticleCollider.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "tests/fuzz/SerializedFileSeeds.h"

TEST(LegacyParticleStoredForm, TheSeedReadsBackAndItsDamagedAnimatorRunsSafely)
{
    std::vector<Object*> read = ReadSeed("legacy_particles");
    EllipsoidParticleEmitter* ellipsoid = nullptr;
    MeshParticleEmitter* meshEmitter = nullptr;
    WorldParticleCollider* collider = nullptr;
    ParticleAnimator* animator = nullptr;
    Mesh* mesh = nullptr;
    ParticleRenderer* renderer = nullptr;
    Ormel::GameObject* smoke = nullptr;
    for (Object* object : read)
    {
        if (auto* e = dynamic_cast<EllipsoidParticleEmitter*>(object))
            ellipsoid = e;
        else if (auto* m = dynamic_cast<MeshParticleEmitter*>(object))
            meshEmitter = m;
        else if (auto* c = dynamic_cast<WorldParticleCollider*>(object))
            collider = c;
        else if (auto* a = dynamic_cast<ParticleAnimator*>(object))
            animator = a;
        else if (auto* g = dynamic_cast<Ormel::GameObject*>(object))
            smoke = g;
        else if (auto* mm = dynamic_cast<Mesh*>(object))
            mesh = mm;
        else if (auto* r = dynamic_cast<ParticleRenderer*>(object))
            renderer = r;
    }
    ASSERT_NE(ellipsoid, nullptr);
    ASSERT_NE(meshEmitter, nullptr);
    ASSERT_NE(collider, nullptr);
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(smoke, nullptr);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(collider->GetBounceFactor(), INFINITY);
    EXPECT_TRUE(std::isnan(collider->GetCollisionEnergyLoss()));
    EXPECT_EQ(collider->GetCollidesWith(), 0x80000001u);
    EXPECT_TRUE(collider->GetSendCollisionMessage());
    EXPECT_EQ(collider->GetMinKillVelocity(), -2.0f);
    EXPECT_EQ(ellipsoid->GetMaxEmission(), 1e30f);
    EXPECT_TRUE(ellipsoid->GetOneShot());
    // The renderer's read is checked: what is no number takes the low end; the unknown mode and
    // the oversized sheet stay as stored (the sheet builds no table, the mode draws nothing).
    EXPECT_EQ(renderer->GetRenderMode(), 9);
    EXPECT_EQ(renderer->GetMaxParticleSize(), 0.0f);
    EXPECT_EQ(renderer->GetUVAnimation().cycles, 0.0f);
    EXPECT_EQ(renderer->GetUVAnimation().xTile, 1 << 16);
    EXPECT_TRUE(std::isnan(renderer->GetVelocityScale()));
    renderer->SetUVAnimation(renderer->GetUVAnimation().xTile, renderer->GetUVAnimation().yTile, 1.0f);
    EXPECT_TRUE(renderer->GetUVFrames().empty());

    // On no game object the animator still ages its particles: one spent, two moved.
    dynamic_array<Particle> particles(3, Particle{});
    for (Particle& particle : particles)
        particle.energy = particle.startEnergy = 1.0f;
    particles[1].energy = 0.05f;
    PrivateParticleInfo info;
    info.maxEmitterParticleSize = 1.0f;
    animator->UpdateAnimator(particles, info, 0.1f);
    EXPECT_EQ(particles.size(), 2u);
    EXPECT_EQ(info.maxParticleSize, 1.0f) << "a negative growth keeps the emitter's own size as the margin";

    for (Object* object : read)
        DeleteObject(object);
}
