#include "Runtime/Physics/Colliders.h"

#include <algorithm>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Graphics/GameObjectBounds.h"
#include "Runtime/Graphics/MeshFilter.h"

void Collider::ResetDefaults()
{
    Super::ResetDefaults();
    Ormel::GameObject* gameObject = GetGameObject();
    AABB bounds;
    if (gameObject != nullptr && GetLocalBoundsForFitting(*gameObject, bounds))
        FitToBounds(bounds);
}

SphereCollider::SphereCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Center(0, 0, 0), m_Radius(0.5f)
{
}

void SphereCollider::Reset()
{
    Super::Reset();
    m_Center = Vector3f(0, 0, 0);
    m_Radius = 0.5f;
}

void SphereCollider::FitToBounds(const AABB& bounds)
{
    m_Center = bounds.m_Center;
    m_Radius = std::max({bounds.m_Extent.x, bounds.m_Extent.y, bounds.m_Extent.z});
}

CapsuleCollider::CapsuleCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Center(0, 0, 0), m_Radius(0.5f), m_Height(1.0f), m_Direction(1)
{
}

void CapsuleCollider::Reset()
{
    Super::Reset();
    m_Center = Vector3f(0, 0, 0);
    m_Radius = 0.5f;
    m_Height = 1.0f;
    m_Direction = 1;
}

void CapsuleCollider::FitToBounds(const AABB& bounds)
{
    m_Center = bounds.m_Center;
    m_Radius = std::max(bounds.m_Extent.x, bounds.m_Extent.z);
    m_Height = bounds.m_Extent.y * 2.0f;
}

BoxCollider::BoxCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Center(0, 0, 0), m_Size(1, 1, 1)
{
}

void BoxCollider::Reset()
{
    Super::Reset();
    m_Center = Vector3f(0, 0, 0);
    m_Size = Vector3f(1, 1, 1);
}

void BoxCollider::FitToBounds(const AABB& bounds)
{
    m_Center = bounds.m_Center;
    m_Size = bounds.m_Extent * 2.0f;
}

void MeshCollider::Reset()
{
    Super::Reset();
    if (m_Mesh != 0)
        return;
    Ormel::GameObject* gameObject = GetGameObject();
    MeshFilter* filter = gameObject != nullptr ? gameObject->QueryComponent<MeshFilter>() : nullptr;
    if (filter != nullptr)
        m_Mesh = filter->GetSharedMesh();
}

ORMEL_IMPLEMENT_ABSTRACT_CLASS(Collider, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(SphereCollider, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(CapsuleCollider, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(BoxCollider, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(MeshCollider, nullptr, nullptr, nullptr);
