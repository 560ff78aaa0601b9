// The 2D colliders: which body carries the shapes and where, rebuilds on transform, layer and
// trigger changes, the box and circle shapes with their clamps, the checks on load and the
// polygon test that guards the library.

#include <cmath>
#include <limits>

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Physics2DUtility.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "tests/Runtime/Physics2D/Physics2DStoredForms.h"
#include "tests/Runtime/Physics2D/Physics2DTestSupport.h"

namespace collider2_d
{
using Ormel::GameObject;

namespace
{
// No fixture and several fixtures both give null, so a test that asserts a non-null result has
// also proved that there is exactly one. The pointer goes stale when the collider is rebuilt,
// which is why the tests call this again after a change.
b2Fixture* OnlyFixture(Collider2D* collider)
{
    return collider->GetFixtureCount() == 1 ? collider->GetFixture(0) : nullptr;
}

// The corners run counterclockwise from the lower left, the order Box2D uses for its polygons.
std::vector<b2Vec2> Box(float minX, float minY, float maxX, float maxY)
{
    return {b2Vec2(minX, minY), b2Vec2(maxX, minY), b2Vec2(maxX, maxY), b2Vec2(minX, maxY)};
}
}

using Collider2DTest = Physics2DTest;

// A Box2D body has a position and an angle but no scale. The first two therefore stay with the
// body, and the scale has to be worked into the vertices.
TEST_F(Collider2DTest, ABoxOnItsOwnBodyKeepsItsScaleButNeitherItsPositionNorItsTurn)
{
    GameObject* crate = Make("Crate");
    T(crate)->SetLocalPosition(Vector3f(5.0f, 0.0f, 0.0f));
    T(crate)->SetLocalEulerAngles(Vector3f(0.0f, 0.0f, 30.0f));
    T(crate)->SetLocalScale(Vector3f(2.0f, 1.0f, 1.0f));
    CreateAndAddComponent(*crate, kClassRigidbody2D, nullptr);
    CreateAndAddComponent(*crate, kClassBoxCollider2D, nullptr);
    BoxCollider2D* box = Get<BoxCollider2D>(crate);

    b2Fixture* fixture = OnlyFixture(box);
    ASSERT_NE(fixture, nullptr);
    b2Body* body = Get<Rigidbody2D>(crate)->GetBody();
    EXPECT_EQ(fixture->GetBody(), body);
    EXPECT_EQ(box->GetAttachedRigidbody(), Get<Rigidbody2D>(crate));
    // A unit box under a scale of (2, 1) reaches 1 to each side and 0.5 up and down. Neither the 5
    // nor the 30 degrees may show up here, or they would be applied twice.
    EXPECT_TRUE(SameVertices(PolygonVertices(fixture), Box(-1.0f, -0.5f, 1.0f, 0.5f)));
    EXPECT_NEAR(body->GetPosition().x, 5.0f, 1e-5f);
    EXPECT_NEAR(body->GetAngle(), 30.0f * kPhysics2DDegreesToRadians, 1e-5f);
    EXPECT_FLOAT_EQ(static_cast<const b2PolygonShape*>(fixture->GetShape())->m_radius, 0.01f);
    // The fixture carries the address of its collider, so code that is handed only a fixture by
    // the library can find its way back to the component.
    EXPECT_EQ(fixture->GetUserData().pointer, reinterpret_cast<uintptr_t>(box));

    // Size (2, 1) at (1, 0) under a scale of (3, 1, 1).
    T(crate)->SetLocalEulerAngles(Vector3f(0.0f, 0.0f, 0.0f));
    T(crate)->SetLocalScale(Vector3f(3.0f, 1.0f, 1.0f));
    box->SetSize(Vector2f(2.0f, 1.0f));
    box->SetCenter(Vector2f(1.0f, 0.0f));
    // The scale reaches the centre as well as the size: x runs from (1 - 1) * 3 = 0 to (1 + 1) * 3
    // = 6. The fixture is fetched again because the changes above may have replaced it.
    EXPECT_TRUE(SameVertices(PolygonVertices(OnlyFixture(box)), Box(0.0f, -0.5f, 6.0f, 0.5f)));

    // A mirroring scale gives the corners clockwise; the shape is made all the same.
    T(crate)->SetLocalScale(Vector3f(-1.0f, 1.0f, 1.0f));
    // The unscaled box spans 0 to 2 in x, so a scale of -1 puts it at -2 to 0.
    EXPECT_TRUE(SameVertices(PolygonVertices(OnlyFixture(box)), Box(-2.0f, -0.5f, 0.0f, 0.5f)));
}

TEST_F(Collider2DTest, AChildColliderFollowsItsParentsLaterScaleMoveAndTurnAlsoAfterAStep)
{
    // A unit box one to the right of its parent, which is scaled, moved and turned after the
    // box was made: points before and after a step of the world find the box where the
    // hierarchy puts it now, with no body (a static shape) and under a kinematic body of the
    // parent's.
    for (bool kinematicParent : {false, true})
    {
        SCOPED_TRACE(kinematicParent ? "under a kinematic body" : "static");
        GameObject* root = Make("Root");
        GameObject* field = Make("Field");
        T(field)->SetParent(T(root), kLocalPositionStays);
        T(field)->SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
        CreateAndAddComponent(*field, kClassBoxCollider2D, nullptr);
        auto* box = Get<BoxCollider2D>(field);
        // The body is added after the box, so in this round the collider first exists without one
        // and has to change over to it.
        if (kinematicParent)
            static_cast<Rigidbody2D*>(CreateAndAddComponent(*root, kClassRigidbody2D, nullptr))->SetIsKinematic(true);
        ASSERT_EQ(box->GetAttachedRigidbody() != nullptr, kinematicParent);
        struct Point
        {
            float x, y;
            bool inside;
        };
        // Each set of points is asked twice, first straight after the change and then after a
        // step. The first pass shows that a query sees a moved hierarchy without waiting for the
        // simulation, the second that the step does not put the box back.
        auto expectPoints = [&](std::initializer_list<Point> points, const char* after) {
            for (int stepped = 0; stepped < 2; ++stepped)
            {
                for (const Point& p : points)
                {
                    dynamic_array<Collider2D*> found;
                    GetPhysics2DManager().OverlapPointAll(Vector2f(p.x, p.y), -1, found, -kInfinity, kInfinity);
                    // The box must be the only collider found, so a leftover fixture at the same
                    // place would fail the points that should be inside.
                    bool inside = found.size() == 1 && found[0] == box;
                    EXPECT_EQ(inside, p.inside) << after << (stepped ? ", stepped" : "") << ": the point (" << p.x
                                                << ", " << p.y << ")";
                }
                Step();
            }
        };
        // The box is centred at 1 and spans 0.5 to 1.5 in x.
        expectPoints({{1.3f, 0.0f, true}, {2.5f, 0.0f, false}}, "made");
        T(root)->SetLocalScale(Vector3f(4.0f, 4.0f, 1.0f));
        // A scale of 4 moves the centre to 4 and gives a half size of 2, so x spans 2 to 6 and y
        // -2 to 2. The point at 1.3, which was inside before, must now miss.
        expectPoints({{5.5f, 1.5f, true}, {1.3f, 0.0f, false}}, "scaled up");
        T(root)->SetLocalScale(Vector3f(0.25f, 0.25f, 1.0f));
        // Now the centre is at 0.25 with a half size of 0.125, a span of 0.125 to 0.375. The point
        // that was inside at the large scale shows that the old shape is gone.
        expectPoints({{0.3f, 0.0f, true}, {5.5f, 1.5f, false}}, "scaled down");
        T(root)->SetLocalScale(Vector3f(1.0f, 1.0f, 1.0f));
        T(root)->SetLocalPosition(Vector3f(10.0f, 0.0f, 0.0f));
        T(root)->SetLocalEulerAngles(Vector3f(0.0f, 0.0f, 90.0f));
        // The quarter turn swings the child from the right of the root to above it, at (10, 1).
        // The point (11, 0) is where it would be if the move had arrived without the turn.
        expectPoints({{10.0f, 1.3f, true}, {11.0f, 0.0f, false}}, "moved and turned");
        // The root takes its child with it, which leaves the next round with only its own box to
        // find.
        DestroyObjectHighLevel(root);
    }
}

// The shape has to be expressed in the space of a body that sits on another object, and the
// collider has to change bodies when a nearer one appears or goes.
TEST_F(Collider2DTest, AChildColliderWithoutABodySitsOnItsParentsBody)
{
    GameObject* parent = Make("Parent", {kClassRigidbody2D});
    T(parent)->SetLocalPosition(Vector3f(1.0f, 1.0f, 0.0f));
    T(parent)->SetLocalEulerAngles(Vector3f(0.0f, 0.0f, 90.0f));
    T(parent)->SetLocalScale(Vector3f(2.0f, 2.0f, 1.0f));
    GameObject* child = Make("Child");
    T(child)->SetParent(T(parent), kLocalPositionStays);
    T(child)->SetLocalPosition(Vector3f(2.0f, 0.0f, 0.0f));
    CreateAndAddComponent(*child, kClassBoxCollider2D, nullptr);

    // The child stands at (1, 5) in the world, 4 along the parent's turned x axis; the
    // parent's scale reaches the box through the child's world matrix.
    b2Fixture* fixture = OnlyFixture(Get<BoxCollider2D>(child));
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(fixture->GetBody(), Get<Rigidbody2D>(parent)->GetBody());
    EXPECT_EQ(Get<BoxCollider2D>(child)->GetAttachedRigidbody(), Get<Rigidbody2D>(parent));
    // In the body's space the child lies 2 * 2 = 4 along x, and the scaled box reaches 1 to each
    // side, hence 3 to 5. The turn of 90 degrees is left to the body and does not appear in the
    // vertices.
    EXPECT_TRUE(SameVertices(PolygonVertices(fixture), Box(3.0f, -1.0f, 5.0f, 1.0f)));

    // A rigid body of its own takes the collider over; destroying it hands it back.
    Rigidbody2D* own = static_cast<Rigidbody2D*>(CreateAndAddComponent(*child, kClassRigidbody2D, nullptr));
    // A Box2D fixture belongs to one body for its whole life, so changing bodies means a new
    // fixture and the earlier pointer must not be used again.
    fixture = OnlyFixture(Get<BoxCollider2D>(child));
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(fixture->GetBody(), own->GetBody());
    DestroyObjectHighLevel(own);
    fixture = OnlyFixture(Get<BoxCollider2D>(child));
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(fixture->GetBody(), Get<Rigidbody2D>(parent)->GetBody());
    // The vertices are checked again because the return to the parent needs the offset of 4, which
    // the child's own body did not.
    EXPECT_TRUE(SameVertices(PolygonVertices(fixture), Box(3.0f, -1.0f, 5.0f, 1.0f)));
}

TEST_F(Collider2DTest, WithoutAnyBodyAColliderSitsOnTheGroundBodyAndMovingItRebuildsIt)
{
    GameObject* wall = Make("Wall", {kClassBoxCollider2D});
    // The z of 7 has no place in a 2D world and must not affect the shape.
    T(wall)->SetLocalPosition(Vector3f(4.0f, -2.0f, 7.0f));
    BoxCollider2D* box = Get<BoxCollider2D>(wall);
    b2Fixture* fixture = OnlyFixture(box);
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(fixture->GetBody(), GetPhysics2DGroundBody());
    EXPECT_EQ(box->GetAttachedRigidbody(), nullptr);
    // With no rigid body to carry the position, it goes into the vertices: 4 and -2, each half a
    // unit to either side. This is why a move has to rebuild the shape, where a body would simply
    // be moved.
    EXPECT_TRUE(SameVertices(PolygonVertices(fixture), Box(3.5f, -2.5f, 4.5f, -1.5f)));
    EXPECT_TRUE(box->OverlapPoint(Vector2f(4.2f, -2.2f)));
    EXPECT_FALSE(box->OverlapPoint(Vector2f(0.0f, 0.0f)));

    // Moved by a script, it is built again at the new place.
    T(wall)->SetLocalPosition(Vector3f(-6.0f, 1.0f, 0.0f));
    EXPECT_TRUE(SameVertices(PolygonVertices(OnlyFixture(box)), Box(-6.5f, 0.5f, -5.5f, 1.5f)));
    EXPECT_TRUE(box->OverlapPoint(Vector2f(-6.0f, 1.0f)));

    // A disabled collider has no fixture; enabled again it is back where the transform is.
    box->SetEnabled(false);
    EXPECT_EQ(box->GetFixtureCount(), 0);
    EXPECT_FALSE(box->OverlapPoint(Vector2f(-6.0f, 1.0f)));
    // There is no fixture to rebuild while the collider is disabled, so the new place can only be
    // picked up when it is enabled again.
    T(wall)->SetLocalPosition(Vector3f(0.0f, 0.0f, 0.0f));
    box->SetEnabled(true);
    EXPECT_TRUE(SameVertices(PolygonVertices(OnlyFixture(box)), Box(-0.5f, -0.5f, 0.5f, 0.5f)));
}

TEST_F(Collider2DTest, ALayerChangeFiltersTheContactsAgain)
{
    StoredSettings2D stored;
    // Without gravity the two bodies stay together, and a contact can disappear only through the
    // layers.
    stored.gravity = Vector2f(0.0f, 0.0f);
    // The matrix holds each pair twice, as bit 5 in row 0 and as bit 0 in row 5. Both are cleared
    // so that the two rows agree, and the other pairs keep their values.
    stored.layerCollisionMatrix[0] &= ~(1u << 5);
    stored.layerCollisionMatrix[5] &= ~1u;
    LoadSettings(StoredPhysics2DSettings(stored));
    GameObject* a = Make("A", {kClassRigidbody2D, kClassBoxCollider2D});
    GameObject* b = Make("B", {kClassRigidbody2D, kClassBoxCollider2D});
    // Two unit boxes with centres 0.5 apart overlap by half, so a contact is certain as soon as
    // their layers allow one.
    T(b)->SetLocalPosition(Vector3f(0.5f, 0.0f, 0.0f));
    Step();
    b2Body* bodyA = Get<Rigidbody2D>(a)->GetBody();
    ASSERT_NE(bodyA->GetContactList(), nullptr);
    EXPECT_TRUE(bodyA->GetContactList()->contact->IsTouching());

    b->SetLayer(5);
    Step();
    // The boxes have not been moved away by the test, so the contact made earlier must be dropped
    // because of the layer alone.
    EXPECT_EQ(bodyA->GetContactList(), nullptr);
    b->SetLayer(0);
    Step(2);
    // Only the existence of a contact is asked for, not that it touches, since the earlier contact
    // may have begun to push the boxes apart.
    EXPECT_NE(bodyA->GetContactList(), nullptr);
}

TEST_F(Collider2DTest, TriggerChangesRebuildOnlyWhenTheValueChanges)
{
    GameObject* zone = Make("Zone", {kClassCircleCollider2D});
    CircleCollider2D* circle = Get<CircleCollider2D>(zone);
    b2Fixture* fixture = OnlyFixture(circle);
    ASSERT_NE(fixture, nullptr);
    circle->SetIsTrigger(false);
    // The same pointer stands for no rebuild. A needless one would also throw away the contacts
    // that belong to the old fixture.
    EXPECT_EQ(OnlyFixture(circle), fixture);
    circle->SetIsTrigger(true);
    ASSERT_NE(OnlyFixture(circle), nullptr);
    EXPECT_TRUE(OnlyFixture(circle)->IsSensor());

    // On an inactive game object the value is only stored, and applies on activation.
    zone->SetActive(false);
    EXPECT_EQ(circle->GetFixtureCount(), 0);
    // Storing the value must not build a fixture on an object that is inactive, so the count is
    // checked again right after it.
    circle->SetIsTrigger(false);
    EXPECT_EQ(circle->GetFixtureCount(), 0);
    zone->SetActive(true);
    ASSERT_NE(OnlyFixture(circle), nullptr);
    EXPECT_FALSE(OnlyFixture(circle)->IsSensor());
}

// A collider can hold a size for which no shape can be made. It then has no fixture, and the shape
// status tells why.
TEST_F(Collider2DTest, AZeroSizeIsStoredAsTheSmallestSizeAndMakesNoFixture)
{
    GameObject* crate = Make("Crate", {kClassBoxCollider2D});
    BoxCollider2D* box = Get<BoxCollider2D>(crate);
    box->SetSize(Vector2f(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(box->GetSize().x, 0.0001f);
    EXPECT_FLOAT_EQ(box->GetSize().y, 0.0001f);
    // The size is raised to 0.0001 only in what is stored. Corners that close together still make
    // no polygon, so the count stays at 0 without an error.
    EXPECT_EQ(box->GetFixtureCount(), 0);
    EXPECT_EQ(box->GetShapeStatus(), kNoValidShape);

    // Setting the stored value again changes nothing; a thin sliver is refused the same way.
    box->SetSize(Vector2f(0.0001f, 0.0001f));
    EXPECT_EQ(box->GetShapeStatus(), kNoValidShape);
    // The two short sides are 0.01 long. The polygon test at the end of the file counts points
    // that far apart as one, which here leaves two points and no area.
    box->SetSize(Vector2f(3.0f, 0.01f));
    EXPECT_EQ(box->GetFixtureCount(), 0);
    box->SetSize(Vector2f(3.0f, 1.0f));
    EXPECT_EQ(box->GetFixtureCount(), 1);
    EXPECT_EQ(box->GetShapeStatus(), kShapesMade);
    b2Fixture* fixture = box->GetFixture(0);
    box->SetSize(Vector2f(3.0f, 1.0f));
    // Setting the size it already has must leave the very same fixture in place, just as for an
    // unchanged trigger value.
    EXPECT_EQ(box->GetFixture(0), fixture);

    // A scale of 0 flattens it.
    T(crate)->SetLocalScale(Vector3f(1.0f, 0.0f, 1.0f));
    // The stored size is still (3, 1); it is the scaled shape that has no height, and the fixture
    // made before must be gone.
    EXPECT_EQ(box->GetFixtureCount(), 0);
    EXPECT_EQ(box->GetShapeStatus(), kNoValidShape);
}

TEST_F(Collider2DTest, CircleRadiiGrowWithTheLargerScaleAndAreClamped)
{
    struct Case
    {
        float radius;
        Vector3f scale;
        float expected;
    };
    // The radius is multiplied by the larger of the x and y scales without their signs: 0.5 under
    // (-2, 1) gives 1, and 0.5 under (1, 3, 9) gives 1.5 because z is ignored. The product is what
    // gets limited, so 1000000 under a scale of 2 comes back to 1000000, and a scale of 0 ends at
    // 0.0001.
    for (Case c : {Case{0.5f, Vector3f(-2.0f, 1.0f, 1.0f), 1.0f}, Case{0.5f, Vector3f(1.0f, 3.0f, 9.0f), 1.5f},
                   Case{1000000.0f, Vector3f(2.0f, 2.0f, 1.0f), 1000000.0f}, Case{2000000.0f, Vector3f(1.0f, 1.0f, 1.0f), 1000000.0f},
                   Case{0.5f, Vector3f(0.0f, 0.0f, 1.0f), 0.0001f}})
    {
        SCOPED_TRACE(c.radius);
        GameObject* ball = Make("Ball");
        // The scale is set before the collider is loaded, so the first shape made is already the
        // scaled one.
        T(ball)->SetLocalScale(c.scale);
        Load(ball, kClassCircleCollider2D, StoredCircleCollider2D(ball->GetInstanceID(), c.radius, Vector2f(0.0f, 0.0f)));
        b2Fixture* fixture = OnlyFixture(Get<CircleCollider2D>(ball));
        // A circle scaled to nothing still has a fixture, unlike a flattened box, because its
        // radius is raised to the smallest one.
        ASSERT_NE(fixture, nullptr);
        EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, c.expected);
    }
    GameObject* offset = Make("Offset");
    T(offset)->SetLocalPosition(Vector3f(2.0f, 3.0f, 0.0f));
    Load(offset, kClassCircleCollider2D, StoredCircleCollider2D(offset->GetInstanceID(), 0.5f, Vector2f(1.0f, 0.0f)));
    const b2CircleShape* shape = static_cast<const b2CircleShape*>(OnlyFixture(Get<CircleCollider2D>(offset))->GetShape());
    // Without a rigid body the circle's centre is a world position: 2 + 1 = 3 in x and 3 + 0 = 3
    // in y.
    EXPECT_FLOAT_EQ(shape->m_p.x, 3.0f);
    EXPECT_FLOAT_EQ(shape->m_p.y, 3.0f);
}

TEST_F(Collider2DTest, StoredShapesThatAreNotFiniteLoadAsTheDefaults)
{
    struct BoxCase
    {
        Vector2f size, center, expectedSize, expectedCenter;
    };
    // One bad component replaces the whole vector: a size of (NaN, 2) loads as (1, 1) and not as
    // (1, 2). Finite values that are too small or negative are raised one by one to 0.0001, and
    // the centre beside them is kept.
    const BoxCase boxes[] = {
        {Vector2f(kNaN, 2.0f), Vector2f(kInfinity, 0.0f), Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f)},
        {Vector2f(2.0f, -kInfinity), Vector2f(1.0f, kNaN), Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f)},
        {Vector2f(0.0f, -3.0f), Vector2f(1.0f, 2.0f), Vector2f(0.0001f, 0.0001f), Vector2f(1.0f, 2.0f)},
    };
    for (const BoxCase& c : boxes)
    {
        GameObject* crate = Make("Crate");
        BoxCollider2D* box = static_cast<BoxCollider2D*>(
            Load(crate, kClassBoxCollider2D, StoredBoxCollider2D(crate->GetInstanceID(), c.size, c.center)));
        // NaN compares equal to nothing, so a value that slipped through the load would fail these
        // checks too.
        EXPECT_FLOAT_EQ(box->GetSize().x, c.expectedSize.x);
        EXPECT_FLOAT_EQ(box->GetSize().y, c.expectedSize.y);
        EXPECT_FLOAT_EQ(box->GetCenter().x, c.expectedCenter.x);
        EXPECT_FLOAT_EQ(box->GetCenter().y, c.expectedCenter.y);
    }
    GameObject* ball = Make("Ball");
    CircleCollider2D* circle = static_cast<CircleCollider2D*>(
        Load(ball, kClassCircleCollider2D, StoredCircleCollider2D(ball->GetInstanceID(), kNaN, Vector2f(kNaN, 1.0f), true)));
    // The radius differs from the box's size here: a NaN becomes the smallest radius, not the 0.5
    // that a new circle has.
    EXPECT_FLOAT_EQ(circle->GetRadius(), 0.0001f);
    EXPECT_FLOAT_EQ(circle->GetCenter().x, 0.0f);
    // The bad numbers must not cost the collider its other stored values; the trigger flag still
    // arrives and reaches the fixture.
    EXPECT_TRUE(circle->GetIsTrigger());
    ASSERT_NE(OnlyFixture(circle), nullptr);
    EXPECT_TRUE(OnlyFixture(circle)->IsSensor());
}

TEST_F(Collider2DTest, ResetDefaultsFitsNothingWithoutBoundsAndKeepsTheFixtures)
{
    GameObject* crate = Make("Crate", {kClassBoxCollider2D, kClassCircleCollider2D});
    BoxCollider2D* box = Get<BoxCollider2D>(crate);
    // The size is moved away from the default first, so that the reset has something to undo.
    box->SetSize(Vector2f(4.0f, 4.0f));
    b2Fixture* fixture = OnlyFixture(box);
    box->ResetDefaults();
    EXPECT_FLOAT_EQ(box->GetSize().x, 1.0f);
    // The reset changes the stored size alone. The fixture made for the size of 4 stays in place,
    // so code that needs the shape to follow can't rely on this call.
    EXPECT_EQ(OnlyFixture(box), fixture);
    EXPECT_FLOAT_EQ(Get<CircleCollider2D>(crate)->GetRadius(), 0.5f);
}

// The function works on plain points and needs no world, hence no fixture class here.
TEST(PolygonShape2D, OnlyConvexSetsTheLibraryAcceptsPass)
{
    struct Case
    {
        const char* what;
        std::vector<Vector2f> points;
        bool valid;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Either winding passes, and a point inside the hull is dropped: (1, 0.5) goes and the other
    // four make a square. Points close together count as one, such as (1, 0) and (1.02, 0.01),
    // about 0.022 apart, while sides of 0.06 are kept. Nine points are one more than a Box2D
    // polygon holds by default. The huge points are finite, but their differences are not: 3e38 -
    // (-3e38) exceeds the float range.
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
        {"square clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true},
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, true},
        {"octagon", {{1, 0}, {0.7f, 0.7f}, {0, 1}, {-0.7f, 0.7f}, {-1, 0}, {-0.7f, -0.7f}, {0, -1}, {0.7f, -0.7f}}, true},
        {"concave points keep their hull", {{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}}, true},
        {"two points", {{0, 0}, {1, 0}}, false},
        {"nine points", {{1, 0}, {0.7f, 0.7f}, {0, 1}, {-0.7f, 0.7f}, {-1, 0}, {-0.7f, -0.7f}, {0, -1}, {0.7f, -0.7f}, {0.9f, -0.3f}}, false},
        {"welded to two", {{0, 0}, {0.01f, 0}, {1, 0}, {1.02f, 0.01f}}, false},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}}, false},
        {"sliver", {{0, 0}, {3, 0}, {3, 0.0000001f}, {0, 0.0000001f}}, false},
        {"tiny", {{0, 0}, {0.06f, 0}, {0.06f, 0.06f}, {0, 0.06f}}, true},
        {"not a number first", {{nan, 1}, {0, 0}, {1, 0}, {0, 1}}, false},
        {"all not a number", {{nan, nan}, {nan, nan}, {nan, nan}}, false},
        {"huge", {{-3e38f, -3e38f}, {3e38f, -3e38f}, {3e38f, 3e38f}}, false},
    };
    // The label is printed with a failure, and the loop goes on, so one run reports each set that
    // is judged wrongly.
    for (const Case& c : cases)
        EXPECT_EQ(IsValidPolygonShape2D(c.points.data(), (int)c.points.size()), c.valid) << c.what;
    // With a count of 0 the answer must come before a point is read, because the pointer is null.
    EXPECT_FALSE(IsValidPolygonShape2D(nullptr, 0));
}

} // namespace collider2_d
