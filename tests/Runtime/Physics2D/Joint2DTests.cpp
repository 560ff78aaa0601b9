// The 2D joints: the choice of bodies and the refusal of a joint to itself, the anchors'
// scaling, creation and destruction with the component's life, and what each of the five
// joints hands the library.

#include <cmath>

#include <box2d/b2_distance_joint.h>
#include <box2d/b2_prismatic_joint.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_wheel_joint.h>

#include "Runtime/Physics2D/Joints2D.h"
#include "Runtime/Physics2D/Physics2DUtility.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/Physics2D/Physics2DStoredForms.h"
#include "tests/Runtime/Physics2D/Physics2DTestSupport.h"

using Ormel::GameObject;

namespace
{
// Joint components take angles and motor speeds in degrees while the library reports radians, so a
// speed of 180 is expected back as kPi and a limit of 90 as kPi / 2.
const float kPi = 3.14159265f;
}

// Fixture for the joint tests. MakeBody gives the bodies and AddJoint links two of them, so each
// test states only what differs. The library joint behind a component is read through GetJoint,
// which is null while none exists.
class Joint2DTest : public Physics2DTest
{
protected:
    // A weightless rigid body at (x, 0).
    GameObject* MakeBody(const char* name, float x)
    {
        GameObject* gameObject = Make(name, {kClassRigidbody2D});
        T(gameObject)->SetLocalPosition(Vector3f(x, 0.0f, 0.0f));
        // Without gravity a body moves only through what a test or a joint does to it, which lets
        // the distance and position checks use narrow ranges.
        Get<Rigidbody2D>(gameObject)->SetGravityScale(0.0f);
        return gameObject;
    }
    // J and classID must name the same class, because Get<J> looks up the component that was just
    // added by its ID. A null connected object leaves the joint without a connected rigid body.
    template <class J>
    J* AddJoint(GameObject* gameObject, ClassID classID, GameObject* connected)
    {
        CreateAndAddComponent(*gameObject, classID, nullptr);
        J* joint = Get<J>(gameObject);
        joint->SetConnectedRigidbody(connected != nullptr ? Get<Rigidbody2D>(connected) : nullptr);
        // Builds the library joint for the connection just set, so a caller can look at GetJoint
        // at once. The result may still be null when the joint is refused.
        joint->Recreate(false);
        return joint;
    }
    // Counts the joints of the whole world, which shows a joint left behind that no component's
    // GetJoint would reveal.
    int JointCount() { return World().GetJointCount(); }
};

TEST_F(Joint2DTest, AJointPicksItsBodiesAndScalesItsAnchors)
{
    GameObject* a = MakeBody("A", 0.0f);
    // The scales differ between the axes and between the objects, and one is negative, so a
    // mixed-up object, a swapped axis or a lost sign changes the result.
    T(a)->SetLocalScale(Vector3f(-2.0f, 3.0f, 1.0f));
    GameObject* b = MakeBody("B", 3.0f);
    T(b)->SetLocalScale(Vector3f(2.0f, 2.0f, 1.0f));
    HingeJoint2D* hinge = AddJoint<HingeJoint2D>(a, kClassHingeJoint2D, b);
    hinge->SetAnchor(Vector2f(1.0f, 0.0f));
    hinge->SetConnectedAnchor(Vector2f(0.5f, 1.0f));
    b2RevoluteJoint* joint = static_cast<b2RevoluteJoint*>(hinge->GetJoint());
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->GetBodyA(), Get<Rigidbody2D>(a)->GetBody());
    EXPECT_EQ(joint->GetBodyB(), Get<Rigidbody2D>(b)->GetBody());
    // Each anchor is multiplied by the scale of its own object. For A, (1, 0) times (-2, 3) gives
    // (-2, 0); for B, (0.5, 1) times (2, 2) gives (1, 2).
    EXPECT_FLOAT_EQ(joint->GetLocalAnchorA().x, -2.0f);
    EXPECT_FLOAT_EQ(joint->GetLocalAnchorA().y, 0.0f);
    EXPECT_FLOAT_EQ(joint->GetLocalAnchorB().x, 1.0f);
    EXPECT_FLOAT_EQ(joint->GetLocalAnchorB().y, 2.0f);
    // The library joint's user data leads back to its component. It is read as a Joint2D pointer,
    // the base class, and only then compared with the hinge.
    EXPECT_EQ(reinterpret_cast<Joint2D*>(joint->GetUserData().pointer), hinge);

    // Without a connected rigid body: the ground body, the connected anchor a world point.
    hinge->SetConnectedRigidbody(nullptr);
    hinge->SetConnectedAnchor(Vector2f(5.0f, 6.0f));
    // A library joint keeps its two bodies for life, so another connection means another joint and
    // the earlier pointer must not be used again.
    joint = static_cast<b2RevoluteJoint*>(hinge->GetJoint());
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->GetBodyB(), GetPhysics2DGroundBody());
    EXPECT_FLOAT_EQ(joint->GetLocalAnchorB().x, 5.0f);
    EXPECT_FLOAT_EQ(joint->GetLocalAnchorB().y, 6.0f);
    // One joint in the world shows that the joint to B was destroyed and not left beside its
    // replacement.
    EXPECT_EQ(JointCount(), 1);
}

TEST_F(Joint2DTest, AJointToItsOwnBodyOrToAnInactiveOneIsNotMade)
{
    GameObject* a = MakeBody("Lonely", 0.0f);
    // The capture starts before the joint is added, since the refusal is reported while AddJoint
    // builds it.
    ConsoleCapture console;
    HingeJoint2D* self = AddJoint<HingeJoint2D>(a, kClassHingeJoint2D, a);
    EXPECT_EQ(self->GetJoint(), nullptr);
    EXPECT_TRUE(console.Contains("Cannot create 2D joint on 'Lonely' as it connects to itself."));

    // Drops the message about the self connection, so that the empty text expected below speaks
    // for the inactive body alone.
    console.Clear();
    GameObject* b = MakeBody("Asleep", 2.0f);
    GameObject* c = MakeBody("Other", 4.0f);
    // B keeps its Rigidbody2D component while inactive, so the joint has a connected rigid body
    // and still must not be made. Unlike a self connection this is no error and logs nothing.
    b->SetActive(false);
    DistanceJoint2D* distance = AddJoint<DistanceJoint2D>(c, kClassDistanceJoint2D, b);
    EXPECT_EQ(distance->GetJoint(), nullptr);
    EXPECT_EQ(console.GetText(), "");
    // Covers both attempts: neither the refused hinge nor the distance joint left anything in the
    // world.
    EXPECT_EQ(JointCount(), 0);
}

TEST_F(Joint2DTest, AJointFollowsItsComponentAndWakesItsBodies)
{
    GameObject* a = MakeBody("A", 0.0f);
    GameObject* b = MakeBody("B", 2.0f);
    // Both bodies are put to sleep first, so finding them awake afterwards can be credited to the
    // making of the joint.
    Get<Rigidbody2D>(a)->GetBody()->SetAwake(false);
    Get<Rigidbody2D>(b)->GetBody()->SetAwake(false);
    SpringJoint2D* spring = AddJoint<SpringJoint2D>(a, kClassSpringJoint2D, b);
    ASSERT_NE(spring->GetJoint(), nullptr);
    EXPECT_TRUE(Get<Rigidbody2D>(a)->GetBody()->IsAwake());
    EXPECT_TRUE(Get<Rigidbody2D>(b)->GetBody()->IsAwake());

    // Disabling destroys the library joint but keeps the component and its values, from which
    // enabling builds a new one.
    spring->SetEnabled(false);
    EXPECT_EQ(spring->GetJoint(), nullptr);
    EXPECT_EQ(JointCount(), 0);
    // An anchor set while disabled is only stored.
    spring->SetAnchor(Vector2f(0.25f, 0.0f));
    EXPECT_EQ(spring->GetJoint(), nullptr);
    spring->SetEnabled(true);
    ASSERT_NE(spring->GetJoint(), nullptr);
    // The spring is made as the library's distance joint, hence the cast. The scale of A is 1, so
    // the stored 0.25 arrives unchanged.
    EXPECT_FLOAT_EQ(static_cast<b2DistanceJoint*>(spring->GetJoint())->GetLocalAnchorA().x, 0.25f);

    // A body that moves rebuilds the joint; releasing a body destroys it.
    T(b)->SetLocalPosition(Vector3f(3.0f, 0.0f, 0.0f));
    EXPECT_NE(spring->GetJoint(), nullptr);
    // Still one joint after the move: the rebuild replaced the old joint and did not add a second.
    EXPECT_EQ(JointCount(), 1);
    // The connected object is switched off, not the one carrying the spring. The component stays
    // enabled, yet it must drop its pointer to the joint that went with the body.
    b->SetActive(false);
    EXPECT_EQ(spring->GetJoint(), nullptr);
    EXPECT_EQ(JointCount(), 0);
}

TEST_F(Joint2DTest, AHingeKeepsItsRestAngleUntilReset)
{
    GameObject* a = MakeBody("A", 0.0f);
    GameObject* b = MakeBody("B", 2.0f);
    HingeJoint2D* hinge = AddJoint<HingeJoint2D>(a, kClassHingeJoint2D, b);
    JointAngleLimit2D limits;
    // The limits are given in reverse order on purpose. They must reach the library sorted, as -90
    // and 90 degrees, because it requires the lower limit not to exceed the upper.
    limits.m_LowerAngle = 90.0f;
    limits.m_UpperAngle = -90.0f;
    JointMotor2D motor;
    motor.m_MotorSpeed = 180.0f;
    hinge->SetValues(motor, true, limits, true);
    b2RevoluteJoint* joint = static_cast<b2RevoluteJoint*>(hinge->GetJoint());
    ASSERT_NE(joint, nullptr);
    EXPECT_NEAR(joint->GetLowerLimit(), -kPi / 2.0f, 1e-5f);
    EXPECT_NEAR(joint->GetUpperLimit(), kPi / 2.0f, 1e-5f);
    EXPECT_TRUE(joint->IsLimitEnabled());
    EXPECT_NEAR(joint->GetMotorSpeed(), kPi, 1e-5f);
    EXPECT_FLOAT_EQ(joint->GetReferenceAngle(), 0.0f);

    // Turned 0.3 rad while disabled: the old rest angle comes back.
    hinge->SetEnabled(false);
    b2Body* bodyB = Get<Rigidbody2D>(b)->GetBody();
    // The library body is turned directly, without the transform. A rest angle measured afresh
    // would be 0.3 - 0 = 0.3, so the 0 expected below can only be the remembered one.
    bodyB->SetTransform(bodyB->GetPosition(), 0.3f);
    hinge->SetEnabled(true);
    ASSERT_NE(hinge->GetJoint(), nullptr);
    EXPECT_FLOAT_EQ(static_cast<b2RevoluteJoint*>(hinge->GetJoint())->GetReferenceAngle(), 0.0f);

    // Destroying the connected body's component forgets it too: the next joint takes the
    // turn the transform gives the new body.
    T(b)->SetLocalEulerAngles(Vector3f(0.0f, 0.0f, 0.3f / kPhysics2DDegreesToRadians));
    EXPECT_FLOAT_EQ(static_cast<b2RevoluteJoint*>(hinge->GetJoint())->GetReferenceAngle(), 0.0f) << "a rebuild keeps it";
    DestroyObjectHighLevel(Get<Rigidbody2D>(b));
    EXPECT_EQ(hinge->GetJoint(), nullptr);
    CreateAndAddComponent(*b, kClassRigidbody2D, nullptr);
    // The new component does not inherit the gravity scale MakeBody gave the destroyed one, so it
    // is set again.
    Get<Rigidbody2D>(b)->SetGravityScale(0.0f);
    hinge->SetConnectedRigidbody(Get<Rigidbody2D>(b));
    hinge->Recreate(false);
    ASSERT_NE(hinge->GetJoint(), nullptr);
    // With nothing remembered, the angle is measured from the bodies: B stands at 0.3 and A at 0,
    // which gives 0.3.
    EXPECT_NEAR(static_cast<b2RevoluteJoint*>(hinge->GetJoint())->GetReferenceAngle(), 0.3f, 1e-5f);
    bodyB = Get<Rigidbody2D>(b)->GetBody();
    // Turns B on to 0.5 so that the remembered 0.3 and a fresh measurement differ, and the check
    // after Reset can tell them apart.
    bodyB->SetTransform(bodyB->GetPosition(), 0.5f);

    // Reset forgets it: the next joint takes the bodies' angle at its creation.
    hinge->Reset();
    hinge->SetConnectedRigidbody(Get<Rigidbody2D>(b));
    hinge->Recreate(false);
    ASSERT_NE(hinge->GetJoint(), nullptr);
    EXPECT_NEAR(static_cast<b2RevoluteJoint*>(hinge->GetJoint())->GetReferenceAngle(), 0.5f, 1e-5f);
}

TEST_F(Joint2DTest, SliderAndWheelAxesLieInBodyAsFrame)
{
    // Body A is turned a quarter round: its local y axis is the world's -x.
    GameObject* a = MakeBody("A", 0.0f);
    T(a)->SetLocalEulerAngles(Vector3f(0.0f, 0.0f, 90.0f));
    // A kinematic body is not moved by the joint, so A keeps its quarter turn and the motor's
    // whole effect shows in B.
    Get<Rigidbody2D>(a)->SetIsKinematic(true);
    GameObject* b = MakeBody("B", 0.0f);
    SliderJoint2D* slider = AddJoint<SliderJoint2D>(a, kClassSliderJoint2D, b);
    JointMotor2D motor;
    motor.m_MotorSpeed = 180.0f;
    // The angle of 90 degrees gives the axis (cos 90, sin 90) = (0, 1) in A's frame. A's own
    // quarter turn then carries it to (-1, 0) in the world.
    slider->SetValues(90.0f, motor, true, JointTranslationLimits2D(), false);
    b2PrismaticJoint* prismatic = static_cast<b2PrismaticJoint*>(slider->GetJoint());
    ASSERT_NE(prismatic, nullptr);
    EXPECT_NEAR(prismatic->GetLocalAxisA().x, 0.0f, 1e-6f);
    EXPECT_NEAR(prismatic->GetLocalAxisA().y, 1.0f, 1e-6f);
    // The slider's motor speed goes through the same conversion as a hinge's: 180 becomes kPi,
    // although it drives a translation.
    EXPECT_NEAR(prismatic->GetMotorSpeed(), kPi, 1e-5f);

    // Body B is driven along A's y axis: towards the world's -x, and not along y.
    Step(30);
    b2Vec2 position = Get<Rigidbody2D>(b)->GetBody()->GetPosition();
    EXPECT_LT(position.x, -0.1f);
    EXPECT_NEAR(position.y, 0.0f, 1e-3f);

    // A wheel without a connected rigid body makes nothing; with one its axis is vertical.
    GameObject* c = MakeBody("C", 5.0f);
    WheelJoint2D* wheel = AddJoint<WheelJoint2D>(c, kClassWheelJoint2D, nullptr);
    // A hinge falls back to the ground body here, but a wheel stays without a library joint until
    // it has a connected rigid body.
    EXPECT_EQ(wheel->GetJoint(), nullptr);
    wheel->SetConnectedRigidbody(Get<Rigidbody2D>(a));
    wheel->Recreate(false);
    b2WheelJoint* wheelJoint = static_cast<b2WheelJoint*>(wheel->GetJoint());
    ASSERT_NE(wheelJoint, nullptr);
    // C carries the wheel and is body A of this joint. It is not turned, so its local vertical is
    // also the world's.
    EXPECT_NEAR(wheelJoint->GetLocalAxisA().x, 0.0f, 1e-6f);
    EXPECT_NEAR(wheelJoint->GetLocalAxisA().y, 1.0f, 1e-6f);
    EXPECT_GT(wheelJoint->GetStiffness(), 0.0f);
}

TEST_F(Joint2DTest, AMaxDistanceOnlyJointLetsTheBodiesApproachButNotPart)
{
    // One row per run: the kind of joint, B's starting velocity along x (negative is towards A)
    // and the range in which the distance must end.
    struct Case
    {
        bool maxDistanceOnly;
        float push;
        float lowest;
        float highest;
    } cases[] = {
        {true, -5.0f, 0.0f, 1.5f},   // a rope goes slack
        {true, 5.0f, 1.95f, 2.05f},  // and holds
        {false, -5.0f, 1.95f, 2.05f}, // a rod holds both ways
        {false, 5.0f, 1.95f, 2.05f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.maxDistanceOnly ? "rope" : "rod") + (c.push < 0.0f ? " pushed in" : " pulled out"));
        GameObject* a = MakeBody("A", 0.0f);
        GameObject* b = MakeBody("B", 2.0f);
        DistanceJoint2D* joint = AddJoint<DistanceJoint2D>(a, kClassDistanceJoint2D, b);
        // The length equals the starting distance of 2, so the joint is neither slack nor
        // stretched before the push.
        joint->SetValues(2.0f, c.maxDistanceOnly);
        Get<Rigidbody2D>(a)->SetIsKinematic(true);
        Get<Rigidbody2D>(b)->GetBody()->SetLinearVelocity(b2Vec2(c.push, 0.0f));
        Step(15);
        float distance = (Get<Rigidbody2D>(b)->GetBody()->GetPosition() - Get<Rigidbody2D>(a)->GetBody()->GetPosition()).Length();
        // For the slack rope the lower bound of 0 holds for any length; there the upper bound of
        // 1.5 proves that B came closer.
        EXPECT_GE(distance, c.lowest);
        EXPECT_LE(distance, c.highest);
        // The next run places its bodies at the same spots, so this pair has to go first.
        DestroyObjectHighLevel(a);
        DestroyObjectHighLevel(b);
    }
}

TEST_F(Joint2DTest, StoredValuesAreClampedOnLoad)
{
    GameObject* a = MakeBody("A", 0.0f);
    SpringJoint2D* spring = static_cast<SpringJoint2D*>(Load(a, kClassSpringJoint2D, StoredSpringJoint2D(a->GetInstanceID(), 0.0f, 3.0f, -1.0f)));
    // The stored damping ratio of 3 is cut to 1, the distance of 0 is raised to 0.005 and the
    // frequency of -1 is raised to 0.
    EXPECT_FLOAT_EQ(spring->GetDampingRatio(), 1.0f);
    EXPECT_FLOAT_EQ(spring->GetDistance(), 0.005f);
    EXPECT_FLOAT_EQ(spring->GetFrequency(), 0.0f);
    GameObject* b = MakeBody("B", 0.0f);
    DistanceJoint2D* distance = static_cast<DistanceJoint2D*>(
        Load(b, kClassDistanceJoint2D, StoredDistanceJoint2D(b->GetInstanceID(), 0.0f, true, Vector2f(std::nanf(""), 1.0f))));
    EXPECT_FLOAT_EQ(distance->GetDistance(), 0.005f);
    EXPECT_TRUE(distance->GetMaxDistanceOnly());
    // One coordinate that is not a number discards the whole anchor: the valid y of 1 becomes 0 as
    // well.
    EXPECT_FLOAT_EQ(distance->GetAnchor().x, 0.0f);
    EXPECT_FLOAT_EQ(distance->GetAnchor().y, 0.0f);
    // Loaded onto an active game object the joints connect to the ground body.
    ASSERT_NE(distance->GetJoint(), nullptr);
    EXPECT_EQ(distance->GetJoint()->GetBodyB(), GetPhysics2DGroundBody());
}
