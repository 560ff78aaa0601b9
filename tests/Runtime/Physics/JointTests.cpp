// The joint base and the hinge on the kit: the frames both sides get, the connected anchor
// found from the poses, break limits, kit joints kept, replaced and made on activation, the
// consistency check; the hinge's limits, motor, spring and switches as the kit receives them;
// a limited hinge in the simulation and a weak one breaking; kit joints released with their
// bodies' actors; the stored form.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/FixedJoint.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/TerrainCollider.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Physics/JointStoredForms.h"
#include "tests/Runtime/Physics/JointTestSupport.h"
#include "tests/Runtime/Physics/PhysicsTestSupport.h"

namespace
{
// Angles go into the stored form in degrees and come out of the kit in radians, so expected values
// are built from this constant and compared with a small tolerance.
const float kPi = 3.14159265f;
// Matched as part of a logged message and counted: one is expected for each limit angle outside
// the range, so a hinge with both ends outside logs two.
const char* const kOutOfBounds =
    "Joint limits for hinge joint out of bounds. Limits need to be between -360 and 360 degrees.";

// The turn of a transform about the world's z axis, from a rotation about z alone.
float TurnAboutZ(Transform& transform)
{
    Quaternionf q = transform.GetWorldRotation();
    // A turn t about z alone has z = sin(t/2) and w = cos(t/2), so atan2 gives half the turn. At
    // -30 degrees z is about -0.2588 and w about 0.9659, which gives -0.5236 radians. With an x or
    // y part in the rotation the result would no longer be the turn.
    return 2.0f * std::atan2(q.z, q.w);
}
} // namespace

// Hinges come to a test in two ways: AddHinge goes through the reset that adding a component does,
// LoadHinge through stored bytes with chosen values. Checks then mostly read the live kit joint
// back with KitDesc, so they compare what the kit received and not only what the component
// remembers.
class JointTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        // The list of heard messages is static and outlives a test, so it is emptied here;
        // otherwise messages from an earlier test would turn up in this one's summary.
        PhysicsListener::Heard().clear();
    }
    // A hinge added at run time on a new game object with a Rigidbody at the position.
    Ormel::HingeJoint* AddHinge(const char* name, const Vector3f& position)
    {
        Ormel::GameObject* gameObject = MakeGameObject(name, position);
        // The body has to be there before the hinge: a joint on a game object without a Rigidbody
        // makes no kit joint.
        AddBody(*gameObject);
        return static_cast<Ormel::HingeJoint*>(CreateAndAddComponent(*gameObject, kClassHingeJoint, nullptr));
    }
    // A hinge read from its stored form onto a new game object with a Rigidbody.
    Ormel::HingeJoint* LoadHinge(const char* name, const Vector3f& position, const StoredHingeValues& values)
    {
        Ormel::GameObject* gameObject = MakeGameObject(name, position);
        AddBody(*gameObject);
        // The game object reference in the stored bytes is 0; once loaded, the hinge refers to the
        // game object it was put on. The round trip test leaves that reference out of its
        // comparison for this reason.
        return Load<Ormel::HingeJoint>(*gameObject, StoredHingeJoint(0, values));
    }
    // Reads the kit joint's present state into a new description at each call, so a description
    // taken before a setter does not show its effect. Without a kit joint it records a failure and
    // returns the default description, so the caller goes on to fail its own comparisons instead
    // of following a null pointer.
    static physkit::RevoluteJointDesc KitDesc(const Ormel::Joint& joint)
    {
        physkit::RevoluteJointDesc desc;
        EXPECT_NE(joint.GetKitJoint(), nullptr);
        if (joint.GetKitJoint() != nullptr)
        {
            EXPECT_TRUE(joint.GetKitJoint()->SaveToDesc(desc));
        }
        return desc;
    }
    // The joint's own side is the Rigidbody on its game object, whose actor is expected in
    // actor[0]; the connected body is the other side, actor[1].
    static Rigidbody* BodyOf(Ormel::Joint& joint) { return joint.GetGameObject()->QueryComponent<Rigidbody>(); }
};

// ---- Frames ------------------------------------------------------------------------------------------

TEST_F(JointTest, FramesFromTheAnchorAndAxisWithAZeroAxisActingAsX)
{
    // In the last case the axis (0, 0, 2) is shortened to (0, 0, 1), and its cross product with
    // the anchor (1, 0, 0) is the normal (0, 1, 0). With the anchor at the origin that product is
    // zero, so the normal has to come from the axis alone, and for x it is y.
    struct Case
    {
        const char* name;
        Vector3f axis;
        Vector3f anchor;
        Vector3f localAxis;
        Vector3f localNormal;
    } cases[] = {
        {"x axis at the origin", Vector3f(1, 0, 0), Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
        {"zero axis", Vector3f(0, 0, 0), Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
        {"below the threshold", Vector3f(0.001f, 0, 0), Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
        // The normal is the axis across the anchor.
        {"z axis, anchor along x", Vector3f(0, 0, 2), Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 1, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StoredHingeValues values;
        values.axis = c.axis;
        values.anchor = c.anchor;
        Ormel::HingeJoint* hinge = LoadHinge(c.name, Vector3f(1, 2, 3), values);
        physkit::RevoluteJointDesc desc = KitDesc(*hinge);
        // Index 0 is the joint's own side, index 1 the connected side. The body has no rotation,
        // so both sides expect the same directions.
        EXPECT_TRUE(Near(desc.localAxis[0], c.localAxis));
        EXPECT_TRUE(Near(desc.localNormal[0], c.localNormal));
        EXPECT_TRUE(Near(desc.localAnchor[0], c.anchor));
        // Against the world: the same directions, the anchor where it is in the world.
        EXPECT_TRUE(Near(desc.localAxis[1], c.localAxis));
        EXPECT_TRUE(Near(desc.localNormal[1], c.localNormal));
        // With no turn or scale the world anchor is the position plus the anchor: (1, 2, 3) + (1,
        // 0, 0) = (2, 2, 3) in the last case.
        EXPECT_TRUE(Near(desc.localAnchor[1], Vector3f(1, 2, 3) + c.anchor));
        EXPECT_EQ(desc.actor[0], BodyOf(*hinge)->GetActor());
        // A null second actor is how the kit is told that the joint is held by the world.
        EXPECT_EQ(desc.actor[1], nullptr);
        // The kit joint carries a pointer to its component, so the component must not go away
        // while the kit joint lives on.
        EXPECT_EQ(desc.userData, hinge);
        // Infinite break limits reach the kit as the largest finite float.
        EXPECT_EQ(desc.maxForce, 3.4028235e38f);
        EXPECT_EQ(desc.maxTorque, 3.4028235e38f);
        // Only the collision bit is looked at; the other joint flags may have any value here.
        EXPECT_EQ(desc.jointFlags & physkit::kJointCollisionEnabled, 0u);
    }
}

TEST_F(JointTest, AnAutomaticConnectedAnchorIsTheAnchorsWorldPositionAtEveryComputation)
{
    Ormel::HingeJoint* hinge = AddHinge("Door", Vector3f(1, 2, 3));
    hinge->SetAnchor(Vector3f(0, 1, 0));
    // Made on adding, with the anchor of the reset; the anchor set since reaches the kit's own
    // side and the connected side follows it into the world.
    EXPECT_TRUE(Near(hinge->GetConnectedAnchor(), Vector3f(1, 3, 3)));
    EXPECT_TRUE(Near(KitDesc(*hinge).localAnchor[1], Vector3f(1, 3, 3)));

    hinge->GetGameObject()->GetTransform()->SetWorldPosition(Vector3f(5, 0, 0));
    // A setter follows the move because the connected anchor is worked out when the frames are
    // computed. From the new position it is (5, 0, 0) + (0, 1, 0) = (5, 1, 0), although only the
    // axis was set.
    hinge->SetAxis(Vector3f(0, 1, 0));
    EXPECT_TRUE(Near(hinge->GetConnectedAnchor(), Vector3f(5, 1, 0))) << "even for the axes alone";

    // Given by hand, it stays.
    hinge->SetAutoConfigureConnectedAnchor(false);
    // The automatic mode goes off first. While it is on, the next computation takes the anchor
    // from the poses and would write over (7, 7, 7).
    hinge->SetConnectedAnchor(Vector3f(7, 7, 7));
    hinge->GetGameObject()->GetTransform()->SetWorldPosition(Vector3f(0, 0, 0));
    // Both the body and its own anchor change here; in the automatic mode the connected anchor
    // would now be (0, 2, 0).
    hinge->SetAnchor(Vector3f(0, 2, 0));
    EXPECT_TRUE(Near(hinge->GetConnectedAnchor(), Vector3f(7, 7, 7)));
    EXPECT_TRUE(Near(KitDesc(*hinge).localAnchor[1], Vector3f(7, 7, 7)));

    // Towards a connected body it is in that body's space.
    Rigidbody* frame = MakeBody("Frame", Vector3f(10, 0, 0));
    hinge->SetAutoConfigureConnectedAnchor(true);
    // The door is at the origin with the anchor (0, 2, 0), and the frame stands unrotated at (10,
    // 0, 0). In the frame's space the anchor is (0, 2, 0) - (10, 0, 0) = (-10, 2, 0).
    hinge->SetConnectedBody(PPtr<Rigidbody>(frame));
    EXPECT_TRUE(Near(hinge->GetConnectedAnchor(), Vector3f(-10, 2, 0)));
    physkit::RevoluteJointDesc desc = KitDesc(*hinge);
    EXPECT_EQ(desc.actor[1], frame->GetActor());
    EXPECT_TRUE(Near(desc.localAnchor[1], Vector3f(-10, 2, 0)));
}

TEST_F(JointTest, AJointOnAnInactiveGameObjectHasNoKitJointAndActivationMakesOneFromTheCurrentPoses)
{
    Ormel::GameObject* gameObject = MakeGameObject("Door", Vector3f(0, 0, 0));
    // Deactivated before the body and the joint arrive, so that the load itself meets an inactive
    // game object.
    gameObject->SetActive(false);
    AddBody(*gameObject);
    StoredHingeValues values;
    values.anchor = Vector3f(0, 1, 0);
    auto* hinge = Load<Ormel::HingeJoint>(*gameObject, StoredHingeJoint(0, values));
    EXPECT_EQ(hinge->GetKitJoint(), nullptr);
    EXPECT_EQ(GetDynamicsScene()->GetJointCount(), 0);

    // Moved while inactive: a frame kept from the load would give (0, 1, 0), one computed on
    // activation gives (4, 1, 0).
    gameObject->GetTransform()->SetWorldPosition(Vector3f(4, 0, 0));
    gameObject->SetActive(true);
    ASSERT_NE(hinge->GetKitJoint(), nullptr);
    EXPECT_TRUE(Near(KitDesc(*hinge).localAnchor[1], Vector3f(4, 1, 0)));
    EXPECT_EQ(KitDesc(*hinge).actor[0], BodyOf(*hinge)->GetActor());

    // Deactivated, it lets the kit joint go; active again, it makes one anew from where the
    // body is now.
    gameObject->SetActive(false);
    EXPECT_EQ(hinge->GetKitJoint(), nullptr);
    // The count in the scene shows that the kit joint was really released, not just forgotten by
    // the component.
    EXPECT_EQ(GetDynamicsScene()->GetJointCount(), 0);
    gameObject->GetTransform()->SetWorldPosition(Vector3f(-2, 0, 0));
    gameObject->SetActive(true);
    EXPECT_TRUE(Near(KitDesc(*hinge).localAnchor[1], Vector3f(-2, 1, 0)));
}

TEST_F(JointTest, TheSameConnectedBodyKeepsASimulatingKitJointAndAnotherOrNoneReplacesIt)
{
    Rigidbody* first = MakeBody("First", Vector3f(2, 0, 0));
    Rigidbody* second = MakeBody("Second", Vector3f(-2, 0, 0));
    Ormel::HingeJoint* hinge = AddHinge("Door", Vector3f(0, 0, 0));
    hinge->SetConnectedBody(PPtr<Rigidbody>(first));
    // The pointer is kept to tell a kit joint left in place from one made anew with the same
    // values.
    physkit::Joint* kept = hinge->GetKitJoint();
    ASSERT_NE(kept, nullptr);

    hinge->SetConnectedBody(PPtr<Rigidbody>(first));
    EXPECT_EQ(hinge->GetKitJoint(), kept);
    // Keeping the kit joint is right only while it simulates, so its state is checked together
    // with its identity.
    EXPECT_EQ(kept->GetState(), physkit::kJointSimulating);
    EXPECT_EQ(KitDesc(*hinge).actor[1], first->GetActor());

    hinge->SetConnectedBody(PPtr<Rigidbody>(second));
    EXPECT_EQ(KitDesc(*hinge).actor[1], second->GetActor());
    // An empty reference joins the hinge to the world; it does not leave the hinge without a kit
    // joint.
    hinge->SetConnectedBody(PPtr<Rigidbody>());
    EXPECT_EQ(KitDesc(*hinge).actor[1], nullptr) << "attached to the world";
    EXPECT_EQ(GetDynamicsScene()->GetJointCount(), 1) << "each one replaced, none left behind";

    // A reference to something that is not a Rigidbody counts as none.
    BoxCollider* box = AddCollider<BoxCollider>(*MakeGameObject("Box", Vector3f(0, 5, 0)));
    // Built from an instance ID, the reference can name a box although its type says Rigidbody, so
    // the joint has to check what the ID leads to.
    hinge->SetConnectedBody(PPtr<Rigidbody>::FromInstanceID(box->GetInstanceID()));
    EXPECT_EQ(KitDesc(*hinge).actor[1], nullptr);
}

TEST_F(JointTest, AConnectionToTheJointsOwnBodyIsRefusedBySetterAndConsistencyCheck)
{
    Ormel::HingeJoint* hinge = AddHinge("Door", Vector3f(0, 0, 0));
    Rigidbody* other = MakeBody("Other", Vector3f(3, 0, 0));
    hinge->SetConnectedBody(PPtr<Rigidbody>(other));
    // The check runs first on a valid connection, to show that it clears nothing but a connection
    // to the joint's own body.
    hinge->CheckConsistency();
    EXPECT_EQ(hinge->GetConnectedBody().GetInstanceID(), other->GetInstanceID()) << "another body stays";
    {
        LogRecorder log;
        hinge->SetConnectedBody(PPtr<Rigidbody>(BodyOf(*hinge)));
        EXPECT_EQ(log.CountContaining("Cannot connect the joint on 'Door' to its own rigid body."), 1) << log.Texts();
        EXPECT_EQ(hinge->GetConnectedBody().GetInstanceID(), other->GetInstanceID()) << "the setter keeps the old one";
    }

    // A stored connection to the joint's own body is dropped by the check.
    Ormel::GameObject* latch = MakeGameObject("Latch", Vector3f(0, 2, 0));
    Rigidbody* latchBody = AddBody(*latch);
    StoredJointBase stored;
    // Stored values do not pass through the setter, so its refusal cannot catch this one; the
    // consistency check has to.
    stored.connectedBody = latchBody->GetInstanceID();
    // A fixed joint stands in for the hinge here, which shows the check at work on a second kind
    // of joint.
    auto* fixed = Load<Ormel::FixedJoint>(*latch, StoredFixedJoint(0, stored));
    fixed->CheckConsistency();
    EXPECT_EQ(fixed->GetConnectedBody().GetInstanceID(), 0);
}

// ---- The hinge ---------------------------------------------------------------------------------------

TEST_F(JointTest, HingeLimitsAreClampedToAFullTurnWithTheErrorAndOrderedLowEndFirst)
{
    // The four limits are min, max, min bounce and max bounce; a limit description holds value,
    // restitution and hardness. For {-400, 30} the low end is clamped to -360 degrees, which is -2
    // pi, with one error, while 30 becomes pi/6. For {90, -90} the ends change places without an
    // error, and the low end -pi/2 brings its bounce 0.75 along.
    struct Case
    {
        const char* name;
        float limits[4];
        int errors;
        physkit::JointLimitDesc low;
        physkit::JointLimitDesc high;
    } cases[] = {
        {"within", {-45, 30, 0.1f, 0.2f}, 0, {-kPi / 4, 0.1f, 0}, {kPi / 6, 0.2f, 0}},
        {"min below", {-400, 30, 0, 0}, 1, {-2 * kPi, 0, 0}, {0.5235988f, 0, 0}},
        {"both beyond", {-500, 500, 0, 0}, 2, {-2 * kPi, 0, 0}, {2 * kPi, 0, 0}},
        // Each angle keeps its own bounce when the ends change places.
        {"the wrong way round", {90, -90, 0.25f, 0.75f}, 0, {-kPi / 2, 0.75f, 0}, {kPi / 2, 0.25f, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StoredHingeValues values;
        values.useLimits = 1;
        std::copy(c.limits, c.limits + 4, values.limits);
        // The recorder has to be listening before the load, because the kit joint is made and the
        // errors are logged during it.
        LogRecorder log;
        Ormel::HingeJoint* hinge = LoadHinge(c.name, Vector3f(0, 0, 0), values);
        EXPECT_EQ(log.CountContaining(kOutOfBounds), c.errors) << log.Texts();
        for (const LoggedMessage& message : log.GetMessages())
        {
            // The mode is a set of bits, so only the error bit is tested.
            EXPECT_EQ(message.mode & kLogModeError, (uint32_t)kLogModeError);
            EXPECT_EQ(message.instanceID, 0);
        }
        physkit::RevoluteJointDesc desc = KitDesc(*hinge);
        EXPECT_NEAR(desc.limit.low.value, c.low.value, 1e-5f);
        // Bounces are passed on without conversion and can be compared exactly, unlike the angles.
        EXPECT_EQ(desc.limit.low.restitution, c.low.restitution);
        EXPECT_EQ(desc.limit.low.hardness, 0.0f);
        EXPECT_NEAR(desc.limit.high.value, c.high.value, 1e-5f);
        EXPECT_EQ(desc.limit.high.restitution, c.high.restitution);
        EXPECT_EQ(desc.flags, (uint32_t)physkit::kRevoluteLimitEnabled);
        // Clamping and ordering apply only to what the kit receives: a stored min of -400 still
        // reads -400, so saving the hinge again does not alter the user's value.
        EXPECT_EQ(hinge->GetLimits().min, c.limits[0]) << "the stored values stay";
    }
}

TEST_F(JointTest, HingeMotorSpringAndSwitchesReachTheKitInRadians)
{
    // The expected flags are written as plain numbers to fix each bit: limits 1, motor 2, spring
    // 4, and so 7 for all three.
    struct Case
    {
        const char* name;
        uint8_t useLimits, useMotor, useSpring;
        uint32_t flags;
    } cases[] = {
        {"free", 0, 0, 0, 0}, {"limits", 1, 0, 0, 1}, {"motor", 0, 1, 0, 2}, {"spring", 0, 0, 1, 4}, {"all", 1, 1, 1, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StoredHingeValues values;
        values.useLimits = c.useLimits;
        values.useMotor = c.useMotor;
        values.useSpring = c.useSpring;
        // The motor holds velocity and force, the spring holds strength, damper and target. The
        // angles are converted, 180 to pi and 90 to pi/2, while forces and strengths pass as they
        // are.
        values.motor[0] = 180.0f;
        values.motor[1] = 10.0f;
        values.freeSpin = 1;
        values.spring[0] = 3.0f;
        values.spring[1] = 0.5f;
        values.spring[2] = 90.0f;
        values.enableCollision = 1;
        values.breakForce = 25.0f;
        values.breakTorque = 50.0f;
        physkit::RevoluteJointDesc desc = KitDesc(*LoadHinge(c.name, Vector3f(0, 0, 0), values));
        EXPECT_EQ(desc.flags, c.flags);
        // The motor and spring values are expected in every case, even with the switches off:
        // "free" has flags 0 and still a target velocity of pi. A switch changes its flag and
        // nothing else.
        EXPECT_NEAR(desc.motor.velTarget, kPi, 1e-5f);
        EXPECT_EQ(desc.motor.maxForce, 10.0f);
        EXPECT_EQ(desc.motor.freeSpin, 1);
        EXPECT_EQ(desc.spring.spring, 3.0f);
        EXPECT_EQ(desc.spring.damper, 0.5f);
        EXPECT_NEAR(desc.spring.targetValue, kPi / 2, 1e-5f);
        EXPECT_EQ(desc.jointFlags & physkit::kJointCollisionEnabled, (uint32_t)physkit::kJointCollisionEnabled);
        EXPECT_EQ(desc.maxForce, 25.0f);
        EXPECT_EQ(desc.maxTorque, 50.0f);
        // The stored form has no field for projection, so these three values are the same whatever
        // the hinge holds.
        EXPECT_EQ(desc.projectionMode, physkit::kJointProjectNone);
        EXPECT_EQ(desc.projectionDistance, 1.0f);
        EXPECT_NEAR(desc.projectionAngle, 0.0872f, 1e-6f);
    }

    // The collision switch on a live joint: the same kit joint, the flag changed.
    Ormel::HingeJoint* hinge = AddHinge("Door", Vector3f(0, 0, 0));
    physkit::Joint* kit = hinge->GetKitJoint();
    hinge->SetEnableCollision(true);
    EXPECT_TRUE(hinge->GetEnableCollision());
    EXPECT_EQ(hinge->GetKitJoint(), kit);
    EXPECT_EQ(KitDesc(*hinge).jointFlags & physkit::kJointCollisionEnabled, (uint32_t)physkit::kJointCollisionEnabled);
}

TEST_F(JointTest, ALimitedHingeStopsAtItsLimitInTheSimulation)
{
    // A door one unit beside its hinge falls about the z axis until its low end, -30 degrees.
    StoredHingeValues values;
    // The anchor (-1, 0, 0) on a body at (1, 0, 0) puts the hinge at the world's origin, with the
    // door's centre one unit to the side, where gravity can turn it.
    values.anchor = Vector3f(-1, 0, 0);
    values.axis = Vector3f(0, 0, 1);
    values.useLimits = 1;
    values.limits[0] = -30.0f;
    values.limits[1] = 30.0f;
    Ormel::HingeJoint* hinge = LoadHinge("Door", Vector3f(1, 0, 0), values);
    Transform* transform = hinge->GetGameObject()->GetTransform();
    float lowest = 0.0f;
    for (int i = 0; i < 100; ++i)
    {
        RunStep();
        // The lowest turn over all steps is kept, because the angle after the last step would not
        // show a door that swung past its limit and came back.
        lowest = std::min(lowest, TurnAboutZ(*transform));
    }
    EXPECT_GT(lowest, -30.0f * kPi / 180.0f - 0.01f) << "never past its end";
    EXPECT_NEAR(TurnAboutZ(*transform), -30.0f * kPi / 180.0f, 0.01f) << "resting on it";
    // Turning about its hinge, it keeps the hinge where it was.
    Vector3f hingePoint = transform->TransformPoint(Vector3f(-1, 0, 0));
    EXPECT_TRUE(Near(hingePoint, Vector3f(0, 0, 0), 0.02f));
}

TEST_F(JointTest, AWeakJointBreaksAndItsGameObjectHearsTheForceBeforeTheJointIsDestroyed)
{
    StoredHingeValues values;
    values.anchor = Vector3f(-1, 0, 0);
    // The limit is low enough that a single step of holding the door up breaks the joint.
    values.breakForce = 2.0f;
    Ormel::HingeJoint* hinge = LoadHinge("Door", Vector3f(1, 0, 0), values);
    // The hinge is destroyed during the step, after which its pointer must not be used. The ID can
    // still be looked up and then finds nothing.
    InstanceID hingeID = hinge->GetInstanceID();
    // The class ID has to lead the registry to PhysicsListener here, as the cast does not check
    // it.
    auto* listener = static_cast<PhysicsListener*>(CreateAndAddComponent(*hinge->GetGameObject(), kClassTree, nullptr));
    bool jointThereWhenTold = false;
    listener->onMessage = [&](PhysicsListener&, const HeardMessage&) {
        // Looked up while the message is being delivered, the hinge must still exist; the same
        // lookup after the step must find nothing. The two together prove the order.
        jointThereWhenTold = FindObjectByInstanceID(hingeID) != nullptr;
    };
    RunStep();
    // An assertion that stops the test, because the next line reads the first entry of the list.
    ASSERT_EQ(PhysicsListener::Summary(), (std::vector<std::string>{"Door:OnJointBreak"}));
    EXPECT_GT(PhysicsListener::Heard()[0].force, 2.0f) << "the force that broke it";
    EXPECT_TRUE(jointThereWhenTold);
    EXPECT_EQ(FindObjectByInstanceID(hingeID), nullptr) << "destroyed after the message";
    EXPECT_EQ(GetDynamicsScene()->GetJointCount(), 0);

    // A strong one holds.
    values.breakForce = 1000.0f;
    Ormel::HingeJoint* strong = LoadHinge("Strong", Vector3f(1, 5, 0), values);
    PhysicsListener::Heard().clear();
    for (int i = 0; i < 5; ++i)
        RunStep();
    EXPECT_TRUE(PhysicsListener::Heard().empty());
    EXPECT_NE(strong->GetKitJoint(), nullptr);
}

// ---- Kit joints and released actors --------------------------------------------------------------

TEST_F(JointTest, AKitJointWhoseActorIsReleasedGoesWithItAndIsNeverUsedAgain)
{
    Rigidbody* frame = MakeBody("Frame", Vector3f(3, 0, 0));
    Ormel::HingeJoint* hinge = AddHinge("Door", Vector3f(0, 0, 0));
    hinge->SetConnectedBody(PPtr<Rigidbody>(frame));
    ASSERT_NE(hinge->GetKitJoint(), nullptr);

    // The connected body's actor moves to the inactive scene: released and made anew.
    frame->GetGameObject()->SetActive(false);
    EXPECT_EQ(hinge->GetKitJoint(), nullptr);
    EXPECT_EQ(GetDynamicsScene()->GetJointCount(), 0);
    // Every operation goes on without it.
    hinge->SetAnchor(Vector3f(0, 1, 0));
    hinge->SetEnableCollision(true);
    RunStep();
    // Made again, towards the world while the body is away.
    hinge->SetConnectedBody(PPtr<Rigidbody>(frame));
    ASSERT_NE(hinge->GetKitJoint(), nullptr);
    EXPECT_EQ(KitDesc(*hinge).actor[1], nullptr);

    // The own body's actor released by its destruction with the game object.
    frame->GetGameObject()->SetActive(true);
    // With the body active again, setting it once more joins the hinge to the body's actor and no
    // longer to the world.
    hinge->SetConnectedBody(PPtr<Rigidbody>(frame));
    EXPECT_EQ(KitDesc(*hinge).actor[1], frame->GetActor());
    DestroyObjectHighLevel(frame->GetGameObject());
    // The hinge outlives its connected body, so it has to learn that its kit joint went with that
    // body's actor.
    EXPECT_EQ(hinge->GetKitJoint(), nullptr);
    RunStep();
    DestroyObjectHighLevel(hinge->GetGameObject());
    EXPECT_EQ(GetDynamicsScene()->GetJointCount(), 0);
}

TEST_F(JointTest, AJointWithoutARigidbodyMakesNothing)
{
    // No body is added. The load has to accept that in silence, and the step at the end has to run
    // with such a joint in the scene.
    Ormel::GameObject* gameObject = MakeGameObject("Loose", Vector3f(0, 0, 0));
    LogRecorder log;
    auto* hinge = Load<Ormel::HingeJoint>(*gameObject, StoredHingeJoint(0, StoredHingeValues()));
    EXPECT_EQ(hinge->GetKitJoint(), nullptr);
    EXPECT_TRUE(log.Empty()) << log.Texts();
    RunStep();
}

// ---- Stored forms ------------------------------------------------------------------------------------

TEST_F(JointTest, TheHingesStoredFormHasTheJointHeadTheHingeFieldsAndTheJointTail)
{
    Ormel::HingeJoint* hinge = AddHinge("Door", Vector3f(0, 0, 0));
    TypeTree tree;
    // The whole list is compared, so the order of the fields counts as much as their names and
    // types: the joint's head, then the hinge's own fields, then the joint's tail.
    EXPECT_EQ(StoredFields(*hinge, tree),
              (std::vector<std::string>{"m_GameObject:PPtr<GameObject>:65601", "m_ConnectedBody:PPtr<Rigidbody>:2048",
                                        "m_Anchor:Vector3f:2099200", "m_Axis:Vector3f:2099200",
                                        "m_AutoConfigureConnectedAnchor:bool:2048", "m_ConnectedAnchor:Vector3f:2099200",
                                        "m_UseSpring:bool", "m_Spring:JointSpring", "m_UseMotor:bool",
                                        "m_Motor:JointMotor", "m_UseLimits:bool", "m_Limits:JointLimits",
                                        "m_BreakForce:float", "m_BreakTorque:float", "m_EnableCollision:bool"}));
    EXPECT_STREQ(tree.m_Type.c_str(), "HingeJoint");
    // Gives the names and flags of the fields inside one named struct, with the bit 0x4000 masked
    // out so that it plays no part in the comparison. A name the tree does not have gives an empty
    // list.
    auto childFlags = [&](const char* field) {
        std::vector<std::string> children;
        for (const TypeTree& child : tree.m_Children)
            if (child.m_Name == field)
                for (const TypeTree& grandchild : child.m_Children)
                    children.push_back(std::string(grandchild.m_Name.c_str()) + ":" +
                                       std::to_string(grandchild.m_MetaFlag & ~0x4000u));
        return children;
    };
    EXPECT_EQ(childFlags("m_Limits"), (std::vector<std::string>{"min:2048", "max:2048", "minBounce:2048", "maxBounce:2048"}));
    EXPECT_EQ(childFlags("m_Motor"), (std::vector<std::string>{"targetVelocity:2048", "force:0", "freeSpin:256"}));
    EXPECT_EQ(childFlags("m_Spring"), (std::vector<std::string>{"spring:2048", "damper:2048", "targetPosition:2048"}));

    // What the stored form holds reads back into the same bytes.
    StoredHingeValues values;
    // The changed values are spread over the head, the hinge's fields and the tail, so that a
    // field read from the wrong place shows up in the bytes.
    values.anchor = Vector3f(1, 2, 3);
    values.autoConfigureConnectedAnchor = 0;
    values.useMotor = 1;
    values.motor[0] = 45.0f;
    values.freeSpin = 1;
    values.limits[1] = 60.0f;
    values.breakTorque = 9.0f;
    values.enableCollision = 1;
    dynamic_array<uint8_t> stored = StoredHingeJoint(0, values);
    Ormel::HingeJoint* loaded = LoadHinge("Loaded", Vector3f(0, 0, 0), values);
    EXPECT_EQ(loaded->GetMotor().targetVelocity, 45.0f);
    EXPECT_EQ(loaded->GetLimits().max, 60.0f);
    EXPECT_EQ(loaded->GetBreakTorque(), 9.0f);
    EXPECT_FALSE(loaded->GetAutoConfigureConnectedAnchor());
    dynamic_array<uint8_t> written;
    WriteObjectToBuffer(*loaded, written, kNoTransferFlags);
    // The sizes must agree first, since memcmp reads as many bytes from one buffer as from the
    // other.
    ASSERT_EQ(written.size(), stored.size());
    // The game object's reference differs: it is the loaded one's now.
    EXPECT_EQ(std::memcmp(written.data() + 8, stored.data() + 8, stored.size() - 8), 0);
}

TEST_F(JointTest, ATerrainColliderKeepsItsTerrainDataReferenceAndResolvesOnlyTerrainData)
{
    Ormel::GameObject* gameObject = MakeGameObject("Ground", Vector3f(0, 0, 0));
    auto* collider = AddCollider<TerrainCollider>(*gameObject);
    EXPECT_EQ(collider->GetShape(), nullptr);
    BoxCollider* box = AddCollider<BoxCollider>(*MakeGameObject("Box", Vector3f(0, 5, 0)));
    // The setter takes any instance ID and gives it back unchanged; the type is checked only when
    // the reference is resolved.
    collider->SetTerrainData(box->GetInstanceID());
    EXPECT_EQ(collider->GetTerrainData(), box->GetInstanceID());
    EXPECT_EQ(collider->ResolveTerrainData(), nullptr) << "a box is no terrain data";
    collider->SetTerrainData(0);
    EXPECT_EQ(collider->GetTerrainData(), 0);
    TypeTree tree;
    const std::vector<std::string> fields = StoredFields(*collider, tree);
    EXPECT_EQ(fields.back(), "m_CreateTreeColliders:bool");
    EXPECT_EQ(std::find(fields.begin(), fields.end(), "m_Material:PPtr<PhysicMaterial>"), fields.end())
        << "a terrain collider takes no material";
}
