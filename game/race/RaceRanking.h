#pragma once
// The track of a circuit scene: its checkpoints in lap order, a smoothed racing line sampled at
// equal steps (the main path), the graph of which checkpoint may follow which, and from these
// the place of every kart. Laps count when a kart reaches the start checkpoint from one of the
// two checkpoints before it; four times a second the karts are ranked by laps and distance
// along the main path, and the computer drivers' speed adjustments are derived from the same
// pass.
#include <cstdint>

#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
struct Car;

// One checkpoint of the track graph and the checkpoints that may come after it.
struct Node : brevix::Object
{
    OrmelEngine::Transform* _node;
    brevix::Array<Node*>* _nexts;

    void ctor(OrmelEngine::Transform* mainNode) { _node = mainNode; }
    static Node* Create(OrmelEngine::Transform* mainNode);
    OrmelEngine::Transform* get_node() { return _node; }
    brevix::Array<Node*>* get_nexts() { return _nexts; }
    void set_nexts(brevix::Array<Node*>* value) { _nexts = value; }
    BREVIX_CLASS(Node)
};

struct RaceRanking : OrmelEngine::BrevixBehaviour
{
    // The most main-path samples a lap may have: a checkpoint set whose length or spacing asks
    // for more (or for a count that is no number) is refused.
    static constexpr int32_t kMaxPathSamples = 1 << 20;

    // ---- Scene data --------------------------------------------------------------------------
    OrmelEngine::Transform* checks;
    OrmelEngine::AudioClip* newLapSound;
    // Spacing of the main-path samples along the route.
    float pointDistance;

    // ---- Working data ------------------------------------------------------------------------
    brevix::Array<Car*>* cars;
    brevix::Array<Car*>* positions;
    brevix::Dictionary<Car*, int32_t>* positionsDic;
    brevix::Array<Node*>* nodes;
    brevix::Dictionary<OrmelEngine::Transform*, Node*>* nodesMap;
    brevix::Dictionary<OrmelEngine::Collider*, Node*>* nodesMapCollider;
    // Checkpoint positions raised by 0.1; the last entry repeats the first.
    brevix::Array<OrmelEngine::Vector3>* points;
    // Distance along the checkpoint polygon from checkpoint 0 to each entry of `points`.
    brevix::Array<float>* distances;
    brevix::Array<OrmelEngine::Transform*>* _Waypoints;
    float _Length;
    brevix::Array<OrmelEngine::Vector3>* _mainPath;
    brevix::Array<float>* _mainPathDistance;

    void ctor();
    brevix::Array<OrmelEngine::Transform*>* get_Waypoints() { return _Waypoints; }
    float get_Length() { return _Length; }
    brevix::Array<OrmelEngine::Vector3>* get_mainPath() { return _mainPath; }
    brevix::Array<float>* get_mainPathDistance() { return _mainPathDistance; }
    OrmelEngine::Transform* get_checkpointsParent() { return checks; }

    // Builds the checkpoints, the main path and the graph; called by the race state's Setup
    // before any Start. Without checkpoints it raises System.NullReferenceException; a lap no
    // longer than the spacing leaves the main path empty and raises
    // System.IndexOutOfRangeException; a sample count that is no number or above
    // kMaxPathSamples raises System.OverflowException.
    void Setup();
    void Start();
    // One ranking pass.
    void Calculate();
    void CarInCheckpoint(Car* car, OrmelEngine::Collider* coll);
    // The point of the smoothed route at a distance along the lap.
    OrmelEngine::Vector3 GetRoutePosition(float dist);
    static OrmelEngine::Vector3 CatmullRom(OrmelEngine::Vector3 _P0, OrmelEngine::Vector3 _P1,
                                           OrmelEngine::Vector3 _P2, OrmelEngine::Vector3 _P3, float _i);
    brevix::List<Node*>* FindNextNodes(OrmelEngine::Collider* coll, int32_t level, int32_t maxLevel);
    void CachePositionsAndDistances();
    void OnValidate();
    BREVIX_CLASS(RaceRanking)
};
} // namespace Game
