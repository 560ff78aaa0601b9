// The 3D collision and trigger messages as script behaviours receive them: the Collision each
// side sees (the other side's body and collider, the velocity and normals turned towards the
// receiver, the contact colliders), the Collider a trigger hands, and a message whose
// conversion has no physics module to ask.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Brevix/BrevixScript.h"
#include "Runtime/Brevix/ScriptingManager.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/IPhysics.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsReports.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "platform/physics_kit/PhysicsKit.h"
#include "scriptapi/Physics/Collision.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"
#include "tests/scriptapi/Physics/PhysicsScriptTestSupport.h"
#include "support/TestMain.h"

namespace physicstest
{
// A collision as one script saw it, in plain values.
struct Heard
{
    // The receiving game object's name is the key HeardBy searches on, so objects in one test need
    // different names to be told apart.
    std::string receiver;
    std::string message;
    // The script object pointers here and below are kept for identity comparison with Twin
    // results; the tests do not dereference them.
    OrmelEngine::Rigidbody* rigidbody = nullptr;
    OrmelEngine::Collider* collider = nullptr;
    OrmelEngine::Vector3 relativeVelocity{};
    // This and the two collider lists run in parallel: index i describes the same contact in all
    // three.
    std::vector<OrmelEngine::Vector3> normals;
    std::vector<OrmelEngine::Collider*> thisColliders;
    std::vector<OrmelEngine::Collider*> otherColliders;
    bool sameArray = false;
    // Tells a message that came with a null collision from one whose collision had no body, since
    // rigidbody is null in both cases.
    bool nullCollision = false;
};

// One list shared by every probe and every test. It outlives each test, so the fixture empties it
// in SetUp.
std::vector<Heard>& HeardMessages()
{
    static std::vector<Heard> heard;
    return heard;
}

std::string NameOf(OrmelEngine::Component* component)
{
    return brevix::ToUtf8(component->get_gameObject()->get_name());
}

// Sits on each object the fixture makes and turns an incoming message into a Heard entry, so a
// test can check it after the physics step has returned.
struct CollisionProbe : OrmelEngine::BrevixBehaviour
{
    void OnCollisionEnter(OrmelEngine::Collision* collision)
    {
        Heard heard;
        heard.receiver = NameOf(this);
        heard.message = "OnCollisionEnter";
        // Null is a legal input here: the entry is still recorded, with the fields of the block
        // below left at their defaults.
        heard.nullCollision = collision == nullptr;
        if (collision != nullptr)
        {
            heard.rigidbody = collision->get_rigidbody();
            heard.collider = collision->get_collider();
            heard.relativeVelocity = collision->get_relativeVelocity();
            brevix::Array<OrmelEngine::ContactPoint>* contacts = collision->get_contacts();
            // Asks for the contacts a second time and compares pointers, which shows whether the
            // collision hands out one array or builds a new one per call.
            heard.sameArray = contacts == collision->get_contacts();
            for (OrmelEngine::ContactPoint& contact : *contacts)
            {
                heard.normals.push_back(contact.get_normal());
                heard.thisColliders.push_back(contact.m_ThisCollider);
                heard.otherColliders.push_back(contact.m_OtherCollider);
            }
        }
        HeardMessages().push_back(heard);
    }
    // Leaves the collision fields at their defaults; message is what tells this entry from a
    // collision entry.
    void OnTriggerEnter(OrmelEngine::Collider* other)
    {
        Heard heard;
        heard.receiver = NameOf(this);
        heard.message = "OnTriggerEnter";
        heard.collider = other;
        HeardMessages().push_back(heard);
    }
    BREVIX_CLASS(CollisionProbe)
};

BREVIX_DEFINE_CLASS(CollisionProbe, OrmelEngine::BrevixBehaviour, bridgetest::kImage, "PhysicsTests", "CollisionProbe",
                    brevix::kTypePublic)
{
    d.AddMethod<&CollisionProbe::OnCollisionEnter>("OnCollisionEnter", brevix::kMethodPrivate, {"collision"});
    d.AddMethod<&CollisionProbe::OnTriggerEnter>("OnTriggerEnter", brevix::kMethodPrivate, {"other"});
}

namespace
{
// The run-time script asset that adding the probes made lives for the process; it goes
// before the engine shuts down.
class RuntimeScripts : public ::testing::Environment
{
public:
    void TearDown() override
    {
        // The lookup may find nothing, for example when a filtered run added no probe, and then
        // there is nothing to delete.
        if (BrevixScript* script = FindRuntimeScript(CollisionProbe::StaticClass()))
            DeleteObject(script);
    }
};
ORMEL_TEST_ENVIRONMENT(new RuntimeScripts);

} // namespace

class PhysicsScriptTest : public PhysicsWorldTest
{
protected:
    void SetUp() override
    {
        // The base runs first so that the time and physics managers exist before a test makes its
        // objects.
        PhysicsWorldTest::SetUp();
        HeardMessages().clear();
    }
    // An active game object at the position with the components in order and a probe.
    Ormel::GameObject* Make(const char* name, Vector3f position, std::initializer_list<ClassID> components)
    {
        // The qualification is required: a plain Make with these three arguments would pick this
        // same method and recurse without end.
        Ormel::GameObject* gameObject = PhysicsWorldTest::Make(name, position, components);
        // The probe is added separately because the base's list carries class IDs alone, while a
        // script component also needs its script class. It comes after the listed components.
        CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, CollisionProbe::StaticClass(), nullptr);
        return gameObject;
    }
    // Returns copies in order of arrival, or an empty vector when the receiver heard nothing.
    std::vector<Heard> HeardBy(const std::string& receiver) const
    {
        std::vector<Heard> found;
        for (const Heard& heard : HeardMessages())
            if (heard.receiver == receiver)
                found.push_back(heard);
        return found;
    }
};

TEST_F(PhysicsScriptTest, EachSideOfACollisionSeesTheOtherAndNormalsTowardsItself)
{
    // The box is 1 high and centred at y = -0.5, so its top face lies at -0.5 + 0.5 = 0, and the
    // ball starts with its centre 0.7 above that face.
    Ormel::GameObject* ground = Make("Ground", Vector3f(0, -0.5f, 0), {kClassBoxCollider});
    Get<BoxCollider>(ground)->SetSize(Vector3f(10, 1, 10));
    Ormel::GameObject* ball = Make("Ball", Vector3f(0, 0.7f, 0), {kClassRigidbody, kClassSphereCollider});
    EXPECT_EQ(Get<Rigidbody>(ball)->GetActor()->GetGroup(), 1) << "a script with OnCollisionEnter alone";
    IPhysics* physics = GetPhysicsModule();
    // Stops after the first step that leaves a message, so the size checks below expect both sides
    // to be told in that same step. The cap of 30 turns a missing collision into a failed check
    // instead of an endless loop.
    for (int i = 0; i < 30 && HeardMessages().empty(); ++i)
        physics->FixedStep();

    std::vector<Heard> ballHeard = HeardBy("Ball");
    std::vector<Heard> groundHeard = HeardBy("Ground");
    ASSERT_EQ(ballHeard.size(), 1u);
    ASSERT_EQ(groundHeard.size(), 1u);
    auto* sphere = Twin<OrmelEngine::Collider>(Get<SphereCollider>(ball));
    auto* box = Twin<OrmelEngine::Collider>(Get<BoxCollider>(ground));
    EXPECT_EQ(ballHeard[0].rigidbody, nullptr) << "the ground has no body";
    EXPECT_EQ(ballHeard[0].collider, box);
    EXPECT_EQ(groundHeard[0].rigidbody, Twin<OrmelEngine::Rigidbody>(Get<Rigidbody>(ball)));
    EXPECT_EQ(groundHeard[0].collider, sphere);
    // Each side gets the velocity with the opposite sign: if the ball sees y = v, the ground sees
    // y = -v.
    EXPECT_FLOAT_EQ(ballHeard[0].relativeVelocity.y, -groundHeard[0].relativeVelocity.y);
    for (const Heard& heard : {ballHeard[0], groundHeard[0]})
    {
        SCOPED_TRACE(heard.receiver);
        EXPECT_TRUE(heard.sameArray);
        // Without this an empty contact list would skip the loop below and pass unnoticed.
        ASSERT_FALSE(heard.normals.empty());
        bool isBall = heard.receiver == "Ball";
        for (size_t i = 0; i < heard.normals.size(); ++i)
        {
            // The normal points towards the receiver: the ball lies above the ground, so it sees
            // about +1 in y and the ground about -1.
            EXPECT_NEAR(heard.normals[i].y, isBall ? 1.0f : -1.0f, 1e-3f);
            EXPECT_EQ(heard.thisColliders[i], isBall ? sphere : box);
            EXPECT_EQ(heard.otherColliders[i], isBall ? box : sphere);
        }
    }
}

TEST_F(PhysicsScriptTest, ATriggerHandsTheOtherCollidersScriptObject)
{
    Ormel::GameObject* pickup = Make("Pickup", Vector3f(0, 0, 0), {kClassBoxCollider});
    Get<BoxCollider>(pickup)->SetIsTrigger(true);
    Ormel::GameObject* kart = Make("Kart", Vector3f(0.5f, 0, 0), {kClassRigidbody, kClassSphereCollider});
    // Without gravity the kart stays beside the pickup, half a unit along x, so a single step is
    // enough for the trigger.
    Get<Rigidbody>(kart)->SetUseGravity(false);
    GetPhysicsModule()->FixedStep();
    std::vector<Heard> heard = HeardBy("Pickup");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].message, "OnTriggerEnter");
    EXPECT_EQ(heard[0].collider, Twin<OrmelEngine::Collider>(Get<SphereCollider>(kart)));
    // The kart's own collider is not a trigger, yet it hears the message too, with the pickup's
    // box as the other collider.
    ASSERT_EQ(HeardBy("Kart").size(), 1u);
    EXPECT_EQ(HeardBy("Kart")[0].collider, Twin<OrmelEngine::Collider>(Get<BoxCollider>(pickup)));
}

TEST_F(PhysicsScriptTest, ComponentsAndGameObjectsFindTheirRigidbodyColliderAndHinge)
{
    // A box collider is a Collider, and the hinge needs the body it sits on.
    Ormel::GameObject* door = Make("Door", Vector3f(0, 0, 0), {kClassRigidbody, kClassBoxCollider, kClassHingeJoint});
    Ormel::GameObject* wall = Make("Wall", Vector3f(5, 0, 0), {});
    // The questions go through the Transform's script object, which is none of the three
    // components sought, so the getters have to look across the game object.
    auto* asked = Twin<OrmelEngine::Component>(door->GetTransform());
    EXPECT_EQ(Twin<OrmelEngine::Rigidbody>(Get<Rigidbody>(door)), asked->get_rigidbody());
    EXPECT_EQ(Twin<OrmelEngine::Collider>(Get<BoxCollider>(door)), asked->get_collider());
    // Checked first because two null pointers would satisfy the comparison that follows.
    ASSERT_NE(nullptr, asked->get_hingeJoint());
    EXPECT_EQ(Twin<OrmelEngine::HingeJoint>(door->QueryComponent(kClassHingeJoint)), asked->get_hingeJoint());
    auto* owner = Twin<OrmelEngine::GameObject>(door);
    EXPECT_EQ(asked->get_rigidbody(), owner->get_rigidbody());
    EXPECT_EQ(asked->get_collider(), owner->get_collider());

    // The wall was made with an empty component list, so each getter has to answer null for a
    // component that is absent.
    auto* plain = Twin<OrmelEngine::Component>(wall->GetTransform());
    EXPECT_EQ(nullptr, plain->get_rigidbody());
    EXPECT_EQ(nullptr, plain->get_collider());
    EXPECT_EQ(nullptr, plain->get_hingeJoint());
    EXPECT_EQ(nullptr, Twin<OrmelEngine::GameObject>(wall)->get_rigidbody());
    EXPECT_EQ(nullptr, Twin<OrmelEngine::GameObject>(wall)->get_collider());
}

TEST_F(PhysicsScriptTest, WithoutAPhysicsModuleACollisionReachesTheScriptAsNull)
{
    Ormel::GameObject* lone = Make("Lone", Vector3f(0, 0, 0), {});
    // A zeroed record is enough, as the message is sent by hand and no contact takes place. It is
    // handed over by address and has to live until SendMessageAny returns.
    ContactRecord record{};
    MessageData data;
    data.SetData(&record, kMessageParameterCollision);
    IPhysics* physics = GetPhysicsModule();
    // The module is a global that the other tests step through, so it is removed just for the send
    // and put back before the checks. A failing ASSERT leaves the test at once, and placed any
    // earlier it would skip the restore.
    SetPhysicsModule(nullptr);
    lone->SendMessageAny(kCollisionEnter, data);
    SetPhysicsModule(physics);
    // The message must still arrive exactly once: a missing module empties the argument but does
    // not suppress the call.
    ASSERT_EQ(HeardMessages().size(), 1u);
    EXPECT_TRUE(HeardMessages()[0].nullCollision);
}
} // namespace physicstest
