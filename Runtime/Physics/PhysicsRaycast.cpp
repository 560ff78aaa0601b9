// The ray casts of 3D physics: the physics manager's nearest hit and all hits (the script
// API's), and the ray-cast interface that areas below physics use.

#include <cfloat>
#include <cmath>

#include "Runtime/Math/AABB.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysXRaycast.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "platform/physics_kit/PhysicsKit.h"

namespace
{
// Boxes are grown by this, so that a segment lying on a face still meets them.
const float kBoundsEpsilon = 0.00001f;
// Segments no longer than this meet nothing.
const float kMinSegmentLength = 0.000001f;

// An infinite distance becomes FLT_MAX, the largest finite float, so the kit gets a finite limit;
// a distance of 50 passes through as 50.
float KitDistance(float distance)
{
    return std::isinf(distance) ? FLT_MAX : distance;
}

// The direction is converted but not normalised here, so its length is the caller's concern.
// BatchIntersect does not use this helper and normalises its own directions.
physkit::Ray ToKitRay(const Ray& ray)
{
    return physkit::Ray{ToKit(ray.m_Origin), ToKit(ray.m_Direction)};
}

// Overwrites each field it names with the kit's answer. The shape's userData is untyped, so the
// cast holds only while shapes store a Collider pointer there; a hit without a shape gives a null
// collider.
void FillHit(const physkit::RaycastHit& kitHit, RaycastHit& hit)
{
    hit.point = FromKit(kitHit.worldImpact);
    hit.normal = FromKit(kitHit.worldNormal);
    hit.faceID = kitHit.faceID;
    hit.distance = kitHit.distance;
    hit.uv = Vector2f(kitHit.u, kitHit.v);
    hit.collider = kitHit.shape != nullptr ? static_cast<Collider*>(kitHit.shape->userData) : nullptr;
}

// Converts each hit as it is reported and appends it, so the list keeps the order of the kit's
// calls and is not sorted by distance.
class HitCollector : public physkit::RaycastReport
{
public:
    explicit HitCollector(std::vector<RaycastHit>& hits) : m_Hits(hits) {}
    bool OnHit(const physkit::RaycastHit& kitHit) override
    {
        RaycastHit hit;
        FillHit(kitHit, hit);
        m_Hits.push_back(hit);
        return true;
    }

private:
    // A reference to the caller's list, which has to outlive the collector.
    std::vector<RaycastHit>& m_Hits;
};

// The collider's body, or the collider itself for a static one.
InstanceID BodyOrSelf(Collider* collider)
{
    // Identifier 0 stands for no object, so callers can pass the collider of a hit without
    // checking it first.
    if (collider == nullptr)
        return 0;
    Rigidbody* body = collider->GetAttachedRigidbody();
    return body != nullptr ? body->GetInstanceID() : collider->GetInstanceID();
}

// Turns minimum and maximum corners into the centre and half-size form of AABB. A side from 0 to 2
// becomes centre 1 and extent 1.00001, and a completely flat side still gets a small thickness.
AABB GrownBox(const physkit::Bounds& bounds)
{
    Vector3f minimum = FromKit(bounds.min), maximum = FromKit(bounds.max);
    Vector3f extent = (maximum - minimum) * 0.5f;
    return AABB((minimum + maximum) * 0.5f, extent + Vector3f(kBoundsEpsilon, kBoundsEpsilon, kBoundsEpsilon));
}
} // namespace

// ---- The physics manager's ray casts -------------------------------------------------------------
bool PhysicsManager::RaycastClosest(const Ray& ray, RaycastHit& hit, float distance, int32_t layerMask)
{
    // On every false return the caller's hit is left as it was, because the kit writes into a
    // local one that is copied only after success.
    physkit::Scene* scene = GetDynamicsScene();
    if (GetPhysicsSDK() == nullptr || scene == nullptr)
        return false;
    physkit::RaycastHit kitHit;
    // The signed mask is reinterpreted bit for bit, so -1 becomes a mask with all 32 bits set.
    if (scene->RaycastClosestShape(ToKitRay(ray), physkit::kAllShapes, kitHit, (uint32_t)layerMask,
                                   KitDistance(distance), physkit::kRaycastAllHints) == nullptr)
        return false;
    FillHit(kitHit, hit);
    return true;
}

// The returned reference is to one list shared by all calls. The next call clears it, so hits that
// must last longer have to be copied. Without an SDK or scene the list comes back empty.
const std::vector<RaycastHit>& PhysicsManager::RaycastAll(const Ray& ray, float distance, int32_t layerMask)
{
    static std::vector<RaycastHit> s_Hits;
    s_Hits.clear();
    physkit::Scene* scene = GetDynamicsScene();
    if (GetPhysicsSDK() == nullptr || scene == nullptr)
        return s_Hits;
    HitCollector collector(s_Hits);
    scene->RaycastAllShapes(ToKitRay(ray), collector, physkit::kAllShapes, (uint32_t)layerMask, KitDistance(distance),
                            physkit::kRaycastAllHints);
    return s_Hits;
}

// ---- The ray-cast interface ----------------------------------------------------------------------
bool PhysXRaycast::Raycast(const Ray& ray, float maxDistance, CastResult& hit, uint32_t layerMask)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    RaycastHit found;
    // Without a manager the answer is the same as for a miss, and hit stays unwritten.
    if (manager == nullptr || !manager->RaycastClosest(ray, found, maxDistance, (int32_t)layerMask))
        return false;
    hit.point = found.point;
    hit.normal = found.normal;
    // The result carries instance identifiers instead of pointers, with 0 for a hit that has no
    // collider.
    hit.colliderInstanceID = found.collider != nullptr ? found.collider->GetInstanceID() : 0;
    hit.rigidbodyInstanceID = BodyOrSelf(found.collider);
    return true;
}

// Finds the nearest non-trigger hit of each segment and packs the hits at the front of results.
// The caller must provide room for count entries, since every segment may hit. With three segments
// of which 0 and 2 hit, results[0].index is 0, results[1].index is 2 and the return value is 2.
size_t PhysXRaycast::BatchIntersect(const BatchedRaycast* segments, size_t count, BatchedRaycastResult* results,
                                    uint32_t layerMask, bool staticOnly)
{
    physkit::Scene* scene = GetDynamicsScene();
    // These checks come before the lock is taken, so this return has nothing to unlock.
    if (segments == nullptr || results == nullptr || count == 0 || GetPhysicsSDK() == nullptr || scene == nullptr)
        return 0;
    // The whole batch under the lock: the scene is looked into only by one batch at a time.
    m_Lock.Lock();

    // One look into the scene for every segment: the shapes near the box around them all.
    Vector3f minimum, maximum;
    SegmentListBounds(segments, count, minimum, maximum);
    Vector3f grow(kBoundsEpsilon, kBoundsEpsilon, kBoundsEpsilon);
    physkit::Bounds near{ToKit(minimum - grow), ToKit(maximum + grow)};
    // Shapes and boxes run in parallel: boxes[i] belongs to shapes[i]. The kit is told the
    // capacity, so shapeCount stays within both arrays.
    physkit::Shape* shapes[kMaxBatchShapes];
    AABB boxes[kMaxBatchShapes];
    uint32_t shapeCount = scene->OverlapAABBShapes(near, staticOnly ? physkit::kStaticShapes : physkit::kAllShapes,
                                                   kMaxBatchShapes, shapes, layerMask);
    for (uint32_t i = 0; i < shapeCount; ++i)
        boxes[i] = GrownBox(shapes[i]->GetWorldBounds());

    size_t hits = 0;
    for (size_t s = 0; s < count; ++s)
    {
        const BatchedRaycast& segment = segments[s];
        Vector3f low, high;
        SegmentListBounds(&segment, 1, low, high);
        Vector3f direction = segment.end - segment.start;
        float length = Magnitude(direction);
        // Written as a negated comparison so that a NaN length is skipped too. Very short segments
        // must go before the division below, and the box test spares the exact casts for segments
        // that are near no candidate.
        if (!(length > kMinSegmentLength) || !BoxOverlapsAny(low, high, boxes, (int)shapeCount))
            continue;
        direction = direction / length;
        // The segment's own box, against which each candidate's box is tested first.
        Vector3f half = direction * (length * 0.5f);
        // Half the segment can have negative components, while a box needs a positive half-size.
        // For a segment from (0,0,0) to (-4,0,2) the half is (-2,0,1), which becomes (2,0,1)
        // before growing.
        half = Vector3f(std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)) + grow;
        Vector3f middle = (segment.start + segment.end) * 0.5f;
        physkit::Ray kitRay{ToKit(segment.start), ToKit(direction)};
        physkit::RaycastHit nearest;
        // Tells whether nearest holds a hit yet; its distance may be compared only after the first
        // one.
        bool found = false;
        for (uint32_t i = 0; i < shapeCount; ++i)
        {
            if (!BoxOverlapsAny(middle - half, middle + half, &boxes[i], 1))
                continue;
            physkit::RaycastHit hit;
            // The direction has unit length, so the segment's length serves as the cast's limit
            // and shapes beyond its end are not met. Only impact and normal are requested, as the
            // result uses no face or texture coordinates.
            if (!shapes[i]->Raycast(kitRay, length, physkit::kRaycastImpact | physkit::kRaycastNormal, hit, false))
                continue;
            // A trigger is seen through.
            if (shapes[i]->GetFlag(physkit::kShapeFlagTrigger))
                continue;
            // The strict comparison keeps the earlier candidate when two hits are equally far.
            if (!found || hit.distance < nearest.distance)
            {
                nearest = hit;
                found = true;
            }
        }
        if (!found)
            continue;
        auto* collider = static_cast<Collider*>(nearest.shape->userData);
        BatchedRaycastResult& result = results[hits++];
        result.index = (int32_t)s;
        result.hit.point = FromKit(nearest.worldImpact);
        result.hit.normal = FromKit(nearest.worldNormal);
        result.hit.colliderInstanceID = collider != nullptr ? collider->GetInstanceID() : 0;
        result.hit.rigidbodyInstanceID = BodyOrSelf(collider);
    }
    // The loop above leaves segments with continue and not with return, so this unlock is reached
    // on every path that took the lock.
    m_Lock.Unlock();
    return hits;
}
