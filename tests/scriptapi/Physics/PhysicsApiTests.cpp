// The script-side 3D physics API with its internal calls, on real game objects in a running
// world: every binding registered under its script name, the exceptions of null, destroyed
// and wrong-class receivers, ray casts with their hit records, collider script objects and
// degenerate directions, the overloads' defaults, force modes, wheels, joints and terrain
// colliders, and what Collision answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/IPhysics.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/TerrainCollider.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "platform/physics_kit/PhysicsKit.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Physics/Collision.h"
#include "scriptapi/Physics/Physics.h"
#include "support/InternalCallTexts.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"
#include "scriptapi/Physics/Terrain.h"
#include "tests/scriptapi/Physics/PhysicsScriptTestSupport.h"

using OrmelEngine::ForceMode;
using OrmelEngine::Physics;
using ScriptHit = OrmelEngine::RaycastHit;
using OrmelEngine::Vector3;


namespace physicsapitest
{
namespace
{
// The exception's class name, a colon and a space, then an empty message. The comparisons with
// RaisedBy's result are by text.
const char* const kNullReference = "NullReferenceException: ";

Vector3 V(float x, float y, float z)
{
    return Vector3{x, y, z};
}

// The script constructor is an ordinary method here, so the ray is zeroed first and then filled by
// an explicit call.
OrmelEngine::Ray MakeRay(Vector3 origin, Vector3 direction)
{
    OrmelEngine::Ray ray{};
    ray.ctor(origin, direction);
    return ray;
}

// Compares axis by axis. A tolerance of 0 asks for exact equality, and a NaN in either vector
// makes the answer false.
bool Near(const Vector3f& a, const Vector3f& b, float tolerance)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

// Exact comparison without a tolerance, so it fits hits that should come from the same cast, such
// as two overloads given equal arguments.
bool SameHit(const ScriptHit& a, const ScriptHit& b)
{
    return a.m_Collider == b.m_Collider && a.m_Distance == b.m_Distance && a.m_Point.x == b.m_Point.x &&
           a.m_Point.y == b.m_Point.y && a.m_Point.z == b.m_Point.z && a.m_Normal.y == b.m_Normal.y;
}
} // namespace

// Bodies from FloatingBody have no gravity, so a velocity after Step comes from the test's own
// push. The mass of 2 keeps the force modes apart: a push of 10 gives a speed of 5 as an impulse
// but 10 as a velocity change.
class PhysicsApiTest : public PhysicsWorldTest
{
protected:
    // A body without gravity, with a mass of 2 and a unit box.
    Rigidbody* FloatingBody(const char* name, Vector3f position)
    {
        auto* body = Get<Rigidbody>(Make(name, position, {kClassRigidbody, kClassBoxCollider}));
        body->SetUseGravity(false);
        body->SetMass(2.0f);
        return body;
    }
    // Runs one fixed step of the physics. The tests call it between a push and reading the
    // velocity, and again whenever a wheel's ground contact has to be brought up to date.
    static void Step() { GetPhysicsModule()->FixedStep(); }
};

// ---- Registration ------------------------------------------------------------------------------------

TEST_F(PhysicsApiTest, EveryCallIsRegisteredUnderItsScriptNameAndTheScriptClassesDescribeExactlyThose)
{
    // The complete list of internal calls for the classes walked below. It is compared as a whole,
    // so adding, removing or retyping a call in one of those classes means changing this list too.
    const std::set<std::string> expected = {
        "OrmelEngine.Physics::INTERNAL_get_gravity(OrmelEngine.Vector3&)",
        "OrmelEngine.Physics::INTERNAL_CALL_Internal_Raycast(OrmelEngine.Vector3&,OrmelEngine.Vector3&,"
        "OrmelEngine.RaycastHit&,System.Single,System.Int32)",
        "OrmelEngine.Physics::INTERNAL_CALL_RaycastAll(OrmelEngine.Vector3&,OrmelEngine.Vector3&,System.Single,"
        "System.Int32)",
        "OrmelEngine.Rigidbody::INTERNAL_get_velocity(OrmelEngine.Vector3&)",
        "OrmelEngine.Rigidbody::INTERNAL_set_velocity(OrmelEngine.Vector3&)",
        "OrmelEngine.Rigidbody::set_useGravity(System.Boolean)",
        "OrmelEngine.Rigidbody::set_isKinematic(System.Boolean)",
        "OrmelEngine.Rigidbody::set_freezeRotation(System.Boolean)",
        "OrmelEngine.Rigidbody::INTERNAL_CALL_AddForce(OrmelEngine.Rigidbody,OrmelEngine.Vector3&,OrmelEngine.ForceMode)",
        "OrmelEngine.Rigidbody::INTERNAL_CALL_AddRelativeForce(OrmelEngine.Rigidbody,OrmelEngine.Vector3&,"
        "OrmelEngine.ForceMode)",
        "OrmelEngine.Rigidbody::INTERNAL_CALL_AddTorque(OrmelEngine.Rigidbody,OrmelEngine.Vector3&,OrmelEngine.ForceMode)",
        "OrmelEngine.Rigidbody::INTERNAL_CALL_AddRelativeTorque(OrmelEngine.Rigidbody,OrmelEngine.Vector3&,"
        "OrmelEngine.ForceMode)",
        "OrmelEngine.Rigidbody::INTERNAL_CALL_AddExplosionForce(OrmelEngine.Rigidbody,System.Single,"
        "OrmelEngine.Vector3&,System.Single,System.Single,OrmelEngine.ForceMode)",
        "OrmelEngine.Rigidbody::INTERNAL_get_centerOfMass(OrmelEngine.Vector3&)",
        "OrmelEngine.Rigidbody::INTERNAL_set_centerOfMass(OrmelEngine.Vector3&)",
        "OrmelEngine.Rigidbody::INTERNAL_get_rotation(OrmelEngine.Quaternion&)",
        "OrmelEngine.Rigidbody::INTERNAL_CALL_MovePosition(OrmelEngine.Rigidbody,OrmelEngine.Vector3&)",
        "OrmelEngine.Rigidbody::INTERNAL_CALL_MoveRotation(OrmelEngine.Rigidbody,OrmelEngine.Quaternion&)",
        "OrmelEngine.Joint::set_connectedBody(OrmelEngine.Rigidbody)",
        "OrmelEngine.Collider::get_enabled()",
        "OrmelEngine.Collider::set_enabled(System.Boolean)",
        "OrmelEngine.Collider::get_attachedRigidbody()",
        "OrmelEngine.Collider::set_isTrigger(System.Boolean)",
        "OrmelEngine.Collider::INTERNAL_CALL_Internal_Raycast(OrmelEngine.Collider,OrmelEngine.Ray&,"
        "OrmelEngine.RaycastHit&,System.Single)",
        "OrmelEngine.BoxCollider::INTERNAL_get_center(OrmelEngine.Vector3&)",
        "OrmelEngine.BoxCollider::INTERNAL_set_center(OrmelEngine.Vector3&)",
        "OrmelEngine.BoxCollider::INTERNAL_set_size(OrmelEngine.Vector3&)",
        "OrmelEngine.WheelCollider::get_radius()",
        "OrmelEngine.WheelCollider::get_suspensionDistance()",
        "OrmelEngine.WheelCollider::get_brakeTorque()",
        "OrmelEngine.WheelCollider::set_brakeTorque(System.Single)",
        "OrmelEngine.WheelCollider::get_isGrounded()",
        "OrmelEngine.WheelCollider::GetGroundHit(OrmelEngine.WheelHit&)",
        "OrmelEngine.WheelCollider::get_rpm()",
        "OrmelEngine.TerrainCollider::set_terrainData(OrmelEngine.TerrainData)",
    };
    std::set<std::string> described;
    for (brevix::Class* klass : {OrmelEngine::Physics::StaticClass(), OrmelEngine::Rigidbody::StaticClass(),
                                 OrmelEngine::Joint::StaticClass(), OrmelEngine::Collider::StaticClass(),
                                 OrmelEngine::BoxCollider::StaticClass(), OrmelEngine::WheelCollider::StaticClass(),
                                 OrmelEngine::TerrainCollider::StaticClass()})
    {
        // Comes before ClassMethods, so that the class's member list is filled in by the time it
        // is walked.
        brevix::EnsureMembers(klass);
        for (const brevix::Method* method : brevix::ClassMethods(klass))
        {
            // Ordinary script methods, such as the AddForce overloads that wrap an internal call,
            // are not part of the list.
            if ((method->flags & brevix::kMethodInternalCall) == 0)
                continue;
            described.insert(ormel::support::InternalCallText(klass, method));
        }
    }
    // Equality of the sets works both ways: a call described but not listed fails just as one
    // listed but not described.
    EXPECT_EQ(described, expected);
    for (const std::string& text : expected)
    {
        SCOPED_TRACE(text);
        // Looked up with its full signature first, then without it:
        // "OrmelEngine.Collider::get_enabled()" and "OrmelEngine.Collider::get_enabled" must give
        // the same function. Two overloads of one internal call could therefore not have separate
        // functions.
        void* function = brevix::ResolveInternalCall(text);
        EXPECT_NE(function, nullptr);
        // Registered by the name alone, the text before the parameter list.
        EXPECT_EQ(function, brevix::ResolveInternalCall(text.substr(0, text.find('('))));
    }
}

// ---- Receivers ---------------------------------------------------------------------------------------

TEST_F(PhysicsApiTest, ANullDestroyedOrWrongClassReceiverRaisesNullReferenceWithAnEmptyMessageAndChangesNothing)
{
    Rigidbody* body = FloatingBody("Kart", Vector3f(0, 0, 0));
    // A box collider's script object held through a Rigidbody pointer. The C++ type is
    // deliberately untrue, so that the binding's own class test is what gets exercised.
    auto* boxTwin = Twin<OrmelEngine::Rigidbody>(Get<BoxCollider>(body->GetGameObject()));
    Rigidbody* gone = FloatingBody("Gone", Vector3f(10, 0, 0));
    // Both handles are fetched while the object is alive. After the destruction below they are
    // real script objects whose engine side is gone.
    auto* goneTwin = Twin<OrmelEngine::Rigidbody>(gone);
    auto* goneCollider = Twin<OrmelEngine::Collider>(Get<BoxCollider>(gone->GetGameObject()));
    DestroyObjectHighLevel(gone->GetGameObject());

    // A twin of another class, its native address cached: the address is class-tested too. A
    // null receiver reaches the calls through their static forms and their native functions.
    using SetVector = void (*)(OrmelEngine::Rigidbody*, Vector3&);
    // The cast is unchecked, so the function type has to repeat the binding's signature by hand:
    // the receiver first, then the vector by reference.
    auto setVelocity = reinterpret_cast<SetVector>(
        brevix::ResolveInternalCall("OrmelEngine.Rigidbody::INTERNAL_set_velocity(OrmelEngine.Vector3&)"));
    using SetFlag = void (*)(OrmelEngine::Rigidbody*, bool);
    auto setKinematic =
        reinterpret_cast<SetFlag>(brevix::ResolveInternalCall("OrmelEngine.Rigidbody::set_isKinematic(System.Boolean)"));
    // The cast on nullptr gives all three entries one type, which the braced list needs for its
    // element type to be deduced.
    for (OrmelEngine::Rigidbody* receiver : {static_cast<OrmelEngine::Rigidbody*>(nullptr), goneTwin, boxTwin})
    {
        SCOPED_TRACE(receiver == nullptr ? "null" : receiver == goneTwin ? "destroyed" : "wrong class");
        // Not zero, so that a velocity or position set by mistake would show in the checks after
        // the loop.
        Vector3 value = V(5, 0, 0);
        EXPECT_EQ(coretest::RaisedBy([&] { setVelocity(receiver, value); }), kNullReference);
        EXPECT_EQ(coretest::RaisedBy([&] {
                      OrmelEngine::Rigidbody::INTERNAL_CALL_AddForce(receiver, value, ForceMode::VelocityChange);
                  }),
                  kNullReference);
        EXPECT_EQ(coretest::RaisedBy([&] { OrmelEngine::Rigidbody::INTERNAL_CALL_MovePosition(receiver, value); }),
                  kNullReference);
        EXPECT_EQ(coretest::RaisedBy([&] { setKinematic(receiver, true); }), kNullReference);
    }
    // A member function, so it is tried on the wrong-class handle and not on null, where the C++
    // call itself would be undefined.
    EXPECT_EQ(coretest::RaisedBy([&] { (void)boxTwin->get_rotation(); }), kNullReference);
    // The wrong-class handle belongs to the box on this very body's game object, so a binding that
    // went from the collider to its body would have changed these values.
    EXPECT_TRUE(Near(body->GetVelocity(), Vector3f(0, 0, 0), 0.0f));
    EXPECT_TRUE(Near(body->GetPosition(), Vector3f(0, 0, 0), 0.0f));
    EXPECT_FALSE(body->GetIsKinematic());
    // The opposite mix-up: a real rigid body's handle passed off as a wheel, and further down as a
    // joint.
    auto* rigidbodyAsWheel = reinterpret_cast<OrmelEngine::WheelCollider*>(Twin<OrmelEngine::Rigidbody>(body));
    EXPECT_EQ(coretest::RaisedBy([&] { rigidbodyAsWheel->set_brakeTorque(10.0f); }), kNullReference);
    EXPECT_EQ(coretest::RaisedBy([&] { (void)goneCollider->get_enabled(); }), kNullReference);
    auto* rigidbodyAsJoint = reinterpret_cast<OrmelEngine::Joint*>(Twin<OrmelEngine::Rigidbody>(body));
    EXPECT_EQ(coretest::RaisedBy([&] { rigidbodyAsJoint->set_connectedBody(nullptr); }), kNullReference);

    // Collider.Raycast on a destroyed collider: only the hit's collider was cleared before.
    ScriptHit hit{};
    // The distance of 42 and a live collider are marks. Afterwards the collider is null and the 42
    // is still there, which shows how far the call got before it raised.
    hit.m_Distance = 42.0f;
    hit.m_Collider = Twin<OrmelEngine::Collider>(Get<BoxCollider>(body->GetGameObject()));
    EXPECT_EQ(coretest::RaisedBy([&] { goneCollider->Raycast(MakeRay(V(10, 5, 0), V(0, -1, 0)), hit, 100.0f); }),
              kNullReference);
    EXPECT_EQ(hit.m_Collider, nullptr);
    EXPECT_EQ(hit.m_Distance, 42.0f);
}

// ---- Ray casts ---------------------------------------------------------------------------------------

TEST_F(PhysicsApiTest, RayCastsWithDegenerateAndLongDirectionsTheDefaultMaskAndTheRayOverload)
{
    BoxCollider* front = Get<BoxCollider>(Make("Front", Vector3f(0, 0, 5), {kClassBoxCollider}));
    BoxCollider* back = Get<BoxCollider>(Make("Back", Vector3f(0, 0, 10), {kClassBoxCollider}));
    // The front box moves to layer 2, the "Ignore Raycast" layer, so that one ray can tell the
    // default mask from the mask of all layers.
    front->GetGameObject()->SetLayer(2);
    auto* backTwin = Twin<OrmelEngine::Collider>(back);
    // The component shortcut finds the box on its own object, and no audio source there.
    EXPECT_EQ(backTwin->get_collider(), backTwin);
    EXPECT_EQ(backTwin->get_audio(), nullptr);

    // The default mask passes over "Ignore Raycast"; every layer meets the front box.
    ScriptHit hit{};
    ASSERT_TRUE(Physics::Raycast(V(0, 0, 0), V(0, 0, 1), hit, 100.0f));
    EXPECT_EQ(hit.get_collider(), backTwin);
    // The back box is centred at z = 10 and one unit deep, so its near face is at 10 - 0.5 = 9.5.
    EXPECT_NEAR(hit.get_distance(), 9.5f, 1e-3f);
    ScriptHit all{};
    // A mask of -1 has every bit set, layer 2 included, so the nearer front box now stops the ray.
    ASSERT_TRUE(Physics::Raycast(V(0, 0, 0), V(0, 0, 1), all, 100.0f, -1));
    EXPECT_EQ(all.get_collider(), Twin<OrmelEngine::Collider>(front));

    // The ray overload with the default mask is the four-argument form.
    ScriptHit byRay{};
    ASSERT_TRUE(Physics::Raycast(MakeRay(V(0, 0, 0), V(0, 0, 1)), byRay, 100.0f));
    EXPECT_TRUE(SameHit(byRay, hit));
    ScriptHit byRayMasked{};
    ASSERT_TRUE(Physics::Raycast(MakeRay(V(0, 0, 0), V(0, 0, 1)), byRayMasked, 100.0f, -1));
    EXPECT_TRUE(SameHit(byRayMasked, all));

    // A direction ten units long hits as the unit one, at the same distance.
    ScriptHit longer{};
    // The direction is brought to unit length before the cast. Were it used as it is, the distance
    // would come out as 9.5 / 10 = 0.95.
    ASSERT_TRUE(Physics::Raycast(V(0, 0, 0), V(0, 0, 10), longer, 100.0f));
    EXPECT_TRUE(SameHit(longer, hit));
    brevix::Array<ScriptHit>* longAll = Physics::RaycastAll(V(0, 0, 0), V(0, 0, 10), 100.0f, -1);
    EXPECT_EQ(longAll->Count(), 2);

    // A direction no longer than 0.00001 is none: false with the collider cleared and the rest
    // of the hit as it was; an empty array, not null.
    for (float length : {0.0f, 0.00001f, std::nanf("")})
    {
        SCOPED_TRACE(length);
        ScriptHit untouched{};
        // Marks again: a 7 that must survive the call and a collider that must be cleared by it.
        untouched.m_Distance = 7.0f;
        untouched.m_Collider = backTwin;
        // A length of exactly 0.00001 still counts as none. NaN makes every ordering comparison
        // false, so the length test has to be put in such a way that a failed comparison means no
        // direction.
        EXPECT_FALSE(Physics::Raycast(V(0, 0, 0), V(0, 0, length), untouched, 100.0f));
        EXPECT_EQ(untouched.m_Collider, nullptr);
        EXPECT_EQ(untouched.m_Distance, 7.0f);
        brevix::Array<ScriptHit>* none = Physics::RaycastAll(MakeRay(V(0, 0, 0), V(0, 0, length)), 100.0f, -1);
        ASSERT_NE(none, nullptr);
        EXPECT_EQ(none->Count(), 0);
    }
    ScriptHit justLongEnough{};
    // Twice the limit is enough: the tiny direction still gives a full ray, which meets the back
    // box.
    EXPECT_TRUE(Physics::Raycast(V(0, 0, 0), V(0, 0, 0.00002f), justLongEnough, 100.0f));

    // An infinite distance reaches shapes however far.
    BoxCollider* far = Get<BoxCollider>(Make("Far", Vector3f(0, 0, -5000), {kClassBoxCollider}));
    ScriptHit farHit{};
    // The box around z = -5000 has its near face at -4999.5. The tolerance is wider than elsewhere
    // because neighbouring floats of that size are already about 0.0005 apart.
    ASSERT_TRUE(Physics::Raycast(V(0, 0, 0), V(0, 0, -1), farHit, INFINITY));
    EXPECT_EQ(farHit.get_collider(), Twin<OrmelEngine::Collider>(far));
    EXPECT_NEAR(farHit.get_distance(), 4999.5f, 0.01f);

    // Nothing in the way: false, the collider null.
    ScriptHit miss{};
    // Set beforehand so that the null after the miss is seen to be written by the call.
    miss.m_Collider = backTwin;
    EXPECT_FALSE(Physics::Raycast(V(0, 0, 0), V(0, 1, 0), miss, 100.0f));
    EXPECT_EQ(miss.m_Collider, nullptr);
    // Every cast that meets nothing answers the one empty array of hits (nothing a script could
    // write into it); a cast that meets something answers an array of its own.
    brevix::Array<ScriptHit>* nothing = Physics::RaycastAll(V(0, 0, 0), V(0, 1, 0), 100.0f, -1);
    ASSERT_NE(nothing, nullptr);
    EXPECT_EQ(nothing->Count(), 0);
    // Compares the pointers: another ray that meets nothing gets the same array object, and so
    // does the zero direction on the next line.
    EXPECT_EQ(Physics::RaycastAll(V(0, 0, 0), V(1, 0, 0), 100.0f, -1), nothing);
    EXPECT_EQ(Physics::RaycastAll(MakeRay(V(0, 0, 0), V(0, 0, 0)), 100.0f, -1), nothing);
    brevix::Array<ScriptHit>* twice[2] = {Physics::RaycastAll(V(0, 0, 0), V(0, 0, 1), 100.0f, -1),
                                          Physics::RaycastAll(V(0, 0, 0), V(0, 0, 1), 100.0f, -1)};
    EXPECT_EQ(twice[0]->Count(), 2);
    // Equal casts with equal hits still give separate arrays, so a script that changes one result
    // does not alter the other.
    EXPECT_NE(twice[0], twice[1]);
}

TEST_F(PhysicsApiTest, EveryRaycastAllHitCarriesItsCollidersScriptObjectTheSameOnEachHit)
{
    Rigidbody* body = FloatingBody("Kart", Vector3f(0, 0, 5));
    // The bumper has a collider but no rigid body of its own. As a child of the kart it belongs to
    // the kart's body, which the checks on the hit's rigid body below rely on.
    Ormel::GameObject* child = Make("Bumper", Vector3f(0, 0, 8), {kClassBoxCollider}, body->GetGameObject());
    BoxCollider* wall = Get<BoxCollider>(Make("Wall", Vector3f(0, 0, 12), {kClassBoxCollider}));
    auto* bodyBox = Twin<OrmelEngine::Collider>(Get<BoxCollider>(body->GetGameObject()));
    auto* bumper = Twin<OrmelEngine::Collider>(Get<BoxCollider>(child));
    auto* wallTwin = Twin<OrmelEngine::Collider>(wall);

    std::set<OrmelEngine::Collider*> first;
    for (int pass = 0; pass < 2; ++pass)
    {
        // In binary, -5 has every bit set but bit 2, so this mask takes all layers except layer 2.
        brevix::Array<ScriptHit>* hits = Physics::RaycastAll(MakeRay(V(0, 0, 0), V(0, 0, 1)), 100.0f, -5);
        ASSERT_EQ(hits->Count(), 3);
        // Gathered in a set because the order of the hits is not part of what is promised here;
        // the distance is matched to the collider for the same reason.
        std::set<OrmelEngine::Collider*> colliders;
        for (ScriptHit& hit : *hits)
        {
            colliders.insert(hit.get_collider());
            // Each box is one unit deep, so the near faces of those centred at 5, 8 and 12 lie at
            // 4.5, 7.5 and 11.5.
            float expected = hit.get_collider() == bodyBox ? 4.5f : hit.get_collider() == bumper ? 7.5f : 11.5f;
            EXPECT_NEAR(hit.get_distance(), expected, 1e-3f);
        }
        EXPECT_EQ(colliders, (std::set<OrmelEngine::Collider*>{bodyBox, bumper, wallTwin}));
        if (pass == 0)
            first = colliders;
        else
            EXPECT_EQ(colliders, first) << "the same script objects on every hit";
    }

    // The hit's rigid body and transform: the body's for a collider below it, the collider's
    // own for a static one, null for a hit never filled.
    ScriptHit onBumper{};
    // Cast straight down at z = 8, where the bumper is the only box, so the hit cannot be the
    // kart's own collider.
    ASSERT_TRUE(Physics::Raycast(V(0, 5, 8), V(0, -1, 0), onBumper, 10.0f));
    ASSERT_EQ(onBumper.get_collider(), bumper);
    EXPECT_EQ(onBumper.get_rigidbody(), Twin<OrmelEngine::Rigidbody>(body));
    // The transform is the kart's and not the bumper's: where a body exists, the hit answers for
    // the body.
    EXPECT_EQ(onBumper.get_transform(), Twin<OrmelEngine::Transform>(body->GetGameObject()->GetTransform()));
    ScriptHit onWall{};
    ASSERT_TRUE(Physics::Raycast(V(0, 5, 12), V(0, -1, 0), onWall, 10.0f));
    // A static collider has no body to answer for, so the transform on the next line is the wall's
    // own.
    EXPECT_EQ(onWall.get_rigidbody(), nullptr);
    EXPECT_EQ(onWall.get_transform(), Twin<OrmelEngine::Transform>(wall->GetGameObject()->GetTransform()));
    ScriptHit never{};
    // A zeroed hit has a null collider, and both getters answer null for it without raising.
    EXPECT_EQ(never.get_transform(), nullptr);
    EXPECT_EQ(never.get_rigidbody(), nullptr);
}

TEST_F(PhysicsApiTest, ColliderRaycastMissesWhenDisabledAndAHitNamesTheColliderCalled)
{
    BoxCollider* box = Get<BoxCollider>(Make("Box", Vector3f(0, 0, 0), {kClassBoxCollider}));
    auto* twin = Twin<OrmelEngine::Collider>(box);
    ScriptHit hit{};
    ASSERT_TRUE(twin->Raycast(MakeRay(V(0, 5, 0), V(0, -1, 0)), hit, 10.0f));
    EXPECT_EQ(hit.get_collider(), twin);
    // The unit box around the origin has its top at y = 0.5, so a ray from y = 5 travels 4.5.
    EXPECT_NEAR(hit.get_distance(), 4.5f, 1e-3f);
    EXPECT_NEAR(hit.get_normal().y, 1.0f, 1e-3f);

    twin->set_enabled(false);
    EXPECT_FALSE(twin->get_enabled());
    ScriptHit disabled{};
    // Filled in beforehand, so the null after the call shows that a disabled collider's miss
    // clears the field like any other miss.
    disabled.m_Collider = twin;
    EXPECT_FALSE(twin->Raycast(MakeRay(V(0, 5, 0), V(0, -1, 0)), disabled, 10.0f));
    EXPECT_EQ(disabled.m_Collider, nullptr);
    twin->set_enabled(true);
    // The static form with the collider as its first argument. That it hits also shows that
    // enabling the collider again restored its shape.
    EXPECT_TRUE(OrmelEngine::Collider::Internal_Raycast(twin, MakeRay(V(0, 5, 0), V(0, -1, 0)), hit, 10.0f));

    // The box's centre and size through the script.
    auto* boxTwin = static_cast<OrmelEngine::BoxCollider*>(twin);
    boxTwin->set_center(V(0, 1, 0));
    boxTwin->set_size(V(2, 2, 2));
    EXPECT_EQ(boxTwin->get_center().y, 1.0f);
    EXPECT_TRUE(Near(box->GetSize(), Vector3f(2, 2, 2), 0.0f));
    ASSERT_TRUE(twin->Raycast(MakeRay(V(0, 5, 0), V(0, -1, 0)), hit, 10.0f));
    // The centre at y = 1 plus half the height of 2 puts the top at y = 2, so the ray from y = 5
    // now travels 3 where it travelled 4.5 before.
    EXPECT_NEAR(hit.get_distance(), 3.0f, 1e-3f);
    twin->set_isTrigger(true);
    EXPECT_TRUE(box->GetIsTrigger());
}

// ---- Bodies ------------------------------------------------------------------------------------------

TEST_F(PhysicsApiTest, ForceModesPassUnchangedAndTheShortOverloadsUseForce)
{
    // A body of mass 2 pushed by 10 along x for one step of 0.02 s.
    struct Case
    {
        const char* name;
        // A plain function pointer is enough, because none of the lambdas below captures anything.
        void (*push)(OrmelEngine::Rigidbody*);
        // Expected speed after one step. Force gives 10 / 2 * 0.02 = 0.1, Impulse 10 / 2 = 5,
        // VelocityChange 10 whatever the mass, and Acceleration 10 * 0.02 = 0.2.
        float speed;
    } cases[] = {
        {"Force", [](OrmelEngine::Rigidbody* b) { b->AddForce(V(10, 0, 0), ForceMode::Force); }, 0.1f},
        {"Impulse", [](OrmelEngine::Rigidbody* b) { b->AddForce(V(10, 0, 0), ForceMode::Impulse); }, 5.0f},
        {"VelocityChange", [](OrmelEngine::Rigidbody* b) { b->AddForce(V(10, 0, 0), ForceMode::VelocityChange); }, 10.0f},
        {"Acceleration", [](OrmelEngine::Rigidbody* b) { b->AddForce(V(10, 0, 0), ForceMode::Acceleration); }, 0.2f},
        {"AddForce(v)", [](OrmelEngine::Rigidbody* b) { b->AddForce(V(10, 0, 0)); }, 0.1f},
        {"relative impulse", [](OrmelEngine::Rigidbody* b) { b->AddRelativeForce(V(10, 0, 0), ForceMode::Impulse); }, 5.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh body at the origin and destroys it at the end, so no speed is
        // carried over and no two boxes overlap and push each other apart.
        Rigidbody* body = FloatingBody(c.name, Vector3f(0, 0, 0));
        c.push(Twin<OrmelEngine::Rigidbody>(body));
        Step();
        // The tolerance is a thousandth of the expected speed, tight enough to tell 0.1 from 0.2
        // as well as 5 from 10.
        EXPECT_NEAR(body->GetVelocity().x, c.speed, c.speed * 1e-3f);
        DestroyObjectHighLevel(body->GetGameObject());
    }

    // Torques: the short forms act as the force mode; an impulse would spin far faster.
    auto spinAfter = [&](void (*turn)(OrmelEngine::Rigidbody*)) {
        Rigidbody* body = FloatingBody("Spinner", Vector3f(0, 0, 0));
        turn(Twin<OrmelEngine::Rigidbody>(body));
        Step();
        float spin = body->GetAngularVelocity().y;
        DestroyObjectHighLevel(body->GetGameObject());
        return spin;
    };
    float byForce = spinAfter([](OrmelEngine::Rigidbody* b) {
        // A named variable, because the internal call takes the vector by non-const reference and
        // a temporary would not bind to it.
        Vector3 torque = V(0, 1, 0);
        OrmelEngine::Rigidbody::INTERNAL_CALL_AddTorque(b, torque, ForceMode::Force);
    });
    EXPECT_GT(byForce, 0.0f);
    // An exact match with the force mode is expected up to float rounding, since the short form
    // should end in the very same call.
    EXPECT_FLOAT_EQ(spinAfter([](OrmelEngine::Rigidbody* b) { b->AddTorque(V(0, 1, 0)); }), byForce);
    EXPECT_FLOAT_EQ(spinAfter([](OrmelEngine::Rigidbody* b) { b->AddRelativeTorque(V(0, 1, 0)); }), byForce);
    // An impulse is not scaled by the step, so with steps of 0.02 s it should spin about 1 / 0.02
    // = 50 times faster; a factor of 10 is a loose lower bound.
    EXPECT_GT(spinAfter([](OrmelEngine::Rigidbody* b) {
                  Vector3 torque = V(0, 1, 0);
                  OrmelEngine::Rigidbody::INTERNAL_CALL_AddTorque(b, torque, ForceMode::Impulse);
              }),
              byForce * 10.0f);

    // The explosion's short form lifts nothing extra: the upwards modifier is 0.
    auto pushedBy = [&](void (*blast)(OrmelEngine::Rigidbody*)) {
        Rigidbody* body = FloatingBody("Blasted", Vector3f(0, 0, 0));
        blast(Twin<OrmelEngine::Rigidbody>(body));
        Step();
        Vector3f velocity = body->GetVelocity();
        DestroyObjectHighLevel(body->GetGameObject());
        return velocity;
    };
    // The blast sits two units to the left at the body's own height and well inside its radius of
    // 10, so without an upwards modifier the push goes along +x alone.
    Vector3f shortForm = pushedBy([](OrmelEngine::Rigidbody* b) { b->AddExplosionForce(100.0f, V(-2, 0, 0), 10.0f); });
    Vector3f flat = pushedBy([](OrmelEngine::Rigidbody* b) {
        Vector3 at = V(-2, 0, 0);
        OrmelEngine::Rigidbody::INTERNAL_CALL_AddExplosionForce(b, 100.0f, at, 10.0f, 0.0f, ForceMode::Force);
    });
    // The same blast with the upwards modifier at 1. The rise in y shows that the modifier has an
    // effect, and so that the match with the flat case means something.
    Vector3f lifted = pushedBy([](OrmelEngine::Rigidbody* b) {
        Vector3 at = V(-2, 0, 0);
        OrmelEngine::Rigidbody::INTERNAL_CALL_AddExplosionForce(b, 100.0f, at, 10.0f, 1.0f, ForceMode::Force);
    });
    EXPECT_GT(shortForm.x, 0.0f);
    EXPECT_TRUE(Near(shortForm, flat, 1e-6f));
    EXPECT_NEAR(shortForm.y, 0.0f, 1e-6f);
    EXPECT_GT(lifted.y, 0.01f);

    // Kinematic: forces do nothing.
    Rigidbody* kinematic = FloatingBody("Kinematic", Vector3f(0, 0, 0));
    auto* twin = Twin<OrmelEngine::Rigidbody>(kinematic);
    twin->set_isKinematic(true);
    // On a moving body of mass 2 this impulse would give a speed of 5, so the 0 below is due to
    // the kinematic flag.
    twin->AddForce(V(10, 0, 0), ForceMode::Impulse);
    Step();
    EXPECT_EQ(kinematic->GetVelocity().x, 0.0f);
}

TEST_F(PhysicsApiTest, BodyValuesAndMovesThroughTheScript)
{
    Rigidbody* body = FloatingBody("Kart", Vector3f(0, 0, 0));
    auto* twin = Twin<OrmelEngine::Rigidbody>(body);
    twin->set_velocity(V(1, 2, 3));
    EXPECT_TRUE(Near(body->GetVelocity(), Vector3f(1, 2, 3), 0.0f));
    Vector3 velocity = twin->get_velocity();
    EXPECT_EQ(velocity.z, 3.0f);
    twin->set_centerOfMass(V(0, -0.25f, 0));
    EXPECT_NEAR(twin->get_centerOfMass().y, -0.25f, 1e-6f);
    twin->set_useGravity(true);
    EXPECT_TRUE(body->GetUseGravity());
    twin->set_freezeRotation(true);
    // Compared for equality and not by testing bits: the script flag freezes the rotation and
    // leaves the position free.
    EXPECT_EQ(body->GetConstraints(), Rigidbody::kFreezeRotationFlags);

    // The position is read back without a Step in between, so on this body the move takes effect
    // at once.
    twin->MovePosition(V(4, 0, 0));
    EXPECT_TRUE(Near(body->GetPosition(), Vector3f(4, 0, 0), 1e-5f));
    // A quarter turn about y: half the angle is 45 degrees, whose sine and cosine are both
    // 0.70710677.
    OrmelEngine::Quaternion turned{0.0f, 0.70710677f, 0.0f, 0.70710677f};
    twin->MoveRotation(turned);
    OrmelEngine::Quaternion rotation = twin->get_rotation();
    EXPECT_NEAR(rotation.y, 0.70710677f, 1e-5f);
    EXPECT_NEAR(rotation.w, 0.70710677f, 1e-5f);

    Vector3 gravity = Physics::get_gravity();
    // Checked against the manager's own setting and not a fixed number, so the test holds for any
    // configured gravity.
    EXPECT_TRUE(Near(Vector3f(gravity.x, gravity.y, gravity.z), GetPhysicsManagerPtr()->GetGravity(), 0.0f));
    EXPECT_EQ(Twin<OrmelEngine::Collider>(Get<BoxCollider>(body->GetGameObject()))->get_attachedRigidbody(), twin);
}

// ---- Wheels, joints and terrain ---------------------------------------------------------------------

TEST_F(PhysicsApiTest, WheelMembersAndAGroundHitInTheAirLeavesTheCallersRecord)
{
    Ormel::GameObject* kart = Make("Kart", Vector3f(0, 50, 0), {kClassRigidbody});
    // Without gravity the kart stays at y = 50 through both steps, which the heights in the ground
    // case below depend on.
    Get<Rigidbody>(kart)->SetUseGravity(false);
    Ormel::GameObject* wheelObject = Make("Wheel", Vector3f(0, 50, 0), {kClassWheelCollider}, kart);
    WheelCollider* wheel = Get<WheelCollider>(wheelObject);
    wheel->SetRadius(0.4f);
    wheel->SetSuspensionDistance(0.2f);
    auto* twin = Twin<OrmelEngine::WheelCollider>(wheel);
    EXPECT_EQ(twin->get_radius(), 0.4f);
    EXPECT_EQ(twin->get_suspensionDistance(), 0.2f);
    twin->set_brakeTorque(250.0f);
    EXPECT_EQ(twin->get_brakeTorque(), 250.0f);
    // The wheel's ground contact is worked out from the physics, so a step comes before asking
    // whether it is grounded.
    Step();
    EXPECT_FALSE(twin->get_isGrounded());
    EXPECT_EQ(twin->get_rpm(), 0.0f);

    OrmelEngine::WheelHit hit{};
    // Marks in the caller's record. All three must survive, collider included, unlike a missed ray
    // cast, which clears its collider.
    hit.m_Force = 123.0f;
    hit.m_SidewaysSlip = 0.5f;
    hit.m_Collider = twin;
    EXPECT_FALSE(twin->GetGroundHit(hit));
    EXPECT_EQ(hit.m_Force, 123.0f);
    EXPECT_EQ(hit.get_sidewaysSlip(), 0.5f);
    EXPECT_EQ(hit.get_collider(), twin);

    // On the ground: the hit names the ground's collider.
    BoxCollider* ground = Get<BoxCollider>(Make("Ground", Vector3f(0, 49.0f, 0), {kClassBoxCollider}));
    // The ground box is centred at y = 49 with its top at 49.5. From y = 50 the wheel reaches down
    // by its radius and suspension, 0.4 + 0.2, to 49.4 and so touches; the radius alone would end
    // at 49.6.
    Step();
    EXPECT_TRUE(twin->get_isGrounded());
    ASSERT_TRUE(twin->GetGroundHit(hit));
    EXPECT_EQ(hit.get_collider(), Twin<OrmelEngine::Collider>(ground));
    EXPECT_NEAR(hit.get_point().y, 49.5f, 1e-3f);
}

TEST_F(PhysicsApiTest, ANullConnectedBodyAttachesTheJointToTheWorldAndAnotherClassCountsAsNone)
{
    Rigidbody* frame = FloatingBody("Frame", Vector3f(3, 0, 0));
    Ormel::GameObject* door = Make("Door", Vector3f(0, 0, 0), {kClassRigidbody, kClassHingeJoint});
    auto* hinge = Get<Ormel::HingeJoint>(door);
    auto* joint = Twin<OrmelEngine::Joint>(hinge);
    // Reads the second actor from the kit joint's own description, so what the physics really uses
    // is checked and not just the stored reference. The kit joint is fetched anew on each call, so
    // no pointer is kept across a change of body.
    auto connected = [&] {
        physkit::RevoluteJointDesc desc;
        EXPECT_TRUE(hinge->GetKitJoint() != nullptr && hinge->GetKitJoint()->SaveToDesc(desc));
        return desc.actor[1];
    };
    joint->set_connectedBody(Twin<OrmelEngine::Rigidbody>(frame));
    EXPECT_EQ(connected(), frame->GetActor());
    // Set after a real body, so that the null has something to undo both in the kit joint and in
    // the stored reference.
    joint->set_connectedBody(nullptr);
    EXPECT_EQ(connected(), nullptr) << "the world";
    EXPECT_EQ(hinge->GetConnectedBody().GetInstanceID(), 0);
    // A collider's script object handed as the body: stored by its identifier, resolved as none.
    auto* box = Twin<OrmelEngine::Rigidbody>(Get<BoxCollider>(frame->GetGameObject()));
    joint->set_connectedBody(box);
    // The identifier is kept although it names no body. The joint is then tied to the world just
    // as with null, but the stored reference is not 0.
    EXPECT_EQ(hinge->GetConnectedBody().GetInstanceID(), Get<BoxCollider>(frame->GetGameObject())->GetInstanceID());
    EXPECT_EQ(connected(), nullptr);
}

TEST_F(PhysicsApiTest, ATerrainColliderTakesItsTerrainDataByReferenceAndResolvesOnlyTerrainData)
{
    auto* collider = Get<TerrainCollider>(Make("Terrain", Vector3f(0, 0, 0), {kClassTerrainCollider}));
    auto* twin = Twin<OrmelEngine::TerrainCollider>(collider);
    // The terrain's own asset: the script bindings bring the terrain module.
    Object* data = CreateObjectOfClass(kClassTerrainData, 0, kMemBaseObject, kCreateObjectDefault);
    // The asset comes from CreateObjectOfClass and not from Make, so its identifier has to be
    // added to the fixture's list by hand.
    m_Made.push_back(data->GetInstanceID());
    auto* dataTwin = Twin<OrmelEngine::TerrainData>(data);
    ASSERT_NE(dataTwin, nullptr);
    twin->set_terrainData(dataTwin);
    // GetTerrainData answers an identifier and not a pointer; turning it into an object is left to
    // ResolveTerrainData.
    EXPECT_EQ(collider->GetTerrainData(), data->GetInstanceID());
    EXPECT_EQ(collider->ResolveTerrainData(), data);
    // The collider's own handle stands in for a wrong class. Setting accepts it and stores its
    // identifier; the class is tested when the reference is resolved.
    twin->set_terrainData(reinterpret_cast<OrmelEngine::TerrainData*>(twin));
    EXPECT_EQ(collider->GetTerrainData(), collider->GetInstanceID());
    EXPECT_EQ(collider->ResolveTerrainData(), nullptr) << "another class counts as none";
    twin->set_terrainData(nullptr);
    EXPECT_EQ(collider->GetTerrainData(), 0);
}

// ---- Collision ---------------------------------------------------------------------------------------

TEST_F(PhysicsApiTest, CollisionAnswersForItsBodyThenItsColliderAndRaisesWithNeither)
{
    Rigidbody* body = FloatingBody("Kart", Vector3f(0, 0, 0));
    BoxCollider* wall = Get<BoxCollider>(Make("Wall", Vector3f(10, 0, 0), {kClassBoxCollider}));
    // The object is made without running a constructor, and the test fills in the fields a getter
    // will read.
    auto* collision = static_cast<OrmelEngine::Collision*>(brevix::NewObject(OrmelEngine::Collision::StaticClass()));
    // The body and the collider sit on different game objects, so each answer shows which of the
    // two fields it came from.
    collision->m_Rigidbody = Twin<OrmelEngine::Rigidbody>(body);
    collision->m_Collider = Twin<OrmelEngine::Collider>(wall);
    EXPECT_EQ(collision->get_gameObject(), Twin<OrmelEngine::GameObject>(body->GetGameObject()));
    EXPECT_EQ(collision->get_transform(), Twin<OrmelEngine::Transform>(body->GetGameObject()->GetTransform()));

    // The body gone, the collider alive: the collider's.
    DestroyObjectHighLevel(body);
    // Only the body component was destroyed, and m_Rigidbody still holds its non-null handle. The
    // getter must therefore see a dead handle as missing; a plain pointer test would pick the
    // body.
    EXPECT_EQ(collision->get_gameObject(), Twin<OrmelEngine::GameObject>(wall->GetGameObject()));
    EXPECT_EQ(collision->get_transform(), Twin<OrmelEngine::Transform>(wall->GetGameObject()->GetTransform()));

    collision->m_Rigidbody = nullptr;
    collision->m_Collider = nullptr;
    // With both fields null there is nothing left to fall back on, and the getters raise where a
    // hit's getters answer null.
    EXPECT_EQ(coretest::RaisedBy([&] { collision->get_gameObject(); }), kNullReference);
    EXPECT_EQ(coretest::RaisedBy([&] { collision->get_transform(); }), kNullReference);

    collision->m_Contacts = brevix::NewArray<OrmelEngine::ContactPoint>(2);
    // Two calls give the same pointer, so a script that writes into the contacts changes what
    // later calls see.
    EXPECT_EQ(collision->get_contacts(), collision->get_contacts());
    EXPECT_EQ(collision->get_contacts(), collision->m_Contacts) << "the array itself, not a copy";
}
} // namespace physicsapitest
