// The kit's character controllers: the descriptors they refuse, landing, walls, steps and
// slopes, the groups they meet, the reports of what they touch, other controllers, the
// collision switch and the kinematic actor that carries their capsule.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics_kit/KitRecord.h"
#include "platform/physics_kit/PhysicsKitController.h"
#include "tests/platform/physics_kit/KitTestSupport.h"

using namespace physkit;

namespace
{
// Keeps a copy of each hit in the order it arrives and answers with no action. The lists grow over
// a whole test, so a test that counts hits clears them just before the move it watches.
class HitLog : public UserControllerHitReport
{
public:
    ControllerAction OnShapeHit(const ControllerShapeHit& hit) override
    {
        shapeHits.push_back(hit);
        return kControllerActionNone;
    }
    ControllerAction OnControllerHit(const ControllersHit& hit) override
    {
        controllerHits.push_back(hit);
        return kControllerActionNone;
    }
    std::vector<ControllerShapeHit> shapeHits;
    std::vector<ControllersHit> controllerHits;
};
} // namespace

// Each test gets a fresh manager, a ground box and an empty hit log on top of the scene that
// KitTest provides. Tests build controllers with Desc and Make, move them with Move or Walk, and
// read the result from the returned flags, the position and m_Hits.
class KitControllerTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        m_Manager = CreateControllerManager(&m_ManagerAllocator);
        ASSERT_NE(m_Manager, nullptr);
        // The ground: a box whose top is y = 0.
        m_Ground = MakeBox(Vec3{0, -1, 0}, Vec3{50, 1, 50});
    }
    void TearDown() override
    {
        // The manager goes before the counts are compared and before the base is torn down.
        // Several tests leave their controllers alive, so this also checks that releasing the
        // manager gives back what it took from the allocator.
        ReleaseControllerManager(m_Manager);
        EXPECT_EQ(m_ManagerAllocator.allocations, m_ManagerAllocator.frees);
        KitTest::TearDown();
    }
    // A static box; its shape goes to the group.
    Shape* MakeBox(const Vec3& centre, const Vec3& half, uint16_t group = 0, const Quat& rotation = Quat())
    {
        BoxShapeDesc box;
        box.dimensions = half;
        box.group = group;
        Actor* actor = MakeStatic(box, Pose{rotation, centre});
        // Null when the actor could not be made, so the result is the shape or nothing.
        return actor != nullptr ? actor->GetShape(0) : nullptr;
    }
    // Radius 0.5, height 1 between the caps (2 overall), standing on the ground at x, z.
    CapsuleControllerDesc Desc(float x = 0.0f, float z = 0.0f)
    {
        CapsuleControllerDesc desc;
        desc.radius = 0.5f;
        desc.height = 1.0f;
        desc.skinWidth = 0.05f;
        desc.stepOffset = 0.3f;
        // The limit is the cosine of the steepest walkable angle, here 45 degrees. A 30 degree
        // ramp has an upward normal part of 0.866 and passes; a 60 degree ramp has 0.5 and does
        // not.
        desc.slopeLimit = 0.70710677f;
        desc.climbingMode = kControllerClimbConstrained;
        desc.interactionFlag = kControllerInteractionUseFilter;
        // The centre of a standing capsule is half the height plus the radius above its foot: 0.5
        // + 0.5 = 1. The extra 0.06 starts it 0.01 clear of the skin width of 0.05.
        desc.position = ExtendedVec3{x, 1.0 + 0.06, z};
        // Every controller made from this descriptor reports to the same log, so with two
        // controllers the hits of both end up together.
        desc.callback = &m_Hits;
        return desc;
    }
    Controller* Make(const CapsuleControllerDesc& desc) { return m_Manager->CreateController(*m_Scene, desc); }
    static float Y(const Controller& c) { return (float)c.GetPosition().y; }
    static float X(const Controller& c) { return (float)c.GetPosition().x; }
    // Moves in small pieces, as frames do; the flags of the last.
    uint32_t Walk(Controller& c, const Vec3& total, int pieces, uint32_t groups = 0xFFFFFFFFu)
    {
        uint32_t flags = 0;
        for (int i = 0; i < pieces; ++i)
        {
            // The minimum distance is 0, so that even the smallest piece counts as a move. The
            // flags are overwritten by each piece: a touch in an early piece is lost unless the
            // last piece touches too.
            flags = c.Move(Vec3{total.x / pieces, total.y / pieces, total.z / pieces}, groups, 0.0f, 1.0f);
        }
        return flags;
    }

    // Separate from the allocator of the kit itself, so the balance checked in TearDown is that of
    // the manager alone.
    CountingAllocator m_ManagerAllocator;
    ControllerManager* m_Manager = nullptr;
    Shape* m_Ground = nullptr;
    HitLog m_Hits;
};

TEST_F(KitControllerTest, RefusedDescriptorsMakeNothingAndAreRecorded)
{
    // Recording is turned on for this test and off again at its end; clearing the record makes the
    // count below start from zero.
    SetKitRecording(true);
    ClearKitRecord();
    struct Case
    {
        const char* name;
        // Each change spoils one field of an otherwise good descriptor, so a refusal can be put
        // down to that field. The lambdas capture nothing, which lets them convert to plain
        // function pointers.
        void (*change)(CapsuleControllerDesc&);
    } cases[] = {
        {"negative skin width", [](CapsuleControllerDesc& d) { d.skinWidth = -0.1f; }},
        {"negative step offset", [](CapsuleControllerDesc& d) { d.stepOffset = -1.0f; }},
        {"no radius", [](CapsuleControllerDesc& d) { d.radius = 0.0f; }},
        {"no height", [](CapsuleControllerDesc& d) { d.height = 0.0f; }},
        {"slope limit above 1", [](CapsuleControllerDesc& d) { d.slopeLimit = 1.5f; }},
        {"x up", [](CapsuleControllerDesc& d) { d.upDirection = 0; }},
        {"position not a number", [](CapsuleControllerDesc& d) { d.position.y = NAN; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CapsuleControllerDesc desc = Desc();
        c.change(desc);
        // Taken before the attempt, so the check below demands exactly one new report for each
        // refusal.
        size_t reports = m_Stream.reports.size();
        EXPECT_EQ(Make(desc), nullptr);
        EXPECT_EQ(m_Stream.reports.size(), reports + 1);
    }
    EXPECT_EQ(m_Manager->GetControllerCount(), 0);
    // A refused controller must not leave its actor behind in the scene.
    EXPECT_EQ(m_Scene->GetActorCount(), 1) << "the ground alone";
    // The record counts attempts, not successes: all seven refused descriptors are in it.
    EXPECT_EQ(GetKitRecord().controllersCreated.size(), std::size(cases));
    SetKitRecording(false);
}

TEST_F(KitControllerTest, AFallLandsOnTheGroundBelowAndAWallStopsItsSide)
{
    CapsuleControllerDesc desc = Desc();
    // With the centre at 5 the foot is at 4, so the first move of 1 ends at 4 with the foot at 3
    // and touches nothing.
    desc.position.y = 5.0;
    Controller* c = Make(desc);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Move(Vec3{0, -1, 0}, ~0u, 0.0f, 1.0f), 0u) << "nothing below yet";
    EXPECT_NEAR(Y(*c), 4.0f, 1e-4f);
    // Five pieces of 2 each: 4 to 2, then down to about 1.05, and the rest press on the ground.
    // The last piece therefore still carries the down flag.
    uint32_t flags = Walk(*c, Vec3{0, -10, 0}, 5);
    EXPECT_EQ(flags & kControllerCollisionDown, (uint32_t)kControllerCollisionDown);
    // It stands a skin width above the ground.
    EXPECT_NEAR(Y(*c), 1.0f + 0.05f, 0.01f);
    ASSERT_FALSE(m_Hits.shapeHits.empty());
    EXPECT_EQ(m_Hits.shapeHits.back().shape, m_Ground);
    EXPECT_NEAR(m_Hits.shapeHits.back().worldNormal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(m_Hits.shapeHits.back().dir.y, -1.0f, 1e-5f);

    // A wall at x = 3: the controller stops a skin width before it; sliding along it goes on.
    Shape* wall = MakeBox(Vec3{3.5f, 2, 0}, Vec3{0.5f, 2, 5});
    // Drops the ground hits of the fall, so that the reports below come from this one move.
    m_Hits.shapeHits.clear();
    flags = c->Move(Vec3{4, 0, 1}, ~0u, 0.0f, 1.0f);
    EXPECT_TRUE(flags & kControllerCollisionSides);
    // The wall's face is at 3.5 - 0.5 = 3. Taking off the radius and the skin width leaves the
    // centre at 2.45.
    EXPECT_NEAR(X(*c), 3.0f - 0.5f - 0.05f, 0.01f);
    EXPECT_NEAR((float)c->GetPosition().z, 1.0f, 0.01f) << "the part along the wall is kept";
    int wallHits = 0;
    for (const ControllerShapeHit& hit : m_Hits.shapeHits)
        if (hit.shape == wall)
        {
            ++wallHits;
            EXPECT_NEAR(hit.worldNormal.x, -1.0f, 1e-3f);
            // The length is that of the move asked for, the root of 4 * 4 + 1 * 1, not the shorter
            // way actually gone.
            EXPECT_NEAR(hit.length, std::sqrt(17.0f), 1e-4f);
        }
    EXPECT_EQ(wallHits, 1) << "one report a move for each shape";
}

TEST_F(KitControllerTest, StepsUpToTheOffsetAreClimbedAndWalkableSlopesWalked)
{
    struct Case
    {
        const char* name;
        float height;
        bool climbed;
    } steps[] = {{"low step", 0.25f, true}, {"high step", 0.6f, false}};
    for (const Case& s : steps)
    {
        SCOPED_TRACE(s.name);
        // Centre and half height are both half the step's height, so the box stands on y = 0 with
        // its top at the full height. It reaches from x = 2 to x = 4.
        Shape* step = MakeBox(Vec3{3, s.height * 0.5f, 0}, Vec3{1, s.height * 0.5f, 2});
        Controller* c = Make(Desc());
        // Each piece goes 0.1 forward and a little down, which keeps the capsule pressed to what
        // it stands on.
        Walk(*c, Vec3{3, -0.2f, 0}, 30);
        if (s.climbed)
        {
            EXPECT_NEAR(X(*c), 3.0f, 0.01f);
            // For the low step this is 0.25 + 1.05 = 1.30. The high step of 0.6 is above the step
            // offset of 0.3, so there the capsule stops at 2 - 0.55 = 1.45.
            EXPECT_NEAR(Y(*c), s.height + 1.05f, 0.02f) << "on top of the step";
        }
        else
            EXPECT_NEAR(X(*c), 2.0f - 0.55f, 0.02f) << "the step is a wall";
        // Controller and step both go, so the next case starts on bare ground.
        m_Manager->ReleaseController(*c);
        m_Scene->ReleaseActor(step->GetActor());
    }

    // Ramps rising along x: 30 degrees is walked up, 60 is a wall for a 45 degree limit.
    struct Ramp
    {
        float degrees;
        bool walked;
    } ramps[] = {{30.0f, true}, {60.0f, false}};
    for (const Ramp& r : ramps)
    {
        SCOPED_TRACE(r.degrees);
        float a = r.degrees * 3.14159265f / 180.0f;
        // A turn about z by a, written with the half angle; a positive turn lifts the +x end.
        Quat tilt{0, 0, std::sin(a * 0.5f), std::cos(a * 0.5f)};
        // A slab whose top surface passes through (2, 0, 0), rising towards +x.
        Vec3 centre{2.0f + 10.0f * std::cos(a) + 0.5f * std::sin(a), 10.0f * std::sin(a) - 0.5f * std::cos(a), 0};
        // The centre lies 10 up the slope from (2, 0, 0) and 0.5 below the surface along its
        // normal. For 30 degrees that is about (10.91, 4.57, 0).
        Shape* ramp = MakeBox(centre, Vec3{10, 0.5f, 3}, 0, tilt);
        Controller* c = Make(Desc());
        Walk(*c, Vec3{4, -0.4f, 0}, 40);
        if (r.walked)
        {
            EXPECT_GT(X(*c), 3.8f);
            EXPECT_GT(Y(*c), 1.0f + 0.5f) << "it went up the ramp";
        }
        else
        {
            // The steep surface starts at x = 2, so the capsule must stay short of it and near the
            // ground.
            EXPECT_LT(X(*c), 2.0f);
            EXPECT_LT(Y(*c), 1.2f);
        }
        m_Manager->ReleaseController(*c);
        m_Scene->ReleaseActor(ramp->GetActor());
    }
}

TEST_F(KitControllerTest, OnlyTheActiveGroupsStopItAndTheSwitchTurnsCollisionOff)
{
    MakeBox(Vec3{2, 1, 0}, Vec3{0.25f, 1, 3}, 5);
    Controller* c = Make(Desc());
    // The mask has a bit for each group; with bit 5 cleared the box is passed through, while the
    // ground in group 0 still counts.
    Walk(*c, Vec3{4, 0, 0}, 8, ~(1u << 5));
    EXPECT_NEAR(X(*c), 4.0f, 1e-3f) << "group 5 is not active";
    // The default mask has every bit set. Coming back from x = 4 the capsule meets the face at
    // 2.25 and stops near 2.8.
    Walk(*c, Vec3{-4, 0, 0}, 8);
    EXPECT_GT(X(*c), 2.0f) << "group 5 active: a wall";

    c->SetCollision(false);
    // With collision off the whole move is taken and no flag is set: x goes from about 2.8 to -1.2
    // and y to about -1.9.
    EXPECT_EQ(c->Move(Vec3{-4, -3, 0}, ~0u, 0.0f, 1.0f), 0u);
    EXPECT_LT(X(*c), 0.5f);
    EXPECT_LT(Y(*c), 0.0f) << "through the ground";

    // Shorter than the minimum distance: no move at all.
    c->SetCollision(true);
    ExtendedVec3 before = c->GetPosition();
    EXPECT_EQ(c->Move(Vec3{0.01f, 0, 0}, ~0u, 0.1f, 1.0f), 0u);
    // Compared exactly, because the position must not be touched at all. The capsule is still
    // inside the ground box here, so a push out along x would show as well.
    EXPECT_EQ(c->GetPosition().x, before.x);
}

TEST_F(KitControllerTest, AnotherControllerIsReportedAsAControllerAndItsActorCarriesTheCapsule)
{
    CapsuleControllerDesc first = Desc(0, 0);
    first.userData = &m_Hits;
    Controller* a = Make(first);
    Controller* b = Make(Desc(3, 0));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->userData, &m_Hits);
    Actor* actor = a->GetActor();
    ASSERT_EQ(actor->GetShapeCount(), 1);
    EXPECT_TRUE(actor->ReadBodyFlag(kBodyFlagKinematic));
    EXPECT_FLOAT_EQ(actor->GetShape(0)->GetRadius(), 0.5f);
    EXPECT_FLOAT_EQ(actor->GetShape(0)->GetHeight(), 1.0f);

    m_Hits.shapeHits.clear();
    // Asks to go right to where the other controller stands. The two radii add up to 1, so it has
    // to stop before x = 2.
    a->Move(Vec3{3, 0, 0}, ~0u, 0.0f, 1.0f);
    ASSERT_EQ(m_Hits.controllerHits.size(), 1u);
    EXPECT_EQ(m_Hits.controllerHits[0].controller, a);
    // The report names the mover first and the one it met second. The loop below makes sure the
    // same touch is not also logged as a shape hit on the other's actor.
    EXPECT_EQ(m_Hits.controllerHits[0].other, b);
    for (const ControllerShapeHit& hit : m_Hits.shapeHits)
        EXPECT_NE(&hit.shape->GetActor(), b->GetActor());
    EXPECT_LT(X(*a), 2.0f);

    // The actor follows a move by the next step, and a teleport at once; sizes reach the
    // capsule.
    a->SetPosition(ExtendedVec3{-5, 1.06, 0});
    // No step has run since the teleport, so the actor must have been moved by SetPosition itself.
    EXPECT_NEAR(actor->GetGlobalPosition().x, -5.0f, 1e-5f);
    a->Move(Vec3{-1, 0, 0}, ~0u, 0.0f, 1.0f);
    Step(1.0f / 60.0f);
    EXPECT_NEAR(actor->GetGlobalPosition().x, -6.0f, 1e-4f);
    a->SetRadius(0.7f);
    a->SetHeight(0.5f);
    // A negative radius is refused and the 0.7 set before stays, as the next check shows.
    a->SetRadius(-1.0f);
    EXPECT_FLOAT_EQ(actor->GetShape(0)->GetRadius(), 0.7f);
    EXPECT_FLOAT_EQ(actor->GetShape(0)->GetHeight(), 0.5f);

    // A body falling on the controller stops on its capsule.
    Actor* ball = MakeBody(Vec3{3, 4, 0});
    SphereShapeDesc sphere;
    sphere.radius = 0.25f;
    // The ball hangs over the second controller at x = 3, whose capsule top is at about 2.06.
    // Resting there its centre is near 2.3; on the ground it would be at 0.25.
    ASSERT_NE(ball->CreateShape(sphere), nullptr);
    for (int i = 0; i < 90; ++i)
        Step(1.0f / 60.0f);
    EXPECT_GT(ball->GetGlobalPosition().y, 2.0f);

    // Counted just before the release, since the ground, the ball and the other controller's actor
    // are in the number too.
    int actors = m_Scene->GetActorCount();
    m_Manager->ReleaseController(*b);
    EXPECT_EQ(m_Scene->GetActorCount(), actors - 1) << "the controller's actor goes with it";
    EXPECT_EQ(m_Manager->GetControllerCount(), 1);
}
