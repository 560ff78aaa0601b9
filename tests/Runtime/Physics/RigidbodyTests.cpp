// Rigid bodies: the actor they hand the kit, falling, waiting in the inactive scene,
// constraints, kinematic bodies and forces (values the kit cannot take refused).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Physics/PhysicsTestSupport.h"

namespace
{
// The tests set values through the Rigidbody component and compare what it reports with what the
// kit actor, or the kit's own recording of calls, holds. RunStep advances one fixed step of 0.02 s
// and writes poses back to the transforms, so positions are checked after it, while velocity
// changes and impulses show at once. The helper reads the freeze flags from the actor itself,
// which lets a test notice when the component's stored constraints and the actor disagree; flags 4
// and 16, for instance, come back as 20.
int32_t KitFreezeFlags(const Rigidbody& body)
{
    int32_t bits = 0;
    // Doubling from 2 to 64 visits the six freeze bits. Bits 1 and 128 lie outside that range and
    // are not read.
    for (int32_t flag = 2; flag <= 64; flag <<= 1)
        if (body.GetActor()->ReadBodyFlag((uint32_t)flag))
            bits |= flag;
    return bits;
}
} // namespace

TEST_F(PhysicsTest, ANewBodyHasMass1NoDragAngularDrag005AndGravity)
{
    // The record is emptied and recording covers MakeBody alone, so the single creation found
    // below must be this body's.
    physkit::ClearKitRecord();
    physkit::SetKitRecording(true);
    Rigidbody* body = MakeBody("Body", Vector3f(1, 2, 3));
    physkit::SetKitRecording(false);
    EXPECT_EQ(body->GetMass(), 1.0f);
    EXPECT_EQ(body->GetDrag(), 0.0f);
    EXPECT_FLOAT_EQ(body->GetAngularDrag(), 0.05f);
    EXPECT_TRUE(body->GetUseGravity());
    EXPECT_FALSE(body->GetIsKinematic());
    EXPECT_EQ(body->GetConstraints(), 0);
    EXPECT_EQ(body->GetInterpolation(), 0);

    ASSERT_EQ(physkit::GetKitRecord().actorsCreated.size(), 1u);
    const physkit::KitRecord::ActorCreation& created = physkit::GetKitRecord().actorsCreated[0];
    EXPECT_EQ(created.scene, GetDynamicsScene());
    // The actor points back to its component through userData.
    EXPECT_EQ(created.desc.userData, body);
    // The mass is handed over as a value of its own; the density stays 0.
    EXPECT_EQ(created.desc.density, 0.0f);
    EXPECT_EQ(created.body.mass, 1.0f);
    EXPECT_EQ(created.body.wakeUpCounter, 0.4f);
    EXPECT_EQ(created.body.massSpaceInertia.x, 1.0f);
    EXPECT_EQ(created.body.maxAngularVelocity, -1.0f);
    EXPECT_EQ(created.body.flags, (uint32_t)physkit::kBodyFlagsDefault);
    EXPECT_FLOAT_EQ(created.body.angularDamping, 0.05f);
    EXPECT_EQ(created.body.solverIterationCount, 6u);
    // The pose is not part of creation; the transform's follows.
    EXPECT_EQ(created.desc.globalPose.position.y, 0.0f);
    EXPECT_TRUE(Near(body->GetPosition(), Vector3f(1, 2, 3)));
    physkit::ClearKitRecord();
}

TEST_F(PhysicsTest, ABodyDroppedFromRestFallsOneFixedStepInOneKitStep)
{
    Rigidbody* body = MakeBody("Body", Vector3f(0, 10, 0));
    physkit::ClearKitRecord();
    physkit::SetKitRecording(true);
    ASSERT_EQ(RunStep(), 1);
    physkit::SetKitRecording(false);
    // Gravity adds -9.81 * 0.02 = -0.1962 to the velocity. The body then moves with that new
    // velocity, not the old one of 0, so it drops 0.1962 * 0.02 = 0.003924 in this first step.
    EXPECT_NEAR(body->GetVelocity().y, -0.1962f, 1e-6f);
    EXPECT_NEAR(WorldPosition(*body).y, 10.0f - 0.1962f * 0.02f, 1e-5f) << "written back";

    // The inactive scene's caches, then one simulate of the fixed step, flush and fetch.
    std::vector<std::string> calls;
    for (const physkit::KitRecord::StepCall& call : physkit::GetKitRecord().stepCalls)
    {
        calls.push_back(call.call);
        // Of the recorded calls, flushCaches goes to the inactive scene and the others to the
        // dynamics scene.
        EXPECT_EQ(call.scene, call.call == "flushCaches" ? GetInactiveScene() : GetDynamicsScene());
        if (call.call == "simulate")
        {
            EXPECT_FLOAT_EQ(call.value, 0.02f);
        }
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"flushCaches", "simulate", "flushStream", "fetch"}));
    physkit::ClearKitRecord();
}

TEST_F(PhysicsTest, ADeactivatedBodyWaitsInTheInactiveSceneAndKeepsItsVelocity)
{
    Rigidbody* body = MakeBody("Kart", Vector3f(0, 10, 0));
    body->SetUseGravity(false);
    body->SetVelocity(Vector3f(3, 0, 0));
    body->GetGameObject()->Deactivate(kNormalDeactivate);
    // Deactivation does not drop the actor: it lives on in the other scene, so the body can still
    // be read and keeps its state.
    ASSERT_NE(body->GetActor(), nullptr);
    EXPECT_FALSE(body->IsInMainScene());
    EXPECT_EQ(&body->GetActor()->GetScene(), GetInactiveScene());
    RunStep();
    EXPECT_EQ(WorldPosition(*body).x, 0.0f) << "the inactive scene is never simulated";

    body->GetGameObject()->Activate();
    EXPECT_TRUE(body->IsInMainScene());
    EXPECT_EQ(&body->GetActor()->GetScene(), GetDynamicsScene());
    EXPECT_FLOAT_EQ(body->GetVelocity().x, 3.0f);
    EXPECT_FALSE(body->GetUseGravity());
    RunStep();
    // One step at speed 3 gives 3 * 0.02 = 0.06. The step spent inactive is not caught up on,
    // which would have given 0.12.
    EXPECT_NEAR(WorldPosition(*body).x, 0.06f, 1e-5f);
}

TEST_F(PhysicsTest, ReleasingAFreezeWakesTheBodyAndAddingOneDoesNot)
{
    Rigidbody* body = MakeBody("Body", Vector3f());
    body->SetConstraints(8);
    body->Sleep();
    ASSERT_TRUE(body->IsSleeping());
    // Going from 8 to 10 releases no bit, so the body is left asleep.
    body->SetConstraints(8 | 2);
    EXPECT_TRUE(body->IsSleeping()) << "0 -> more freezes";
    body->SetConstraints(0);
    EXPECT_FALSE(body->IsSleeping()) << "8 -> 0";
    // Releasing the freeze woke the body, so it has to be put to sleep again before the next
    // change, which just adds a bit.
    body->Sleep();
    body->SetConstraints(8);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_EQ(KitFreezeFlags(*body), 8);
    // Of 1 + 128 + 16 = 145 just 16 lies among the freeze bits from 2 to 64; the rest is dropped
    // before it is stored.
    body->SetConstraints(1 | 128 | 16);
    EXPECT_EQ(body->GetConstraints(), 16) << "only the freeze bits are kept";
}

TEST_F(PhysicsTest, UnfreezingRotationKeepsAPositionFreeze)
{
    Rigidbody* body = MakeBody("Body", Vector3f());
    body->SetConstraints(4);
    // Freezing rotation adds 16, 32 and 64 to the 4 already there, and unfreezing takes exactly
    // those three away again.
    body->SetFreezeRotation(true);
    EXPECT_EQ(KitFreezeFlags(*body), 4 | 16 | 32 | 64);
    body->SetFreezeRotation(false);
    EXPECT_EQ(KitFreezeFlags(*body), 4);
    EXPECT_EQ(body->GetConstraints(), 4);
    RunStep();
    EXPECT_EQ(WorldPosition(*body).y, 0.0f) << "y stays frozen under gravity";
}

TEST_F(PhysicsTest, ForcesOnAKinematicBodyDoNothing)
{
    LogRecorder log;
    Rigidbody* body = MakeBody("Body", Vector3f());
    body->SetIsKinematic(true);
    body->AddForce(Vector3f(0, 100, 0), 1);
    body->AddRelativeForce(Vector3f(0, 100, 0), 2);
    body->AddTorque(Vector3f(0, 100, 0), 1);
    body->AddRelativeTorque(Vector3f(0, 100, 0), 1);
    body->AddExplosionForce(100, Vector3f(0, -1, 0), 0, 0, 1);
    RunStep();
    // The forces are ignored silently: being kinematic is no reason to log.
    EXPECT_TRUE(log.Empty()) << log.Texts();
    EXPECT_EQ(body->GetVelocity().y, 0.0f);
    EXPECT_EQ(WorldPosition(*body).y, 0.0f);

    body->SetIsKinematic(false);
    body->AddForce(Vector3f(0, 100, 0), 2);
    // Mode 2 is a direct change of velocity, so 100 shows without a step. Exactly 100 also means
    // that the forces given while the body was kinematic were not stored up.
    EXPECT_NEAR(body->GetVelocity().y, 100.0f, 1e-4f);
}

TEST_F(PhysicsTest, MotionThatIsNotFiniteOrAbsurdlyLargeIsRefusedAtTheSetter)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    Rigidbody* body = MakeBody("Kart", Vector3f());
    // Without gravity a refused motion must leave the velocity at exactly 0, even after a step.
    body->SetUseGravity(false);
    struct Case
    {
        const char* what;
        std::function<void()> set;
    };
    // The last argument of the force calls is the mode: 0 for a force, 1 for an impulse, 2 for a
    // velocity change. With a mass of 1 an impulse of 1e8 would mean 1e8 * 0.02 = 2e6 units in a
    // step. A force of 1e9 acting for 0.02 s gives a speed of 2e7 and so 4e5 units.
    const Case cases[] = {
        {"impulse 3e38", [&] { body->AddForce(Vector3f(3e38f, 0, 0), 1); }},
        {"force NaN", [&] { body->AddForce(Vector3f(0, nan, 0), 0); }},
        {"relative force infinite", [&] { body->AddRelativeForce(Vector3f(0, 0, infinity), 2); }},
        {"torque 1e20", [&] { body->AddTorque(Vector3f(1e20f, 0, 0), 1); }},
        {"relative torque NaN", [&] { body->AddRelativeTorque(Vector3f(nan, 0, 0), 1); }},
        {"velocity infinite", [&] { body->SetVelocity(Vector3f(-infinity, 0, 0)); }},
        {"angular velocity NaN", [&] { body->SetAngularVelocity(Vector3f(0, nan, 0)); }},
        {"explosion force 1e30", [&] { body->AddExplosionForce(1e30f, Vector3f(0, -1, 0), 0, 0, 1); }},
        {"explosion at NaN", [&] { body->AddExplosionForce(10.0f, Vector3f(nan, 0, 0), 5, 0, 1); }},
        // Finite and below 1e10, but a step would carry the body farther than the kit keeps
        // simulating: it froze in place while it reported the velocity.
        {"impulse 1e8", [&] { body->AddForce(Vector3f(1e8f, 0, 0), 1); }},
        {"relative velocity change 1e8", [&] { body->AddRelativeForce(Vector3f(0, 0, -1e8f), 2); }},
        {"force 1e9", [&] { body->AddForce(Vector3f(0, 1e9f, 0), 0); }},
        {"velocity 1e8", [&] { body->SetVelocity(Vector3f(0, 0, 1e8f)); }},
        {"explosion force 1e8", [&] { body->AddExplosionForce(1e8f, Vector3f(0, -1, 0), 0, 0, 1); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh recorder for each case keeps the count of one message from mixing with earlier
        // cases.
        LogRecorder log;
        c.set();
        EXPECT_EQ(log.CountContaining("Rigidbody of 'Kart'"), 1) << log.Texts();
        // An empty log gives 0 here, so a missing message fails the comparison instead of indexing
        // out of range.
        EXPECT_EQ(log.GetMessages().empty() ? 0 : log.GetMessages()[0].instanceID, body->GetInstanceID());
        // A force in mode 0 acts during the step, so this shows that nothing was left waiting in
        // the kit.
        RunStep();
        EXPECT_EQ(body->GetVelocity().x, 0.0f);
        EXPECT_EQ(body->GetVelocity().y, 0.0f);
        EXPECT_EQ(body->GetVelocity().z, 0.0f);
        EXPECT_EQ(body->GetAngularVelocity().x, 0.0f);
        EXPECT_EQ(body->GetAngularVelocity().y, 0.0f);
    }

    // A large but sane impulse still moves the body, and the body keeps simulating.
    LogRecorder log;
    body->AddForce(Vector3f(1000, 0, 0), 1);
    RunStep();
    EXPECT_TRUE(log.Empty()) << log.Texts();
    EXPECT_NEAR(body->GetVelocity().x, 1000.0f, 1e-2f);
    // A speed of 1000 for 0.02 s is 20 units.
    EXPECT_NEAR(WorldPosition(*body).x, 20.0f, 1e-2f);

    // Speeds add up: a second impulse that alone would be kept is refused on top of a fast body.
    body->SetVelocity(Vector3f(4e6f, 0, 0));
    // The limit applies to the resulting speed. Alone, 2e6 would carry the body 4e4 units in a
    // step, and the 4e6 it already has makes 8e4, both accepted; together, 6e6 would make 1.2e5,
    // which is refused and leaves the old velocity.
    body->AddForce(Vector3f(2e6f, 0, 0), 1);
    EXPECT_EQ(log.CountContaining("it would move"), 1) << log.Texts();
    EXPECT_NEAR(body->GetVelocity().x, 4e6f, 1.0f);
}

TEST_F(PhysicsTest, AKinematicBodyMovedByItsTransformIsNotWrittenBackUntilItIsMoved)
{
    Rigidbody* body = MakeBody("Platform", Vector3f());
    body->SetIsKinematic(true);
    Transform* transform = body->GetGameObject()->GetTransform();
    transform->SetWorldPosition(Vector3f(0, 5, 0));
    EXPECT_TRUE(body->GetTransformDriven());
    // Only the write-back would move the transform: the actor is placed elsewhere.
    body->GetActor()->SetGlobalPosition(physkit::Vec3{7, 7, 7});
    RunStep();
    EXPECT_TRUE(Near(WorldPosition(*body), Vector3f(0, 5, 0)));

    // Giving a target takes the pose out of the transform's hands, so the same step now moves the
    // actor there and writes the result back.
    body->MovePosition(Vector3f(1, 5, 0));
    EXPECT_FALSE(body->GetTransformDriven());
    RunStep();
    EXPECT_TRUE(Near(WorldPosition(*body), Vector3f(1, 5, 0))) << "the actor reached its target and was written back";
}

TEST_F(PhysicsTest, AnExplosionOfRadius0AppliesItsFullForce)
{
    struct Case
    {
        float radius;
        float expectedSpeed;
    } cases[] = {{0.0f, 50.0f}, {20.0f, 25.0f}, {5.0f, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.radius);
        // A body of 2 kg, 10 units from the explosion; impulse mode.
        Rigidbody* body = MakeBody("Body", Vector3f(10, 0, 0));
        body->SetUseGravity(false);
        body->SetMass(2.0f);
        body->AddExplosionForce(100.0f, Vector3f(0, 0, 0), c.radius, 0.0f, 1);
        EXPECT_NEAR(body->GetVelocity().x, c.expectedSpeed, 1e-3f);
        EXPECT_NEAR(body->GetVelocity().y, 0.0f, 1e-4f);
        // Each case makes its own body at the same place, so the last one is removed first.
        DestroyObjectHighLevel(body->GetGameObject());
    }
}

TEST_F(PhysicsTest, ABodyWithOnlyTriggerShapesHasItsStoredMassAndUnitInertia)
{
    Rigidbody* body = MakeBody("Body", Vector3f());
    physkit::SphereShapeDesc trigger;
    trigger.radius = 2.0f;
    trigger.shapeFlags |= physkit::kShapeFlagTrigger;
    body->GetActor()->CreateShape(trigger);
    // The shape was created on the actor itself, and it is SetMass that brings the distribution up
    // to date. With nothing but a trigger there it keeps the centre at the origin and the inertia
    // at 1, whatever the trigger's size.
    body->SetMass(5.0f);
    EXPECT_EQ(body->GetActor()->GetMass(), 5.0f);
    EXPECT_TRUE(Near(body->GetCenterOfMass(), Vector3f(0, 0, 0)));
    EXPECT_EQ(body->GetActor()->GetMassSpaceInertiaTensor().y, 1.0f);

    // A solid shape makes the kit compute the distribution for the stored mass.
    physkit::BoxShapeDesc box;
    // These are half extents: the shape is a cube with sides of 1.
    box.dimensions = physkit::Vec3{0.5f, 0.5f, 0.5f};
    box.localPose.position = physkit::Vec3{0, 1, 0};
    body->GetActor()->CreateShape(box);
    body->SetMass(6.0f);
    EXPECT_EQ(body->GetActor()->GetMass(), 6.0f);
    EXPECT_TRUE(Near(body->GetCenterOfMass(), Vector3f(0, 1, 0)));
    // For a cube with sides of 1 the inertia is m * (1 + 1) / 12, so a mass of 6 gives 1.
    EXPECT_FLOAT_EQ(body->GetActor()->GetMassSpaceInertiaTensor().y, 6.0f / 6.0f);

    // An explicit centre turns the automatic distribution off.
    body->SetCenterOfMass(Vector3f(0, 2, 0));
    // Setting the mass again would move the centre back to the box at (0, 1, 0) if the
    // distribution were still automatic.
    body->SetMass(1.0f);
    EXPECT_TRUE(Near(body->GetCenterOfMass(), Vector3f(0, 2, 0)));
}

TEST_F(PhysicsTest, RootMotionMovesKinematicBodiesAndSetsTheVelocityOfOthers)
{
    // A step is run first so that the frame has a delta of 0.02 s, which the root motion further
    // down is divided by.
    RunStep();
    Rigidbody* kinematic = MakeBody("Kinematic", Vector3f(0, 1, 0));
    kinematic->SetIsKinematic(true);
    AnimatorMoveRecord step{Vector3f(1, 0, 0), Quaternionf(0, 0.70710677f, 0, 0.70710677f), 1.0f, false};
    MessageData data;
    // The message carries the record's address, so the receiver's didApply mark shows up in the
    // local variable.
    data.SetData(&step, kMessageParameterAnimatorMove);
    kinematic->GetGameObject()->SendMessageAny(kAnimatorMoveBuiltin, data);
    EXPECT_TRUE(step.didApply);
    // The move shows without a step: (0, 1, 0) plus (1, 0, 0).
    EXPECT_TRUE(Near(kinematic->GetPosition(), Vector3f(1, 1, 0)));

    // Others take the motion as a velocity over the frame's delta (0.02 s); a gravity
    // weight of 1 keeps the vertical speed they have.
    Rigidbody* body = MakeBody("Body", Vector3f(0, 5, 0));
    body->SetUseGravity(false);
    body->SetVelocity(Vector3f(0, -3, 0));
    // Divided by 0.02 the motion is (5, 10, 0). With a gravity weight of 1 its vertical 10 gives
    // way to the body's own -3.
    AnimatorMoveRecord walk{Vector3f(0.1f, 0.2f, 0), Quaternionf::identity(), 1.0f, false};
    data.SetData(&walk, kMessageParameterAnimatorMove);
    body->GetGameObject()->SendMessageAny(kAnimatorMoveBuiltin, data);
    EXPECT_TRUE(walk.didApply);
    EXPECT_TRUE(Near(body->GetVelocity(), Vector3f(5, -3, 0), 1e-3f));
    // Motion another receiver applied is left alone.
    walk.deltaPosition = Vector3f(9, 9, 9);
    body->GetGameObject()->SendMessageAny(kAnimatorMoveBuiltin, data);
    EXPECT_TRUE(Near(body->GetVelocity(), Vector3f(5, -3, 0), 1e-3f));
}
