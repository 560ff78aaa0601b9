#pragma once
// Objects that travel along the race's main path, treated as a closed loop: one chases a
// target point running ahead on the path and steers away from karts, one hops from path point
// to path point beside the path at a fixed height above the ground, and the preview lays a
// row of markers ahead of the player's kart. Ground is found by rays straight down, 10 long,
// on layer 9 only.
#include <cstdint>

#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
struct AITarget;

// The point `distance` beside path point i, on the side of `reference`: across the step to the
// next point (the last point's next is point 0).
OrmelEngine::Vector3 SidePoint(brevix::Array<OrmelEngine::Vector3>* path, int32_t i, float distance,
                               OrmelEngine::Vector3 reference);

struct ObjectFollowPath : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Vector3 direction;
    AITarget* aiTarget;
    // Units a second; also the turning rate.
    float speed;
    // From the target; at start the object's own offset from the path is added.
    OrmelEngine::Vector3 offset;
    float startTime;

    void ctor();
    void Start();
    // Heads for the target, pushed away from karts within 5 once its first half second is over.
    void Update();
    void LateUpdate();
    // Its target goes with it.
    void OnDestroy();
    BREVIX_CLASS(ObjectFollowPath)
};

struct FollowPath : OrmelEngine::BrevixBehaviour
{
    // Distance beside the path and height above the ground, both fixed at start.
    float mag;
    float height;
    brevix::Array<OrmelEngine::Vector3>* path;
    int32_t length;
    int32_t closestIndex;
    OrmelEngine::Vector3 dest;
    float speed;

    void ctor();
    // Gone at once when no ground lies under it.
    void Start();
    void Update();
    BREVIX_CLASS(FollowPath)

private:
    void CalculateNext();
    // Moves the destination on while the object is nearer than `range` to it, at most one lap.
    void AdvanceWhileNearer(float range);
};

struct PathPreview : OrmelEngine::BrevixBehaviour
{
    static constexpr int32_t kSamples = 8;

    brevix::Array<OrmelEngine::Transform*>* pathPoints;
    // The preview's sample points, smoothed from step to step.
    brevix::Array<OrmelEngine::Vector3>* positions;

    // Makes the samples and switches its object off until something switches it on.
    void Start();
    void FixedUpdate();
    BREVIX_CLASS(PathPreview)
};
} // namespace Game
