#pragma once
// Draws the trees of one terrain for one camera: near trees as their prototypes' meshes bending
// in the wind (persistent, pooled renderers), trees in the cross-fade band as the same meshes
// squashed towards a plane facing the camera, far trees as camera-facing billboards drawn from
// the imposter texture. A binary tree over the instances rejects whole groups beyond the tree
// distance and draws each group wholly beyond the mesh distance as one cached billboard mesh,
// sorted back to front again only when the camera moves to another side of it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/Graphics/PropertyBlock.h"
#include "Runtime/Graphics/SceneNode.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Terrain/ImposterRenderTexture.h"
#include "Runtime/Terrain/TreeDatabase.h"

class Camera;
class Light;
class Mesh;
class TreeDatabase;
struct TreeInstance;
namespace Ormel
{
class Material;
}

// One sub-mesh of one tree; its memory belongs to the tree renderer's pool, so destroying it
// frees nothing.
class TreeMeshIntermediateRenderer : public MeshIntermediateRenderer
{
public:
    static void* operator new(size_t, void* memory) { return memory; }
    static void operator delete(void*) {}
    static void operator delete(void*, void*) {}
};

// Blocks of 8192 bytes (or the request's size when larger), released as a whole.
class TreeRendererPool
{
public:
    TreeRendererPool() = default;
    ~TreeRendererPool() { Reset(); }
    TreeRendererPool(const TreeRendererPool&) = delete;
    TreeRendererPool& operator=(const TreeRendererPool&) = delete;

    void* Allocate(size_t size);
    void Reset();
    size_t GetBlockCount() const { return m_Blocks.size(); }

private:
    struct Block
    {
        char* memory;
        size_t size;
    };
    std::vector<Block> m_Blocks;
    size_t m_Used = 0;
};

// The renderer records of one tree: the first (-1 for none) and how many.
struct TreeRendererRange
{
    int first;
    int count;
};

// A few neighbouring trees of a leaf with the box around them: culling meets the box with the
// frustum first and tests the trees one by one only where a plane cuts through it.
struct TreeCullCell
{
    AABB bounds;
    // Into the leaf's cull order.
    int32_t begin;
    int32_t end;
    // Every tree's box is finite, so the cell's box holds them all.
    bool finite;
    // The rectangle of the cell's roots across.
    float rootMinX, rootMinZ, rootMaxX, rootMaxZ;
};

// A prototype's part in its trees' billboard quads.
struct TreeBillboardShape
{
    Rectf area;
    float size;
    float halfWidth;
    float negativeHalfWidth;
    float halfHeight;
    // The quad's reach below and above the root and its middle's height, at height scale 1.
    float below;
    float above;
    float middle;
};

struct TreeSpatialNode
{
    explicit TreeSpatialNode(TreeDatabase& owner) : database(owner) {}
    ~TreeSpatialNode();
    TreeSpatialNode(const TreeSpatialNode&) = delete;
    TreeSpatialNode& operator=(const TreeSpatialNode&) = delete;

    bool IsLeaf() const { return left == nullptr; }
    // The mesh goes; state 0.
    void DeleteMesh();

    TreeDatabase& database;
    std::vector<int32_t> instances;
    // A near leaf's trees cell by cell, as positions in instances, with their instances and
    // their roots across (built when first needed, dropped when the leaf changes; the roots
    // stay as the renderers made for the trees do, until the trees are reloaded).
    std::vector<int32_t> cullOrder;
    std::vector<int32_t> cullInstances;
    std::vector<float> cullRootX;
    std::vector<float> cullRootZ;
    std::vector<TreeCullCell> cullCells;
    bool cullCellsBuilt = false;
    AABB bounds = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    Mesh* mesh = nullptr;
    int sortBucket = -1;
    int newBucket = -1;
    // 0 no mesh, 1 visible and in use, -1 visible last frame and not yet this one.
    int meshState = 0;
    Vector3f splitNormal = Vector3f(0.0f, 0.0f, 0.0f);
    float splitDistance = 0.0f;
    std::unique_ptr<TreeSpatialNode> left;
    std::unique_ptr<TreeSpatialNode> right;
};

class TreeRenderer
{
public:
    static constexpr int kLeafLimit = 500;

    TreeRenderer(TreeDatabase& database, const Vector3f& position, int lightmapIndex);
    ~TreeRenderer();
    TreeRenderer(const TreeRenderer&) = delete;
    TreeRenderer& operator=(const TreeRenderer&) = delete;

    // One camera frame: the directional lights that see the terrain's layer, the distances of
    // the terrain.
    void Render(Camera& camera, const std::vector<Light*>& lights, int layer, float billboardDistance,
                float treeDistance, float crossFadeLength);
    // The database's last instance is new.
    void OnTreeAdded();
    // Everything built again from the database.
    void ReloadAll();
    // This frame's mesh trees' renderers and their world bounds for the camera's culling.
    void CollectTreeRenderers(dynamic_array<SceneNode>& nodes, dynamic_array<AABB>& bounds) const;

    void SetLightmapIndex(int index) { m_LightmapIndex = index; }
    int GetLightmapIndex() const { return m_LightmapIndex; }
    bool IsInert() const { return m_Database == nullptr; }
    TreeSpatialNode* GetRoot() const { return m_Root.get(); }
    // What tells renderers and their trees apart, where addresses cannot (the heap hands a
    // freed one's address to the next): the renderer's serial, which each renderer made in the
    // process takes anew, and how many times its spatial tree has been built.
    uint64_t GetSerial() const { return m_Serial; }
    uint32_t GetTreeBuilds() const { return m_TreeBuilds; }
    ImposterRenderTexture* GetImposter() const { return m_Imposter.get(); }
    Ormel::Material* GetBillboardMaterial() const { return m_BillboardMaterial; }
    const PropertyBlock& GetBillboardProperties() const { return m_BillboardProperties; }
    Mesh* GetTreeBillboardMesh() const { return m_TreeBillboardMesh; }
    const std::vector<int32_t>& GetMeshTrees() const { return m_MeshTrees; }
    const std::vector<TreeSpatialNode*>& GetVisibleLeaves() const { return m_VisibleLeaves; }
    // This frame's trees drawn one by one as billboards, farthest first.
    const std::vector<int32_t>& GetBillboards() const { return m_Billboards; }
    float GetTreeDistanceSquared() const { return m_TreeDistanceSquared; }
    float GetCrossFadeLength() const { return m_CrossFadeLength; }
    float GetMeshDistanceSquared() const { return m_MeshDistanceSquared; }
    // The first record and the count of an instance's renderers (first -1: none).
    TreeRendererRange GetInstanceRange(int instance) const { return m_InstanceRanges[(size_t)instance]; }
    TreeMeshIntermediateRenderer* GetRenderer(int record) const
    {
        return static_cast<TreeMeshIntermediateRenderer*>(m_RendererNodes[(size_t)record].renderer);
    }
    size_t GetRendererCount() const { return m_RendererNodes.size(); }
    // The world bounds of one tree.
    AABB TreeWorldBounds(const TreeInstance& instance) const
    {
        const auto& prototypes = m_Database->GetPrototypes();
        const AABB bounds = (size_t)instance.index < prototypes.size() ? prototypes[(size_t)instance.index]->bounds : AABB::zero;
        const Vector3f root = TreeRootPosition(instance);
        const float w = instance.widthScale, h = instance.heightScale;
        return AABB(Vector3f(root.x + w * bounds.m_Center.x, root.y + h * bounds.m_Center.y, root.z + w * bounds.m_Center.z),
                    Vector3f(w * bounds.m_Extent.x, h * bounds.m_Extent.y, w * bounds.m_Extent.z));
    }
    Vector3f TreeRootPosition(const TreeInstance& instance) const
    {
        return Vector3f(instance.position.x * m_TerrainSize.x + m_Position.x,
                        instance.position.y * m_TerrainSize.y + m_Position.y,
                        instance.position.z * m_TerrainSize.z + m_Position.z);
    }

private:
    void BuildTree();
    void Split(TreeSpatialNode& node);
    bool Insert(TreeSpatialNode& node, int instance);
    void CreateRenderers(int instance);
    void DestroyRenderers();
    void Cull(TreeSpatialNode& node);
    void SortLeaf(TreeSpatialNode& node);
    void BuildCullCells(TreeSpatialNode& node);
    // A leaf within the mesh distance: each tree measured, then kept as a mesh tree or a
    // billboard.
    void CullNearLeaf(TreeSpatialNode& node);
    // The billboards culling found, farthest first.
    void SortBillboards();
    // The quads of the trees (indices too when asked for); the mesh made when null.
    void FillBillboardMesh(Mesh*& mesh, const int32_t* trees, size_t count, bool indices, const char* name);
    // The quads' two triangles each, in the order given (null: list order).
    static void WriteQuadIndices(Mesh& mesh, const std::pair<float, int32_t>* order, size_t count);
    void DrawBillboardMesh(Camera& camera, Mesh& mesh, int layer);
    void UpdateMeshTree(int instance, int layer, const Vector3f& cameraForward, float squash, float time);

    uint64_t m_Serial;
    uint32_t m_TreeBuilds = 0;
    TreeDatabase* m_Database = nullptr;
    Ormel::Material* m_BillboardMaterial = nullptr;
    PropertyBlock m_BillboardProperties;
    Vector3f m_TerrainSize = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_Position = Vector3f(0.0f, 0.0f, 0.0f);
    std::unique_ptr<TreeSpatialNode> m_Root;
    float m_TreeDistanceSquared = 0.0f;
    float m_CrossFadeLength = 0.0f;
    float m_MeshDistanceSquared = 0.0f;
    int m_LightmapIndex = -1;
    Mesh* m_TreeBillboardMesh = nullptr;
    std::vector<int32_t> m_MeshTrees;
    std::vector<TreeSpatialNode*> m_VisibleLeaves;
    std::vector<TreeSpatialNode*> m_PreviousLeaves;
    std::vector<int32_t> m_Billboards;
    std::unique_ptr<ImposterRenderTexture> m_Imposter;
    TreeRendererPool m_Pool;
    dynamic_array<SceneNode> m_RendererNodes{kMemTerrain};
    dynamic_array<AABB> m_RendererBounds{kMemTerrain};
    std::vector<TreeRendererRange> m_InstanceRanges;

    // Culling's camera and planes.
    Vector3f m_CameraPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Plane* m_Planes = nullptr;
    // Scratch of the leaf sort, the billboards' sort keys (this frame's are the first
    // m_BillboardKeyCount) and a near leaf's mesh trees, kept between frames.
    std::vector<std::pair<float, int32_t>> m_SortKeys;
    std::vector<uint64_t> m_BillboardKeys;
    size_t m_BillboardKeyCount = 0;
    std::vector<int32_t> m_CulledMeshTrees;
    std::vector<TreeBillboardShape> m_BillboardShapes;
};
