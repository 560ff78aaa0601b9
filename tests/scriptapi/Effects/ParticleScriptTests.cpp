// Particle systems and legacy emitters as scripts drive them: the run state, bursts, emission
// and start colour; Play and Stop over the child systems; every system call waiting for the
// frame's update jobs; the emitter's energies, emission range and the particles bursts add.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scene/Transform.h"
#include "scriptapi/Particles/ParticleEmitter.h"
#include "scriptapi/Particles/ParticleSystem.h"
#include "tests/scriptapi/Effects/EffectTestSupport.h"

namespace effecttest
{
namespace
{
OrmelEngine::ParticleSystem* ScriptSystem(Ormel::GameObject* gameObject)
{
    return Twin<OrmelEngine::ParticleSystem>(gameObject->QueryComponent(kClassParticleSystem));
}

ParticleSystem* NativeSystem(Ormel::GameObject* gameObject)
{
    return static_cast<ParticleSystem*>(gameObject->QueryComponent(kClassParticleSystem));
}
} // namespace

TEST_F(EffectComponentTest, AParticleSystemKeepsItsRunStateEmissionAndStartColour)
{
    Ormel::GameObject* gameObject = Make(kClassParticleSystem);
    ParticleSystem* native = NativeSystem(gameObject);
    OrmelEngine::ParticleSystem* system = ScriptSystem(gameObject);
    // A new system plays on awake while the world plays.
    EXPECT_EQ(system->get_isPlaying(), IsWorldPlaying());
    system->Stop();
    EXPECT_FALSE(system->get_isPlaying());
    EXPECT_TRUE(system->get_enableEmission());
    system->Play();
    EXPECT_TRUE(system->get_isPlaying());
    system->Stop();
    EXPECT_FALSE(system->get_isPlaying());
    EXPECT_TRUE(native->IsEmissionHalted());
    EXPECT_TRUE(native->IsRestartPending());
    system->set_enableEmission(false);
    EXPECT_FALSE(system->get_enableEmission());
    EXPECT_TRUE(native->IsClosedFormBlocked());
    for (auto [rate, kept] : {std::pair{12.5f, 12.5f}, std::pair{-3.0f, 0.0f}, std::pair{NAN, 0.0f}})
    {
        system->set_emissionRate(rate);
        EXPECT_EQ(system->get_emissionRate(), kept) << rate;
    }

    // Clamped into bytes.
    system->set_startColor(OrmelEngine::Color{2.0f, 0.5f, -1.0f, 1.0f});
    const ColorRGBA32 start = native->GetStartColor();
    EXPECT_EQ((int)start.r, 255);
    EXPECT_EQ((int)start.g, 128);
    EXPECT_EQ((int)start.b, 0);
    EXPECT_EQ((int)start.a, 255);

    // Bursts of nothing emit nothing; a burst runs a stopped system without emission.
    system->Emit(0);
    system->Emit(-3);
    EXPECT_EQ(native->GetParticleCount(), 0u);
    EXPECT_FALSE(system->get_isPlaying());
    system->Emit(5);
    EXPECT_EQ(native->GetParticleCount(), 5u);
    EXPECT_TRUE(system->get_isPlaying());
    EXPECT_TRUE(native->IsEmissionHalted());

    // An inactive game object's system does not start.
    system->Stop(false);
    gameObject->SetActive(false);
    system->Play();
    EXPECT_FALSE(native->IsPlaying());
}

TEST_F(EffectComponentTest, PlayAndStopReachTheChildSystemsOnlyThroughChildrenThatHaveOne)
{
    // root -> a (system), b (none) -> c (system)
    Ormel::GameObject* root = Make(kClassParticleSystem);
    Ormel::GameObject* a = Make(kClassParticleSystem);
    Ormel::GameObject* b = CreateGameObjectWithComponentsAndFlags("Plain", true, 0, "Transform", nullptr);
    m_Made.push_back(b->GetInstanceID());
    Ormel::GameObject* c = Make(kClassParticleSystem);
    a->GetTransform()->SetParent(root->GetTransform(), kWorldPositionStays);
    b->GetTransform()->SetParent(root->GetTransform(), kWorldPositionStays);
    c->GetTransform()->SetParent(b->GetTransform(), kWorldPositionStays);
    // Stopped, whether or not they played on awake.
    for (Ormel::GameObject* made : {root, a, c})
        NativeSystem(made)->Stop();

    brevix::Array<OrmelEngine::ParticleSystem*>* found = OrmelEngine::ParticleSystem::GetParticleSystems(ScriptSystem(root));
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->Count(), 2);
    EXPECT_EQ((*found)[0], ScriptSystem(root));
    EXPECT_EQ((*found)[1], ScriptSystem(a));
    EXPECT_EQ(OrmelEngine::ParticleSystem::GetParticleSystems(nullptr), nullptr);

    ScriptSystem(root)->Play();
    EXPECT_TRUE(NativeSystem(root)->IsPlaying());
    EXPECT_TRUE(NativeSystem(a)->IsPlaying());
    EXPECT_FALSE(NativeSystem(c)->IsPlaying());

    ScriptSystem(root)->Stop(false);
    EXPECT_FALSE(NativeSystem(root)->IsPlaying());
    EXPECT_TRUE(NativeSystem(a)->IsPlaying());
    ScriptSystem(root)->Stop();
    EXPECT_FALSE(NativeSystem(a)->IsPlaying());

    ScriptSystem(root)->Play(false);
    EXPECT_TRUE(NativeSystem(root)->IsPlaying());
    EXPECT_FALSE(NativeSystem(a)->IsPlaying());
}

TEST_F(EffectComponentTest, EverySystemCallFirstWaitsForTheFramesParticleJobs)
{
    const bool ownScheduler = GetJobScheduler() == nullptr;
    if (ownScheduler)
        CreateJobScheduler(2);
    Ormel::GameObject* gameObject = Make(kClassParticleSystem);
    ParticleSystem* native = NativeSystem(gameObject);
    OrmelEngine::ParticleSystem* system = ScriptSystem(gameObject);
    native->Play();

    const std::pair<const char*, std::function<void()>> calls[] = {
        {"get_isPlaying", [&] { system->get_isPlaying(); }},
        {"get_enableEmission", [&] { system->get_enableEmission(); }},
        {"set_enableEmission", [&] { system->set_enableEmission(true); }},
        {"get_emissionRate", [&] { system->get_emissionRate(); }},
        {"set_emissionRate", [&] { system->set_emissionRate(4.0f); }},
        {"set_startColor", [&] { system->set_startColor(OrmelEngine::Color{1, 0, 0, 1}); }},
        {"Emit", [&] { system->Emit(1); }},
        {"Internal_Play", [&] { system->Internal_Play(); }},
        {"Internal_Stop", [&] { system->Internal_Stop(); }},
    };
    float expected = 0.0f;
    for (const auto& [name, call] : calls)
    {
        SCOPED_TRACE(name);
        ParticleSystem::BeginUpdateAll(0.25f);
        ASSERT_TRUE(ParticleSystem::HasPendingJobs());
        expected += 0.25f;
        call();
        EXPECT_FALSE(ParticleSystem::HasPendingJobs());
        // The job has run: the update it made is there to read. Play starts the timeline again.
        if (std::string(name) == "Internal_Play")
            expected = 0.0f;
        EXPECT_NEAR(native->GetTime(), expected, 1e-4f);
    }
    // The stopped system plays on until the particle of the burst has died, then leaves the
    // frame's list; a stopped system is not updated and a delta below 1e-4 starts nothing.
    for (int frame = 0; frame < 8 && native->IsPlaying(); ++frame)
    {
        ParticleSystem::BeginUpdateAll(0.25f);
        ParticleSystem::EndUpdateAll();
    }
    EXPECT_FALSE(native->IsPlaying());
    EXPECT_EQ(native->GetParticleCount(), 0u);
    const float stoppedAt = native->GetTime();
    ParticleSystem::BeginUpdateAll(0.25f);
    ParticleSystem::EndUpdateAll();
    EXPECT_EQ(native->GetTime(), stoppedAt);
    native->Play();
    ParticleSystem::BeginUpdateAll(5e-5f);
    EXPECT_FALSE(ParticleSystem::HasPendingJobs());
    ParticleSystem::BeginUpdateAll(0.25f);
    ParticleSystem::EndUpdateAll();
    EXPECT_FALSE(ParticleSystem::HasPendingJobs());
    if (ownScheduler)
        DestroyJobScheduler();
}

TEST_F(EffectComponentTest, ALegacyEmitterKeepsItsEnergiesAndPlacesBurstsAtItsPosition)
{
    Ormel::GameObject* gameObject = Make(kClassEllipsoidParticleEmitter);
    gameObject->GetTransform()->SetWorldPosition(Vector3f(1, 2, 3));
    auto* native = Native<EllipsoidParticleEmitter>(gameObject);
    // An ellipsoid of no size emits at the emitter itself.
    native->SetEllipsoid(Vector3f(0, 0, 0));
    auto* emitter = Twin<OrmelEngine::ParticleEmitter>(native);
    EXPECT_TRUE(emitter->get_emit());
    emitter->set_emit(false);
    EXPECT_FALSE(native->GetEmit());
    for (auto [value, kept] : {std::pair{1.5f, 1.5f}, std::pair{-3.0f, 0.0f}, std::pair{NAN, 0.0f}})
    {
        emitter->set_minEnergy(value);
        emitter->set_maxEnergy(value);
        EXPECT_EQ(emitter->get_minEnergy(), kept) << value;
        EXPECT_EQ(emitter->get_maxEnergy(), kept) << value;
    }
    EXPECT_EQ(emitter->get_minEmission(), 50.0f);
    EXPECT_EQ(emitter->get_maxEmission(), 50.0f);

    // A burst of a fixed range emits that many, at the emitter's position now.
    native->SetMinEmission(2.0f);
    native->SetMaxEmission(2.0f);
    emitter->Emit();
    ASSERT_EQ(native->GetParticleCount(), 2);
    for (const Particle& particle : native->GetParticles())
    {
        EXPECT_EQ(particle.position.x, 1.0f);
        EXPECT_EQ(particle.position.y, 2.0f);
        EXPECT_EQ(particle.position.z, 3.0f);
    }

    // The random count is truncated: every draw in [1, 2) gives one particle.
    native->SetMinEmission(1.0f);
    native->SetMaxEmission(1.999f);
    for (int i = 0; i < 8; ++i)
        emitter->Emit();
    EXPECT_EQ(native->GetParticleCount(), 10);

    // A stored range that is no number bursts nothing, a huge one no more than the limit.
    native->SetMinEmission(NAN);
    native->SetMaxEmission(NAN);
    emitter->Emit();
    EXPECT_EQ(native->GetParticleCount(), 10);

    // Nothing for no particles; never more than 16250.
    emitter->Emit2(0);
    emitter->Emit2(-4);
    EXPECT_EQ(native->GetParticleCount(), 10);
    emitter->Emit2(20000);
    EXPECT_EQ(native->GetParticleCount(), ParticleEmitter::kMaxParticles);
    EXPECT_EQ(ParticleEmitter::kMaxParticles, 16250);
    emitter->Emit2(1);
    EXPECT_EQ(native->GetParticleCount(), 16250);
    native->SetMinEmission(1e30f);
    native->SetMaxEmission(1e30f);
    emitter->Emit();
    EXPECT_EQ(native->GetParticleCount(), 16250);
}

TEST_F(EffectComponentTest, BurstsOnAnEmptyEmitterStopAtTheLimitAndInLocalSpaceAtTheOrigin)
{
    Ormel::GameObject* gameObject = Make(kClassEllipsoidParticleEmitter);
    gameObject->GetTransform()->SetWorldPosition(Vector3f(4, 0, 0));
    auto* native = Native<EllipsoidParticleEmitter>(gameObject);
    native->SetEllipsoid(Vector3f(0, 0, 0));
    native->SetUseWorldSpace(false);
    Twin<OrmelEngine::ParticleEmitter>(native)->Emit2(20000);
    EXPECT_EQ(native->GetParticleCount(), 16250);
    EXPECT_EQ(native->GetParticles()[0].position.x, 0.0f);
}
} // namespace effecttest
