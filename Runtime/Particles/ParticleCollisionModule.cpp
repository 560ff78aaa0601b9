// The collision module: particles against up to six planes given by transforms, or against the
// colliders of the physics world through the physics module's batched ray cast. At the lower
// qualities only a budget of particles is traced each frame, round robin over the list, and the
// others collide with the surfaces an earlier ray from their cell in their direction met.
// Runs inside the system's update, possibly on a worker; plane preparation runs on the main
// thread before the jobs.

#include "Runtime/Particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Misc/IRaycast.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Scene/Transform.h"

namespace particle_collision
{
// Marks an empty hit; the value is stored and copied unchanged, so the response loop can compare
// it with == exactly.
const float kNoHit = 3.4028235e38f;

// The surface is the plane Dot(normal, x) + distance = 0 in simulation space. When exact is false,
// the surface came from a long ray or the cache, and the response must still check that this step
// crosses it.
struct Hit
{
    Vector3f normal;
    float distance;
    bool exact;
    int32_t colliderInstanceID;
    int32_t receiverInstanceID;
};

// A particle that did not move gets a zero direction, and so a zero-length ray, instead of a
// division by zero.
Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.0f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

// A surface as the cache keeps it: the normal's three floats and the distance.
CollisionCacheRecord ToCacheRecord(const Vector3f& normal, float distance)
{
    CollisionCacheRecord record;
    const float values[4] = {normal.x, normal.y, normal.z, distance};
    std::memcpy(record.words, values, sizeof(values));
    return record;
}

void FromCacheRecord(const CollisionCacheRecord& record, Vector3f& normal, float& distance)
{
    float values[4];
    std::memcpy(values, record.words, sizeof(values));
    normal = Vector3f(values[0], values[1], values[2]);
    distance = values[3];
}

// Run for a particle before detection fills in its entry, so that a miss keeps kNoHit and is
// skipped later.
void PresetHit(Hit& hit, bool exact)
{
    hit.normal = Vector3f(0.0f, 0.0f, 0.0f);
    hit.distance = kNoHit;
    hit.exact = exact;
    hit.colliderInstanceID = -1;
    hit.receiverInstanceID = -1;
}
} // namespace particle_collision

void CollisionModule::PreparePlanes(const ParticleSystemMainSettings& settings, ParticleSystemRunState& state) const
{
    state.preparedPlanes.clear();
    for (const PPtr<Transform>& reference : planes)
    {
        Transform* transform = reference.Resolve();
        if (transform == nullptr)
            continue;
        Vector3f normal = RotateVectorByQuat(transform->GetWorldRotation(), Vector3f(0.0f, 1.0f, 0.0f));
        Vector3f point = transform->GetWorldPosition();
        // A system that moves with its transform keeps particles in local space, so the plane has
        // to be brought there too.
        if (settings.moveWithTransform)
        {
            normal = ParticleTransformDirection(state.worldToLocal, normal);
            point = ParticleTransformPoint(state.worldToLocal, point);
        }
        // The matrix may change the normal's length, so it is measured after the transform. The
        // negated test also drops a NaN length.
        const float length = Magnitude(normal);
        if (!(length > 1e-6f))
            continue;
        ParticleCollisionPlane plane;
        plane.normal = normal / length;
        // Chosen so that points on the plane give zero: a plane at height 2 facing up gets
        // distance -2, and a particle at height 2.5 then measures 0.5.
        plane.distance = -Dot(normal, point) / length;
        state.preparedPlanes.push_back(plane);
    }
}

// Works in two passes: detection fills one Hit per particle, then the response moves, slows, ages
// or kills those that hit. Particles below first are left alone.
CollisionModule::DetectionCounts CollisionModule::Update(ParticleSystem& system, ParticleSystemRunState& state,
                                                         ParticleBuffer& particles, size_t first, float dt)
{
    using namespace particle_collision;
    DetectionCounts counts;
    const size_t count = particles.Count();
    if (first >= count)
        return counts;
    particles.SetCollisionEventMode(collisionMessages ? 1 : 0);
    const bool localSpace = system.m_Settings.moveWithTransform;
    const Matrix4x4f& localToWorld = state.localToWorld;
    const Matrix4x4f& worldToLocal = state.worldToLocal;
    // The share of the normal motion lost after mirroring. With bounce 0.5, an approach at 4
    // leaves at 4 - 0.5 * 4 = 2.
    const float kb = 1.0f - bounce;
    const float loss = energyLossOnCollision;
    const float minSq = minKillSpeed * minKillSpeed;
    const float radius = particleRadius;
    const float kd = 1.0f - dampen;
    CollisionCache* cache = quality > 0 ? &m_Cache : nullptr;
    const uint64_t budget = state.rayBudget;
    size_t start = first;
    // Tracing resumes where the last update stopped; a cursor at or past the end starts the round
    // again at first.
    if (state.traceCursor < count)
        start = std::max<size_t>((size_t)state.traceCursor, first);

    std::vector<Hit> hits(count);
    // These raw pointers serve detection only. The response loop indexes the buffer afresh,
    // because killing a particle changes it.
    const Vector3f* position = particles.position.data();
    const Vector3f* velocity = particles.velocity.data();
    const Vector3f* animated = particles.animatedVelocity.data();

    if (type == kPlaneCollision)
    {
        for (size_t i = first; i < count; ++i)
        {
            PresetHit(hits[i], true);
            // The first plane within the radius wins, in list order, even if a later one is nearer
            // or deeper.
            for (const ParticleCollisionPlane& plane : state.preparedPlanes)
                if (Dot(plane.normal, position[i]) + plane.distance <= radius)
                {
                    hits[i].normal = plane.normal;
                    hits[i].distance = plane.distance;
                    // Zero stands for a plane rather than a collider; the response loop sends no
                    // collision event for it.
                    hits[i].colliderInstanceID = 0;
                    hits[i].receiverInstanceID = 0;
                    ++counts.planeHits;
                    break;
                }
        }
    }
    else if (IRaycast* raycaster = GetRaycastInterface())
    {
        // With 100 particles, start 80 and budget 50, the window is 80 to 100 and the rest is
        // looked up. Without a cache the window covers everything from first on, whatever the
        // budget.
        const size_t windowEnd = cache != nullptr ? (size_t)std::min<uint64_t>(count, start + budget) : count;
        const size_t windowStart = cache != nullptr ? std::min(start, windowEnd) : first;
        const float fixedLength = voxelSize * 4.0f > voxelSize ? voxelSize * 4.0f : voxelSize;
        std::vector<IRaycast::BatchedRaycast> rays(windowEnd - windowStart);
        for (size_t i = windowStart; i < windowEnd; ++i)
        {
            const Vector3f v = velocity[i] + animated[i];
            // The position is taken as already advanced, so going back by v * dt gives the start
            // of this step.
            Vector3f s = position[i] - v * dt;
            Vector3f e = position[i];
            // A ray for the cache reaches beyond this step, so that its surface can also serve
            // other particles. It may therefore report something the particle has not reached yet,
            // which is why its hit is preset as not exact.
            if (cache != nullptr)
                e = s + NormalizeOrZero(position[i] - s) * fixedLength;
            PresetHit(hits[i], cache == nullptr);
            if (localSpace)
            {
                s = ParticleTransformPoint(localToWorld, s);
                e = ParticleTransformPoint(localToWorld, e);
            }
            rays[i - windowStart].start = s;
            rays[i - windowStart].end = e;
        }
        std::vector<IRaycast::BatchedRaycastResult> results(rays.size());
        const size_t found = rays.empty() ? 0
                                          : raycaster->BatchIntersect(rays.data(), rays.size(), results.data(),
                                                                      collidesWith.m_Bits, cache != nullptr);
        for (size_t r = 0; r < found && r < results.size(); ++r)
        {
            // Results arrive only for rays that hit, and index tells which ray; adding windowStart
            // turns it back into a particle index.
            const IRaycast::BatchedRaycastResult& result = results[r];
            if (result.index < 0 || (size_t)result.index >= rays.size())
                continue;
            Vector3f point = result.hit.point;
            Vector3f normal = result.hit.normal;
            if (localSpace)
            {
                point = ParticleTransformPoint(worldToLocal, point);
                normal = ParticleTransformDirection(worldToLocal, normal);
            }
            Hit& hit = hits[windowStart + (size_t)result.index];
            hit.normal = normal;
            // The plane is rebuilt from the point and normal in simulation space, since the
            // response works there. A point at height 3 with an upward normal gives -3.
            hit.distance = -Dot(point, normal);
            hit.colliderInstanceID = result.hit.colliderInstanceID;
            hit.receiverInstanceID = result.hit.rigidbodyInstanceID;
            if (cache != nullptr)
            {
                const IRaycast::BatchedRaycast& ray = rays[(size_t)result.index];
                // The key is the ray in world space; the lookup below must build its key in the
                // same space to find the entry.
                cache->Store(ray.start, ray.end - ray.start, ToCacheRecord(normal, hit.distance),
                             hit.colliderInstanceID, hit.receiverInstanceID, voxelSize);
            }
        }
        counts.traced = rays.size();
        // The particles outside the window collide with what the cache remembers.
        auto lookUp = [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i)
            {
                PresetHit(hits[i], false);
                Vector3f s = position[i] - (velocity[i] + animated[i]) * dt;
                Vector3f p = position[i];
                if (localSpace)
                {
                    s = ParticleTransformPoint(localToWorld, s);
                    p = ParticleTransformPoint(localToWorld, p);
                }
                // A miss leaves the distance at kNoHit, so the particle passes through this update
                // without a collision.
                CollisionCacheRecord record;
                if (cache != nullptr && cache->Find(s, p - s, record, hits[i].colliderInstanceID,
                                                    hits[i].receiverInstanceID, voxelSize))
                    FromCacheRecord(record, hits[i].normal, hits[i].distance);
                ++counts.lookedUp;
            }
        };
        // Without a cache both ranges are empty, as the window already spans first to count.
        lookUp(first, windowStart);
        lookUp(windowEnd, count);
    }
    state.traceCursor = budget + start;
    // The comparison keeps the unsigned subtraction from wrapping when untracked budget limits let
    // more rays through than the budget.
    state.rayBudget = counts.traced < budget ? budget - counts.traced : 0;
    // Also covers the case of no ray cast interface: the hits were never preset then, and their
    // zero distances must not reach the response.
    if (counts.traced + counts.lookedUp + counts.planeHits == 0)
        return counts;

    const dynamic_array<SubEmitterRecord>& collisionChildren = system.m_SubEmitterLists[SubModule::kCollision];
    const bool recordEvents = collisionMessages;
    ParticleCollisionEventLists& events = particles.GetCollisionEvents();
    // The index advances only when the particle survives; after a kill the same slot is examined
    // again.
    for (size_t i = first; i < particles.Count();)
    {
        Hit& hit = hits[i];
        if (hit.distance == kNoHit)
        {
            ++i;
            continue;
        }
        const Vector3f n = hit.normal;
        const Vector3f a = particles.animatedVelocity[i];
        const Vector3f v = particles.velocity[i] + a;
        Vector3f& p = particles.position[i];
        Vector3f c;
        if (type != kPlaneCollision)
        {
            const Vector3f w = v * dt;
            const Vector3f previous = p - w;
            const float h = Dot(n, w);
            // Moving away from or along a surface that is not exact is no collision.
            if (h >= 0.0f && !hit.exact)
            {
                ++i;
                continue;
            }
            // A step along the surface has no crossing: the particle goes on as it is.
            if (h == 0.0f)
            {
                ++i;
                continue;
            }
            // The fraction of the step at which the surface is crossed. From height 1 with a step
            // of -4 towards a floor at 0, f is -(0 + 1) / -4 = 0.25.
            const float f = -(hit.distance + Dot(n, previous)) / h;
            if (!hit.exact && (f < 0.0f || f > 1.0f))
            {
                ++i;
                continue;
            }
            // The small push along the normal keeps the contact point from lying exactly on the
            // surface, where rounding could put it on either side.
            c = previous + w * f + n * 0.00001f;
        }
        else
        {
            const float s = hit.distance + Dot(n, p);
            const float h = Dot(n, v);
            if (s > radius || h == 0.0f)
            {
                ++i;
                continue;
            }
            // Here f is a time, not a fraction: the moment the centre is one radius from the
            // plane. With radius 0.5, s 0.2 and h -3 it is -0.1, a tenth of a second back.
            const float f = -(s - radius) / h;
            c = p + v * f;
        }
        // The motion left after the contact is mirrored, damped and reduced along the normal, just
        // as the velocity is below.
        const Vector3f r = p - c;
        const Vector3f rr = (r - n * (2.0f * Dot(r, n))) * kd;
        p = c + rr - n * (kb * Dot(rr, n));
        const Vector3f u = (v - n * (2.0f * Dot(v, n))) * kd;
        // The bounce is worked out on the total velocity; taking a off again stores only the
        // particle's own part, so the sum of both is the bounced velocity.
        particles.velocity[i] = u - n * (kb * Dot(u, n)) - a;
        for (size_t k = 0; k < collisionChildren.size(); ++k)
        {
            ParticleEmissionState carry;
            system.EmitAtParticle(carry, collisionChildren[k], SubModule::kCollision, (int)k, particles, i, 0.0f,
                                  1e-4f, 1.0f);
        }
        // The loss is a share of the starting lifetime: 0.25 of a 4 second particle takes 1 second
        // per collision.
        particles.lifetime[i] -= loss * particles.startLifetime[i];
        if (recordEvents && hit.colliderInstanceID != 0)
        {
            ParticleCollisionEvent event;
            event.intersection = localSpace ? ParticleTransformPoint(localToWorld, c) : c;
            event.normal = localSpace ? ParticleTransformDirection(localToWorld, n) : n;
            // This is the velocity before the bounce; events carry world space values whatever
            // space the system simulates in.
            event.velocity = localSpace ? ParticleTransformDirection(localToWorld, v) : v;
            event.colliderInstanceID = hit.colliderInstanceID;
            event.receiverInstanceID = hit.receiverInstanceID;
            events.Add(event);
        }
        // The strict comparison means a minKillSpeed of zero kills nothing, not even a particle at
        // rest.
        const bool dies = particles.lifetime[i] < 0.0f ||
                          minSq > SqrMagnitude(particles.velocity[i] + particles.animatedVelocity[i]);
        if (dies)
        {
            // The last particle's hit has to follow it into the freed slot, and must be copied
            // before the kill lowers Count().
            hits[i] = hits[particles.Count() - 1];
            system.KillParticle(particles, i);
            continue;
        }
        ++i;
    }
    if (recordEvents)
        events.SortByReceiver();
    return counts;
}
