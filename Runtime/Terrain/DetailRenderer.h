#pragma once
// Draws one terrain's detail objects for one camera: the patch meshes of each render mode
// (0 grass billboards, 1 vertex-lit meshes, 2 grass meshes) are built when first needed, kept
// per patch, and the visible ones queued with the values that make grass wave and billboards
// face the camera.

#include <cstdint>
#include <map>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Math/Vector3.h"

class Camera;
class Mesh;
class TerrainData;
namespace Ormel
{
class Material;
}

struct DetailPatchMesh
{
    Mesh* mesh = nullptr;
    bool visible = false;
    bool noMesh = false;
    bool built = false;
    int lastUsed = 0;
    int x = 0;
    int z = 0;
};

class DetailRenderer
{
public:
    static constexpr int kModeCount = 3;

    DetailRenderer(PPtr<TerrainData> terrainData, int lightmapIndex, const Vector3f& position);
    ~DetailRenderer();
    DetailRenderer(const DetailRenderer&) = delete;
    DetailRenderer& operator=(const DetailRenderer&) = delete;

    // With collectPatches only the patches within the distance are built and kept, the others
    // dropped; without it every patch is built.
    void Render(Camera& camera, int layer, bool collectPatches, float distance, float density);
    // Every patch mesh destroyed.
    void Reset();
    // The meshes of dirty patches destroyed.
    void RemoveDirtyPatches();

    Ormel::Material* GetMaterial(int mode) const { return m_Materials[mode]; }
    const std::map<int, DetailPatchMesh>& GetPatchMeshes(int mode) const { return m_PatchMeshes[mode]; }
    int GetLightmapIndex() const { return m_LightmapIndex; }

private:
    void Touch(int mode, int x, int z, const Vector3f& cameraPosition, float distance, float density, bool frustumTest,
               const void* planes);

    Ormel::Material* m_Materials[kModeCount] = {};
    PPtr<TerrainData> m_TerrainData;
    Vector3f m_TerrainSize = Vector3f(0.0f, 0.0f, 0.0f);
    int m_LightmapIndex;
    std::map<int, DetailPatchMesh> m_PatchMeshes[kModeCount];
    Vector3f m_Position;
    int m_RenderCounter = 0;
    float m_WaveTime = 0.0f;
};
