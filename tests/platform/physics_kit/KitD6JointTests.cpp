// The kit's distance and six-degree joints: descriptors they refuse, settings loaded, saved and
// changed on a live joint, hard and springy distance ends, locked, limited and free motions
// (the fixed joint, the linear limit, the twist ends and the swing cone), the drives, the
// projection, and breaking.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/physics_kit/PhysicsKit.h"
#include "tests/platform/physics_kit/KitTestSupport.h"

using namespace physkit;

namespace
{
Vec3 Sub(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}
float Length(const Vec3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
// This is the inverse for unit quaternions only, which is what the tests pass.
Quat Conjugate(const Quat& q)
{
    return Quat{-q.x, -q.y, -q.z, q.w};
}
// The product applies b first and then a. Conjugate(a) times b is therefore the turn that leads
// from a to b, seen in the frame of a.
Quat Multiply(const Quat& a, const Quat& b)
{
    return Quat{a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Puts the vector into a quaternion with w = 0 and forms q v q*. The length is kept as long as q
// has length 1.
Vec3 Rotate(const Quat& q, const Vec3& v)
{
    Quat r = Multiply(Multiply(q, Quat{v.x, v.y, v.z, 0.0f}), Conjugate(q));
    return Vec3{r.x, r.y, r.z};
}
// A turn of the angle about a unit axis.
Quat Turn(const Vec3& axis, float angle)
{
    // The axis must have length 1, or the result is no rotation.
    float s = std::sin(angle / 2.0f);
    return Quat{axis.x * s, axis.y * s, axis.z * s, std::cos(angle / 2.0f)};
}
// The angle of a rotation, 0 to pi.
float AngleOf(const Quat& q)
{
    // q and -q are the same rotation, hence the absolute value. Rounding can push w slightly above
    // 1, where acos gives no number, hence the min.
    return 2.0f * std::acos(std::min(1.0f, std::fabs(q.w)));
}
// The turn of an actor about a world axis, from an orientation about that axis alone.
float TurnAbout(const Actor& actor, int axis)
{
    Quat q = actor.GetGlobalOrientation();
    float component = axis == 0 ? q.x : axis == 1 ? q.y : q.z;
    // Unlike AngleOf this keeps the sign. For a turn of 0.5 about x, x is 0.247 and w is 0.969,
    // and twice the atan2 gives 0.5 again.
    return 2.0f * std::atan2(component, q.w);
}

// Logs the value each breaking joint reports. The break test hands it to the scene and reads the
// list after stepping.
class BreakForceRecorder : public UserNotify
{
public:
    bool OnJointBreak(float impulse, Joint&) override
    {
        forces.push_back(impulse);
        return true;
    }
    void OnWake(Actor**, uint32_t) override {}
    void OnSleep(Actor**, uint32_t) override {}
    std::vector<float> forces;
};
} // namespace

// The helpers split the work of a test: Moving describes a body, MakeBody puts it in the scene,
// ToWorld or Between works out the joint frames from the poses at that moment, and LockAll closes
// the motions that a test then opens one by one. A body must have its final pose before the frames
// are worked out.
class KitD6JointTest : public KitTest
{
protected:
    // A joint of the body (slot 0) to the world (slot 1) whose frames meet at the world anchor
    // with the world axis and normal, the body's found from its pose.
    template <class Desc>
    Desc ToWorld(Actor& body, const Vec3& anchor, const Vec3& axis = Vec3{1, 0, 0}, const Vec3& normal = Vec3{0, 1, 0})
    {
        Desc desc;
        // Null as the second actor stands for the world.
        Between(desc, body, nullptr, anchor, axis, normal);
        return desc;
    }
    // Both frames at the world anchor, axis and normal.
    static void Between(JointDesc& desc, Actor& first, Actor* second, const Vec3& anchor, const Vec3& axis, const Vec3& normal)
    {
        Actor* actors[2] = {&first, second};
        for (int slot = 0; slot < 2; ++slot)
        {
            desc.actor[slot] = actors[slot];
            // The world has the default pose, so in its slot the local values are the world
            // values.
            Pose pose = actors[slot] != nullptr ? actors[slot]->GetGlobalPose() : Pose();
            // Turning by the inverse rotation brings world directions into the body's frame.
            Quat toLocal = Conjugate(pose.rotation);
            // The anchor is a point, so the position is taken off before turning; axis and normal
            // are directions and are turned only. An unturned body at (0, -1, 0) with the anchor
            // at the origin gets the local anchor (0, 1, 0).
            desc.localAnchor[slot] = Rotate(toLocal, Sub(anchor, pose.position));
            desc.localAxis[slot] = Rotate(toLocal, axis);
            desc.localNormal[slot] = Rotate(toLocal, normal);
        }
    }
    // A body of 1 kg at the position, moving and spinning as given, without angular damping.
    static BodyDesc Moving(const Vec3& velocity, const Vec3& spin = Vec3{}, float inertia = 1.0f)
    {
        BodyDesc body;
        body.mass = 1.0f;
        // The same inertia about every axis, so a spin does not wander from one axis to another.
        body.massSpaceInertia = Vec3{inertia, inertia, inertia};
        body.linearVelocity = velocity;
        body.angularVelocity = spin;
        // With no angular damping, what changes a spin in these tests is the joint and not a slow
        // loss.
        body.angularDamping = 0.0f;
        return body;
    }
    // This overload would hide the one inherited from KitTest, so the using declaration after it
    // brings that one back for calls with a position alone.
    Actor* MakeBody(const Vec3& position, BodyDesc body)
    {
        ActorDesc actor;
        actor.globalPose.position = position;
        // Points at the by-value parameter, which lives until CreateActor has returned.
        actor.body = &body;
        return m_Scene->CreateActor(actor);
    }
    using KitTest::MakeBody;
    // Call it before opening single motions; called afterwards it would close them again.
    static void LockAll(D6JointDesc& desc)
    {
        desc.xMotion = desc.yMotion = desc.zMotion = kD6MotionLocked;
        desc.swing1Motion = desc.swing2Motion = desc.twistMotion = kD6MotionLocked;
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            Step(kStep);
    }
};

// ---- Descriptors -------------------------------------------------------------------------------

TEST_F(KitD6JointTest, RefusedDescriptorsMakeNoJointAndSayWhy)
{
    // One body serves all the cases, since none of them may leave a joint on it.
    Actor* body = MakeBody(Vec3{0.0f, -1.0f, 0.0f});
    struct DistanceCase
    {
        const char* name;
        // Takes a good descriptor and breaks a single field. Two cases depend on the values set in
        // the loop: a minimum of 3 is wrong because the maximum is 2, and 1e20 is finite itself
        // but its square, 1e40, is beyond a float.
        void (*spoil)(DistanceJointDesc&);
    } distanceCases[] = {
        {"negative maximum", [](DistanceJointDesc& d) { d.maxDistance = -1.0f; }},
        {"negative minimum", [](DistanceJointDesc& d) { d.minDistance = -0.5f; }},
        {"maximum not a number", [](DistanceJointDesc& d) { d.maxDistance = NAN; }},
        {"maximum beyond what squares", [](DistanceJointDesc& d) { d.maxDistance = 1e20f; }},
        {"both ends the wrong way round", [](DistanceJointDesc& d) { d.minDistance = 3.0f; }},
        {"negative spring", [](DistanceJointDesc& d) { d.spring.spring = -2.0f; }},
        {"damper not a number", [](DistanceJointDesc& d) { d.spring.damper = NAN; }},
        {"unknown flag", [](DistanceJointDesc& d) { d.flags |= 8; }},
    };
    for (const DistanceCase& c : distanceCases)
    {
        SCOPED_TRACE(c.name);
        auto desc = ToWorld<DistanceJointDesc>(*body, Vec3{0.0f, 0.0f, 0.0f});
        desc.maxDistance = 2.0f;
        desc.minDistance = 1.0f;
        // Both ends and the spring are switched on, so the values being spoiled are in use.
        desc.flags = kDistanceMaxEnabled | kDistanceMinEnabled | kDistanceSpringEnabled;
        // Shows that the descriptor is good before it is spoiled; without this a refusal could
        // have some other cause.
        ASSERT_TRUE(desc.IsValid());
        c.spoil(desc);
        // Cleared after the set-up, so the one report expected below belongs to the refused joint.
        m_Stream.reports.clear();
        EXPECT_EQ(m_Scene->CreateJoint(desc), nullptr);
        ASSERT_EQ(m_Stream.reports.size(), 1u);
        EXPECT_EQ(m_Stream.reports[0].code, kErrorInvalidParameter);
    }

    struct D6Case
    {
        const char* name;
        // These cases work like the distance cases above. The motions stay at their free default,
        // so limits and drives are checked even where no motion uses them.
        void (*spoil)(D6JointDesc&);
    } d6Cases[] = {
        {"motion out of range", [](D6JointDesc& d) { d.twistMotion = (D6Motion)3; }},
        {"negative linear limit", [](D6JointDesc& d) { d.linearLimit.value = -0.1f; }},
        {"swing beyond half a turn", [](D6JointDesc& d) { d.swing1Limit.value = 3.2f; }},
        {"negative swing", [](D6JointDesc& d) { d.swing2Limit.value = -0.1f; }},
        {"twist ends the wrong way round", [](D6JointDesc& d) { d.twistLimit.low.value = 0.5f; }},
        {"twist beyond half a turn", [](D6JointDesc& d) { d.twistLimit.low.value = -3.3f; }},
        {"restitution above 1", [](D6JointDesc& d) { d.swing1Limit.restitution = 1.5f; }},
        {"negative limit spring", [](D6JointDesc& d) { d.linearLimit.spring = -1.0f; }},
        {"limit damping not a number", [](D6JointDesc& d) { d.twistLimit.high.damping = NAN; }},
        {"negative drive spring", [](D6JointDesc& d) { d.xDrive.spring = -1.0f; }},
        {"negative drive damping", [](D6JointDesc& d) { d.slerpDrive.damping = -1.0f; }},
        {"force limit not a number", [](D6JointDesc& d) { d.swingDrive.forceLimit = NAN; }},
        {"unknown drive type", [](D6JointDesc& d) { d.twistDrive.driveType = 4; }},
        {"target position not a number", [](D6JointDesc& d) { d.drivePosition.y = NAN; }},
        {"target orientation not a rotation", [](D6JointDesc& d) { d.driveOrientation = Quat{0, 0, 0, 2}; }},
        {"infinite target velocity", [](D6JointDesc& d) { d.driveLinearVelocity.z = INFINITY; }},
        {"target spin not a number", [](D6JointDesc& d) { d.driveAngularVelocity.x = NAN; }},
        {"unknown projection", [](D6JointDesc& d) { d.projectionMode = (JointProjectionMode)2; }},
        {"negative projection distance", [](D6JointDesc& d) { d.projectionDistance = -1.0f; }},
        {"gear ratio not a number", [](D6JointDesc& d) { d.gearRatio = NAN; }},
        {"unknown flag", [](D6JointDesc& d) { d.flags = 2; }},
    };
    for (const D6Case& c : d6Cases)
    {
        SCOPED_TRACE(c.name);
        auto desc = ToWorld<D6JointDesc>(*body, Vec3{0.0f, 0.0f, 0.0f});
        desc.swing1Limit.value = desc.swing2Limit.value = 0.5f;
        // The twist range is -0.2 to 0.2. Raising the low end to 0.5 puts it above the high end,
        // which is the case of the ends the wrong way round.
        desc.twistLimit.low.value = -0.2f;
        desc.twistLimit.high.value = 0.2f;
        ASSERT_TRUE(desc.IsValid());
        c.spoil(desc);
        m_Stream.reports.clear();
        EXPECT_EQ(m_Scene->CreateJoint(desc), nullptr);
        ASSERT_EQ(m_Stream.reports.size(), 1u);
    }
    // Counts the joints after all cases: no refused descriptor may have left one in the scene.
    EXPECT_EQ(m_Scene->GetJointCount(), 0);
}

TEST_F(KitD6JointTest, SettingsAreLoadedSavedAndChangedOnALiveJoint)
{
    Actor* body = MakeBody(Vec3{0.0f, -1.0f, 0.0f});
    // A default descriptor keeps the kit's defaults through a joint.
    Joint* d6 = m_Scene->CreateJoint(ToWorld<D6JointDesc>(*body, Vec3{0.0f, 0.0f, 0.0f}));
    ASSERT_NE(d6, nullptr);
    EXPECT_EQ(d6->GetType(), kJointD6);
    D6JointDesc saved;
    // Reads the settings back from the joint, not from the descriptor it was made with, so the
    // checks below cover the way in and the way out.
    ASSERT_TRUE(d6->SaveToDesc(saved));
    EXPECT_EQ(saved.xMotion, kD6MotionFree);
    EXPECT_EQ(saved.twistMotion, kD6MotionFree);
    // The largest float serves as no force limit at all.
    EXPECT_EQ(saved.slerpDrive.forceLimit, FLT_MAX);
    EXPECT_EQ(saved.projectionMode, kJointProjectNone);
    // Exact comparison is right here and below: the numbers are stored and returned, not computed.
    EXPECT_EQ(saved.projectionDistance, 0.1f);
    EXPECT_EQ(saved.projectionAngle, 0.0872f);
    EXPECT_EQ(saved.gearRatio, 1.0f);
    EXPECT_EQ(saved.driveOrientation.w, 1.0f);
    EXPECT_EQ(saved.flags, 0u);

    // The edits are made on the saved descriptor, so the actors and frames go back in as they came
    // out.
    saved.twistMotion = kD6MotionLimited;
    saved.twistLimit.low = JointLimitSoftDesc{-0.4f, 0.1f, 2.0f, 0.5f};
    saved.twistLimit.high = JointLimitSoftDesc{0.7f, 0.2f, 0.0f, 0.0f};
    // The order is type, spring, damping and force limit; the two types are combined as bits.
    saved.zDrive = JointDriveDesc{kD6DrivePosition | kD6DriveVelocity, 3.0f, 0.25f, 40.0f};
    saved.driveLinearVelocity = Vec3{0.0f, 0.0f, 1.5f};
    saved.flags = kD6SlerpDrive;
    ASSERT_TRUE(d6->LoadFromDesc(saved));
    // The target orientation alone, on the live joint.
    Quat turned = Turn(Vec3{0, 0, 1}, 0.5f);
    // Replaces the target orientation and nothing else. The checks that follow look at the limits,
    // the drive, the target velocity and the flag loaded just before, to see that they came
    // through.
    EXPECT_TRUE(d6->SetDriveOrientation(turned));
    D6JointDesc after;
    ASSERT_TRUE(d6->SaveToDesc(after));
    EXPECT_EQ(after.twistLimit.low.spring, 2.0f);
    EXPECT_EQ(after.twistLimit.high.value, 0.7f);
    EXPECT_EQ(after.zDrive.forceLimit, 40.0f);
    EXPECT_EQ(after.driveLinearVelocity.z, 1.5f);
    EXPECT_EQ(after.driveOrientation.z, turned.z);
    EXPECT_EQ(after.flags, (uint32_t)kD6SlerpDrive);

    // Refused: a rotation that is not one, a descriptor of another type, and the drive on a
    // joint without one. Nothing changes.
    m_Stream.reports.clear();
    // Four zeros have no length and so describe no rotation.
    EXPECT_FALSE(d6->SetDriveOrientation(Quat{0.0f, 0.0f, 0.0f, 0.0f}));
    DistanceJointDesc distance = ToWorld<DistanceJointDesc>(*body, Vec3{0.0f, 0.0f, 0.0f});
    // The descriptor is good in itself, as the next joint made from it shows; it is refused here
    // because the joint has another type.
    EXPECT_FALSE(d6->LoadFromDesc(distance));
    Joint* rope = m_Scene->CreateJoint(distance);
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(rope->GetType(), kJointDistance);
    EXPECT_FALSE(rope->SetDriveOrientation(turned));
    EXPECT_FALSE(rope->SaveToDesc(after));
    // One report for each of the four refusals: the zero rotation, the foreign descriptor, the
    // drive on the distance joint and the save into a six-degree descriptor.
    EXPECT_EQ(m_Stream.reports.size(), 4u);
    D6JointDesc kept;
    ASSERT_TRUE(d6->SaveToDesc(kept));
    // The refused zero rotation must not have replaced the one set earlier.
    EXPECT_EQ(kept.driveOrientation.z, turned.z);
}

// ---- The distance joint ------------------------------------------------------------------------

TEST_F(KitD6JointTest, DistanceEndsHoldHardOrGiveWithTheSpring)
{
    struct Case
    {
        const char* name;
        float gravity;
        Vec3 start;
        Vec3 velocity;
        uint32_t flags;
        SpringDesc spring;
        // All three are distances from the origin: the smallest and largest seen during the run,
        // and the one at its end.
        float lowest, highest, settled;
    } cases[] = {
        // Hanging half a unit below the anchor, falling to the maximum of 1 and held there.
        {"hard maximum", -9.81f, Vec3{0, -0.5f, 0}, Vec3{}, kDistanceMaxEnabled, SpringDesc{}, 0.0f, 1.01f, 1.0f},
        // The spring holds the weight a little beyond the end: 9.81 N over 100 N/m.
        {"springy maximum", -9.81f, Vec3{0, -1.0f, 0}, Vec3{}, kDistanceMaxEnabled | kDistanceSpringEnabled,
         SpringDesc{100.0f, 10.0f, 0.0f}, 0.0f, 1.15f, 1.0981f},
        // Thrown at the anchor, stopped at the minimum.
        {"hard minimum", 0.0f, Vec3{0, -2.0f, 0}, Vec3{0, 3.0f, 0}, kDistanceMinEnabled, SpringDesc{}, 0.99f, 2.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Scene->SetGravity(Vec3{0.0f, c.gravity, 0.0f});
        Actor* body = MakeBody(c.start, Moving(c.velocity));
        // From the body's centre to the world's origin.
        auto desc = ToWorld<DistanceJointDesc>(*body, Vec3{0.0f, 0.0f, 0.0f});
        // ToWorld puts the body's anchor at the origin too, where the two anchors have no distance
        // between them. Moving it to the body's centre makes the joint's distance equal to the
        // length of the body's position.
        desc.localAnchor[0] = Vec3{};
        desc.maxDistance = 1.0f;
        // Both ends are set to 1 in every case; the flags decide which of them holds.
        desc.minDistance = 1.0f;
        desc.flags = c.flags;
        desc.spring = c.spring;
        ASSERT_NE(m_Scene->CreateJoint(desc), nullptr);
        // The starting values are beyond anything measured, so the first step replaces them.
        float lowest = FLT_MAX, highest = 0.0f;
        // 150 steps of 0.02 s are 3 s. The thrown body covers the unit to its minimum in a third
        // of a second, and the sprung one has time to come to rest.
        for (int i = 0; i < 150; ++i)
        {
            Step(kStep);
            float distance = Length(body->GetGlobalPosition());
            lowest = std::min(lowest, distance);
            highest = std::max(highest, distance);
        }
        EXPECT_GE(lowest, c.lowest);
        EXPECT_LE(highest, c.highest);
        // For the spring the end is 1 + 9.81 / 100 = 1.0981, where the pull equals the weight.
        EXPECT_NEAR(Length(body->GetGlobalPosition()), c.settled, 0.005f);
        m_Scene->ReleaseActor(*body);
    }
}

// ---- Motions -----------------------------------------------------------------------------------

TEST_F(KitD6JointTest, AllMotionsLockedHoldTheRelativePoseOfTheMoment)
{
    // To the world: a turned body stays where and how it is under gravity.
    Actor* pinned = MakeBody(Vec3{2.0f, 1.0f, 0.0f});
    // The axis has length 1, as 0.36 + 0.64 = 1. Leaning it between x and z makes sure the frames
    // are turned properly and not just shifted.
    Quat turned = Turn(Vec3{0.6f, 0.0f, 0.8f}, 0.7f);
    pinned->SetGlobalOrientation(turned);
    // Comes after the orientation is set, because the frames are found from the pose. The anchor
    // is half a unit from the centre, so the weight tries to turn the body as well as pull it
    // down.
    auto toWorld = ToWorld<D6JointDesc>(*pinned, Vec3{2.5f, 1.0f, 0.0f});
    LockAll(toWorld);
    ASSERT_NE(m_Scene->CreateJoint(toWorld), nullptr);

    // Between two bodies: the pair falls and spins, the one staying where it was on the other.
    Actor* first = MakeBody(Vec3{0.0f, 0.0f, 0.0f});
    Actor* second = MakeBody(Vec3{1.0f, 0.5f, 0.0f});
    second->SetGlobalOrientation(Turn(Vec3{0.0f, 1.0f, 0.0f}, 0.4f));
    D6JointDesc between;
    // The second body takes slot 0 and the first slot 1. The axis and normal differ from the
    // defaults, so a lock that only works along x and y would show.
    Between(between, *second, first, Vec3{0.5f, 0.25f, 0.0f}, Vec3{0, 0, 1}, Vec3{1, 0, 0});
    LockAll(between);
    ASSERT_NE(m_Scene->CreateJoint(between), nullptr);
    // Only the first body is set spinning; the joint has to take the second along.
    first->SetAngularVelocity(Vec3{0.0f, 0.0f, 2.0f});
    auto relative = [&](Vec3& position, Quat& rotation) {
        Quat toFirst = Conjugate(first->GetGlobalOrientation());
        // The offset is seen from the first body, so it stays the same while the pair falls and
        // turns together.
        position = Rotate(toFirst, Sub(second->GetGlobalPosition(), first->GetGlobalPosition()));
        rotation = Multiply(toFirst, second->GetGlobalOrientation());
    };
    Vec3 startPosition;
    Quat startRotation;
    // Taken before the first step: this is the pose the joint has to hold.
    relative(startPosition, startRotation);

    Steps(50);
    EXPECT_LT(Length(Sub(pinned->GetGlobalPosition(), Vec3{2.0f, 1.0f, 0.0f})), 0.01f);
    // The inverse of the old turn times the new one is the turn in between; its angle is 0 if
    // nothing has moved.
    EXPECT_LT(AngleOf(Multiply(Conjugate(turned), pinned->GetGlobalOrientation())), 0.01f);
    Vec3 position;
    Quat rotation;
    relative(position, rotation);
    EXPECT_LT(Length(Sub(position, startPosition)), 0.02f);
    EXPECT_LT(AngleOf(Multiply(Conjugate(startRotation), rotation)), 0.02f);
    // Guards against a false pass: a pair that did not move at all would also keep its relative
    // pose. In 1 s of free fall it drops nearly 5 units.
    EXPECT_LT(first->GetGlobalPosition().y, -1.0f) << "the pair fell";
}

TEST_F(KitD6JointTest, LimitedMotionsStopAtTheirLimits)
{
    struct Case
    {
        const char* name;
        float gravity;
        Vec3 start;
        Vec3 velocity;
        Vec3 spin;
        std::function<void(D6JointDesc&)> set;
        // What is measured, and the limit it reaches and never passes.
        std::function<float(Actor&)> measure;
        // Measured values are arranged so that the limit is a positive number and larger means
        // closer to it.
        float limit;
        // What stays still meanwhile, if anything.
        std::function<float(Actor&)> held;
    } cases[] = {
        {"linear limit in all directions", -9.81f, Vec3{0, 0, 0}, Vec3{0.5f, 0, 0}, Vec3{},
         [](D6JointDesc& d) {
             LockAll(d);
             // One limit covers the three directions together: the body may be anywhere within 0.5
             // of the anchor. The sideways push makes it land on that sphere off the vertical, so
             // the length is measured and not y.
             d.xMotion = d.yMotion = d.zMotion = kD6MotionLimited;
             d.linearLimit.value = 0.5f;
         },
         [](Actor& a) { return Length(a.GetGlobalPosition()); }, 0.5f},
        {"twist high end", 0.0f, Vec3{}, Vec3{}, Vec3{3, 0, 0},
         [](D6JointDesc& d) {
             LockAll(d);
             d.twistMotion = kD6MotionLimited;
             // The ends differ on purpose. If the joint mixed them up, the body would stop at 0.3
             // instead of 0.5.
             d.twistLimit.low.value = -0.3f;
             d.twistLimit.high.value = 0.5f;
         },
         [](Actor& a) { return TurnAbout(a, 0); }, 0.5f},
        {"twist low end", 0.0f, Vec3{}, Vec3{}, Vec3{-3, 0, 0},
         [](D6JointDesc& d) {
             LockAll(d);
             d.twistMotion = kD6MotionLimited;
             // The spin now goes the other way, and the measure is negated so that the low end of
             // -0.3 is read as 0.3.
             d.twistLimit.low.value = -0.3f;
             d.twistLimit.high.value = 0.5f;
         },
         [](Actor& a) { return -TurnAbout(a, 0); }, 0.3f},
        // A body on the axis one unit out: falling, it swings about z into swing 2's edge of the
        // cone; thrown sideways, about y into swing 1's.
        {"cone, swing 2", -9.81f, Vec3{1, 0, 0}, Vec3{}, Vec3{},
         [](D6JointDesc& d) {
             LockAll(d);
             d.swing1Motion = d.swing2Motion = kD6MotionLimited;
             d.swing1Limit.value = 0.6f;
             // The cone is wider one way than the other. The body sits one unit out on the axis,
             // so its x is the cosine of the swing: at 0.3 it is about 0.955. The min keeps
             // rounding above 1 out of acos.
             d.swing2Limit.value = 0.3f;
         },
         [](Actor& a) { return std::acos(std::min(1.0f, a.GetGlobalPosition().x)); }, 0.3f},
        {"cone, swing 1", 0.0f, Vec3{1, 0, 0}, Vec3{0, 0, -2}, Vec3{},
         [](D6JointDesc& d) {
             LockAll(d);
             d.swing1Motion = d.swing2Motion = kD6MotionLimited;
             // Same cone as before, but the throw along -z swings the body about y, where the
             // wider edge of 0.6 applies.
             d.swing1Limit.value = 0.6f;
             d.swing2Limit.value = 0.3f;
         },
         [](Actor& a) { return std::acos(std::min(1.0f, a.GetGlobalPosition().x)); }, 0.6f},
        // Swing 2 limited to 0 holds the axis level against gravity; swing 1 still stops at
        // its end.
        {"swing 1 alone", -9.81f, Vec3{1, 0, 0}, Vec3{0, 0, -2}, Vec3{},
         [](D6JointDesc& d) {
             LockAll(d);
             d.swing1Motion = d.swing2Motion = kD6MotionLimited;
             d.swing1Limit.value = 0.6f;
             // A positive turn about y carries +x towards -z, hence the minus sign in the measure.
             // The second function watches the height, which gravity would change if swing 2 gave
             // way.
             d.swing2Limit.value = 0.0f;
         },
         [](Actor& a) { return std::atan2(-a.GetGlobalPosition().z, a.GetGlobalPosition().x); }, 0.6f,
         [](Actor& a) { return std::fabs(a.GetGlobalPosition().y); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Scene->SetGravity(Vec3{0.0f, c.gravity, 0.0f});
        // The small inertia makes the bodies easy to turn, so they reach their limits within the
        // run.
        BodyDesc bodyDesc = Moving(c.velocity, c.spin, 0.1f);
        // A light body one unit out from its joint needs more than the default four passes of
        // the solver to hold a swing against gravity while another meets its limit.
        bodyDesc.solverIterationCount = 8;
        Actor* body = MakeBody(c.start, bodyDesc);
        // Made from the starting pose, so the body's own frame meets the world's at the origin and
        // all angles count from 0.
        auto desc = ToWorld<D6JointDesc>(*body, Vec3{0.0f, 0.0f, 0.0f});
        c.set(desc);
        ASSERT_NE(m_Scene->CreateJoint(desc), nullptr);
        // Starts at the lowest float because a measure may be negative; starting from 0 would hide
        // that.
        float most = -FLT_MAX;
        float held = 0.0f;
        for (int i = 0; i < 100; ++i)
        {
            Step(kStep);
            most = std::max(most, c.measure(*body));
            // An empty function counts as false and must not be called. Cases without one leave
            // held at 0 and pass the last check.
            if (c.held)
                held = std::max(held, c.held(*body));
        }
        EXPECT_LE(most, c.limit + 0.02f) << "never past the limit";
        // The two bounds work together: a limit of 0.5 needs a largest value between 0.48 and
        // 0.52. A body that never moved would pass the first and fail this one.
        EXPECT_GE(most, c.limit - 0.02f) << "it got there";
        EXPECT_LE(held, 0.05f) << "what is held stays";
        m_Scene->ReleaseActor(*body);
    }
}

// ---- Drives ------------------------------------------------------------------------------------

TEST_F(KitD6JointTest, DrivesPullTowardsTheirTargetsWithinTheirForce)
{
    // Without gravity the drive is the one thing that moves the body.
    m_Scene->SetGravity(Vec3{0.0f, 0.0f, 0.0f});
    const Vec3 x{1, 0, 0}, z{0, 0, 1};
    struct Case
    {
        const char* name;
        // Runs after LockAll, so each case opens just the motions its drive works on and the rest
        // stay shut.
        std::function<void(D6JointDesc&)> set;
        int steps;
        std::function<float(Actor&)> measure;
        float expected;
    } cases[] = {
        {"position along x", [](D6JointDesc& d) {
             d.xMotion = kD6MotionFree;
             // A spring of 50 and a damping of 10 on 1 kg swing past the target slightly and then
             // settle; the 300 steps, or 6 s, leave ample time for that.
             d.xDrive = JointDriveDesc{kD6DrivePosition, 50.0f, 10.0f, FLT_MAX};
             d.drivePosition.x = 1.0f;
         },
         300, [](Actor& a) { return a.GetGlobalPosition().x; }, 1.0f},
        {"velocity along y", [](D6JointDesc& d) {
             d.yMotion = kD6MotionFree;
             // A velocity drive has no spring. The damping is the strength with which the speed is
             // pulled to its target, and 1000 gets it there within a few steps.
             d.yDrive = JointDriveDesc{kD6DriveVelocity, 0.0f, 1000.0f, FLT_MAX};
             d.driveLinearVelocity.y = 2.0f;
         },
         10, [](Actor& a) { return a.GetLinearVelocity().y; }, 2.0f},
        // 1 N on 1 kg for 10 steps of 0.02 s.
        {"velocity within the force limit", [](D6JointDesc& d) {
             d.yMotion = kD6MotionFree;
             // The damping alone would ask for a huge force, so the limit of 1 N decides. It gives
             // 1 m/s² for 0.2 s, which is 0.2 and not the target of 2.
             d.yDrive = JointDriveDesc{kD6DriveVelocity, 0.0f, 1e6f, 1.0f};
             d.driveLinearVelocity.y = 2.0f;
         },
         10, [](Actor& a) { return a.GetLinearVelocity().y; }, 0.2f},
        {"twist", [x](D6JointDesc& d) {
             d.twistMotion = kD6MotionFree;
             d.twistDrive = JointDriveDesc{kD6DrivePosition, 20.0f, 5.0f, FLT_MAX};
             // The target is a turn about x, the joint's axis, which is what the twist measures.
             d.driveOrientation = Turn(x, 0.5f);
         },
         300, [](Actor& a) { return TurnAbout(a, 0); }, 0.5f},
        {"swing", [z](D6JointDesc& d) {
             d.swing2Motion = kD6MotionFree;
             d.swingDrive = JointDriveDesc{kD6DrivePosition, 20.0f, 5.0f, FLT_MAX};
             // With the axis along x and the normal along y, a turn about z is swing 2, so that is
             // the motion left open.
             d.driveOrientation = Turn(z, 0.4f);
         },
         300, [](Actor& a) { return TurnAbout(a, 2); }, 0.4f},
        {"slerp", [z](D6JointDesc& d) {
             d.swing1Motion = d.swing2Motion = d.twistMotion = kD6MotionFree;
             d.slerpDrive = JointDriveDesc{kD6DrivePosition, 20.0f, 5.0f, FLT_MAX};
             d.driveOrientation = Turn(z, 0.6f);
             // The flag hands all three turning motions to the slerp drive, which is why all of
             // them are opened.
             d.flags = kD6SlerpDrive;
         },
         300, [](Actor& a) { return TurnAbout(a, 2); }, 0.6f},
        {"spin", [](D6JointDesc& d) {
             d.swing1Motion = d.swing2Motion = d.twistMotion = kD6MotionFree;
             d.slerpDrive = JointDriveDesc{kD6DriveVelocity, 0.0f, 1000.0f, FLT_MAX};
             // The target spin is about y, an axis that is not the twist, so this goes through the
             // common drive as well.
             d.driveAngularVelocity = Vec3{0.0f, 1.5f, 0.0f};
             d.flags = kD6SlerpDrive;
         },
         10, [](Actor& a) { return a.GetAngularVelocity().y; }, 1.5f},
        // With the slerp flag the twist drive rests, though the slerp drive has no type.
        {"the slerp flag silences the twist drive", [x](D6JointDesc& d) {
             d.twistMotion = kD6MotionFree;
             d.twistDrive = JointDriveDesc{kD6DrivePosition, 20.0f, 5.0f, FLT_MAX};
             d.driveOrientation = Turn(x, 0.5f);
             // Same twist drive and target as the twist case, which reaches 0.5. The flag is the
             // difference that matters, and the body must stay at 0.
             d.flags = kD6SlerpDrive;
         },
         100, [](Actor& a) { return TurnAbout(a, 0); }, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A body that never sleeps: the drive is watched until it settles.
        BodyDesc bodyDesc = Moving(Vec3{});
        // Near its target a body gets slow; with both thresholds at 0 it is not put to sleep
        // before it arrives.
        bodyDesc.sleepLinearVelocity = bodyDesc.sleepAngularVelocity = 0.0f;
        Actor* body = MakeBody(Vec3{}, bodyDesc);
        auto desc = ToWorld<D6JointDesc>(*body, Vec3{0.0f, 0.0f, 0.0f});
        // Has to come before the case's own changes, or it would shut the motion just opened.
        LockAll(desc);
        c.set(desc);
        ASSERT_NE(m_Scene->CreateJoint(desc), nullptr);
        Steps(c.steps);
        EXPECT_NEAR(c.measure(*body), c.expected, 0.02f);
        m_Scene->ReleaseActor(*body);
    }
}

// ---- Projection and breaking ------------------------------------------------------------------

TEST_F(KitD6JointTest, ProjectionPutsABodyFarOutOfALockedJointBackAtOnce)
{
    m_Scene->SetGravity(Vec3{0.0f, 0.0f, 0.0f});
    // The same throw is run with projection off and on. The first run shows that the solver alone
    // does not bring the body back in one step, so the second result is due to the projection.
    for (JointProjectionMode mode : {kJointProjectNone, kJointProjectPointMinDistance})
    {
        SCOPED_TRACE(mode);
        Actor* body = MakeBody(Vec3{0.0f, 0.0f, 0.0f});
        auto desc = ToWorld<D6JointDesc>(*body, Vec3{0.0f, 0.0f, 0.0f});
        LockAll(desc);
        desc.projectionMode = mode;
        // Made while the body is in place, so the frames agree at first and the error comes from
        // the throw that follows.
        ASSERT_NE(m_Scene->CreateJoint(desc), nullptr);
        // Thrown out of the joint by hand.
        body->SetGlobalPosition(Vec3{2.0f, 0.0f, 0.0f});
        body->SetGlobalOrientation(Turn(Vec3{0, 1, 0}, 1.0f));
        // A single step, since more of them would let the solver close the gap without projection.
        Step(kStep);
        float distance = Length(body->GetGlobalPosition());
        float angle = AngleOf(body->GetGlobalOrientation());
        if (mode == kJointProjectNone)
        {
            // Of the 2 units and 1 radian it was thrown, more than half must be left.
            EXPECT_GT(distance, 1.0f) << "the solver only corrects a part of the error in a step";
            EXPECT_GT(angle, 0.5f);
        }
        else
        {
            // The descriptor's distance and angle are not set here, so the defaults of 0.1 and
            // 0.0872 apply. Projection has to bring the body within them, not exactly to zero.
            EXPECT_LE(distance, 0.1f);
            EXPECT_LE(angle, 0.0872f + 1e-3f);
        }
        m_Scene->ReleaseActor(*body);
    }
}

TEST_F(KitD6JointTest, DistanceAndSixDegreeJointsBreakAboveTheirMaximumForce)
{
    BreakForceRecorder notify;
    m_Scene->SetUserNotify(&notify);
    // The two limits lie on either side of the weight of 9.81 N: 1000 must hold and 5 must break.
    for (float maxForce : {1000.0f, 5.0f})
        for (JointType type : {kJointDistance, kJointD6})
        {
            SCOPED_TRACE(testing::Message() << "type " << type << ", maximum force " << maxForce);
            // One recorder serves all four runs, so the list is emptied before each.
            notify.forces.clear();
            // A 1 kg body hanging one unit below the anchor: the joint holds 9.81 N.
            Actor* body = MakeBody(Vec3{0.0f, -1.0f, 0.0f});
            auto distance = ToWorld<DistanceJointDesc>(*body, Vec3{0.0f, 0.0f, 0.0f});
            // The anchor goes to the body's centre, which puts the distance at exactly its maximum
            // of 1. The joint is under load from the first step, without a fall and a jerk that
            // would raise the force.
            distance.localAnchor[0] = Vec3{};
            distance.maxDistance = 1.0f;
            distance.flags = kDistanceMaxEnabled;
            auto d6 = ToWorld<D6JointDesc>(*body, Vec3{0.0f, 0.0f, 0.0f});
            LockAll(d6);
            // Both descriptors are built and one is picked through the common base. The maximum
            // force is then written to the picked one, and CreateJoint receives it by the same
            // reference.
            JointDesc& desc = type == kJointDistance ? (JointDesc&)distance : (JointDesc&)d6;
            desc.maxForce = maxForce;
            ASSERT_NE(m_Scene->CreateJoint(desc), nullptr);
            // Three steps are enough, as the full weight hangs on the joint from the start.
            Steps(3);
            if (maxForce > 100.0f)
            {
                EXPECT_TRUE(notify.forces.empty());
                EXPECT_NEAR(body->GetGlobalPosition().y, -1.0f, 0.01f);
            }
            else
            {
                // Exactly one report: a broken joint must not report again in the steps that
                // follow.
                ASSERT_EQ(notify.forces.size(), 1u);
                // What is reported is the load that broke the joint, so it has to lie above the
                // limit of 5.
                EXPECT_GT(notify.forces[0], maxForce);
                // After the break the joint is gone from the scene, not just switched off.
                EXPECT_EQ(m_Scene->GetJointCount(), 0);
            }
            m_Scene->ReleaseActor(*body);
        }
    // The recorder lives on this function's stack, so the scene must let go of it before the test
    // ends.
    m_Scene->SetUserNotify(nullptr);
}
