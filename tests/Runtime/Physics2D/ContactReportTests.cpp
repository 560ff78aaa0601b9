// The contact reports: enter, stay and exit of a touching pair, pairs of several fixture
// pairs, what rebuilding or disabling a collider does to a pair, sleeping pairs, and the
// targets' order and silencing during delivery.

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "tests/Runtime/Physics2D/Physics2DStoredForms.h"
#include "tests/Runtime/Physics2D/Physics2DTestSupport.h"

namespace contact_report
{
using Ormel::GameObject;

namespace
{
// Lists Ball before Floor because the expected lists compared with a plain TakeContacts() are in
// alphabetical order, not in order of delivery. Collision lines end at the message name, while
// trigger lines also name the other side.
std::vector<std::string> Both(const std::string& message)
{
    return {"Ball " + message, "Floor " + message};
}
}

// The floor is 1 high and centred at the origin, so its top is at y = 0.5. The ball's centre
// starts at 0.95, low enough for the first step to report an enter.
class ContactReportTest : public Physics2DTest
{
protected:
    void SetUp() override
    {
        Physics2DTest::SetUp();
        floor = Make("Floor", {kClassBoxCollider2D, kClassLight});
        Get<BoxCollider2D>(floor)->SetSize(Vector2f(10.0f, 1.0f));
        ball = Make("Ball");
        // Placed before the rigid body and collider are added, so the ball's body starts above the
        // floor and not at the origin inside it.
        T(ball)->SetLocalPosition(Vector3f(0.0f, 0.95f, 0.0f));
        for (ClassID classID : {kClassRigidbody2D, kClassCircleCollider2D, kClassLight})
            CreateAndAddComponent(*ball, classID, nullptr);
        // Drops whatever was recorded while the objects were built, so a test's first
        // TakeContacts() holds its own steps alone.
        MessageRecorder::Heard().clear();
    }

    GameObject* floor = nullptr;
    GameObject* ball = nullptr;
};

TEST_F(ContactReportTest, ATouchingPairEntersStaysAndExits)
{
    Step();
    EXPECT_EQ(TakeContacts(), Both("OnCollisionEnter2D"));
    Step();
    EXPECT_EQ(TakeContacts(), Both("OnCollisionStay2D"));
    // There is one record per pair of colliders. contactCount counts its touching fixture pairs,
    // here one box with one circle; the number of contact points is left open beyond the first.
    const ContactRecord2D* record = GetCollisionListener2D().FindPair(*Get<BoxCollider2D>(floor), *Get<CircleCollider2D>(ball));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->contactCount, 1);
    EXPECT_GE(record->pointCount, 1);
    EXPECT_FALSE(record->isTrigger);

    // Lifted away by a script: one exit, then nothing.
    T(ball)->SetLocalPosition(Vector3f(0.0f, 10.0f, 0.0f));
    Step();
    EXPECT_EQ(TakeContacts(), Both("OnCollisionExit2D"));
    Step();
    EXPECT_TRUE(TakeContacts().empty());
    EXPECT_EQ(GetCollisionListener2D().GetPairCount(), 0u);
}

// A pair is kept by its colliders, not by their fixtures. SetSize replaces the floor's fixture, so
// the old fixture pair ends and a new one begins, but the record outlives the change and the next
// report is a stay.
TEST_F(ContactReportTest, FixturesRebuiltWhileTouchingStayWithoutExitOrEnter)
{
    Step(2);
    TakeContacts();
    Get<BoxCollider2D>(floor)->SetSize(Vector2f(12.0f, 1.0f));
    Step();
    EXPECT_EQ(TakeContacts(), Both("OnCollisionStay2D"));
    // Rebuilt as a trigger, the pair goes on as a trigger pair.
    Get<CircleCollider2D>(ball)->SetIsTrigger(true);
    Step();
    EXPECT_EQ(TakeContacts(), (std::vector<std::string>{"Ball OnTriggerStay2D Floor", "Floor OnTriggerStay2D Ball"}));
}

TEST_F(ContactReportTest, ADisabledColliderNeverSendsAnExit)
{
    Step(2);
    TakeContacts();
    Get<BoxCollider2D>(floor)->SetEnabled(false);
    // Three steps, so that a late exit would show too. The ball falls meanwhile with nothing under
    // it, which is why it is put back at 0.95 before the floor is enabled.
    Step(3);
    EXPECT_TRUE(TakeContacts().empty());
    EXPECT_EQ(GetCollisionListener2D().GetPairCount(), 0u);

    // Enabled again under the resting ball: a fresh enter.
    T(ball)->SetLocalPosition(Vector3f(0.0f, 0.95f, 0.0f));
    Get<BoxCollider2D>(floor)->SetEnabled(true);
    Step();
    EXPECT_EQ(TakeContacts(), Both("OnCollisionEnter2D"));
}

class ContactPairTest : public Physics2DTest
{
protected:
    // A weightless rigid body with a recorder, dynamic or kinematic, and a box collider
    // unless its colliders are parts on children.
    GameObject* MakeBody(const char* name, float x, bool kinematic, bool trigger, bool collider = true)
    {
        GameObject* gameObject = Make(name);
        T(gameObject)->SetLocalPosition(Vector3f(x, 0.0f, 0.0f));
        CreateAndAddComponent(*gameObject, kClassRigidbody2D, nullptr);
        // Without gravity a dynamic body stays at the x it was given, so the overlaps worked out
        // from the positions hold from step to step.
        Get<Rigidbody2D>(gameObject)->SetGravityScale(0.0f);
        Get<Rigidbody2D>(gameObject)->SetIsKinematic(kinematic);
        // Without a collider here, the rigid body and the colliders on its children sit on
        // separate game objects, and each has a recorder of its own to tell the targets apart.
        if (collider)
        {
            CreateAndAddComponent(*gameObject, kClassBoxCollider2D, nullptr);
            Get<BoxCollider2D>(gameObject)->SetIsTrigger(trigger);
        }
        CreateAndAddComponent(*gameObject, kClassLight, nullptr);
        return gameObject;
    }
    // A box collider with a recorder on a child of the parent.
    GameObject* MakePart(const char* name, GameObject* parent)
    {
        GameObject* gameObject = Make(name);
        // Parented before the collider is added, so that the collider attaches to the parent's
        // rigid body. The part keeps its local position and so moves along to where the parent is.
        T(gameObject)->SetParent(T(parent), kLocalPositionStays);
        CreateAndAddComponent(*gameObject, kClassBoxCollider2D, nullptr);
        CreateAndAddComponent(*gameObject, kClassLight, nullptr);
        return gameObject;
    }
};

TEST_F(ContactPairTest, TwoFixturePairsMakeOneEnterAndTheExitWaitsForTheLastOne)
{
    GameObject* zone = Make("Zone", {kClassBoxCollider2D, kClassLight});
    BoxCollider2D* box = Get<BoxCollider2D>(zone);
    box->SetIsTrigger(true);
    // The zone is now two pieces centred at x = 0 and x = 1. With pieces of size 1 they span -0.5
    // to 0.5 and 0.5 to 1.5; the probe at 0.5 covers 0 to 1 and overlaps both, hence a
    // contactCount of 2 but a single enter.
    ExtraFixture second(*box, b2Vec2(1.0f, 0.0f));
    GameObject* probe = MakeBody("Probe", 0.5f, false, false);
    auto both = [](const std::string& message) {
        return std::vector<std::string>{"Probe " + message + " Zone", "Zone " + message + " Probe"};
    };

    Step();
    EXPECT_EQ(TakeContacts(), both("OnTriggerEnter2D"));
    const ContactRecord2D* record = GetCollisionListener2D().FindPair(*box, *Get<BoxCollider2D>(probe));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->contactCount, 2);

    // Over the second piece only: still staying.
    T(probe)->SetLocalPosition(Vector3f(1.6f, 0.0f, 0.0f));
    Step();
    EXPECT_EQ(TakeContacts(), both("OnTriggerStay2D"));
    // The record found before is read again: a staying pair keeps its record, with the count
    // brought down from 2 to 1. At 1.6 the probe covers 1.1 to 2.1, past the first piece. After
    // the exit below the pair is gone, so the pointer is not used there.
    EXPECT_EQ(record->contactCount, 1);

    T(probe)->SetLocalPosition(Vector3f(5.0f, 0.0f, 0.0f));
    Step();
    EXPECT_EQ(TakeContacts(), both("OnTriggerExit2D"));
    EXPECT_EQ(GetCollisionListener2D().GetPairCount(), 0u);
}

TEST_F(ContactPairTest, APairThatBeginsAndEndsBeforeAReportSendsNothing)
{
    // Apart, so that the step itself makes no contact; the fixture pair begins and ends
    // between two reports, as within one step.
    GameObject* a = MakeBody("A", 0.0f, false, true);
    GameObject* b = MakeBody("B", 5.0f, false, false);
    b2Fixture* fixtureA = Get<BoxCollider2D>(a)->GetFixture(0);
    b2Fixture* fixtureB = Get<BoxCollider2D>(b)->GetFixture(0);
    CollisionListener2D& listener = GetCollisionListener2D();
    // Calls the listener directly, in place of the library. The pair counts at once, before any
    // report; ended while still unreported, it is dropped at once too, so no enter or exit is left
    // to send.
    listener.BeginFixturePair(fixtureA, fixtureB);
    EXPECT_EQ(listener.GetPairCount(), 1u);
    listener.EndFixturePair(fixtureA, fixtureB);
    EXPECT_EQ(listener.GetPairCount(), 0u);
    Step();
    EXPECT_EQ(TakeContacts(), std::vector<std::string>{});

    // Reported once, then ended: the exit comes at the next report.
    listener.BeginFixturePair(fixtureA, fixtureB);
    Step();
    EXPECT_EQ(TakeContacts(), (std::vector<std::string>{"A OnTriggerEnter2D B", "B OnTriggerEnter2D A"}));
    // This time the enter has been delivered, so the pair has to last until the next report for
    // its exit to be sent.
    listener.EndFixturePair(fixtureA, fixtureB);
    Step();
    EXPECT_EQ(TakeContacts(), (std::vector<std::string>{"A OnTriggerExit2D B", "B OnTriggerExit2D A"}));
}

TEST_F(ContactPairTest, AStayingPairOfTwoSleepingBodiesSendsNoStay)
{
    GameObject* shelf = MakeBody("Shelf", 0.0f, true, false);
    Get<BoxCollider2D>(shelf)->SetSize(Vector2f(10.0f, 1.0f));
    // Created inactive and activated once in place, so the crate starts with its bottom at 0.5,
    // exactly on the shelf's top, and can come to rest quickly.
    GameObject* crate = Make("Crate", {kClassRigidbody2D, kClassBoxCollider2D, kClassLight}, false);
    T(crate)->SetLocalPosition(Vector3f(0.0f, 1.0f, 0.0f));
    crate->Activate();
    b2Body* crateBody = Get<Rigidbody2D>(crate)->GetBody();
    b2Body* shelfBody = Get<Rigidbody2D>(shelf)->GetBody();

    int steps = 0;
    // Waits until both bodies sleep, for at most 200 steps; the asserts after the loop stop the
    // test if either is still awake.
    for (; steps < 200 && (crateBody->IsAwake() || shelfBody->IsAwake()); ++steps)
        Step();
    ASSERT_FALSE(crateBody->IsAwake());
    ASSERT_FALSE(shelfBody->IsAwake());
    TakeContacts();
    Step(3);
    EXPECT_EQ(TakeContacts(), std::vector<std::string>{});
    // Silence does not mean the pair has ended: its record is still there, which is why waking the
    // crate brings a stay and not a second enter.
    EXPECT_NE(GetCollisionListener2D().FindPair(*Get<BoxCollider2D>(shelf), *Get<BoxCollider2D>(crate)), nullptr);

    // Woken, the pair stays again.
    crateBody->SetAwake(true);
    Step();
    EXPECT_EQ(TakeContacts(), (std::vector<std::string>{"Crate OnCollisionStay2D", "Shelf OnCollisionStay2D"}));
}

// The probe's rigid body and collider are two targets of the pair but share one game object, so
// its recorder must hear one message, not two.
TEST_F(ContactPairTest, ARigidbodyAndItsColliderOnOneGameObjectHearEachMessageOnce)
{
    GameObject* zone = Make("Zone", {kClassBoxCollider2D, kClassLight});
    Get<BoxCollider2D>(zone)->SetIsTrigger(true);
    GameObject* probe = MakeBody("Probe", 0.5f, false, false);
    Step();
    EXPECT_EQ(TakeContacts(), (std::vector<std::string>{"Probe OnTriggerEnter2D Zone", "Zone OnTriggerEnter2D Probe"}));
    (void)probe;
}

TEST_F(ContactPairTest, TargetsHearInTheOrderRigidbodyAColliderARigidbodyBColliderB)
{
    GameObject* bodyA = MakeBody("BodyA", 0.0f, false, false, false);
    GameObject* partA = MakePart("PartA", bodyA);
    Get<BoxCollider2D>(partA)->SetIsTrigger(true);
    // Kinematic, while BodyA is dynamic: one dynamic body is enough for the library to report this
    // trigger pair.
    GameObject* bodyB = MakeBody("BodyB", 0.5f, true, false, false);
    GameObject* partB = MakePart("PartB", bodyB);
    EXPECT_EQ(Get<BoxCollider2D>(partA)->GetAttachedRigidbody(), Get<Rigidbody2D>(bodyA));
    MessageRecorder::Heard().clear();

    Step();
    const ContactRecord2D* record = GetCollisionListener2D().FindPair(*Get<BoxCollider2D>(partA), *Get<BoxCollider2D>(partB));
    ASSERT_NE(record, nullptr);
    auto name = [](Ormel::Component* component) { return std::string(component->GetGameObject()->GetName()); };
    // Which side is A is read from the record and not assumed from the order of creation, so the
    // expected list fits either assignment.
    std::string colliderA = name(record->colliderA), colliderB = name(record->colliderB);
    // The trigger argument is the other side's collider.
    EXPECT_EQ(TakeContacts(false),
              (std::vector<std::string>{name(record->rigidbodyA) + " OnTriggerEnter2D " + colliderB,
                                        colliderA + " OnTriggerEnter2D " + colliderB,
                                        name(record->rigidbodyB) + " OnTriggerEnter2D " + colliderA,
                                        colliderB + " OnTriggerEnter2D " + colliderA}));
}

// The pair has four targets, and the first one to hear disables a collider of the pair. With the
// setting on, the other three are skipped and 1 message is heard; with it off, all 4 are delivered
// in spite of the change.
TEST_F(ContactPairTest, ChangeStopsCallbacksSilencesThePairsOtherTargets)
{
    for (bool changeStops : {true, false})
    {
        SCOPED_TRACE(changeStops ? "m_ChangeStopsCallbacks true" : "m_ChangeStopsCallbacks false");
        StoredSettings2D stored;
        stored.changeStopsCallbacks = changeStops;
        LoadSettings(StoredPhysics2DSettings(stored));
        // Each side a rigid body with its collider on a child: four targets.
        GameObject* a = MakeBody("A", 0.0f, false, false, false);
        BoxCollider2D* boxA = Get<BoxCollider2D>(MakePart("PartA", a));
        // At 0.9 the two boxes of size 1 overlap by 0.1, so they touch in the first step.
        GameObject* b = MakeBody("B", 0.9f, false, false, false);
        BoxCollider2D* boxB = Get<BoxCollider2D>(MakePart("PartB", b));
        // Rigid body A's handler, the first to hear, disables the other side's collider.
        std::string firstHeard;
        MessageRecorder::OnMessage() = [&](const std::string& message, MessageRecorder& recorder) {
            // Acts once, on the first enter: firstHeard is empty until then, and the later
            // targets' messages return here.
            if (message != "OnCollisionEnter2D" || !firstHeard.empty())
                return;
            const ContactRecord2D* record = GetCollisionListener2D().FindPair(*boxA, *boxB);
            ASSERT_NE(record, nullptr);
            // Noted before the collider is disabled, since disabling ends the pair; the record is
            // not read after that.
            firstHeard = recorder.GetGameObject() == record->rigidbodyA->GetGameObject() ? "rigidbody A" : "another";
            record->colliderB->SetEnabled(false);
        };
        MessageRecorder::Heard().clear();
        Step();
        // The handler holds references to this pass's local variables, so it has to be removed
        // before they go out of scope.
        MessageRecorder::OnMessage() = nullptr;
        EXPECT_EQ(firstHeard, "rigidbody A");
        EXPECT_EQ(TakeContacts().size(), changeStops ? 1u : 4u);
        Step();
        EXPECT_EQ(TakeContacts(), std::vector<std::string>{}) << "no exit for a disabled collider";
        // Both bodies go before the next pass, which builds its own A and B at the same places
        // under the other setting.
        DestroyGameObjectHierarchy(*a);
        DestroyGameObjectHierarchy(*b);
    }
}

} // namespace contact_report
