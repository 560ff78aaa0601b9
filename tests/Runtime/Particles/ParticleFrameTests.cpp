// The frame's update of the listed particle systems on the calling thread (no scheduler): what
// the begin hook leaves alone, the completion at the sync, the room for sub-emitter replays and
// the sharing of the collision ray budget.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Particles/ParticleCollisionProbe.h"
#include "tests/Runtime/Particles/ParticleTestSupport.h"


namespace
{
// Turns one delivered message into a line of text, "<object of the probe> from <other object>", so
// that a test can compare who was told about whom, and in which order, with a plain vector of
// strings. A message without an object is written as "nothing" instead of reading a name through
// null.
void RecordParticleCollision(Object* receiver, int, MessageData& data)
{
    // The unchecked cast rests on the registration below, which ties this handler to the probe's
    // own class ID.
    auto* probe = static_cast<ParticleCollisionProbe*>(receiver);
    auto* other = data.GetData<Ormel::GameObject*>();
    ParticleCollisionProbe::Received().push_back(std::string(probe->GetGameObject()->GetName()) + " from " +
                                                 (other != nullptr ? other->GetName() : "nothing"));
}
} // namespace

void ParticleCollisionProbe::InitializeClass()
{
    // The last argument declares the payload as a game object and has to agree with the
    // GetData<Ormel::GameObject*> in the handler.
    RegisterMessageHandler(kClassID, kParticleCollision, RecordParticleCollision, kClassGameObject);
}

ORMEL_IMPLEMENT_CLASS(ParticleCollisionProbe, ParticleCollisionProbe::InitializeClass, nullptr, nullptr);

// Adds to the particle scene fixture a maker of systems that compete for collision rays. The
// budget tests only compare particle counts with ray counts, so the particles it makes are given
// no positions or velocities.
class ParticleFrameTest : public ParticleSceneTest
{
protected:
    // A playing system colliding with the world at the given quality, holding count particles.
    ParticleSystem* MakeColliding(size_t count, int32_t quality)
    {
        ParticleSystem* system = MakeQuiet("Sparks");
        // Set well above the largest count used here (1000), so the limit plays no part in the
        // expected numbers.
        system->GetInitialModule().maxNumParticles = 100000;
        CollisionModule& collision = system->GetCollisionModule();
        collision.SetEnabled(true);
        collision.type = CollisionModule::kWorldCollision;
        collision.quality = quality;
        system->GetParticles().Resize(count);
        return system;
    }
};

// Runs the same system through a frame of 0.00005 s and then one of 0.01 s. The moved transform
// and the velocity of 1 along x make any work done in the first frame visible.
TEST_F(ParticleFrameTest, AFrameTooShortPreparesNothingAndSubmitsNoJob)
{
    ParticleSystem* system = MakeQuiet();
    system->Emit(2);
    system->GetParticles().velocity[0] = Vector3f(1, 0, 0);
    system->GetGameObject()->GetTransform()->SetLocalPosition(Vector3f(4, 0, 0));
    ParticleSystem::BeginUpdateAll(0.00005f);
    EXPECT_FALSE(ParticleSystem::HasPendingJobs());
    ParticleSystem::EndUpdateAll();
    // Frozen, and the emitter's placement not taken.
    EXPECT_EQ(system->GetParticles().position[0].x, 0.0f);
    EXPECT_EQ(system->GetTime(), 0.0f);
    // Element (0, 3) is the x translation of the matrix; it still holds the old 0 although the
    // transform is already at 4.
    EXPECT_EQ(system->GetRunState().localToWorld.Get(0, 3), 0.0f);

    ParticleSystem::BeginUpdateAll(0.01f);
    // Work counts as pending until the sync even when no scheduler exists, so callers must
    // synchronise before they read results.
    EXPECT_TRUE(ParticleSystem::HasPendingJobs());
    ParticleSystem::SyncJobs();
    EXPECT_FALSE(ParticleSystem::HasPendingJobs());
    // The particles live in the emitter's space.
    EXPECT_NEAR(system->GetParticles().position[0].x, 0.01f, 1e-6f);
    // The emitter's move shows up here alone: the particle is at 1 x 0.01 = 0.01 and not at 4.01.
    EXPECT_EQ(system->GetRunState().localToWorld.Get(0, 3), 4.0f);
}

TEST_F(ParticleFrameTest, ADeactivatedSystemLeavesTheListUnupdated)
{
    ParticleSystem* kept = MakeQuiet("Kept");
    ParticleSystem* gone = MakeQuiet("Gone");
    // Makes the -1 further down mean a removal, and not a system that was never listed.
    ASSERT_GE(gone->GetListIndex(), 0);
    gone->GetGameObject()->SetActive(false);
    ParticleSystem::BeginUpdateAll(0.02f);
    ParticleSystem::EndUpdateAll();
    EXPECT_EQ(gone->GetListIndex(), -1);
    EXPECT_EQ(gone->GetTime(), 0.0f);
    EXPECT_NEAR(kept->GetTime(), 0.02f, 1e-6f);
    for (size_t i = 0; i < ParticleSystem::GetListedCount(); ++i)
        EXPECT_NE(ParticleSystem::GetListed(i), gone);
}

// The late system must have its staged births moved into its particles at the end of the frame,
// yet its clock must stay at 0 because it took no part in the begin hook. The four cases cover
// each combination of the two flags.
TEST_F(ParticleFrameTest, ASystemListedAfterTheBeginHookIsFinishedAtTheFramesEndAndNotUpdated)
{
    struct Case
    {
        const char* what;
        bool earlySystem;  // another system listed when the frame begins
        bool syncedBefore; // a script entry synchronised the jobs before the system started
    };
    const Case cases[] = {
        {"another system listed at the begin hook", true, false},
        {"no system listed at the begin hook", false, false},
        {"started after the frame's jobs were synchronised", true, true},
        {"started after a sync in a frame that began empty", false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ParticleSystem* early = c.earlySystem ? MakeQuiet("Early") : nullptr;
        // Also checks that the TearDown of the previous case left no system in the list.
        ASSERT_EQ(ParticleSystem::GetListedCount(), c.earlySystem ? 1u : 0u);
        ParticleSystem::BeginUpdateAll(0.02f);
        if (c.syncedBefore)
            ParticleSystem::SyncJobs();
        // Played from a script's LateUpdate, with births another system left in its staging
        // buffer.
        ParticleSystem* late = MakeQuiet("Late");
        late->GetStagingParticles().Resize(3);
        for (size_t i = 0; i < 3; ++i)
            late->GetStagingParticles().lifetime[i] = 1.0f;
        ParticleSystem::EndUpdateAll();
        EXPECT_EQ(late->GetTime(), 0.0f);
        EXPECT_EQ(late->GetParticleCount(), 3u);
        EXPECT_EQ(late->GetStagingParticles().Count(), 0u);
        EXPECT_EQ(late->GetParticles().lifetime[0], 1.0f);
        if (early != nullptr)
        {
            EXPECT_NEAR(early->GetTime(), 0.02f, 1e-6f);
        }

        // Finished once: a later frame updates it as any listed system.
        ParticleSystem::BeginUpdateAll(0.02f);
        ParticleSystem::EndUpdateAll();
        // Exactly one step of 0.02 s: the frame in which the system was started has added no time.
        EXPECT_NEAR(late->GetTime(), 0.02f, 1e-6f);
        // Called by hand to clear the scene between cases. The framework calls it again after the
        // body and does not repeat SetUp, so TearDown has to bear several runs and leave the
        // fixture usable.
        TearDown();
    }
}

TEST_F(ParticleFrameTest, TheReplayRoomIsTheEstimateTimesTheRecordsAtMost1024)
{
    ParticleSystem* parent = MakeQuiet("Parent");
    ParticleSystem* birth = MakeQuiet("Birth");
    ParticleSystem* death = MakeQuiet("Death");
    SubModule& sub = parent->GetSubModule();
    sub.SetEnabled(true);
    // The slot decides the kind: the system in slot 0 turns up in the birth records and the one in
    // slot 5 in the death records.
    sub.subEmitters[0] = birth;
    sub.subEmitters[5] = death;
    parent->GetEmissionModule().rate.scalar = 10.0f;
    parent->GetEmissionModule().rate.RebuildTwoSegmentForms();
    // 0.1 s in four steps of 0.025 s emit 0, 0, 0, 1 at 10 a second: a sum of 1, plus 5,
    // plus the 1 particle: 7 for each of two records.
    EXPECT_EQ(parent->EstimateEmission(false, 0.1f), 7u);
    // The estimate runs the emission steps ahead of the update, so it must leave the live carry
    // alone; otherwise the same fraction would be counted twice.
    EXPECT_EQ(parent->GetRunState().emissionState.carry, 0.0f);
    ParticleSystem::BeginUpdateAll(0.1f);
    // Without a scheduler the jobs ran at once; the completion is still to come.
    EXPECT_EQ(parent->GetSubEmitReplayCapacity(), 14u);
    ASSERT_EQ(parent->GetSubEmitterRecords(SubModule::kBirth).size(), 1u);
    ASSERT_EQ(parent->GetSubEmitterRecords(SubModule::kDeath).size(), 1u);
    EXPECT_EQ(parent->GetSubEmitterRecords(SubModule::kCollision).size(), 0u);
    EXPECT_EQ(parent->GetSubEmitterRecords(SubModule::kBirth)[0].system, birth);
    // A looping child's duration is without end; no sub-emitter, of any kind, emits by itself.
    EXPECT_EQ(parent->GetSubEmitterRecords(SubModule::kBirth)[0].duration, 3.4028235e38f);
    EXPECT_TRUE(birth->IsEmissionHalted());
    EXPECT_TRUE(birth->GetRunState().drivenBySubEmitter);
    EXPECT_TRUE(death->IsEmissionHalted());
    EXPECT_TRUE(death->GetRunState().drivenBySubEmitter);
    ParticleSystem::EndUpdateAll();
    // The end of the frame drops both the room and the records, which is why the checks on them
    // stand between the two hooks.
    EXPECT_EQ(parent->GetSubEmitReplayCapacity(), 0u);
    EXPECT_TRUE(parent->GetSubEmitterRecords(SubModule::kBirth).empty());

    // 0.1 s at this rate is about 10000 births for each record, far beyond the limit.
    parent->GetEmissionModule().rate.scalar = 100000.0f;
    parent->GetEmissionModule().rate.RebuildTwoSegmentForms();
    ParticleSystem::BeginUpdateAll(0.1f);
    EXPECT_EQ(parent->GetSubEmitReplayCapacity(), 1024u);
    ParticleSystem::EndUpdateAll();
}

// Each case makes its competing systems first and then two that must stay out of the sharing, one
// by its quality and one by its collision type.
TEST_F(ParticleFrameTest, TheRayBudgetIsSharedThenTheRestHandedOnInListOrder)
{
    struct Case
    {
        int32_t budget;
        std::vector<size_t> counts;
        std::vector<uint64_t> rays;
    };
    // First an equal share, capped by the particle count, then the remainder from the front of the
    // list. With 300 for three systems the share is 100: they take 10, 100 and 100, and the 90
    // left all go to the second, making 190. With 5 for two the share is 2, and the odd ray goes
    // to the first. A negative budget gives none.
    const Case cases[] = {{100, {30, 200}, {30, 70}},
                          {300, {10, 1000, 1000}, {10, 190, 100}},
                          {5, {30, 200}, {3, 2}},
                          {-4, {30}, {0}}};
    for (const Case& c : cases)
    {
        SetRayBudget(c.budget);
        std::vector<ParticleSystem*> systems;
        for (size_t count : c.counts)
            systems.push_back(MakeColliding(count, 1));
        // Quality 0 or less traces every particle, outside the budget.
        ParticleSystem* full = MakeColliding(40, 0);
        // A plane-colliding system takes no rays.
        ParticleSystem* planes = MakeColliding(40, 1);
        // The second case would show it if this system or the full one were counted in the split:
        // 300 would then be divided by more than three and the last system would get less than
        // 100.
        planes->GetCollisionModule().type = CollisionModule::kPlaneCollision;
        ParticleSystem::DistributeRayBudget();
        for (size_t i = 0; i < systems.size(); ++i)
            EXPECT_EQ(systems[i]->GetRunState().rayBudget, c.rays[i]) << "budget " << c.budget << ", system " << i;
        // Holds in the case with the negative budget too.
        EXPECT_EQ(full->GetRunState().rayBudget, 40u);
        EXPECT_EQ(planes->GetRunState().rayBudget, 0u);
        TearDown();
    }
}

// Calls the distribution directly, once for each pretended frame, since the count of frames
// advances there and no simulation is needed.
TEST_F(ParticleFrameTest, QualityTwoTracesInTheFifthFrameAndEveryFifthAfter)
{
    // Enough for both systems in full (a share of 500 against 50 particles), so a budget of 0 can
    // only come from the frame count.
    SetRayBudget(1000);
    ParticleSystem* low = MakeColliding(50, 2);
    ParticleSystem* every = MakeColliding(50, 1);
    std::vector<int> traced;
    for (int frame = 1; frame <= 15; ++frame)
    {
        ParticleSystem::DistributeRayBudget();
        if (low->GetRunState().rayBudget > 0)
            traced.push_back(frame);
        EXPECT_EQ(every->GetRunState().rayBudget, 50u) << "frame " << frame;
    }
    EXPECT_EQ(traced, (std::vector<int>{5, 10, 15}));
    // A change of quality starts the count again.
    low->GetCollisionModule().quality = 1;
    // This is the sixteenth call, which at quality 2 would have given no rays.
    ParticleSystem::DistributeRayBudget();
    EXPECT_EQ(low->GetRunState().rayBudget, 50u);
}

// Puts collision events into the list by hand and lets the end of the frame deliver them; no
// particle is traced.
TEST_F(ParticleFrameTest, EachReceiverOfTheFramesCollisionsGetsOnePairOfMessages)
{
    ParticleSystem* system = MakeQuiet("Hose");
    CollisionModule& collision = system->GetCollisionModule();
    collision.SetEnabled(true);
    collision.collisionMessages = true;
    std::string error;
    // The system's own object needs the component as well, because it receives one half of each
    // pair.
    ASSERT_NE(AddComponentByClassName(*system->GetGameObject(), "NetworkView", error), nullptr) << error;
    std::vector<InstanceID> receivers;
    for (const char* name : {"Wall", "Floor"})
    {
        Ormel::GameObject* gameObject = CreateGameObjectWithComponents(name, "Transform", nullptr);
        m_Made.push_back(gameObject->GetInstanceID());
        ASSERT_NE(AddComponentByClassName(*gameObject, "NetworkView", error), nullptr) << error;
        // Events name the transform's ID and not the game object's, while the recorded messages
        // carry the game object.
        receivers.push_back(gameObject->GetTransform()->GetInstanceID());
    }
    // Sorted by receiver, as the collision module leaves them; one names nothing alive.
    std::vector<InstanceID> order = {receivers[0], receivers[0], receivers[1], 0x7FFFFFF0};
    // The order of the IDs is not known beforehand, so the expected list below is built from the
    // sorted one. Sorting also puts the two hits on the wall side by side.
    std::sort(order.begin(), order.end());
    ParticleCollisionEventLists& events = system->GetParticles().GetCollisionEvents();
    for (InstanceID receiver : order)
    {
        ParticleCollisionEvent event{};
        event.receiverInstanceID = receiver;
        events.Add(event);
    }
    // The list of received messages is static and may hold entries from before.
    ParticleCollisionProbe::Received().clear();
    ParticleSystem::EndUpdateAll();
    std::vector<std::string> expected;
    for (InstanceID receiver : order)
    {
        const std::string name = receiver == receivers[0] ? "Wall" : receiver == receivers[1] ? "Floor" : "";
        // Skips the ID without an object, and a repeated receiver, which is recognised by the last
        // entry already being its own message. This works only because equal IDs are adjacent.
        if (name.empty() || (!expected.empty() && expected.back() == name + " from Hose"))
            continue;
        // The system's object is told first, then the object that was hit.
        expected.push_back("Hose from " + name);
        expected.push_back(name + " from Hose");
    }
    EXPECT_EQ(ParticleCollisionProbe::Received(), expected);
    // Guards the expectation itself: two live receivers with two messages each, although four
    // events were added.
    ASSERT_EQ(expected.size(), 4u);
    // Delivered once: the next frame's list is the other one, empty.
    ParticleCollisionProbe::Received().clear();
    ParticleSystem::EndUpdateAll();
    EXPECT_TRUE(ParticleCollisionProbe::Received().empty());
    // Without "collisionMessages" nothing is sent.
    collision.collisionMessages = false;
    // The receiver is the living floor, so the silence is due to the flag and not to a missing
    // object.
    events.Add(ParticleCollisionEvent{Vector3f(), Vector3f(), Vector3f(), 0, receivers[1]});
    ParticleSystem::EndUpdateAll();
    EXPECT_TRUE(ParticleCollisionProbe::Received().empty());
}
