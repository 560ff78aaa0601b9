#pragma once
// The height grid of a terrain asset: square 16-bit samples with a scale, a pyramid of
// 16 x 16-cell patches with a stored error and height range each, and the physics height field
// built from the samples.
//
// Sample (x, y), x along the terrain's local x and y along its local z, is element
// x * height + y; its height in world units is value * scale.y / 32766. Patch (x, y) of level L
// (0 the finest) covers samples 16 * x * 2^L .. 16 * (x + 1) * 2^L in each direction; the
// patches of all levels share one numbering, level 0 first, each level row by row.
//
// Stored data is checked when it is read (CheckStoredGrid): a grid that is not
// 16 * 2^levels + 1 samples a side, lists of other lengths or a scale that is not positive leave
// the heightmap empty, and every query answers for an empty grid without reading a sample.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Vector3.h"

class PhysicMaterial;
class TerrainCollider;
class TerrainData;
class VBO;
namespace physkit
{
class HeightField;
}

class TerrainNeighbour;

// The four terrains adjoining one: along -x, +z, +x and -z. Null where there is none.
struct TerrainNeighbours
{
    const TerrainNeighbour* left = nullptr;
    const TerrainNeighbour* top = nullptr;
    const TerrainNeighbour* right = nullptr;
    const TerrainNeighbour* bottom = nullptr;
};

// A terrain as its neighbours' normals see it across their seams; the terrain instance is one.
class TerrainNeighbour
{
public:
    virtual ~TerrainNeighbour() = default;
    // Null when the terrain's data does not resolve.
    virtual TerrainData* GetNeighbourTerrainData() const = 0;
    // The terrain's own neighbours.
    virtual TerrainNeighbours GetNeighbours() const = 0;
};

// What the patch renderer draws one patch with: its vertex and index counts, its primitive
// kind and its bounds in the terrain's space.
struct TerrainPatchGeometry
{
    int vertexCount = 0;
    int indexCount = 0;
    GfxPrimitiveType topology = kPrimitiveTriangles;
    AABB bounds = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
};

class Heightmap
{
public:
    // A patch side in cells; its vertices per side are one more.
    static constexpr int kPatchSize = 16;
    static constexpr int kPatchVertices = (kPatchSize + 1) * (kPatchSize + 1);
    // One vertex of a patch: position, normal, texture coordinate.
    static constexpr int kPatchVertexStride = 32;

    explicit Heightmap(TerrainData* owner);
    // Releases the physics height field through the physics module.
    virtual ~Heightmap();
    Heightmap(const Heightmap&) = delete;
    Heightmap& operator=(const Heightmap&) = delete;
    virtual void AwakeFromLoad() {}

    static const char* GetTypeString() { return "Heightmap"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Heights, "m_Heights");
        transfer.Align();
        transfer.Transfer(m_PrecomputedError, "m_PrecomputedError");
        transfer.Transfer(m_MinMaxPatchHeights, "m_MinMaxPatchHeights");
        transfer.Transfer(m_DefaultPhysicMaterial, "m_DefaultPhysicMaterial");
        transfer.Transfer(m_Width, "m_Width");
        transfer.Transfer(m_Height, "m_Height");
        transfer.Transfer(m_Levels, "m_Levels");
        transfer.Transfer(m_Scale, "m_Scale");
    }

    // Whether the stored grid holds together: each side 16 * 2^levels + 1 samples, that many
    // squared samples, an error per patch and two heights per patch, a scale positive and
    // finite on every axis. Otherwise problem says what is wrong and the heightmap is emptied.
    bool CheckStoredGrid(std::string& problem);
    // No samples, no patches, scale (1, 1, 1); the physic material stays.
    void Clear();

    // ---- Queries ------------------------------------------------------------------------------
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetLevels() const { return m_Levels; }
    const Vector3f& GetScale() const { return m_Scale; }
    bool IsEmpty() const { return m_Heights.empty(); }
    const std::vector<int16_t>& GetHeights() const { return m_Heights; }
    // Replaces the grid (its sizes follow from the levels) with every patch's error and range
    // computed; for data made in code.
    void SetHeights(int levels, const std::vector<int16_t>& heights, const Vector3f& scale);
    // Marks the patch to be recomputed by RecomputeMarkedPatches, as a height change does.
    void MarkPatch(int patchIndex);
    const std::vector<float>& GetPrecomputedErrors() const { return m_PrecomputedError; }
    const std::vector<float>& GetMinMaxPatchHeights() const { return m_MinMaxPatchHeights; }
    PPtr<PhysicMaterial> GetDefaultPhysicMaterial() const { return m_DefaultPhysicMaterial; }
    void SetDefaultPhysicMaterial(PPtr<PhysicMaterial> material) { m_DefaultPhysicMaterial = material; }

    // Height of sample (x, y) in world units, x and y clamped to the grid; 0 on an empty grid.
    float GetHeightAt(int x, int y) const;
    // (scale.x * (width - 1), scale.y, scale.z * (height - 1)).
    Vector3f GetSize() const;
    // The surface height at normalised u (along x), v (along z), the cell split along its
    // diagonal; positions slightly outside 0..1 extrapolate the edge cell, further ones meet the
    // edge height.
    float GetInterpolatedHeight(float u, float v) const;
    // The unit surface normal there, bilinear over the four samples' normals.
    Vector3f GetInterpolatedNormal(float u, float v) const;
    // The Sobel normal at a sample from this grid's clamped samples.
    Vector3f GetSampleNormal(int x, int y) const;
    // The same with samples beyond an edge read from the adjoining terrains, so that normals of
    // two terrains match on their shared edge.
    Vector3f GetSampleNormalAcrossNeighbours(int x, int y, const TerrainNeighbours& neighbours) const;

    // ---- Patches ------------------------------------------------------------------------------
    // Whether (x, y, level) names a patch of the grid.
    bool IsPatch(int x, int y, int level) const;
    int GetPatchCount() const;
    int GetPatchIndex(int x, int y, int level) const;
    // The stored error of the patch; 0 for one the grid does not have.
    float GetPatchError(int x, int y, int level) const;
    // In the terrain's space; empty for a patch the grid does not have.
    AABB GetPatchBounds(int x, int y, int level) const;
    // Computes the error and range of every patch marked +infinity, level by level, row by
    // row, into indices.
    void RecomputeMarkedPatches(std::vector<int>& indices);
    // The patch's 289 vertices handed to the buffer, its geometry's vertex count and bounds set;
    // nothing for a patch the grid does not have.
    void BuildPatchVertices(VBO& buffer, TerrainPatchGeometry& geometry, int x, int y, int level,
                            const TerrainNeighbours& neighbours) const;
    // The shared index strip of the edge mask (PatchIndices.h) handed to the buffer, with its
    // count and the strip primitive in the geometry.
    static void BuildPatchIndices(VBO& buffer, TerrainPatchGeometry& geometry, int edgeMask);

    // ---- Physics ------------------------------------------------------------------------------
    // The physics height field, built on first request; null without a physics module or
    // samples.
    physkit::HeightField* GetPhysicsHeightField();
    // The default physic material's kit index; 0 without one.
    int GetDefaultMaterialIndex() const;
    // Makes or reloads the physics height field, then every linked collider makes its shape
    // again, the last linked first.
    void RebuildPhysics();
    // Colliders link themselves while their shape uses the height field.
    void AddCollider(ListNode<TerrainCollider>& node) { m_Colliders.PushBack(node); }
    const List<TerrainCollider>& GetColliders() const { return m_Colliders; }

private:
    // The cell a normalised position falls in (the sample position limited, then cut toward
    // zero) and the fractions within it.
    struct Cell
    {
        int x, y;
        float tx, ty;
    };
    Cell CellAt(float u, float v) const;
    int16_t RawSample(int x, int y) const { return m_Heights[(size_t)x * m_Height + y]; }
    float ComputePatchError(int x, int y, int level) const;
    void ComputePatchMinMax(int x, int y, int level, float& minimum, float& maximum) const;
    // The 17 x 17 level samples of the patch in world units, unclamped.
    void GatherPatchSamples(int x, int y, int level, float (&samples)[kPatchSize + 1][kPatchSize + 1]) const;
    // The physics description's samples: heights with the default material and the
    // tessellation bit.
    void UpdatePhysicsHeightField();

    TerrainData* m_Owner;
    std::vector<int16_t> m_Heights;
    std::vector<float> m_PrecomputedError;
    std::vector<float> m_MinMaxPatchHeights;
    List<TerrainCollider> m_Colliders;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Levels = 0;
    Vector3f m_Scale = Vector3f(1.0f, 1.0f, 1.0f);
    PPtr<PhysicMaterial> m_DefaultPhysicMaterial;
    physkit::HeightField* m_PhysicsHeightField = nullptr;
};
