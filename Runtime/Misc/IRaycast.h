#pragma once
// The ray-cast interface of 3D physics for the areas below it (lens flares, the particle
// systems' collision), registered with SetRaycastInterface while physics runs. Callers must
// cope with no interface (physics not in the program). Hits name colliders and bodies by
// instance identifier, so no caller needs physics' classes.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Vector3.h"

class IRaycast
{
public:
    struct CastResult
    {
        Vector3f point;
        Vector3f normal;
        InstanceID colliderInstanceID;
        // The collider's rigid body, or the collider itself when it is static.
        InstanceID rigidbodyInstanceID;
    };
    // A segment from start to end.
    struct BatchedRaycast
    {
        Vector3f start;
        Vector3f end;
    };
    struct BatchedRaycastResult
    {
        // Of the segment hit.
        int32_t index;
        CastResult hit;
    };

    virtual ~IRaycast() = default;
    // The first solid shape along each segment, for many segments at once, against the shapes
    // near them (static ones only when asked) on the layers of the mask. One result per
    // segment hit, in segment order, into results (room for count); the number written. Safe
    // on several threads at once outside the physics step.
    virtual size_t BatchIntersect(const BatchedRaycast* segments, size_t count, BatchedRaycastResult* results,
                                  uint32_t layerMask, bool staticOnly) = 0;
    // The nearest shape the ray meets within the distance on the layers of the mask.
    virtual bool Raycast(const Ray& ray, float maxDistance, CastResult& hit, uint32_t layerMask) = 0;
};
