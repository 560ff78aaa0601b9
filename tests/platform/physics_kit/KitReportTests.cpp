// The kit's reports, queries and wheels: trigger statuses by the trigger's flags, touches by
// the actor groups' flags with their force sums and contact streams, ray casts and box
// overlaps by group mask, and a wheel's suspension, grip and validity checks.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "platform/physics_kit/PhysicsKit.h"
#include "tests/platform/physics_kit/KitTestSupport.h"

using namespace physkit;

namespace
{
// Plain pointers and the status of one callback, compared by identity with the shapes a test made.
struct TriggerEvent
{
    Shape* trigger;
    Shape* other;
    uint32_t status;
};

class TriggerRecorder : public TriggerReport
{
public:
    void OnTrigger(Shape& trigger, Shape& other, uint32_t status) override
    {
        events.push_back(TriggerEvent{&trigger, &other, status});
    }
    // Reduces the events to their statuses in the order they came, so one comparison checks
    // number, order and kind.
    std::vector<uint32_t> Statuses() const
    {
        std::vector<uint32_t> statuses;
        for (const TriggerEvent& event : events)
            statuses.push_back(event.status);
        return statuses;
    }
    std::vector<TriggerEvent> events;
};

// What one contact report held, with its stream walked.
struct ContactEvent
{
    // Kept in the order the report gave them; slot 0 of each shape pair below belongs to actor 0,
    // and the force is the one on actor 0.
    Actor* actors[2];
    uint32_t events;
    Vec3 normalForce;
    struct StreamPair
    {
        Shape* shapes[2];
        uint32_t flags;
        // Runs parallel to points: entry p is the normal of the patch that point p belongs to, so
        // a patch with four points repeats its normal four times.
        std::vector<Vec3> normals;
        std::vector<Vec3> points;
    };
    // One entry for each shape pair in the stream, and empty when a touch has ended.
    std::vector<StreamPair> pairs;
};

class ContactRecorder : public ContactReport
{
public:
    void OnContactNotify(ContactPair& pair, uint32_t events) override
    {
        // The pair is copied out during the callback, so tests can inspect it after the step
        // without touching the stream again.
        ContactEvent event{{pair.actors[0], pair.actors[1]}, events, pair.sumNormalForce, {}};
        ContactStreamIterator it(pair.stream);
        while (it.GoNextPair())
        {
            // Shapes and flags are read as soon as the iterator stands on a pair, before its
            // patches are walked; a pair without points is therefore still recorded.
            ContactEvent::StreamPair streamPair{{it.GetShape(0), it.GetShape(1)}, it.GetShapeFlags(), {}, {}};
            while (it.GoNextPatch())
                while (it.GoNextPoint())
                {
                    streamPair.normals.push_back(it.GetPatchNormal());
                    streamPair.points.push_back(it.GetPoint());
                }
            event.pairs.push_back(streamPair);
        }
        reports.push_back(event);
    }
    std::vector<uint32_t> Events() const
    {
        std::vector<uint32_t> events;
        for (const ContactEvent& event : reports)
            events.push_back(event.events);
        return events;
    }
    std::vector<ContactEvent> reports;
};

class CollectAll : public RaycastReport
{
public:
    bool OnHit(const RaycastHit& hit) override
    {
        // The hit is stored before the limit is tested, so a limit of 1 keeps one hit and then
        // returns false, which ends the walk.
        hits.push_back(hit);
        return hits.size() < limit;
    }
    std::vector<RaycastHit> hits;
    size_t limit = 1000;
};

Pose At(float x, float y, float z)
{
    Pose pose;
    pose.position = Vec3{x, y, z};
    return pose;
}
} // namespace

class KitReportTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // The recorders are members of the fixture and outlive TearDown, so the scene can hold
        // their addresses for as long as it exists.
        m_Scene->SetTriggerReport(&m_Triggers);
        m_Scene->SetContactReport(&m_Contacts);
    }
    // A body without gravity carrying a unit sphere in the group.
    Actor* MakeBall(const Vec3& position, uint16_t group = 0)
    {
        Actor* body = MakeBody(position, 1.0f, kBodyFlagsDefault | kBodyFlagDisableGravity);
        SphereShapeDesc sphere;
        sphere.radius = 0.5f;
        // This is the shape's group, used by collision flags and query masks. The actor's group,
        // which decides contact reports, is a separate setting made with SetGroup.
        sphere.group = group;
        body->CreateShape(sphere);
        return body;
    }
    // A static box given by its half extents: a half of 1 spans from -1 to 1. The default flags
    // make it solid, and passing a trigger flag turns it into a sensor.
    Actor* MakeBox(const Vec3& half, const Pose& pose, uint32_t flags = kShapeFlagVisualization, uint16_t group = 0)
    {
        BoxShapeDesc box;
        box.dimensions = half;
        box.shapeFlags = flags;
        box.group = group;
        return MakeStatic(box, pose);
    }
    // Called before a step so that the recorders hold that step's events alone.
    void Clear()
    {
        m_Triggers.events.clear();
        m_Contacts.reports.clear();
    }

    TriggerRecorder m_Triggers;
    ContactRecorder m_Contacts;
};

TEST_F(KitReportTest, TriggersTellEnterStayAndLeaveAsTheirFlagsAsk)
{
    // The plain trigger flag asks for all three statuses, as the steps below show; the last part
    // of the test takes one of them away.
    Actor* gate = MakeBox(Vec3{1, 1, 1}, At(0, 0, 0), kShapeFlagTrigger);
    Actor* ball = MakeBall(Vec3{5, 0, 0});
    Step(0.02f);
    EXPECT_TRUE(m_Triggers.events.empty());

    // Moving the ball tells nothing by itself; the overlap is found, and the enter reported, by
    // the next step.
    ball->SetGlobalPosition(Vec3{0.5f, 0, 0});
    Step(0.02f);
    ASSERT_EQ(m_Triggers.Statuses(), std::vector<uint32_t>{kShapeFlagTriggerOnEnter});
    EXPECT_EQ(m_Triggers.events[0].trigger, gate->GetShape(0));
    EXPECT_EQ(m_Triggers.events[0].other, ball->GetShape(0));
    Clear();
    Step(0.0f);
    EXPECT_EQ(m_Triggers.Statuses(), std::vector<uint32_t>{kShapeFlagTriggerOnStay}) << "a step of no time too";
    Clear();
    ball->SetGlobalPosition(Vec3{5, 0, 0});
    Step(0.02f);
    EXPECT_EQ(m_Triggers.Statuses(), std::vector<uint32_t>{kShapeFlagTriggerOnLeave});
    Clear();
    Step(0.02f);
    EXPECT_TRUE(m_Triggers.events.empty());

    // A trigger that asks only for the enter and the leave is told nothing while it stays.
    gate->GetShape(0)->SetFlag(kShapeFlagTriggerOnStay, false);
    ball->SetGlobalPosition(Vec3{0.5f, 0, 0});
    // The first step brings the enter and the second, with the ball still inside, must stay
    // silent. Both run without a clear between, so the final list would show a stray stay.
    Step(0.02f);
    Step(0.02f);
    ball->SetGlobalPosition(Vec3{5, 0, 0});
    Step(0.02f);
    EXPECT_EQ(m_Triggers.Statuses(), (std::vector<uint32_t>{kShapeFlagTriggerOnEnter, kShapeFlagTriggerOnLeave}));
}

// Every actor is a compound of its shapes, and two that meet for the first time make the
// dynamics library ask for the pair's blocks, however long the scene has run: the SDK stocked
// them when the scene was made, so a meeting in the middle of a race takes nothing from the host.
TEST_F(KitReportTest, AFirstMeetingOfTwoActorsTakesNoBlockFromTheHost)
{
    ActorDesc gateDesc;
    BoxShapeDesc halves[2];
    for (int i = 0; i < 2; ++i)
    {
        halves[i].dimensions = Vec3{0.5f, 1, 1};
        // Two halves 1 wide, centred at -0.5 and 0.5, form a gate from -1 to 1, so the actor has
        // more than one shape from the start.
        halves[i].localPose = At(i == 0 ? -0.5f : 0.5f, 0, 0);
        halves[i].shapeFlags = kShapeFlagTrigger;
        gateDesc.shapes.push_back(&halves[i]);
    }
    Actor* gate = m_Scene->CreateActor(gateDesc);
    ASSERT_NE(gate, nullptr);
    // A kart's five shapes: the body and four wheels' boxes.
    Actor* kart = MakeBody(Vec3{8, 0, 0}, 1.0f, kBodyFlagsDefault | kBodyFlagDisableGravity);
    // Offsets in x and z from the body's centre: the first is the body, the other four its
    // corners.
    const float corners[5][2] = {{0, 0}, {-0.4f, -0.6f}, {0.4f, -0.6f}, {-0.4f, 0.6f}, {0.4f, 0.6f}};
    for (const auto& corner : corners)
    {
        BoxShapeDesc box;
        box.dimensions = Vec3{0.2f, 0.2f, 0.2f};
        box.localPose = At(corner[0], 0, corner[1]);
        ASSERT_NE(kart->CreateShape(box), nullptr);
    }
    // These steps pass with the actors 8 apart, so whatever the scene takes on its first steps is
    // already counted before the meeting.
    for (int step = 0; step < 3; ++step)
        Step(0.02f);
    ASSERT_TRUE(m_Triggers.events.empty());

    // Read just before the move, so the comparison at the end covers the meeting step and nothing
    // earlier.
    const int allocations = m_Allocator.allocations;
    kart->SetGlobalPosition(Vec3{0, 0, 0});
    Step(0.02f);
    // Without this check an unchanged count would prove nothing, as the two might have missed each
    // other.
    ASSERT_FALSE(m_Triggers.events.empty()) << "the two met";
    EXPECT_EQ(m_Triggers.events[0].status, kShapeFlagTriggerOnEnter);
    EXPECT_EQ(m_Allocator.allocations, allocations);
}

TEST_F(KitReportTest, TriggersMeetShapesOfAnotherActorInAGroupTheyCollideWithAndTwoTriggersMeetOnce)
{
    // The gate spans from -1 to 1 and encloses the other shapes' centres, so whatever is missing
    // from the events is missing by rule and not by distance.
    MakeBox(Vec3{1, 1, 1}, At(0, 0, 0), kShapeFlagTrigger);
    MakeBox(Vec3{0.2f, 0.2f, 0.2f}, At(0.6f, 0.3f, 0));
    MakeBox(Vec3{0.2f, 0.2f, 0.2f}, At(-0.5f, 0, 0), kShapeFlagTrigger);
    Actor* quiet = MakeBall(Vec3{0, 0.5f, 0}, 3);
    // Switched off before the first step, so the ball of group 3 overlaps both static triggers
    // without an event until the flag is set again.
    m_Scene->SetGroupCollisionFlag(0, 3, false);
    // A body carrying a trigger of its own and a solid shape inside it.
    Actor* kart = MakeBall(Vec3{0, -0.5f, 0});
    BoxShapeDesc sensor;
    sensor.dimensions = Vec3{0.1f, 0.1f, 0.1f};
    // Added to the default flags instead of replacing them.
    sensor.shapeFlags |= kShapeFlagTrigger;
    kart->CreateShape(sensor);
    Step(0.02f);
    // Static with static, group 3 and the kart's own sphere never count; the kart's sensor
    // and the gate, two triggers, meet once.
    ASSERT_EQ(m_Triggers.events.size(), 3u);
    int sensorPairs = 0;
    for (const TriggerEvent& event : m_Triggers.events)
    {
        if (event.other == kart->GetShape(0))
            continue;
        ++sensorPairs;
        // Either side is accepted, since both shapes are triggers and either may be the one named
        // as such.
        EXPECT_TRUE(event.trigger == kart->GetShape(1) || event.other == kart->GetShape(1));
    }
    EXPECT_EQ(sensorPairs, 1);
    // The pair goes on under the name it began with.
    Clear();
    Step(0.02f);
    // Three stays and no second enter: a pair of two triggers is not reported again from the other
    // side.
    ASSERT_EQ(m_Triggers.Statuses(), std::vector<uint32_t>(3, kShapeFlagTriggerOnStay));

    // A released shape ends its overlaps without a word.
    Clear();
    kart->ReleaseShape(*kart->GetShape(0));
    Step(0.02f);
    EXPECT_EQ(m_Triggers.Statuses(), std::vector<uint32_t>{kShapeFlagTriggerOnStay}) << "the sensor's pair only";
    Clear();
    // Index 0 now names the sensor, which moved up when the sphere was released.
    kart->ReleaseShape(*kart->GetShape(0));
    Step(0.02f);
    EXPECT_TRUE(m_Triggers.events.empty());
    m_Scene->SetGroupCollisionFlag(0, 3, true);
    Step(0.02f);
    // With the group allowed, the quiet ball meets the gate and the small trigger. It has been
    // inside both all along, so the flag alone brings the events.
    ASSERT_EQ(m_Triggers.events.size(), 2u);
    for (const TriggerEvent& event : m_Triggers.events)
        EXPECT_EQ(event.other, quiet->GetShape(0));
}

TEST_F(KitReportTest, TouchesAreToldByTheFlagsOfTheActorGroups)
{
    // Flags belong to a pair of actor groups. The ground stays in group 0, so the ball's group
    // picks the row of expectations, and the pair of 0 with 0 has no flags at all.
    m_Scene->SetActorGroupPairFlags(1, 0, kNotifyOnStartTouch | kNotifyOnEndTouch);
    m_Scene->SetActorGroupPairFlags(2, 0, kNotifyOnStartTouch | kNotifyOnEndTouch | kNotifyOnTouch);
    Actor* ground = MakeBox(Vec3{5, 0.5f, 5}, At(0, -0.5f, 0));
    struct Case
    {
        uint16_t group;
        // The three lists follow the ball's life: the step in which the touch begins, the next one
        // while it lasts, and the one after the ball is lifted. Group 2 gets start and touch
        // joined in a single event, not two.
        std::vector<uint32_t> touching;
        std::vector<uint32_t> resting;
        std::vector<uint32_t> lifted;
    } cases[] = {
        {0, {}, {}, {}},
        {1, {kNotifyOnStartTouch}, {}, {kNotifyOnEndTouch}},
        {2, {kNotifyOnStartTouch | kNotifyOnTouch}, {kNotifyOnTouch}, {kNotifyOnEndTouch}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.group);
        // With a radius of 0.5 at height 0.49 the ball overlaps the ground's top by 0.01 from the
        // first step, and without gravity it has no fall to wait for.
        Actor* ball = MakeBall(Vec3{0, 0.49f, 0});
        ball->SetGroup(c.group);
        Clear();
        Step(0.02f);
        EXPECT_EQ(m_Contacts.Events(), c.touching);
        Clear();
        Step(0.02f);
        EXPECT_EQ(m_Contacts.Events(), c.resting);
        // Asleep, the pair still touches but says nothing more.
        ball->PutToSleep();
        Clear();
        Step(0.02f);
        EXPECT_TRUE(m_Contacts.reports.empty());
        // Woken before the lift, so the end of the touch is judged on an awake pair.
        ball->WakeUp(kDefaultWakeUpCounter);
        ball->SetGlobalPosition(Vec3{0, 5, 0});
        Clear();
        Step(0.02f);
        EXPECT_EQ(m_Contacts.Events(), c.lifted);
        for (const ContactEvent& event : m_Contacts.reports)
        {
            EXPECT_TRUE(event.pairs.empty()) << "an ended touch has no points";
            EXPECT_TRUE((event.actors[0] == ball && event.actors[1] == ground) ||
                        (event.actors[0] == ground && event.actors[1] == ball));
        }
        // Removes the ball so that the next group starts with nothing on the ground.
        m_Scene->ReleaseActor(*ball);
    }
}

TEST_F(KitReportTest, TheStreamNamesEachShapePairWithNormalsTowardsShapeZeroAndTheForceOnActorZero)
{
    m_Scene->SetActorGroupPairFlags(2, 0, kNotifyOnStartTouch | kNotifyOnEndTouch | kNotifyOnTouch);
    Actor* ground = MakeBox(Vec3{5, 0.5f, 5}, At(0, -0.5f, 0));
    // A body of mass 2 on two feet, resting on the ground.
    Actor* body = MakeBody(Vec3{0, 0.5f, 0}, 2.0f);
    body->SetGroup(2);
    for (float x : {-1.0f, 1.0f})
    {
        BoxShapeDesc foot;
        // Half a height of 0.5 under a body at 0.5 puts the soles exactly on the ground's top at y
        // = 0; the feet stand 1 to either side.
        foot.dimensions = Vec3{0.25f, 0.5f, 0.25f};
        foot.localPose.position = Vec3{x, 0, 0};
        body->CreateShape(foot);
    }
    for (int i = 0; i < 30; ++i)
        Step(0.02f);
    // A pair at rest may have fallen asleep and would then report nothing.
    body->WakeUp(kDefaultWakeUpCounter);
    Clear();
    Step(0.02f);
    ASSERT_EQ(m_Contacts.reports.size(), 1u);
    const ContactEvent& event = m_Contacts.reports[0];
    ASSERT_TRUE((event.actors[0] == body && event.actors[1] == ground) ||
                (event.actors[0] == ground && event.actors[1] == body));
    // Normals and force point towards actor 0. If that is the body they point up, so the sign is
    // 1; if the ground is listed first they point down and the sign is -1.
    float towardsZero = event.actors[0] == body ? 1.0f : -1.0f;
    // The force carries the weight, 2 × 9.81 = 19.62, with its sign; the margin of 2 allows for
    // the solver's ripple.
    EXPECT_NEAR(event.normalForce.y, towardsZero * 2.0f * 9.81f, 2.0f) << "the ground holds the body up";
    ASSERT_EQ(event.pairs.size(), 2u) << "one shape pair per foot";
    std::vector<Shape*> feet;
    for (const ContactEvent::StreamPair& pair : event.pairs)
    {
        EXPECT_EQ(pair.flags, 0u);
        Actor* shape0Actor = &pair.shapes[0]->GetActor();
        EXPECT_EQ(shape0Actor, event.actors[0]);
        EXPECT_EQ(&pair.shapes[1]->GetActor(), event.actors[1]);
        feet.push_back(event.actors[0] == body ? pair.shapes[0] : pair.shapes[1]);
        ASSERT_FALSE(pair.points.empty());
        for (size_t p = 0; p < pair.points.size(); ++p)
        {
            EXPECT_NEAR(pair.normals[p].y, towardsZero, 1e-3f);
            EXPECT_NEAR(pair.points[p].y, 0.0f, 0.05f);
        }
    }
    // Two pairs could still name one foot twice; this shows that each foot has its own.
    EXPECT_NE(feet[0], feet[1]);

    // A shape released between the step and the fetch is named as deleted.
    int bodySide = event.actors[0] == body ? 0 : 1;
    // Step is split into its two halves here, so the shape can go after the simulation has begun
    // and before the fetch delivers the reports.
    m_Scene->Simulate(0.02f);
    body->ReleaseShape(*feet[0]);
    Clear();
    ASSERT_TRUE(m_Scene->FetchResults(true));
    ASSERT_EQ(m_Contacts.reports.size(), 1u);
    int deleted = 0;
    for (const ContactEvent::StreamPair& pair : m_Contacts.reports[0].pairs)
    {
        // The flag tells which slot lost its shape, so it follows the side the body is on. The
        // pair itself is still listed, with a null pointer in that slot.
        uint32_t flag = bodySide == 0 ? kContactStreamShape0Deleted : kContactStreamShape1Deleted;
        if (pair.flags == flag)
        {
            EXPECT_EQ(pair.shapes[bodySide], nullptr);
            ++deleted;
        }
    }
    // Exactly one, as the other foot still stands and keeps its name.
    EXPECT_EQ(deleted, 1);
}

TEST_F(KitReportTest, RayCastsFindTheNearestShapeOrEveryShapeByGroupTypeAndFlags)
{
    Actor* near = MakeBox(Vec3{0.5f, 0.5f, 0.5f}, At(0, 0, 3));
    Actor* far = MakeBox(Vec3{0.5f, 0.5f, 0.5f}, At(0, 0, 6));
    Actor* ball = MakeBall(Vec3{0, 0, 9}, 4);
    // Nearest to the ray's start, at z = 1, but closed to ray casts, so each expected result below
    // also shows that it is skipped.
    Actor* hidden = MakeBox(Vec3{0.5f, 0.5f, 0.5f}, At(0, 0, 1), kShapeFlagTrigger | kShapeFlagDisableRaycasting);
    Actor* distant = MakeBox(Vec3{0.5f, 0.5f, 0.5f}, At(0, 0, 10000));
    (void)hidden;
    Ray ray{Vec3{0, 0, 0}, Vec3{0, 0, 1}};

    RaycastHit hit;
    EXPECT_EQ(m_Scene->RaycastClosestShape(ray, kAllShapes, hit, 0xFFFFFFFFu, 100.0f, kRaycastAllHints), near->GetShape(0));
    // The near box is centred at 3 with a half size of 0.5, so its front face is 2.5 away, and the
    // normal looks back at the ray.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.worldNormal.z, -1.0f, 1e-4f);
    // The type filter works before the nearest is chosen: the ball is found although two static
    // boxes stand in front of it.
    EXPECT_EQ(m_Scene->RaycastClosestShape(ray, kDynamicShapes, hit, 0xFFFFFFFFu, 100.0f, kRaycastAllHints),
              ball->GetShape(0));
    // The mask has one bit for each group, so 1u << 4 admits group 4. The ball alone is in it, and
    // the static filter shuts the ball out.
    EXPECT_EQ(m_Scene->RaycastClosestShape(ray, kStaticShapes, hit, 1u << 4, 100.0f, kRaycastAllHints), nullptr);
    // A reach of 2 ends short of the face at 2.5.
    EXPECT_EQ(m_Scene->RaycastClosestShape(ray, kAllShapes, hit, 0xFFFFFFFFu, 2.0f, kRaycastAllHints), nullptr);
    EXPECT_EQ(m_Scene->RaycastClosestShape(ray, kAllShapes, hit, 1u << 4, FLT_MAX, kRaycastAllHints), ball->GetShape(0));
    // The largest float reaches as far as the scene does, and keeps its precision there.
    Ray fromFar{Vec3{0, 0, 7000}, Vec3{0, 0, 1}};
    ASSERT_EQ(m_Scene->RaycastClosestShape(fromFar, kStaticShapes, hit, 0xFFFFFFFFu, FLT_MAX, kRaycastAllHints),
              distant->GetShape(0));
    // The face is at 9999.5 and the ray starts at 7000, which leaves 2999.5.
    EXPECT_NEAR(hit.distance, 2999.5f, 0.01f);

    CollectAll all;
    // Near box, far box and ball; the hidden box refuses rays and the distant one is out of reach
    // at 100.
    EXPECT_EQ(m_Scene->RaycastAllShapes(ray, all, kAllShapes, 0xFFFFFFFFu, 100.0f, kRaycastAllHints), 3u);
    std::vector<Shape*> met;
    for (const RaycastHit& each : all.hits)
        met.push_back(each.shape);
    // Counted one by one, so the test asks for each shape once but for no particular order.
    EXPECT_EQ(std::count(met.begin(), met.end(), near->GetShape(0)), 1);
    EXPECT_EQ(std::count(met.begin(), met.end(), far->GetShape(0)), 1);
    EXPECT_EQ(std::count(met.begin(), met.end(), ball->GetShape(0)), 1);
    CollectAll first;
    first.limit = 1;
    EXPECT_EQ(m_Scene->RaycastAllShapes(ray, first, kAllShapes, 0xFFFFFFFFu, 100.0f, kRaycastAllHints), 1u)
        << "the report stops the walk";

    // No direction meets nothing; a ray that is not a number is refused.
    EXPECT_EQ(m_Scene->RaycastClosestShape(Ray{Vec3{}, Vec3{0, 0, 0}}, kAllShapes, hit, 0xFFFFFFFFu, 10.0f, 0), nullptr);
    // Taken after the cast without direction, so the single report counted below belongs to the
    // ray that is not a number.
    size_t reports = m_Stream.reports.size();
    EXPECT_EQ(m_Scene->RaycastClosestShape(Ray{Vec3{NAN, 0, 0}, Vec3{0, 0, 1}}, kAllShapes, hit, 0xFFFFFFFFu, 10.0f, 0),
              nullptr);
    EXPECT_EQ(m_Stream.reports.size(), reports + 1);
}

TEST_F(KitReportTest, BoxOverlapsListShapesByGroupAndTypeUpToTheRoomGiven)
{
    for (int i = 0; i < 6; ++i)
        MakeBox(Vec3{0.4f, 0.4f, 0.4f}, At((float)i, 0, 0), kShapeFlagVisualization, (uint16_t)(i % 2));
    Actor* ball = MakeBall(Vec3{2, 0, 0});
    // Reaches from -0.5 to 5.5 and so covers all six boxes, centred at 0 to 5, and the ball at 2.
    Bounds box{Vec3{-0.5f, -0.5f, -0.5f}, Vec3{5.5f, 0.5f, 0.5f}};
    Shape* shapes[16] = {};
    EXPECT_EQ(m_Scene->OverlapAABBShapes(box, kAllShapes, 16, shapes, 0xFFFFFFFFu), 7u);
    EXPECT_EQ(m_Scene->OverlapAABBShapes(box, kStaticShapes, 16, shapes, 0xFFFFFFFFu), 6u);
    EXPECT_EQ(m_Scene->OverlapAABBShapes(box, kDynamicShapes, 16, shapes, 0xFFFFFFFFu), 1u);
    // Each call fills the array from its start, so entry 0 is from the dynamic query just made.
    EXPECT_EQ(shapes[0], ball->GetShape(0));
    // Groups alternate along the row, so the mask for group 1 leaves the boxes at 1, 3 and 5.
    EXPECT_EQ(m_Scene->OverlapAABBShapes(box, kStaticShapes, 16, shapes, 1u << 1), 3u);
    EXPECT_EQ(m_Scene->OverlapAABBShapes(box, kAllShapes, 4, shapes, 0xFFFFFFFFu), 4u) << "no more than the room";
    // Lies above the row and, in x, in the gap between the first box, ending at 0.4, and the
    // second, starting at 0.6.
    Bounds beside{Vec3{0.45f, 2, 0}, Vec3{0.55f, 3, 1}};
    EXPECT_EQ(m_Scene->OverlapAABBShapes(beside, kAllShapes, 16, shapes, 0xFFFFFFFFu), 0u);
}

TEST_F(KitReportTest, WheelDescriptorsAndSettersPassTheKitsChecks)
{
    Actor* body = MakeBody(Vec3{0, 1, 0});
    // Each wheel starts from the defaults and gets one change, so an accepted or refused
    // descriptor can be traced to that field.
    auto make = [&](auto change) {
        WheelShapeDesc wheel;
        change(wheel);
        return body->CreateShape(wheel);
    };
    struct Case
    {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers and fit in a
        // table.
        void (*change)(WheelShapeDesc&);
        // The table marks where a limit includes its edge: a travel or stiffness of 0 is accepted,
        // while a radius or inverse mass of 0 is not.
        bool accepted;
    } cases[] = {
        {"defaults", [](WheelShapeDesc&) {}, true},
        {"radius 0", [](WheelShapeDesc& w) { w.radius = 0.0f; }, false},
        {"travel 0", [](WheelShapeDesc& w) { w.suspensionTravel = 0.0f; }, true},
        {"travel below 0", [](WheelShapeDesc& w) { w.suspensionTravel = -0.1f; }, false},
        {"inverse mass 0", [](WheelShapeDesc& w) { w.inverseWheelMass = 0.0f; }, false},
        {"brake below 0", [](WheelShapeDesc& w) { w.brakeTorque = -1.0f; }, false},
        {"motor not finite", [](WheelShapeDesc& w) { w.motorTorque = INFINITY; }, false},
        {"steer not a number", [](WheelShapeDesc& w) { w.steerAngle = NAN; }, false},
        {"spring below 0", [](WheelShapeDesc& w) { w.suspension.spring = -1.0f; }, false},
        {"damper below 0", [](WheelShapeDesc& w) { w.suspension.damper = -1.0f; }, false},
        {"extremum slip 0", [](WheelShapeDesc& w) { w.lateralTireForceFunction.extremumSlip = 0.0f; }, false},
        {"extremum past asymptote",
         [](WheelShapeDesc& w) { w.longitudinalTireForceFunction.extremumSlip = 3.0f; }, false},
        {"extremum value 0", [](WheelShapeDesc& w) { w.lateralTireForceFunction.extremumValue = 0.0f; }, false},
        {"asymptote value 0", [](WheelShapeDesc& w) { w.lateralTireForceFunction.asymptoteValue = 0.0f; }, false},
        {"stiffness below 0", [](WheelShapeDesc& w) { w.lateralTireForceFunction.stiffnessFactor = -1.0f; }, false},
        {"stiffness 0", [](WheelShapeDesc& w) { w.lateralTireForceFunction.stiffnessFactor = 0.0f; }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Shape* shape = make(c.change);
        EXPECT_EQ(shape != nullptr, c.accepted);
        // Removes the accepted wheel, so each case starts with a body that has no shapes.
        if (shape != nullptr)
            body->ReleaseShape(*shape);
    }

    Shape* wheel = make([](WheelShapeDesc& w) { w.brakeTorque = 5.0f; });
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->GetBrakeTorque(), 5.0f);
    size_t reports = m_Stream.reports.size();
    // Setters keep the descriptor's limits: each of these three calls is refused with one report,
    // and the old values stay, as the checks below show for the brake and the inverse mass.
    wheel->SetBrakeTorque(-1.0f);
    wheel->SetInverseWheelMass(0.0f);
    wheel->SetSuspension(SpringDesc{1.0f, -2.0f, 0.0f});
    EXPECT_EQ(m_Stream.reports.size(), reports + 3);
    EXPECT_EQ(wheel->GetBrakeTorque(), 5.0f);
    // Still the descriptor's default, since this wheel changed nothing but the brake.
    EXPECT_EQ(wheel->GetInverseWheelMass(), 1.0f);
    BoxShapeDesc box;
    Shape* plain = body->CreateShape(box);
    plain->SetBrakeTorque(1.0f);
    EXPECT_EQ(m_Stream.reports.size(), reports + 4) << "a box has no brake";
    WheelContactData contact;
    EXPECT_EQ(plain->GetContact(contact), nullptr);

    // A wheel weighs nothing and no ray meets it.
    body->ReleaseShape(*plain);
    EXPECT_FALSE(body->UpdateMassFromShapes(1.0f, 0.0f));
    RaycastHit hit;
    // Aimed straight through the body's origin at height 1, where the wheel is attached.
    EXPECT_EQ(m_Scene->RaycastClosestShape(Ray{Vec3{0, 1, -5}, Vec3{0, 0, 1}}, kAllShapes, hit, 0xFFFFFFFFu, 10.0f,
                                           kRaycastAllHints),
              nullptr);
}

TEST_F(KitReportTest, AWheelHoldsItsBodyOnTheSpringAndReportsItsGround)
{
    Actor* ground = MakeBox(Vec3{50, 0.5f, 50}, At(0, -0.5f, 0));
    // A body of mass 10 balanced on one wheel of radius 0.5 with a travel of 0.4.
    Actor* body = MakeBody(Vec3{0, 1.5f, 0}, 10.0f);
    // A single wheel cannot keep a body upright, so tipping about x and z is locked and the spring
    // alone decides the height.
    body->RaiseBodyFlag(kBodyFlagFrozenRotationX | kBodyFlagFrozenRotationZ);
    WheelShapeDesc desc;
    desc.radius = 0.5f;
    desc.suspensionTravel = 0.4f;
    desc.suspension = SpringDesc{2000.0f, 200.0f, 0.0f};
    desc.wheelFlags = kWheelInputLateralSlipVelocity | kWheelInputLongitudinalSlipVelocity;
    Shape* wheel = body->CreateShape(desc);
    ASSERT_NE(wheel, nullptr);
    WheelContactData contact;
    // An unlikely value put in beforehand, so that a write on a miss would be noticed. No step has
    // run yet, hence there is no contact.
    contact.contactForce = -7.0f;
    EXPECT_EQ(wheel->GetContact(contact), nullptr);
    EXPECT_EQ(contact.contactForce, -7.0f) << "no contact leaves the data";

    for (int i = 0; i < 200; ++i)
        Step(0.02f);
    ASSERT_EQ(wheel->GetContact(contact), ground->GetShape(0));
    // At rest the spring carries the weight: compressed by m g / k.
    float compression = 98.1f / 2000.0f;
    EXPECT_NEAR(body->GetGlobalPosition().y, 0.5f + 0.4f - compression, 0.01f);
    EXPECT_NEAR(contact.contactForce, 98.1f, 2.0f);
    EXPECT_NEAR(contact.contactPoint.y, 0.0f, 1e-3f);
    EXPECT_NEAR(contact.contactNormal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(contact.longitudinalDirection.z, 1.0f, 1e-4f);
    EXPECT_NEAR(contact.lateralDirection.x, 1.0f, 1e-4f);

    // Pushed along, it rolls: the wheel turns with the ground speed; the brake stops both.
    body->SetLinearVelocity(Vec3{0, 0, 2});
    for (int i = 0; i < 10; ++i)
        Step(0.02f);
    EXPECT_GT(body->GetLinearVelocity().z, 1.5f);
    // Rolling without slip means axle speed times the radius of 0.5 equals the ground speed: at 2
    // along z the axle turns at about 4.
    EXPECT_NEAR(wheel->GetAxleSpeed() * 0.5f, body->GetLinearVelocity().z, 0.1f);
    wheel->SetBrakeTorque(1000.0f);
    for (int i = 0; i < 50; ++i)
        Step(0.02f);
    EXPECT_NEAR(body->GetLinearVelocity().z, 0.0f, 0.05f);
    // Compared exactly, as the brake holds the axle still instead of letting it creep towards
    // zero.
    EXPECT_EQ(wheel->GetAxleSpeed(), 0.0f);

    // Lifted out of reach it is in the air.
    body->SetGlobalPosition(Vec3{0, 5, 0});
    // Standing braked, the body may be asleep; waking it lets the next step look for the ground
    // again.
    body->WakeUp(kDefaultWakeUpCounter);
    // Contact data follows the step: the wheel reaches at most 0.9 below the body, so from a
    // height of 5 it finds nothing.
    Step(0.02f);
    EXPECT_EQ(wheel->GetContact(contact), nullptr);
}
