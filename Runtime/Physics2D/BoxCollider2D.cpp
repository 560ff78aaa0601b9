#include "Runtime/Physics2D/BoxCollider2D.h"

#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Graphics/GameObjectBounds.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DUtility.h"
#include "Runtime/Scene/GameObject.h"

namespace
{
float AtLeastMinimumSize(float value)
{
    return value > BoxCollider2D::kMinimumSize ? value : BoxCollider2D::kMinimumSize;
}
}

BoxCollider2D::BoxCollider2D(MemoryLabel label, ObjectCreationMode mode)
    : Collider2D(label, mode), m_Size(0.0f, 0.0f), m_Center(0.0f, 0.0f)
{
}

template <class TransferFunction>
void BoxCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Size, "m_Size", kVectorLikeFlag);
    transfer.Transfer(m_Center, "m_Center", kVectorLikeFlag);
}
ORMEL_IMPLEMENT_TRANSFER(BoxCollider2D)

void BoxCollider2D::CheckStoredValues()
{
    if (!IsFinite2D(m_Size.x, m_Size.y))
        m_Size = Vector2f(1.0f, 1.0f);
    else
        m_Size = Vector2f(AtLeastMinimumSize(m_Size.x), AtLeastMinimumSize(m_Size.y));
    if (!IsFinite2D(m_Center.x, m_Center.y))
        m_Center = Vector2f(0.0f, 0.0f);
}

void BoxCollider2D::Reset()
{
    Super::Reset();
    m_Size = Vector2f(1.0f, 1.0f);
    m_Center = Vector2f(0.0f, 0.0f);
}

void BoxCollider2D::ResetDefaults()
{
    Super::ResetDefaults();
    AABB bounds;
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && GetLocalBoundsForFitting(*gameObject, bounds))
    {
        m_Size = Vector2f(2.0f * bounds.m_Extent.x, 2.0f * bounds.m_Extent.y);
        m_Center = Vector2f(bounds.m_Center.x, bounds.m_Center.y);
    }
    else
    {
        m_Size = Vector2f(1.0f, 1.0f);
        m_Center = Vector2f(0.0f, 0.0f);
    }
}

void BoxCollider2D::SetSize(const Vector2f& size)
{
    if (size.x == m_Size.x && size.y == m_Size.y)
        return;
    m_Size = Vector2f(AtLeastMinimumSize(size.x), AtLeastMinimumSize(size.y));
    Recreate(true, nullptr);
}

void BoxCollider2D::SetCenter(const Vector2f& center)
{
    if (center.x == m_Center.x && center.y == m_Center.y)
        return;
    m_Center = center;
    Recreate(true, nullptr);
}

void BoxCollider2D::Create(Rigidbody2D* excluded)
{
    if (!IsActiveForShapes())
        return;
    Matrix4x4f shapeMatrix;
    b2Body* body = FindBodyAndShapeMatrix(excluded, shapeMatrix);
    float halfX = m_Size.x * 0.5f, halfY = m_Size.y * 0.5f;
    const Vector2f corners[4] = {
        TransformPoint2D(shapeMatrix, Vector2f(m_Center.x - halfX, m_Center.y - halfY)),
        TransformPoint2D(shapeMatrix, Vector2f(m_Center.x + halfX, m_Center.y - halfY)),
        TransformPoint2D(shapeMatrix, Vector2f(m_Center.x + halfX, m_Center.y + halfY)),
        TransformPoint2D(shapeMatrix, Vector2f(m_Center.x - halfX, m_Center.y + halfY)),
    };
    if (!IsValidPolygonShape2D(corners, 4))
    {
        SetShapeStatus(kNoValidShape);
        return;
    }
    b2Vec2 vertices[4];
    for (int i = 0; i < 4; ++i)
        vertices[i].Set(corners[i].x, corners[i].y);
    b2PolygonShape shape;
    shape.Set(vertices, 4);
    shape.m_radius = GetPhysics2DTuning().polygonRadius;
    b2FixtureDef definition;
    definition.shape = &shape;
    CreateFixtures(definition, body, nullptr, 0);
}

ORMEL_IMPLEMENT_CLASS(BoxCollider2D, nullptr, nullptr, nullptr);
