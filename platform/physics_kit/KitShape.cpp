// Shapes: boxes, spheres and capsules as children of their actor's compound, with their
// groups, flags, materials, world bounds and mass properties.

#include <algorithm>
#include <cmath>

#include "platform/physics_kit/KitInternal.h"

namespace physkit
{
namespace
{
const float kPi = 3.14159265358979f;

btCollisionShape* MakeBtShape(const ShapeDesc& desc, float skinWidth, Vec3& size)
{
    switch (desc.GetType())
    {
    case kShapeBox:
    {
        const Vec3& half = static_cast<const BoxShapeDesc&>(desc).dimensions;
        size = half;
        auto* box = new btBoxShape(ToBt(half));
        // The margin lies inside the box: never more than its thinnest half extent.
        box->setMargin(std::min({skinWidth, half.x, half.y, half.z}));
        return box;
    }
    case kShapeSphere:
    {
        float radius = static_cast<const SphereShapeDesc&>(desc).radius;
        size = Vec3{radius, 0.0f, 0.0f};
        return new btSphereShape(radius);
    }
    case kShapeCapsule:
    default:
    {
        const auto& capsule = static_cast<const CapsuleShapeDesc&>(desc);
        size = Vec3{capsule.radius, capsule.height, 0.0f};
        return new btCapsuleShape(capsule.radius, capsule.height);
    }
    }
}
} // namespace

ShapeImpl::ShapeImpl(ActorImpl& actor, const ShapeDesc& desc, float skinWidth)
    : m_Actor(actor), m_Type(desc.GetType()), m_LocalPose(desc.localPose), m_Flags(desc.shapeFlags),
      m_Group(desc.group), m_Material(desc.materialIndex)
{
    userData = desc.userData;
    m_BtShape = MakeBtShape(desc, skinWidth, m_Size);
    m_BtShape->setUserPointer(this);
}

ShapeImpl::~ShapeImpl()
{
    delete m_BtShape;
}

Actor& ShapeImpl::GetActor()
{
    return m_Actor;
}

void ShapeImpl::SetGroup(uint16_t group)
{
    if (group > 31)
    {
        KIT_ERROR(kErrorInvalidParameter, "Shape::SetGroup: group %u is not below 32", (unsigned)group);
        return;
    }
    m_Group = group;
    m_Actor.ShapeGroupsChanged();
}

void ShapeImpl::SetFlag(uint32_t flag, bool value)
{
    m_Flags = value ? (m_Flags | flag) : (m_Flags & ~flag);
}

void ShapeImpl::SetMaterial(uint16_t index)
{
    m_Material = index;
    m_Actor.ShapesChanged();
}

Pose ShapeImpl::GetGlobalPose() const
{
    return FromBt(ToBt(m_Actor.GetGlobalPose()) * ToBt(m_LocalPose));
}

Bounds ShapeImpl::GetWorldBounds() const
{
    btTransform pose = ToBt(GetGlobalPose());
    const btMatrix3x3& basis = pose.getBasis();
    btVector3 centre = pose.getOrigin();
    btVector3 extent;
    switch (m_Type)
    {
    case kShapeBox:
    {
        btMatrix3x3 absolute = basis.absolute();
        extent = absolute * ToBt(m_Size);
        break;
    }
    case kShapeSphere:
        extent = btVector3(m_Size.x, m_Size.x, m_Size.x);
        break;
    case kShapeCapsule:
    default:
    {
        btVector3 axis = basis.getColumn(1) * (m_Size.y * 0.5f);
        extent = axis.absolute() + btVector3(m_Size.x, m_Size.x, m_Size.x);
        break;
    }
    }
    return Bounds{FromBt(centre - extent), FromBt(centre + extent)};
}

void ShapeImpl::GetUnitMassProperties(float& volume, btVector3& centre, btMatrix3x3& inertia) const
{
    btVector3 moments;
    switch (m_Type)
    {
    case kShapeBox:
    {
        float a = m_Size.x, b = m_Size.y, c = m_Size.z;
        volume = 8.0f * a * b * c;
        moments = btVector3(b * b + c * c, a * a + c * c, a * a + b * b) * (volume / 3.0f);
        break;
    }
    case kShapeSphere:
    {
        float r = m_Size.x;
        volume = 4.0f / 3.0f * kPi * r * r * r;
        float moment = 0.4f * volume * r * r;
        moments = btVector3(moment, moment, moment);
        break;
    }
    case kShapeCapsule:
    default:
    {
        float r = m_Size.x, h = m_Size.y;
        float cylinder = kPi * r * r * h;
        float caps = 4.0f / 3.0f * kPi * r * r * r;
        volume = cylinder + caps;
        float axial = cylinder * r * r * 0.5f + caps * 0.4f * r * r;
        float across = cylinder * (3.0f * r * r + h * h) / 12.0f + caps * (0.4f * r * r + h * h * 0.25f + 0.375f * h * r);
        moments = btVector3(across, axial, across);
        break;
    }
    }
    btMatrix3x3 rotation(ToBt(m_LocalPose.rotation));
    btMatrix3x3 diagonal(moments.x(), 0, 0, 0, moments.y(), 0, 0, 0, moments.z());
    inertia = rotation * diagonal * rotation.transpose();
    centre = ToBt(m_LocalPose.position);
}
} // namespace physkit
