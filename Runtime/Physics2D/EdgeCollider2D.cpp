/*
 * Turns a stored list of points into a chain of two-sided line segments, one fixture per segment.
 * Create carries the points into the frame of the body that will hold them, welds those lying too
 * close together and passes the segments to CreateFixtures. SetPoints replaces the list and goes
 * through Recreate, so the fixtures follow the stored points.
 */
#include "Runtime/Physics2D/EdgeCollider2D.h"

#include <vector>

#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Graphics/GameObjectBounds.h"
#include "Runtime/Physics2D/OutlineDecomposition2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DUtility.h"
#include "Runtime/Scene/GameObject.h"

namespace
{
// Points closer than this (squared) to the last kept point are dropped from the line.
const float kEdgeWeldDistanceSquared = 5.0249997e-5f;
}

// The output needs room for count points. Each point is compared with the last kept one, not with
// its predecessor: for x at 0, 0.005 and 0.01 the second is dropped (2.5e-5 squared) and the third
// kept (1e-4). One non-finite point rejects the whole line by returning 0.
size_t WeldEdgePoints2D(const Vector2f* points, size_t count, const Matrix4x4f& matrix, Vector2f* output)
{
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i)
    {
        Vector2f carried = TransformPoint2D(matrix, points[i]);
        if (!IsFinite2D(carried.x, carried.y))
            return 0;
        if (kept > 0)
        {
            float dx = carried.x - output[kept - 1].x, dy = carried.y - output[kept - 1].y;
            if (!(dx * dx + dy * dy > kEdgeWeldDistanceSquared))
                continue;
        }
        output[kept++] = carried;
    }
    return kept;
}

EdgeCollider2D::EdgeCollider2D(MemoryLabel label, ObjectCreationMode mode) : Collider2D(label, mode), m_Points(kMemDynamicArray)
{
}

template <class TransferFunction>
void EdgeCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Points, "m_Points");
}
ORMEL_IMPLEMENT_TRANSFER(EdgeCollider2D)

void EdgeCollider2D::Reset()
{
    Super::Reset();
    m_Points = {Vector2f(-0.5f, 0.0f), Vector2f(0.5f, 0.0f)};
}

void EdgeCollider2D::ResetDefaults()
{
    Super::ResetDefaults();
    AABB bounds;
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !GetLocalBoundsForFitting(*gameObject, bounds))
        return;
    if (bounds.m_Extent.x < 5.0249997e-5f)
    {
        m_Points = {Vector2f(-0.5f, 0.0f), Vector2f(0.5f, 0.0f)};
        return;
    }
    // A level line through the middle of the bounds: centre (1, 2) with a half width of 3 gives
    // (-2, 2) to (4, 2).
    const Vector2f points[2] = {Vector2f(bounds.m_Center.x - bounds.m_Extent.x, bounds.m_Center.y),
                                Vector2f(bounds.m_Center.x + bounds.m_Extent.x, bounds.m_Center.y)};
    SetPoints(points, 2);
}

bool EdgeCollider2D::SetPoints(const Vector2f* points, size_t count)
{
    // Too few points leave the old line and its fixtures untouched.
    if (count < 2)
        return false;
    m_Points.assign(points, points + count);
    Recreate(true, nullptr);
    return true;
}

void EdgeCollider2D::Create(Rigidbody2D* excluded)
{
    if (!IsActiveForShapes())
        return;
    if (m_Points.size() < 2)
    {
        SetShapeStatus(kNoValidShape);
        return;
    }
    Matrix4x4f shapeMatrix;
    b2Body* body = FindBodyAndShapeMatrix(excluded, shapeMatrix);

    // Welding comes after the matrix, so distances are judged at the scaled size: a line of
    // distinct points can still shrink to fewer than two.
    std::vector<Vector2f> kept(m_Points.size());
    size_t keptCount = WeldEdgePoints2D(m_Points.data(), m_Points.size(), shapeMatrix, kept.data());
    if (keptCount < 2)
    {
        SetShapeStatus(kNoValidShape);
        return;
    }

    float radius = GetPhysics2DTuning().polygonRadius;
    // Sized once up front, because shapes holds pointers into this vector and growing it would
    // leave them dangling. Four kept points make three segments.
    std::vector<b2EdgeShape> segments(keptCount - 1);
    std::vector<const b2Shape*> shapes(keptCount - 1);
    for (size_t i = 0; i + 1 < keptCount; ++i)
    {
        segments[i].SetTwoSided(b2Vec2(kept[i].x, kept[i].y), b2Vec2(kept[i + 1].x, kept[i + 1].y));
        segments[i].m_radius = radius;
        shapes[i] = &segments[i];
    }
    b2FixtureDef definition;
    CreateFixtures(definition, body, shapes.data(), (int)shapes.size());
}

ORMEL_IMPLEMENT_CLASS(EdgeCollider2D, nullptr, nullptr, nullptr);
