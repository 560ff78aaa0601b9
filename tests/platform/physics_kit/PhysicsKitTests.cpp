// The physics kit on its own: what it refuses and reports, the variable step that advances
// exactly the time given, body flags, kinematic targets, sleep and wake counters, mass
// from shapes, bodies saved to descriptors, group collision and that all its memory goes
// through the host's allocator.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/physics_kit/KitRecord.h"
#include "platform/physics_kit/PhysicsKit.h"
#include "tests/platform/physics_kit/KitTestSupport.h"

using namespace physkit;

// Uses no fixture, because KitTest would already hold the one SDK that may exist and each creation
// here would be refused for that reason.
TEST(PhysicsKit, RefusesAnotherVersionABadDescriptorASecondSdkAndAMissingKit)
{
    CountingAllocator allocator;
    RecordingStream stream;
    SdkDesc badPages;
    badPages.pageSize = 1000;
    EXPECT_EQ(CreateSdk(0x2070000, &allocator, &stream, SdkDesc()), nullptr);
    EXPECT_EQ(CreateSdk(kKitVersion, &allocator, &stream, badPages), nullptr);
    EXPECT_EQ(CreateSdk(kKitVersion, nullptr, &stream, SdkDesc()), nullptr);
    // The call with the null allocator is among the three, so a refusal reaches the stream even
    // when there is nothing to allocate with.
    EXPECT_EQ(stream.reports.size(), 3u);
    for (const Report& report : stream.reports)
    {
        EXPECT_EQ(report.code, kErrorInvalidParameter);
        // Searches for the name instead of comparing, since the reported file may carry a
        // directory in front.
        EXPECT_NE(report.file.find("KitSdk.cpp"), std::string::npos);
        EXPECT_GT(report.line, 0);
    }

    Sdk* sdk = CreateSdk(0x2080301, &allocator, &stream, SdkDesc());
    ASSERT_NE(sdk, nullptr) << "a patch level of the same interface is accepted";
    EXPECT_EQ(CreateSdk(kKitVersion, &allocator, &stream, SdkDesc()), nullptr) << "one SDK at a time";
    ReleaseSdk(sdk);

    // Availability is state of the whole process and not of an SDK. It has to be switched on again
    // below, or the tests that run later in this process could not create theirs.
    SetKitAvailable(false);
    EXPECT_EQ(CreateSdk(kKitVersion, &allocator, &stream, SdkDesc()), nullptr);
    EXPECT_FALSE(InitCooking(&allocator, &stream));
    SetKitAvailable(true);
    EXPECT_TRUE(InitCooking(&allocator, &stream));
    CloseCooking();
}

TEST_F(KitTest, ParametersHaveTheirDefaultsAndRefuseValuesTheyCannotTake)
{
    EXPECT_FLOAT_EQ(m_Sdk->GetParameter(kParamSkinWidth), 0.025f);
    EXPECT_FLOAT_EQ(m_Sdk->GetParameter(kParamSleepLinearVelocitySquared), 0.0225f);
    EXPECT_FLOAT_EQ(m_Sdk->GetParameter(kParamSleepAngularVelocitySquared), 0.0196f);
    EXPECT_FLOAT_EQ(m_Sdk->GetParameter(kParamBounceThreshold), -2.0f);
    EXPECT_FLOAT_EQ(m_Sdk->GetParameter(kParamMaxAngularVelocity), 7.0f);
    EXPECT_FLOAT_EQ(m_Sdk->GetParameter(kParamSplitImpulse), 1.0f);

    // The rows pair values a parameter takes with ones it refuses. The last two use numbers just
    // outside the list of parameters, 0 and kParamCount.
    struct Case
    {
        int parameter;
        float value;
        bool accepted;
    } cases[] = {
        {kParamSkinWidth, 0.01f, true},        {kParamSkinWidth, -1.0f, false},
        {kParamBounceThreshold, -3.0f, true},  {kParamBounceThreshold, 3.0f, false},
        {kParamMaxAngularVelocity, NAN, false}, {kParamSplitImpulse, 0.0f, true},
        {0, 1.0f, false},                       {kParamCount, 1.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.parameter);
        float before = m_Sdk->GetParameter(c.parameter);
        // Taken after the first read of the parameter but compared after the second one. Exactly
        // one more report therefore also means that reading an unknown parameter number reports
        // nothing.
        size_t reports = m_Stream.reports.size();
        EXPECT_EQ(m_Sdk->SetParameter(c.parameter, c.value), c.accepted);
        if (c.accepted)
            EXPECT_EQ(m_Sdk->GetParameter(c.parameter), c.value);
        else
        {
            // This also catches a stored NaN: NaN equals nothing, itself included, so the
            // comparison with the old number would fail.
            EXPECT_EQ(m_Sdk->GetParameter(c.parameter), before);
            EXPECT_EQ(m_Stream.reports.size(), reports + 1);
        }
    }
}

// The expected values follow from integrating the velocity first and then moving with the new
// velocity, once for each call of Step.
TEST_F(KitTest, TheVariableStepAdvancesExactlyTheTimeGivenInOneStep)
{
    Actor* body = MakeBody(Vec3{0.0f, 10.0f, 0.0f});
    ASSERT_NE(body, nullptr);
    Step(0.02f);
    EXPECT_NEAR(body->GetLinearVelocity().y, -0.1962f, 1e-6f);
    // The body starts at rest, so moving with the old velocity would leave it at 10. Moving with
    // the new one gives 10 - 0.1962 * 0.02 = 9.996076, and the tolerance is tight enough to tell
    // the two apart.
    EXPECT_NEAR(body->GetGlobalPosition().y, 10.0f - 0.1962f * 0.02f, 1e-5f);
    // A long step is still one step.
    Step(0.5f);
    // Velocity adds up to -0.1962 - 4.905 = -5.1012. No limit on the step length may cut the half
    // second short.
    EXPECT_NEAR(body->GetLinearVelocity().y, -0.1962f - 9.81f * 0.5f, 1e-4f);

    // The fixed method cuts the same time into steps of its maximum.
    m_Scene->SetTiming(0.01f, 8, kTimestepFixed);
    // The body is already falling, so the gain is measured from here: two steps of 0.01 add
    // -0.0981 each.
    Vec3 before = body->GetLinearVelocity();
    Step(0.02f);
    EXPECT_NEAR(body->GetLinearVelocity().y - before.y, -0.1962f, 1e-4f);

    // Simulating twice without fetching is refused; fetching without simulating answers false.
    m_Scene->Simulate(0.02f);
    // The refused call leaves the first one pending, which is why the next fetch still succeeds
    // and the one after it finds nothing. Step cannot be used here because it fetches straight
    // away.
    m_Scene->Simulate(0.02f);
    EXPECT_EQ(m_Stream.reports.back().code, kErrorInvalidOperation);
    EXPECT_TRUE(m_Scene->FetchResults(true));
    EXPECT_FALSE(m_Scene->FetchResults(true));
}

// None of these bodies has a shape, so nothing but gravity, the calls made here and the flags can
// move them.
TEST_F(KitTest, BodyFlagsTurnGravityOffFreezeAxesAndMakeBodiesKinematic)
{
    Actor* floating = MakeBody(Vec3{}, 1.0f, kBodyFlagsDefault | kBodyFlagDisableGravity);
    Actor* frozen = MakeBody(Vec3{5.0f, 0.0f, 0.0f}, 1.0f, kBodyFlagsDefault | kBodyFlagFrozenPositionY);
    Actor* kinematic = MakeBody(Vec3{10.0f, 0.0f, 0.0f}, 1.0f, kBodyFlagsDefault | kBodyFlagKinematic);
    // A push along x shows that only y is held: at 1 unit per second the body gets to about 5.02
    // in one step while gravity pulls on the frozen axis.
    frozen->AddForce(Vec3{1.0f, 0.0f, 0.0f}, kVelocityChange, true);
    Step(0.02f);
    // Compared exactly, because with gravity off nothing is ever added to the zero.
    EXPECT_EQ(floating->GetLinearVelocity().y, 0.0f);
    EXPECT_EQ(frozen->GetGlobalPosition().y, 0.0f);
    EXPECT_GT(frozen->GetGlobalPosition().x, 5.0f) << "the other axes still move";
    EXPECT_EQ(kinematic->GetGlobalPosition().y, 0.0f);

    // Kinematic bodies take no forces and reach their target at the end of the next step.
    size_t reports = m_Stream.reports.size();
    kinematic->AddForce(Vec3{0.0f, 100.0f, 0.0f}, kForce, true);
    EXPECT_EQ(m_Stream.reports.size(), reports + 1);
    kinematic->MoveGlobalPosition(Vec3{10.0f, 2.0f, 0.0f});
    // The move only records a target; the pose stays until the step is simulated.
    EXPECT_EQ(kinematic->GetGlobalPosition().y, 0.0f);
    Step(0.02f);
    EXPECT_FLOAT_EQ(kinematic->GetGlobalPosition().y, 2.0f);
    // Covering 2 units in 0.02 s takes a velocity of 100.
    EXPECT_NEAR(kinematic->GetLinearVelocity().y, 100.0f, 1e-3f) << "the velocity that reached the target";
    // The target is the actor's pose: a centre of mass that moves between the move and the
    // step (a shape resized or moved on the body) leaves the actor at the target all the same.
    kinematic->MoveGlobalPosition(Vec3{10.0f, 3.0f, 0.0f});
    // Lifts the centre of mass 5 above the actor's origin after the target was set. If the target
    // were kept as a position of the centre, the actor would end up away from 3; instead the actor
    // is at 3 and its centre at 3 + 5 = 8.
    kinematic->SetCMassOffsetLocalPosition(Vec3{0.0f, 5.0f, 0.0f});
    Step(0.02f);
    EXPECT_FLOAT_EQ(kinematic->GetGlobalPosition().y, 3.0f);
    EXPECT_FLOAT_EQ(kinematic->GetCMassGlobalPosition().y, 8.0f);
    // Only kinematic bodies take targets.
    floating->MoveGlobalPosition(Vec3{});
    EXPECT_EQ(m_Stream.reports.back().code, kErrorInvalidOperation);

    // Clearing the kinematic flag gives the body back to the simulation.
    kinematic->ClearBodyFlag(kBodyFlagKinematic);
    // The last kinematic move went upwards, and one step of gravity takes off just 0.1962. A
    // negative velocity here therefore means that the speed of that move was not handed to the
    // simulated body.
    Step(0.02f);
    EXPECT_LT(kinematic->GetLinearVelocity().y, 0.0f);
}

TEST_F(KitTest, BodiesSleepWhenSlowForTheWakeCounterAndWakeOnForces)
{
    Actor* body = MakeBody(Vec3{}, 1.0f, kBodyFlagsDefault | kBodyFlagDisableGravity);
    // Gives the body a tenth of a second to stay awake. Gravity is off so that it stays slow; a
    // falling body would soon be too fast to sleep. One step leaves 0.08 on the counter, and the
    // ten that follow run well past it.
    body->WakeUp(0.1f);
    Step(0.02f);
    EXPECT_FALSE(body->IsSleeping());
    for (int i = 0; i < 10; ++i)
        Step(0.02f);
    EXPECT_TRUE(body->IsSleeping()) << "slow for longer than the counter";

    // A force without wake-up leaves it asleep and is dropped; with wake-up it moves.
    body->AddForce(Vec3{0.0f, 0.0f, 10.0f}, kForce, false);
    Step(0.02f);
    EXPECT_TRUE(body->IsSleeping());
    // The result also proves that the earlier force was dropped and not kept for later: on 1 kg it
    // would have added 10 * 0.02 = 0.2 and made the velocity 10.2.
    body->AddForce(Vec3{0.0f, 0.0f, 10.0f}, kImpulse, true);
    EXPECT_FALSE(body->IsSleeping());
    Step(0.02f);
    EXPECT_NEAR(body->GetLinearVelocity().z, 10.0f, 1e-4f);

    body->PutToSleep();
    EXPECT_TRUE(body->IsSleeping());
    // Putting a body to sleep stops it as well, so it does not resume its old motion when woken.
    EXPECT_EQ(body->GetLinearVelocity().z, 0.0f);

    // The step lists the awake bodies, kinematic ones always, sleeping ones never.
    Actor* awake = MakeBody(Vec3{5.0f, 0.0f, 0.0f});
    Actor* kinematic = MakeBody(Vec3{9.0f, 0.0f, 0.0f}, 1.0f, kBodyFlagsDefault | kBodyFlagKinematic);
    Step(0.02f);
    std::vector<Actor*> active = m_Scene->GetActiveActors();
    // The order of the list is not part of what is tested, so both sides are sorted by address
    // before they are compared. The sleeping body from above is still in the scene and must be
    // absent.
    std::sort(active.begin(), active.end());
    std::vector<Actor*> expected = {awake, kinematic};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(active, expected);
    // A step of no time still has to be fetched like another, since Step asserts on it, but it
    // lists nobody, not even the kinematic body.
    Step(0.0f);
    EXPECT_TRUE(m_Scene->GetActiveActors().empty());
}

TEST_F(KitTest, ForceModesScaleByMassOrNot)
{
    // The four expected velocities are 0.1, 5, 10 and 0.2, far enough apart that no mode can pass
    // for another.
    struct Case
    {
        ForceMode mode;
        float velocity;
    } cases[] = {
        // One step of 0.02 s on 2 kg with 10 units.
        {kForce, 10.0f / 2.0f * 0.02f},
        {kImpulse, 10.0f / 2.0f},
        {kVelocityChange, 10.0f},
        {kAcceleration, 10.0f * 0.02f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        // The mass must differ from 1, or a force would look like an acceleration and an impulse
        // like a velocity change.
        Actor* body = MakeBody(Vec3{}, 2.0f, kBodyFlagsDefault | kBodyFlagDisableGravity);
        body->AddForce(Vec3{10.0f, 0.0f, 0.0f}, c.mode, true);
        Step(0.02f);
        EXPECT_NEAR(body->GetLinearVelocity().x, c.velocity, 1e-4f);
        m_Scene->ReleaseActor(*body);
    }
}

TEST_F(KitTest, MassFromShapesLeavesTriggersOutAndMovesTheCentreWithoutMovingTheActor)
{
    Actor* body = MakeBody(Vec3{0.0f, 1.0f, 0.0f});
    BoxShapeDesc box;
    // Box dimensions are half extents, so this box measures 2 x 1 x 1 and has a volume of 2.
    box.dimensions = Vec3{1.0f, 0.5f, 0.5f};
    box.localPose.position = Vec3{2.0f, 0.0f, 0.0f};
    ASSERT_NE(body->CreateShape(box), nullptr);
    SphereShapeDesc trigger;
    // Large on purpose: a solid sphere of radius 3 has a volume of about 113 against the box's 2.
    // If it counted, the centre would lie near x = 0.04 instead of 2.
    trigger.radius = 3.0f;
    trigger.shapeFlags |= kShapeFlagTrigger;
    ASSERT_NE(body->CreateShape(trigger), nullptr);

    // Takes a density and a total mass, and the one not used is passed as zero.
    ASSERT_TRUE(body->UpdateMassFromShapes(0.0f, 4.0f));
    EXPECT_FLOAT_EQ(body->GetMass(), 4.0f);
    Pose centre = body->GetCMassLocalPose();
    EXPECT_NEAR(centre.position.x, 2.0f, 1e-5f) << "the trigger adds nothing";
    Vec3 inertia = body->GetMassSpaceInertiaTensor();
    // A 2 x 1 x 1 box of 4 kg: m/12 (b² + c²) about x, m/12 (a² + c²) about y and z.
    std::vector<float> moments = {inertia.x, inertia.y, inertia.z};
    // The principal axes may come back in any order, so the moments are sorted first. With sides
    // 2, 1 and 1 they are 4 / 12 * 2 = 0.667 and twice 4 / 12 * 5 = 1.667.
    std::sort(moments.begin(), moments.end());
    EXPECT_NEAR(moments[0], 4.0f / 12.0f * 2.0f, 1e-4f);
    EXPECT_NEAR(moments[1], 4.0f / 12.0f * 5.0f, 1e-4f);
    EXPECT_NEAR(moments[2], 4.0f / 12.0f * 5.0f, 1e-4f);
    EXPECT_NEAR(body->GetGlobalPosition().x, 0.0f, 1e-5f) << "the actor stays where it was";
    // The centre's world position is the actor's x of 0 plus the local offset of 2.
    EXPECT_NEAR(body->GetCMassGlobalPosition().x, 2.0f, 1e-5f);

    // By density instead: 1000 per unit volume of the 2 x 1 x 1 box.
    ASSERT_TRUE(body->UpdateMassFromShapes(1000.0f, 0.0f));
    EXPECT_NEAR(body->GetMass(), 2000.0f, 1e-2f);

    // Nothing solid to compute from.
    Actor* hollow = MakeBody(Vec3{});
    // A body without shapes has no volume to spread a mass over, so the call answers false even
    // though a mass was given.
    EXPECT_FALSE(hollow->UpdateMassFromShapes(0.0f, 1.0f));
    // A mass that is not positive is refused.
    hollow->SetMass(0.0f);
    // Still the mass MakeBody gave it.
    EXPECT_EQ(hollow->GetMass(), 1.0f);
    EXPECT_EQ(m_Stream.reports.back().code, kErrorInvalidParameter);
}

TEST_F(KitTest, ABodySavedToADescriptorIsCreatedAgainWithItsVelocityAndSleep)
{
    Actor* moving = MakeBody(Vec3{1.0f, 2.0f, 3.0f}, 3.0f);
    moving->SetLinearVelocity(Vec3{4.0f, 0.0f, 0.0f});
    moving->SetAngularDamping(0.5f);
    moving->RaiseBodyFlag(kBodyFlagFrozenRotationZ);
    Actor* sleeping = MakeBody(Vec3{});
    sleeping->PutToSleep();

    // The copies go into a second scene of the same SDK, so the originals stay untouched beside
    // them for comparison.
    Scene* other = m_Sdk->CreateScene(SceneDesc());
    for (Actor* actor : {moving, sleeping})
    {
        BodyDesc body;
        ASSERT_TRUE(actor->SaveBodyToDesc(body));
        ActorDesc desc;
        // The saved body does not carry the actor's pose, so it is copied separately; without this
        // line the copies would appear at the descriptor's default pose.
        desc.globalPose = actor->GetGlobalPose();
        desc.body = &body;
        Actor* copy = other->CreateActor(desc);
        ASSERT_NE(copy, nullptr);
        // Exact comparisons are right here, since nothing is stepped between saving and creating
        // and the values are merely copied.
        EXPECT_EQ(copy->GetMass(), actor->GetMass());
        EXPECT_EQ(copy->GetLinearVelocity().x, actor->GetLinearVelocity().x);
        EXPECT_EQ(copy->GetAngularDamping(), actor->GetAngularDamping());
        EXPECT_EQ(copy->ReadBodyFlag(kBodyFlagFrozenRotationZ), actor->ReadBodyFlag(kBodyFlagFrozenRotationZ));
        // One actor of the pair is awake and the other asleep, so a copy that always came up in
        // the same state would fail.
        EXPECT_EQ(copy->IsSleeping(), actor->IsSleeping());
        EXPECT_EQ(copy->GetGlobalPosition().z, actor->GetGlobalPosition().z);
    }
    m_Sdk->ReleaseScene(*other);

    // Static actors have no body to save.
    ActorDesc ground;
    // An actor described without a body is static.
    Actor* staticActor = m_Scene->CreateActor(ground);
    BodyDesc unused;
    EXPECT_FALSE(staticActor->SaveBodyToDesc(unused));
}

TEST_F(KitTest, DescriptorsThatCannotMakeAnObjectAreRefusedAndReported)
{
    // Left at its defaults, and there are no shapes to take a mass from either.
    BodyDesc massless;
    ActorDesc noMass;
    noMass.body = &massless;
    BodyDesc body;
    body.mass = 1.0f;
    ActorDesc badPose;
    badPose.body = &body;
    badPose.globalPose.position.x = NAN;
    ActorDesc badGroup;
    badGroup.group = 32;
    BodyDesc negativeDamping;
    negativeDamping.mass = 1.0f;
    negativeDamping.linearDamping = -1.0f;
    ActorDesc damped;
    damped.body = &negativeDamping;
    // The actor descriptors point at the body descriptors above, which therefore have to live
    // until this loop is done.
    for (const ActorDesc* desc : {&noMass, &badPose, &badGroup, &damped})
    {
        size_t reports = m_Stream.reports.size();
        EXPECT_EQ(m_Scene->CreateActor(*desc), nullptr);
        EXPECT_EQ(m_Stream.reports.size(), reports + 1);
    }
    // A refused descriptor leaves no actor behind. The counters in TearDown also cover whatever
    // was allocated before the refusal.
    EXPECT_EQ(m_Scene->GetActorCount(), 0);

    MaterialDesc bouncy;
    // A restitution above 1 would give back more speed than the impact had.
    bouncy.restitution = 2.0f;
    EXPECT_EQ(m_Scene->CreateMaterial(bouncy), nullptr);
    SceneDesc badScene;
    badScene.maxTimestep = 0.0f;
    EXPECT_EQ(m_Sdk->CreateScene(badScene), nullptr);
}

TEST_F(KitTest, MaterialsTakeTheNextIndexAfterTheDefaultAndTheHoleIndex)
{
    EXPECT_NE(m_Scene->GetMaterialFromIndex(0), nullptr);
    EXPECT_EQ(m_Scene->GetMaterialFromIndex(1), nullptr) << "1 marks height-field holes";
    Material* first = m_Scene->CreateMaterial(MaterialDesc());
    Material* second = m_Scene->CreateMaterial(MaterialDesc());
    ASSERT_NE(first, nullptr);
    // Index 0 is the default material and 1 is reserved, so the first two created get 2 and 3.
    EXPECT_EQ(first->GetMaterialIndex(), 2);
    EXPECT_EQ(second->GetMaterialIndex(), 3);
    MaterialDesc saved;
    MaterialDesc slippery;
    slippery.dynamicFriction = 0.1f;
    first->LoadFromDesc(slippery);
    first->SaveToDesc(saved);
    // Starts from the descriptor's default value, so 0.1 can have come only through the material.
    EXPECT_EQ(saved.dynamicFriction, 0.1f);
    m_Scene->ReleaseMaterial(*first);
    EXPECT_EQ(m_Scene->GetMaterialFromIndex(2), nullptr);
    // The default and the second material remain; the reserved index is not counted. Releasing one
    // does not renumber the others.
    EXPECT_EQ(m_Scene->GetMaterialCount(), 2);
}

TEST_F(KitTest, GroupCollisionFlagsAreSymmetricAndDecideWhetherShapesMeet)
{
    // A static floor on group 5 and a box falling onto it on group 3.
    BoxShapeDesc floorShape;
    // With a half height of 0.5 and its centre at -0.5, the floor's top lies at y = 0.
    floorShape.dimensions = Vec3{10.0f, 0.5f, 10.0f};
    floorShape.group = 5;
    ActorDesc floor;
    floor.globalPose.position = Vec3{0.0f, -0.5f, 0.0f};
    floor.shapes.push_back(&floorShape);
    ASSERT_NE(m_Scene->CreateActor(floor), nullptr);
    EXPECT_EQ(m_Scene->GetStaticShapeCount(), 1);

    // Drops a cube of side 1 from y = 1. Resting on the floor its centre is at 0.5, so it has half
    // a unit to fall.
    auto drop = [&](float x) {
        Actor* box = MakeBody(Vec3{x, 1.0f, 0.0f});
        BoxShapeDesc shape;
        shape.dimensions = Vec3{0.5f, 0.5f, 0.5f};
        shape.group = 3;
        box->CreateShape(shape);
        return box;
    };
    Actor* resting = drop(0.0f);
    for (int i = 0; i < 100; ++i)
        Step(0.02f);
    // The tolerance is wider than the default skin width of 0.025, which resting shapes may sink
    // into each other.
    EXPECT_NEAR(resting->GetGlobalPosition().y, 0.5f, 0.05f) << "rests on the floor";

    m_Scene->SetGroupCollisionFlag(3, 5, false);
    // Set as (3, 5) and read as (5, 3), which shows the symmetry; the pair (3, 3) must stay as it
    // was.
    EXPECT_FALSE(m_Scene->GetGroupCollisionFlag(5, 3));
    EXPECT_TRUE(m_Scene->GetGroupCollisionFlag(3, 3));
    // Boxes of group 3 still collide with one another, so this one falls 3 units to the side,
    // clear of the first but well within the floor's 10.
    Actor* falling = drop(3.0f);
    // After two seconds the box may have gone to sleep on the floor, and a sleeping body would
    // hang there without being simulated.
    resting->WakeUp(0.4f);
    for (int i = 0; i < 50; ++i)
        Step(0.02f);
    // One second of free fall covers about 5 units, so both boxes are far below -2 unless
    // something still holds them.
    EXPECT_LT(falling->GetGlobalPosition().y, -2.0f) << "falls through";
    EXPECT_LT(resting->GetGlobalPosition().y, -2.0f) << "a pair already touching parts too";
}

TEST_F(KitTest, ShapesReportTheirWorldBoundsAndGroupsAndLeaveWithTheirActor)
{
    Actor* body = MakeBody(Vec3{1.0f, 0.0f, 0.0f});
    CapsuleShapeDesc capsule;
    capsule.radius = 0.5f;
    capsule.height = 2.0f;
    capsule.group = 7;
    Shape* shape = body->CreateShape(capsule);
    ASSERT_NE(shape, nullptr);
    Bounds bounds = shape->GetWorldBounds();
    // The height is measured between the centres of the two caps, so the capsule reaches 2 / 2 +
    // 0.5 = 1.5 up and down. In x it reaches from the actor's 1 by the radius, again to 1.5.
    EXPECT_FLOAT_EQ(bounds.min.y, -1.5f);
    EXPECT_FLOAT_EQ(bounds.max.x, 1.5f);
    EXPECT_EQ(&shape->GetActor(), body);
    EXPECT_EQ(shape->GetGroup(), 7);
    shape->SetGroup(40);
    // A group out of range is ignored and the old one kept.
    EXPECT_EQ(shape->GetGroup(), 7);
    // The shape pointer is dead after this call; the actor's count is what can still be asked.
    body->ReleaseShape(*shape);
    EXPECT_EQ(body->GetShapeCount(), 0);
}

TEST_F(KitTest, TheRecordKeepsWhatTheKitReceivedWhileRecording)
{
    // The record is shared by the whole process, so anything an earlier test left is thrown away
    // before recording starts. The fixture's scene was created before that and does not show up.
    ClearKitRecord();
    SetKitRecording(true);
    Actor* body = MakeBody(Vec3{0.0f, 3.0f, 0.0f}, 2.0f);
    m_Sdk->SetParameter(kParamSkinWidth, 0.01f);
    Step(0.02f);
    // The step after this must leave no trace, so the list below holds the three calls of a single
    // Step, in the order Step makes them.
    SetKitRecording(false);
    Step(0.02f);
    const KitRecord& record = GetKitRecord();
    ASSERT_EQ(record.actorsCreated.size(), 1u);
    EXPECT_TRUE(record.actorsCreated[0].hasBody);
    EXPECT_EQ(record.actorsCreated[0].body.mass, 2.0f);
    EXPECT_EQ(record.actorsCreated[0].desc.globalPose.position.y, 3.0f);
    ASSERT_EQ(record.parameterWrites.size(), 1u);
    EXPECT_EQ(record.parameterWrites[0].parameter, kParamSkinWidth);
    std::vector<std::string> calls;
    for (const KitRecord::StepCall& call : record.stepCalls)
        calls.push_back(call.call);
    EXPECT_EQ(calls, (std::vector<std::string>{"simulate", "flushStream", "fetch"}));
    ClearKitRecord();
    (void)body;
}
