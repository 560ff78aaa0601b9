// OrmelEngine.Transform through its script class and internal calls: children by index and
// by walk, parenting (with the rectangle transform's warning), world and local values
// through deep hierarchies with non-uniform scale, the script-side rotations and moves,
// look-at, and what null, destroyed and degenerate input gives.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "scriptapi/Core/Transform.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

using OrmelEngine::Quaternion;
using OrmelEngine::Space;
using OrmelEngine::Vector3;
using Script = OrmelEngine::Transform;

namespace
{
const char* const kRectWarning = "Parent of RectTransform is being set with parent property.";

// Game objects made for one test and destroyed at its end, each with its transform's twin.
class TransformScene : public ::testing::Test
{
protected:
    ~TransformScene() override
    {
        for (InstanceID identifier : m_GameObjects)
            if (Object* gameObject = FindObjectByInstanceID(identifier))
                DestroyObjectHighLevel(gameObject);
    }

    Script* Make(const char* name, Script* parent = nullptr, ClassID transformClass = kClassTransform)
    {
        auto* gameObject = static_cast<Ormel::GameObject*>(
            CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->Reset();
        gameObject->SetName(name);
        CreateAndAddComponent(*gameObject, transformClass, nullptr);
        gameObject->Activate();
        m_GameObjects.push_back(gameObject->GetInstanceID());
        Script* twin = static_cast<Script*>(ScriptObjectFor(gameObject->GetTransform()));
        if (parent != nullptr)
            twin->SetParent(parent, false);
        return twin;
    }

    static ::Transform& Native(Script* twin) { return *static_cast<::Transform*>(ScriptObjectCachedPtr(twin)); }

    static void Destroy(Script* twin) { DestroyObjectHighLevel(Native(twin).GetGameObject()); }

private:
    std::vector<InstanceID> m_GameObjects;
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectSameRotation(Quaternion actual, Quaternion expected, float tolerance = 1e-5f)
{
    float dot = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, tolerance) << actual.x << " " << actual.y << " " << actual.z << " " << actual.w;
}

void ExpectUnchanged(Quaternion actual, Quaternion expected)
{
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
    EXPECT_EQ(actual.w, expected.w);
}

std::string ExceptionOf(auto call)
{
    return coretest::RaisedBy(call);
}

TEST_F(TransformScene, ChildrenByIndexAndByWalkWithTheBoundsError)
{
    Script* parent = Make("parent");
    Script* a = Make("a", parent);
    Script* b = Make("b", parent);
    ASSERT_EQ(parent->get_childCount(), 2);
    EXPECT_EQ(parent->GetChild(0), a);
    EXPECT_EQ(parent->GetChild(1), b);

    const std::string outOfBounds = "OrmelException: Transform child out of bounds";
    for (int32_t index : {-1, 2, INT_MIN, INT_MAX})
        EXPECT_EQ(ExceptionOf([&] { parent->GetChild(index); }), outOfBounds) << index;
    EXPECT_EQ(ExceptionOf([&] { a->GetChild(0); }), outOfBounds);

    // The walk reads the count at every step: a child added on the way is visited too.
    brevix::IEnumerator* walk = parent->GetEnumerator();
    EXPECT_EQ(ExceptionOf([&] { brevix::EnumeratorCurrent(walk); }), outOfBounds);
    std::vector<brevix::Object*> visited;
    while (brevix::EnumeratorMoveNext(walk))
    {
        visited.push_back(brevix::EnumeratorCurrent(walk));
        if (visited.size() == 1)
            Make("late", parent);
    }
    ASSERT_EQ(visited.size(), 3u);
    EXPECT_EQ(visited[0], a);
    EXPECT_EQ(visited[1], b);
    EXPECT_EQ(visited[2], parent->GetChild(2));

    b->SetAsFirstSibling();
    EXPECT_EQ(parent->GetChild(0), b);
    EXPECT_EQ(b->get_root(), parent);
    EXPECT_EQ(parent->get_root(), parent);
    EXPECT_EQ(parent->get_parent(), nullptr);
    EXPECT_EQ(a->get_parent(), parent);
}

// All children in one call, into a list whatever its capacity: in sibling order, the count
// exact, and what the list held beyond the children no longer kept.
TEST_F(TransformScene, ChildrenInOneCallFillAListOfAnyCapacity)
{
    Script* parent = Make("parent");
    Script* a = Make("a", parent);
    Script* b = Make("b", parent);
    Script* c = Make("c", parent);
    struct Case
    {
        int32_t capacity;
        int32_t sizeBefore;
    };
    for (const Case& k : {Case{0, 0}, Case{2, 2}, Case{3, 0}, Case{8, 6}})
    {
        SCOPED_TRACE(std::to_string(k.capacity) + " " + std::to_string(k.sizeBefore));
        auto* list = brevix::List<Script*>::Create(k.capacity);
        for (int32_t i = 0; i < k.sizeBefore; ++i)
            list->Add(parent);
        const int32_t version = list->_version;
        parent->GetChildren(list);
        ASSERT_EQ(list->get_Count(), 3);
        EXPECT_EQ(list->get_Item(0), a);
        EXPECT_EQ(list->get_Item(1), b);
        EXPECT_EQ(list->get_Item(2), c);
        EXPECT_NE(list->_version, version);
        for (int32_t i = 3; i < list->get_Capacity(); ++i)
            EXPECT_EQ((*list->_items)[(size_t)i], nullptr) << i;
    }

    auto* list = brevix::List<Script*>::Create();
    c->SetAsFirstSibling();
    Destroy(a);
    parent->GetChildren(list);
    ASSERT_EQ(list->get_Count(), 2);
    EXPECT_EQ(list->get_Item(0), c);
    EXPECT_EQ(list->get_Item(1), b);
    b->GetChildren(list);
    EXPECT_EQ(list->get_Count(), 0);
    EXPECT_EQ((*list->_items)[0], nullptr);

    EXPECT_EQ(ExceptionOf([&] { b->GetChildren(nullptr); }).rfind("NullReferenceException", 0), 0u);
    Destroy(parent);
    EXPECT_EQ(ExceptionOf([&] { parent->GetChildren(list); }), "NullReferenceException: ");
}

TEST_F(TransformScene, FindWalksNamesBelowTheTransform)
{
    Script* root = Make("root");
    Script* arm = Make("arm", root);
    Script* hand = Make("hand", arm);
    EXPECT_EQ(root->Find(brevix::NewStringUtf8("arm/hand")), hand);
    EXPECT_EQ(root->FindChild(brevix::NewStringUtf8("arm")), arm);
    EXPECT_EQ(root->Find(brevix::NewStringUtf8("hand")), nullptr);
    EXPECT_EQ(arm->Find(brevix::NewStringUtf8("missing/hand")), nullptr);
}

TEST_F(TransformScene, ParentPropertyWarnsForRectTransformsAndStillReparents)
{
    Script* canvas = Make("canvas", nullptr, kClassRectTransform);
    Script* panel = Make("panel", nullptr, kClassRectTransform);
    Script* plain = Make("plain");
    ASSERT_TRUE(brevix::IsInstanceOf(panel, OrmelEngine::RectTransform::StaticClass()));
    canvas->set_localPosition(Vector3{10, 0, 0});

    ConsoleCapture console;
    panel->set_parent(canvas);
    EXPECT_EQ(panel->get_parent(), canvas);
    size_t first = console.GetText().find(kRectWarning);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(console.GetText().find(kRectWarning, first + 1), std::string::npos);
    // The world position stays: the local one makes up for the parent's.
    ExpectNear(panel->get_position(), Vector3{0, 0, 0}, 1e-6f);

    console.Clear();
    plain->set_parent(canvas);
    EXPECT_EQ(plain->get_parent(), canvas);
    plain->SetParent(nullptr, true);
    panel->SetParent(nullptr, true);
    EXPECT_EQ(console.GetText().find(kRectWarning), std::string::npos);
    EXPECT_EQ(panel->get_parent(), nullptr);
}

TEST_F(TransformScene, ReparentingKeepsWorldOrLocalValuesAndRefusesLoops)
{
    Script* parent = Make("parent");
    parent->set_position(Vector3{1, 2, 3});
    parent->set_rotation(Quaternion::Euler(0, 90, 0));
    parent->set_localScale(Vector3{2, 2, 2});
    Script* child = Make("child");
    child->set_position(Vector3{4, 5, 6});

    child->set_parent(parent);
    ExpectNear(child->get_position(), Vector3{4, 5, 6}, 1e-5f);
    ExpectNear(child->get_lossyScale(), Vector3{1, 1, 1}, 1e-5f);
    child->set_parent(nullptr);
    ExpectNear(child->get_position(), Vector3{4, 5, 6}, 1e-5f);

    child->SetParent(parent, false);
    ExpectNear(child->get_localPosition(), Vector3{4, 5, 6}, 1e-5f);
    ExpectNear(child->get_localScale(), Vector3{1, 1, 1}, 0.0f);
    ExpectNear(child->get_lossyScale(), Vector3{2, 2, 2}, 1e-5f);

    // A parent inside the transform's own subtree is refused; a destroyed parent reads as
    // none and makes a root.
    parent->set_parent(child);
    EXPECT_EQ(parent->get_parent(), nullptr);
    Script* doomed = Make("doomed");
    Destroy(doomed);
    child->SetParent(doomed, true);
    EXPECT_EQ(child->get_parent(), nullptr);
}

// A chain of rotated, non-uniformly scaled levels. Positions and rotations set in world
// space read back unchanged, points and matrices invert each other, and a transform moved
// into the chain keeping its world pose keeps its position and rotation.
TEST_F(TransformScene, WorldAndLocalValuesRoundTripThroughDeepNonUniformHierarchies)
{
    const int kDepth = 40;
    Script* level = Make("level0");
    std::vector<Script*> chain = {level};
    for (int i = 1; i < kDepth; ++i)
    {
        level = Make("level", level);
        level->set_localPosition(Vector3{0.5f, -0.25f * (i % 3), 0.75f});
        level->set_localRotation(Quaternion::Euler(7.0f * i, 11.0f + i, -5.0f * (i % 4)));
        // Scales alternate around 1 so the chain neither explodes nor vanishes.
        float s = (i % 2) ? 1.25f : 0.8f;
        level->set_localScale(Vector3{s, 1.0f / s, (i % 3) ? 1.1f : 0.9f});
        chain.push_back(level);
    }
    Script* leaf = chain.back();

    const Vector3 target{3, -4, 5};
    leaf->set_position(target);
    ExpectNear(leaf->get_position(), target, 1e-3f);
    const Quaternion turn = Quaternion::Euler(30, 60, 90);
    leaf->set_rotation(turn);
    ExpectSameRotation(leaf->get_rotation(), turn, 1e-4f);
    ExpectSameRotation(Quaternion::Euler(leaf->get_eulerAngles()), turn, 1e-4f);

    // Local values are stored as given.
    leaf->set_localPosition(Vector3{1, 2, 3});
    leaf->set_localScale(Vector3{2, 0.5f, -1});
    ExpectNear(leaf->get_localPosition(), Vector3{1, 2, 3}, 0.0f);
    ExpectNear(leaf->get_localScale(), Vector3{2, 0.5f, -1}, 0.0f);
    leaf->set_localEulerAngles(Vector3{10, 20, 30});
    ExpectNear(leaf->get_localEulerAngles(), Vector3{10, 20, 30}, 1e-3f);

    const Vector3 point{0.3f, -1.7f, 2.2f};
    ExpectNear(leaf->InverseTransformPoint(leaf->TransformPoint(point)), point, 1e-3f);
    ExpectNear(leaf->InverseTransformDirection(leaf->TransformDirection(point)), point, 1e-5f);
    ExpectNear(leaf->TransformPoint(point.x, point.y, point.z), leaf->TransformPoint(point), 0.0f);
    OrmelEngine::Matrix4x4 toWorld = leaf->get_localToWorldMatrix();
    OrmelEngine::Matrix4x4 toLocal = leaf->get_worldToLocalMatrix();
    Matrix4x4f product = *reinterpret_cast<Matrix4x4f*>(&toWorld);
    Matrix4x4MultiplyInPlace(product, *reinterpret_cast<Matrix4x4f*>(&toLocal));
    EXPECT_TRUE(Matrix4x4IsIdentity(product, 1e-3f));
    ExpectNear(Vector3{toWorld.m03, toWorld.m13, toWorld.m23}, leaf->get_position(), 1e-3f);

    Script* visitor = Make("visitor");
    visitor->set_position(Vector3{-2, 7, 1});
    visitor->set_rotation(Quaternion::Euler(0, 45, 10));
    visitor->SetParent(leaf, true);
    ExpectNear(visitor->get_position(), Vector3{-2, 7, 1}, 1e-3f);
    ExpectSameRotation(visitor->get_rotation(), Quaternion::Euler(0, 45, 10), 1e-4f);
}

// Without rotations a non-uniform scale is exact: the lossy scale is the product of the
// chain's scales and survives moving out of the chain and back.
TEST_F(TransformScene, LossyScaleOfAxisAlignedChains)
{
    Script* a = Make("a");
    a->set_localScale(Vector3{2, 3, 4});
    Script* b = Make("b", a);
    b->set_localScale(Vector3{0.5f, -1, 0.25f});
    Script* c = Make("c", b);
    c->set_localScale(Vector3{3, 2, 1});
    ExpectNear(c->get_lossyScale(), Vector3{3, -6, 1}, 1e-5f);
    c->set_parent(nullptr);
    ExpectNear(c->get_localScale(), Vector3{3, -6, 1}, 1e-5f);
    c->set_parent(b);
    ExpectNear(c->get_localScale(), Vector3{3, 2, 1}, 1e-5f);
}

TEST_F(TransformScene, RotateAroundAFullTurnReturnsToTheStart)
{
    struct Case
    {
        Vector3 point, axis;
    } cases[] = {{{0, 0, 0}, {0, 1, 0}}, {{5, -2, 1}, {1, 1, 0}}, {{-3, 4, 9}, {0.2f, -0.7f, 0.4f}}};
    Script* parent = Make("parent");
    parent->set_localScale(Vector3{1, 2, 0.5f});
    parent->set_rotation(Quaternion::Euler(20, 0, 40));
    Script* t = Make("turning", parent);
    t->set_position(Vector3{1, 2, 3});
    t->set_rotation(Quaternion::Euler(10, 20, 30));
    for (const Case& c : cases)
    {
        Vector3 start = t->get_position();
        Quaternion startRotation = t->get_rotation();
        t->RotateAround(c.point, c.axis, 360.0f);
        ExpectNear(t->get_position(), start, 1e-4f);
        ExpectSameRotation(t->get_rotation(), startRotation);
        // Half a turn about the axis through the transform's own position moves nothing.
        t->Rotate(c.axis, 180.0f, Space::World);
        ExpectNear(t->get_position(), start, 1e-4f);
        t->Rotate(c.axis, 180.0f, Space::World);
        ExpectSameRotation(t->get_rotation(), startRotation);
    }

    // A quarter turn about y through a point carries the transform around it.
    Script* orbiting = Make("orbiting");
    orbiting->set_position(Vector3{2, 0, 0});
    orbiting->RotateAround(Vector3{1, 0, 0}, Vector3{0, 1, 0}, 90.0f);
    ExpectNear(orbiting->get_position(), Vector3{1, 0, -1}, 1e-5f);
    ExpectNear(orbiting->get_forward(), Vector3{1, 0, 0}, 1e-5f);
}

TEST_F(TransformScene, RotateAndTranslateInSelfAndWorldSpace)
{
    Script* t = Make("t");
    t->Rotate(0, 90, 0);
    Quaternion self = t->get_rotation();
    t->set_rotation(Quaternion::get_identity());
    t->Rotate(0, 90, 0, Space::World);
    ExpectSameRotation(t->get_rotation(), self);

    // Once rotated, the two spaces differ: Self turns about the local axis.
    t->set_rotation(Quaternion::Euler(90, 0, 0));
    t->Rotate(Vector3{0, 0, 90});
    Quaternion aboutLocal = t->get_rotation();
    // The axis form in Self space turns about the axis carried into world space first.
    t->set_rotation(Quaternion::Euler(90, 0, 0));
    t->Rotate(Vector3{0, 0, 1}, 90.0f);
    ExpectSameRotation(t->get_rotation(), aboutLocal);
    t->set_rotation(Quaternion::Euler(90, 0, 0));
    t->Rotate(Vector3{0, 0, 90}, Space::World);
    EXPECT_GT(std::fabs(std::fabs(Quaternion::Dot(aboutLocal, t->get_rotation())) - 1.0f), 1e-3f);
    ExpectSameRotation(t->get_rotation(), Quaternion::Euler(0, 0, 90) * Quaternion::Euler(90, 0, 0));

    t->set_rotation(Quaternion::Euler(0, 90, 0));
    t->set_position(Vector3{0, 0, 0});
    ExpectNear(t->get_forward(), Vector3{1, 0, 0}, 1e-6f);
    ExpectNear(t->get_right(), Vector3{0, 0, -1}, 1e-6f);
    ExpectNear(t->get_up(), Vector3{0, 1, 0}, 1e-6f);
    t->Translate(Vector3{0, 0, 2});
    ExpectNear(t->get_position(), Vector3{2, 0, 0}, 1e-5f);
    t->Translate(Vector3{0, 0, 2}, Space::World);
    ExpectNear(t->get_position(), Vector3{2, 0, 2}, 1e-5f);

    t->set_eulerAngles(Vector3{0, 270, 0});
    ExpectNear(t->get_forward(), Vector3{-1, 0, 0}, 1e-6f);
}

TEST_F(TransformScene, LookAtTurnsTheForwardAxisOntoTheTarget)
{
    Script* t = Make("looker");
    t->set_position(Vector3{1, 1, 1});
    t->LookAt(Vector3{1, 1, 5});
    ExpectNear(t->get_forward(), Vector3{0, 0, 1}, 1e-6f);
    t->LookAt(Vector3{4, 1, 1});
    ExpectNear(t->get_forward(), Vector3{1, 0, 0}, 1e-6f);
    Quaternion before = t->get_rotation();

    // Its own position, or a position that is not a number, leaves the rotation be.
    t->LookAt(Vector3{1, 1, 1});
    ExpectUnchanged(t->get_rotation(), before);
    t->LookAt(Vector3{NAN, 1, 1});
    ExpectUnchanged(t->get_rotation(), before);

    // Along the up vector the look rotation fails and the shortest turn is taken.
    t->LookAt(Vector3{1, 9, 1});
    ExpectNear(t->get_forward(), Vector3{0, 1, 0}, 1e-6f);

    Script* target = Make("target");
    target->set_position(Vector3{1, 1, -3});
    t->LookAt(target);
    ExpectNear(t->get_forward(), Vector3{0, 0, -1}, 1e-6f);
    before = t->get_rotation();
    t->LookAt(static_cast<Script*>(nullptr));
    Destroy(target);
    t->LookAt(target, Vector3{0, 1, 0});
    ExpectUnchanged(t->get_rotation(), before);
}

// Input that is zero, denormal or not a number, and receivers that are null or gone.
TEST_F(TransformScene, DegenerateInputAndDeadReceivers)
{
    Script* t = Make("t");
    t->set_rotation(Quaternion::Euler(10, 20, 30));
    const Quaternion start = t->get_rotation();
    for (Vector3 axis : {Vector3{0, 0, 0}, Vector3{1e-4f, 0, 0}, Vector3{NAN, 0, 0}})
    {
        t->Rotate(axis, 45.0f, Space::World);
        ExpectUnchanged(t->get_rotation(), start);
    }
    // A rotation of no length becomes the identity rather than not-a-number.
    const float denormal = 1e-40f;
    t->set_localRotation(Quaternion{denormal, 0, 0, denormal});
    ExpectUnchanged(t->get_localRotation(), Quaternion::get_identity());
    t->set_rotation(Quaternion{0, 0, 0, 0});
    ExpectUnchanged(t->get_rotation(), Quaternion::get_identity());

    t->set_hasChanged(false);
    EXPECT_FALSE(t->get_hasChanged());
    t->set_localPosition(Vector3{1, 0, 0});
    EXPECT_TRUE(t->get_hasChanged());

    // Script code cannot call an instance member on null; the static conversions and the
    // unbound and destroyed handles reach the native side and fail there.
    const std::string nullReference = "NullReferenceException: ";
    Vector3 v{0, 0, 1};
    EXPECT_EQ(ExceptionOf([&] { Script::INTERNAL_CALL_TransformPoint(nullptr, v); }), nullReference);
    EXPECT_EQ(ExceptionOf([&] { Script::INTERNAL_CALL_RotateAroundInternal(nullptr, v, 1.0f); }), nullReference);
    EXPECT_EQ(ExceptionOf([&] { Script::INTERNAL_CALL_LookAt(nullptr, v, v); }), nullReference);
    Script* unbound = brevix::New<Script>();
    Script* gone = Make("gone");
    Destroy(gone);
    for (Script* dead : {unbound, gone})
    {
        EXPECT_EQ(ExceptionOf([&] { dead->get_position(); }), nullReference);
        EXPECT_EQ(ExceptionOf([&] { dead->set_localScale(Vector3{1, 1, 1}); }), nullReference);
        EXPECT_EQ(ExceptionOf([&] { dead->GetChild(0); }), nullReference);
        EXPECT_EQ(ExceptionOf([&] { dead->TransformPoint(Vector3{0, 0, 0}); }), nullReference);
        EXPECT_EQ(ExceptionOf([&] { dead->set_parent(t); }), nullReference);
        EXPECT_EQ(ExceptionOf([&] { dead->LookAt(Vector3{0, 0, 1}); }), nullReference);
    }
}

// Every binding the class describes has its native call registered under the class's name.
TEST(TransformBindings, EveryDescribedBindingIsRegistered)
{
    brevix::Class* klass = Script::StaticClass();
    int bindings = 0;
    for (const brevix::Method* method : klass->methods)
    {
        if (!(method->flags & brevix::kMethodInternalCall))
            continue;
        ++bindings;
        std::string name = "OrmelEngine.Transform::" + method->name;
        EXPECT_NE(ResolveInternalCall(name.c_str()), nullptr) << name;
    }
    EXPECT_GT(bindings, 0);
}
} // namespace
