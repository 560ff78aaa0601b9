// The 2D queries: ray and line casts with their start-in-collider records, one record per
// collider, infinite distances, triggers, layers and depth ranges; the intersection of a 3D
// ray with the colliders at their depths; point tests in depth order; and bad input.

#include <cmath>
#include <limits>

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "tests/Runtime/Physics2D/Physics2DStoredForms.h"
#include "tests/Runtime/Physics2D/Physics2DTestSupport.h"

namespace query
{
using Ormel::GameObject;

namespace
{
// All 32 bits are set, so no layer is filtered out.
const int32_t kAllLayers = -1;
}

// The helpers default to all layers, infinite distance and all depths, so a test spells out only
// the filter it is about.
class Physics2DQueryTest : public Physics2DTest
{
protected:
    // A box collider of size 1 at (x, y, z) on the ground body.
    BoxCollider2D* MakeBox(const char* name, float x, float y, float z = 0.0f, bool trigger = false)
    {
        GameObject* gameObject = Make(name);
        // The position is set before the collider is added, so the box is created in place. The
        // library world has no z; the queries use it as the collider's depth.
        T(gameObject)->SetLocalPosition(Vector3f(x, y, z));
        CreateAndAddComponent(*gameObject, kClassBoxCollider2D, nullptr);
        BoxCollider2D* box = Get<BoxCollider2D>(gameObject);
        box->SetIsTrigger(trigger);
        return box;
    }

    void LoadQuerySettings(bool hitTriggers, bool startInColliders)
    {
        // Starts from a fresh default form, so the other settings return to their defaults with
        // each call.
        StoredSettings2D stored;
        stored.raycastsHitTriggers = hitTriggers;
        stored.raycastsStartInColliders = startInColliders;
        LoadSettings(StoredPhysics2DSettings(stored));
    }

    dynamic_array<RaycastHit2DRecord> RaycastAll(Vector2f origin, Vector2f direction, float distance = kInfinity,
                                                 int32_t layerMask = kAllLayers, float minimumDepth = -kInfinity,
                                                 float maximumDepth = kInfinity)
    {
        dynamic_array<RaycastHit2DRecord> hits;
        // The manager takes the mask and the result array before the distance and depths, unlike
        // this helper.
        GetPhysics2DManager().RaycastAll(origin, direction, layerMask, hits, distance, minimumDepth, maximumDepth);
        return hits;
    }

    std::vector<Collider2D*> OverlapPointAll(Vector2f point, float minimumDepth = -kInfinity, float maximumDepth = kInfinity)
    {
        dynamic_array<Collider2D*> colliders;
        GetPhysics2DManager().OverlapPointAll(point, kAllLayers, colliders, minimumDepth, maximumDepth);
        // Copied into a standard vector so that tests can compare the result with an expected list
        // in one EXPECT_EQ.
        return std::vector<Collider2D*>(colliders.begin(), colliders.end());
    }

    dynamic_array<RaycastHit2DRecord> Intersect(Vector3f origin, Vector3f direction, float distance = kInfinity)
    {
        dynamic_array<RaycastHit2DRecord> hits;
        // This query takes no depth range; depth comes from where the ray crosses each collider's
        // plane.
        GetPhysics2DManager().GetRayIntersection(Ray(origin, direction), kAllLayers, hits, distance);
        return hits;
    }
};

TEST_F(Physics2DQueryTest, ARayStartingInsideAColliderMeetsItFirstAtNoDistanceFacingTheRay)
{
    BoxCollider2D* inside = MakeBox("Inside", 0.0f, 0.0f);
    BoxCollider2D* ahead = MakeBox("Ahead", 3.0f, 0.0f);
    // The direction has length 2 on purpose: distances must come out in world units, not in
    // multiples of the direction.
    dynamic_array<RaycastHit2DRecord> hits = RaycastAll(Vector2f(0.0f, 0.0f), Vector2f(2.0f, 0.0f), 10.0f);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, inside);
    EXPECT_EQ(hits[0].fraction, 0.0f);
    EXPECT_EQ(hits[0].distance, 0.0f);
    // No surface is crossed when starting inside, so the normal is the reversed ray direction.
    EXPECT_FLOAT_EQ(hits[0].normal.x, -1.0f);
    EXPECT_FLOAT_EQ(hits[0].normal.y, 0.0f);
    EXPECT_EQ(hits[0].point.x, 0.0f);
    EXPECT_EQ(hits[1].collider, ahead);
    // Ahead spans x from 2.5 to 3.5, so its near face is 2.5 away, a quarter of the cast of 10.
    EXPECT_NEAR(hits[1].point.x, 2.5f, 0.02f);
    EXPECT_NEAR(hits[1].distance, 2.5f, 0.02f);
    EXPECT_NEAR(hits[1].fraction, 0.25f, 0.002f);
    EXPECT_FLOAT_EQ(hits[1].normal.x, -1.0f);
    // A ray has no width, so the centroid is the hit point itself.
    EXPECT_EQ(hits[1].centroid.x, hits[1].point.x);

    // Without start-in-collider records the ray leaves the box unseen from inside.
    LoadQuerySettings(true, false);
    hits = RaycastAll(Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), 10.0f);
    // The ray still starts inside the first box, yet only the box ahead is reported.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, ahead);
}

TEST_F(Physics2DQueryTest, TwoFixturesOfOneColliderGiveOneRecordTheNearer)
{
    // The second piece behind the first and in front of it: the library reports them in
    // whatever order its tree gives, the nearer hit wins either way.
    for (float centre : {1.0f, -1.0f})
    {
        SCOPED_TRACE(centre);
        BoxCollider2D* box = MakeBox("Pieces", 0.0f, 0.0f);
        // The first piece spans -0.5 to 0.5. The second spans 0.5 to 1.5 in the first round and
        // -1.5 to -0.5 in the second.
        ExtraFixture second(*box, b2Vec2(centre, 0.0f));
        dynamic_array<RaycastHit2DRecord> hits = RaycastAll(Vector2f(-5.0f, 0.0f), Vector2f(1.0f, 0.0f), 10.0f);
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].collider, box);
        // Coming from the left, the nearer face is at -0.5 when the second piece lies to the right
        // and at -1.5 when it lies to the left.
        EXPECT_NEAR(hits[0].point.x, std::min(-0.5f, centre - 0.5f), 0.02f);
        hits = RaycastAll(Vector2f(5.0f, 0.0f), Vector2f(-1.0f, 0.0f), 10.0f);
        ASSERT_EQ(hits.size(), 1u);
        // Coming from the right, the two rounds give 1.5 and 0.5.
        EXPECT_NEAR(hits[0].point.x, std::max(0.5f, centre + 0.5f), 0.02f);
        // Removes the box before the next round, which would otherwise hit two colliders. The
        // extra fixture's destructor runs after this and relies on the ground body still being
        // there.
        DestroyGameObjectHierarchy(*box->GetGameObject());
    }
}

TEST_F(Physics2DQueryTest, RaycastKeepsTheNearestHitsThatFitAndAnInfiniteCastGivesDistancesAsFractions)
{
    // The farthest box is made first, so results in creation order would fail the checks below.
    MakeBox("Far", 8.0f, 0.0f);
    BoxCollider2D* near = MakeBox("Near", 4.0f, 0.0f);
    BoxCollider2D* middle = MakeBox("Middle", 6.0f, 0.0f);
    RaycastHit2DRecord hits[2];
    // Room for no records gives 0, although three boxes lie on the ray.
    EXPECT_EQ(GetPhysics2DManager().Raycast(Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), kAllLayers, hits, 0, kInfinity,
                                            -kInfinity, kInfinity),
              0);
    // The near faces are at 3.5, 5.5 and 7.5. With room for two, Far must be the one dropped,
    // whatever order the library reports them in.
    ASSERT_EQ(GetPhysics2DManager().Raycast(Vector2f(0.0f, 0.0f), Vector2f(3.0f, 0.0f), kAllLayers, hits, 2, kInfinity,
                                            -kInfinity, kInfinity),
              2);
    EXPECT_EQ(hits[0].collider, near);
    EXPECT_EQ(hits[1].collider, middle);
    for (const RaycastHit2DRecord& hit : hits)
    {
        // A fraction of an infinite length would carry no information, so it holds the distance
        // instead.
        EXPECT_NEAR(hit.fraction, hit.distance, 1e-3f);
        // The ray starts at x = 0 and runs along x, so distance and hit position are the same
        // number.
        EXPECT_NEAR(hit.distance, hit.point.x, 1e-3f);
    }
    // A finite cast keeps fractions along it, and stops at its end.
    dynamic_array<RaycastHit2DRecord> all = RaycastAll(Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), 7.0f);
    // The cast ends at 7, short of Far's face at 7.5.
    ASSERT_EQ(all.size(), 2u);
    // Middle is met at 5.5, so its fraction is 5.5 / 7, about 0.786.
    EXPECT_NEAR(all[1].fraction, all[1].distance / 7.0f, 1e-5f);
}

TEST_F(Physics2DQueryTest, TriggersTakePartOnlyWhileTheSettingsSaySo)
{
    BoxCollider2D* zone = MakeBox("Zone", 0.0f, 0.0f, 0.0f, true);
    // The default settings let queries hit triggers, so each kind of query finds the zone first;
    // the empty results below then come from the setting alone.
    EXPECT_EQ(OverlapPointAll(Vector2f(0.0f, 0.0f)), std::vector<Collider2D*>{zone});
    EXPECT_EQ(RaycastAll(Vector2f(-5.0f, 0.0f), Vector2f(1.0f, 0.0f)).size(), 1u);
    EXPECT_EQ(Intersect(Vector3f(0.0f, 0.0f, -5.0f), Vector3f(0.0f, 0.0f, 1.0f)).size(), 1u);

    // Start-in-collider records stay on, so the ray that starts inside the zone is dropped for
    // being a trigger hit and nothing else.
    LoadQuerySettings(false, true);
    EXPECT_EQ(OverlapPointAll(Vector2f(0.0f, 0.0f)), std::vector<Collider2D*>{});
    EXPECT_EQ(GetPhysics2DManager().OverlapPoint(Vector2f(0.0f, 0.0f), kAllLayers, -kInfinity, kInfinity), nullptr);
    EXPECT_EQ(RaycastAll(Vector2f(-5.0f, 0.0f), Vector2f(1.0f, 0.0f)).size(), 0u);
    EXPECT_EQ(RaycastAll(Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f)).size(), 0u) << "starting inside";
    EXPECT_EQ(Intersect(Vector3f(0.0f, 0.0f, -5.0f), Vector3f(0.0f, 0.0f, 1.0f)).size(), 0u);
}

TEST_F(Physics2DQueryTest, LayerMasksAndDepthRangesFilterEveryQuery)
{
    BoxCollider2D* low = MakeBox("Low", 0.0f, 0.0f, -1.0f);
    BoxCollider2D* high = MakeBox("High", 0.0f, 0.0f, 7.0f);
    // The boxes share x and y, so only layer or depth can tell them apart.
    high->GetGameObject()->SetLayer(3);
    struct Case
    {
        const char* what;
        int32_t layerMask;
        float minimumDepth;
        float maximumDepth;
        // In the order OverlapPointAll must give, lowest depth first.
        std::vector<Collider2D*> expected;
    } cases[] = {
        {"everything, lowest depth first", kAllLayers, -kInfinity, kInfinity, {low, high}},
        {"layer 3 only", 1 << 3, -kInfinity, kInfinity, {high}},
        {"the default layers", ~(1 << 2) & ~(1 << 3), -kInfinity, kInfinity, {low}},
        {"depths 5 to -5, turned round", kAllLayers, 5.0f, -5.0f, {low}},
        {"depths 0 to 10", kAllLayers, 0.0f, 10.0f, {high}},
        {"exactly depth -1", kAllLayers, -1.0f, -1.0f, {low}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        dynamic_array<Collider2D*> colliders;
        // The point lies inside both boxes, which reach from -0.5 to 0.5 on each axis.
        GetPhysics2DManager().OverlapPointAll(Vector2f(0.2f, 0.2f), c.layerMask, colliders, c.minimumDepth, c.maximumDepth);
        EXPECT_EQ(std::vector<Collider2D*>(colliders.begin(), colliders.end()), c.expected);
        dynamic_array<RaycastHit2DRecord> hits =
            RaycastAll(Vector2f(-5.0f, 0.0f), Vector2f(1.0f, 0.0f), kInfinity, c.layerMask, c.minimumDepth, c.maximumDepth);
        // Only the count is compared, because the ray meets both boxes at the same x and neither
        // is nearer.
        EXPECT_EQ(hits.size(), c.expected.size());
    }
    // Swapped bounds are put in order, which is why the range 5 to -5 finds the box at depth -1.
    EXPECT_EQ(DepthRange2D::Normalized(5.0f, -5.0f).minimum, -5.0f);
    // An infinite bound becomes the largest finite float.
    EXPECT_EQ(DepthRange2D::Normalized(-kInfinity, kInfinity).maximum, std::numeric_limits<float>::max());
}

TEST_F(Physics2DQueryTest, OverlapPointAnswersTheColliderAtTheLowestDepth)
{
    MakeBox("Two", 0.0f, 0.0f, 2.0f);
    // Spans x from -0.2 to 0.8, so the point at 0.1 is in both boxes. It is made second, so the
    // answer cannot come from creation order.
    BoxCollider2D* minusOne = MakeBox("MinusOne", 0.3f, 0.0f, -1.0f);
    EXPECT_EQ(GetPhysics2DManager().OverlapPoint(Vector2f(0.1f, 0.0f), kAllLayers, -kInfinity, kInfinity), minusOne);
    EXPECT_EQ(GetPhysics2DManager().OverlapPoint(Vector2f(3.0f, 3.0f), kAllLayers, -kInfinity, kInfinity), nullptr);
    // Two pieces of one collider holding the point count once.
    ExtraFixture second(*minusOne, b2Vec2(0.2f, 0.0f));
    // The extra piece spans -0.3 to 0.7 and holds the point too: three fixtures contain it, but
    // they belong to two colliders.
    EXPECT_EQ(OverlapPointAll(Vector2f(0.1f, 0.0f)).size(), 2u);
}

TEST_F(Physics2DQueryTest, ACameraRayMeetsTheCollidersAtTheirDepthsNearestFirst)
{
    BoxCollider2D* one = MakeBox("One", 0.0f, 0.0f, 1.0f);
    BoxCollider2D* three = MakeBox("Three", 0.0f, 0.0f, 3.0f);
    // Straight along z, the ray's shadow is a point: the colliders it starts over.
    dynamic_array<RaycastHit2DRecord> hits = Intersect(Vector3f(0.0f, 0.0f, -10.0f), Vector3f(0.0f, 0.0f, 2.0f));
    // Both boxes lie over the single point the ray covers in the plane.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, one);
    EXPECT_EQ(hits[1].collider, three);
    // From z = -10 to depth 1 is 11 units, although the direction has length 2. The cast is
    // infinite, so the fraction of the second hit is its distance as well, 13.
    EXPECT_FLOAT_EQ(hits[0].distance, 11.0f);
    EXPECT_FLOAT_EQ(hits[1].fraction, 13.0f);

    hits = Intersect(Vector3f(0.0f, 0.0f, 10.0f), Vector3f(0.0f, 0.0f, -1.0f));
    ASSERT_EQ(hits.size(), 2u);
    // Seen from z = 10, depth 3 is 7 away and depth 1 is 9 away, so the order turns round.
    EXPECT_EQ(hits[0].collider, three);
    EXPECT_EQ(hits[1].collider, one);

    // Slanted, each collider is met where the ray crosses its plane; a finite distance makes
    // distance and fraction the part of it travelled.
    const float length = std::sqrt(0.05f * 0.05f + 1.0f);
    // The ray moves 0.05 in x for each unit of z, and its direction is slightly longer than 1,
    // which the expected distance has to include.
    hits = Intersect(Vector3f(-1.0f, 0.0f, -10.0f), Vector3f(0.05f, 0.0f, 1.0f), 20.0f);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, one);
    // Depth 1 is 11 units of z away: -1 + 11 * 0.05 = -0.45. Depth 3 is 13 away: -1 + 13 * 0.05 =
    // -0.35. Both are inside the boxes, which start at -0.5.
    EXPECT_NEAR(hits[0].point.x, -0.45f, 1e-4f);
    EXPECT_NEAR(hits[1].point.x, -0.35f, 1e-4f);
    // About 11.014 units out of 20, so roughly 0.551. With a finite distance the distance field
    // holds this part, not world units.
    EXPECT_NEAR(hits[0].distance, 11.0f * length / 20.0f, 1e-4f);
    EXPECT_EQ(hits[0].distance, hits[0].fraction);

    // The plane crossing must lie inside the collider: short of it, nothing.
    EXPECT_EQ(Intersect(Vector3f(-3.0f, 0.0f, -10.0f), Vector3f(0.05f, 0.0f, 1.0f)).size(), 0u);
    // Parallel to the plane, or not reaching any depth: nothing.
    EXPECT_EQ(Intersect(Vector3f(-5.0f, 0.0f, 1.0f), Vector3f(1.0f, 0.0f, 0.0f)).size(), 0u);
    // The ray ends at z = -5, before the nearest collider's plane at 1.
    EXPECT_EQ(Intersect(Vector3f(0.0f, 0.0f, -10.0f), Vector3f(0.0f, 0.0f, 1.0f), 5.0f).size(), 0u);
    // Away from the colliders.
    EXPECT_EQ(Intersect(Vector3f(0.0f, 0.0f, -10.0f), Vector3f(0.0f, 0.0f, -1.0f)).size(), 0u);
}

TEST_F(Physics2DQueryTest, RayIntersectionWithoutAllocationKeepsTheNearestThatFit)
{
    BoxCollider2D* one = MakeBox("One", 0.0f, 0.0f, 1.0f);
    BoxCollider2D* two = MakeBox("Two", 0.0f, 0.0f, 2.0f);
    MakeBox("Three", 0.0f, 0.0f, 3.0f);
    RaycastHit2DRecord hits[2] = {};
    Ray ray(Vector3f(0.0f, 0.0f, -10.0f), Vector3f(0.0f, 0.0f, 1.0f));
    // Three boxes lie under the ray and the array holds two, so the one at depth 3 is left out.
    ASSERT_EQ(GetPhysics2DManager().GetRayIntersectionNonAlloc(ray, kAllLayers, hits, 2, kInfinity), 2);
    EXPECT_EQ(hits[0].collider, one);
    EXPECT_EQ(hits[1].collider, two);
    // A capacity of 0 is accepted and gives no records.
    EXPECT_EQ(GetPhysics2DManager().GetRayIntersectionNonAlloc(ray, kAllLayers, hits, 0, kInfinity), 0);
}

TEST_F(Physics2DQueryTest, LinecastsAreSortedByFractionAndBadInputFindsNothing)
{
    BoxCollider2D* a = MakeBox("A", 1.0f, 0.0f);
    BoxCollider2D* b = MakeBox("B", 3.0f, 0.0f);
    dynamic_array<RaycastHit2DRecord> hits;
    // The line runs from right to left, so B is met before A although it was made later. The faces
    // at 3.5 and 1.5 are 1.5 and 3.5 along a line of 10, fractions 0.15 and 0.35.
    ASSERT_EQ(GetPhysics2DManager().Linecast(Vector2f(5.0f, 0.0f), Vector2f(-5.0f, 0.0f), kAllLayers, hits, -kInfinity,
                                             kInfinity),
              2);
    EXPECT_EQ(hits[0].collider, b);
    EXPECT_EQ(hits[1].collider, a);
    EXPECT_LT(hits[0].fraction, hits[1].fraction);

    // A cast of no length reports only the colliders it starts in, with no normal.
    hits = RaycastAll(Vector2f(1.0f, 0.0f), Vector2f(0.0f, 0.0f));
    // The start is A's centre. The distance defaults to infinity, but without a direction B cannot
    // be reached.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, a);
    // A start-inside normal is the reversed direction, and here there is none to reverse.
    EXPECT_EQ(hits[0].normal.x, 0.0f);
    EXPECT_EQ(hits[0].normal.y, 0.0f);
    // Values that are not numbers, or too large to cast, find nothing and harm nothing.
    EXPECT_EQ(RaycastAll(Vector2f(kNaN, 0.0f), Vector2f(1.0f, 0.0f)).size(), 0u);
    // One bad component is enough to reject the direction, even though the other is 1.
    EXPECT_EQ(RaycastAll(Vector2f(-5.0f, 0.0f), Vector2f(kNaN, 1.0f)).size(), 0u);
    // Unlike a bad origin or direction, a bad distance does not cancel the query: both boxes are
    // found.
    EXPECT_EQ(RaycastAll(Vector2f(-5.0f, 0.0f), Vector2f(1.0f, 0.0f), kNaN).size(), 2u)
        << "a distance that is not a number casts to infinity";
    // Each number is finite by itself, but the end of the cast, 4e38, is beyond the largest float,
    // about 3.4e38.
    EXPECT_EQ(RaycastAll(Vector2f(3e38f, 0.0f), Vector2f(1.0f, 0.0f), 1e38f).size(), 0u);
    EXPECT_EQ(RaycastAll(Vector2f(kInfinity, 0.0f), Vector2f(-1.0f, 0.0f)).size(), 0u);
    // The library's own tests would take such a point as inside every shape.
    EXPECT_EQ(OverlapPointAll(Vector2f(kNaN, kNaN)).size(), 0u);
    // The collider's own point test needs the same guard, since it can be called without going
    // through the manager's queries.
    EXPECT_FALSE(a->OverlapPoint(Vector2f(kNaN, 0.0f)));
    // The same call with a finite point inside the box succeeds, so the failure above is due to
    // the NaN.
    EXPECT_TRUE(a->OverlapPoint(Vector2f(1.0f, 0.0f)));
    EXPECT_EQ(Intersect(Vector3f(kNaN, 0.0f, -10.0f), Vector3f(0.0f, 0.0f, 1.0f)).size(), 0u);
    // A zero direction never leaves its starting depth, so no plane is crossed.
    EXPECT_EQ(Intersect(Vector3f(0.0f, 0.0f, -10.0f), Vector3f(0.0f, 0.0f, 0.0f)).size(), 0u);
}

TEST_F(Physics2DQueryTest, QueriesSeeCollidersOnRigidBodiesWhereTheBodiesAre)
{
    GameObject* crate = Make("Crate", {kClassRigidbody2D, kClassBoxCollider2D});
    // A kinematic body ignores gravity, so it moves only by the velocity set next.
    Get<Rigidbody2D>(crate)->SetIsKinematic(true);
    // Set on the library body directly: 50 units per second over one step of 0.02 seconds moves
    // the crate exactly 1 unit.
    Get<Rigidbody2D>(crate)->GetBody()->SetLinearVelocity(b2Vec2(50.0f, 0.0f));
    Step();
    // After the step the box spans x from 0.5 to 1.5. The origin, its old centre, must be empty,
    // which shows that the query follows the body and not the place where the collider was made.
    EXPECT_EQ(GetPhysics2DManager().OverlapPoint(Vector2f(0.0f, 0.0f), kAllLayers, -kInfinity, kInfinity), nullptr);
    EXPECT_EQ(GetPhysics2DManager().OverlapPoint(Vector2f(1.0f, 0.0f), kAllLayers, -kInfinity, kInfinity),
              Get<BoxCollider2D>(crate));
}

} // namespace query
