#pragma once
// The terrain module's door for the modules below it: cameras have the enabled terrains prepare
// for them, the terrain collider asks for heightmap data, the navigation height query samples
// terrain heights and the script calls ask for the active terrains. Registered with
// SetTerrainManager while the terrain module runs (ModuleInterfaces.h); without one cameras cull
// no terrain and nothing finds a terrain height.
//
// Terrain data arrives as the engine object itself (a TerrainData): the modules below the
// terrain cannot name its class.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Vector3.h"

class Object;
class TerrainCollider;
class TerrainInstance;
struct SceneNode;
namespace physkit
{
class HeightField;
}

// One tree instance as the terrain collider places a capsule for it.
struct TerrainTreeColliderSource
{
    // The prototype's prefab (a game object), 0 for none.
    int32_t prefab = 0;
    // In the terrain's normalised space.
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    float widthScale = 1.0f;
    float heightScale = 1.0f;
};

class ITerrainManager
{
public:
    virtual ~ITerrainManager() = default;

    // ---- The terrain collider ------------------------------------------------------------------
    // The heightmap's physics height field, built on first request; null for an object that is
    // no terrain data, without samples or without a physics module.
    virtual physkit::HeightField* GetPhysicsHeightField(Object* terrainData) = 0;
    // The kit index of the heightmap's default physic material; 0 without one.
    virtual int GetPhysicsMaterialIndex(Object* terrainData) = 0;
    // The heightmap's world size; zero for an object that is no terrain data.
    virtual Vector3f GetHeightmapSize(Object* terrainData) = 0;
    // The distance between samples on x and z, with the world height on y.
    virtual Vector3f GetHeightmapScale(Object* terrainData) = 0;
    // Links the collider at the end of the heightmap's colliders list (unlinked first).
    virtual void AddHeightmapCollider(Object* terrainData, ListNode<TerrainCollider>& node) = 0;
    // Every tree instance with its prototype's prefab, in order.
    virtual void GetTreeColliderSources(Object* terrainData, dynamic_array<TerrainTreeColliderSource>& trees) = 0;

    // ---- Navigation --------------------------------------------------------------------------
    // terrainPosition.y plus the height at the point's x/z over the terrain at terrainPosition;
    // false for an object that is no terrain data, a point outside it or a terrain of no size.
    virtual bool SampleTerrainHeight(Object* terrainData, const Vector3f& terrainPosition, const Vector3f& point,
                                     float& outHeight) = 0;

    // ---- Cameras -------------------------------------------------------------------------------
    // Before a camera culls with this culling mask: the terrains on its layers queue their
    // patches, details and trees for it.
    virtual void CullTerrains(uint32_t cullingMask) = 0;
    // The mesh trees' renderers of the current camera as culling nodes, with their world bounds
    // (one each, in the same order).
    // (The alignment is spelled out: SceneNode is complete only above this floor; it is the
    // one dynamic_array<SceneNode> takes.)
    virtual void AddTreeRenderersToCulling(dynamic_array<SceneNode, 16>& renderers, dynamic_array<AABB>& bounds) = 0;

    // ---- Terrains ------------------------------------------------------------------------------
    virtual void SetLightmapIndexOfAll(int index) = 0;
    virtual void AddTerrain(TerrainInstance* terrain) = 0;
    virtual void RemoveTerrain(TerrainInstance* terrain) = 0;
    virtual TerrainInstance* GetActiveTerrain() const = 0;
    virtual const dynamic_array<TerrainInstance*>& GetActiveTerrainList() const = 0;
    // Every cached patch renderer gives its vertex buffers back and rebuilds its geometry on
    // its next draw.
    virtual void ReleaseTerrainGeometry() = 0;
    virtual void RestoreTerrainGeometry() = 0;
};
