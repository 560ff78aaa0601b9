// Scene queries: ray casts (the nearest hit, or every shape met) and box overlaps, over the
// shapes of the groups a mask names. The broad phase finds the actors; each shape of an actor
// then answers for itself (Shape::Raycast, the shape's world box), so a query reads the scene
// and changes nothing in it, and can run on several threads at once.

#include <cfloat>
#include <cmath>

#include "platform/physics_kit/KitInternal.h"

namespace physkit
{
namespace
{
// Dynamic or static is decided by the actor, so one answer holds for all its shapes; a type with
// both bits set accepts every actor.
bool TypeAccepts(ShapesType type, const ActorImpl& actor)
{
    return actor.IsDynamic() ? (type & kDynamicShapes) != 0 : (type & kStaticShapes) != 0;
}

// Group n is bit n of the mask: with groups 0x8 only a shape of group 3 passes. The group must
// stay below 32, the width of the shift.
bool InGroups(const ShapeImpl& shape, uint32_t groups)
{
    return ((groups >> shape.GetGroup()) & 1u) != 0;
}

// A checked ray: its origin, unit direction and the length to walk. False (reported when the
// ray is not finite) for a ray that meets nothing.
bool PrepareRay(const SceneImpl& scene, const Ray& ray, float maxDistance, btVector3& from, btVector3& direction,
                float& length, const char* operation)
{
    // Only NaN is refused for the distance: an infinite one is a valid request, cut to a finite
    // length further down.
    if (!IsFinite(ray.origin) || !IsFinite(ray.direction) || std::isnan(maxDistance))
    {
        KIT_ERROR(kErrorInvalidParameter, "%s: the ray is not finite", operation);
        return false;
    }
    from = ToBt(ray.origin);
    direction = ToBt(ray.direction);
    // The squared length is compared, so a direction shorter than about 1e-6 counts as none;
    // normalizing it would divide by almost zero. This case and a distance of zero or less return
    // false without a report.
    if (direction.length2() < 1e-12f || !(maxDistance > 0.0f))
        return false;
    direction.normalize();
    length = scene.ClampToReach(from, maxDistance);
    return length > 0.0f;
}

// The nearest hit along the segment on a shape that the filter accepts (with its actor), or
// null.
template <class Accept>
const ShapeImpl* NearestHit(const SceneImpl& scene, const btVector3& from, const btVector3& direction, float length,
                            uint32_t hintFlags, Accept accept, RaycastHit& hit)
{
    Ray unit{FromBt(from), FromBt(direction)};
    const ShapeImpl* nearest = nullptr;
    // Shrinks with each nearer hit and is handed to Shape::Raycast as the limit, so after a hit at
    // 4 on a ray of 10 the remaining shapes are tested only up to 4.
    float nearestDistance = length;
    scene.ForEachActorOnRay(from, from + direction * length, [&](const ActorImpl& actor) {
        for (ShapeImpl* shape : actor.GetShapeImpls())
        {
            RaycastHit candidate;
            if (!accept(actor, *shape) || !shape->Raycast(unit, nearestDistance, hintFlags, candidate, false))
                continue;
            // The first hit is taken even at exactly the full length; after that only a strictly
            // nearer one replaces it, so of equal distances the first found stays.
            if (nearest == nullptr || candidate.distance < nearestDistance)
            {
                nearest = shape;
                nearestDistance = candidate.distance;
                hit = candidate;
            }
        }
    });
    return nearest;
}
} // namespace

// No point of the broad phase's box is farther from the origin than the distance to its centre
// plus its half diagonal; 1 is added as margin. For a box from -10 to 10 on each axis and a ray
// from (100, 0, 0) that is 100 + 17.3 + 1 = 118.3: an infinite distance becomes 118.3, a distance
// of 50 stays 50.
float SceneImpl::ClampToReach(const btVector3& from, float maxDistance) const
{
    btVector3 minimum, maximum;
    m_Broadphase->getBroadphaseAabb(minimum, maximum);
    btVector3 centre = (minimum + maximum) * 0.5f;
    float reach = (from - centre).length() + (maximum - centre).length() + 1.0f;
    // Very large coordinates can overflow when squared; the result must still be finite, because
    // callers multiply the direction by it.
    if (!std::isfinite(reach))
        return std::isfinite(maxDistance) ? maxDistance : FLT_MAX;
    return std::fmin(maxDistance, reach);
}

// The hit is written only when a shape is returned; on null it keeps what the caller put there.
Shape* SceneImpl::RaycastClosestShape(const Ray& ray, ShapesType type, RaycastHit& hit, uint32_t groups,
                                      float maxDistance, uint32_t hintFlags) const
{
    btVector3 from, direction;
    float length = 0.0f;
    if (!PrepareRay(*this, ray, maxDistance, from, direction, length, "RaycastClosestShape"))
        return nullptr;
    auto accept = [type, groups](const ActorImpl& actor, const ShapeImpl& shape) {
        return TypeAccepts(type, actor) && !shape.IsWheel() && !shape.GetFlag(kShapeFlagDisableRaycasting) &&
               InGroups(shape, groups);
    };
    return const_cast<ShapeImpl*>(NearestHit(*this, from, direction, length, hintFlags, accept, hit));
}

uint32_t SceneImpl::RaycastAllShapes(const Ray& ray, RaycastReport& report, ShapesType type, uint32_t groups,
                                     float maxDistance, uint32_t hintFlags) const
{
    btVector3 from, direction;
    float length = 0.0f;
    if (!PrepareRay(*this, ray, maxDistance, from, direction, length, "RaycastAllShapes"))
        return 0;
    Ray unit{FromBt(from), FromBt(direction)};
    uint32_t count = 0;
    // A return inside the callback ends only the current actor, so this flag makes the actors
    // still to come return at once.
    bool going = true;
    ForEachActorOnRay(from, from + direction * length, [&](const ActorImpl& actor) {
        if (!going || !TypeAccepts(type, actor))
            return;
        for (ShapeImpl* shape : actor.GetShapeImpls())
        {
            RaycastHit hit;
            // Each shape is tested over the full length, and hits are reported in the order the
            // actors are visited, not by distance.
            if (shape->IsWheel() || shape->GetFlag(kShapeFlagDisableRaycasting) || !InGroups(*shape, groups) ||
                !shape->Raycast(unit, length, hintFlags, hit, false))
                continue;
            // Counted before the report answers, so the hit that stops the query is included.
            ++count;
            if (!report.OnHit(hit))
            {
                going = false;
                return;
            }
        }
    });
    return count;
}

// Compares world boxes only, so a shape can be listed although its surface lies outside the
// bounds. With a null array the shapes are just counted, still up to maxShapes.
uint32_t SceneImpl::OverlapAABBShapes(const Bounds& bounds, ShapesType type, uint32_t maxShapes, Shape** shapes,
                                      uint32_t groups) const
{
    if (!IsFinite(bounds.min) || !IsFinite(bounds.max))
    {
        KIT_ERROR(kErrorInvalidParameter, "OverlapAABBShapes: the box is not finite");
        return 0;
    }
    uint32_t count = 0;
    ForEachActorInBox(ToBt(bounds.min), ToBt(bounds.max), [&](const ActorImpl& actor) {
        if (!TypeAccepts(type, actor))
            return;
        for (ShapeImpl* shape : actor.GetShapeImpls())
        {
            // A result equal to maxShapes can therefore mean that more shapes overlap.
            if (count >= maxShapes)
                return;
            if (shape->IsWheel() || !InGroups(*shape, groups) || !BoxesOverlap(bounds, shape->GetWorldBounds()))
                continue;
            if (shapes != nullptr)
                shapes[count] = shape;
            ++count;
        }
    });
    return count;
}

// PrepareRay is not run here: the caller must pass a finite origin, a unit direction and a finite
// length.
const ShapeImpl* SceneImpl::FindGround(const ActorImpl& self, uint32_t groupMask, const btVector3& from,
                                       const btVector3& direction, float length, RaycastHit& hit) const
{
    auto accept = [this, &self, groupMask](const ActorImpl& actor, const ShapeImpl& shape) {
        return &actor != &self && shape.IsSolid() && GroupMasksCollide(groupMask, 1u << shape.GetGroup());
    };
    return NearestHit(*this, from, direction, length, kRaycastAllHints, accept, hit);
}
} // namespace physkit
