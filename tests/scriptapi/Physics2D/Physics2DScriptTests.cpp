// The script side of 2D physics through its classes and internal calls: ray casts, ray
// intersections and point tests as scripts see them, hit records with their colliders'
// script objects, the collider members, the script exceptions of destroyed and wrong
// receivers, and the Collision2D that collision messages hand to script behaviours.
#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Brevix/BrevixScript.h"
#include "Runtime/Brevix/ScriptingManager.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Physics2D/Collision2D.h"
#include "scriptapi/Physics2D/Physics2D.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"
#include "support/TestMain.h"

using OrmelEngine::Physics2D;
using OrmelEngine::RaycastHit2D;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;

namespace physics2dtest
{
// What a collision message handed a script behaviour, kept as plain values.
struct Heard
{
    std::string receiver;
    std::string message;
    // Holds "null" when the message had no rigid body, and stays empty for trigger messages, which
    // carry a collider and nothing else.
    std::string rigidbody;
    std::string collider;
    Vector2 relativeVelocity;
    // The three vectors grow together, one entry per contact point, so the same index in each
    // describes the same contact. Trigger messages leave them empty.
    std::vector<Vector2> normals;
    std::vector<std::string> contactColliders;
    std::vector<std::string> contactOtherColliders;
    std::string transform;
};

// Shared by the probes and the tests: probes append while the physics step runs, the test reads
// afterwards, and SetUp empties it. Being a function-local static, it exists from the first call
// on, whatever the order of initialisation between source files.
std::vector<Heard>& HeardMessages()
{
    static std::vector<Heard> heard;
    return heard;
}

// Gives a null component a readable name, so that a missing collider or body shows up as a failed
// comparison instead of a crash inside the message handler.
std::string NameOf(OrmelEngine::Component* component)
{
    return component != nullptr ? brevix::ToUtf8(component->get_gameObject()->get_name()) : "null";
}

// Records the 2D messages its game object hears.
struct CollisionProbe : OrmelEngine::BrevixBehaviour
{
    void OnCollisionEnter2D(OrmelEngine::Collision2D* collision)
    {
        // Aggregate initialisation follows the field order of Heard, so reordering that struct
        // would silently put names into the wrong fields. The contact vectors and the transform
        // name are filled in below.
        Heard heard{NameOf(this), "OnCollisionEnter2D", NameOf(collision->get_rigidbody()), NameOf(collision->get_collider()),
                    collision->get_relativeVelocity()};
        brevix::Array<OrmelEngine::ContactPoint2D>* contacts = collision->get_contacts();
        EXPECT_EQ(contacts, collision->get_contacts()) << "the same array on every call";
        for (OrmelEngine::ContactPoint2D& contact : *contacts)
        {
            heard.normals.push_back(contact.get_normal());
            heard.contactColliders.push_back(NameOf(contact.get_collider()));
            heard.contactOtherColliders.push_back(NameOf(contact.get_otherCollider()));
        }
        heard.transform = brevix::ToUtf8(collision->get_transform()->get_gameObject()->get_name());
        // The record is appended last, when it is complete, and holds names and vectors rather
        // than script objects, so tests can read it without depending on the collision object
        // after the message.
        HeardMessages().push_back(heard);
    }
    void OnTriggerEnter2D(OrmelEngine::Collider2D* other)
    {
        HeardMessages().push_back(Heard{NameOf(this), "OnTriggerEnter2D", "", NameOf(other)});
    }
    BREVIX_CLASS(CollisionProbe)
};

BREVIX_DEFINE_CLASS(CollisionProbe, OrmelEngine::BrevixBehaviour, bridgetest::kImage, "Physics2DTests", "CollisionProbe",
                    brevix::kTypePublic)
{
    // The handlers are registered under the message names and as private methods, so these tests
    // also show that a behaviour hears its messages without making the handlers public.
    d.AddMethod<&CollisionProbe::OnCollisionEnter2D>("OnCollisionEnter2D", brevix::kMethodPrivate, {"collision"});
    d.AddMethod<&CollisionProbe::OnTriggerEnter2D>("OnTriggerEnter2D", brevix::kMethodPrivate, {"other"});
}

namespace
{
const float kInfinity = std::numeric_limits<float>::infinity();

// The run-time script asset that adding the probes made lives for the process; it goes
// before the engine shuts down.
class RuntimeScripts : public ::testing::Environment
{
public:
    void TearDown() override
    {
        // The script is absent when no test that adds a probe has run, for example under a test
        // filter, hence the check before deleting.
        if (BrevixScript* script = FindRuntimeScript(CollisionProbe::StaticClass()))
            DeleteObject(script);
    }
};
ORMEL_TEST_ENVIRONMENT(new RuntimeScripts);

template <class T>
T* Native(ScriptingObject* twin)
{
    return static_cast<T*>(ScriptObjectCachedPtr(twin));
}

// The cast is unchecked: the caller has to name a script class that fits the object. Tests compare
// the results by address, which relies on an object having one script object that every lookup
// returns.
template <class T>
T* Twin(Object* object)
{
    return static_cast<T*>(ScriptObjectFor(object));
}
} // namespace

// Makes each test independent of the ones before it: the managers exist, the step length is known,
// no messages are left over, and the objects made through Make are gone afterwards.
class Physics2DScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Created when absent and not removed in TearDown, so the first test to run makes the
        // managers and the later ones reuse them.
        if (GetTimeManagerPtr() == nullptr)
            SetManagerInContext(kTimeManagerSlot, CreateGameManagerFromCode(kClassTimeManager));
        if (GetPhysics2DSettingsPtr() == nullptr)
            SetManagerInContext(kPhysics2DSettingsSlot, CreateGameManagerFromCode(kClassPhysics2DSettings));
        GetTimeManager().SetFixedDeltaTime(0.02f);
        HeardMessages().clear();
    }
    void TearDown() override
    {
        // Newest first, so a child made after its parent goes before it. Looking objects up by id
        // skips those a test destroyed itself, such as the rock or the crate, whose pointers would
        // be dangling by now.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            if (Ormel::GameObject* gameObject = dynamic_pptr_cast<Ormel::GameObject>(FindObjectByInstanceID(*it)))
                if (!gameObject->IsDestroying())
                    DestroyGameObjectHierarchy(*gameObject);
        // Destroying the objects must also drop their contact pairs. A pair left here would refer
        // to dead colliders and leak into the next test.
        EXPECT_EQ(GetCollisionListener2D().GetPairCount(), 0u);
    }

    // An active game object at the position with the components in order.
    Ormel::GameObject* Make(const char* name, Vector3f position, std::initializer_list<ClassID> components,
                            Ormel::GameObject* parent = nullptr)
    {
        auto* gameObject = static_cast<Ormel::GameObject*>(
            CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->Reset();
        gameObject->SetName(name);
        // Recorded before any component is added, so TearDown cleans up the object even if a later
        // step of the test fails.
        m_Made.push_back(gameObject->GetInstanceID());
        CreateAndAddComponent(*gameObject, kClassTransform, nullptr);
        // Parenting comes before the world position is set, so the position passed in is a world
        // position for children too: a wheel at x = 4 under a cart at x = 4 ends up at local x =
        // 0.
        if (parent != nullptr)
            gameObject->GetTransform()->SetParent(parent->GetTransform(), kLocalPositionStays);
        gameObject->GetTransform()->SetWorldPosition(position);
        gameObject->Activate();
        // Components come last, so a collider or body is added to an active object that already
        // stands in its final place. The list order counts as well: callers name the rigid body
        // before the collider.
        for (ClassID classID : components)
            EXPECT_NE(CreateAndAddComponent(*gameObject, classID, nullptr), nullptr);
        return gameObject;
    }
    void AddProbe(Ormel::GameObject* gameObject)
    {
        CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, CollisionProbe::StaticClass(), nullptr);
    }
    template <class T>
    static T* Get(Ormel::GameObject* gameObject)
    {
        return static_cast<T*>(gameObject->QueryComponent(T::kClassID));
    }

    std::vector<InstanceID> m_Made;
};

TEST_F(Physics2DScriptTest, RaycastGivesTheNearestHitWithTheCollidersScriptObjectOrAZeroedHit)
{
    // Nothing has been made yet, so this ray misses whatever its length, provided earlier tests
    // cleaned up. The accessors further down must cope with the null collider of such a hit.
    RaycastHit2D missed = Physics2D::Raycast(Vector2{0.0f, 0.0f}, Vector2{1.0f, 0.0f});
    EXPECT_EQ(missed.m_Collider, nullptr);
    for (float value : {missed.m_Centroid.x, missed.m_Centroid.y, missed.m_Point.x, missed.m_Point.y, missed.m_Normal.x,
                        missed.m_Normal.y, missed.m_Distance, missed.m_Fraction})
        EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(missed.get_rigidbody(), nullptr);
    EXPECT_EQ(missed.get_transform(), nullptr);

    Ormel::GameObject* near = Make("Near", Vector3f(3.0f, 0.0f, 0.0f), {kClassBoxCollider2D});
    Make("Far", Vector3f(6.0f, 0.0f, 0.0f), {kClassBoxCollider2D});
    RaycastHit2D hit = Physics2D::Raycast(Vector2{0.0f, 0.0f}, Vector2{1.0f, 0.0f}, 10.0f);
    EXPECT_EQ(hit.get_collider(), Twin<OrmelEngine::Collider2D>(Get<BoxCollider2D>(near)));
    // The default box is one unit wide, so a box centred at x = 3 has its near face at 3 - 0.5 =
    // 2.5. With a cast length of 10 the fraction is 2.5 / 10 = 0.25.
    EXPECT_NEAR(hit.get_point().x, 2.5f, 0.02f);
    // A ray has no width, so the centre of the cast shape at the hit is the hit point itself.
    EXPECT_EQ(hit.m_Centroid.x, hit.m_Point.x);
    EXPECT_FLOAT_EQ(hit.get_normal().x, -1.0f);
    EXPECT_NEAR(hit.get_fraction(), 0.25f, 0.002f);
    EXPECT_NEAR(hit.m_Distance, 2.5f, 0.02f);
    // The layer mask and the depth range reach the query.
    EXPECT_EQ(Physics2D::Raycast(Vector2{0.0f, 0.0f}, Vector2{1.0f, 0.0f}, 10.0f, 1 << 5).m_Collider, nullptr);
    // The mask of -1 accepts every layer, so the depth range alone can reject the boxes: both lie
    // at z = 0, outside 1 to 2.
    EXPECT_EQ(Physics2D::Raycast(Vector2{0.0f, 0.0f}, Vector2{1.0f, 0.0f}, 10.0f, -1, 1.0f, 2.0f).m_Collider, nullptr);
}

TEST_F(Physics2DScriptTest, RaycastAllAnswersAnArrayNearestFirstAndAnEmptyOneForNothing)
{
    brevix::Array<RaycastHit2D>* none = Physics2D::RaycastAll(Vector2{0.0f, 0.0f}, Vector2{1.0f, 0.0f});
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->Count(), 0);

    // The far box is made first, so an answer in creation order would fail the checks below. Its
    // near face lies at 6 - 0.5 = 5.5.
    Ormel::GameObject* far = Make("Far", Vector3f(6.0f, 0.0f, 0.0f), {kClassBoxCollider2D});
    Ormel::GameObject* near = Make("Near", Vector3f(3.0f, 0.0f, 0.0f), {kClassBoxCollider2D});
    brevix::Array<RaycastHit2D>* hits = Physics2D::RaycastAll(Vector2{0.0f, 0.0f}, Vector2{1.0f, 0.0f});
    ASSERT_EQ(hits->Count(), 2);
    EXPECT_EQ((*hits)[0].get_collider(), Twin<OrmelEngine::Collider2D>(Get<BoxCollider2D>(near)));
    EXPECT_EQ((*hits)[1].get_collider(), Twin<OrmelEngine::Collider2D>(Get<BoxCollider2D>(far)));
    // Cast to infinity, fractions are distances.
    EXPECT_NEAR((*hits)[1].get_fraction(), 5.5f, 0.02f);
    EXPECT_NEAR((*hits)[1].m_Distance, (*hits)[1].get_fraction(), 1e-3f);
}

TEST_F(Physics2DScriptTest, RayIntersectionFillsTheArraysRoomNearestFirst)
{
    // Keeps the order of creation, not of depth: index 0 is at depth 3, index 1 at depth 1 and
    // index 2 at depth 2. With room for two results, the box at index 0 has to be the one left
    // out, although it was made first.
    std::vector<OrmelEngine::Collider2D*> boxes;
    for (float depth : {3.0f, 1.0f, 2.0f})
        boxes.push_back(Twin<OrmelEngine::Collider2D>(
            Get<BoxCollider2D>(Make("Box", Vector3f(0.0f, 0.0f, depth), {kClassBoxCollider2D}))));
    OrmelEngine::Ray ray;
    ray.ctor(Vector3{0.2f, 0.1f, -10.0f}, Vector3{0.0f, 0.0f, 1.0f});
    auto* results = static_cast<brevix::Array<RaycastHit2D>*>(brevix::NewArray(RaycastHit2D::StaticClass(), 2));
    EXPECT_EQ(Physics2D::GetRayIntersectionNonAlloc(ray, results), 2);
    EXPECT_EQ((*results)[0].get_collider(), boxes[1]);
    EXPECT_EQ((*results)[1].get_collider(), boxes[2]);
    // The ray starts at z = -10 and meets the box at z = 1, so the distance is 1 - (-10) = 11. The
    // hit point keeps the ray's own x of 0.2 rather than the box's centre.
    EXPECT_FLOAT_EQ((*results)[0].m_Distance, 11.0f);
    EXPECT_FLOAT_EQ((*results)[0].get_point().x, 0.2f);

    // No room, or an array of something else, takes nothing.
    EXPECT_EQ(Physics2D::GetRayIntersectionNonAlloc(ray, nullptr), 0);
    auto* empty = static_cast<brevix::Array<RaycastHit2D>*>(brevix::NewArray(RaycastHit2D::StaticClass(), 0));
    EXPECT_EQ(Physics2D::GetRayIntersectionNonAlloc(ray, empty), 0);
    // With 64 elements the array has room enough, so its length cannot be what rejects it. The
    // element class must be checked, or hit records would be written over plain floats.
    auto* floats = static_cast<brevix::Array<RaycastHit2D>*>(brevix::NewArray(brevix::ClassOf<float>(), 64));
    EXPECT_EQ(Physics2D::GetRayIntersectionNonAlloc(ray, floats), 0);
}

TEST_F(Physics2DScriptTest, OverlapPointSearchesEveryDepth)
{
    // The deeper box is made first, so the order expected below, lowest z first, cannot come from
    // creation order.
    Ormel::GameObject* deep = Make("Deep", Vector3f(0.0f, 0.0f, 5000.0f), {kClassBoxCollider2D});
    Ormel::GameObject* shallow = Make("Shallow", Vector3f(0.0f, 0.0f, -1000.0f), {kClassBoxCollider2D});
    EXPECT_EQ(Physics2D::OverlapPoint(Vector2{0.1f, 0.1f}), Twin<OrmelEngine::Collider2D>(Get<BoxCollider2D>(shallow)));
    brevix::Array<OrmelEngine::Collider2D*>* all = Physics2D::OverlapPointAll(Vector2{0.1f, 0.1f});
    ASSERT_EQ(all->Count(), 2);
    // The array is typed by the base collider class although both elements are boxes, because a
    // search may return colliders of different kinds.
    EXPECT_EQ(all->klass, brevix::ArrayClassOf(OrmelEngine::Collider2D::StaticClass()));
    EXPECT_EQ((*all)[1], Twin<OrmelEngine::Collider2D>(Get<BoxCollider2D>(deep)));
    EXPECT_EQ(Physics2D::OverlapPoint(Vector2{9.0f, 9.0f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPointAll(Vector2{9.0f, 9.0f})->Count(), 0);
    // The ignore-ray-cast layer is left out by default.
    shallow->SetLayer(2);
    // The default mask is ~(1 << 2), which drops layer 2, so the box at z = -1000 no longer counts
    // and the one at z = 5000 is the answer.
    EXPECT_EQ(Physics2D::OverlapPoint(Vector2{0.1f, 0.1f}), Twin<OrmelEngine::Collider2D>(Get<BoxCollider2D>(deep)));
}

TEST_F(Physics2DScriptTest, AHitsRigidbodyAndTransformAreThoseOfTheBodyCarryingTheCollider)
{
    Ormel::GameObject* cart = Make("Cart", Vector3f(4.0f, 0.0f, 0.0f), {kClassRigidbody2D});
    Get<Rigidbody2D>(cart)->SetIsKinematic(true);
    // The collider sits on the child and the body on the parent, so the hit's collider and its
    // transform belong to different game objects. A transform taken from the collider would be the
    // wheel's and fail below.
    Ormel::GameObject* wheel = Make("Wheel", Vector3f(4.0f, 0.0f, 0.0f), {kClassCircleCollider2D}, cart);
    Ormel::GameObject* rock = Make("Rock", Vector3f(-4.0f, 0.0f, 0.0f), {kClassBoxCollider2D});

    RaycastHit2D hit = Physics2D::Raycast(Vector2{0.0f, 0.0f}, Vector2{1.0f, 0.0f});
    ASSERT_EQ(hit.get_collider(), Twin<OrmelEngine::Collider2D>(Get<CircleCollider2D>(wheel)));
    EXPECT_EQ(hit.get_rigidbody(), Twin<OrmelEngine::Rigidbody2D>(Get<Rigidbody2D>(cart)));
    EXPECT_EQ(hit.get_transform(), Twin<OrmelEngine::Transform>(cart->GetTransform()));
    EXPECT_EQ(hit.get_collider()->get_attachedRigidbody(), hit.get_rigidbody());

    // On the ground body: no rigid body, the collider's own transform.
    hit = Physics2D::Raycast(Vector2{0.0f, 0.0f}, Vector2{-1.0f, 0.0f});
    ASSERT_EQ(hit.get_collider(), Twin<OrmelEngine::Collider2D>(Get<BoxCollider2D>(rock)));
    EXPECT_EQ(hit.get_collider()->get_attachedRigidbody(), nullptr);
    EXPECT_EQ(hit.get_rigidbody(), nullptr);
    EXPECT_EQ(hit.get_transform(), Twin<OrmelEngine::Transform>(rock->GetTransform()));

    // A hit whose collider went: neither.
    DestroyGameObjectHierarchy(*rock);
    // The hit is a plain value and still holds the script object of the destroyed collider. The
    // accessors must treat that as no collider and return null instead of raising.
    EXPECT_EQ(hit.get_rigidbody(), nullptr);
    EXPECT_EQ(hit.get_transform(), nullptr);
}

TEST_F(Physics2DScriptTest, AComponentFindsItsGameObjectsCollider2D)
{
    Ormel::GameObject* crate = Make("Crate", Vector3f(0.0f, 0.0f, 0.0f), {kClassRigidbody2D, kClassBoxCollider2D});
    Ormel::GameObject* empty = Make("Empty", Vector3f(3.0f, 0.0f, 0.0f), {});
    // A box is a Collider2D.
    EXPECT_EQ(Twin<OrmelEngine::Collider2D>(Get<BoxCollider2D>(crate)),
              Twin<OrmelEngine::Component>(Get<Rigidbody2D>(crate))->get_collider2D());
    EXPECT_EQ(nullptr, Twin<OrmelEngine::Component>(empty->GetTransform())->get_collider2D());
}

TEST_F(Physics2DScriptTest, ColliderMembersReachTheEngineAndWrongOrDestroyedReceiversRaise)
{
    Ormel::GameObject* crate = Make("Crate", Vector3f(0.0f, 0.0f, 0.0f), {kClassBoxCollider2D});
    BoxCollider2D* box = Get<BoxCollider2D>(crate);
    auto* twin = Twin<OrmelEngine::BoxCollider2D>(box);
    twin->set_isTrigger(true);
    EXPECT_TRUE(box->GetIsTrigger());
    // The flag has to reach the existing Box2D fixture as well as the collider's own field, or the
    // simulation would go on treating the box as solid.
    EXPECT_TRUE(box->GetFixture(0)->IsSensor());
    twin->set_size(Vector2{2.0f, 0.0f});
    EXPECT_EQ(box->GetSize().x, 2.0f);
    // A height of zero is raised to the minimum while the width of 2 is kept, so each axis is
    // limited on its own.
    EXPECT_EQ(box->GetSize().y, BoxCollider2D::kMinimumSize);
    twin->set_center(Vector2{1.0f, -1.0f});
    EXPECT_EQ(box->GetCenter().y, -1.0f);

    // The twin of a circle handed where a box is expected: its cached address is of the
    // wrong class and must not reach the call.
    Ormel::GameObject* ball = Make("Ball", Vector3f(5.0f, 0.0f, 0.0f), {kClassCircleCollider2D});
    auto* circleAsBox = static_cast<OrmelEngine::BoxCollider2D*>(Twin<OrmelEngine::Collider2D>(Get<CircleCollider2D>(ball)));
    // Shows that the cached address is not null, so the exceptions below come from the class check
    // and not from a missing native object.
    EXPECT_NE(ScriptObjectCachedPtr(circleAsBox), nullptr);
    // The text is the exception's class, a colon and its message, which is empty here. An empty
    // string means that nothing was raised.
    EXPECT_EQ("NullReferenceException: ", coretest::RaisedBy([&] { circleAsBox->set_size(Vector2{3.0f, 3.0f}); }));
    EXPECT_EQ("NullReferenceException: ", coretest::RaisedBy([&] { circleAsBox->set_center(Vector2{3.0f, 3.0f}); }));
    EXPECT_EQ("", coretest::RaisedBy([&] { circleAsBox->set_isTrigger(true); })) << "a circle is a Collider2D";

    DestroyGameObjectHierarchy(*crate);
    for (auto call : std::initializer_list<std::function<void()>>{
             [&] { twin->set_isTrigger(false); }, [&] { twin->get_attachedRigidbody(); },
             [&] { twin->set_size(Vector2{1.0f, 1.0f}); }, [&] { twin->set_center(Vector2{0.0f, 0.0f}); }})
        EXPECT_EQ("NullReferenceException: ", coretest::RaisedBy(call));
    // A null receiver, as script code hands it to the call.
    auto setIsTrigger = reinterpret_cast<void (*)(ScriptingObject*, bool)>(
        brevix::ResolveInternalCall("OrmelEngine.Collider2D::set_isTrigger(System.Boolean)"));
    // A fatal check, because the next line calls through this pointer. The raw call is used since
    // calling a C++ member function on a null pointer is undefined.
    ASSERT_NE(setIsTrigger, nullptr);
    EXPECT_EQ("NullReferenceException: ", coretest::RaisedBy([&] { setIsTrigger(nullptr, true); }));
}

TEST_F(Physics2DScriptTest, EachSideOfACollisionSeesTheOtherSideWithVelocitiesAndNormalsTowardsItself)
{
    Ormel::GameObject* floor = Make("Floor", Vector3f(0.0f, 0.0f, 0.0f), {kClassRigidbody2D, kClassBoxCollider2D});
    Get<Rigidbody2D>(floor)->SetIsKinematic(true);
    Get<BoxCollider2D>(floor)->SetSize(Vector2f(10.0f, 1.0f));
    AddProbe(floor);
    // The two boxes overlap from the start: the floor's top is at 0.5 and the ball's bottom at
    // 0.75 - 0.5 = 0.25. One physics step is therefore enough to bring the messages.
    Ormel::GameObject* ball = Make("Ball", Vector3f(0.0f, 0.75f, 0.0f), {kClassRigidbody2D, kClassBoxCollider2D});
    // Without gravity the speed going into the contact is the 5 units a second set below, which
    // keeps the velocity check at the end independent of gravity.
    Get<Rigidbody2D>(ball)->SetGravityScale(0.0f);
    Get<Rigidbody2D>(ball)->GetBody()->SetLinearVelocity(b2Vec2(0.0f, -5.0f));
    AddProbe(ball);

    GetPhysics2DManager().FixedUpdate();
    std::vector<Heard>& heard = HeardMessages();
    ASSERT_EQ(heard.size(), 2u);
    const ContactRecord2D* record = GetCollisionListener2D().FindPair(*Get<BoxCollider2D>(floor), *Get<BoxCollider2D>(ball));
    ASSERT_NE(record, nullptr);
    ASSERT_GE(record->pointCount, 1);
    // Which collider became A is up to the physics engine, so the test reads it from the record
    // and works out each side's expectation from that.
    std::string nameA = record->colliderA->GetGameObject()->GetName();
    std::string nameB = record->colliderB->GetGameObject()->GetName();
    for (const Heard& side : heard)
    {
        SCOPED_TRACE(side.receiver);
        bool sideA = side.receiver == nameA;
        const std::string& other = sideA ? nameB : nameA;
        // Box2D's contact normal points from A to B. Side B takes the record's values as they are,
        // and side A takes them negated so that the normal points at A.
        float sign = sideA ? -1.0f : 1.0f;
        EXPECT_EQ(side.rigidbody, other);
        EXPECT_EQ(side.collider, other);
        EXPECT_EQ(side.transform, other);
        EXPECT_FLOAT_EQ(side.relativeVelocity.x, sign * record->relativeVelocity.x);
        EXPECT_FLOAT_EQ(side.relativeVelocity.y, sign * record->relativeVelocity.y);
        ASSERT_EQ(side.normals.size(), (size_t)record->pointCount);
        for (size_t i = 0; i < side.normals.size(); ++i)
        {
            EXPECT_FLOAT_EQ(side.normals[i].y, sign * record->worldManifold.normal.y);
            // Seen from the receiver, a contact's collider is the other object's and its
            // otherCollider is the receiver's own, which is easy to read the wrong way round.
            EXPECT_EQ(side.contactColliders[i], other);
            EXPECT_EQ(side.contactOtherColliders[i], side.receiver);
        }
        // The normal points at the receiver (up for the ball, which falls at 5 units a second
        // onto the floor); the velocity is the receiver's own relative to the other side.
        float up = side.receiver == "Ball" ? 1.0f : -1.0f;
        EXPECT_NEAR(side.normals[0].y, up, 1e-4f);
        // For the ball this is 1 * -5 and for the floor -1 * 5, so both give about -5. The
        // velocity must be the one from before the contact was resolved, since a stopped ball
        // would give about 0.
        EXPECT_LT(up * side.relativeVelocity.y, -4.0f);
    }
}

TEST_F(Physics2DScriptTest, TriggerMessagesHandScriptsTheOtherSidesCollider)
{
    Ormel::GameObject* zone = Make("Zone", Vector3f(0.0f, 0.0f, 0.0f), {kClassBoxCollider2D});
    Get<BoxCollider2D>(zone)->SetIsTrigger(true);
    AddProbe(zone);
    // The mover spans x from 0 to 1 and the zone from -0.5 to 0.5, so they overlap at once. Both
    // sides hear the message, although the zone has no rigid body and the mover's own collider is
    // no trigger.
    Ormel::GameObject* mover = Make("Mover", Vector3f(0.5f, 0.0f, 0.0f), {kClassRigidbody2D, kClassBoxCollider2D});
    Get<Rigidbody2D>(mover)->SetIsKinematic(true);
    AddProbe(mover);
    GetPhysics2DManager().FixedUpdate();
    ASSERT_EQ(HeardMessages().size(), 2u);
    for (const Heard& side : HeardMessages())
    {
        EXPECT_EQ(side.message, "OnTriggerEnter2D");
        EXPECT_EQ(side.collider, side.receiver == "Zone" ? "Mover" : "Zone");
    }
}
TEST(Physics2DScriptClasses, DescribeTheirDefaultsBindingsAndNativeClasses)
{
    using Names = std::vector<std::string>;
    brevix::Class* physics = Physics2D::StaticClass();
    // Name and parameter count together pick the overload. The check is non-fatal because a fatal
    // one cannot be used in a function that returns a value, so a null method may be passed on.
    auto methodOf = [](brevix::Class* klass, const char* name, int32_t parameters) {
        const brevix::Method* method = brevix::ClassFindMethod(klass, name, parameters);
        EXPECT_NE(nullptr, method) << name << " of " << parameters;
        return method;
    };
    // Lists the parameters that carry a default as index and text, such as "2 Mathf.Infinity".
    // Parameters without one add nothing, so a default on the wrong parameter changes the list.
    auto defaults = [](const brevix::Method* method) {
        Names values;
        for (int32_t i = 0; method != nullptr && i < method->ParameterCount(); ++i)
            for (const brevix::CustomAttribute& attribute : brevix::ParameterAttributes(method, i))
                if (attribute.klass == OrmelEngine::Internal::DefaultValueAttribute::StaticClass())
                    values.push_back(std::to_string(i) + " " + attribute.strings[0]);
        return values;
    };
    EXPECT_EQ(defaults(methodOf(physics, "Raycast", 6)),
              (Names{"2 Mathf.Infinity", "3 DefaultRaycastLayers", "4 -Mathf.Infinity", "5 Mathf.Infinity"}));
    EXPECT_EQ(defaults(methodOf(physics, "RaycastAll", 4)), (Names{"2 Mathf.Infinity", "3 DefaultRaycastLayers"}));
    EXPECT_EQ(defaults(methodOf(physics, "GetRayIntersectionNonAlloc", 4)),
              (Names{"2 Mathf.Infinity", "3 DefaultRaycastLayers"}));
    EXPECT_EQ(defaults(methodOf(physics, "OverlapPoint", 2)), (Names{"1 DefaultRaycastLayers"}));
    EXPECT_EQ(Physics2D::DefaultRaycastLayers, ~(1 << 2));
    brevix::Class* docs = OrmelEngine::Internal::ExcludeFromDocsAttribute::StaticClass();
    // The shorter overload is hidden from the documentation and the full one, which carries the
    // defaults, is not.
    EXPECT_TRUE(brevix::MethodHasAttribute(methodOf(physics, "Raycast", 4), docs));
    EXPECT_FALSE(brevix::MethodHasAttribute(methodOf(physics, "Raycast", 6), docs));

    // Every binding of the classes is marked as one, and only the bindings.
    int bindings = 0;
    for (brevix::Class* klass : {physics, OrmelEngine::Collider2D::StaticClass(), OrmelEngine::BoxCollider2D::StaticClass()})
        for (const brevix::Method* method : brevix::ClassMethods(klass))
        {
            bool binding = (method->flags & brevix::kMethodInternalCall) != 0;
            bindings += binding;
            // Comparing the two flags catches both mistakes: a binding without the mark and an
            // ordinary method with it.
            EXPECT_EQ(binding, brevix::MethodHasAttribute(method, OrmelEngine::WrapperlessIcall::StaticClass()))
                << klass->name << "." << method->name;
        }
    // The loop above would also pass if no method were flagged at all, so the total is pinned.
    // Adding or removing a binding in these three classes means changing this number.
    EXPECT_EQ(bindings, 9);

    // Engine colliders of every kind have script objects of the collider classes.
    const ScriptingManager& manager = GetScriptingManager();
    EXPECT_EQ(manager.ClassForNativeClassId(kClassCollider2D), OrmelEngine::Collider2D::StaticClass());
    // A circle has no entry of its own here and maps to the base collider class, while a box maps
    // to its own class.
    EXPECT_EQ(manager.ClassForNativeClassId(kClassCircleCollider2D), OrmelEngine::Collider2D::StaticClass());
    EXPECT_EQ(manager.ClassForNativeClassId(kClassBoxCollider2D), OrmelEngine::BoxCollider2D::StaticClass());
    EXPECT_EQ(manager.ClassForNativeClassId(kClassRigidbody2D), OrmelEngine::Rigidbody2D::StaticClass());
    // The script's hit and the engine's record must agree in memory layout. Equal size alone would
    // miss a moved field, so the collider's offset is checked too.
    EXPECT_EQ(ScriptClassArrayElementSize(RaycastHit2D::StaticClass()), sizeof(RaycastHit2DRecord));
    EXPECT_EQ(offsetof(RaycastHit2D, m_Collider), offsetof(RaycastHit2DRecord, collider));
}
} // namespace physics2dtest
