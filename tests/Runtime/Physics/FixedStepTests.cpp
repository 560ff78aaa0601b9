// The fixed step's write-back (hierarchy order, sleeping and transform-driven bodies left
// alone, the velocity message, colliders kept deaf) and the interpolation between steps.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Physics/WheelCollider.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Physics/PhysicsTestSupport.h"

// Checks how a fixed step's results get from the simulated bodies to the transforms, and how
// interpolation then moves those transforms between steps. The tests compare WorldPosition, the
// transform's place, with GetPosition, the body's own, so a gap between them shows a write-back
// that was skipped or a blend in progress. A step lasts 0.02 seconds, on which most of the
// expected numbers rest. RunStep carries out a step, while RunFrame goes to a given time and
// returns how many fixed steps that took. Interpolation needs a step to arm it before it has a
// start to blend from.
TEST_F(PhysicsTest, AChildBodyIsWrittenAfterItsParent)
{
    // Made child first, so that only the depth order puts the parent first.
    Ormel::GameObject* parentObject = MakeGameObject("Parent", Vector3f(0, 10, 0));
    Rigidbody* child = MakeBody("Child", Vector3f(0, 12, 0), parentObject);
    Rigidbody* parent = AddBody(*parentObject);
    child->SetUseGravity(false);
    child->SetVelocity(Vector3f(1, 0, 0));
    parent->SetVelocity(Vector3f(0, -5, 0));
    for (int i = 0; i < 3; ++i)
    {
        RunStep();
        // Written first, the child would be carried along by its parent's move.
        EXPECT_TRUE(Near(WorldPosition(*child), child->GetPosition(), 1e-4f));
        EXPECT_TRUE(Near(WorldPosition(*parent), parent->GetPosition(), 1e-4f));
    }
    // Three steps of 0.02 at speed 1 take the child to about 0.06, so the comparisons above were
    // made on a body that really moved sideways.
    EXPECT_GT(WorldPosition(*child).x, 0.05f);
}

TEST_F(PhysicsTest, SleepingBodiesAreNotWrittenBack)
{
    Rigidbody* body = MakeBody("Body", Vector3f(0, 3, 0));
    body->Sleep();
    // The transform is moved without telling the body, so the two disagree on purpose. A
    // write-back would pull the transform from (9, 9, 9) to the body's (0, 3, 0).
    body->GetGameObject()->GetTransform()->SetWorldPositionAndRotationNoNotify(Vector3f(9, 9, 9), Quaternionf::identity());
    RunStep();
    EXPECT_TRUE(Near(WorldPosition(*body), Vector3f(9, 9, 9)));
    EXPECT_TRUE(Near(body->GetPosition(), Vector3f(0, 3, 0)));
}

TEST_F(PhysicsTest, HierarchiesOf63LevelsOrMoreShareTheLastOrderingListWithAnError)
{
    LogRecorder log;
    Ormel::GameObject* parent = nullptr;
    std::vector<Ormel::GameObject*> chain;
    // Makes 64 nested objects, so chain[i] lies at depth i and chain[63] is the first one too deep
    // for a list of its own.
    for (int depth = 0; depth <= 63; ++depth)
    {
        parent = MakeGameObject("Link", Vector3f(), parent);
        chain.push_back(parent);
    }
    AddBody(*chain[62]);
    EXPECT_EQ(log.CountContaining("Too deep hierarchy"), 0);
    // The message is counted as at least one because adding a body may place it in the ordering
    // lists more than once. The loop below calls the placement directly to get exact counts.
    Rigidbody* deepest = AddBody(*chain[63]);
    EXPECT_GE(log.CountContaining("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange"),
              1)
        << log.Texts();
    EXPECT_TRUE(deepest->GetOrderingLink().IsLinked());
    // Each placement at depth 63 or more says so once.
    const int depths[][2] = {{0, 0}, {62, 0}, {63, 1}, {200, 1}};
    for (const auto& d : depths)
    {
        log.Clear();
        m_Manager->SetRigidbodyDepth(d[0], deepest->GetOrderingLink());
        EXPECT_EQ(log.Count(), (size_t)d[1]) << d[0];
        EXPECT_TRUE(deepest->GetOrderingLink().IsLinked());
    }
    // The complaint belongs to the placement, so a step with the body already in the last list
    // must log nothing.
    log.Clear();
    RunStep();
    EXPECT_TRUE(log.Empty());
    EXPECT_TRUE(Near(WorldPosition(*deepest), deepest->GetPosition(), 1e-4f));
}

TEST_F(PhysicsTest, TheVelocityMessageReachesOnlyGameObjectsThatAskForIt)
{
    // The flag is static, shared by both listeners, so it has to be set before each component is
    // made. The first object must still support the message after the flag is cleared for the
    // second.
    VelocityListener::wantsVelocity = true;
    Rigidbody* asking = MakeBody("Asking", Vector3f());
    auto* listener = static_cast<VelocityListener*>(CreateAndAddComponent(*asking->GetGameObject(), kClassNavMeshObstacle, nullptr));
    VelocityListener::wantsVelocity = false;
    Rigidbody* quiet = MakeBody("Quiet", Vector3f(5, 0, 0));
    auto* deaf = static_cast<VelocityListener*>(CreateAndAddComponent(*quiet->GetGameObject(), kClassNavMeshObstacle, nullptr));
    ASSERT_NE(listener, nullptr);
    ASSERT_NE(deaf, nullptr);
    EXPECT_TRUE(asking->GetGameObject()->GetSupportedMessages() & 32);
    EXPECT_FALSE(quiet->GetGameObject()->GetSupportedMessages() & 32);

    RunStep();
    ASSERT_EQ(listener->velocities.size(), 1u);
    // One step of gravity from rest: -9.81 * 0.02 = -0.1962. The message thus carries the velocity
    // after the step, and the size check above shows that it came once.
    EXPECT_NEAR(listener->velocities[0].y, -0.1962f, 1e-6f);
    EXPECT_TRUE(deaf->velocities.empty());
}

TEST_F(PhysicsTest, CollidersDoNotHearTheWriteBackOrTheInterpolation)
{
    Rigidbody* body = MakeBody("Body", Vector3f(0, 3, 0));
    auto* wheel = static_cast<WheelCollider*>(CreateAndAddComponent(*body->GetGameObject(), kClassWheelCollider, nullptr));
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(wheel->GetShape(), nullptr);
    const dynamic_array<ClassID>& colliders = m_Manager->GetColliderClasses();
    EXPECT_NE(std::find(colliders.begin(), colliders.end(), kClassWheelCollider), colliders.end());
    // With interpolation on, the transform is moved both by the write-back and by the blend, so
    // the marker pose has to survive both.
    body->SetInterpolation(Rigidbody::kInterpolate);
    // A pose the wheel would put right again if it heard its transform move.
    physkit::Pose marker;
    marker.position = physkit::Vec3{0, 5, 0};
    wheel->GetShape()->SetLocalPose(marker);
    // Two steps are run because the first one arms the interpolation and the second has a start to
    // blend from.
    RunStep();
    RunStep();
    EXPECT_EQ(wheel->GetShape()->GetLocalPose().position.y, 5.0f);
    EXPECT_LT(WorldPosition(*body).y, 3.0f) << "the transform did move";

    body->GetGameObject()->GetTransform()->SetWorldPosition(Vector3f(0, 8, 0));
    EXPECT_EQ(wheel->GetShape()->GetLocalPose().position.y, 0.0f) << "other moves are heard";
    // The deafness must end with the step. If it stayed on, a later move by a script would leave
    // the wheel's shape at its old pose.
    EXPECT_TRUE(m_Manager->GetColliderTransformMessages());
    EXPECT_TRUE(GetMessageRegistry()->HasMessageCallback(kClassRigidbody, kTransformChanged.messageID));
}

TEST_F(PhysicsTest, TheZeroTimeStepSimulatesNoTimeAndRunsNoWriteBack)
{
    Rigidbody* body = MakeBody("Body", Vector3f(0, 3, 0));
    m_Time->SetTimeScale(0.0f);
    physkit::ClearKitRecord();
    physkit::SetKitRecording(true);
    // With the time scale at 0 the frame runs no fixed step, yet the kit is still stepped once
    // with zero time. Recording is on around this one call so that the list below holds nothing
    // else.
    EXPECT_EQ(RunFrame(0.0), 0);
    physkit::SetKitRecording(false);
    std::vector<std::string> calls;
    for (const physkit::KitRecord::StepCall& call : physkit::GetKitRecord().stepCalls)
        calls.push_back(call.call + " " + std::to_string(call.value));
    EXPECT_EQ(calls, (std::vector<std::string>{"simulate 0.000000", "flushCaches 0.000000", "flushStream 0.000000",
                                               "fetch 1.000000"}));
    // Gravity over zero time adds no speed, although the body is free to fall.
    EXPECT_EQ(body->GetVelocity().y, 0.0f);
    m_Time->SetTimeScale(1.0f);
    physkit::ClearKitRecord();
}

TEST_F(PhysicsTest, InterpolationBlendsFromTheStepsStartAndExtrapolationRunsAhead)
{
    Rigidbody* interpolating = MakeBody("Interpolating", Vector3f(0, 10, 0));
    Rigidbody* extrapolating = MakeBody("Extrapolating", Vector3f(5, 10, 0));
    for (Rigidbody* body : {interpolating, extrapolating})
    {
        body->SetUseGravity(false);
        // Constant velocity without gravity makes the expected places simple: 0.02 along x for
        // each step, 0.01 for half of one.
        body->SetVelocity(Vector3f(1, 0, 0));
        body->SetAngularVelocity(Vector3f(0, 2, 0));
    }
    interpolating->SetInterpolation(Rigidbody::kInterpolate);
    extrapolating->SetInterpolation(Rigidbody::kExtrapolate);
    RunStep();
    RunStep();

    // Right after a step: the interpolating body shows the step's start, the other the actor.
    EXPECT_NEAR(WorldPosition(*interpolating).x, interpolating->GetPosition().x - 0.02f, 1e-5f);
    EXPECT_TRUE(Near(WorldPosition(*extrapolating), extrapolating->GetPosition(), 1e-5f));

    // Half a step on, no fixed step: half way, and half a step ahead.
    double fixedTime = m_Time->GetFixedTime();
    // The ratio is 0.01 / 0.02 = 0.5, so the interpolating body is 0.01 behind its actor and the
    // extrapolating one 0.01 ahead.
    EXPECT_EQ(RunFrame(fixedTime + 0.01), 0);
    EXPECT_NEAR(WorldPosition(*interpolating).x, interpolating->GetPosition().x - 0.01f, 1e-5f);
    EXPECT_NEAR(WorldPosition(*extrapolating).x, extrapolating->GetPosition().x + 0.01f, 1e-5f);
    Quaternionf turned = extrapolating->GetGameObject()->GetTransform()->GetWorldRotation();
    // The absolute value is taken because a quaternion and its negative are the same rotation. The
    // cap at 1 keeps rounding from handing acos a value it would turn into NaN. At 2 radians a
    // second, 0.01 seconds give 0.02 radians.
    float expectedAngle = std::acos(std::min(1.0f, std::fabs(Dot(turned, extrapolating->GetRotation())))) * 2.0f;
    EXPECT_NEAR(expectedAngle, 2.0f * 0.01f, 1e-3f) << "turned on by the angular velocity";

    // Past a whole step (no step ran): the ratio stops at 1, extrapolation does not stop.
    m_Time->SetTime(fixedTime + 0.05);
    // Called directly, since running a frame this far ahead would run fixed steps first. The ratio
    // would be 0.05 / 0.02 = 2.5 and is held at 1.
    GetPhysicsModule()->InterpolateBodies();
    EXPECT_NEAR(WorldPosition(*interpolating).x, interpolating->GetPosition().x, 1e-5f);
    EXPECT_NEAR(WorldPosition(*extrapolating).x, extrapolating->GetPosition().x + 0.05f, 1e-5f);
    // Before the fixed time: the ratio stops at 0.
    m_Time->SetTime(fixedTime - 0.05);
    GetPhysicsModule()->InterpolateBodies();
    EXPECT_NEAR(WorldPosition(*interpolating).x, interpolating->GetPosition().x - 0.02f, 1e-5f);
}

TEST_F(PhysicsTest, ABodySetToInterpolateMidFrameIsNotMovedThatFrame)
{
    Rigidbody* body = MakeBody("Body", Vector3f(0, 10, 0));
    RunStep();
    RunStep();
    Vector3f writtenBack = WorldPosition(*body);
    body->SetInterpolation(Rigidbody::kInterpolate);
    ASSERT_NE(body->GetInterpolationNode(), nullptr);
    // A new node starts out marked as teleported: no step has recorded a start for it yet, so
    // there is nothing to blend from.
    EXPECT_NE(body->GetInterpolationNode()->teleported, 0);
    RunFrame(m_Time->GetFixedTime() + 0.01);
    EXPECT_TRUE(Near(WorldPosition(*body), writtenBack));
    // The next step arms it.
    RunStep();
    EXPECT_EQ(body->GetInterpolationNode()->teleported, 0);
    // The body is falling, so lagging behind the actor means being higher.
    EXPECT_GT(WorldPosition(*body).y, body->GetPosition().y) << "blended, so behind the actor";

    // Teleporting skips the frame's interpolation again.
    body->SetPosition(Vector3f(0, 20, 0));
    // Without the mark, the next blend would draw the body somewhere between its old place and y =
    // 20.
    EXPECT_NE(body->GetInterpolationNode()->teleported, 0);
    body->SetInterpolation(Rigidbody::kNoInterpolation);
    EXPECT_EQ(body->GetInterpolationNode(), nullptr);
}
