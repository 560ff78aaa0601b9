// Sub-emitters: death bursts at each dying particle within the child's limit, birth children
// over the parent particle's age with their start delay and duration, the carried fraction of
// each record, the records of a lone second slot, events recorded by a threaded update and
// played after it (the room for them bounded), particles born dead, and chains through the
// sub-emitters that lead back.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "tests/Runtime/Particles/ParticleTestSupport.h"

class ParticleSubEmitterTest : public ParticleSceneTest
{
protected:
    void SetUp() override
    {
        m_Time = static_cast<TimeManager*>(CreateGameManagerFromCode(kClassTimeManager));
        SetManagerInContext(kTimeManagerSlot, m_Time);
    }
    void TearDown() override
    {
        ParticleSceneTest::TearDown();
        SetManagerInContext(kTimeManagerSlot, nullptr);
        DeleteObject(m_Time);
    }

    // A quiet system made a child: no emission of its own beyond what the test sets.
    ParticleSystem* MakeChild(const char* name, float rate, int burst = 0)
    {
        ParticleSystem* child = MakeQuiet(name);
        child->GetInitialModule().maxNumParticles = 100000;
        EmissionModule& emission = child->GetEmissionModule();
        emission.rate.scalar = rate;
        emission.rate.RebuildTwoSegmentForms();
        emission.m_BurstCount = burst > 0 ? 1 : 0;
        emission.burstTimes[0] = 0.0f;
        emission.burstCounts[0] = (uint16_t)burst;
        return child;
    }

    static void SetSlot(ParticleSystem& parent, int slot, ParticleSystem* child)
    {
        parent.GetSubModule().SetEnabled(true);
        parent.GetSubModule().subEmitters[slot] = PPtr<ParticleSystem>(child);
    }

    static size_t Made(ParticleSystem& child)
    {
        return child.GetParticleCount() + child.GetStagingParticles().Count();
    }

    TimeManager* m_Time = nullptr;
};

TEST_F(ParticleSubEmitterTest, ADeathBurstEmitsAtEachDyingParticleWithinTheChildsLimit)
{
    for (int limit : {1000, 50})
    {
        ParticleSystem* parent = MakeQuiet("Parent");
        parent->GetInitialModule().startLifetime.scalar = 0.1f;
        parent->Emit(3);
        ParticleSystem* child = MakeChild("Child", 0.0f, 30);
        child->GetInitialModule().maxNumParticles = limit;
        SetSlot(*parent, 4, child);
        parent->Update(0.05f);
        EXPECT_EQ(Made(*child), 0u);
        parent->Update(0.06f);
        EXPECT_EQ(parent->GetParticleCount(), 0u);
        EXPECT_EQ(Made(*child), limit == 1000 ? 90u : 50u) << "limit " << limit;
        // Born where the parent particle died: at the parent's emitter.
        ASSERT_GT(child->GetStagingParticles().Count(), 0u);
        EXPECT_NEAR(child->GetStagingParticles().position[0].y, 0.0f, 1e-4f);
    }
}

TEST_F(ParticleSubEmitterTest, ALoneSecondDeathSlotIsTheOneRecordOfIndexZero)
{
    ParticleSystem* parent = MakeQuiet("Parent");
    ParticleSystem* child = MakeChild("Child", 0.0f, 1);
    SetSlot(*parent, 5, child);
    ParticleSystem* found[2] = {nullptr, nullptr};
    EXPECT_EQ(parent->GetSubModule().GetDeathSubEmitters(found), 1);
    EXPECT_EQ(found[0], child);
    EXPECT_EQ(parent->GetSubModule().CountSubEmitters(SubModule::kDeath), 1);
    EXPECT_EQ(parent->GetSubModule().CountSubEmitters(SubModule::kBirth), 0);
    EXPECT_EQ(parent->GetSubModule().CountSubEmitters(7), 0);
    ParticleSystem* all[6];
    EXPECT_EQ(parent->GetSubModule().GetAllSubEmitters(all), 1);
    EXPECT_EQ(all[0], child);
    EXPECT_EQ(all[1], nullptr);

    // A threaded update records the death under kind 2, index 0.
    parent->GetInitialModule().startLifetime.scalar = 0.01f;
    parent->Emit(1);
    ParticleSystem::BeginUpdateAll(0.02f);
    ASSERT_EQ(parent->GetSubEmitReplays().size(), 1u);
    EXPECT_EQ(parent->GetSubEmitReplays()[0].kind, SubModule::kDeath);
    EXPECT_EQ(parent->GetSubEmitReplays()[0].subEmitterIndex, 0);
    EXPECT_EQ(Made(*child), 0u) << "nothing reaches the child during the jobs";
    ParticleSystem::EndUpdateAll();
    EXPECT_EQ(Made(*child), 1u);
    EXPECT_TRUE(parent->GetSubEmitReplays().empty());
}

// Steps of 1/64 s are exact in binary, so the parent particle's age sits on the boundaries.
TEST_F(ParticleSubEmitterTest, BirthChildrenFireOverTheParentsAgeAfterTheirDelayAndWithinTheirDuration)
{
    struct Case
    {
        bool looping;
        int firstStep;
        int lastStep;
    };
    for (const Case& c : {Case{true, 32, 127}, Case{false, 32, 95}})
    {
        ParticleSystem* parent = MakeQuiet("Parent");
        parent->GetInitialModule().startLifetime.scalar = 2.0f;
        parent->Emit(1);
        ParticleSystem* child = MakeChild("Child", 64.0f);
        child->GetMainSettings().startDelay = 0.5f;
        child->GetMainSettings().looping = c.looping;
        child->GetMainSettings().lengthInSec = 1.0f;
        SetSlot(*parent, 0, child);
        int first = -1;
        int last = -1;
        for (int step = 0; step < 140; ++step)
        {
            const size_t before = Made(*child);
            parent->Update(1.0f / 64.0f);
            if (Made(*child) > before)
            {
                // One a step: 64 a second over 1/64 s.
                EXPECT_EQ(Made(*child) - before, 1u) << "step " << step;
                if (first < 0)
                    first = step;
                last = step;
            }
        }
        EXPECT_EQ(first, c.firstStep) << (c.looping ? "looping" : "one second");
        EXPECT_EQ(last, c.lastStep) << (c.looping ? "looping" : "one second");
        EXPECT_TRUE(child->GetRunState().drivenBySubEmitter);
    }
}

TEST_F(ParticleSubEmitterTest, EachBirthRecordCarriesItsOwnFractionAcrossSteps)
{
    m_Time->SetFixedDeltaTime(0.25f);
    ParticleSystem* parent = MakeQuiet("Parent");
    parent->Emit(1);
    ParticleSystem* child = MakeChild("Child", 2.0f);
    SetSlot(*parent, 0, child);
    // Half a particle a step: one every second step.
    std::vector<size_t> made;
    for (int step = 0; step < 4; ++step)
    {
        parent->Update(0.25f, true);
        made.push_back(Made(*child));
    }
    EXPECT_EQ(made, (std::vector<size_t>{0, 1, 1, 2}));

    // The same system in both birth slots fires twice a step, each with its own carry: with a
    // shared one the first step would already make one.
    ParticleSystem* twice = MakeQuiet("Twice");
    twice->Emit(1);
    ParticleSystem* both = MakeChild("Both", 2.0f);
    SetSlot(*twice, 0, both);
    SetSlot(*twice, 1, both);
    made.clear();
    for (int step = 0; step < 4; ++step)
    {
        twice->Update(0.25f, true);
        made.push_back(Made(*both));
    }
    EXPECT_EQ(made, (std::vector<size_t>{0, 2, 2, 4}));
    EXPECT_EQ(twice->GetParticles().GetNumSubEmitterCarries(), 2);
}

TEST_F(ParticleSubEmitterTest, ThreadedDeathsApplyAfterTheJobsAndAFullReplayListDropsTheRest)
{
    ParticleSystem* parent = MakeQuiet("Parent");
    parent->GetInitialModule().maxNumParticles = 5000;
    parent->GetInitialModule().startLifetime.scalar = 0.01f;
    parent->Emit(2000);
    ParticleSystem* child = MakeChild("Child", 0.0f, 1);
    SetSlot(*parent, 4, child);
    ParticleSystem::BeginUpdateAll(0.02f);
    EXPECT_EQ(parent->GetParticleCount(), 0u);
    EXPECT_EQ(parent->GetSubEmitReplayCapacity(), 1024u);
    EXPECT_EQ(parent->GetSubEmitReplays().size(), 1024u);
    EXPECT_EQ(Made(*child), 0u);
    ParticleSystem::SyncJobs();
    EXPECT_EQ(child->GetParticleCount(), 1024u) << "played into the child's own buffer";
    ParticleSystem::EndUpdateAll();
}

TEST_F(ParticleSubEmitterTest, AParticleBornPastItsLifetimeDiesAtBirthAndFiresItsDeathChildren)
{
    ParticleSystem* parent = MakeQuiet("Parent");
    parent->GetInitialModule().startLifetime.scalar = 0.005f;
    parent->GetEmissionModule().rate.scalar = 192.0f;
    parent->GetEmissionModule().rate.RebuildTwoSegmentForms();
    ParticleSystem* child = MakeChild("Child", 0.0f, 1);
    SetSlot(*parent, 4, child);
    // One step of 1/64 s: three particles spread at ages 0, 1/192 and 2/192 s; two of them are
    // born past their 0.005 s.
    parent->Update(1.0f / 64.0f);
    EXPECT_EQ(parent->GetParticleCount(), 1u);
    EXPECT_EQ(Made(*child), 2u);
}

TEST_F(ParticleSubEmitterTest, AChainLeadingBackEndsWithEachSystemVisitedOnce)
{
    ParticleSystem* a = MakeQuiet("A");
    ParticleSystem* b = MakeQuiet("B");
    a->GetInitialModule().startLifetime.scalar = 2.0f;
    b->GetInitialModule().startLifetime.scalar = 3.0f;
    SetSlot(*a, 0, b);
    SetSlot(*a, 4, a);
    SetSlot(*b, 2, a);
    SetSlot(*b, 5, b);
    // a's chain: b after a (3 + x); b leads back to a and itself, which end it.
    EXPECT_FLOAT_EQ(a->LongestSubEmitterLifetime(2.0f), 5.0f);
    EXPECT_FLOAT_EQ(b->LongestSubEmitterLifetime(3.0f), 5.0f);
}

TEST_F(ParticleSubEmitterTest, AChildDestroyedDuringTheJobsGetsItsBirthsBeforeItGoes)
{
    ParticleSystem* parent = MakeQuiet("Parent");
    parent->GetInitialModule().startLifetime.scalar = 0.01f;
    parent->Emit(3);
    // Stopped: not listed, so only its parent's records know it.
    ParticleSystem* child = Make("Child");
    child->Stop();
    child->GetEmissionModule().m_BurstCount = 1;
    child->GetEmissionModule().burstTimes[0] = 0.0f;
    child->GetEmissionModule().burstCounts[0] = 2;
    ASSERT_EQ(child->GetListIndex(), -1);
    SetSlot(*parent, 4, child);
    ParticleSystem::BeginUpdateAll(0.02f);
    ASSERT_EQ(parent->GetSubEmitReplays().size(), 3u);
    // A script in LateUpdate destroys the child: the replays are played before it goes, never
    // after.
    DestroyObjectHighLevel(child->GetGameObject());
    EXPECT_FALSE(ParticleSystem::HasPendingJobs());
    EXPECT_TRUE(parent->GetSubEmitReplays().empty());
    ParticleSystem::EndUpdateAll();
}
