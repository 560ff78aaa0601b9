#include "Runtime/Physics2D/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Graphics/GameObjectBounds.h"
#include "Runtime/Physics2D/Physics2DUtility.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

CircleCollider2D::CircleCollider2D(MemoryLabel label, ObjectCreationMode mode)
    : Collider2D(label, mode), m_Radius(0.5f), m_Center(0.0f, 0.0f)
{
}

template <class TransferFunction>
void CircleCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Center, "m_Center", kVectorLikeFlag);
}
ORMEL_IMPLEMENT_TRANSFER(CircleCollider2D)

void CircleCollider2D::CheckStoredValues()
{
    m_Radius = ClampPhysics2DValue(m_Radius, kMinimumRadius, kMaximumRadius);
    if (!IsFinite2D(m_Center.x, m_Center.y))
        m_Center = Vector2f(0.0f, 0.0f);
}

void CircleCollider2D::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Center = Vector2f(0.0f, 0.0f);
}

void CircleCollider2D::ResetDefaults()
{
    Super::ResetDefaults();
    AABB bounds;
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && GetLocalBoundsForFitting(*gameObject, bounds))
    {
        m_Radius = ClampPhysics2DValue(std::max(bounds.m_Extent.x, bounds.m_Extent.y), kMinimumRadius, kMaximumRadius);
        m_Center = Vector2f(bounds.m_Center.x, bounds.m_Center.y);
    }
    else
    {
        m_Radius = 0.5f;
        m_Center = Vector2f(0.0f, 0.0f);
    }
}

void CircleCollider2D::Create(Rigidbody2D* excluded)
{
    if (!IsActiveForShapes())
        return;
    Matrix4x4f shapeMatrix;
    b2Body* body = FindBodyAndShapeMatrix(excluded, shapeMatrix);
    Vector2f centre = TransformPoint2D(shapeMatrix, m_Center);
    // A transform that scripts made not a number would put the circle nowhere; it gets no
    // fixture until a rebuild finds a finite place.
    if (!IsFinite2D(centre.x, centre.y))
    {
        SetShapeStatus(kNoValidShape);
        return;
    }
    Transform* transform = GetGameObject()->GetTransform();
    Vector3f scale = transform != nullptr ? transform->GetWorldScale() : Vector3f(1.0f, 1.0f, 1.0f);
    float radius = m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    b2CircleShape shape;
    shape.m_p.Set(centre.x, centre.y);
    shape.m_radius = ClampPhysics2DValue(radius, kMinimumRadius, kMaximumRadius);
    b2FixtureDef definition;
    definition.shape = &shape;
    CreateFixtures(definition, body, nullptr, 0);
}

ORMEL_IMPLEMENT_CLASS(CircleCollider2D, nullptr, nullptr, nullptr);
