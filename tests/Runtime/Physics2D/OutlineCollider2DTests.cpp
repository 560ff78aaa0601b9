// The outline colliders: the edge collider's line of two-sided segments, and the polygon
// collider's decomposition of its paths into convex pieces (holes, skipped and refused paths,
// dropped pieces), with the guards that keep bad points from the library.

#include <cmath>
#include <limits>

#include <box2d/b2_edge_shape.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/OutlineDecomposition2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/Physics2D/Physics2DStoredForms.h"
#include "tests/Runtime/Physics2D/Physics2DTestSupport.h"

namespace outline_collider2_d
{
using Ormel::GameObject;

namespace
{
typedef std::vector<std::vector<Vector2f>> Paths;

float PolygonArea(const std::vector<b2Vec2>& vertices)
{
    float area = 0.0f;
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        const b2Vec2& a = vertices[i];
        const b2Vec2& b = vertices[(i + 1) % vertices.size()];
        area += a.x * b.y - a.y * b.x;
    }
    return 0.5f * area;
}

float TotalArea(Collider2D* collider)
{
    float area = 0.0f;
    for (int i = 0; i < collider->GetFixtureCount(); ++i)
        area += PolygonArea(PolygonVertices(collider->GetFixture(i)));
    return area;
}

std::vector<Vector2f> Circle(int points, float radius)
{
    std::vector<Vector2f> circle;
    for (int i = 0; i < points; ++i)
    {
        float angle = 6.2831855f * (float)i / (float)points;
        circle.push_back(Vector2f(std::cos(angle) * radius, std::sin(angle) * radius));
    }
    return circle;
}

std::vector<Vector2f> Square(float centreX, float half)
{
    return {Vector2f(centreX - half, -half), Vector2f(centreX + half, -half), Vector2f(centreX + half, half),
            Vector2f(centreX - half, half)};
}
} // namespace

class OutlineCollider2DTest : public Physics2DTest
{
protected:
    PolygonCollider2D* LoadPolygon(const char* name, const Paths& paths)
    {
        GameObject* gameObject = Make(name);
        return static_cast<PolygonCollider2D*>(
            Load(gameObject, kClassPolygonCollider2D, StoredPolygonCollider2D(gameObject->GetInstanceID(), paths)));
    }
    EdgeCollider2D* LoadEdge(const char* name, const std::vector<Vector2f>& points)
    {
        GameObject* gameObject = Make(name);
        return static_cast<EdgeCollider2D*>(
            Load(gameObject, kClassEdgeCollider2D, StoredEdgeCollider2D(gameObject->GetInstanceID(), points)));
    }
};

TEST_F(OutlineCollider2DTest, AnEdgeWeldsClosePointsAndNeedsTwoDistinctOnes)
{
    EdgeCollider2D* edge = LoadEdge("Edge", {Vector2f(0.0f, 0.0f), Vector2f(0.001f, 0.0f), Vector2f(1.0f, 0.0f)});
    ASSERT_EQ(edge->GetFixtureCount(), 1);
    const b2Shape* shape = edge->GetFixture(0)->GetShape();
    ASSERT_EQ(shape->GetType(), b2Shape::e_edge);
    const b2EdgeShape* segment = static_cast<const b2EdgeShape*>(shape);
    EXPECT_TRUE(segment->m_oneSided == false);
    EXPECT_FLOAT_EQ(segment->m_vertex1.x, 0.0f);
    EXPECT_FLOAT_EQ(segment->m_vertex2.x, 1.0f);
    EXPECT_EQ(edge->GetShapeStatus(), kShapesMade);

    // A line of 4 points: a fixture per segment.
    const Vector2f zigzag[] = {Vector2f(0.0f, 0.0f), Vector2f(1.0f, 1.0f), Vector2f(2.0f, 0.0f), Vector2f(3.0f, 1.0f)};
    EXPECT_TRUE(edge->SetPoints(zigzag, 4));
    EXPECT_EQ(edge->GetFixtureCount(), 3);

    // Fewer than 2 points are refused by the setter and change nothing.
    EXPECT_FALSE(edge->SetPoints(zigzag, 1));
    EXPECT_EQ(edge->GetPoints().size(), 4u);
    EXPECT_EQ(edge->GetFixtureCount(), 3);

    // Two coinciding points, or a single point read from a file: no fixture, status 1.
    const Vector2f same[] = {Vector2f(2.0f, 2.0f), Vector2f(2.0f, 2.0f)};
    EXPECT_TRUE(edge->SetPoints(same, 2));
    EXPECT_EQ(edge->GetFixtureCount(), 0);
    EXPECT_EQ(edge->GetShapeStatus(), kNoValidShape);
    EdgeCollider2D* single = LoadEdge("Single", {Vector2f(1.0f, 1.0f)});
    EXPECT_EQ(single->GetFixtureCount(), 0);
    EXPECT_EQ(single->GetShapeStatus(), kNoValidShape);
    // A point that is not a number makes no line at all.
    EdgeCollider2D* broken = LoadEdge("Broken", {Vector2f(0.0f, 0.0f), Vector2f(kNaN, 0.0f), Vector2f(1.0f, 0.0f)});
    EXPECT_EQ(broken->GetFixtureCount(), 0);
    EXPECT_EQ(broken->GetShapeStatus(), kNoValidShape);

    // Reset gives the unit line.
    edge->Reset();
    ASSERT_EQ(edge->GetPoints().size(), 2u);
    EXPECT_FLOAT_EQ(edge->GetPoints()[0].x, -0.5f);
    EXPECT_FLOAT_EQ(edge->GetPoints()[1].x, 0.5f);
}

TEST_F(OutlineCollider2DTest, AFallingBallMeetsAnEdgeFromEitherSide)
{
    LoadEdge("Floor", {Vector2f(-5.0f, 0.0f), Vector2f(5.0f, 0.0f)});
    struct Case
    {
        const char* name;
        float startY;
        float velocityY;
    } cases[] = {{"FromAbove", 2.0f, -10.0f}, {"FromBelow", -2.0f, 10.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject* ball = Make(c.name, {kClassRigidbody2D, kClassCircleCollider2D});
        Rigidbody2D* body = Get<Rigidbody2D>(ball);
        body->SetGravityScale(0.0f);
        body->GetBody()->SetTransform(b2Vec2(0.0f, c.startY), 0.0f);
        body->GetBody()->SetLinearVelocity(b2Vec2(0.0f, c.velocityY));
        Step(60);
        float y = body->GetBody()->GetPosition().y;
        // The ball of radius 0.5 rests against its own side of the line.
        if (c.startY > 0.0f)
            EXPECT_GT(y, 0.4f);
        else
            EXPECT_LT(y, -0.4f);
    }
}

TEST_F(OutlineCollider2DTest, PathsDecomposeIntoConvexPiecesOnOneBody)
{
    // Reset: a pentagon starting at the top and running clockwise, one convex piece.
    GameObject* pentagonObject = Make("Pentagon", {kClassRigidbody2D, kClassPolygonCollider2D});
    PolygonCollider2D* pentagon = Get<PolygonCollider2D>(pentagonObject);
    const Polygon2D::Path& path = pentagon->GetPaths()[0];
    ASSERT_EQ(path.size(), 5u);
    EXPECT_NEAR(path[0].x, 0.0f, 1e-6f);
    EXPECT_NEAR(path[0].y, 1.0f, 1e-6f);
    EXPECT_GT(path[1].x, 0.0f) << "clockwise: the second point lies to the right of the top";
    EXPECT_LT(path[1].y, path[0].y);
    ASSERT_EQ(pentagon->GetFixtureCount(), 1);
    EXPECT_EQ(PolygonVertices(pentagon->GetFixture(0)).size(), 5u);
    EXPECT_EQ(pentagon->GetFixture(0)->GetBody(), Get<Rigidbody2D>(pentagonObject)->GetBody());

    // An L: several pieces on the same body covering its area of 3.
    PolygonCollider2D* l = LoadPolygon("L", {{Vector2f(0, 0), Vector2f(2, 0), Vector2f(2, 1), Vector2f(1, 1), Vector2f(1, 2),
                                              Vector2f(0, 2)}});
    EXPECT_GE(l->GetFixtureCount(), 2);
    for (int i = 1; i < l->GetFixtureCount(); ++i)
        EXPECT_EQ(l->GetFixture(i)->GetBody(), l->GetFixture(0)->GetBody());
    EXPECT_NEAR(TotalArea(l), 3.0f, 1e-4f);
    EXPECT_EQ(l->GetShapeStatus(), kShapesMade);

    // A circle of 20 points: pieces of at most 8 vertices covering the whole disc.
    std::vector<Vector2f> circle = Circle(20, 2.0f);
    PolygonCollider2D* disc = LoadPolygon("Disc", {circle});
    EXPECT_GE(disc->GetFixtureCount(), 3);
    for (int i = 0; i < disc->GetFixtureCount(); ++i)
        EXPECT_LE(PolygonVertices(disc->GetFixture(i)).size(), 8u);
    float circleArea = 0.5f * 20.0f * 4.0f * std::sin(6.2831855f / 20.0f);
    EXPECT_NEAR(TotalArea(disc), circleArea, 1e-3f);

    // A path inside another cuts a hole.
    PolygonCollider2D* frame = LoadPolygon("Frame", {Square(0.0f, 2.0f), Square(0.0f, 1.0f)});
    EXPECT_NEAR(TotalArea(frame), 12.0f, 1e-3f);
    EXPECT_FALSE(frame->OverlapPoint(Vector2f(0.0f, 0.0f)));
    EXPECT_TRUE(frame->OverlapPoint(Vector2f(1.5f, 0.0f)));
}

TEST_F(OutlineCollider2DTest, ShortFarAndBrokenPathsAndRefusedPieces)
{
    // A first path of 2 points builds nothing and keeps the status; after a valid path one
    // is skipped.
    PolygonCollider2D* shortFirst = LoadPolygon("ShortFirst", {{Vector2f(0, 0), Vector2f(1, 0)}, Square(0.0f, 1.0f)});
    EXPECT_EQ(shortFirst->GetFixtureCount(), 0);
    EXPECT_EQ(shortFirst->GetShapeStatus(), kShapesMade);
    PolygonCollider2D* shortSecond = LoadPolygon("ShortSecond", {Square(0.0f, 1.0f), {Vector2f(5, 0), Vector2f(6, 0)}});
    EXPECT_EQ(shortSecond->GetFixtureCount(), 1);
    EXPECT_NEAR(TotalArea(shortSecond), 4.0f, 1e-4f);

    // A path with a point that is not a number, or one too far out, is an empty contour.
    std::vector<Vector2f> withNaN = Square(5.0f, 1.0f);
    withNaN[2].y = kNaN;
    std::vector<Vector2f> far = Square(5.0f, 1.0f);
    far[1].x = 2000000.0f;
    for (const std::vector<Vector2f>& bad : {withNaN, far})
    {
        PolygonCollider2D* alone = LoadPolygon("Alone", {bad});
        EXPECT_EQ(alone->GetFixtureCount(), 0);
        EXPECT_EQ(alone->GetShapeStatus(), kNoValidShape);
        PolygonCollider2D* beside = LoadPolygon("Beside", {Square(0.0f, 1.0f), bad});
        EXPECT_EQ(beside->GetFixtureCount(), 1);
        EXPECT_NEAR(TotalArea(beside), 4.0f, 1e-4f);
    }

    // Scaled to nothing along x: no piece survives.
    GameObject* flat = Make("Flat");
    T(flat)->SetLocalScale(Vector3f(0.0f, 1.0f, 1.0f));
    CreateAndAddComponent(*flat, kClassPolygonCollider2D, nullptr);
    EXPECT_EQ(Get<PolygonCollider2D>(flat)->GetFixtureCount(), 0);
    EXPECT_EQ(Get<PolygonCollider2D>(flat)->GetShapeStatus(), kNoValidShape);

    // A sliver too small for the library beside a square: dropped with status 2.
    PolygonCollider2D* sliver =
        LoadPolygon("Sliver", {Square(0.0f, 1.0f), {Vector2f(5.0f, 0.0f), Vector2f(5.04f, 0.0f), Vector2f(5.0f, 0.04f)}});
    EXPECT_EQ(sliver->GetFixtureCount(), 1);
    EXPECT_EQ(sliver->GetShapeStatus(), kSomeShapesDropped);
    EXPECT_NEAR(TotalArea(sliver), 4.0f, 1e-4f);
}

TEST_F(OutlineCollider2DTest, ResetDefaultsFitWhatTheGameObjectShows)
{
    // A sprite of 2 by 1 units whose pivot is its left middle: bounds centred at (1, 0).
    Sprite* sprite = static_cast<Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault));
    sprite->Initialize(Rectf(0, 0, 200, 100), Vector2f(0.0f, 0.5f), 100.0f);
    GameObject* shown = Make("Shown", {kClassSpriteRenderer, kClassEdgeCollider2D, kClassPolygonCollider2D});
    Get<SpriteRenderer>(shown)->SetSprite(sprite->GetInstanceID());

    // The edge runs across the bounds at their middle height, and is built.
    EdgeCollider2D* edge = Get<EdgeCollider2D>(shown);
    edge->ResetDefaults();
    ASSERT_EQ(edge->GetPoints().size(), 2u);
    EXPECT_FLOAT_EQ(edge->GetPoints()[0].x, 0.0f);
    EXPECT_FLOAT_EQ(edge->GetPoints()[1].x, 2.0f);
    EXPECT_FLOAT_EQ(edge->GetPoints()[1].y, 0.0f);
    ASSERT_EQ(edge->GetFixtureCount(), 1);
    EXPECT_FLOAT_EQ(static_cast<const b2EdgeShape*>(edge->GetFixture(0)->GetShape())->m_vertex2.x, 2.0f);

    // The sprite has no texture to trace: a pentagon over the bounds, of the larger extent.
    PolygonCollider2D* polygon = Get<PolygonCollider2D>(shown);
    polygon->ResetDefaults();
    const Polygon2D::Path& path = polygon->GetPaths()[0];
    ASSERT_EQ(path.size(), 5u);
    EXPECT_NEAR(path[0].x, 1.0f, 1e-6f);
    EXPECT_NEAR(path[0].y, 1.0f, 1e-6f);
    DestroyObjectHighLevel(sprite);
}

TEST_F(OutlineCollider2DTest, ResetOnASpriteWithReadablePixelsTracesItsOpaqueArea)
{
    // A 32 x 32 texture, opaque in its middle 16 x 16, at 16 pixels a unit: one unit square
    // around the pivot, grown by the outline's pixel of extrude and its outward push.
    Texture2D* texture = CreateTexture2DObject(kMemTexture);
    ASSERT_TRUE(texture->InitTexture(32, 32, kTexFormatRGBA32, 0, 1));
    uint8_t* pixels = texture->GetRawImageData();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            pixels[(y * 32 + x) * 4 + 3] = (x >= 8 && x < 24 && y >= 8 && y < 24) ? 255 : 0;
    Sprite* sprite = static_cast<Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault));
    sprite->Initialize(Rectf(0, 0, 32, 32), Vector2f(0.5f, 0.5f), 16.0f);
    sprite->GetTexture() = texture;
    GameObject* shown = Make("Shown", {kClassSpriteRenderer, kClassPolygonCollider2D});
    Get<SpriteRenderer>(shown)->SetSprite(sprite->GetInstanceID());

    PolygonCollider2D* polygon = Get<PolygonCollider2D>(shown);
    polygon->ResetDefaults();
    ASSERT_EQ(polygon->GetPaths().size(), 1u);
    for (const Vector2f& point : polygon->GetPaths()[0])
    {
        EXPECT_LE(std::fabs(point.x), (8.0f + 1.0f + 1.5f) / 16.0f);
        EXPECT_GE(std::max(std::fabs(point.x), std::fabs(point.y)), 8.0f / 16.0f);
    }
    // Reset leaves the fixtures alone; built again, they cover the traced octagon.
    polygon->Recreate(false, nullptr);
    EXPECT_GE(polygon->GetFixtureCount(), 1);
    EXPECT_GT(TotalArea(polygon), 1.0f);
    EXPECT_LT(TotalArea(polygon), 1.7f);
    DestroyObjectHighLevel(sprite);
    DestroyObjectHighLevel(texture);
}

TEST_F(OutlineCollider2DTest, APolygonsPathsAreSetWithinTheirCount)
{
    Polygon2D polygon;
    ASSERT_EQ(polygon.GetPathCount(), 1u);
    EXPECT_FLOAT_EQ(polygon.GetPath(0)[0].x, -1.0f);
    EXPECT_FLOAT_EQ(polygon.GetPath(0)[1].y, 1.0f);
    const Vector2f line[] = {Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f)};
    ConsoleCapture console;
    polygon.SetPath(1, line, 2);
    polygon.SetPath(-1, line, 2);
    EXPECT_EQ(polygon.GetPathCount(), 1u);
    EXPECT_EQ(polygon.GetPath(0).size(), 4u);
    EXPECT_TRUE(console.Contains("Failed setting path. Index is out of bounds."));
    polygon.SetPathCount(0);
    polygon.SetPath(0, line, 2);
    ASSERT_EQ(polygon.GetPathCount(), 1u);
    EXPECT_EQ(polygon.GetPath(0).size(), 2u);
}

TEST(OutlineDecomposition2D, PointBuffersAreSizedWithoutOverflow)
{
    EXPECT_EQ(OutlinePathBufferSize(0), 15u);
    EXPECT_EQ(OutlinePathBufferSize(100), 815u);
    EXPECT_EQ(OutlinePathBufferSize(kMaximumOutlinePathPoints), kMaximumOutlinePathPoints * 8 + 15);
    EXPECT_EQ(OutlinePathBufferSize(kMaximumOutlinePathPoints + 1), 0u);
    EXPECT_EQ(OutlinePathBufferSize(SIZE_MAX / 8 + 1), 0u);
    EXPECT_EQ(OutlinePathBufferSize(SIZE_MAX), 0u);
}

} // namespace outline_collider2_d
