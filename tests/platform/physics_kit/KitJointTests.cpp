// The kit's revolute joint: descriptors it refuses, settings loaded and saved, a pendulum that
// keeps its anchor and axis, limits that stop (and bounce), the motor with its force and free
// spin, the spring, collision between the jointed actors on and off, breaking above the
// maximum force or torque, and joints that go with their actors.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "platform/physics_kit/PhysicsKit.h"
#include "tests/platform/physics_kit/KitTestSupport.h"

using namespace physkit;

namespace
{
constexpr float kPi = 3.14159265f;

// Keeps what the scene reports about breaking joints and answers with release: true lets the scene
// release the joint, false leaves it in place as broken. After a true answer the recorded pointer
// may be compared but not followed.
class BreakRecorder : public UserNotify
{
public:
    bool OnJointBreak(float impulse, Joint& joint) override
    {
        forces.push_back(impulse);
        joints.push_back(&joint);
        return release;
    }
    void OnWake(Actor**, uint32_t) override {}
    void OnSleep(Actor**, uint32_t) override {}

    bool release = true;
    std::vector<float> forces;
    std::vector<Joint*> joints;
};

// The turn of an actor about the world's z axis, from an orientation about z alone.
float TurnAboutZ(const Actor& actor)
{
    // A turn by a about z is the quaternion (0, 0, sin(a/2), cos(a/2)), so atan2 gives half the
    // angle. At -0.5 radians z is -0.247 and w is 0.969, which gives -0.25 and, doubled, -0.5.
    // With any turn about x or y mixed in, the result would not be the angle.
    Quat q = actor.GetGlobalOrientation();
    return 2.0f * std::atan2(q.z, q.w);
}
} // namespace

class KitJointTest : public KitTest
{
protected:
    // A hinge about the world's z axis through the world point, for the body (slot 0) against
    // the world (slot 1): the body's frame is found from its pose.
    RevoluteJointDesc HingeToWorld(Actor& body, const Vec3& worldAnchor)
    {
        // The second actor is left at its default, which stands for the world. Tests that join two
        // actors fill the slot in afterwards.
        RevoluteJointDesc desc;
        desc.actor[0] = &body;
        Vec3 position = body.GetGlobalPosition();
        // Only the position is taken off, not the orientation, so the body must still be unturned.
        // A body at (1, 0, 0) with the hinge at the origin gets the local anchor (-1, 0, 0).
        desc.localAnchor[0] = Vec3{worldAnchor.x - position.x, worldAnchor.y - position.y, worldAnchor.z - position.z};
        desc.localAnchor[1] = worldAnchor;
        for (int i = 0; i < 2; ++i)
        {
            // Both frames get the same axis and normal, so the joint's angle is zero in the pose
            // it is made in, and limits and spring targets count from there. The normal has to
            // stay off the axis, or the descriptor is refused.
            desc.localAxis[i] = Vec3{0.0f, 0.0f, 1.0f};
            desc.localNormal[i] = Vec3{1.0f, 0.0f, 0.0f};
        }
        return desc;
    }
    // The extents are half sizes, measured from the centre to each face. The descriptions are
    // locals that need to last only through CreateActor.
    Actor* MakeBoxBody(const Vec3& position, const Vec3& halfExtents)
    {
        BoxShapeDesc box;
        box.dimensions = halfExtents;
        BodyDesc body;
        body.mass = 1.0f;
        ActorDesc actor;
        actor.globalPose.position = position;
        actor.body = &body;
        actor.shapes.push_back(&box);
        return m_Scene->CreateActor(actor);
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            Step(kStep);
    }
};

TEST_F(KitJointTest, RefusedDescriptorsMakeNoJointAndSayWhy)
{
    // The hinge used below is one unit above this body. The static actor is there for the case
    // where neither side can move.
    Actor* body = MakeBody(Vec3{0.0f, 0.0f, 0.0f});
    BoxShapeDesc box;
    Actor* ground = MakeStatic(box, Pose());
    // Each function spoils one setting of a hinge that would otherwise be taken. Limit, motor and
    // spring values are spoiled without turning on the matching flag. The anchor of 1e20 is
    // finite, but its square, 1e40, is beyond the largest float, about 3.4e38.
    struct Case
    {
        const char* name;
        void (*spoil)(RevoluteJointDesc&, Actor* body, Actor* ground);
    } cases[] = {
        {"both slots the world", [](RevoluteJointDesc& d, Actor*, Actor*) { d.actor[0] = nullptr; }},
        {"one actor twice", [](RevoluteJointDesc& d, Actor* b, Actor*) { d.actor[1] = b; }},
        {"no actor with a body", [](RevoluteJointDesc& d, Actor*, Actor* g) { d.actor[0] = g; }},
        {"axis not of unit length", [](RevoluteJointDesc& d, Actor*, Actor*) { d.localAxis[0] = Vec3{0, 0, 2}; }},
        {"normal along the axis", [](RevoluteJointDesc& d, Actor*, Actor*) { d.localNormal[1] = Vec3{0, 0, 1}; }},
        {"anchor not a number", [](RevoluteJointDesc& d, Actor*, Actor*) { d.localAnchor[0].x = NAN; }},
        {"anchor beyond what squares", [](RevoluteJointDesc& d, Actor*, Actor*) { d.localAnchor[1].y = 1e20f; }},
        {"no force to hold", [](RevoluteJointDesc& d, Actor*, Actor*) { d.maxForce = 0.0f; }},
        {"torque not a number", [](RevoluteJointDesc& d, Actor*, Actor*) { d.maxTorque = NAN; }},
        {"limits the wrong way round", [](RevoluteJointDesc& d, Actor*, Actor*) { d.limit.low.value = 1.0f; }},
        {"restitution above 1", [](RevoluteJointDesc& d, Actor*, Actor*) { d.limit.high.restitution = 2.0f; }},
        {"limit not a number", [](RevoluteJointDesc& d, Actor*, Actor*) { d.limit.high.value = NAN; }},
        {"negative motor force", [](RevoluteJointDesc& d, Actor*, Actor*) { d.motor.maxForce = -1.0f; }},
        {"negative spring", [](RevoluteJointDesc& d, Actor*, Actor*) { d.spring.spring = -1.0f; }},
        {"unknown flag", [](RevoluteJointDesc& d, Actor*, Actor*) { d.flags = 8; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that a refusal comes from that case's change alone.
        RevoluteJointDesc desc = HingeToWorld(*body, Vec3{0.0f, 1.0f, 0.0f});
        c.spoil(desc, body, ground);
        m_Stream.reports.clear();
        EXPECT_EQ(m_Scene->CreateJoint(desc), nullptr);
        // Exactly one report a refusal, counted from the clear above; the assertion guards the
        // index on the next line.
        ASSERT_EQ(m_Stream.reports.size(), 1u);
        EXPECT_EQ(m_Stream.reports[0].code, kErrorInvalidParameter);
    }
    EXPECT_EQ(m_Scene->GetJointCount(), 0);

    // An actor of another scene.
    SceneDesc sceneDesc;
    // The stranger has a body and the descriptor is otherwise good, so what is wrong is only that
    // the two actors live in different scenes.
    Scene* second = m_Sdk->CreateScene(sceneDesc);
    BodyDesc bodyDesc;
    bodyDesc.mass = 1.0f;
    ActorDesc actorDesc;
    actorDesc.body = &bodyDesc;
    Actor* stranger = second->CreateActor(actorDesc);
    RevoluteJointDesc desc = HingeToWorld(*body, Vec3{0.0f, 1.0f, 0.0f});
    desc.actor[1] = stranger;
    EXPECT_EQ(m_Scene->CreateJoint(desc), nullptr);
    m_Sdk->ReleaseScene(*second);
}

TEST_F(KitJointTest, SettingsAreLoadedAndSavedAndABadLoadKeepsThem)
{
    Actor* body = MakeBody(Vec3{1.0f, 0.0f, 0.0f});
    RevoluteJointDesc desc = HingeToWorld(*body, Vec3{0.0f, 0.0f, 0.0f});
    // A limit is given as its angle first and its restitution second. The two ends carry different
    // values throughout, so a mix-up of low and high would show in the saved description.
    desc.limit.low = JointLimitDesc{-0.5f, 0.25f, 0.0f};
    desc.limit.high = JointLimitDesc{0.75f, 0.5f, 0.0f};
    // The order is target velocity, maximum force, free spin; for the spring on the next line the
    // target angle comes last.
    desc.motor = MotorDesc{3.0f, 10.0f, 1};
    desc.spring = SpringDesc{5.0f, 1.0f, 0.2f};
    desc.flags = kRevoluteLimitEnabled | kRevoluteMotorEnabled;
    // The maximum torque is left alone, and the saved description is expected to show FLT_MAX for
    // it: no limit.
    desc.maxForce = 100.0f;
    int owner = 7;
    // The joint hands this pointer back as it was given, both on itself and in a saved
    // description.
    desc.userData = &owner;
    Joint* joint = m_Scene->CreateJoint(desc);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->GetState(), kJointSimulating);
    EXPECT_EQ(joint->GetType(), kJointRevolute);
    EXPECT_EQ(joint->GetActor(0), body);
    EXPECT_EQ(joint->GetActor(1), nullptr);
    EXPECT_EQ(joint->userData, &owner);
    EXPECT_EQ(m_Scene->GetJointCount(), 1);
    EXPECT_EQ(m_Scene->GetJoint(0), joint);

    RevoluteJointDesc saved;
    ASSERT_TRUE(joint->SaveToDesc(saved));
    EXPECT_EQ(saved.limit.low.value, -0.5f);
    EXPECT_EQ(saved.limit.high.restitution, 0.5f);
    EXPECT_EQ(saved.motor.velTarget, 3.0f);
    EXPECT_EQ(saved.motor.freeSpin, 1);
    EXPECT_EQ(saved.spring.targetValue, 0.2f);
    EXPECT_EQ(saved.flags, desc.flags);
    EXPECT_EQ(saved.maxForce, 100.0f);
    EXPECT_EQ(saved.maxTorque, FLT_MAX);
    EXPECT_EQ(saved.userData, &owner);

    // Loading a saved description with one value changed is how a setting of a living joint is
    // altered; the rest goes back in as it came out.
    saved.motor.velTarget = -2.0f;
    EXPECT_TRUE(joint->LoadFromDesc(saved));
    RevoluteJointDesc bad = saved;
    // The high end is still 0.75, so a low end of 2 puts the limits the wrong way round.
    bad.limit.low.value = 2.0f;
    m_Stream.reports.clear();
    EXPECT_FALSE(joint->LoadFromDesc(bad));
    EXPECT_EQ(m_Stream.reports.size(), 1u);
    RevoluteJointDesc after;
    joint->SaveToDesc(after);
    EXPECT_EQ(after.motor.velTarget, -2.0f);
    // Still the low end from before, not the 2 of the refused load.
    EXPECT_EQ(after.limit.low.value, -0.5f);
}

TEST_F(KitJointTest, APendulumKeepsItsAnchorAndTurnsAboutTheAxisOnly)
{
    // A body one unit to the side of a hinge at the origin swings down under gravity.
    Actor* body = MakeBody(Vec3{1.0f, 0.0f, 0.0f});
    Joint* joint = m_Scene->CreateJoint(HingeToWorld(*body, Vec3{0.0f, 0.0f, 0.0f}));
    ASSERT_NE(joint, nullptr);
    float lowest = 0.0f;
    // Fifty steps of 0.02 make one second, enough for the body to fall from level with the hinge
    // through the lowest point.
    for (int i = 0; i < 50; ++i)
    {
        Step(kStep);
        Vec3 position = body->GetGlobalPosition();
        // Checked at every step, since a joint that drifts and then recovers would pass a check
        // made only at the end.
        EXPECT_NEAR(Distance(position, Vec3{0.0f, 0.0f, 0.0f}), 1.0f, 0.02f) << "step " << i;
        EXPECT_NEAR(position.z, 0.0f, 1e-3f);
        Vec3 spin = body->GetAngularVelocity();
        EXPECT_NEAR(spin.x, 0.0f, 1e-3f);
        EXPECT_NEAR(spin.y, 0.0f, 1e-3f);
        lowest = std::min(lowest, position.y);
    }
    // The arm is one unit long, so a height of -0.99 is within about 8 degrees of straight down.
    EXPECT_LT(lowest, -0.99f) << "it swung through the bottom";
}

TEST_F(KitJointTest, LimitsStopTheTurnAtTheirEndsAndRestitutionBouncesOff)
{
    struct Case
    {
        const char* name;
        float restitution;
    } cases[] = {{"dead stop", 0.0f}, {"bounce", 0.8f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Turning down from the side (negative about z) until the low end at -0.5 radians.
        Actor* body = MakeBody(Vec3{1.0f, 0.0f, 0.0f});
        RevoluteJointDesc desc = HingeToWorld(*body, Vec3{0.0f, 0.0f, 0.0f});
        // Restitution is given to the low end alone, because gravity drives the body only into
        // that one.
        desc.limit.low = JointLimitDesc{-0.5f, c.restitution, 0.0f};
        desc.limit.high = JointLimitDesc{0.5f, 0.0f, 0.0f};
        desc.flags = kRevoluteLimitEnabled;
        Joint* joint = m_Scene->CreateJoint(desc);
        ASSERT_NE(joint, nullptr);
        float lowest = 0.0f;
        // Starts below any angle, so the first turn recorded after reaching the end replaces it.
        float highestAfterLowest = -FLT_MAX;
        bool reached = false;
        for (int i = 0; i < 60; ++i)
        {
            Step(kStep);
            float turn = TurnAboutZ(*body);
            lowest = std::min(lowest, turn);
            // Once set, this stays set, so the highest turn is gathered from the first step below
            // -0.49 onwards and leaves out the start at zero.
            reached = reached || turn < -0.49f;
            if (reached)
                highestAfterLowest = std::max(highestAfterLowest, turn);
        }
        // Needed for the check on the dead stop too: if the end were never reached, the highest
        // turn would still be -FLT_MAX and would pass as staying at the end.
        EXPECT_TRUE(reached);
        EXPECT_GT(lowest, -0.5f - 0.01f) << "never past the end";
        // Coming off with 0.8 of the speed keeps 0.64 of the energy, so the body climbs back 0.64
        // of its drop of 0.479, to about -0.17 radians. The bound of -0.3 leaves room for losses.
        if (c.restitution > 0.0f)
            EXPECT_GT(highestAfterLowest, -0.3f) << "it came back off the end";
        else
            EXPECT_LT(highestAfterLowest, -0.45f) << "it stays at the end";
        // The joint goes with its actor, which clears the place for the next case and brings the
        // joint count after the loop to zero.
        m_Scene->ReleaseActor(*body);
    }
    EXPECT_EQ(m_Scene->GetJointCount(), 0);
}

TEST_F(KitJointTest, TheMotorDrivesTowardsItsVelocityWithItsForceAndFreeSpinNeverBrakes)
{
    // Without gravity the motor is the only thing that changes the spin, so the expected values
    // are exact but for the solver.
    m_Scene->SetGravity(Vec3{0.0f, 0.0f, 0.0f});
    // The third value of the motor is free spin. Without it the motor pulls a spin of 5 down to
    // its target of 2; with it the 5 is left alone, while a body slower than the target is still
    // driven, also in the negative direction.
    struct Case
    {
        const char* name;
        float startSpin;
        MotorDesc motor;
        float expectedSpin;
    } cases[] = {
        {"drives up to the target", 0.0f, MotorDesc{2.0f, 1000.0f, 0}, 2.0f},
        {"no force, no drive", 0.0f, MotorDesc{2.0f, 0.0f, 0}, 0.0f},
        {"brakes down to the target", 5.0f, MotorDesc{2.0f, 1000.0f, 0}, 2.0f},
        {"free spin does not brake", 5.0f, MotorDesc{2.0f, 1000.0f, 1}, 5.0f},
        {"free spin still drives", 0.0f, MotorDesc{-2.0f, 1000.0f, 1}, -2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BodyDesc bodyDesc;
        bodyDesc.mass = 1.0f;
        // With an inertia of 1, a force of 1000 can change the spin by 20 rad/s in one step of
        // 0.02, so the strong motors are limited by their target and not by their force.
        bodyDesc.massSpaceInertia = Vec3{1.0f, 1.0f, 1.0f};
        // Damping would slow the free spinning body below 5 and fail that case without the motor
        // braking at all.
        bodyDesc.angularDamping = 0.0f;
        bodyDesc.angularVelocity = Vec3{0.0f, 0.0f, c.startSpin};
        ActorDesc actorDesc;
        actorDesc.body = &bodyDesc;
        Actor* body = m_Scene->CreateActor(actorDesc);
        RevoluteJointDesc desc = HingeToWorld(*body, Vec3{0.0f, 0.0f, 0.0f});
        desc.motor = c.motor;
        desc.flags = kRevoluteMotorEnabled;
        ASSERT_NE(m_Scene->CreateJoint(desc), nullptr);
        Steps(10);
        EXPECT_NEAR(body->GetAngularVelocity().z, c.expectedSpin, 0.02f);
        m_Scene->ReleaseActor(*body);
    }

    // A weak motor takes its time: 1 N m on an inertia of 1 gains 0.02 rad/s a step.
    Actor* body = MakeBody(Vec3{0.0f, 0.0f, 0.0f});
    RevoluteJointDesc desc = HingeToWorld(*body, Vec3{0.0f, 0.0f, 0.0f});
    desc.motor = MotorDesc{2.0f, 1.0f, 0};
    desc.flags = kRevoluteMotorEnabled;
    body->SetAngularDamping(0.0f);
    ASSERT_NE(m_Scene->CreateJoint(desc), nullptr);
    // Ten steps give 0.2 rad/s, still far from the target of 2, so it is the force limit that is
    // measured here.
    Steps(10);
    EXPECT_NEAR(body->GetAngularVelocity().z, 0.2f, 0.01f);
}

TEST_F(KitJointTest, TheSpringPullsTowardsItsTargetAngle)
{
    m_Scene->SetGravity(Vec3{0.0f, 0.0f, 0.0f});
    Actor* body = MakeBody(Vec3{0.0f, 0.0f, 0.0f});
    RevoluteJointDesc desc = HingeToWorld(*body, Vec3{0.0f, 0.0f, 0.0f});
    // Stiffness, damping and target angle. With no gravity to balance, the spring comes to rest at
    // the target itself and not short of it.
    desc.spring = SpringDesc{20.0f, 5.0f, 0.6f};
    desc.flags = kRevoluteSpringEnabled;
    ASSERT_NE(m_Scene->CreateJoint(desc), nullptr);
    Steps(10);
    float early = TurnAboutZ(*body);
    EXPECT_GT(early, 0.05f) << "turning towards the target";
    // Six more seconds, for the swing about the target to die down.
    Steps(300);
    EXPECT_NEAR(TurnAboutZ(*body), 0.6f, 0.02f);

    // A spring far stiffer than the step can follow still settles.
    RevoluteJointDesc stiff;
    // Starting from the saved settings keeps the spring flag and the anchors, so that only the
    // spring changes on the living joint.
    ASSERT_TRUE(m_Scene->GetJoint(0)->SaveToDesc(stiff));
    // Applied as a plain torque, the 0.9 radians of error would give about 1.8e10 rad/s in a
    // single step. Stiffness and damping are equal, so the error shrinks with a time constant of
    // one second, and the six seconds below take 0.9 down to about 0.002.
    stiff.spring = SpringDesc{1e12f, 1e12f, -0.3f};
    ASSERT_TRUE(m_Scene->GetJoint(0)->LoadFromDesc(stiff));
    Steps(300);
    EXPECT_NEAR(TurnAboutZ(*body), -0.3f, 0.02f);
}

TEST_F(KitJointTest, JointedActorsCollideOnlyWhenTheFlagSaysSo)
{
    // A box hinged beside a static box swings down past the static box's side: colliding, it
    // is stopped by it; kept apart, it swings through to hang below the hinge.
    BoxShapeDesc wall;
    wall.dimensions = Vec3{0.5f, 0.5f, 0.5f};
    Actor* fixed = MakeStatic(wall, Pose());
    Actor* swinging = MakeBoxBody(Vec3{1.2f, 0.0f, 0.0f}, Vec3{0.5f, 0.5f, 0.5f});
    // The wall's side is at x = 0.5 and the box's near side at 0.7, so the hinge at 0.6 lies in
    // the gap and the two do not touch at the start.
    RevoluteJointDesc desc = HingeToWorld(*swinging, Vec3{0.6f, 0.0f, 0.0f});
    // The world anchor serves as the wall's local one unchanged, because the wall stands at the
    // origin and is not turned.
    desc.actor[1] = fixed;
    desc.jointFlags |= kJointCollisionEnabled;
    Joint* joint = m_Scene->CreateJoint(desc);
    ASSERT_NE(joint, nullptr);
    // Each call starts its minimum afresh, so the second measurement is not coloured by how low
    // the box came in the first.
    auto lowestIn = [&](int steps) {
        float lowest = FLT_MAX;
        for (int i = 0; i < steps; ++i)
        {
            Step(kStep);
            lowest = std::min(lowest, swinging->GetGlobalPosition().y);
        }
        return lowest;
    };
    // Hanging freely, the box's centre would be 0.6 below the hinge and its near side at x = 0.1,
    // inside the wall, so contact has to stop it earlier.
    EXPECT_GT(lowestIn(100), -0.45f) << "stopped by the wall";

    RevoluteJointDesc apart;
    ASSERT_TRUE(joint->SaveToDesc(apart));
    // Only this bit is cleared and the other joint flags stay. The change is loaded into the
    // living joint, so it has to take effect on actors that may already be touching.
    apart.jointFlags &= ~(uint32_t)kJointCollisionEnabled;
    ASSERT_TRUE(joint->LoadFromDesc(apart));
    EXPECT_LT(lowestIn(100), -0.55f) << "through the wall";
}

TEST_F(KitJointTest, AJointBreaksAboveItsMaximumForceOrTorqueAndIsReportedOnce)
{
    BreakRecorder notify;
    m_Scene->SetUserNotify(&notify);
    // Each weak case sets one limit below the load of about 9.81 and leaves the other at FLT_MAX,
    // so it is clear which of the two gave way.
    struct Case
    {
        const char* name;
        float maxForce;
        float maxTorque;
        bool breaks;
    } cases[] = {
        {"strong", 1000.0f, 1000.0f, false},
        {"weak in force", 5.0f, FLT_MAX, true},
        {"weak in torque", FLT_MAX, 1.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The recorder is shared by all cases, and each counts only its own breaks.
        notify.forces.clear();
        notify.joints.clear();
        // A 1 kg body held at rest one unit beside the hinge, with the hinge's axis across
        // gravity's torque locked by the axis rows: the joint holds 9.81 N and about 9.81 N m.
        Actor* body = MakeBody(Vec3{1.0f, 0.0f, 0.0f});
        RevoluteJointDesc desc = HingeToWorld(*body, Vec3{0.0f, 0.0f, 0.0f});
        // The hinge line now runs along the arm to the body, so the hinge cannot give way to
        // gravity. The normal has to change as well: HingeToWorld's normal is x, which would lie
        // along the new axis and be refused.
        desc.localAxis[0] = desc.localAxis[1] = Vec3{1.0f, 0.0f, 0.0f};
        desc.localNormal[0] = desc.localNormal[1] = Vec3{0.0f, 1.0f, 0.0f};
        desc.maxForce = c.maxForce;
        desc.maxTorque = c.maxTorque;
        Joint* joint = m_Scene->CreateJoint(desc);
        ASSERT_NE(joint, nullptr);
        Steps(3);
        if (!c.breaks)
        {
            EXPECT_TRUE(notify.forces.empty());
            EXPECT_EQ(m_Scene->GetJointCount(), 1);
            EXPECT_NEAR(body->GetGlobalPosition().y, 0.0f, 0.01f);
            // The unbroken joint is released by itself here, before its actor.
            m_Scene->ReleaseJoint(*joint);
        }
        else
        {
            ASSERT_EQ(notify.forces.size(), 1u) << "once";
            // If the joint broke, it is already released, so its address is compared and nothing
            // is read through it.
            EXPECT_EQ(notify.joints[0], joint);
            // The value reported is measured against the limit that was finite: 5 for the weak
            // force, 1 for the weak torque.
            EXPECT_GT(notify.forces[0], c.maxForce < FLT_MAX ? c.maxForce : c.maxTorque);
            EXPECT_EQ(m_Scene->GetJointCount(), 0) << "released as the notification allowed";
            // Two free steps of 0.02 already drop a body by about 0.012, so the bound is met even
            // if the first of the three steps goes to the break.
            EXPECT_LT(body->GetGlobalPosition().y, -0.01f) << "and it fell";
        }
        m_Scene->ReleaseActor(*body);
    }

    // Kept by the notification: broken, holding nothing, never reported again.
    notify.release = false;
    notify.forces.clear();
    Actor* body = MakeBody(Vec3{1.0f, 0.0f, 0.0f});
    RevoluteJointDesc desc = HingeToWorld(*body, Vec3{0.0f, 0.0f, 0.0f});
    desc.maxForce = 1.0f;
    Joint* joint = m_Scene->CreateJoint(desc);
    Steps(10);
    EXPECT_EQ(notify.forces.size(), 1u);
    // The joint may still be asked for its state because the notification answered false and the
    // scene kept it.
    EXPECT_EQ(joint->GetState(), kJointBroken);
    EXPECT_LT(body->GetGlobalPosition().y, -0.1f);
    // The recorder is a local of this test while the scene lives on into the fixture's teardown,
    // so it has to be taken out before it goes.
    m_Scene->SetUserNotify(nullptr);
}

TEST_F(KitJointTest, ReleasingAnActorReleasesItsJoints)
{
    Actor* first = MakeBody(Vec3{0.0f, 0.0f, 0.0f});
    Actor* second = MakeBody(Vec3{2.0f, 0.0f, 0.0f});
    RevoluteJointDesc between = HingeToWorld(*first, Vec3{1.0f, 0.0f, 0.0f});
    between.actor[1] = second;
    // HingeToWorld filled this slot with a world position. The second body stands at x = 2, so the
    // shared point x = 1 is -1 in its own frame.
    between.localAnchor[1] = Vec3{-1.0f, 0.0f, 0.0f};
    ASSERT_NE(m_Scene->CreateJoint(between), nullptr);
    ASSERT_NE(m_Scene->CreateJoint(HingeToWorld(*second, Vec3{3.0f, 0.0f, 0.0f})), nullptr);
    ASSERT_NE(m_Scene->CreateJoint(HingeToWorld(*first, Vec3{-1.0f, 0.0f, 0.0f})), nullptr);
    EXPECT_EQ(m_Scene->GetJointCount(), 3);
    // Two of the three joints hold the second actor, one in each slot, so both slots must be
    // searched for the count to fall to one.
    m_Scene->ReleaseActor(*second);
    ASSERT_EQ(m_Scene->GetJointCount(), 1);
    EXPECT_EQ(m_Scene->GetJoint(0)->GetActor(0), first);
    // Stepping afterwards shows that the scene no longer works on the joints or the actor just
    // released.
    Steps(2);
    // The rest goes with the scene (and every block back to the allocator, TearDown checks).
}
