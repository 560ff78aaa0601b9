#include "Runtime/Physics/Colliders.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicsComponentSupport.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "platform/physics_kit/PhysicsKit.h"

namespace
{
// The self-raised re-pose of a centre setter: the shape follows at once and its body's mass
// too, whether the value changed or not.
void RePose(Collider& collider)
{
    if (collider.GetShape() != nullptr)
        collider.TransformChanged(kPositionChanged | kRotationChanged | Collider::kSelfRaisedChange);
}
} // namespace

// ---- SphereCollider ---------------------------------------------------------------------------------
SphereCollider::SphereCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Radius(0.5f), m_Center(0, 0, 0)
{
}

template <class TransferFunction>
void SphereCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Radius, "m_Radius", kHiddenSettingMetaFlags);
    transfer.Transfer(m_Center, "m_Center", kVectorLikeFlag);
}
ORMEL_IMPLEMENT_TRANSFER(SphereCollider)

void SphereCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Center = Vector3f(0, 0, 0);
}

void SphereCollider::FitToBounds(const AABB* bounds)
{
    if (bounds == nullptr)
    {
        SetRadius(0.5f);
        SetCenter(Vector3f(0, 0, 0));
        return;
    }
    SetRadius(std::max({bounds->m_Extent.x, bounds->m_Extent.y, bounds->m_Extent.z}));
    SetCenter(bounds->m_Center);
}

void SphereCollider::AfterLoad(AfterLoadMode mode)
{
    if (GetShape() != nullptr)
    {
        SetRadius(m_Radius);
        SetCenter(m_Center);
    }
    Super::AfterLoad(mode);
}

float SphereCollider::GetKitRadius() const
{
    Vector3f scale = GetWorldScale();
    float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return FloorColliderLength(std::fabs(m_Radius * largest));
}

void SphereCollider::SetRadius(float radius)
{
    if (!AcceptDimensions(radius))
        return;
    m_Radius = radius;
    if (GetShape() == nullptr)
        return;
    GetShape()->SetRadius(GetKitRadius());
    UpdateBodyMassDistribution();
    UpdateCCDSkeleton();
}

void SphereCollider::SetCenter(const Vector3f& center)
{
    if (!AcceptCenter(center))
        return;
    m_Center = center;
    RePose(*this);
}

void SphereCollider::Create(Rigidbody* ignore)
{
    Cleanup();
    physkit::SphereShapeDesc desc;
    desc.radius = GetKitRadius();
    FinalizeCreate(desc, true, ignore);
}

void SphereCollider::ScaleChanged()
{
    if (GetShape() == nullptr)
        return;
    GetShape()->SetRadius(GetKitRadius());
    UpdateCCDSkeleton();
}

bool SphereCollider::GetRelativePose(Transform& colliderTransform, Transform& bodyTransform, physkit::Pose& pose)
{
    return GetRelativePoseWithOffset(colliderTransform, bodyTransform, m_Center, pose);
}

void SphereCollider::TransformChanged(int32_t mask)
{
    Collider::TransformChanged(mask);
    FollowTransform(mask);
}

void SphereCollider::SetGlobalPoseFromTransform()
{
    SetGlobalPoseWithOffset(m_Center);
}

AABB SphereCollider::GetBounds()
{
    Transform* transform = TransformOf(*this);
    if (GetShape() == nullptr || transform == nullptr)
        return Collider::GetBounds();
    float radius = GetShape()->GetRadius();
    return AABB(transform->TransformPoint(m_Center), Vector3f(radius, radius, radius));
}

physkit::CCDSkeleton* SphereCollider::CreateCCDSkeleton(float scale)
{
    float r = scale * GetKitRadius();
    const float vertices[] = {0, -r, 0, -r, 0, 0, 0, 0, -r, r, 0, 0, 0, 0, r, 0, r, 0};
    const uint32_t triangles[] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 5, 2, 1, 5, 3, 2, 5, 4, 3, 5, 1, 4};
    return MakeSkeleton(vertices, 6, triangles, 8);
}

// ---- CapsuleCollider --------------------------------------------------------------------------------
CapsuleCollider::CapsuleCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Radius(0.5f), m_Height(1.0f), m_Direction(1), m_Center(0, 0, 0)
{
}

template <class TransferFunction>
void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius", kHiddenSettingMetaFlags);
    transfer.Transfer(m_Height, "m_Height", kHiddenSettingMetaFlags);
    transfer.Transfer(m_Direction, "m_Direction");
    transfer.Transfer(m_Center, "m_Center", kVectorLikeFlag);
}
ORMEL_IMPLEMENT_TRANSFER(CapsuleCollider)

void CapsuleCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Height = 1.0f;
    m_Direction = 1;
    m_Center = Vector3f(0, 0, 0);
}

void CapsuleCollider::FitToBounds(const AABB* bounds)
{
    if (bounds == nullptr)
    {
        SetRadius(0.5f);
        SetHeight(1.0f);
        SetCenter(Vector3f(0, 0, 0));
        return;
    }
    SetRadius(std::max(bounds->m_Extent.x, bounds->m_Extent.z));
    SetHeight(bounds->m_Extent.y * 2.0f);
    SetCenter(bounds->m_Center);
}

void CapsuleCollider::AfterLoad(AfterLoadMode mode)
{
    if (GetShape() != nullptr)
    {
        SetRadius(m_Radius);
        SetHeight(m_Height);
        SetCenter(m_Center);
        // The stored direction may be new: the shape turns to it.
        TransformChanged(kSelfRaisedChange);
    }
    Super::AfterLoad(mode);
}

Quaternionf CapsuleCollider::AxisRotation(int32_t direction)
{
    switch (direction)
    {
    case 0:
        return Quaternionf(0.0f, 0.0f, 0.70710677f, 0.70710677f);
    case 2:
        return Quaternionf(0.70710677f, 0.0f, 0.0f, 0.70710677f);
    default:
        return Quaternionf(1.0f, 0.0f, 0.0f, -4.371139e-08f);
    }
}

float CapsuleCollider::GetKitRadius() const
{
    return KitCapsuleRadius(m_Radius, GetWorldScale());
}

float CapsuleCollider::GetKitHeight() const
{
    return KitCapsuleHeight(m_Radius, m_Height, GetWorldScale());
}

void CapsuleCollider::ApplyKitDimensions()
{
    GetShape()->SetRadius(GetKitRadius());
    GetShape()->SetHeight(GetKitHeight());
}

void CapsuleCollider::SetRadius(float radius)
{
    if (!AcceptDimensions(radius))
        return;
    m_Radius = radius;
    if (GetShape() == nullptr)
        return;
    ApplyKitDimensions();
    UpdateBodyMassDistribution();
    UpdateCCDSkeleton();
}

void CapsuleCollider::SetHeight(float height)
{
    if (!AcceptDimensions(height))
        return;
    m_Height = height;
    if (GetShape() == nullptr)
        return;
    GetShape()->SetHeight(GetKitHeight());
    UpdateBodyMassDistribution();
    UpdateCCDSkeleton();
}

void CapsuleCollider::SetCenter(const Vector3f& center)
{
    if (!AcceptCenter(center))
        return;
    m_Center = center;
    RePose(*this);
}

void CapsuleCollider::Create(Rigidbody* ignore)
{
    Cleanup();
    physkit::CapsuleShapeDesc desc;
    desc.radius = GetKitRadius();
    desc.height = GetKitHeight();
    FinalizeCreate(desc, true, ignore);
}

void CapsuleCollider::ScaleChanged()
{
    if (GetShape() == nullptr)
        return;
    ApplyKitDimensions();
    UpdateCCDSkeleton();
}

bool CapsuleCollider::GetRelativePose(Transform& colliderTransform, Transform& bodyTransform, physkit::Pose& pose)
{
    if (!GetRelativePoseWithOffset(colliderTransform, bodyTransform, m_Center, pose))
        return false;
    pose.rotation = ToKit(FromKit(pose.rotation) * AxisRotation(m_Direction));
    return true;
}

void CapsuleCollider::TransformChanged(int32_t mask)
{
    Collider::TransformChanged(mask);
    FollowTransform(mask);
}

void CapsuleCollider::SetGlobalPoseFromTransform()
{
    Transform* transform = TransformOf(*this);
    if (GetShape() == nullptr || transform == nullptr)
        return;
    physkit::Actor& actor = GetShape()->GetActor();
    actor.SetGlobalPosition(ToKit(transform->TransformPoint(m_Center)));
    actor.SetGlobalOrientation(ToKit(transform->GetWorldRotation() * AxisRotation(m_Direction)));
}

AABB CapsuleCollider::GetBounds()
{
    if (GetShape() == nullptr)
        return Collider::GetBounds();
    physkit::Pose pose = GetShape()->GetGlobalPose();
    float half = GetShape()->GetHeight() * 0.5f;
    float radius = GetShape()->GetRadius();
    Quaternionf rotation = FromKit(pose.rotation);
    Vector3f a = FromKit(pose.position) + RotateVectorByQuat(rotation, Vector3f(0.0f, -half, 0.0f));
    Vector3f b = FromKit(pose.position) + RotateVectorByQuat(rotation, Vector3f(0.0f, half, 0.0f));
    Vector3f min(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
    Vector3f max(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
    Vector3f grow(radius, radius, radius);
    return AABB((min + max) * 0.5f, (max - min) * 0.5f + grow);
}

physkit::CCDSkeleton* CapsuleCollider::CreateCCDSkeleton(float scale)
{
    float r = scale * GetKitRadius();
    float h = scale * GetKitHeight();
    const float vertices[] = {0, -r - h, 0, -r, -h, 0, 0, -h, -r, r, -h, 0, 0, -h, r,
                              -r, h, 0,     0, h, -r, r, h, 0,   0, h, r,   0, r + h, 0};
    const uint32_t triangles[] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3,
                                  3, 7, 8, 3, 8, 4, 4, 8, 5, 4, 5, 1, 9, 6, 5, 9, 7, 6, 9, 8, 7, 9, 5, 8};
    return MakeSkeleton(vertices, 10, triangles, 16);
}

// ---- BoxCollider ------------------------------------------------------------------------------------
BoxCollider::BoxCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Center(0, 0, 0), m_Size(0, 0, 0)
{
}

template <class TransferFunction>
void BoxCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Size, "m_Size", kHiddenSettingMetaFlags | kVectorLikeFlag);
    transfer.Transfer(m_Center, "m_Center", kVectorLikeFlag);
}
ORMEL_IMPLEMENT_TRANSFER(BoxCollider)

void BoxCollider::Reset()
{
    Super::Reset();
    m_Center = Vector3f(0, 0, 0);
    m_Size = Vector3f(1, 1, 1);
}

void BoxCollider::FitToBounds(const AABB* bounds)
{
    if (bounds == nullptr)
    {
        SetSize(Vector3f(1, 1, 1));
        SetCenter(Vector3f(0, 0, 0));
        return;
    }
    SetSize(bounds->m_Extent * 2.0f);
    SetCenter(bounds->m_Center);
}

void BoxCollider::AfterLoad(AfterLoadMode mode)
{
    if (GetShape() != nullptr)
    {
        SetSize(m_Size);
        SetCenter(m_Center);
    }
    Super::AfterLoad(mode);
}

Vector3f BoxCollider::GetKitHalfExtents() const
{
    Vector3f scale = GetWorldScale();
    return Vector3f(std::fabs(m_Size.x * scale.x * 0.5f), std::fabs(m_Size.y * scale.y * 0.5f),
                    std::fabs(m_Size.z * scale.z * 0.5f));
}

void BoxCollider::SetSize(const Vector3f& size)
{
    if (!AcceptDimensions(size.x, size.y, size.z))
        return;
    m_Size = size;
    if (GetShape() == nullptr)
        return;
    GetShape()->SetDimensions(ToKit(GetKitHalfExtents()));
    UpdateBodyMassDistribution();
    UpdateCCDSkeleton();
}

void BoxCollider::SetCenter(const Vector3f& center)
{
    if (!AcceptCenter(center))
        return;
    m_Center = center;
    RePose(*this);
}

void BoxCollider::Create(Rigidbody* ignore)
{
    Cleanup();
    physkit::BoxShapeDesc desc;
    desc.dimensions = ToKit(GetKitHalfExtents());
    FinalizeCreate(desc, true, ignore);
}

void BoxCollider::ScaleChanged()
{
    if (GetShape() == nullptr)
        return;
    GetShape()->SetDimensions(ToKit(GetKitHalfExtents()));
    UpdateCCDSkeleton();
}

bool BoxCollider::GetRelativePose(Transform& colliderTransform, Transform& bodyTransform, physkit::Pose& pose)
{
    return GetRelativePoseWithOffset(colliderTransform, bodyTransform, m_Center, pose);
}

void BoxCollider::TransformChanged(int32_t mask)
{
    Collider::TransformChanged(mask);
    FollowTransform(mask);
}

void BoxCollider::SetGlobalPoseFromTransform()
{
    SetGlobalPoseWithOffset(m_Center);
}

physkit::CCDSkeleton* BoxCollider::CreateCCDSkeleton(float scale)
{
    Vector3f half = GetKitHalfExtents();
    float a = scale * half.x, b = scale * half.y, c = scale * half.z;
    const float vertices[] = {a, -b, -c, a, -b, c, a, b, -c, a, b, c, -a, -b, -c, -a, -b, c, -a, b, -c, -a, b, c};
    const uint32_t triangles[] = {0, 1, 3, 0, 3, 2, 3, 7, 6, 3, 6, 2, 1, 5, 7, 1, 7, 3,
                                  4, 6, 7, 4, 7, 5, 1, 0, 4, 5, 1, 4, 4, 0, 2, 4, 2, 6};
    return MakeSkeleton(vertices, 8, triangles, 12);
}

ORMEL_IMPLEMENT_CLASS(SphereCollider, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(CapsuleCollider, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(BoxCollider, nullptr, nullptr, nullptr);
