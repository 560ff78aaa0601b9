// The spring joint and the fixed joint on the kit: the range, spring and flags the kit gets,
// the stored forms (the spring's without an axis, the fixed joint's with the connected body
// alone), the spring holding two bodies within its range, and the fixed joint holding the pose
// of the moment it became active, to a body or to the world.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Runtime/Physics/FixedJoint.h"
#include "Runtime/Physics/SpringJoint.h"
#include "tests/Runtime/Physics/JointTestSupport.h"

namespace spring_fixed_joint
{
namespace
{
// The distance is taken between the two transforms' world positions, not between the joint's own
// anchors. It is the length the joint works on only while both anchors sit at the bodies' origins,
// so a test that gives another anchor can't use it.
float AnchorsApart(Rigidbody& a, Rigidbody& b)
{
    return Magnitude(a.GetGameObject()->GetTransform()->GetWorldPosition() - b.GetGameObject()->GetTransform()->GetWorldPosition());
}
} // namespace

// ---- Spring joint ---------------------------------------------------------------------------------

TEST_F(JointKindTest, SpringDistancesReachTheKitSmallerFirstWithTheSpringAndEveryFlag)
{
    struct Case
    {
        // The first four numbers are what is stored and the last two what the kit should get. The
        // reset row leaves its stored numbers at 0 because they are not read when reset is true.
        const char* name;
        bool reset;
        float minDistance, maxDistance, spring, damper;
        float kitMin, kitMax;
    } cases[] = {
        {"a reset joint", true, 0, 0, 0, 0, 0.0f, 0.5f},
        {"in order", false, 0.5f, 3.0f, 7.0f, 0.25f, 0.5f, 3.0f},
        {"the wrong way round", false, 2.0f, 1.0f, 7.0f, 0.25f, 1.0f, 2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ormel::SpringJoint* joint = nullptr;
        // These start as the values expected of a reset joint. The loading branch overwrites them
        // along with the stored ones, so the same checks below serve both ways of making the
        // joint.
        float spring = 2.0f, damper = 0.2f;
        if (c.reset)
            joint = AddJoint<Ormel::SpringJoint>(c.name, Vector3f(0, 0, 0));
        else
        {
            StoredSpringValues values;
            values.minDistance = c.minDistance;
            values.maxDistance = c.maxDistance;
            values.spring = spring = c.spring;
            values.damper = damper = c.damper;
            joint = LoadJoint<Ormel::SpringJoint>(c.name, Vector3f(0, 0, 0), StoredSpringJoint(0, values));
            EXPECT_EQ(joint->GetMinDistance(), c.minDistance) << "the stored values stay";
        }
        auto desc = KitDesc<physkit::DistanceJointDesc>(*joint);
        // In the last case 2 and 1 are stored and the kit gets 1 and 2, while the getter above
        // still answers 2. The swap belongs to the hand-over to the kit and must not be written
        // back into the joint.
        EXPECT_EQ(desc.minDistance, c.kitMin);
        EXPECT_EQ(desc.maxDistance, c.kitMax);
        EXPECT_EQ(desc.spring.spring, spring);
        EXPECT_EQ(desc.spring.damper, damper);
        // The flags are compared whole, so an extra flag fails as well as a missing one. The reset
        // joint is held to the same set although its smaller distance is 0.
        EXPECT_EQ(desc.flags, (uint32_t)(physkit::kDistanceMaxEnabled | physkit::kDistanceMinEnabled |
                                         physkit::kDistanceSpringEnabled));
        EXPECT_EQ(desc.actor[0], BodyOf(*joint)->GetActor());
        // This is the largest finite float, expected here where no case sets a break force. The
        // next test stores a break force of 12 and finds it in this same field.
        EXPECT_EQ(desc.maxForce, 3.4028235e38f);
    }
}

TEST_F(JointKindTest, TheSpringJointStoresNoAxisAndALoadedOneKeepsTheAxisX)
{
    Ormel::SpringJoint* joint = AddJoint<Ormel::SpringJoint>("Spring", Vector3f(0, 0, 0));
    TypeTree tree;
    // The lists are compared in order, so a field that is added, dropped, renamed or moved fails
    // here. Such a change would also alter the bytes that the second half of this test compares.
    EXPECT_EQ(StoredFields(*joint, tree),
              (std::vector<std::string>{"m_GameObject:PPtr<GameObject>:65601", "m_ConnectedBody:PPtr<Rigidbody>:2048",
                                        "m_Anchor:Vector3f:2099200", "m_AutoConfigureConnectedAnchor:bool:2048",
                                        "m_ConnectedAnchor:Vector3f:2099200", "m_Spring:float:2048", "m_Damper:float:2048",
                                        "m_MinDistance:float:2048", "m_MaxDistance:float:2048", "m_BreakForce:float",
                                        "m_BreakTorque:float", "m_EnableCollision:bool"}));
    EXPECT_STREQ(tree.m_Type.c_str(), "SpringJoint");

    // The axis a file cannot hold is the one the joint is made with; the normal is found from
    // it and the anchor.
    StoredSpringValues values;
    values.anchor = Vector3f(0, 0, 1);
    // Given by hand, so that writing gives back what was read.
    values.autoConfigureConnectedAnchor = 0;
    values.connectedAnchor = Vector3f(3, 2, 1);
    values.spring = 4.0f;
    values.breakForce = 12.0f;
    values.enableCollision = 1;
    dynamic_array<uint8_t> stored = StoredSpringJoint(0, values);
    auto* loaded = LoadJoint<Ormel::SpringJoint>("Loaded", Vector3f(0, 0, 0), stored);
    EXPECT_TRUE(Near(loaded->GetAxis(), Vector3f(1, 0, 0)));
    auto desc = KitDesc<physkit::DistanceJointDesc>(*loaded);
    EXPECT_TRUE(Near(desc.localAxis[0], Vector3f(1, 0, 0)));
    // The cross product of the axis (1, 0, 0) and the anchor (0, 0, 1) is (0, -1, 0). The anchor
    // is put on z because one along the x axis would give a product of zero and no direction to
    // check.
    EXPECT_TRUE(Near(desc.localNormal[0], Vector3f(0, -1, 0)));
    EXPECT_EQ(desc.maxForce, 12.0f);
    // The mask picks out the one flag this test stores, so other joint flags may be set without
    // failing it.
    EXPECT_EQ(desc.jointFlags & physkit::kJointCollisionEnabled, (uint32_t)physkit::kJointCollisionEnabled);
    dynamic_array<uint8_t> written;
    WriteObjectToBuffer(*loaded, written, kNoTransferFlags);
    // The sizes have to agree before the bytes are compared, since the comparison below reads as
    // many bytes from both buffers as the stored one holds.
    ASSERT_EQ(written.size(), stored.size());
    // The comparison starts past the first eight bytes because the game object reference comes
    // first: it was stored as 0, while the loaded joint belongs to a real object.
    EXPECT_EQ(std::memcmp(written.data() + 8, stored.data() + 8, stored.size() - 8), 0);
}

TEST_F(JointKindTest, ASpringJointKeepsTwoBodiesWithinItsRange)
{
    // The range of 1 to 2 is stored the wrong way round; the anchors are the bodies' centres.
    struct Case
    {
        const char* name;
        // Where the other body starts on x, with the joint's own body at 0. A start of 3 lies
        // beyond the larger distance of 2 and must be pulled in; 0.3 lies below the smaller
        // distance of 1 and must be pushed out.
        float start;
    } cases[] = {{"from too far", 3.0f}, {"from too near", 0.3f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RestartTime();
        // The other body is made before the joint is loaded because the stored form names it by
        // its instance ID.
        Rigidbody* other = MakeBody("Other", Vector3f(c.start, 0, 0));
        StoredSpringValues values;
        values.connectedBody = other->GetInstanceID();
        // With this off the stored connected anchor is used as it stands. One found from the
        // starting poses need not lie at the other body's centre, and the distance measured below
        // would then not be the joint's.
        values.autoConfigureConnectedAnchor = 0;
        values.minDistance = 2.0f;
        values.maxDistance = 1.0f;
        values.spring = 50.0f;
        values.damper = 5.0f;
        auto* joint = LoadJoint<Ormel::SpringJoint>(c.name, Vector3f(0, 0, 0), StoredSpringJoint(0, values));
        ASSERT_NE(joint->GetKitJoint(), nullptr);
        Rigidbody* own = BodyOf(*joint);
        for (int i = 0; i < 150; ++i)
        {
            RunStep();
            // The first 75 steps are left for the spring to bring the bodies into range. From then
            // on each step is checked, so a pair that swings out again and comes back before the
            // end still fails.
            if (i >= 75)
            {
                ASSERT_GE(AnchorsApart(*own, *other), 0.95f) << "step " << i;
                ASSERT_LE(AnchorsApart(*own, *other), 2.05f) << "step " << i;
            }
        }
        // Both objects go before the next case, which would otherwise start with this pair still
        // in the world.
        DestroyObjectHighLevel(joint->GetGameObject());
        DestroyObjectHighLevel(other->GetGameObject());
    }
}

// ---- Fixed joint ----------------------------------------------------------------------------------

TEST_F(JointKindTest, AFixedJointLocksTheBodiesInThePoseTheyHaveWhenItBecomesActive)
{
    // Loaded with only the connected body, inactive; moved and turned; then made active.
    Rigidbody* base = MakeBody("Base", Vector3f(0, 0, 0));
    // The first place differs from the one set later on purpose: a joint that took its pose at
    // load would report an anchor near (5, 5, 5).
    Ormel::GameObject* gameObject = MakeGameObject("Glued", Vector3f(5, 5, 5));
    // The object has to be inactive before the body and the joint are added. Otherwise the joint
    // could be made in the kit at load, with the wrong pose.
    gameObject->SetActive(false);
    AddBody(*gameObject);
    StoredJointBase values;
    values.connectedBody = base->GetInstanceID();
    auto* joint = Load<Ormel::FixedJoint>(*gameObject, StoredFixedJoint(0, values));
    EXPECT_EQ(joint->GetKitJoint(), nullptr);
    Transform* transform = gameObject->GetTransform();
    transform->SetWorldPosition(Vector3f(1.5f, 0.5f, 0));
    transform->SetWorldRotation(AxisTurn(Vector3f(0, 1, 0), 0.6f));
    gameObject->SetActive(true);
    ASSERT_NE(joint->GetKitJoint(), nullptr);
    auto desc = KitDesc<physkit::D6JointDesc>(*joint);
    // Three moves and three turns are the six ways one body can shift against another; a single
    // one left free would let the glued body slide or twist.
    for (physkit::D6Motion motion : {desc.xMotion, desc.yMotion, desc.zMotion, desc.swing1Motion, desc.swing2Motion, desc.twistMotion})
        EXPECT_EQ(motion, physkit::kD6MotionLocked);
    EXPECT_EQ(desc.actor[1], base->GetActor());
    // The base stands unturned at the origin, so the glued body's world position is also its place
    // in the base's space.
    EXPECT_TRUE(Near(joint->GetConnectedAnchor(), Vector3f(1.5f, 0.5f, 0))) << "found from the poses";

    // The pair falls and spins; the glued body stays where it was on the base.
    Transform* baseTransform = base->GetGameObject()->GetTransform();
    // Both parts are expressed in the base's own space: the inverse transform takes out its
    // position and turn, and the conjugate cancels its rotation. Motion the two bodies share drops
    // out, and only slipping between them remains.
    auto relative = [&](Vector3f& position, Quaternionf& rotation) {
        position = baseTransform->InverseTransformPoint(transform->GetWorldPosition());
        rotation = Conjugate(baseTransform->GetWorldRotation()) * transform->GetWorldRotation();
    };
    Vector3f startPosition, position;
    Quaternionf startRotation, rotation;
    relative(startPosition, startRotation);
    // Only the base is given the spin, so the glued body can keep its relative pose only if the
    // joint carries the motion over.
    base->SetAngularVelocity(Vector3f(0, 0, 3));
    for (int i = 0; i < 50; ++i)
        RunStep();
    relative(position, rotation);
    EXPECT_TRUE(Near(position, startPosition, 0.02f));
    EXPECT_LT(AngleBetween(rotation, startRotation), 0.02f);
    // Without this the checks above would also pass for two bodies that never moved.
    EXPECT_LT(baseTransform->GetWorldPosition().y, -1.0f) << "the pair fell";
}

TEST_F(JointKindTest, AFixedJointWithoutAConnectedBodyPinsItsBodyToTheWorldWhereItStands)
{
    // The axis has length 1, since 0.36 + 0.64 = 1, and is slanted so that the turn is about
    // neither x nor z alone.
    Quaternionf turned = AxisTurn(Vector3f(0.6f, 0, 0.8f), 0.9f);
    auto* joint = LoadJoint<Ormel::FixedJoint>("Pinned", Vector3f(2, 3, 4), StoredFixedJoint(0, StoredJointBase()), turned);
    ASSERT_NE(joint->GetKitJoint(), nullptr);
    auto desc = KitDesc<physkit::D6JointDesc>(*joint);
    // A null second actor stands for the world, so the second local anchor is a world position,
    // here the place where the body stands.
    EXPECT_EQ(desc.actor[1], nullptr);
    EXPECT_TRUE(Near(desc.localAnchor[1], Vector3f(2, 3, 4)));
    for (int i = 0; i < 50; ++i)
        RunStep();
    Transform* transform = joint->GetGameObject()->GetTransform();
    EXPECT_TRUE(Near(transform->GetWorldPosition(), Vector3f(2, 3, 4), 0.01f));
    EXPECT_LT(AngleBetween(transform->GetWorldRotation(), turned), 0.01f);

    TypeTree tree;
    // No anchor is in the list although the joint has one in the kit: it is worked out from the
    // poses when the joint is made, and a file has nowhere to keep it.
    EXPECT_EQ(StoredFields(*joint, tree),
              (std::vector<std::string>{"m_GameObject:PPtr<GameObject>:65601", "m_ConnectedBody:PPtr<Rigidbody>:2048",
                                        "m_BreakForce:float", "m_BreakTorque:float", "m_EnableCollision:bool"}));
}

} // namespace spring_fixed_joint
