// Trigger, collision and joint-break messages as the fixed step and the zero-time step deliver
// them: who hears each one and with what, their order, the Collision each side sees, the
// actor groups that scripts' needs choose, immediate destruction refused during the dispatch,
// and records whose components a handler did away with.

#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/PhysicsReports.h"
#include "Runtime/Scene/CallDelayed.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Physics/PhysicsTestSupport.h"

namespace
{
// The tests here place colliders and bodies, attach listeners that record what they are told, and
// compare that recording with the expected receivers, order and contents. Messages come from
// stepping the fixture or, in one test, from a contact record handed straight to the scene's
// contact report and dispatched by ProcessReports. All listeners write to one shared list, so
// tests clear it between phases to see just the latest messages. Handlers set through onMessage
// run while the dispatch is still going on, which is how components get destroyed or deactivated
// in the middle of it.
const char* const kImmediateRefused = "Destroying components immediately is not permitted during physics "
                                      "trigger/contact, animation event callbacks or OnValidate. You must use "
                                      "Destroy instead.";
} // namespace

class ReportTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        // The recording is reached without an instance, so what one test heard would still be
        // there for the next one in the same process.
        PhysicsListener::Heard().clear();
    }
    // Returns the listener so that a test can set onMessage or change what it supports later. With
    // the default 0 it still records what it is sent, but asks for nothing: a static ground with
    // such a listener stays in group 0. The cast relies on kClassTree producing a PhysicsListener
    // in this test program.
    PhysicsListener* Listen(Ormel::GameObject& gameObject, uint32_t supported = 0)
    {
        auto* listener = static_cast<PhysicsListener*>(CreateAndAddComponent(gameObject, kClassTree, nullptr));
        listener->SetSupported(supported);
        return listener;
    }
    // Without gravity the body stays where it was put, so an overlap set up by position lasts from
    // one step to the next.
    Rigidbody* MakeFloatingBody(const char* name, const Vector3f& position)
    {
        Rigidbody* body = MakeBody(name, position);
        body->SetUseGravity(false);
        return body;
    }
    // A static box (full size) at the position.
    BoxCollider* MakeStaticBox(const char* name, const Vector3f& position, const Vector3f& size, bool trigger = false)
    {
        BoxCollider* box = AddCollider<BoxCollider>(*MakeGameObject(name, position));
        // A size of 1 centred at x = 0.5 covers x from 0 to 1, which is how the pickups below
        // reach a collider centred on the origin.
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return box;
    }
    // Picks from the shared recording by game object name and message, in order of arrival. The
    // result is a copy and survives a later clear. It is empty when nothing matched, so indexing
    // [0] needs a match first. Objects of the same name cannot be told apart here.
    std::vector<HeardMessage> HeardBy(const std::string& receiver, const std::string& message) const
    {
        std::vector<HeardMessage> found;
        for (const HeardMessage& heard : PhysicsListener::Heard())
            if (heard.receiver == receiver && heard.message == message)
                found.push_back(heard);
        return found;
    }
};

// The phases build on one another: whether a step gives Enter, Stay or Exit depends on the overlap
// the step before left behind, so they cannot be reordered.
TEST_F(ReportTest, ATriggerTellsItselfTheOtherBodyAndTheOtherColliderOnlyWhenThatIsATriggerAwayFromItsBody)
{
    // A kart with its body on the root and its box on a child reaches a pickup.
    Rigidbody* kart = MakeFloatingBody("Kart", Vector3f(0, 0, 0));
    Listen(*kart->GetGameObject());
    // The box has no body of its own and attaches to the one on its parent. This makes the
    // collider's game object and the body's game object two different receivers, each with its own
    // listener.
    Ormel::GameObject* boxObject = MakeGameObject("Box", Vector3f(0, 0, 0), kart->GetGameObject());
    BoxCollider* box = AddCollider<BoxCollider>(*boxObject);
    Listen(*boxObject);
    BoxCollider* pickup = MakeStaticBox("Pickup", Vector3f(0.5f, 0, 0), Vector3f(1, 1, 1), true);
    Listen(*pickup->GetGameObject());
    ASSERT_EQ(box->GetAttachedRigidbody(), kart);

    RunStep();
    // The box has a listener too, yet is missing: a solid collider away from its body leaves the
    // message to the body's game object. The pickup is still told of the collider, "Box", and not
    // of the kart.
    EXPECT_EQ(PhysicsListener::Summary(), (std::vector<std::string>{"Pickup:OnTriggerEnter", "Kart:OnTriggerEnter"}));
    EXPECT_EQ(HeardBy("Pickup", "OnTriggerEnter")[0].argument, "Box");
    EXPECT_EQ(HeardBy("Kart", "OnTriggerEnter")[0].argument, "Pickup");
    PhysicsListener::Heard().clear();
    RunStep();
    EXPECT_EQ(PhysicsListener::Summary(), (std::vector<std::string>{"Pickup:OnTriggerStay", "Kart:OnTriggerStay"}));

    // As a trigger itself, the box away from its body hears it too.
    box->SetIsTrigger(true);
    PhysicsListener::Heard().clear();
    RunStep();
    std::vector<std::string> heard = PhysicsListener::Summary();
    // Both colliders are triggers now, and the order among the three receivers is not part of this
    // check, so the names are sorted before comparing. Stay is expected rather than Enter because
    // turning the box into a trigger does not restart the overlap.
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"Box:OnTriggerStay", "Kart:OnTriggerStay", "Pickup:OnTriggerStay"}));
    EXPECT_EQ(HeardBy("Box", "OnTriggerStay")[0].argument, "Pickup");

    // Moving the root carries the child box along, ten units away from the pickup, so the next
    // step ends the overlap for the same three receivers that heard Stay.
    kart->GetGameObject()->GetTransform()->SetWorldPosition(Vector3f(10, 0, 0));
    PhysicsListener::Heard().clear();
    RunStep();
    heard = PhysicsListener::Summary();
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"Box:OnTriggerExit", "Kart:OnTriggerExit", "Pickup:OnTriggerExit"}));

    // The trigger box reaches a wall: the box, the wall, and the box's body on its own game
    // object.
    Listen(*MakeStaticBox("Wall", Vector3f(10.5f, 0, 0), Vector3f(1, 1, 1))->GetGameObject());
    PhysicsListener::Heard().clear();
    RunStep();
    // Just one side is a trigger here, so the order is definite and is compared unsorted.
    EXPECT_EQ(PhysicsListener::Summary(),
              (std::vector<std::string>{"Box:OnTriggerEnter", "Wall:OnTriggerEnter", "Kart:OnTriggerEnter"}));
    EXPECT_EQ(HeardBy("Box", "OnTriggerEnter")[0].argument, "Wall");
    EXPECT_EQ(HeardBy("Wall", "OnTriggerEnter")[0].argument, "Box");
    EXPECT_EQ(HeardBy("Kart", "OnTriggerEnter")[0].argument, "Wall");
}

// No step runs in this test. The record goes in through OnContactNotify and ProcessReports turns
// it into messages, so the three events can be combined at will.
TEST_F(ReportTest, CollisionsGoEnterExitStayEachToSideZeroThenSideOneWithEachSidesOwnView)
{
    Rigidbody* first = MakeFloatingBody("First", Vector3f(0, 0, 0));
    SphereCollider* firstBall = AddCollider<SphereCollider>(*first->GetGameObject());
    Listen(*first->GetGameObject());
    Rigidbody* second = MakeFloatingBody("Second", Vector3f(5, 0, 0));
    SphereCollider* secondBall = AddCollider<SphereCollider>(*second->GetGameObject());
    Listen(*second->GetGameObject());
    // The velocities lie on different axes so that a wrong sign or a swapped side shows. First
    // less second is (1, 0, -2), which side 1 sees as it is; side 0 sees (-1, 0, 2).
    first->SetVelocity(Vector3f(1, 0, 0));
    second->SetVelocity(Vector3f(0, 0, 2));

    // A record that holds all three events, with one point, as the kit would report it.
    physkit::ContactStreamPair pair;
    // The shapes must be in the same order as the actors set below, since each side's own and
    // other colliders are told apart by that position.
    pair.shapes[0] = firstBall->GetShape();
    pair.shapes[1] = secondBall->GetShape();
    pair.patchCount = 1;
    physkit::ContactStreamPatch patch;
    patch.normal = physkit::Vec3{0, 1, 0};
    patch.pointCount = 1;
    physkit::ContactStreamPoint point;
    point.point = physkit::Vec3{1, 2, 3};
    physkit::ContactPair contact;
    contact.actors[0] = first->GetActor();
    contact.actors[1] = second->GetActor();
    // The stream refers to the locals by address. They stay in scope until after ProcessReports
    // has run.
    contact.stream = physkit::ContactStream{&pair, 1, &patch, &point};
    // One call with three flags makes one record, from which six messages come: two for each
    // event.
    GetDynamicsScene()->GetContactReport()->OnContactNotify(
        contact, physkit::kNotifyOnStartTouch | physkit::kNotifyOnEndTouch | physkit::kNotifyOnTouch);
    m_Manager->ProcessReports();

    EXPECT_EQ(PhysicsListener::Summary(),
              (std::vector<std::string>{"First:OnCollisionEnter", "Second:OnCollisionEnter", "First:OnCollisionExit",
                                        "Second:OnCollisionExit", "First:OnCollisionStay", "Second:OnCollisionStay"}));
    for (const HeardMessage& heard : PhysicsListener::Heard())
    {
        SCOPED_TRACE(heard.receiver + " " + heard.message);
        bool sideZero = heard.receiver == "First";
        EXPECT_EQ(heard.side, sideZero ? 0 : 1);
        EXPECT_EQ(heard.rigidbody, sideZero ? "Second" : "First");
        EXPECT_EQ(heard.collider, sideZero ? "Second" : "First");
        // The record keeps actor 0's velocity less actor 1's; side 0 sees it turned round.
        EXPECT_TRUE(Near(heard.relativeVelocity, sideZero ? Vector3f(-1, 0, 2) : Vector3f(1, 0, -2)));
        ASSERT_EQ(heard.normals.size(), 1u);
        // The record's normal (0, 1, 0) reaches side 0 unchanged and side 1 reversed, so each side
        // sees it pointing towards itself.
        EXPECT_TRUE(Near(heard.normals[0], Vector3f(0, sideZero ? 1.0f : -1.0f, 0)));
        InstanceID own = (sideZero ? firstBall : secondBall)->GetInstanceID();
        InstanceID others = (sideZero ? secondBall : firstBall)->GetInstanceID();
        // The single contact point gives one entry in each list, and the two sides see the same
        // pair of colliders with the roles swapped.
        EXPECT_EQ(heard.thisColliders, std::vector<InstanceID>{own});
        EXPECT_EQ(heard.otherColliders, std::vector<InstanceID>{others});
    }
}

TEST_F(ReportTest, ABodyWithoutStayGetsNoTouchesUnlessTheOtherSideAsksAndSeesTheGroundFromAbove)
{
    // The top of the ground is at y = -0.5 + 0.5 = 0, and the ball is dropped from above it.
    BoxCollider* ground = MakeStaticBox("Ground", Vector3f(0, -0.5f, 0), Vector3f(10, 1, 10));
    PhysicsListener* groundListener = Listen(*ground->GetGameObject());
    Rigidbody* ball = MakeBody("Ball", Vector3f(0, 0.6f, 0));
    SphereCollider* sphere = AddCollider<SphereCollider>(*ball->GetGameObject());
    Listen(*ball->GetGameObject(), kSupportsCollisionEnterExit);
    EXPECT_EQ(ball->GetActor()->GetGroup(), 1);
    EXPECT_EQ(ground->GetShape()->GetActor().GetGroup(), 0);

    // How many steps the fall takes is left open. The limit of 20 makes a message that does not
    // come fail at the assertion below instead of looping forever.
    for (int i = 0; i < 20 && HeardBy("Ball", "OnCollisionEnter").empty(); ++i)
        RunStep();
    ASSERT_EQ(HeardBy("Ball", "OnCollisionEnter").size(), 1u);
    ASSERT_EQ(HeardBy("Ground", "OnCollisionEnter").size(), 1u);
    HeardMessage seen = HeardBy("Ball", "OnCollisionEnter")[0];
    // The ground has no body, so the ball is given a null rigidbody, while the collider is still
    // named.
    EXPECT_EQ(seen.rigidbody, "null");
    EXPECT_EQ(seen.collider, "Ground");
    // Each side sees the other moving against it.
    EXPECT_TRUE(Near(HeardBy("Ground", "OnCollisionEnter")[0].relativeVelocity, -seen.relativeVelocity));
    // What the ball sees is the other side's velocity less its own. The ground stands still, so
    // that is 0 - v, the ball's velocity reversed.
    EXPECT_NEAR(seen.relativeVelocity.y, -ball->GetVelocity().y, 1e-5f);
    ASSERT_FALSE(seen.normals.empty());
    // Normals and collider lists run in parallel: entry i of each belongs to the same contact.
    for (size_t i = 0; i < seen.normals.size(); ++i)
    {
        EXPECT_NEAR(seen.normals[i].y, 1.0f, 1e-3f) << "towards the ball";
        EXPECT_EQ(seen.thisColliders[i], sphere->GetInstanceID());
        EXPECT_EQ(seen.otherColliders[i], ground->GetInstanceID());
    }
    // The ball is still in contact, but neither group 1 nor group 0 asks for touches, so this step
    // gives no Stay.
    RunStep();
    EXPECT_TRUE(HeardBy("Ball", "OnCollisionStay").empty());

    // The ground's own script asks for every touch: its static actor moves to group 2.
    groundListener->SetSupported(kSupportsCollisionStay);
    EXPECT_EQ(ground->GetShape()->GetActor().GetGroup(), 2);
    // Makes sure the ball takes part in the next step, so that a resting contact is reported.
    ball->WakeUp();
    RunStep();
    // The ball's listener still supports just enter and exit. It hears Stay because touches are
    // reported for the pair as soon as one side asks for them.
    EXPECT_EQ(HeardBy("Ball", "OnCollisionStay").size(), 1u);
    EXPECT_EQ(HeardBy("Ground", "OnCollisionStay").size(), 1u);

    ball->GetGameObject()->GetTransform()->SetWorldPosition(Vector3f(0, 5, 0));
    RunStep();
    EXPECT_EQ(HeardBy("Ball", "OnCollisionExit").size(), 1u);
}

TEST_F(ReportTest, TwoCollidersOfOneBodyMakeOneMessageWhoseContactsNameTheCollidersThatTouch)
{
    BoxCollider* ground = MakeStaticBox("Ground", Vector3f(0, -0.5f, 0), Vector3f(10, 1, 10));
    // The boxes are 0.5 high, so their undersides start at 0.3 - 0.25 = 0.05 above the ground.
    // Standing evenly at x = -1 and x = 1, they land in the same step, which puts both into the
    // one Enter.
    Rigidbody* cart = MakeBody("Cart", Vector3f(0, 0.3f, 0));
    Listen(*cart->GetGameObject(), kSupportsCollisionEnterExit);
    BoxCollider* left = AddCollider<BoxCollider>(*MakeGameObject("Left", Vector3f(-1, 0.3f, 0), cart->GetGameObject()));
    BoxCollider* right = AddCollider<BoxCollider>(*MakeGameObject("Right", Vector3f(1, 0.3f, 0), cart->GetGameObject()));
    left->SetSize(Vector3f(0.5f, 0.5f, 0.5f));
    right->SetSize(Vector3f(0.5f, 0.5f, 0.5f));

    for (int i = 0; i < 30 && HeardBy("Cart", "OnCollisionEnter").empty(); ++i)
        RunStep();
    std::vector<HeardMessage> enters = HeardBy("Cart", "OnCollisionEnter");
    ASSERT_EQ(enters.size(), 1u) << "one message for the pair of actors";
    EXPECT_EQ(enters[0].collider, "Ground");
    // A box can touch at several points and then appears several times, so the test looks for each
    // collider in the list rather than counting entries.
    std::vector<InstanceID> touching = enters[0].thisColliders;
    EXPECT_NE(std::find(touching.begin(), touching.end(), left->GetInstanceID()), touching.end());
    EXPECT_NE(std::find(touching.begin(), touching.end(), right->GetInstanceID()), touching.end());
    for (InstanceID other : enters[0].otherColliders)
        EXPECT_EQ(other, ground->GetInstanceID());
}

TEST_F(ReportTest, ImmediateDestructionIsRefusedDuringTheDispatchAndDestroyActsAfterwards)
{
    // Keeps the delayed destruction queued until the test itself calls Update, which separates the
    // end of the dispatch from the moment Destroy takes effect.
    auto* delayed = static_cast<DelayedCallManager*>(
        CreateObjectOfClass(kClassDelayedCallManager, 0, kMemManager, kCreateObjectDefault));
    Rigidbody* kart = MakeFloatingBody("Kart", Vector3f(0, 0, 0));
    AddCollider<BoxCollider>(*kart->GetGameObject());
    BoxCollider* pickup = MakeStaticBox("Pickup", Vector3f(0.5f, 0, 0), Vector3f(1, 1, 1), true);
    // The two objects to be destroyed stand at x = 20 and x = 30, away from the kart and the
    // pickup, so they add no messages of their own.
    Ormel::GameObject* cargo = MakeGameObject("Cargo", Vector3f(20, 0, 0));
    SphereCollider* doomed = AddCollider<SphereCollider>(*cargo);
    SphereCollider* later = AddCollider<SphereCollider>(*MakeGameObject("Later", Vector3f(30, 0, 0)));
    // The IDs are taken beforehand because a pointer says nothing once its object is gone, while a
    // lookup by ID then gives null.
    InstanceID doomedID = doomed->GetInstanceID(), laterID = later->GetInstanceID();
    Listen(*pickup->GetGameObject())->onMessage = [&](PhysicsListener&, const HeardMessage& heard) {
        if (heard.message != "OnTriggerEnter")
            return;
        // Both calls run inside the dispatch. The immediate one is refused with a log message and
        // leaves the component alone; the delayed one is accepted, but even with a delay of 0 it
        // does not act within the step.
        DestroyObjectImmediateChecked(doomed, false);
        DestroyObjectDelayed(later, 0.0f);
    };

    LogRecorder log;
    RunStep();
    ASSERT_EQ(HeardBy("Pickup", "OnTriggerEnter").size(), 1u);
    EXPECT_EQ(log.CountContaining(kImmediateRefused), 1) << log.Texts();
    EXPECT_EQ(FindObjectByInstanceID(doomedID), doomed) << "the component survives";
    EXPECT_FALSE(IsImmediateDestroyForbidden()) << "allowed again after the dispatch";
    EXPECT_NE(FindObjectByInstanceID(laterID), nullptr);
    delayed->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ(FindObjectByInstanceID(laterID), nullptr) << "Destroy takes effect afterwards";
    // The same call on the same component now succeeds, so the refusal depended on the dispatch
    // and not on the object.
    DestroyObjectImmediateChecked(doomed, false);
    EXPECT_EQ(FindObjectByInstanceID(doomedID), nullptr);
    DeleteObject(delayed);
}

TEST_F(ReportTest, AtTimeScaleZeroTriggersStillArriveEveryFrame)
{
    Rigidbody* kart = MakeFloatingBody("Kart", Vector3f(0, 0, 0));
    AddCollider<BoxCollider>(*kart->GetGameObject());
    Listen(*MakeStaticBox("Pickup", Vector3f(0.5f, 0, 0), Vector3f(1, 1, 1), true)->GetGameObject());
    // Time stands still: no fixed step runs, only the zero-time step of each frame.
    m_Time->SetTimeScale(0.0f);
    for (int frame = 1; frame <= 3; ++frame)
        EXPECT_EQ(RunFrame(m_FrameTime), 0);
    m_Time->SetTimeScale(1.0f);
    // Three frames give one Enter and two Stays: the overlap is carried from one zero-time step to
    // the next. The kart has no listener and so does not appear.
    EXPECT_EQ(PhysicsListener::Summary(), (std::vector<std::string>{"Pickup:OnTriggerEnter", "Pickup:OnTriggerStay",
                                                                    "Pickup:OnTriggerStay"}));
}

TEST_F(ReportTest, ARecordWhoseComponentsAHandlerDidAwayWithIsSkipped)
{
    // Two pickups on the kart; whichever is told first throws the other away at once.
    Rigidbody* kart = MakeFloatingBody("Kart", Vector3f(0, 0, 0));
    AddCollider<BoxCollider>(*kart->GetGameObject());
    Listen(*kart->GetGameObject());
    // The boxes cover x from 0 to 1 and from -1 to 0, so both meet the kart in the same step. They
    // share a name so that the expected list is the same whichever is told first.
    BoxCollider* pickups[2] = {MakeStaticBox("Pickup", Vector3f(0.5f, 0, 0), Vector3f(1, 1, 1), true),
                               MakeStaticBox("Pickup", Vector3f(-0.5f, 0, 0), Vector3f(1, 1, 1), true)};
    for (int i = 0; i < 2; ++i)
    {
        // The handler keeps an ID rather than a pointer, so a pickup that is already gone is found
        // as null instead of being touched.
        InstanceID other = pickups[1 - i]->GetGameObject()->GetInstanceID();
        Listen(*pickups[i]->GetGameObject())->onMessage = [other](PhysicsListener&, const HeardMessage&) {
            if (Object* gameObject = FindObjectByInstanceID(other))
                DestroyObjectHighLevel(gameObject);
        };
    }
    RunStep();
    // Two records would make four messages. The second one has lost its pickup and is dropped
    // whole, so the kart does not hear of it either.
    EXPECT_EQ(PhysicsListener::Summary(), (std::vector<std::string>{"Pickup:OnTriggerEnter", "Kart:OnTriggerEnter"}));
}

TEST_F(ReportTest, ABrokenJointIsToldOnlyOnAnActiveGameObjectAndDestroyedEitherWay)
{
    // Two weak hinges break in the same step; whichever is told first deactivates the other's
    // game object, which then hears nothing, and both joints are destroyed.
    InstanceID joints[2];
    Ormel::GameObject* doors[2];
    for (int i = 0; i < 2; ++i)
    {
        doors[i] = MakeGameObject(i == 0 ? "Left" : "Right", Vector3f(i * 10.0f, 0, 0));
        AddBody(*doors[i]);
        StoredHingeValues values;
        values.anchor = Vector3f(-1, 0, 0);
        // Gravity pulls on a body of mass 1 with about 9.81, well above a break force of 1, so
        // both hinges give way in the first step.
        values.breakForce = 1.0f;
        // The step destroys the joints, so just their IDs are kept for the checks after it.
        joints[i] = Load<Ormel::HingeJoint>(*doors[i], StoredHingeJoint(0, values))->GetInstanceID();
    }
    for (int i = 0; i < 2; ++i)
    {
        // A plain pointer is enough here: the handler deactivates the other door but does not
        // destroy it.
        Ormel::GameObject* other = doors[1 - i];
        Listen(*doors[i])->onMessage = [other](PhysicsListener&, const HeardMessage&) { other->SetActive(false); };
    }
    RunStep();
    ASSERT_EQ(PhysicsListener::Heard().size(), 1u) << ::testing::PrintToString(PhysicsListener::Summary());
    EXPECT_EQ(PhysicsListener::Heard()[0].message, "OnJointBreak");
    EXPECT_GT(PhysicsListener::Heard()[0].force, 1.0f);
    // One of these joints sat on the door deactivated before its turn; it is destroyed although
    // its game object was told nothing.
    EXPECT_EQ(FindObjectByInstanceID(joints[0]), nullptr);
    EXPECT_EQ(FindObjectByInstanceID(joints[1]), nullptr);

    // A kit joint without a component is reported and nothing else happens.
    Rigidbody* body = MakeBody("Loose", Vector3f(0, 20, 0));
    physkit::RevoluteJointDesc desc;
    desc.actor[0] = body->GetActor();
    // Just actor[0] is set, so the other end hangs on the world and its anchor is a world
    // position. The body's centre (0, 20, 0) plus its local anchor (0, 1, 0) gives (0, 21, 0), so
    // the joint's two ends meet at the start.
    desc.localAnchor[1] = physkit::Vec3{0, 21, 0};
    desc.localAnchor[0] = physkit::Vec3{0, 1, 0};
    desc.maxForce = 1.0f;
    ASSERT_NE(GetDynamicsScene()->CreateJoint(desc), nullptr);
    PhysicsListener::Heard().clear();
    RunStep();
    EXPECT_TRUE(PhysicsListener::Heard().empty());
    EXPECT_EQ(GetDynamicsScene()->GetJointCount(), 0) << "the kit let it go";
}

TEST_F(ReportTest, TheReceiversGoWithTheManagerWhoseRecordsTheyFill)
{
    Rigidbody* kart = MakeFloatingBody("Kart", Vector3f(0, 0, 0));
    AddCollider<BoxCollider>(*kart->GetGameObject());
    Listen(*MakeStaticBox("Pickup", Vector3f(0.5f, 0, 0), Vector3f(1, 1, 1), true)->GetGameObject());
    physkit::Scene* scene = GetDynamicsScene();

    // A second manager takes the receivers; the first one going leaves them alone.
    auto* second = static_cast<PhysicsManager*>(CreateGameManagerFromCode(kClassPhysicsManager));
    physkit::TriggerReport* receiver = scene->GetTriggerReport();
    ASSERT_NE(receiver, nullptr);
    // The receivers now belong to the second manager, so removing them on behalf of the first must
    // change nothing.
    RemoveReportReceivers(m_Manager);
    EXPECT_EQ(scene->GetTriggerReport(), receiver);
    // With its manager gone the scene reports to nobody: a step after it touches nothing freed.
    DeleteObject(second);
    EXPECT_EQ(scene->GetTriggerReport(), nullptr);
    EXPECT_EQ(scene->GetContactReport(), nullptr);
    EXPECT_EQ(scene->GetUserNotify(), nullptr);
    // The scene is stepped by hand, without a manager. The overlap begins in this step while
    // nobody listens.
    scene->Simulate(0.02f);
    scene->FlushStream();
    EXPECT_TRUE(scene->FetchResults(true));

    // Back on the first manager the overlap the scene kept goes on.
    InstallReportReceivers(*m_Manager);
    RunStep();
    // The Enter fell into the step run by hand and is not made up for, so the first message heard
    // is a Stay.
    EXPECT_EQ(PhysicsListener::Summary(), std::vector<std::string>{"Pickup:OnTriggerStay"});
}
