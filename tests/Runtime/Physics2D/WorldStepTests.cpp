// The 2D world and its fixed step: the module's start, the depth lists and the order of the
// write-back, what of a transform the write-back keeps, invalid poses, interpolation and the
// contact reports' guard against immediate destruction.

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DUtility.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Physics2D/Physics2DStoredForms.h"
#include "tests/Runtime/Physics2D/Physics2DTestSupport.h"

namespace world_step
{
using Ormel::GameObject;

namespace
{
// The game objects whose rigid body wrote its own transform, in order.
std::vector<std::string> OwnWrites()
{
    // Relies on each recorded line starting with the name and a space: "Depth62
    // OnTransformChanged" gives "Depth62". A name with a space in it would be cut short, so the
    // tests use single words.
    std::vector<std::string> writes;
    for (const std::string& line : MessageRecorder::Heard())
        if (line.find(" OnTransformChanged") != std::string::npos)
            writes.push_back(line.substr(0, line.find(' ')));
    return writes;
}

// The contact messages heard, sorted: the two sides of a pair hear theirs in the library's order.
std::vector<std::string> Contacts()
{
    // Picks lines by the text "2D", which the contact messages have and OnTransformChanged lacks.
    // A game object with 2D in its name would slip in as well.
    std::vector<std::string> lines;
    for (const std::string& line : MessageRecorder::Heard())
        if (line.find("2D") != std::string::npos)
            lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

float ZAngleDegrees(const Quaternionf& q)
{
    // The factor turns degrees into radians, so dividing by it goes the other way.
    return ZAngleOfRotation(q) / kPhysics2DDegreesToRadians;
}
}

using WorldStepTest = Physics2DTest;

TEST_F(WorldStepTest, TheModuleStartsAWorldWithAStaticGroundBodyAndRegistersItsManager)
{
    ASSERT_NE(GetPhysics2DWorld(), nullptr);
    ASSERT_NE(GetPhysics2DGroundBody(), nullptr);
    EXPECT_EQ(GetPhysics2DGroundBody()->GetType(), b2_staticBody);
    // No owner is stored on the ground body, unlike what a body belonging to a component could
    // offer.
    EXPECT_EQ(GetPhysics2DGroundBody()->GetUserData().pointer, 0u);
    EXPECT_EQ(GetPhysics2DModule(), GetPhysics2DManagerPtr());

    // Before any settings reach it, the world falls at 9.81.
    CleanupPhysics2D();
    EXPECT_EQ(GetPhysics2DWorld(), nullptr);
    EXPECT_EQ(GetPhysics2DModule(), nullptr);
    InitializePhysics2D();
    EXPECT_FLOAT_EQ(World().GetGravity().x, 0.0f);
    EXPECT_FLOAT_EQ(World().GetGravity().y, -9.81f);
    EXPECT_EQ(World().GetBodyCount(), 1);

    // A step through the module's interface, as the player loop takes it.
    GameObject* ball = Make("Ball", {kClassRigidbody2D});
    GetPhysics2DModule()->FixedUpdate();
    EXPECT_LT(BodyOf(ball)->GetLinearVelocity().y, 0.0f);
}

TEST_F(WorldStepTest, DeepRigidBodiesShareTheLastListAndAreWrittenAfterTheShallowerOnes)
{
    // Built deepest first, so that creation order is not write order.
    std::vector<GameObject*> deepChain{Make("Root70")};
    for (int depth = 1; depth <= 70; ++depth)
    {
        deepChain.push_back(Make(depth == 70 ? "Depth70" : "Link"));
        // The new link hangs under the one added just before it, which is the last but one in the
        // vector.
        T(deepChain.back())->SetParent(T(deepChain[deepChain.size() - 2]), kLocalPositionStays);
    }
    std::vector<GameObject*> midChain{Make("Root62")};
    for (int depth = 1; depth <= 62; ++depth)
    {
        midChain.push_back(Make(depth == 62 ? "Depth62" : "Link"));
        T(midChain.back())->SetParent(T(midChain[midChain.size() - 2]), kLocalPositionStays);
    }
    // Only the ends of the chains get a rigid body, so each depth list below holds a single entry.
    // The links between them merely add depth.
    for (GameObject* gameObject : {deepChain.back(), midChain.back()})
    {
        CreateAndAddComponent(*gameObject, kClassRigidbody2D, nullptr);
        CreateAndAddComponent(*gameObject, kClassLight, nullptr);
    }
    GameObject* top = Make("Depth0", {kClassRigidbody2D, kClassLight});

    const Physics2DManager& manager = GetPhysics2DManager();
    // List 63 is the last one and takes depth 63 and everything deeper, so depth 70 lands there.
    // Depth 62 is the deepest that still has a list to itself.
    ASSERT_EQ(manager.GetDepthList(63).size(), 1u);
    EXPECT_EQ(manager.GetDepthList(63)[0].rigidbody, Get<Rigidbody2D>(deepChain.back()));
    ASSERT_EQ(manager.GetDepthList(62).size(), 1u);
    EXPECT_EQ(manager.GetDepthList(62)[0].rigidbody, Get<Rigidbody2D>(midChain.back()));
    ASSERT_EQ(manager.GetDepthList(0).size(), 1u);
    EXPECT_EQ(manager.GetDepthList(0)[0].rigidbody, Get<Rigidbody2D>(top));

    // Building the chains may already have been heard, so only the step's own writes are kept.
    MessageRecorder::Heard().clear();
    Step();
    // Shallow to deep, the reverse of the order in which the bodies were created.
    EXPECT_EQ(OwnWrites(), (std::vector<std::string>{"Depth0", "Depth62", "Depth70"}));

    // Moving the deep body under the root changes its list.
    T(deepChain.back())->SetParent(T(deepChain[0]), kWorldPositionStays);
    EXPECT_TRUE(manager.GetDepthList(63).empty());
    EXPECT_EQ(manager.GetDepthList(1).back().rigidbody, Get<Rigidbody2D>(deepChain.back()));
    EXPECT_EQ(Get<Rigidbody2D>(deepChain.back())->GetDepthListIndex(), 1);
}

TEST_F(WorldStepTest, AParentIsWrittenBeforeItsChildAndTheChildEndsWhereItsBodyIs)
{
    // The child is created first, so a write-back in creation order would fail here.
    GameObject* child = Make("Child", {kClassRigidbody2D, kClassLight});
    GameObject* parent = Make("Parent", {kClassRigidbody2D, kClassLight});
    T(child)->SetParent(T(parent), kWorldPositionStays);
    T(child)->SetLocalPosition(Vector3f(3.0f, 0.0f, 0.0f));
    // In one step the parent moves 5 × 0.02 = 0.1 along x. If the child were written first, the
    // parent's write would then drag it 0.1 off its body, far beyond the tolerance of 1e-5.
    BodyOf(parent)->SetLinearVelocity(b2Vec2(5.0f, 0.0f));
    BodyOf(child)->SetLinearVelocity(b2Vec2(0.0f, 2.0f));

    MessageRecorder::Heard().clear();
    Step();
    std::vector<std::string> writes = OwnWrites();
    // The child hears its parent's write first, then its own.
    ASSERT_GE(writes.size(), 3u);
    EXPECT_EQ(writes[0], "Parent");
    EXPECT_EQ(writes.back(), "Child");
    Vector3f childPosition = T(child)->GetWorldPosition();
    EXPECT_NEAR(childPosition.x, BodyOf(child)->GetPosition().x, 1e-5f);
    EXPECT_NEAR(childPosition.y, BodyOf(child)->GetPosition().y, 1e-5f);
    EXPECT_NEAR(T(parent)->GetWorldPosition().x, BodyOf(parent)->GetPosition().x, 1e-5f);
}

TEST_F(WorldStepTest, OnlyTheTurnAboutZFollowsTheBodyAndTheTransformKeepsItsZ)
{
    GameObject* tilted = Make("Tilted");
    // Turned 20 degrees about z, tilted 35 about x and 10 about y, at z = 4.
    Quaternionf tilt = EulerToQuaternion(Vector3f(35.0f, 10.0f, 20.0f) * kPhysics2DDegreesToRadians);
    T(tilted)->SetLocalRotation(tilt);
    T(tilted)->SetLocalPosition(Vector3f(1.0f, 2.0f, 4.0f));
    CreateAndAddComponent(*tilted, kClassRigidbody2D, nullptr);
    b2Body* body = BodyOf(tilted);
    // The body's angle is the turn about z taken out of the full rotation, which need not equal
    // the Euler z of 20 degrees once there is a tilt.
    EXPECT_NEAR(body->GetAngle(), ZAngleOfRotation(T(tilted)->GetWorldRotation()), 1e-5f);
    body->SetAngularVelocity(3.0f);

    Step();
    Quaternionf written = T(tilted)->GetWorldRotation();
    EXPECT_NEAR(ZAngleOfRotation(written), body->GetAngle(), 1e-4f);
    // Taking the added turn back off leaves the tilt as it was.
    Quaternionf untouched = ZRotation(-(body->GetAngle() - ZAngleOfRotation(tilt))) * written;
    // A quaternion and its negative stand for the same rotation, hence the absolute value. A dot
    // product of 1 means that the two are equal.
    EXPECT_NEAR(std::fabs(Dot(untouched, tilt)), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(T(tilted)->GetWorldPosition().z, 4.0f);
    // 3 rad/s for 0.02 s is 0.06 rad, about 3.44 degrees.
    EXPECT_NEAR(ZAngleDegrees(written) - ZAngleDegrees(tilt), 3.0f * 0.02f / kPhysics2DDegreesToRadians, 0.01f);
}

TEST_F(WorldStepTest, APoseThatIsNotANumberIsResetToTheOriginWithoutVelocity)
{
    GameObject* lost = Make("Lost", {kClassRigidbody2D});
    T(lost)->SetLocalPosition(Vector3f(3.0f, 4.0f, 2.0f));
    b2Body* body = BodyOf(lost);
    // Only the x speed is bad. The step carries it into the position, and the whole pose is then
    // reset, including the y and the angle that were still valid numbers.
    body->SetLinearVelocity(b2Vec2(kNaN, 1.0f));
    body->SetAngularVelocity(2.0f);
    Step();
    EXPECT_EQ(body->GetPosition().x, 0.0f);
    EXPECT_EQ(body->GetPosition().y, 0.0f);
    EXPECT_EQ(body->GetAngle(), 0.0f);
    EXPECT_EQ(body->GetLinearVelocity().x, 0.0f);
    EXPECT_EQ(body->GetAngularVelocity(), 0.0f);
    Vector3f position = T(lost)->GetWorldPosition();
    EXPECT_EQ(position.x, 0.0f);
    EXPECT_EQ(position.y, 0.0f);
    // The body knows nothing of z, so the transform keeps its own 2 through the reset.
    EXPECT_EQ(position.z, 2.0f);
    // The world goes on stepping.
    Step();
    // A body left with a NaN speed could never compare as below 0. Falling again shows that it is
    // back in the simulation.
    EXPECT_LT(body->GetPosition().y, 0.0f);
}

TEST_F(WorldStepTest, InterpolationStartsAtThePreviousPoseAndNeverPassesTheLastStep)
{
    GameObject* smooth = Make("Smooth");
    Load(smooth, kClassRigidbody2D, StoredRigidbody2D(smooth->GetInstanceID(), {.interpolate = 1}));
    b2Body* body = BodyOf(smooth);
    body->SetLinearVelocity(b2Vec2(10.0f, 0.0f));
    StoredSettings2D weightless;
    weightless.gravity = Vector2f(0.0f, 0.0f);
    // Gravity goes after the speed is set and before the first step, so the body moves along x at
    // a steady 10.
    LoadSettings(StoredPhysics2DSettings(weightless));

    Step();
    Step();
    // The body moves 0.2 in each step: the previous pose is at 0.2 and the last one at 0.4.
    float previous = 10.0f * 0.02f, last = 2.0f * previous;
    ASSERT_NEAR(T(smooth)->GetWorldPosition().x, last, 1e-4f);
    TimeManager& time = GetTimeManager();
    struct Case
    {
        // Time since the last fixed step. The fraction is this over 0.02, held between 0 and 1:
        // 0.01 gives 0.5 and x = 0.3, 0.05 stays at 0.4 and -0.01 stays at 0.2.
        double frameTime;
        float expected;
    };
    for (Case c : {Case{0.0, previous}, Case{0.01, (previous + last) * 0.5f}, Case{0.02, last}, Case{0.05, last},
                   Case{-0.01, previous}})
    {
        SCOPED_TRACE(c.frameTime);
        time.SetTime(c.frameTime);
        GetPhysics2DManager().Interpolate();
        EXPECT_NEAR(T(smooth)->GetWorldPosition().x, c.expected, 1e-4f);
    }
    // The interpolated write moved neither the body nor its record of the last step.
    EXPECT_NEAR(body->GetPosition().x, last, 1e-4f);

    // Extrapolation runs on from the last step along the body's velocity.
    GameObject* ahead = Make("Ahead");
    Load(ahead, kClassRigidbody2D, StoredRigidbody2D(ahead->GetInstanceID(), {.interpolate = 2}));
    BodyOf(ahead)->SetLinearVelocity(b2Vec2(0.0f, 5.0f));
    // The loop above left the clock at -0.01, which must not reach the steps that follow.
    time.ResetTime();
    Step();
    Step();
    float stepY = BodyOf(ahead)->GetPosition().y;
    time.SetTime(0.01);
    GetPhysics2DManager().Interpolate();
    // 5 × 0.01 = 0.05 beyond the last step, where interpolation would have stayed behind it.
    EXPECT_NEAR(T(ahead)->GetWorldPosition().y, stepY + 0.05f, 1e-4f);
}

TEST_F(WorldStepTest, ASleepingBodyIsNeitherWrittenNorInterpolated)
{
    GameObject* sleeper = Make("Sleeper");
    Load(sleeper, kClassRigidbody2D, StoredRigidbody2D(sleeper->GetInstanceID(), {.interpolate = 1}));
    // Two steps give the body a previous pose, so there is something to interpolate and only its
    // sleep can hold the write back.
    Step();
    Step();
    b2Body* body = BodyOf(sleeper);
    body->SetAwake(false);
    // The body is put elsewhere without waking it: nothing may carry that to the transform.
    body->SetTransform(b2Vec2(50.0f, 50.0f), 1.0f);
    Vector3f before = T(sleeper)->GetWorldPosition();
    Step();
    GetTimeManager().SetTime(0.01);
    GetPhysics2DManager().Interpolate();
    // Had the step woken the body, the unchanged transform would mean something else, so its sleep
    // is checked first.
    EXPECT_FALSE(body->IsAwake());
    Vector3f after = T(sleeper)->GetWorldPosition();
    // Compared exactly: no write at all is expected, not even one of nearly the same value.
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
}

TEST_F(WorldStepTest, InterpolatingWithNothingToInterpolateLeavesTheMessageRegistryAlone)
{
    Make("Plain", {kClassRigidbody2D, kClassBoxCollider2D});
    Step();
    // The test only means something with an empty list. The body was made with the default
    // settings, which do not interpolate.
    ASSERT_TRUE(GetPhysics2DManager().GetInterpolationList().IsEmpty());
    MessageRegistry& registry = *GetMessageRegistry();
    int message = kTransformChanged.messageID;
    // A bit switched off elsewhere stays off: Interpolate does not touch the table.
    registry.SetMessageCallbackEnabled(kClassBoxCollider2D, message, false);
    GetPhysics2DManager().Interpolate();
    EXPECT_FALSE(registry.HasMessageCallback(kClassBoxCollider2D, message));
    // The registry is shared, so the bit is put back before the test ends.
    registry.SetMessageCallbackEnabled(kClassBoxCollider2D, message, true);
    EXPECT_TRUE(registry.HasMessageCallback(kClassBoxCollider2D, message));
    EXPECT_TRUE(registry.HasMessageCallback(kClassRigidbody2D, message));
}

TEST_F(WorldStepTest, TheWriteBackDoesNotRebuildTheColliders)
{
    GameObject* falling = Make("Falling", {kClassRigidbody2D, kClassBoxCollider2D});
    // A rebuild destroys the fixture and makes another, so the same pointer after three steps
    // shows that the collider was left alone.
    b2Fixture* fixture = Get<BoxCollider2D>(falling)->GetFixture(0);
    Step(3);
    EXPECT_LT(T(falling)->GetWorldPosition().y, 0.0f);
    EXPECT_EQ(Get<BoxCollider2D>(falling)->GetFixture(0), fixture);
    // The messages must be on again once the step is over, or later moves from outside would no
    // longer reach the colliders.
    EXPECT_TRUE(GetPhysics2DManager().GetColliderTransformMessagesEnabled());
}

TEST_F(WorldStepTest, DestroyingFromATriggerMessageIsRefusedUntilTheDispatchHasEnded)
{
    GameObject* zone = Make("Zone", {kClassBoxCollider2D, kClassLight});
    Get<BoxCollider2D>(zone)->SetIsTrigger(true);
    GameObject* ball = Make("Ball", {kClassRigidbody2D, kClassBoxCollider2D, kClassLight});
    // The two boxes overlap from the start, so the first step already reports the trigger.
    T(ball)->SetLocalPosition(Vector3f(0.2f, 0.0f, 0.0f));

    bool forbiddenInHandler = false;
    // The handler captures a local variable by reference, so it has to be removed before the test
    // returns.
    MessageRecorder::OnMessage() = [&](const std::string& message, MessageRecorder& recorder) {
        if (message != "OnTriggerEnter2D")
            return;
        forbiddenInHandler = IsImmediateDestroyForbidden();
        // Each side tries to destroy its own game object while the reports are still going out,
        // when the other side and the pair itself are still needed.
        DestroyObjectImmediateChecked(recorder.GetGameObject(), false);
    };
    LogRecorder log;
    Step();
    EXPECT_TRUE(forbiddenInHandler);
    EXPECT_FALSE(IsImmediateDestroyForbidden());
    EXPECT_EQ(Contacts(), (std::vector<std::string>{"Ball OnTriggerEnter2D Zone", "Zone OnTriggerEnter2D Ball"}));
    // Two refusals, one for each side of the pair.
    EXPECT_EQ(log.CountContaining("Destroying GameObjects immediately is not permitted during physics trigger/contact"), 2);
    // Both game objects are still there, and the pair stays.
    EXPECT_NE(FindObjectByInstanceID(zone->GetInstanceID()), nullptr);
    EXPECT_NE(FindObjectByInstanceID(ball->GetInstanceID()), nullptr);
    // Without the handler, and with the earlier lines cleared, the next step records only its own
    // messages.
    MessageRecorder::OnMessage() = nullptr;
    MessageRecorder::Heard().clear();
    Step();
    // Stay and not Enter: the refused destruction left the contact in place, so the pair counts as
    // an old one.
    EXPECT_EQ(Contacts(), (std::vector<std::string>{"Ball OnTriggerStay2D Zone", "Zone OnTriggerStay2D Ball"}));
}

} // namespace world_step
