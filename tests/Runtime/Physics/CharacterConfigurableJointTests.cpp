// The character and configurable joints on the kit's six-degree joint: what the kit gets after
// a reset and from stored values (limits in radians, twist ends exchanged whole, drives,
// targets, projection, the slerp flag), the character joint's consistency check and drive
// orientation, world-space axes, swapped bodies, a broken kit joint replaced, descriptors the
// kit refuses, and the stored forms.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/ConfigurableJoint.h"
#include "Runtime/Physics/SpringJoint.h"
#include "tests/Runtime/Physics/JointTestSupport.h"

namespace character_configurable_joint
{
namespace
{
// Stored angular limits are in degrees and the kit's in radians, so expected values are written as
// degrees times this factor: -10 degrees become about -0.1745.
const float kDegree = 3.14159265f / 180.0f;

// The limit value gets a tolerance because an angle reaches the kit through a conversion to
// radians. Restitution, spring and damping are handed on unchanged, so they must match exactly.
// The value is expected in the kit's unit: callers multiply angles by kDegree, while the linear
// limit is passed as it was stored.
void ExpectLimit(const physkit::JointLimitSoftDesc& limit, float value, float restitution, float spring, float damping)
{
    EXPECT_NEAR(limit.value, value, 1e-5f);
    EXPECT_EQ(limit.restitution, restitution);
    EXPECT_EQ(limit.spring, spring);
    EXPECT_EQ(limit.damping, damping);
}

// Judges two rotations by the angle between them instead of comparing components. The kit's
// quaternion is first rebuilt as the engine's type, component by component in the order x, y, z,
// w.
bool NearRotation(const physkit::Quat& a, const Quaternionf& b, float tolerance = 1e-5f)
{
    return AngleBetween(Quaternionf(a.x, a.y, a.z, a.w), b) < tolerance;
}

// Breaks every joint and lets the kit keep it: the joint's component is not told.
class KeepBroken : public physkit::UserNotify
{
public:
    // Returning false leaves the broken joint alive in the scene, so the pointer a test took
    // before the step can still be asked for its state afterwards.
    bool OnJointBreak(float, physkit::Joint&) override { return false; }
    void OnWake(physkit::Actor**, uint32_t) override {}
    void OnSleep(physkit::Actor**, uint32_t) override {}
};
} // namespace

// ---- Character joint ------------------------------------------------------------------------------

TEST_F(JointKindTest, AResetCharacterJointGivesTheKitItsLimitsInRadiansWithTheAngularMotionsLimited)
{
    auto* joint = AddJoint<Ormel::CharacterJoint>("Elbow", Vector3f(0, 0, 0));
    auto desc = KitDesc<physkit::D6JointDesc>(*joint);
    // In degrees the reset values are -20 and 70 for the twist ends and 40 for the first swing: 70
    // x pi / 180 = 1.221730.
    ExpectLimit(desc.twistLimit.low, -0.349066f, 0, 0, 0);
    ExpectLimit(desc.twistLimit.high, 1.221730f, 0, 0, 0);
    ExpectLimit(desc.swing1Limit, 0.698132f, 0, 0, 0);
    // A limit of 0 is still a limited motion, not a locked one: the loop over the angular motions
    // below expects swing 2 to be limited like the other two.
    ExpectLimit(desc.swing2Limit, 0.0f, 0, 0, 0);
    for (physkit::D6Motion motion : {desc.xMotion, desc.yMotion, desc.zMotion})
        EXPECT_EQ(motion, physkit::kD6MotionLocked);
    for (physkit::D6Motion motion : {desc.swing1Motion, desc.swing2Motion, desc.twistMotion})
        EXPECT_EQ(motion, physkit::kD6MotionLimited);
    // The whole flag word is compared, so any other flag set beside the slerp drive fails here
    // too.
    EXPECT_EQ(desc.flags, (uint32_t)physkit::kD6SlerpDrive);
    // The rotation drive stays off, with its values.
    for (const physkit::JointDriveDesc* drive : {&desc.swingDrive, &desc.twistDrive, &desc.slerpDrive})
    {
        EXPECT_EQ(drive->driveType, 0u);
        EXPECT_EQ(drive->spring, 50.0f);
        EXPECT_EQ(drive->damping, 5.0f);
        EXPECT_EQ(drive->forceLimit, 20.0f);
    }
    EXPECT_TRUE(Near(desc.driveAngularVelocity, Vector3f(0, 0, 0)));
    // The swing axis is the frame's normal.
    EXPECT_TRUE(Near(desc.localAxis[0], Vector3f(1, 0, 0)));
    EXPECT_TRUE(Near(desc.localNormal[0], Vector3f(0, 1, 0)));
}

TEST_F(JointKindTest, CharacterTwistLimitsTheWrongWayRoundExchangeWhole)
{
    // The low end is stored at 50 and the high end at -10. Each end has its own bounciness, spring
    // and damper, so exchanging the limit values alone would fail: -10 has to arrive as the low
    // end together with 0.4, 5 and 0.6.
    StoredCharacterValues values;
    values.lowTwist = StoredSoftLimit{50.0f, 0.1f, 2.0f, 0.3f};
    values.highTwist = StoredSoftLimit{-10.0f, 0.4f, 5.0f, 0.6f};
    values.swing1 = StoredSoftLimit{30.0f, 0.5f, 1.0f, 0.5f};
    values.swing2 = StoredSoftLimit{15.0f, 0.0f, 0.0f, 0.0f};
    auto* joint = LoadJoint<Ormel::CharacterJoint>("Knee", Vector3f(0, 0, 0), StoredCharacterJoint(0, values));
    auto desc = KitDesc<physkit::D6JointDesc>(*joint);
    ExpectLimit(desc.twistLimit.low, -10.0f * kDegree, 0.4f, 5.0f, 0.6f);
    ExpectLimit(desc.twistLimit.high, 50.0f * kDegree, 0.1f, 2.0f, 0.3f);
    ExpectLimit(desc.swing1Limit, 30.0f * kDegree, 0.5f, 1.0f, 0.5f);
    ExpectLimit(desc.swing2Limit, 15.0f * kDegree, 0, 0, 0);
    // The exchange happens on the way to the kit only. The component still reports 50 as its low
    // end, so code that reads the getters must not assume that low is below high.
    EXPECT_EQ(joint->GetLowTwistLimit().limit, 50.0f) << "the stored values stay";
}

TEST_F(JointKindTest, TheCharacterConsistencyCheckKeepsTwistWithinAHalfTurnAndSwingsWithin0To180)
{
    // Each of the four values is clamped on its own: twist ends to -180 .. 180, swings to 0 ..
    // 180. In the second case -200 becomes -180, 400 becomes 180, -5 becomes 0 and 200 becomes
    // 180. The check does not put the twist ends in order: 190 and -190 become 180 and -180, with
    // the low end still above the high one.
    struct Case
    {
        const char* name;
        float lowTwist, highTwist, swing1, swing2;
        float expected[4];
    } cases[] = {
        {"within", -30, 60, 20, 90, {-30, 60, 20, 90}},
        {"beyond", -200, 400, -5, 200, {-180, 180, 0, 180}},
        {"twist ends beyond the other side", 190, -190, 180, 0, {180, -180, 180, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StoredCharacterValues values;
        values.lowTwist.limit = c.lowTwist;
        values.highTwist.limit = c.highTwist;
        values.swing1.limit = c.swing1;
        values.swing2.limit = c.swing2;
        values.swing1.bounciness = 0.5f;
        auto* joint = LoadJoint<Ormel::CharacterJoint>(c.name, Vector3f(0, 0, 0), StoredCharacterJoint(0, values));
        // The check is called directly on the loaded component, and its result is read through the
        // getters, in other words from the component's own values and not from the kit's
        // descriptor.
        joint->CheckConsistency();
        EXPECT_EQ(joint->GetLowTwistLimit().limit, c.expected[0]);
        EXPECT_EQ(joint->GetHighTwistLimit().limit, c.expected[1]);
        EXPECT_EQ(joint->GetSwing1Limit().limit, c.expected[2]);
        EXPECT_EQ(joint->GetSwing2Limit().limit, c.expected[3]);
        EXPECT_EQ(joint->GetSwing1Limit().bounciness, 0.5f) << "the limit values only";
    }
}

TEST_F(JointKindTest, TheCharacterDriveOrientationFollowsTheBodysRotationAtCreation)
{
    // With the joint's axes those of the body, the drive's orientation is the body's rotation
    // at creation undone.
    struct Case
    {
        // The slanted axis has length 1 (0.2304 + 0.36 + 0.4096), so the turn about it is a proper
        // unit quaternion and its conjugate is its inverse.
        const char* name;
        Quaternionf rotation;
    } cases[] = {
        {"unturned", Quaternionf::identity()},
        {"turned about y", AxisTurn(Vector3f(0, 1, 0), 0.8f)},
        {"turned about a slant", AxisTurn(Vector3f(0.48f, 0.6f, 0.64f), -1.1f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* joint = LoadJoint<Ormel::CharacterJoint>(c.name, Vector3f(0, 0, 0), StoredCharacterJoint(0, StoredCharacterValues()),
                                                       c.rotation);
        // A body created with a turn of 0.8 about y must give a drive orientation of -0.8 about y.
        // The tolerance is wider than the helper's default of 1e-5.
        EXPECT_TRUE(NearRotation(KitDesc<physkit::D6JointDesc>(*joint).driveOrientation, Conjugate(c.rotation), 1e-3f));
    }

    // A new swing axis reaches the kit joint's normal; its angular motions stay limited.
    auto* joint = AddJoint<Ormel::CharacterJoint>("Shoulder", Vector3f(0, 0, 0));
    // Kept to show that a new swing axis is written into the existing kit joint. The comparison
    // after SetSwingAxis would fail if the joint were released and created anew.
    physkit::Joint* kit = joint->GetKitJoint();
    joint->SetSwingAxis(Vector3f(0, 0, 1));
    EXPECT_EQ(joint->GetKitJoint(), kit);
    auto desc = KitDesc<physkit::D6JointDesc>(*joint);
    // Slot 0 is the joint's body and slot 1 the world. The body is not turned, so the new axis has
    // the same direction in both frames.
    EXPECT_TRUE(Near(desc.localNormal[0], Vector3f(0, 0, 1)));
    EXPECT_TRUE(Near(desc.localNormal[1], Vector3f(0, 0, 1)));
    EXPECT_EQ(desc.swing1Motion, physkit::kD6MotionLimited);
    joint->SetEnableCollision(true);
    // The descriptor is a copy taken at the time of the call, so it has to be fetched again after
    // each change to the joint. The collision flag is masked out of jointFlags because other bits
    // may be set there, and the twist motion is checked again to show that this change leaves the
    // motions alone.
    desc = KitDesc<physkit::D6JointDesc>(*joint);
    EXPECT_EQ(desc.jointFlags & physkit::kJointCollisionEnabled, (uint32_t)physkit::kJointCollisionEnabled);
    EXPECT_EQ(desc.twistMotion, physkit::kD6MotionLimited);
}

// ---- Configurable joint ---------------------------------------------------------------------------

TEST_F(JointKindTest, AResetConfigurableJointIsFreeInAllSixMotionsWithFlags0AndProjectionAt5Degrees)
{
    auto* joint = AddJoint<Ormel::ConfigurableJoint>("Free", Vector3f(0, 0, 0));
    auto desc = KitDesc<physkit::D6JointDesc>(*joint);
    for (physkit::D6Motion motion : {desc.xMotion, desc.yMotion, desc.zMotion, desc.swing1Motion, desc.swing2Motion, desc.twistMotion})
        EXPECT_EQ(motion, physkit::kD6MotionFree);
    EXPECT_EQ(desc.flags, 0u);
    // 5 degrees are 0.08727 radians, which the tolerance of 1e-4 accepts as 0.0873. Angle and
    // distance reach the kit even though the projection mode is none.
    EXPECT_NEAR(desc.projectionAngle, 0.0873f, 1e-4f);
    EXPECT_EQ(desc.projectionDistance, 0.1f);
    EXPECT_EQ(desc.projectionMode, physkit::kJointProjectNone);
    for (const physkit::JointDriveDesc* drive : {&desc.xDrive, &desc.yDrive, &desc.zDrive, &desc.swingDrive, &desc.twistDrive, &desc.slerpDrive})
    {
        EXPECT_EQ(drive->driveType, 0u);
        // The largest finite float, so a reset drive puts no practical cap on its force.
        EXPECT_EQ(drive->forceLimit, 3.4028235e38f);
    }
    EXPECT_TRUE(NearRotation(desc.driveOrientation, Quaternionf::identity()));
    EXPECT_TRUE(Near(desc.localNormal[0], Vector3f(0, 1, 0)));
}

TEST_F(JointKindTest, ConfigurableSettingsReachTheKitMotionByMotion)
{
    // Nearly every setting gets a number of its own, so a value that lands in the wrong slot of
    // the kit's descriptor shows up as a mismatch.
    StoredConfigurableValues values;
    // x, y, z, angular x (twist), angular y (swing 1), angular z (swing 2).
    const int32_t motions[6] = {0, 1, 2, 1, 0, 2};
    // As stored, 0 is locked, 1 limited and 2 free. The fourth entry, 1, therefore makes the twist
    // limited, the fifth, 0, locks swing 1 and the sixth, 2, frees swing 2.
    std::copy(motions, motions + 6, values.motions);
    // A distance, not an angle: 0.5 reaches the kit without a conversion to radians.
    values.linearLimit = StoredSoftLimit{0.5f, 0.1f, 3.0f, 0.2f};
    // The low end is above the high one on purpose. As with the character joint, the ends are
    // exchanged whole: the kit's low end is -20 degrees with restitution 0.3, its high end 40
    // degrees with 0.2.
    values.lowAngularX = StoredSoftLimit{40.0f, 0.2f, 0, 0};
    values.highAngularX = StoredSoftLimit{-20.0f, 0.3f, 0, 0};
    values.angularY = StoredSoftLimit{45.0f, 0, 1.0f, 0};
    values.angularZ = StoredSoftLimit{90.0f, 0, 0, 2.0f};
    // The fields are mode, spring, damper and maximum force. From one drive to the next the spring
    // goes up by 1 and the force by 100, which lets the check below work out the force from the
    // spring.
    values.xDrive = StoredDrive{1, 10.0f, 1.0f, 100.0f};
    values.yDrive = StoredDrive{2, 11.0f, 2.0f, 200.0f};
    values.zDrive = StoredDrive{3, 12.0f, 3.0f, 300.0f};
    values.angularXDrive = StoredDrive{1, 13.0f, 4.0f, 400.0f};
    values.angularYZDrive = StoredDrive{2, 14.0f, 5.0f, 500.0f};
    values.slerpDrive = StoredDrive{3, 15.0f, 6.0f, 600.0f};
    values.targetPosition = Vector3f(1, 2, 3);
    values.targetVelocity = Vector3f(4, 5, 6);
    values.targetAngularVelocity = Vector3f(7, 8, 9);
    Quaternionf target = AxisTurn(Vector3f(0, 0, 1), 0.5f);
    // Copies four floats starting at x, so it relies on the quaternion keeping x, y, z and w next
    // to each other in that order, which is also the order of the stored array.
    std::copy(&target.x, &target.x + 4, values.targetRotation);
    values.projectionMode = 1;
    values.projectionDistance = 0.25f;
    values.projectionAngle = 10.0f;
    // Mode 7 is neither refused nor brought back into range: the kit joint is created and the mode
    // acts like 1. Motions and drive modes are treated differently, as numbers out of range there
    // leave the component without a kit joint.
    for (int32_t mode : {0, 1, 7})
    {
        SCOPED_TRACE(mode);
        values.rotationDriveMode = mode;
        auto* joint = LoadJoint<Ormel::ConfigurableJoint>("Configured", Vector3f(0, 0, 0), StoredConfigurableJoint(0, values));
        auto desc = KitDesc<physkit::D6JointDesc>(*joint);
        EXPECT_EQ(desc.xMotion, physkit::kD6MotionLocked);
        EXPECT_EQ(desc.yMotion, physkit::kD6MotionLimited);
        EXPECT_EQ(desc.zMotion, physkit::kD6MotionFree);
        EXPECT_EQ(desc.twistMotion, physkit::kD6MotionLimited);
        EXPECT_EQ(desc.swing1Motion, physkit::kD6MotionLocked);
        EXPECT_EQ(desc.swing2Motion, physkit::kD6MotionFree);
        ExpectLimit(desc.linearLimit, 0.5f, 0.1f, 3.0f, 0.2f);
        ExpectLimit(desc.twistLimit.low, -20.0f * kDegree, 0.3f, 0, 0);
        ExpectLimit(desc.twistLimit.high, 40.0f * kDegree, 0.2f, 0, 0);
        ExpectLimit(desc.swing1Limit, 45.0f * kDegree, 0, 1.0f, 0);
        ExpectLimit(desc.swing2Limit, 90.0f * kDegree, 0, 0, 2.0f);
        // Drive by drive: the twist drive is angular x's, the swing drive angular y and z's.
        struct Expected
        {
            const physkit::JointDriveDesc* drive;
            uint32_t type;
            float spring;
        } drives[] = {{&desc.xDrive, 1, 10}, {&desc.yDrive, 2, 11},     {&desc.zDrive, 3, 12},
                      {&desc.twistDrive, 1, 13}, {&desc.swingDrive, 2, 14}, {&desc.slerpDrive, 3, 15}};
        for (const Expected& e : drives)
        {
            EXPECT_EQ(e.drive->driveType, e.type);
            EXPECT_EQ(e.drive->spring, e.spring);
            // A spring of 10 goes with a force of 100 and one of 14 with 500: (14 - 9) x 100.
            EXPECT_EQ(e.drive->forceLimit, (e.spring - 9.0f) * 100.0f);
        }
        EXPECT_TRUE(Near(desc.drivePosition, Vector3f(1, 2, 3)));
        EXPECT_TRUE(Near(desc.driveLinearVelocity, Vector3f(4, 5, 6)));
        EXPECT_TRUE(Near(desc.driveAngularVelocity, Vector3f(7, 8, 9)));
        EXPECT_TRUE(NearRotation(desc.driveOrientation, target));
        // The stored mode 1 becomes the kit's point and minimum distance projection; the reset
        // joint above has none.
        EXPECT_EQ(desc.projectionMode, physkit::kJointProjectPointMinDistance);
        EXPECT_EQ(desc.projectionDistance, 0.25f);
        EXPECT_NEAR(desc.projectionAngle, 10.0f * kDegree, 1e-6f);
        EXPECT_EQ(desc.gearRatio, 1.0f);
        // Any mode but 0 hands the rotation to the slerp drive.
        EXPECT_EQ(desc.flags, mode != 0 ? (uint32_t)physkit::kD6SlerpDrive : 0u);
    }
}

TEST_F(JointKindTest, ConfiguredInWorldSpaceTheAxesIgnoreTheGameObjectsRotation)
{
    // The game object turned a quarter about y: its x axis points along the world's -z.
    Quaternionf quarter = AxisTurn(Vector3f(0, 1, 0), 1.5707964f);
    for (uint8_t world : {0, 1})
    {
        SCOPED_TRACE(world ? "world space" : "the game object's space");
        // The joint's axis keeps its default, x. The flag alone decides whether that x is the game
        // object's or the world's.
        StoredConfigurableValues values;
        values.configuredInWorldSpace = world;
        auto* joint =
            LoadJoint<Ormel::ConfigurableJoint>("Turned", Vector3f(0, 0, 0), StoredConfigurableJoint(0, values), quarter);
        auto desc = KitDesc<physkit::D6JointDesc>(*joint);
        // Slot 1 is the world: its axes are the world directions.
        EXPECT_TRUE(Near(desc.localAxis[1], world ? Vector3f(1, 0, 0) : Vector3f(0, 0, -1), 1e-4f));
        // The normal is y, the axis of the turn itself, so it comes out the same with either
        // setting.
        EXPECT_TRUE(Near(desc.localNormal[1], Vector3f(0, 1, 0), 1e-4f));
        // In world space the joint's axis is the world's x, which the body has to express in its
        // own frame. The quarter turn takes the body's z to the world's x, so there it is (0, 0,
        // 1). In the game object's space the axis is simply the body's x.
        EXPECT_TRUE(Near(desc.localAxis[0], world ? Vector3f(0, 0, 1) : Vector3f(1, 0, 0), 1e-4f));
    }
}

TEST_F(JointKindTest, WithSwappedBodiesTheOwnBodyIsTheSecondActorWithTheSecondFrame)
{
    Rigidbody* other = MakeBody("Other", Vector3f(4, 0, 0));
    StoredConfigurableValues values;
    values.connectedBody = other->GetInstanceID();
    values.anchor = Vector3f(0, 1, 0);
    values.axis = Vector3f(0, 0, 1);
    // With this off the connected anchor is used as stored, so (0, 0, 2) can be looked for in the
    // connected body's frame.
    values.autoConfigureConnectedAnchor = 0;
    values.connectedAnchor = Vector3f(0, 0, 2);
    values.swapBodies = 1;
    auto* joint = LoadJoint<Ormel::ConfigurableJoint>("Swapped", Vector3f(0, 0, 0), StoredConfigurableJoint(0, values));
    auto desc = KitDesc<physkit::D6JointDesc>(*joint);
    // Without the swap the own body is actor 0. The swap moves its anchor and axis along with it:
    // a frame stays with its body and only the slot changes.
    EXPECT_EQ(desc.actor[1], BodyOf(*joint)->GetActor());
    EXPECT_EQ(desc.actor[0], other->GetActor());
    EXPECT_TRUE(Near(desc.localAnchor[1], Vector3f(0, 1, 0)));
    EXPECT_TRUE(Near(desc.localAnchor[0], Vector3f(0, 0, 2)));
    EXPECT_TRUE(Near(desc.localAxis[1], Vector3f(0, 0, 1)));

    // New axes reach the frames of the same actors, the anchors left as they are.
    joint->SetSecondaryAxis(Vector3f(1, 0, 0));
    desc = KitDesc<physkit::D6JointDesc>(*joint);
    EXPECT_EQ(desc.actor[1], BodyOf(*joint)->GetActor());
    EXPECT_TRUE(Near(desc.localNormal[1], Vector3f(1, 0, 0)));
    EXPECT_TRUE(Near(desc.localNormal[0], Vector3f(1, 0, 0)));
    EXPECT_TRUE(Near(desc.localAnchor[1], Vector3f(0, 1, 0)));
    EXPECT_TRUE(Near(desc.localAnchor[0], Vector3f(0, 0, 2)));
}

TEST_F(JointKindTest, AConfigurableKitJointStillBrokenAfterLoadingIsReplaced)
{
    physkit::Scene* scene = GetDynamicsScene();
    physkit::UserNotify* engineNotify = scene->GetUserNotify();
    KeepBroken keep;
    // The scene's own notify object has to go back before the test ends, because keep is a local
    // and the scene would be left pointing at it. Until then the break stays hidden from the
    // component, which goes on holding the broken kit joint.
    scene->SetUserNotify(&keep);
    StoredConfigurableValues values;
    const int32_t locked[6] = {0, 0, 0, 0, 0, 0};
    std::copy(locked, locked + 6, values.motions);
    // With all six motions locked to the world the joint has to hold the body up against gravity,
    // and a single step is enough to exceed a break force of 1.
    values.breakForce = 1.0f;
    auto* joint = LoadJoint<Ormel::ConfigurableJoint>("Weak", Vector3f(0, 0, 0), StoredConfigurableJoint(0, values));
    physkit::Joint* first = joint->GetKitJoint();
    ASSERT_NE(first, nullptr);
    RunStep();
    scene->SetUserNotify(engineNotify);
    ASSERT_EQ(joint->GetKitJoint(), first) << "the component was not told";
    ASSERT_EQ(first->GetState(), physkit::kJointBroken);

    // The connected body was empty before and is empty again, so the joint's setup does not
    // change. The call only makes the component deal with its kit joint, which it finds broken and
    // replaces.
    joint->SetConnectedBody(PPtr<Rigidbody>());
    ASSERT_NE(joint->GetKitJoint(), nullptr);
    EXPECT_EQ(joint->GetKitJoint()->GetState(), physkit::kJointSimulating);
    // A count of 2 would mean that the replacement was created while the broken joint stayed in
    // the scene.
    EXPECT_EQ(scene->GetJointCount(), 1) << "the broken one released";
    // The replacement is built from the stored values: its twist is locked, where a reset joint
    // would have it free.
    EXPECT_EQ(KitDesc<physkit::D6JointDesc>(*joint).twistMotion, physkit::kD6MotionLocked);
}

TEST_F(JointKindTest, DescriptorsTheKitRefusesLeaveNoKitJoint)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        // A plain function pointer takes only lambdas without captures. That is why the case with
        // a target that is not a number spells the value out instead of using the local constant
        // above.
        void (*spoil)(StoredConfigurableValues&);
    } cases[] = {
        {"negative linear limit", [](StoredConfigurableValues& v) { v.linearLimit.limit = -1.0f; }},
        {"negative limit spring", [](StoredConfigurableValues& v) { v.angularY.spring = -2.0f; }},
        {"angular limit beyond a half turn", [](StoredConfigurableValues& v) { v.angularZ.limit = 270.0f; }},
        {"negative drive damper", [](StoredConfigurableValues& v) { v.slerpDrive.positionDamper = -1.0f; }},
        {"target not a number", [](StoredConfigurableValues& v) { v.targetPosition.y = std::numeric_limits<float>::quiet_NaN(); }},
        {"target rotation of no length", [](StoredConfigurableValues& v) { v.targetRotation[3] = 0.0f; }},
        {"motion out of range", [](StoredConfigurableValues& v) { v.motions[4] = 9; }},
        {"drive mode out of range", [](StoredConfigurableValues& v) { v.yDrive.mode = -1; }},
    };
    std::vector<Ormel::Joint*> joints;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Fresh values for each case, so the spoiled field is the only thing the kit can object
        // to.
        StoredConfigurableValues values;
        c.spoil(values);
        auto* joint = LoadJoint<Ormel::ConfigurableJoint>(c.name, Vector3f(0, 0, 0), StoredConfigurableJoint(0, values));
        // Loading still yields a component with a body; only the kit joint is missing. Code that
        // uses GetKitJoint must expect null.
        EXPECT_EQ(joint->GetKitJoint(), nullptr);
        joints.push_back(joint);
    }
    // The same of the spring and character joints.
    StoredSpringValues spring;
    spring.damper = -0.5f;
    joints.push_back(LoadJoint<Ormel::SpringJoint>("Spring", Vector3f(0, 0, 0), StoredSpringJoint(0, spring)));
    EXPECT_EQ(joints.back()->GetKitJoint(), nullptr);
    StoredCharacterValues character;
    character.swing1.spring = nan;
    joints.push_back(LoadJoint<Ormel::CharacterJoint>("Limb", Vector3f(0, 0, 0), StoredCharacterJoint(0, character)));
    EXPECT_EQ(joints.back()->GetKitJoint(), nullptr);
    // Ten joints were loaded, eight configurable ones, a spring and a character joint, and none
    // may have left anything in the scene.
    EXPECT_EQ(GetDynamicsScene()->GetJointCount(), 0);
    // Nothing refused reached the world: its bodies fall as numbers.
    for (int i = 0; i < 5; ++i)
        RunStep();
    for (Ormel::Joint* joint : joints)
    {
        // A value that is not a number would spread into the body's position if it had reached the
        // simulation. The bodies start at height 0, so a position below that also shows that
        // nothing holds them.
        Vector3f position = WorldPosition(*BodyOf(*joint));
        EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z));
        EXPECT_LT(position.y, 0.0f);
    }
}

// ---- Stored forms ---------------------------------------------------------------------------------

TEST_F(JointKindTest, TheStoredFormsHoldTheJointHeadTheirOwnFieldsAndTheJointTail)
{
    const std::vector<std::string> head = {"m_GameObject:PPtr<GameObject>:65601", "m_ConnectedBody:PPtr<Rigidbody>:2048",
                                           "m_Anchor:Vector3f:2099200", "m_Axis:Vector3f:2099200",
                                           "m_AutoConfigureConnectedAnchor:bool:2048", "m_ConnectedAnchor:Vector3f:2099200"};
    const std::vector<std::string> tail = {"m_BreakForce:float", "m_BreakTorque:float", "m_EnableCollision:bool"};
    // Builds the full expected list in stored order: head, own fields, tail. The comparison goes
    // element by element, so a field in the wrong place fails just like a missing one.
    auto with = [&](std::vector<std::string> own) {
        std::vector<std::string> fields = head;
        fields.insert(fields.end(), own.begin(), own.end());
        fields.insert(fields.end(), tail.begin(), tail.end());
        return fields;
    };
    TypeTree tree;
    auto* character = AddJoint<Ormel::CharacterJoint>("Character", Vector3f(0, 0, 0));
    EXPECT_EQ(StoredFields(*character, tree),
              with({"m_SwingAxis:Vector3f:2097152", "m_LowTwistLimit:SoftJointLimit", "m_HighTwistLimit:SoftJointLimit",
                    "m_Swing1Limit:SoftJointLimit", "m_Swing2Limit:SoftJointLimit"}));
    auto* configurable = AddJoint<Ormel::ConfigurableJoint>("Configurable", Vector3f(0, 0, 0));
    EXPECT_EQ(StoredFields(*configurable, tree),
              with({"m_SecondaryAxis:Vector3f:2097152", "m_XMotion:int", "m_YMotion:int", "m_ZMotion:int",
                    "m_AngularXMotion:int", "m_AngularYMotion:int", "m_AngularZMotion:int", "m_LinearLimit:SoftJointLimit",
                    "m_LowAngularXLimit:SoftJointLimit", "m_HighAngularXLimit:SoftJointLimit", "m_AngularYLimit:SoftJointLimit",
                    "m_AngularZLimit:SoftJointLimit", "m_TargetPosition:Vector3f:2097152", "m_TargetVelocity:Vector3f:2097152",
                    "m_XDrive:JointDrive", "m_YDrive:JointDrive", "m_ZDrive:JointDrive", "m_TargetRotation:Quaternionf:2097152",
                    "m_TargetAngularVelocity:Vector3f:2097152", "m_RotationDriveMode:int", "m_AngularXDrive:JointDrive",
                    "m_AngularYZDrive:JointDrive", "m_SlerpDrive:JointDrive", "m_ProjectionMode:int",
                    "m_ProjectionDistance:float", "m_ProjectionAngle:float", "m_ConfiguredInWorldSpace:bool",
                    "m_SwapBodies:bool"}));
    // The tree was last filled for the configurable joint, which is the one with drives. A
    // StoredFields call for another joint placed before this loop would leave no m_XDrive to find,
    // and the checks inside would be skipped without a failure.
    for (const TypeTree& child : tree.m_Children)
        if (child.m_Name == "m_XDrive")
        {
            EXPECT_EQ(child.m_Version, 2);
            std::vector<std::string> fields;
            // The bit 0x4000 is cleared before the comparison, so it does not matter whether a
            // field has it: 0x4800 and 0x0800 both read as 2048.
            for (const TypeTree& field : child.m_Children)
                fields.push_back(std::string(field.m_Name.c_str()) + ":" + std::to_string(field.m_MetaFlag & ~0x4000u));
            EXPECT_EQ(fields, (std::vector<std::string>{"mode:2048", "positionSpring:2048", "positionDamper:2048",
                                                        "maximumForce:2048"}));
        }

    // What the stored forms hold reads back into the same bytes.
    StoredCharacterValues characterValues;
    characterValues.autoConfigureConnectedAnchor = 0;
    characterValues.swingAxis = Vector3f(0, 0, 1);
    characterValues.lowTwist = StoredSoftLimit{-5.0f, 0.5f, 1.0f, 2.0f};
    StoredConfigurableValues configurableValues;
    configurableValues.autoConfigureConnectedAnchor = 0;
    // Values that differ from the defaults, so a field that is skipped on reading would be written
    // back with other bytes.
    configurableValues.motions[3] = 0;
    configurableValues.slerpDrive = StoredDrive{3, 1.0f, 2.0f, 3.0f};
    configurableValues.swapBodies = 1;
    configurableValues.enableCollision = 1;
    for (const auto& [classID, stored] : {std::make_pair(kClassCharacterJoint, StoredCharacterJoint(0, characterValues)),
                                          std::make_pair(kClassConfigurableJoint, StoredConfigurableJoint(0, configurableValues))})
    {
        SCOPED_TRACE(classID);
        Ormel::GameObject* gameObject = MakeGameObject("Loaded", Vector3f(0, 0, 0));
        // The body is there before the joint is attached and finished. The fields are read into
        // the bare component first, and AfterLoad comes last, because by then the component needs
        // its values, its game object and the body to create the kit joint.
        AddBody(*gameObject);
        auto* component = static_cast<Ormel::Joint*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
        ReadObjectFromBuffer(*component, stored, kNoTransferFlags);
        gameObject->AppendComponent(component);
        component->AfterLoad(kAfterLoadFromDisk);
        EXPECT_NE(component->GetKitJoint(), nullptr);
        dynamic_array<uint8_t> written;
        WriteObjectToBuffer(*component, written, kNoTransferFlags);
        // This has to stop the test on failure: the comparison below reads as many bytes from the
        // written buffer as the stored one holds and would run past the end of a shorter one.
        ASSERT_EQ(written.size(), stored.size());
        // The first 8 bytes are left out. They belong to m_GameObject, the first stored field,
        // which now refers to the game object made here and not to what the stored bytes held.
        EXPECT_EQ(std::memcmp(written.data() + 8, stored.data() + 8, stored.size() - 8), 0);
    }
}

} // namespace character_configurable_joint
