/*
 * Models a line segment as a very thin kit capsule. The segment starts at m_Center and runs
 * m_Length down the local y axis, whereas the capsule is placed by its middle, so both pose
 * methods go through GetSegmentMiddle and the same axis rotation. Create builds the shape from the
 * stored settings; later the setters, AfterLoad and the transform message update it in place, and
 * do without the kit while there is no shape.
 */
#include "Runtime/Physics/RaycastCollider.h"

#include <cmath>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicsComponentSupport.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "platform/physics_kit/PhysicsKit.h"

namespace
{
const float kLineRadius = 0.00001f;
// A trigger needs some width to meet anything.
const float kTriggerRadius = 0.05f;
// The kit's capsule stands along y: a half turn about x lays it pointing down.
const int32_t kAlongY = 1;
} // namespace

RaycastCollider::RaycastCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Center(0.0f, 0.0f, 0.0f), m_Length(1.0f)
{
}

template <class TransferFunction>
void RaycastCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Center, "m_Center", kHiddenSettingMetaFlags | kVectorLikeFlag);
    transfer.Transfer(m_Length, "m_Length", kHiddenSettingMetaFlags);
}
ORMEL_IMPLEMENT_TRANSFER(RaycastCollider)

void RaycastCollider::Reset()
{
    Super::Reset();
    // The fields are set directly and not through the setters, so this does not push the defaults
    // to an existing shape.
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    m_Length = 1.0f;
}

void RaycastCollider::FitToBounds(const AABB* bounds)
{
    if (bounds == nullptr)
    {
        SetLength(1.0f);
        SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
        return;
    }
    SetLength(bounds->m_Extent.y);
    SetCenter(bounds->m_Center);
}

void RaycastCollider::AfterLoad(AfterLoadMode mode)
{
    // The shape takes the stored values, which may not be those it was made with.
    if (GetShape() != nullptr)
    {
        // The setters run with the members' own values, purely to pass them on to the shape.
        SetLength(m_Length);
        SetCenter(m_Center);
    }
    Super::AfterLoad(mode);
}

// ---- The shape ------------------------------------------------------------------------------------
float RaycastCollider::GetKitLength() const
{
    // The absolute value keeps a mirrored object usable: length 2 at a y scale of -3 gives 6,
    // which then goes through the lower limit.
    return FloorColliderLength(std::fabs(m_Length * GetWorldScale().y));
}

Vector3f RaycastCollider::GetSegmentMiddle() const
{
    // In local space, before scaling. With centre (0,1,0) and length 2 the segment runs from y 1
    // down to y -1, and its middle is (0,0,0).
    return Vector3f(m_Center.x, m_Center.y - 0.5f * m_Length, m_Center.z);
}

void RaycastCollider::Create(Rigidbody* ignore)
{
    // Any earlier shape goes first, so that creating again does not leave two.
    Cleanup();
    physkit::CapsuleShapeDesc desc;
    // The radius is chosen only here; the updates in this class change height and pose but not the
    // radius.
    desc.radius = GetIsTrigger() ? kTriggerRadius : kLineRadius;
    desc.height = GetKitLength();
    desc.flags = physkit::kCapsuleSweptShape;
    FinalizeCreate(desc, true, ignore);
}

void RaycastCollider::ScaleChanged()
{
    if (GetShape() != nullptr)
        GetShape()->SetHeight(GetKitLength());
}

bool RaycastCollider::GetRelativePose(Transform& colliderTransform, Transform& bodyTransform, physkit::Pose& pose)
{
    if (!GetRelativePoseWithOffset(colliderTransform, bodyTransform, GetSegmentMiddle(), pose))
        return false;
    // Multiplied on the right, so the capsule is turned in its own frame before the collider's
    // rotation relative to the body applies.
    pose.rotation = ToKit(FromKit(pose.rotation) * CapsuleCollider::AxisRotation(kAlongY));
    return true;
}

void RaycastCollider::SetGlobalPoseFromTransform()
{
    Transform* transform = GetTransformPtr();
    if (GetShape() == nullptr || transform == nullptr)
        return;
    physkit::Actor& actor = GetShape()->GetActor();
    // Moves the whole actor and not just the shape. TransformPoint applies the object's scale to
    // the middle, matching the scaled height from GetKitLength.
    actor.SetGlobalPosition(ToKit(transform->TransformPoint(GetSegmentMiddle())));
    actor.SetGlobalOrientation(ToKit(transform->GetWorldRotation() * CapsuleCollider::AxisRotation(kAlongY)));
}

void RaycastCollider::TransformChanged(int32_t mask)
{
    if (GetShape() == nullptr)
        return;
    // The pose is renewed for every change, since scale moves the segment's middle as well; the
    // height depends on scale alone.
    PoseShape();
    if (mask & kScaleChanged)
        ScaleChanged();
}

// ---- Settings -------------------------------------------------------------------------------------
void RaycastCollider::SetLength(float length)
{
    // A refused length leaves both the member and the shape as they were.
    if (!AcceptDimensions(length))
        return;
    m_Length = length;
    if (GetShape() != nullptr)
        GetShape()->SetHeight(GetKitLength());
}

void RaycastCollider::SetCenter(const Vector3f& center)
{
    if (!AcceptCenter(center))
        return;
    m_Center = center;
    // Reuses the transform path to move the shape; without the scale bit the height, which does
    // not depend on the centre, is not set again.
    if (GetShape() != nullptr)
        TransformChanged(kPositionChanged | kRotationChanged);
}

// ---- Class --------------------------------------------------------------------------------------
namespace
{
void OnRaycastColliderTransformChanged(Object* receiver, int, MessageData& data)
{
    // The cast relies on the handler being registered for this class, and the integer is the mask
    // of what changed.
    static_cast<RaycastCollider*>(receiver)->TransformChanged(data.GetData<int32_t>());
}
} // namespace

void RaycastCollider::InitializeClass()
{
    RegisterMessageHandler(kClassRaycastCollider, kTransformChanged, OnRaycastColliderTransformChanged,
                           kMessageParameterInt);
}

ORMEL_IMPLEMENT_CLASS(RaycastCollider, RaycastCollider::InitializeClass, nullptr, nullptr);
