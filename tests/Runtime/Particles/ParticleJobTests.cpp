// The particle systems' update jobs on the job scheduler's workers: eight systems of 5,000
// particles update beside the main thread and give the same particles as with no worker; the
// systems that trace rays are done when the begin hook returns, and a reader that syncs sees
// the finished update; a frame without systems claims no job group. Run under ThreadSanitizer
// too (tools/test.sh).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "tests/Runtime/Graphics/MeshTestSupport.h"

namespace
{
class FallingPhysics : public RecordingPhysics
{
public:
    Vector3f GetGravity() override { return Vector3f(0, -9.81f, 0); }
};

struct ParticleSnapshot
{
    std::vector<float> values;
    size_t count = 0;
};

// Eight systems emitting up to 5,000 particles each, with gravity and random start speeds,
// seeded alike in every run; they are stepped frames times and read back.
class ParticleJobRun
{
public:
    ParticleJobRun()
    {
        for (int i = 0; i < 8; ++i)
        {
            Ormel::GameObject* gameObject = CreateGameObjectWithComponents("Fountain", "Transform", nullptr);
            m_Made.push_back(gameObject->GetInstanceID());
            std::string error;
            auto* system = static_cast<ParticleSystem*>(AddComponentByClassName(*gameObject, "ParticleSystem", error));
            EXPECT_NE(system, nullptr) << error;
            system->GetMainSettings().randomSeed = 101u + (uint32_t)i;
            system->ResetSeeds();
            InitialModule& initial = system->GetInitialModule();
            initial.maxNumParticles = 5000;
            initial.gravityModifier = 1.0f;
            initial.startLifetime.scalar = 10.0f;
            initial.startSpeed.SetState(kMinMaxRandomBetweenConstants);
            MakeConstantCurve(initial.startSpeed.minCurve, 1.0f);
            MakeConstantCurve(initial.startSpeed.maxCurve, 4.0f);
            initial.startSpeed.RebuildTwoSegmentForms();
            system->GetEmissionModule().rate.scalar = 50000.0f;
            system->GetEmissionModule().rate.RebuildTwoSegmentForms();
            system->Play();
            systems.push_back(system);
        }
    }
    ~ParticleJobRun()
    {
        ParticleSystem::SyncJobs();
        for (InstanceID id : m_Made)
            if (Object* object = PPtrToObject(id))
                DestroyObjectHighLevel(object);
    }

    void RunFrames(int frames)
    {
        for (int frame = 0; frame < frames; ++frame)
        {
            ParticleSystem::BeginUpdateAll(1.0f / 30.0f);
            ParticleSystem::EndUpdateAll();
        }
    }

    ParticleSnapshot Snapshot()
    {
        ParticleSnapshot snapshot;
        for (ParticleSystem* system : systems)
        {
            const ParticleBuffer& particles = system->GetParticles();
            snapshot.count += particles.Count();
            for (size_t i = 0; i < particles.Count(); ++i)
            {
                const Vector3f& p = particles.position[i];
                const Vector3f& v = particles.velocity[i];
                snapshot.values.insert(snapshot.values.end(), {p.x, p.y, p.z, v.x, v.y, v.z, particles.lifetime[i]});
            }
        }
        return snapshot;
    }

    std::vector<ParticleSystem*> systems;

private:
    std::vector<InstanceID> m_Made;
};

// A scheduler with the given workers for the test's lifetime.
struct ScopedJobScheduler
{
    explicit ScopedJobScheduler(int workers) { CreateJobScheduler(workers); }
    ~ScopedJobScheduler() { DestroyJobScheduler(); }
};
} // namespace

TEST(ParticleJobs, EightSystemsOnTwoWorkersGiveTheParticlesOfNoWorker)
{
    FallingPhysics physics;
    ParticleSnapshot alone;
    {
        ASSERT_EQ(GetJobScheduler(), nullptr);
        ParticleJobRun run;
        run.RunFrames(12);
        alone = run.Snapshot();
    }
    ParticleSnapshot threaded;
    {
        ScopedJobScheduler scheduler(2);
        ASSERT_EQ(GetJobScheduler()->GetWorkerCount(), 2);
        ParticleJobRun run;
        run.RunFrames(12);
        threaded = run.Snapshot();
    }
    EXPECT_EQ(alone.count, 8u * 5000u);
    ASSERT_EQ(threaded.count, alone.count);
    EXPECT_TRUE(threaded.values == alone.values);
}

TEST(ParticleJobs, TracingSystemsAreDoneByTheBeginHookAndASyncingReaderSeesTheRest)
{
    FallingPhysics physics;
    ScopedJobScheduler scheduler(2);
    if (GetQualitySettingsPtr() == nullptr)
        SetManagerInContext(kQualitySettingsSlot, CreateGameManagerFromCode(kClassQualitySettings));
    QualitySettings& quality = GetQualitySettings();
    quality.GetLevels()[(size_t)quality.GetCurrentIndex()].particleRaycastBudget = 256;
    ParticleJobRun run;
    ParticleSystem* tracing = run.systems[3];
    CollisionModule& collision = tracing->GetCollisionModule();
    collision.SetEnabled(true);
    collision.type = CollisionModule::kWorldCollision;
    collision.quality = 1;
    run.RunFrames(2);
    for (int frame = 0; frame < 4; ++frame)
    {
        const size_t before = tracing->GetParticleCount();
        const float time = tracing->GetTime();
        const uint64_t cursor = tracing->GetRunState().traceCursor;
        ParticleSystem::BeginUpdateAll(1.0f / 30.0f);
        // Its job is finished: reading it now races with no worker. It traced its budget's
        // window of the particles, successive frames successive windows.
        EXPECT_EQ(tracing->GetRunState().rayBudget, 0u) << "frame " << frame;
        EXPECT_EQ(tracing->GetRunState().traceCursor, (cursor < before ? cursor : 0) + std::min<size_t>(before, 256))
            << "frame " << frame;
        EXPECT_NEAR(tracing->GetTime(), time + 1.0f / 30.0f, 1e-4f) << "frame " << frame;
        // A script in LateUpdate syncs first and sees every finished update.
        ParticleSystem::SyncJobs();
        for (ParticleSystem* system : run.systems)
            EXPECT_EQ(system->GetParticleCount(), tracing->GetParticleCount()) << "frame " << frame;
        ParticleSystem::EndUpdateAll();
    }
    EXPECT_EQ(tracing->GetParticleCount(), 5000u);
}

// An empty frame claims no job group and leaves nothing to wait for; one listed system does.
TEST(ParticleJobs, AFrameWithoutSystemsClaimsNoJobGroup)
{
    FallingPhysics physics;
    ScopedJobScheduler scheduler(1);
    ASSERT_EQ(ParticleSystem::GetListedCount(), 0u);
    ParticleSystem::BeginUpdateAll(1.0f / 30.0f);
    EXPECT_FALSE(ParticleSystem::HasPendingJobs());
    ParticleSystem::EndUpdateAll();

    ParticleJobRun run;
    ParticleSystem::BeginUpdateAll(1.0f / 30.0f);
    EXPECT_TRUE(ParticleSystem::HasPendingJobs());
    ParticleSystem::EndUpdateAll();
    EXPECT_FALSE(ParticleSystem::HasPendingJobs());
}
