#pragma once
// The terrain's collider: one height-field shape made from the terrain data's heightmap and,
// while the world plays, one static capsule actor for every tree whose prefab carries a capsule
// collider. The terrain data is reached only through the terrain manager (ITerrainManager), so
// physics does not depend on the terrain module; the heightmap lists the colliders that use its
// height field and has them make their shapes again when it is rebuilt.

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Physics/Collider.h"

// The terrain's data asset, as physics names it: the class itself belongs to the terrain,
// above physics, so references to it are resolved by class identifier.
struct TerrainDataReference
{
    static constexpr const char* GetClassStringStatic() { return "TerrainData"; }
};

class TerrainCollider : public Collider
{
    ORMEL_DECLARE_OBJECT(TerrainCollider, Collider)
    ORMEL_DECLARE_SERIALIZE(TerrainCollider)
public:
    explicit TerrainCollider(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // The tree actors go and the heightmap's list forgets the collider; the base releases the
    // height-field shape.
    ~TerrainCollider() override;

    // Starts clean; without terrain data, terrain manager or height field no shape is made.
    void Create(Rigidbody* ignore) override;
    // The height field takes its scale from the heightmap only.
    void ScaleChanged() override {}
    // The height-field shape, every tree actor and the heightmap link go.
    void Cleanup() override;
    // The base's handling, then the height field follows the game object's position.
    void TransformChanged(int32_t mask) override;
    // The identity rotation at the game object's world position: rotation and scale do not
    // reach the terrain.
    void SetGlobalPoseFromTransform() override;
    // A terrain takes its materials from the heightmap: setting one is refused.
    bool SupportsMaterial() const override { return false; }

    // Stores a reference that differs from the stored one and makes the shape again; the same
    // reference changes nothing. 0 is none.
    void SetTerrainData(InstanceID terrainData);
    InstanceID GetTerrainData() const { return m_TerrainData.GetInstanceID(); }
    // The terrain data the reference names when it is an object of that class; anything
    // else stored under it counts as none.
    Object* ResolveTerrainData() const;
    bool GetCreateTreeColliders() const { return m_CreateTreeColliders; }
    // Takes effect at the next shape made.
    void SetCreateTreeColliders(bool create) { m_CreateTreeColliders = create; }

    // The first shape of every tree actor made.
    const dynamic_array<physkit::Shape*>& GetTreeShapes() const { return m_TreeShapes; }
    // "OnTerrainChanged": exactly WillBeDestroyed (256) cleans up, before the heightmap goes.
    void OnTerrainChanged(int flags);
    static void InitializeClass();

private:
    void CreateTreeColliders(Object* terrainData);
    void ReleaseTreeColliders();

    PPtr<TerrainDataReference> m_TerrainData;
    bool m_CreateTreeColliders = true;
    ListNode<TerrainCollider> m_HeightmapNode;
    dynamic_array<physkit::Shape*> m_TreeShapes;
};
