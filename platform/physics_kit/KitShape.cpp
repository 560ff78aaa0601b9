// Shapes: boxes, spheres, capsules, wheels, convex hulls and triangle meshes as children of
// their actor's compound, with their groups, flags, poses, sizes, materials, skeletons, world
// bounds, ray casts and mass properties. A wheel has no volume: its child is empty and never
// collides; its suspension and tires act through KitWheel.cpp. A triangle mesh is a surface
// and weighs nothing, and neither does a swept capsule (a line that collides).

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "platform/physics_kit/KitInternal.h"

namespace physkit
{
namespace
{
// Each shape keeps one engine shape, built from its descriptor, beside its own record of type,
// size and local pose. Setters check their input first; a refused value is reported and leaves the
// shape as it was. Accepted poses and sizes are stored before the actor is told through
// ShapeChanged. World bounds, ray casts and mass properties are worked out on each call from the
// actor's pose and the stored record, so the record and the engine shape must change together. The
// skeleton constructor at the end copies a triangle mesh and derives from it the radius of a core
// around the origin.
const float kPi = 3.14159265358979f;
// A hull's margin lies outside it: kept thin, so that the hull is nearly the cooked one.
const float kConvexMargin = 0.004f;

// A capsule that can change its size in place: the dynamics engine's capsule keeps its
// radius as its margin, which only a resize from inside can follow.
class KitCapsule final : public btCapsuleShape
{
public:
    KitCapsule(float radius, float height) : btCapsuleShape(radius, height) {}
    // The height is that of the cylinder alone, along the local y axis. Radius 0.5 and height 2
    // store (0.5, 1, 0.5) and a margin of 0.5, which makes a capsule 3 tall from end to end.
    void Resize(float radius, float height)
    {
        m_implicitShapeDimensions.setValue(radius, 0.5f * height, radius);
        m_collisionMargin = radius;
    }
};

// The margin lies inside the box: never more than its thinnest half extent.
float BoxMargin(const Vec3& half, float skinWidth)
{
    // A plate of half extents (0.5, 0.01, 0.5) with a skin of 0.025 gets a margin of 0.01; a
    // larger one would leave a negative core once it is taken off each half extent.
    return std::min({skinWidth, half.x, half.y, half.z});
}

// The caller owns the shape returned. The size is written only for types that can be resized: a
// box's half extents, a sphere's or wheel's radius in x, a capsule's radius in x and height in y.
// Hulls, meshes and height fields leave it as it came.
btCollisionShape* MakeBtShape(const ShapeDesc& desc, float skinWidth, Vec3& size)
{
    switch (desc.GetType())
    {
    case kShapeBox:
    {
        const Vec3& half = static_cast<const BoxShapeDesc&>(desc).dimensions;
        size = half;
        auto* box = new btBoxShape(ToBt(half));
        // The engine's box takes its margin out of its half extents, so a new margin leaves the
        // outer size as it was.
        box->setMargin(BoxMargin(half, skinWidth));
        return box;
    }
    case kShapeSphere:
    {
        float radius = static_cast<const SphereShapeDesc&>(desc).radius;
        size = Vec3{radius, 0.0f, 0.0f};
        return new btSphereShape(radius);
    }
    case kShapeWheel:
        size = Vec3{static_cast<const WheelShapeDesc&>(desc).radius, 0.0f, 0.0f};
        return new btEmptyShape();
    case kShapeConvex:
    {
        const auto& vertices = static_cast<const ConvexShapeDesc&>(desc).meshData->GetVertices();
        // The hull copies the points, reading three floats per stride. The list must hold at least
        // one vertex, because the address of the first is taken.
        auto* hull = new btConvexHullShape(&vertices[0].x, (int)vertices.size(), sizeof(Vec3));
        hull->setMargin(kConvexMargin);
        return hull;
    }
    case kShapeMesh:
        return static_cast<TriangleMeshImpl*>(static_cast<const TriangleMeshShapeDesc&>(desc).meshData)->MakeBtShape();
    case kShapeHeightField:
        return MakeHeightFieldShape(static_cast<const HeightFieldShapeDesc&>(desc));
    case kShapeCapsule:
    // A type without a case of its own is cast to a capsule descriptor here, so a new shape type
    // needs its case before this one.
    default:
    {
        const auto& capsule = static_cast<const CapsuleShapeDesc&>(desc);
        size = Vec3{capsule.radius, capsule.height, 0.0f};
        return new KitCapsule(capsule.radius, capsule.height);
    }
    }
}

const char* TypeName(ShapeType type)
{
    switch (type)
    {
    case kShapeBox:
        return "box";
    case kShapeSphere:
        return "sphere";
    case kShapeWheel:
        return "wheel";
    case kShapeConvex:
        return "convex";
    case kShapeMesh:
        return "triangle mesh";
    case kShapeHeightField:
        return "height field";
    default:
        return "capsule";
    }
}
} // namespace

ShapeImpl::ShapeImpl(ActorImpl& actor, const ShapeDesc& desc, float skinWidth)
    : m_Actor(actor), m_Type(desc.GetType()), m_LocalPose(desc.localPose), m_SkinWidth(skinWidth),
      m_Flags(desc.shapeFlags), m_Group(desc.group), m_Material(desc.materialIndex), m_Skeleton(nullptr),
      m_Wheel(nullptr), m_ConvexMesh(nullptr), m_TriangleMesh(nullptr), m_MeshFlags(0), m_CapsuleFlags(0)
{
    userData = desc.userData;
    m_BtShape = MakeBtShape(desc, skinWidth, m_Size);
    // Leads from the engine's shape back to this object.
    m_BtShape->setUserPointer(this);
    if (desc.GetType() == kShapeWheel)
    {
        const auto& wheel = static_cast<const WheelShapeDesc&>(desc);
        m_Wheel = new WheelState();
        m_Wheel->suspensionTravel = wheel.suspensionTravel;
        m_Wheel->suspension = wheel.suspension;
        m_Wheel->longitudinal = wheel.longitudinalTireForceFunction;
        m_Wheel->lateral = wheel.lateralTireForceFunction;
        m_Wheel->inverseWheelMass = wheel.inverseWheelMass;
        m_Wheel->flags = wheel.wheelFlags;
        m_Wheel->motorTorque = wheel.motorTorque;
        m_Wheel->brakeTorque = wheel.brakeTorque;
        m_Wheel->steerAngle = wheel.steerAngle;
        // Registered only once the wheel's state is filled in; the destructor takes the shape out
        // again through ForgetShape.
        static_cast<SceneImpl&>(actor.GetScene()).AddWheel(*this);
    }
    if (desc.GetType() == kShapeConvex)
    {
        const auto& convex = static_cast<const ConvexShapeDesc&>(desc);
        m_ConvexMesh = static_cast<ConvexMeshImpl*>(convex.meshData);
        // The reference keeps the mesh alive as long as the shape, which asks it for mass
        // properties later; the destructor gives it back.
        m_ConvexMesh->AddReference();
        m_MeshFlags = convex.meshFlags;
    }
    else if (desc.GetType() == kShapeMesh)
    {
        const auto& mesh = static_cast<const TriangleMeshShapeDesc&>(desc);
        m_TriangleMesh = static_cast<TriangleMeshImpl*>(mesh.meshData);
        m_TriangleMesh->AddReference();
        m_MeshFlags = mesh.meshFlags;
    }
    else if (desc.GetType() == kShapeHeightField)
    {
        const auto& field = static_cast<const HeightFieldShapeDesc&>(desc);
        m_HeightField = static_cast<HeightFieldImpl*>(field.heightField);
        m_HeightField->AddReference();
        m_MeshFlags = field.meshFlags;
    }
    else if (desc.GetType() == kShapeCapsule)
        m_CapsuleFlags = static_cast<const CapsuleShapeDesc&>(desc).flags;
    // Comes last because a skeleton makes this call notify the actor, which should find the other
    // fields set. Without a skeleton it returns at once and nobody is notified.
    SetCCDSkeleton(desc.ccdSkeleton);
}

ShapeImpl::~ShapeImpl()
{
    // The scene forgets the shape first, while all its parts still exist.
    static_cast<SceneImpl&>(m_Actor.GetScene()).ForgetShape(*this);
    if (m_Skeleton != nullptr)
        m_Skeleton->RemoveReference();
    delete m_Wheel;
    // Goes before the mesh references are dropped, since the engine's shape was made from the mesh
    // or height field and may still refer to its data.
    delete m_BtShape;
    if (m_ConvexMesh != nullptr)
        m_ConvexMesh->RemoveReference();
    if (m_TriangleMesh != nullptr)
        m_TriangleMesh->RemoveReference();
    if (m_HeightField != nullptr)
        m_HeightField->RemoveReference();
}

uint16_t ShapeImpl::GetMaterialAt(int part, int index) const
{
    // Only a height field's triangles carry materials of their own. Any other part, such as the -1
    // that Raycast passes when the engine names no triangle, gets the shape's single material.
    if (m_Type == kShapeHeightField && part == kHeightFieldTrianglePart)
        return HeightFieldTriangleMaterial(*m_BtShape, index);
    return m_Material;
}

Actor& ShapeImpl::GetActor()
{
    return m_Actor;
}

void ShapeImpl::SetGroup(uint16_t group)
{
    // Groups run from 0 to 31; 32 is refused and the old group stays.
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
    // The flag may hold several bits: all of them are set or cleared together, and the others keep
    // their values.
    m_Flags = value ? (m_Flags | flag) : (m_Flags & ~flag);
    // Only this bit needs the actor to look at its shapes again; other flags are just stored.
    if (flag & kShapeFlagDynamicDynamicContinuous)
        m_Actor.ShapesChanged();
}

void ShapeImpl::SetMaterial(uint16_t index)
{
    // Nobody needs telling: GetMaterialAt reads the index on each call, so the next ray cast
    // reports the new one.
    m_Material = index;
}

void ShapeImpl::SetLocalPose(const Pose& pose)
{
    if (!IsFinite(pose) || !IsUnit(pose.rotation) || !IsComputableLength(pose.position.x) ||
        !IsComputableLength(pose.position.y) || !IsComputableLength(pose.position.z))
    {
        KIT_ERROR(kErrorInvalidParameter, "Shape::SetLocalPose: the pose is not finite or its rotation not of unit length");
        return;
    }
    // Stored first, so that the actor finds the new pose when it looks at the shape.
    m_LocalPose = pose;
    m_Actor.ShapeChanged(*this);
}

void ShapeImpl::SetGlobalPose(const Pose& pose)
{
    // Tested before the pose is combined with the actor's. The size of the position is left to
    // SetLocalPose, which tests it relative to the actor.
    if (!IsFinite(pose) || !IsUnit(pose.rotation))
    {
        KIT_ERROR(kErrorInvalidParameter, "Shape::SetGlobalPose: the pose is not finite or its rotation not of unit length");
        return;
    }
    // The actor's pose is undone from the left. With an unrotated actor at (10, 0, 0), a world
    // position of (12, 1, 0) becomes the local position (2, 1, 0).
    btTransform local = ToBt(m_Actor.GetGlobalPose()).inverse() * ToBt(pose);
    Pose localPose = FromBt(local);
    // The rotation comes back from a matrix: renormalised against rounding.
    btQuaternion rotation = local.getRotation().normalized();
    localPose.rotation = FromBt(rotation);
    SetLocalPose(localPose);
}

Pose ShapeImpl::GetGlobalPose() const
{
    return FromBt(ToBt(m_Actor.GetGlobalPose()) * ToBt(m_LocalPose));
}

void ShapeImpl::SetCCDSkeleton(CCDSkeleton* skeleton)
{
    auto* kitSkeleton = static_cast<CCDSkeletonImpl*>(skeleton);
    // Setting the same skeleton again changes no reference count and spares the actor an update.
    if (kitSkeleton == m_Skeleton)
        return;
    // A null skeleton is allowed and just detaches the current one.
    if (kitSkeleton != nullptr)
        kitSkeleton->AddReference();
    if (m_Skeleton != nullptr)
        m_Skeleton->RemoveReference();
    m_Skeleton = kitSkeleton;
    m_Actor.ShapesChanged();
}

// ---- Size -----------------------------------------------------------------------------------
void ShapeImpl::Resize(const Vec3& size)
{
    // Nothing is checked here: callers must have validated the size and the type. The record
    // changes for every type, the engine's shape only where a case below does it.
    m_Size = size;
    switch (m_Type)
    {
    case kShapeBox:
    {
        auto* box = static_cast<btBoxShape*>(m_BtShape);
        float margin = BoxMargin(size, m_SkinWidth);
        // The margin must come before the dimensions. The engine's setMargin adds the old margin
        // back to the stored core and takes off the new one, which would spoil a core already set
        // to its final value.
        box->setMargin(margin);
        // The engine stores the core without its margin. Half extents (1, 0.5, 0.02) with a skin
        // of 0.025 give a margin of 0.02 and a core of (0.98, 0.48, 0).
        box->setImplicitShapeDimensions(ToBt(size) - btVector3(margin, margin, margin));
        break;
    }
    case kShapeSphere:
        static_cast<btSphereShape*>(m_BtShape)->setUnscaledRadius(size.x);
        break;
    case kShapeWheel:
        // A wheel's child is empty, so its radius lives in m_Size alone.
        break;
    case kShapeCapsule:
        static_cast<KitCapsule*>(m_BtShape)->Resize(size.x, size.y);
        break;
    default:
        break;
    }
    m_Actor.ShapeChanged(*this);
}

void ShapeImpl::SetDimensions(const Vec3& halfExtents)
{
    // A blank descriptor lends its validity test, so that a resize accepts what the descriptor
    // itself would accept.
    BoxShapeDesc check;
    check.dimensions = halfExtents;
    if (m_Type != kShapeBox || !check.IsValid())
    {
        KIT_ERROR(kErrorInvalidParameter, "Shape::SetDimensions: refused for a %s shape", TypeName(m_Type));
        return;
    }
    Resize(halfExtents);
}

Vec3 ShapeImpl::GetDimensions() const
{
    return m_Type == kShapeBox ? m_Size : Vec3();
}

void ShapeImpl::SetRadius(float radius)
{
    // A wheel's radius passes the same check as a sphere's.
    SphereShapeDesc check;
    check.radius = radius;
    bool hasRadius = m_Type == kShapeSphere || m_Type == kShapeCapsule || m_Type == kShapeWheel;
    if (!hasRadius || !check.IsValid())
    {
        KIT_ERROR(kErrorInvalidParameter, "Shape::SetRadius: %g refused for a %s shape", radius, TypeName(m_Type));
        return;
    }
    // Keeps y, where a capsule has its height: (0.5, 2, 0) with a new radius of 0.3 becomes (0.3,
    // 2, 0). Spheres and wheels have zero there.
    Resize(Vec3{radius, m_Size.y, 0.0f});
}

float ShapeImpl::GetRadius() const
{
    return m_Type == kShapeSphere || m_Type == kShapeCapsule || m_Type == kShapeWheel ? m_Size.x : 0.0f;
}

void ShapeImpl::SetHeight(float height)
{
    CapsuleShapeDesc check;
    // The current radius goes into the test too, so the capsule is judged as a whole.
    check.radius = m_Size.x;
    check.height = height;
    if (m_Type != kShapeCapsule || !check.IsValid())
    {
        KIT_ERROR(kErrorInvalidParameter, "Shape::SetHeight: %g refused for a %s shape", height, TypeName(m_Type));
        return;
    }
    Resize(Vec3{m_Size.x, height, 0.0f});
}

float ShapeImpl::GetHeight() const
{
    return m_Type == kShapeCapsule ? m_Size.y : 0.0f;
}

// ---- Queries --------------------------------------------------------------------------------
Bounds ShapeImpl::GetWorldBounds() const
{
    return WorldBoundsAt(ToBt(GetGlobalPose()));
}

Bounds ShapeImpl::WorldBoundsAt(const btTransform& pose) const
{
    const btMatrix3x3& basis = pose.getBasis();
    btVector3 centre = pose.getOrigin();
    btVector3 extent;
    switch (m_Type)
    {
    case kShapeBox:
    {
        // With absolute values in the rotation, each world axis gets the farthest reach of any
        // corner. A box of half extents (1, 1, 1) turned 45 degrees about z reaches about 1.414 in
        // x and y and 1 in z.
        btMatrix3x3 absolute = basis.absolute();
        extent = absolute * ToBt(m_Size);
        break;
    }
    case kShapeSphere:
        extent = btVector3(m_Size.x, m_Size.x, m_Size.x);
        break;
    case kShapeWheel:
    {
        // From the top of the travel to its bottom, with the wheel around.
        btVector3 travel = basis.getColumn(1) * (m_Wheel->suspensionTravel * 0.5f);
        // The shape's origin is the top of the travel, so the centre moves down by half of it. An
        // upright wheel with travel 0.4 and radius 0.3 spans from 0.7 below the origin to 0.3
        // above.
        centre -= travel;
        extent = travel.absolute() + btVector3(m_Size.x, m_Size.x, m_Size.x);
        break;
    }
    case kShapeConvex:
    case kShapeMesh:
    case kShapeHeightField:
    {
        btVector3 minimum, maximum;
        // The engine gives corners instead of a centre and extent, hence the early return. A
        // hull's bounds include its margin.
        m_BtShape->getAabb(pose, minimum, maximum);
        return Bounds{FromBt(minimum), FromBt(maximum)};
    }
    case kShapeCapsule:
    default:
    {
        // Half the cylinder's height along the turned y axis, then the radius all round: an
        // upright capsule of radius 0.5 and height 2 reaches 1.5 up and down.
        btVector3 axis = basis.getColumn(1) * (m_Size.y * 0.5f);
        extent = axis.absolute() + btVector3(m_Size.x, m_Size.x, m_Size.x);
        break;
    }
    }
    return Bounds{FromBt(centre - extent), FromBt(centre + extent)};
}

bool ShapeImpl::Raycast(const Ray& ray, float maxDistance, uint32_t hintFlags, RaycastHit& hit, bool) const
{
    // The negated comparison also refuses a distance that is not a number. An infinite one passes
    // and is cut down to the reach below.
    if (!IsFinite(ray.origin) || !IsFinite(ray.direction) || !(maxDistance >= 0.0f))
    {
        KIT_ERROR(kErrorInvalidParameter, "Shape::Raycast: the ray is not finite");
        return false;
    }
    btVector3 direction = ToBt(ray.direction);
    // A wheel has no surface to meet.
    if (direction.length2() < 1e-12f || IsWheel())
        return false;
    direction.normalize();
    btVector3 from = ToBt(ray.origin);
    // The world pose once, for the box and the test: working it out (the body's pose and the
    // shape's own, each through a rotation) is about a tenth of a box's cast.
    btTransform pose = ToBt(GetGlobalPose());
    // Nothing of the shape lies beyond its far side: a longer ray only loses precision.
    Bounds bounds = WorldBoundsAt(pose);
    btVector3 centre = (ToBt(bounds.min) + ToBt(bounds.max)) * 0.5f;
    // Distance to the centre of the bounds, plus half their diagonal, plus 1 to spare. From 10
    // away, a box of half extents (1, 1, 1) gives about 12.73, so a ray of 1000 is cast as 12.73.
    float reach = (from - centre).length() + (ToBt(bounds.max) - centre).length() + 1.0f;
    float length = std::min(maxDistance, reach);
    // A maximum distance of zero meets nothing, even when the ray starts inside the shape.
    if (!(length > 0.0f))
        return false;
    btVector3 to = from + direction * length;
    btTransform fromTransform(btQuaternion::getIdentity(), from);
    btTransform toTransform(btQuaternion::getIdentity(), to);
    // The triangle met on a mesh is the hit's face.
    struct NearestRay final : btCollisionWorld::ClosestRayResultCallback
    {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& ray, bool normalInWorldSpace) override
        {
            // The engine reports a hit only if it is no farther than the one before, so the
            // triangle noted last belongs to the nearest hit. Convex shapes come without this
            // information.
            face = ray.m_localShapeInfo != nullptr ? (uint32_t)ray.m_localShapeInfo->m_triangleIndex : 0u;
            part = ray.m_localShapeInfo != nullptr ? ray.m_localShapeInfo->m_shapePart : -1;
            return ClosestRayResultCallback::addSingleResult(ray, normalInWorldSpace);
        }
        uint32_t face = 0;
        int part = -1;
    } result(from, to);
    auto* self = const_cast<ShapeImpl*>(this);
    // Tests this shape alone at its world pose, not the body's whole compound, so the actor's
    // other shapes cannot be hit.
    btCollisionWorld::rayTestSingle(fromTransform, toTransform, self->m_Actor.GetBody(), m_BtShape, pose, result);
    if (!result.hasHit())
        return false;
    hit = RaycastHit();
    hit.shape = self;
    hit.worldImpact = FromBt(result.m_hitPointWorld);
    hit.worldNormal = FromBt(result.m_hitNormalWorld.normalized());
    // The fraction counts along the shortened ray, so it is scaled by length and not by
    // maxDistance: 0.5 of a ray cast as 12 is a distance of 6.
    hit.distance = result.m_closestHitFraction * length;
    hit.faceID = m_Type == kShapeMesh || m_Type == kShapeHeightField ? result.face : 0u;
    hit.materialIndex = GetMaterialAt(result.part, (int)result.face);
    // Echoes the bits the caller asked for, limited to those listed; others are dropped.
    hit.flags = hintFlags & (kRaycastShape | kRaycastImpact | kRaycastNormal | kRaycastFaceIndex | kRaycastDistance |
                             kRaycastUV | kRaycastMaterial);
    return true;
}

// Properties at density 1, so the volume is also the mass. Centre and inertia are in the actor's
// frame, and for the simple shapes the inertia is taken about the shape's own centre: no shift to
// the actor's origin is made here.
void ShapeImpl::GetUnitMassProperties(float& volume, btVector3& centre, btMatrix3x3& inertia) const
{
    btVector3 moments(0, 0, 0);
    switch (m_Type)
    {
    case kShapeConvex:
    {
        // The hull's own tensor, turned and moved to the shape's pose.
        btVector3 hullCentre;
        btMatrix3x3 hullInertia;
        m_ConvexMesh->GetUnitMassProperties(volume, hullCentre, hullInertia);
        btTransform pose = ToBt(m_LocalPose);
        inertia = pose.getBasis() * hullInertia * pose.getBasis().transpose();
        centre = pose * hullCentre;
        return;
    }
    case kShapeMesh:
    case kShapeHeightField:
    case kShapeWheel:
        // With no volume the moments stay zero, and so does the tensor; the centre is still the
        // local position.
        volume = 0.0f;
        break;
    case kShapeBox:
    {
        float a = m_Size.x, b = m_Size.y, c = m_Size.z;
        volume = 8.0f * a * b * c;
        // The sizes are half extents, hence a third of the mass and not a twelfth. Half extents of
        // (1, 1, 1) give volume 8 and 5.33 about each axis.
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
        if (IsSweptCapsule())
        {
            volume = 0.0f;
            break;
        }
        float r = m_Size.x, h = m_Size.y;
        float cylinder = kPi * r * r * h;
        // The two half spheres at the ends make up one full sphere.
        float caps = 4.0f / 3.0f * kPi * r * r * r;
        volume = cylinder + caps;
        float axial = cylinder * r * r * 0.5f + caps * 0.4f * r * r;
        // The caps' term moves each half sphere out to its end of the cylinder. With radius 1 and
        // height 2 the cylinder adds about 3.67 and the caps 9.01. At height 0 the sum falls back
        // to the sphere's 0.4 m r².
        float across = cylinder * (3.0f * r * r + h * h) / 12.0f + caps * (0.4f * r * r + h * h * 0.25f + 0.375f * h * r);
        moments = btVector3(across, axial, across);
        break;
    }
    }
    btMatrix3x3 rotation(ToBt(m_LocalPose.rotation));
    btMatrix3x3 diagonal(moments.x(), 0, 0, 0, moments.y(), 0, 0, 0, moments.z());
    // Turns the tensor from the shape's axes to the actor's; the rotation stands on both sides
    // because a tensor, unlike a vector, is turned twice.
    inertia = rotation * diagonal * rotation.transpose();
    centre = ToBt(m_LocalPose.position);
}

// ---- Skeletons ------------------------------------------------------------------------------
CCDSkeletonImpl::CCDSkeletonImpl(const SimpleTriangleMesh& mesh)
{
    // Byte pointers, because the strides count bytes and the caller's records may hold more than a
    // position or three indices.
    const auto* points = static_cast<const uint8_t*>(mesh.points);
    const auto* triangles = static_cast<const uint8_t*>(mesh.triangles);
    m_Vertices.resize(mesh.numVertices);
    for (uint32_t i = 0; i < mesh.numVertices; ++i)
    {
        float xyz[3];
        // Copying bytes needs no alignment of the source, and only the first three floats of each
        // record are read.
        std::memcpy(xyz, points + (size_t)i * mesh.pointStrideBytes, sizeof(xyz));
        m_Vertices[i] = Vec3{xyz[0], xyz[1], xyz[2]};
    }
    m_Triangles.resize((size_t)mesh.numTriangles * 3);
    for (uint32_t i = 0; i < mesh.numTriangles; ++i)
        std::memcpy(&m_Triangles[(size_t)i * 3], triangles + (size_t)i * mesh.triangleStrideBytes, 3 * sizeof(uint32_t));

    // The core: the nearest face plane from the origin, which lies inside the closed mesh
    // (whichever way its faces wind).
    float core = FLT_MAX;
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3)
    {
        btVector3 a = ToBt(m_Vertices[m_Triangles[t]]);
        btVector3 b = ToBt(m_Vertices[m_Triangles[t + 1]]);
        btVector3 c = ToBt(m_Vertices[m_Triangles[t + 2]]);
        btVector3 normal = (b - a).cross(c - a);
        float length = normal.length();
        // The length is twice the triangle's area. A triangle with practically no area has no
        // usable plane, and dividing by its length would give nonsense.
        if (!(length > 1e-12f))
            continue;
        // Distance from the origin to the face's plane; the absolute value makes the winding
        // irrelevant. In a cube of half extent 0.5 around the origin each face gives 0.5.
        core = std::min(core, std::fabs(normal.dot(a)) / length);
    }
    // If no triangle was usable the core is still FLT_MAX, and the radius becomes 0, as it does
    // when a face's plane runs through the origin.
    m_CoreRadius = core > 0.0f && core < FLT_MAX ? core : 0.0f;
}
} // namespace physkit
