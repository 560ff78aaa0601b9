// Which collider pairs touch at all: the contact filter's rules for every kind of body, the
// layers and disabled colliders, and the engine's own tracking of the trigger pairs without
// a dynamic body, which the library never reports.

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Joints2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/TriggerOverlaps2D.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "tests/Runtime/Physics2D/Physics2DStoredForms.h"
#include "tests/Runtime/Physics2D/Physics2DTestSupport.h"

namespace contact_filter
{
using Ormel::GameObject;

namespace
{
enum class BodyKind
{
    Static,
    Kinematic,
    Dynamic
};

struct Side
{
    BodyKind body;
    bool trigger;
};

const std::vector<std::string> kBothEnter = {"A OnTriggerEnter2D B", "B OnTriggerEnter2D A"};
const std::vector<std::string> kNothing = {};
}

class ContactFilterTest : public Physics2DTest
{
protected:
    // A box of size 1 at (x, 0), on the ground body or its own weightless rigid body, with a
    // recorder.
    GameObject* MakeSide(const char* name, Side side, float x)
    {
        GameObject* gameObject = Make(name);
        T(gameObject)->SetLocalPosition(Vector3f(x, 0.0f, 0.0f));
        if (side.body != BodyKind::Static)
        {
            CreateAndAddComponent(*gameObject, kClassRigidbody2D, nullptr);
            Get<Rigidbody2D>(gameObject)->SetGravityScale(0.0f);
            Get<Rigidbody2D>(gameObject)->SetIsKinematic(side.body == BodyKind::Kinematic);
        }
        CreateAndAddComponent(*gameObject, kClassBoxCollider2D, nullptr);
        Get<BoxCollider2D>(gameObject)->SetIsTrigger(side.trigger);
        CreateAndAddComponent(*gameObject, kClassLight, nullptr);
        return gameObject;
    }

    // Layers 8 and 9 ignore each other.
    void IgnoreLayers8And9()
    {
        StoredSettings2D stored;
        stored.layerCollisionMatrix[8] &= ~(1u << 9);
        stored.layerCollisionMatrix[9] &= ~(1u << 8);
        LoadSettings(StoredPhysics2DSettings(stored));
    }
};

TEST_F(ContactFilterTest, OverlappingPairsTouchByTheirBodiesAndTriggers)
{
    struct Case
    {
        const char* what;
        Side a;
        Side b;
        const std::vector<std::string>& expected;
    } cases[] = {
        {"two static colliders", {BodyKind::Static, false}, {BodyKind::Static, false}, kNothing},
        {"a static trigger and a static collider", {BodyKind::Static, true}, {BodyKind::Static, false}, kNothing},
        {"a kinematic and a static collider", {BodyKind::Kinematic, false}, {BodyKind::Static, false}, kNothing},
        {"two kinematic colliders", {BodyKind::Kinematic, false}, {BodyKind::Kinematic, false}, kNothing},
        {"a static trigger and a kinematic body", {BodyKind::Static, true}, {BodyKind::Kinematic, false}, kBothEnter},
        {"a kinematic trigger and a static collider", {BodyKind::Kinematic, true}, {BodyKind::Static, false}, kBothEnter},
        {"a kinematic trigger and a kinematic body", {BodyKind::Kinematic, true}, {BodyKind::Kinematic, false}, kBothEnter},
        {"two kinematic triggers", {BodyKind::Kinematic, true}, {BodyKind::Kinematic, true}, kBothEnter},
        {"a static trigger and a dynamic body", {BodyKind::Static, true}, {BodyKind::Dynamic, false}, kBothEnter},
        {"a kinematic trigger and a dynamic body", {BodyKind::Kinematic, true}, {BodyKind::Dynamic, false}, kBothEnter},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GameObject* a = MakeSide("A", c.a, 0.0f);
        GameObject* b = MakeSide("B", c.b, 0.5f);
        Step();
        EXPECT_EQ(TakeContacts(), c.expected);
        Step();
        EXPECT_EQ(TakeContacts().size(), c.expected.size()) << "stays";
        DestroyGameObjectHierarchy(*a);
        DestroyGameObjectHierarchy(*b);
        Step();
        // A pair whose collider goes sends nothing more.
        EXPECT_EQ(TakeContacts(), kNothing);
        EXPECT_EQ(GetCollisionListener2D().GetPairCount(), 0u);
        EXPECT_EQ(GetTriggerOverlaps2D().GetPairCount(), 0u);
    }
}

TEST_F(ContactFilterTest, ADisabledColliderAndLayersThatIgnoreEachOtherNeverTouch)
{
    IgnoreLayers8And9();
    // The library's pairs (a dynamic body) and the engine's own (kinematic only) alike.
    for (BodyKind body : {BodyKind::Dynamic, BodyKind::Kinematic})
    {
        SCOPED_TRACE(body == BodyKind::Dynamic ? "dynamic" : "kinematic");
        GameObject* a = MakeSide("A", {BodyKind::Static, true}, 0.0f);
        GameObject* b = MakeSide("B", {body, false}, 0.5f);
        Get<BoxCollider2D>(b)->SetEnabled(false);
        Step(2);
        EXPECT_EQ(TakeContacts(), kNothing) << "disabled";

        a->SetLayer(8);
        b->SetLayer(9);
        Get<BoxCollider2D>(b)->SetEnabled(true);
        Step(2);
        EXPECT_EQ(TakeContacts(), kNothing) << "ignored layers";

        // Back on a layer that collides, the pair touches (the library finds the pair again at
        // the end of a step and touches it in the next); moved onto an ignored one again, it
        // ends with an exit.
        b->SetLayer(0);
        std::vector<std::string> heard;
        for (int step = 0; step < 2 && heard.empty(); ++step)
        {
            Step();
            heard = TakeContacts();
        }
        EXPECT_EQ(heard, kBothEnter);
        b->SetLayer(9);
        Step();
        EXPECT_EQ(TakeContacts(), (std::vector<std::string>{"A OnTriggerExit2D B", "B OnTriggerExit2D A"}));
        DestroyGameObjectHierarchy(*a);
        DestroyGameObjectHierarchy(*b);
    }
}

TEST_F(ContactFilterTest, AKinematicBodyEntersStaysInAndLeavesAStaticTrigger)
{
    GameObject* zone = MakeSide("A", {BodyKind::Static, true}, 0.0f);
    GameObject* mover = MakeSide("B", {BodyKind::Kinematic, false}, -3.0f);
    // 25 units a second: 0.5 a step.
    Get<Rigidbody2D>(mover)->GetBody()->SetLinearVelocity(b2Vec2(25.0f, 0.0f));
    std::vector<std::string> heard;
    for (int step = 0; step < 14; ++step)
    {
        Step();
        for (const std::string& line : TakeContacts())
            if (line.starts_with("A "))
                heard.push_back(std::to_string(step) + " " + line.substr(2));
    }
    // After step k the box is at -2.5 + 0.5 k: its edge meets the zone's at step 3 (x = -1,
    // within the shapes' skin), the last overlap is at step 7 (x = 1) and it is clear at 8.
    EXPECT_EQ(heard, (std::vector<std::string>{"3 OnTriggerEnter2D B", "4 OnTriggerStay2D B", "5 OnTriggerStay2D B",
                                                 "6 OnTriggerStay2D B", "7 OnTriggerStay2D B", "8 OnTriggerExit2D B"}));
    EXPECT_EQ(GetTriggerOverlaps2D().GetPairCount(), 0u);
    (void)zone;
}

TEST_F(ContactFilterTest, TrackedPairsFollowRebuildsAndBodyKindChanges)
{
    GameObject* zone = MakeSide("A", {BodyKind::Static, true}, 0.0f);
    GameObject* mover = MakeSide("B", {BodyKind::Kinematic, false}, 0.5f);
    Step();
    EXPECT_EQ(TakeContacts(), kBothEnter);
    EXPECT_EQ(GetTriggerOverlaps2D().GetPairCount(), 1u);

    // Rebuilt while touching: the pair stays, without exit or enter.
    Get<BoxCollider2D>(zone)->SetSize(Vector2f(1.5f, 1.5f));
    Get<BoxCollider2D>(mover)->SetSize(Vector2f(0.8f, 0.8f));
    Step();
    EXPECT_EQ(TakeContacts(), (std::vector<std::string>{"A OnTriggerStay2D B", "B OnTriggerStay2D A"}));

    // Made dynamic, the library takes the pair over as it does after any change of body kind:
    // the pair ends (here it leaves the tracking) and the library finds and touches it again
    // over the next two steps.
    Get<Rigidbody2D>(mover)->SetIsKinematic(false);
    EXPECT_EQ(GetTriggerOverlaps2D().GetKinematicBodyCount(), 0u);
    Step();
    EXPECT_EQ(TakeContacts(), (std::vector<std::string>{"A OnTriggerExit2D B", "B OnTriggerExit2D A"}));
    EXPECT_EQ(GetTriggerOverlaps2D().GetPairCount(), 0u);
    Step();
    EXPECT_EQ(TakeContacts(), kBothEnter);
    const ContactRecord2D* record = GetCollisionListener2D().FindPair(*Get<BoxCollider2D>(zone), *Get<BoxCollider2D>(mover));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->contactCount, 1);

    // Disabled while tracked: no exit, ever.
    Get<Rigidbody2D>(mover)->SetIsKinematic(true);
    Step();
    TakeContacts();
    Get<BoxCollider2D>(zone)->SetEnabled(false);
    Step(2);
    EXPECT_EQ(TakeContacts(), kNothing);
    EXPECT_EQ(GetTriggerOverlaps2D().GetPairCount(), 0u);
    EXPECT_EQ(GetCollisionListener2D().GetPairCount(), 0u);
}

TEST_F(ContactFilterTest, AJointThatKeepsItsBodiesApartKeepsTheirTrackedTriggersApart)
{
    GameObject* a = MakeSide("A", {BodyKind::Kinematic, true}, 0.0f);
    GameObject* b = MakeSide("B", {BodyKind::Kinematic, false}, 0.5f);
    CreateAndAddComponent(*a, kClassHingeJoint2D, nullptr);
    HingeJoint2D* hinge = Get<HingeJoint2D>(a);
    hinge->SetConnectedRigidbody(Get<Rigidbody2D>(b));
    hinge->Recreate(false);
    ASSERT_NE(hinge->GetJoint(), nullptr);
    Step(2);
    EXPECT_EQ(TakeContacts(), kNothing);

    // Allowed to collide, the pair begins; kept apart again, it ends.
    hinge->SetCollideConnected(true);
    hinge->Recreate(false);
    Step();
    EXPECT_EQ(TakeContacts(), kBothEnter);
    hinge->SetCollideConnected(false);
    hinge->Recreate(false);
    Step();
    EXPECT_EQ(TakeContacts(), (std::vector<std::string>{"A OnTriggerExit2D B", "B OnTriggerExit2D A"}));
}

} // namespace contact_filter
