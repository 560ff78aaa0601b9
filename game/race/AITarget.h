#pragma once
// A kart's target point on the racing line: the steering aims the kart at it. It walks along
// the line's samples as the kart comes within 3 of it, stays on the last sample until the
// kart's next lap sends it back to the first, and jumps back next to the kart when the kart
// falls more than 5 behind or away. Four times a second, at a random phase per kart.
#include <cstdint>

#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
struct Car;

struct AITarget : OrmelEngine::BrevixBehaviour
{
    static constexpr float minDist = 3.0f;
    static constexpr float maxDist = 5.0f;

    OrmelEngine::Transform* ai;
    Car* _car;
    int32_t _index;
    brevix::Array<OrmelEngine::Vector3>* _path;
    float _distance;

    // The target of the kart whose transform is `position`, on a game object of its own named
    // "AITarget_" and the kart's name, starting on the sample nearest one unit ahead of it.
    static AITarget* Create(brevix::Array<OrmelEngine::Vector3>* path, OrmelEngine::Transform* position);
    Car* get_car() { return _car; }
    // Follows the kart's laps: each new lap sends the target back to the first sample.
    void set_car(Car* value);
    int32_t get_index() { return _index; }
    brevix::Array<OrmelEngine::Vector3>* get_path() { return _path; }
    void set_path(brevix::Array<OrmelEngine::Vector3>* value) { _path = value; }
    float get_distance() { return _distance; }

    // Moves the target to the sample nearest the point (the first of equals).
    void FindClosest(OrmelEngine::Vector3 point);
    void Start();
    void Calculate();
    void OnNewLap(int32_t lap);
    // The race's main path scanned for the sample nearest the position (the first of equals);
    // the zero vector and -1 for an empty or missing path.
    static OrmelEngine::Vector3 FindClosestPoint(OrmelEngine::Vector3 pos);
    static int32_t FindClosestIndexOnMainPath(OrmelEngine::Vector3 pos);
    BREVIX_CLASS(AITarget)
};
} // namespace Game
