// The wheel collider: its rigid body requirement, what its kit shape receives (sizes under the
// y scale, mass, material, flags, curves, the cleared trigger), the state it reads back
// (ground hit, rpm, brake torque), its stored form, and a body on four wheels that settles,
// rolls and brakes.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/WheelCollider.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Physics/PhysicsTestSupport.h"

namespace
{
// The tests count log messages that contain this text, so it has to match the collider's own
// wording.
const char* const kNeedsBody = "WheelCollider requires an attached Rigidbody to function.";
}

class WheelColliderTest : public PhysicsTest
{
protected:
    // The cast is unchecked and relies on the class ID on the same line naming a WheelCollider.
    WheelCollider* AddWheel(Ormel::GameObject& gameObject)
    {
        return static_cast<WheelCollider*>(CreateAndAddComponent(gameObject, kClassWheelCollider, nullptr));
    }
    // A body with a wheel on a child at the offset, radius 0.5 and travel 0.2.
    WheelCollider* MakeWheelOnBody(Rigidbody*& body, const Vector3f& offset = Vector3f(0, 0, 0))
    {
        // High up and without gravity, the body stays where it is through a step and its wheel
        // finds nothing to stand on, which the tests of a lone wheel depend on.
        body = MakeBody("Body", Vector3f(0, 10, 0));
        body->SetUseGravity(false);
        // The position is given in world space, so the body's own (0, 10, 0) is added. With the
        // body unturned and unscaled, the wheel's local position comes out as the offset.
        WheelCollider* wheel = AddWheel(*MakeGameObject("Wheel", Vector3f(0, 10, 0) + offset, body->GetGameObject()));
        wheel->SetRadius(0.5f);
        wheel->SetSuspensionDistance(0.2f);
        return wheel;
    }
};

TEST_F(WheelColliderTest, WithoutABodyItSaysSoAtEveryCreationAndAnswersNothing)
{
    Ormel::GameObject* loose = MakeGameObject("Loose", Vector3f());
    // The recorder must exist before the wheel is added, or the message from the first creation
    // would be missed.
    LogRecorder log;
    WheelCollider* wheel = AddWheel(*loose);
    // Adding a component may create it more than once, so the test asks for at least one message
    // here and then measures the next creation against this count.
    int whenAdded = log.CountContaining(kNeedsBody);
    EXPECT_GE(whenAdded, 1) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].instanceID, wheel->GetInstanceID());
    // Turning the wheel off adds no message and turning it on adds exactly one, because only the
    // second asks for a shape.
    wheel->SetEnabled(false);
    wheel->SetEnabled(true);
    EXPECT_EQ(log.CountContaining(kNeedsBody), whenAdded + 1) << "at every creation";
    EXPECT_EQ(wheel->GetShape(), nullptr);
    EXPECT_FALSE(wheel->IsGrounded());
    EXPECT_EQ(wheel->GetRpm(), 0.0f);
    // The brake torque lives in the kit shape and not in the component, so with no shape the value
    // has nowhere to go and reads back as 0. The radius further down is kept by the component and
    // survives.
    wheel->SetBrakeTorque(50.0f);
    EXPECT_EQ(wheel->GetBrakeTorque(), 0.0f) << "dropped without a shape";
    WheelHit hit{};
    // The 7 is a marker: a call that finds no hit must return false and leave the caller's record
    // untouched.
    hit.force = 7.0f;
    EXPECT_FALSE(wheel->GetGroundHit(hit));
    EXPECT_EQ(hit.force, 7.0f);
    // Setters only store.
    wheel->SetRadius(3.0f);
    EXPECT_EQ(wheel->GetRadius(), 3.0f);
}

TEST_F(WheelColliderTest, TheYScaleAloneSizesTheRadiusAndTheTravel)
{
    struct Case
    {
        Vector3f scale;
        // The factor is the y scale without its sign. A scale of (0.5, -3, 1) gives 3, so the
        // radius of 0.5 becomes 1.5 and the travel of 0.2 becomes 0.6; (3, 1, 5) gives 1 because x
        // and z don't count.
        float factor;
    } cases[] = {{Vector3f(1, 2, 1), 2.0f},  {Vector3f(3, 1, 5), 1.0f}, {Vector3f(1, -1, 1), 1.0f},
                 {Vector3f(0.5f, -3, 1), 3.0f}, {Vector3f(1, 0, 1), 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scale.y);
        Rigidbody* body = nullptr;
        WheelCollider* wheel = MakeWheelOnBody(body);
        // The shape already exists when the scale changes, so this first half checks that a live
        // shape is resized. Turning the wheel off and on below checks the other path, a shape made
        // under the scale.
        wheel->GetGameObject()->GetTransform()->SetLocalScale(c.scale);
        ASSERT_NE(wheel->GetShape(), nullptr);
        // A scale of 0 does not give the kit a size of 0: both sizes stop at 0.00001.
        float radius = c.factor == 0.0f ? 0.00001f : 0.5f * c.factor;
        float travel = c.factor == 0.0f ? 0.00001f : 0.2f * c.factor;
        EXPECT_FLOAT_EQ(wheel->GetShape()->GetRadius(), radius);
        EXPECT_FLOAT_EQ(wheel->GetShape()->GetSuspensionTravel(), travel);
        // Made anew under the scale, the same.
        wheel->SetEnabled(false);
        wheel->SetEnabled(true);
        EXPECT_FLOAT_EQ(wheel->GetShape()->GetRadius(), radius);
        EXPECT_FLOAT_EQ(wheel->GetShape()->GetSuspensionTravel(), travel);
        EXPECT_EQ(wheel->GetRadius(), 0.5f) << "stored unscaled";
    }
}

TEST_F(WheelColliderTest, TheShapeGetsTheWheelsSettingsAndLosesItsBrakeAndTriggerWhenMadeAgain)
{
    Rigidbody* body = nullptr;
    WheelCollider* wheel = MakeWheelOnBody(body, Vector3f(1, -0.5f, 2));
    wheel->SetCenter(Vector3f(0, 0.25f, 0));
    // The checks that follow read through this one pointer to show that the setters change the
    // live shape. It is good only until the wheel is disabled, after which the shape has to be
    // asked for again.
    physkit::Shape* shape = wheel->GetShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(&shape->GetActor(), body->GetActor()) << "on the body above";
    EXPECT_EQ(shape->GetType(), physkit::kShapeWheel);
    EXPECT_EQ(shape->GetMaterial(), 2) << "the frictionless material";
    EXPECT_EQ(shape->GetWheelFlags(), 6u);
    EXPECT_FALSE(shape->GetFlag(physkit::kShapeFlagTrigger));
    physkit::Pose pose = shape->GetLocalPose();
    // The wheel hangs 0.5 below the body and its centre is 0.25 above the wheel's own origin, so
    // the shape's y on the body is -0.5 + 0.25 = -0.25.
    EXPECT_TRUE(Near(FromKit(pose.position), Vector3f(1, -0.25f, 2)));
    // Far above any ground, it stands on nothing.
    RunStep();
    EXPECT_FALSE(wheel->IsGrounded());
    WheelHit hit{};
    hit.sidewaysSlip = 3.0f;
    EXPECT_FALSE(wheel->GetGroundHit(hit));
    EXPECT_EQ(hit.sidewaysSlip, 3.0f) << "the record as it was";

    wheel->SetSuspensionSpring(JointSpring{3000.0f, 300.0f, 0.4f});
    EXPECT_EQ(shape->GetSuspension().spring, 3000.0f);
    EXPECT_EQ(shape->GetSuspension().targetValue, 0.4f);
    WheelFrictionCurve grip;
    // Only the sideways curve is changed. The forward one must still show 20000, which proves that
    // the two are handed over separately.
    grip.extremumValue = 5.0f;
    wheel->SetSidewaysFriction(grip);
    EXPECT_EQ(shape->GetLateralTireForceFunction().extremumValue, 5.0f);
    EXPECT_EQ(shape->GetLongitudinalTireForceFunction().extremumValue, 20000.0f);
    // A mass of 0 would have no finite inverse, so the setter keeps 0.00001 instead, and 1 /
    // 0.00001 is the 100000 the shape gets.
    wheel->SetMass(0.0f);
    EXPECT_EQ(wheel->GetMass(), 0.00001f);
    EXPECT_FLOAT_EQ(shape->GetInverseWheelMass(), 100000.0f);

    // An axle at one turn a second is 60 revolutions a minute.
    shape->SetAxleSpeed(6.2831855f);
    EXPECT_FLOAT_EQ(wheel->GetRpm(), 60.0f);
    wheel->SetBrakeTorque(25.0f);
    EXPECT_EQ(wheel->GetBrakeTorque(), 25.0f);
    wheel->SetIsTrigger(true);
    EXPECT_TRUE(shape->GetFlag(physkit::kShapeFlagTrigger));

    // Disabling drops the shape and enabling makes a new one. What the component stores, such as
    // the spring and the mass, is given to the new shape; the brake torque and the trigger flag
    // start over.
    wheel->SetEnabled(false);
    wheel->SetEnabled(true);
    ASSERT_NE(wheel->GetShape(), nullptr);
    EXPECT_EQ(wheel->GetBrakeTorque(), 0.0f) << "lost with the old shape";
    EXPECT_FALSE(wheel->GetIsTrigger());
    EXPECT_FALSE(wheel->GetShape()->GetFlag(physkit::kShapeFlagTrigger));
    EXPECT_EQ(wheel->GetShape()->GetSuspension().spring, 3000.0f);
    EXPECT_FLOAT_EQ(wheel->GetShape()->GetInverseWheelMass(), 100000.0f);
}

TEST_F(WheelColliderTest, TheStoredFormDescribesItselfAndAMassOfZeroLoadsAsTheLightestWheel)
{
    Rigidbody* body = MakeBody("Body", Vector3f(0, 10, 0));
    Ormel::GameObject* holder = body->GetGameObject();
    StoredWheelValues values;
    // This zero arrives by loading and not through SetMass, so the limit on the wheel's mass has
    // to hold on this path too.
    values.mass = 0.0f;
    values.center = Vector3f(0, 1, 2);
    dynamic_array<uint8_t> stored = StoredWheelCollider(holder->GetInstanceID(), values);
    auto* wheel = Load<WheelCollider>(*holder, stored);
    ASSERT_NE(wheel->GetShape(), nullptr);
    EXPECT_FLOAT_EQ(wheel->GetShape()->GetInverseWheelMass(), 100000.0f);
    EXPECT_EQ(wheel->GetSuspensionSpring().targetPosition, 0.5f);
    EXPECT_EQ(wheel->GetShape()->GetSuspension().damper, 100.0f);

    TypeTree tree;
    std::vector<std::string> fields = StoredFields(*wheel, tree);
    EXPECT_EQ(tree.m_Version, 1);
    // An empty list must end the test here, because the range below starts one past the first
    // entry.
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 1, fields.end()),
              (std::vector<std::string>{"m_Center:Vector3f:2097152", "m_Radius:float:2048",
                                        "m_SuspensionDistance:float:2048", "m_SuspensionSpring:JointSpring:2048",
                                        "m_Mass:float:2048", "m_ForwardFriction:WheelFrictionCurve",
                                        "m_SidewaysFriction:WheelFrictionCurve", "m_Enabled:bool:257"}));
    dynamic_array<uint8_t> written;
    WriteObjectToBuffer(*wheel, written, kNoTransferFlags);
    // The bytes must match in full, the mass of 0 included, so the limit that the shape's mass
    // shows must not be written back in place of the stored value.
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), std::vector<uint8_t>(stored.begin(), stored.end()));
}

TEST_F(WheelColliderTest, ABodyOnFourWheelsSettlesOnItsSpringsRollsWhenPushedAndStopsUnderItsBrakes)
{
    Ormel::GameObject* groundObject = MakeGameObject("Ground", Vector3f(0, -0.5f, 0));
    BoxCollider* ground = AddCollider<BoxCollider>(*groundObject);
    // The box is 1 thick and centred at -0.5, which puts its top at a height of 0, where the
    // wheels' hit points are expected.
    ground->SetSize(Vector3f(200, 1, 200));

    Rigidbody* kart = MakeBody("Kart", Vector3f(0, 1.5f, 0));
    kart->SetMass(100.0f);
    BoxCollider* chassis = AddCollider<BoxCollider>(*kart->GetGameObject());
    chassis->SetSize(Vector3f(1.5f, 0.3f, 2.5f));
    std::vector<WheelCollider*> wheels;
    for (float x : {-0.8f, 0.8f})
        for (float z : {-1.1f, 1.1f})
        {
            // The kart stands at 0 in x and z, so these world positions are also the wheels'
            // offsets, one at each corner and level with the chassis centre.
            WheelCollider* wheel = AddWheel(*MakeGameObject("Wheel", Vector3f(x, 1.5f, z), kart->GetGameObject()));
            wheel->SetRadius(0.4f);
            wheel->SetSuspensionDistance(0.3f);
            wheel->SetSuspensionSpring(JointSpring{20000.0f, 2000.0f, 0.5f});
            wheels.push_back(wheel);
        }

    for (int i = 0; i < 150; ++i)
        RunStep();
    float load = 0.0f;
    for (WheelCollider* wheel : wheels)
    {
        EXPECT_TRUE(wheel->IsGrounded());
        WheelHit hit{};
        ASSERT_TRUE(wheel->GetGroundHit(hit));
        EXPECT_EQ(hit.collider, ground);
        EXPECT_NEAR(hit.point.y, 0.0f, 0.01f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
        // The kart has not turned, so a wheel's forward direction is the world's z and its
        // sideways direction the world's x.
        EXPECT_NEAR(hit.forwardDir.z, 1.0f, 1e-3f);
        EXPECT_NEAR(hit.sidewaysDir.x, 1.0f, 1e-3f);
        EXPECT_GT(hit.force, 0.0f);
        load += hit.force;
    }
    // Between them the springs carry the weight.
    EXPECT_NEAR(load, 100.0f * 9.81f, 100.0f);
    // On its springs, the chassis clear of the ground.
    float height = WorldPosition(*kart).y;
    // The height is that of the chassis centre. Taking off half its thickness of 0.3 gives the
    // underside, which must clear the ground by more than 0.05 so that the wheels and not the box
    // hold the kart up.
    EXPECT_GT(height - 0.15f, 0.05f);
    EXPECT_LT(height, 1.5f);
    EXPECT_LT(Magnitude(kart->GetVelocity()), 0.05f);

    // Pushed forward it rolls on, its wheels turning with it.
    RestartTime();
    // Taken as an impulse, 500 on a mass of 100 gives a speed of 5. The check after 25 steps asks
    // for more than 4, which leaves room for what the wheels take away.
    kart->AddForce(Vector3f(0, 0, 500.0f), 1);
    for (int i = 0; i < 25; ++i)
        RunStep();
    EXPECT_GT(kart->GetVelocity().z, 4.0f);
    // A wheel rolling without slip turns once per circumference. At a speed of 5 and a radius of
    // 0.4 that is 5 / 2.513, about 1.99 turns a second or 119 a minute.
    for (WheelCollider* wheel : wheels)
        EXPECT_NEAR(wheel->GetRpm(), kart->GetVelocity().z / (2.0f * 3.14159265f * 0.4f) * 60.0f, 5.0f);

    RestartTime();
    for (WheelCollider* wheel : wheels)
        wheel->SetBrakeTorque(100.0f);
    for (int i = 0; i < 100; ++i)
        RunStep();
    EXPECT_LT(std::fabs(kart->GetVelocity().z), 0.05f);
    // The body may still creep a little, but a braked wheel must stand exactly still, hence the
    // equality here and the tolerance above.
    for (WheelCollider* wheel : wheels)
        EXPECT_EQ(wheel->GetRpm(), 0.0f);
}
