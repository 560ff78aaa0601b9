#pragma once
// The ray-cast interface of 3D physics (IRaycast) for the areas below it. Batches of segments
// come from particle jobs on worker threads: a batch holds the interface's lock from its
// first look into the scene to its last ray, so that batches on several threads never walk
// the scene at once.

#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Misc/IRaycast.h"

class PhysXRaycast : public IRaycast
{
public:
    // The largest number of shapes one batch casts against: the first the scene finds.
    static constexpr uint32_t kMaxBatchShapes = 256;

    size_t BatchIntersect(const BatchedRaycast* segments, size_t count, BatchedRaycastResult* results,
                          uint32_t layerMask, bool staticOnly) override;
    bool Raycast(const Ray& ray, float maxDistance, CastResult& hit, uint32_t layerMask) override;

private:
    SemaphoreMutex m_Lock;
};
