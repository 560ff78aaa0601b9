#pragma once
// The baked occlusion scene: rooms as the occlusion-culling kit's cells, the doors between
// them as its gates and the renderers standing in them as its static objects, baked into the
// bytes the scene settings store ("m_PVSData").
//
// The scene is a row of four rooms along +z, each 10 wide (x -5..5), 5 high (y 0..5) and 10
// deep, the first from z 0. Doors lead from room 0 to room 1 (z 10) and from room 1 to room 2
// (z 20), both closed; a wall stands between rooms 2 and 3. A unit box stands in the middle of each room
// (x 0, y 2, z 5, 15, 25, 35).

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Math/AABB.h"

class Mesh;
class MeshRenderer;
class OcclusionPortal;
class SceneSettings;
namespace Ormel
{
class GameObject;
}

namespace databuilder
{
struct OcclusionDoor
{
    AABB box;
};

// Bakes a scene: each room a cell that sees the objects whose bounds meet it; each door a gate
// between the first two rooms its box meets, on both rooms' boundaries. Object i carries user
// index i; door d the user index objectCount + d (its place among the portal references).
std::vector<uint8_t> BakeOcclusionData(const std::vector<AABB>& objects, const std::vector<AABB>& rooms,
                                       const std::vector<OcclusionDoor>& doors);

// The rooms, doors and boxes of the scene described above.
std::vector<AABB> OcclusionSceneRooms();
std::vector<OcclusionDoor> OcclusionSceneDoors();
std::vector<AABB> OcclusionSceneBoxes();

// The scene as live objects: a game object "Room<n>" with a transform, mesh filter and mesh
// renderer per box over one unit-cube mesh, a game object "Door<n>" with a transform and a
// closed occlusion portal over each door, and scene settings holding the baked data, the
// boxes' renderers as PVS objects and the doors' portals as PVS portals. The caller owns the
// objects (DestroyOcclusionScene).
struct OcclusionScene
{
    Mesh* mesh = nullptr;
    std::vector<Ormel::GameObject*> rooms;
    std::vector<MeshRenderer*> boxes;
    std::vector<Ormel::GameObject*> doors;
    std::vector<OcclusionPortal*> portals;
    SceneSettings* settings = nullptr;
};
bool BuildOcclusionScene(OcclusionScene& scene, std::string& error);
void DestroyOcclusionScene(OcclusionScene& scene);
} // namespace databuilder
