/*
 * Turns closed outline paths into convex polygon fixtures on a 2D body. Create fetches the paths
 * through GetPaths, finds the body and the matrix into its frame, has DecomposePaths cut the area
 * into pieces and hands the resulting shapes on together. The concrete collider supplies the paths
 * from a stored polygon, which is filled from a sprite, from bounds or as a regular polygon.
 * Changing that polygon leaves existing fixtures alone until Create runs again.
 */
#include "Runtime/Physics2D/PolygonCollider2D.h"

#include <cmath>
#include <vector>

#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Graphics/GameObjectBounds.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Physics2D/OutlineDecomposition2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Scene/GameObject.h"

PolygonColliderBase2D::PolygonColliderBase2D(MemoryLabel label, ObjectCreationMode mode) : Collider2D(label, mode)
{
}

bool PolygonColliderBase2D::DecomposePaths(std::vector<b2PolygonShape>& shapes, const Matrix4x4f& shapeMatrix)
{
    // Colliders are built on the main thread only: one decomposition's memory serves all.
    static OutlineDecomposition2D decomposition;
    const Polygon2D::Paths& paths = GetPaths();
    // These arrays point into the storage of the paths, so the paths must not change before
    // Decompose returns.
    std::vector<const Vector2f*> points(paths.size());
    std::vector<size_t> counts(paths.size());
    for (size_t i = 0; i < paths.size(); ++i)
    {
        points[i] = paths[i].data();
        counts[i] = paths[i].size();
    }
    // Cleared before the first return, so a failed decomposition leaves an empty list and not the
    // shapes of an earlier call.
    shapes.clear();
    if (!decomposition.Decompose(points.data(), counts.data(), paths.size(), shapeMatrix))
        return false;
    float radius = GetPhysics2DTuning().polygonRadius;
    shapes.reserve(decomposition.GetPieces().size());
    for (const ConvexPiece2D& piece : decomposition.GetPieces())
    {
        // Only a point set that passes the test reaches b2PolygonShape::Set, which aborts on
        // a degenerate one.
        if (piece.count < 3 || !IsValidPolygonShape2D(piece.points, piece.count))
        {
            SetShapeStatus(kSomeShapesDropped);
            continue;
        }
        b2Vec2 vertices[ConvexPiece2D::kMaximumVertices];
        for (int i = 0; i < piece.count; ++i)
            vertices[i].Set(piece.points[i].x, piece.points[i].y);
        shapes.emplace_back();
        shapes.back().Set(vertices, piece.count);
        // The library's shapes start with its own default radius, and Set leaves it alone, so the
        // tuned one is written into each shape.
        shapes.back().m_radius = radius;
    }
    // One refused piece does not fail the collider: of three pieces with one refused, two shapes
    // remain and the result is true.
    return !shapes.empty();
}

void PolygonColliderBase2D::Create(Rigidbody2D* excluded)
{
    if (!IsActiveForShapes())
        return;
    const Polygon2D::Paths& paths = GetPaths();
    if (paths.empty() || paths[0].size() < 3)
        return;
    Matrix4x4f shapeMatrix;
    b2Body* body = FindBodyAndShapeMatrix(excluded, shapeMatrix);
    std::vector<b2PolygonShape> shapes;
    if (!DecomposePaths(shapes, shapeMatrix))
    {
        SetShapeStatus(kNoValidShape);
        return;
    }
    // The addresses are taken once the vector is complete; adding a shape later could move the
    // elements and leave these pointers dangling.
    std::vector<const b2Shape*> list(shapes.size());
    for (size_t i = 0; i < shapes.size(); ++i)
        list[i] = &shapes[i];
    b2FixtureDef definition;
    CreateFixtures(definition, body, list.data(), (int)list.size());
}

PolygonCollider2D::PolygonCollider2D(MemoryLabel label, ObjectCreationMode mode) : PolygonColliderBase2D(label, mode)
{
}

template <class TransferFunction>
void PolygonCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Poly, "m_Poly");
}
ORMEL_IMPLEMENT_TRANSFER(PolygonCollider2D)

void PolygonCollider2D::Reset()
{
    Super::Reset();
    SetRegularPolygon(5, 1.0f, 1.0f, 0.0f, 0.0f);
}

void PolygonCollider2D::ResetDefaults()
{
    Super::ResetDefaults();
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr)
    {
        SpriteRenderer* renderer = static_cast<SpriteRenderer*>(gameObject->QueryComponentExactClass(kClassSpriteRenderer));
        Sprite* sprite = renderer != nullptr ? renderer->GetSprite() : nullptr;
        if (sprite != nullptr)
        {
            m_Poly.GenerateFromSprite(*sprite, Vector2f(0.0f, 0.0f), 200, 1, 0.25f);
            // A sprite that yields no path falls through to the bounds, so the collider is not
            // left without an outline.
            if (m_Poly.GetPathCount() > 0)
                return;
        }
        AABB bounds;
        if (GetLocalBoundsForFitting(*gameObject, bounds))
        {
            // The larger half extent serves both axes: extents of 2 and 0.5 give a radius of 2.
            // The negated test below also catches NaN, which becomes 1 like a zero size.
            float radius = std::max(bounds.m_Extent.x, bounds.m_Extent.y);
            if (!(radius > 0.0f))
                radius = 1.0f;
            SetRegularPolygon(5, radius, radius, bounds.m_Center.x, bounds.m_Center.y);
            return;
        }
    }
    SetRegularPolygon(5, 1.0f, 1.0f, 0.0f, 0.0f);
}

void PolygonCollider2D::SetRegularPolygon(int sides, float radiusX, float radiusY, float centreX, float centreY)
{
    dynamic_array<Vector2f> points(kMemTempAlloc);
    // Without sides the old polygon stays as it was. One or two sides are stored, but Create makes
    // no fixtures from such a path.
    if (sides <= 0)
        return;
    float step = 6.2831855f / (float)sides;
    float angle = 0.0f;
    // Sine gives x and cosine gives y, which puts angle 0 at the top. With 5 sides and radius 1
    // the step is 1.2566, so the second point is about (0.951, 0.309).
    for (int k = 0; k < sides; ++k, angle += step)
        points.push_back(Vector2f(std::sin(angle) * radiusX + centreX, std::cos(angle) * radiusY + centreY));
    m_Poly.SetPathCount(1);
    m_Poly.SetPath(0, points.data(), points.size());
}

ORMEL_IMPLEMENT_ABSTRACT_CLASS(PolygonColliderBase2D, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(PolygonCollider2D, nullptr, nullptr, nullptr);
