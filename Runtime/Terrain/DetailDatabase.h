#pragma once
// The detail objects of a terrain asset (grass and small meshes): patches of per-layer counts,
// the prototypes they are drawn from and the waving grass settings. Its stored record also
// carries the tree database's two lists.

#include <cstdint>
#include <vector>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Transfer/SerializeTraitsMath.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Terrain/TreeDatabase.h"

class TerrainData;

struct DetailPatch
{
    AABB bounds = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    std::vector<uint8_t> layerIndices;
    std::vector<uint8_t> numberOfObjects;
    // Its meshes are to be dropped by the renderers; not stored.
    bool dirty = false;
    // Its lists do not fit the asset's prototypes and sample count: it places nothing.
    bool invalid = false;

    static const char* GetTypeString() { return "DetailPatch"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(bounds, "bounds");
        transfer.Transfer(layerIndices, "layerIndices");
        transfer.Align();
        transfer.Transfer(numberOfObjects, "numberOfObjects");
        transfer.Align();
    }
};

struct DetailPrototype
{
    PPtr<Ormel::GameObject> prototype;
    PPtr<Texture2D> prototypeTexture;
    float minWidth = 1.0f;
    float maxWidth = 2.0f;
    float minHeight = 1.0f;
    float maxHeight = 2.0f;
    float noiseSpread = 10.0f;
    float bendFactor = 1.0f;
    ColorRGBAf healthyColor = ColorRGBAf(67.0f / 255.0f, 249.0f / 255.0f, 42.0f / 255.0f, 1.0f);
    ColorRGBAf dryColor = ColorRGBAf(205.0f / 255.0f, 188.0f / 255.0f, 26.0f / 255.0f, 1.0f);
    float lightmapFactor = 1.0f;
    int32_t renderMode = 2;
    int32_t usePrototypeMesh = 0;

    // The prepared source geometry (RefreshPrototypes), its UVs in the atlas; not stored.
    std::vector<Vector3f> vertices;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uvs;
    std::vector<ColorRGBA32> colors;
    std::vector<uint16_t> triangles;

    static const char* GetTypeString() { return "DetailPrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(prototype, "prototype");
        transfer.Transfer(prototypeTexture, "prototypeTexture");
        transfer.Transfer(minWidth, "minWidth");
        transfer.Transfer(maxWidth, "maxWidth");
        transfer.Transfer(minHeight, "minHeight");
        transfer.Transfer(maxHeight, "maxHeight");
        transfer.Transfer(noiseSpread, "noiseSpread");
        transfer.Transfer(bendFactor, "bendFactor");
        transfer.Transfer(healthyColor, "healthyColor");
        transfer.Transfer(dryColor, "dryColor");
        transfer.Transfer(lightmapFactor, "lightmapFactor");
        transfer.Transfer(renderMode, "renderMode");
        transfer.Transfer(usePrototypeMesh, "usePrototypeMesh");
    }
};

class Mesh;

class DetailDatabase
{
public:
    // Instances a patch mesh holds per render mode at most.
    static constexpr int kMaxVertices = 50000;

    DetailDatabase(TerrainData* owner, TreeDatabase* trees) : m_Owner(owner), m_TreeDatabase(trees) {}
    // The atlas goes with it.
    ~DetailDatabase();
    DetailDatabase(const DetailDatabase&) = delete;
    DetailDatabase& operator=(const DetailDatabase&) = delete;

    static const char* GetTypeString() { return "DetailDatabase"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Patches, "m_Patches");
        transfer.Transfer(m_DetailPrototypes, "m_DetailPrototypes");
        transfer.Transfer(m_PatchCount, "m_PatchCount");
        transfer.Transfer(m_PatchSamples, "m_PatchSamples");
        transfer.Transfer(m_RandomRotations, "m_RandomRotations");
        // Stored under this name since before the fields took their prefix.
        transfer.Transfer(m_WavingGrassTint, "WavingGrassTint");
        transfer.Transfer(m_WavingGrassStrength, "m_WavingGrassStrength");
        transfer.Transfer(m_WavingGrassAmount, "m_WavingGrassAmount");
        transfer.Transfer(m_WavingGrassSpeed, "m_WavingGrassSpeed");
        transfer.Transfer(m_TreeDatabase->GetInstances(), "m_TreeInstances");
        transfer.Transfer(m_TreeDatabase->GetTreePrototypes(), "m_TreePrototypes");
        transfer.Transfer(m_PreloadTextureAtlasData, "m_PreloadTextureAtlasData");
    }

    std::vector<DetailPatch>& GetPatches() { return m_Patches; }
    std::vector<DetailPrototype>& GetDetailPrototypes() { return m_DetailPrototypes; }
    int GetPatchCount() const { return m_PatchCount; }
    // The patch count when the stored patches hold together, else 0.
    int GetUsablePatchCount() const { return HasSoundPatches() ? m_PatchCount : 0; }
    void SetPatchCount(int count) { m_PatchCount = count; }
    int GetPatchSamples() const { return m_PatchSamples; }
    void SetPatchSamples(int samples) { m_PatchSamples = samples; }
    const std::vector<Vector3f>& GetRandomRotations() const { return m_RandomRotations; }
    const ColorRGBAf& GetWavingGrassTint() const { return m_WavingGrassTint; }
    float GetWavingGrassStrength() const { return m_WavingGrassStrength; }
    float GetWavingGrassAmount() const { return m_WavingGrassAmount; }
    float GetWavingGrassSpeed() const { return m_WavingGrassSpeed; }
    std::vector<PPtr<Texture2D>>& GetPreloadTextureAtlasData() { return m_PreloadTextureAtlasData; }
    Texture2D* GetAtlas() const { return m_Atlas; }

    bool IsDirty() const { return m_IsPrototypesDirty; }
    void SetDirty() { m_IsPrototypesDirty = true; }

    // Reading checks the patches: a patch count whose square is not the number of patches
    // leaves no patches; a patch whose lists do not fit (its counts not layers x samples^2, a
    // layer naming no prototype) places nothing. Each is reported naming the asset.
    void CheckStoredPatches();
    // The prototypes' source geometry and the atlas of their textures made again. An atlas
    // made on the loading thread is registered instead and keeps its rectangles.
    void RefreshPrototypes();
    // Loading thread: when every texture of the preload list resolves, they are packed into a
    // new atlas without an instance identifier (no mip chain, not on the device), one rectangle
    // each; nothing when an atlas exists already.
    void PreparePreloadedAtlas();
    void RefreshPrototypesIfDirty()
    {
        if (m_IsPrototypesDirty)
            RefreshPrototypes();
    }
    bool IsPatchEmpty(int x, int z) const;
    bool IsPatchDirty(int x, int z) const;
    // The mesh of every object of the render mode on the patch, placed over a terrain of the
    // size at the density (0..1); null when there are none.
    Mesh* BuildPatchMesh(int x, int z, int mode, float sizeX, float sizeZ, float density);

private:
    // The textures packed into the atlas (its colour space from theirs), one rectangle each.
    void PackAtlas(Texture2D& atlas, const std::vector<Texture2D*>& textures, bool upload);
    // Every prototype's UVs into its atlas rectangle.
    void MapIntoAtlas();
    const DetailPatch* GetPatch(int x, int z) const;
    // Its counts are layers x samples^2 and its layers name prototypes.
    bool Fits(const DetailPatch& patch) const;
    // Whether the patches may be read: a sound patch count and sample count.
    bool HasSoundPatches() const;

    TerrainData* m_Owner;
    TreeDatabase* m_TreeDatabase;
    std::vector<DetailPatch> m_Patches;
    std::vector<DetailPrototype> m_DetailPrototypes;
    int32_t m_PatchCount = 0;
    int32_t m_PatchSamples = 8;
    std::vector<Vector3f> m_RandomRotations;
    Texture2D* m_Atlas = nullptr;
    ColorRGBAf m_WavingGrassTint = ColorRGBAf(0.7f, 0.6f, 0.5f, 0.0f);
    float m_WavingGrassStrength = 0.5f;
    float m_WavingGrassAmount = 0.5f;
    float m_WavingGrassSpeed = 0.5f;
    std::vector<PPtr<Texture2D>> m_PreloadTextureAtlasData;
    std::vector<Rectf> m_AtlasRectangles;
    bool m_IsPrototypesDirty = true;
    bool m_PatchesUnsound = false;
};
