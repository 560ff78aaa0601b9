// Culling: a system that may take the closed form is cleared and unlisted when its renderer
// turns invisible, keeps playing, and wakes at the loop time that passed with only its
// lifetime chain simulated; a stretched system is never culled.

#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "tests/Runtime/Particles/ParticleDrawTestSupport.h"

class ParticleCullingTest : public ParticleDrawScene
{
protected:
    void SetUp() override
    {
        ParticleDrawScene::SetUp();
        m_Time = static_cast<TimeManager*>(CreateGameManagerFromCode(kClassTimeManager));
        SetManagerInContext(kTimeManagerSlot, m_Time);
        m_Time->SetFixedDeltaTime(0.02f);
        m_WasPlaying = IsWorldPlaying();
        SetIsWorldPlaying(true);
    }
    void TearDown() override
    {
        ParticleSystem::SyncJobs();
        SetIsWorldPlaying(m_WasPlaying);
        ParticleDrawScene::TearDown();
        SetManagerInContext(kTimeManagerSlot, nullptr);
        DeleteObject(m_Time);
    }

    TimeManager* m_Time = nullptr;
    bool m_WasPlaying = false;
};

TEST_F(ParticleCullingTest, AnUnseenSystemIsClearedAndWakesAtTheLoopTimeThatPassed)
{
    ParticleSystem* system = MakeSystem();
    system->GetShapeModule().SetEnabled(false);
    system->GetMainSettings().lengthInSec = 5.0f;
    system->GetInitialModule().startLifetime.scalar = 2.0f;
    system->GetEmissionModule().rate.scalar = 10.0f;
    system->GetEmissionModule().rate.RebuildTwoSegmentForms();
    system->Play();
    for (int frame = 0; frame < 50; ++frame)
        system->Update(0.02f);
    EXPECT_NEAR(system->GetTime(), 1.0f, 1e-3f);
    ASSERT_GT(system->GetParticleCount(), 0u);
    ParticleSystemRenderer* renderer = RendererOf(*system);
    Renderer::UpdateAllRenderers();
    ASSERT_TRUE(renderer->IsInScene());

    m_Time->SetTime(10.0);
    renderer->RendererBecameInvisible();
    EXPECT_TRUE(system->IsCulled());
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_EQ(system->GetParticleCount(), 0u);
    EXPECT_EQ(system->GetListIndex(), -1);

    m_Time->SetTime(110.0);
    renderer->RendererBecameVisible();
    EXPECT_FALSE(system->IsCulled());
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_GE(system->GetListIndex(), 0);
    // 101 s of system time is loop time 1 of a loop of 5; only the last 2 s were simulated:
    // 10 a second over a life of 2 s, none older.
    EXPECT_NEAR(system->GetTime(), 1.0f, 0.021f);
    EXPECT_NEAR((float)system->GetParticleCount(), 20.0f, 1.0f);
    const ParticleBuffer& p = system->GetParticles();
    for (size_t i = 0; i < p.Count(); ++i)
        EXPECT_LE(p.startLifetime[i] - p.lifetime[i], 2.0f) << i;
}

TEST_F(ParticleCullingTest, AWakeWhoseLifetimeChainIsLongerThanAFramesStepsRunsWhole)
{
    // A life of 25 s is 1250 fixed steps to simulate at the wake: all of them run, so the
    // system wakes with the 250 particles 10 a second keep alive, the oldest 25 s old.
    ParticleSystem* system = MakeSystem();
    system->GetShapeModule().SetEnabled(false);
    system->GetMainSettings().lengthInSec = 5.0f;
    system->GetInitialModule().startLifetime.scalar = 25.0f;
    system->GetInitialModule().maxNumParticles = 10000;
    system->GetEmissionModule().rate.scalar = 10.0f;
    system->GetEmissionModule().rate.RebuildTwoSegmentForms();
    system->Play();
    system->Update(0.02f);
    ParticleSystemRenderer* renderer = RendererOf(*system);
    Renderer::UpdateAllRenderers();
    ASSERT_TRUE(renderer->IsInScene());
    m_Time->SetTime(10.0);
    renderer->RendererBecameInvisible();
    ASSERT_TRUE(system->IsCulled());
    m_Time->SetTime(110.0);
    renderer->RendererBecameVisible();
    ASSERT_FALSE(system->IsCulled());
    EXPECT_NEAR((float)system->GetParticleCount(), 250.0f, 2.0f);
    float oldest = 0.0f;
    const ParticleBuffer& p = system->GetParticles();
    for (size_t i = 0; i < p.Count(); ++i)
        oldest = std::max(oldest, p.startLifetime[i] - p.lifetime[i]);
    EXPECT_GT(oldest, 24.9f);
    EXPECT_LE(oldest, 25.0f);
}

TEST_F(ParticleCullingTest, AStretchedSystemIsNeverCulled)
{
    ParticleSystem* system = MakeSystem();
    system->GetEmissionModule().rate.scalar = 100.0f;
    system->GetEmissionModule().rate.RebuildTwoSegmentForms();
    system->Play();
    system->Update(0.1f);
    ASSERT_GT(system->GetParticleCount(), 0u);
    const size_t count = system->GetParticleCount();
    RendererOf(*system)->SetRenderMode(ParticleSystemRenderer::kRenderStretch);
    Renderer::UpdateAllRenderers();
    ASSERT_TRUE(RendererOf(*system)->IsInScene());
    RendererOf(*system)->RendererBecameInvisible();
    EXPECT_FALSE(system->IsCulled());
    EXPECT_EQ(system->GetParticleCount(), count);
    EXPECT_GE(system->GetListIndex(), 0);

    // Drawn as billboards it is culled, and Play while unseen culls it again at once.
    RendererOf(*system)->SetRenderMode(ParticleSystemRenderer::kRenderBillboard);
    RendererOf(*system)->RendererBecameInvisible();
    EXPECT_TRUE(system->IsCulled());
    system->Play();
    EXPECT_TRUE(system->IsCulled());
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_EQ(system->GetListIndex(), -1);
    EXPECT_EQ(system->GetParticleCount(), 0u);
}
