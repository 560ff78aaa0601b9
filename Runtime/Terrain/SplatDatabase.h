#pragma once
// The splat layers of a terrain asset: the textures painted over the ground with their tiling,
// the alpha maps that weigh them, and the base map drawn from afar.

#include <cstdint>
#include <vector>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Transfer/SerializeTraitsMath.h"
#include "Runtime/Core/Transfer/TransferOptions.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"

class TerrainData;

struct SplatPrototype
{
    PPtr<Texture2D> texture;
    PPtr<Texture2D> normalMap;
    Vector2f tileSize = Vector2f(15.0f, 15.0f);
    Vector2f tileOffset = Vector2f(0.0f, 0.0f);

    static const char* GetTypeString() { return "SplatPrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(texture, "texture");
        transfer.Transfer(normalMap, "normalMap");
        transfer.Transfer(tileSize, "tileSize");
        transfer.Transfer(tileOffset, "tileOffset");
    }
};

class SplatDatabase
{
public:
    // A terrain draws at most 32 passes of four splats.
    static constexpr int kMaxSplats = 128;

    explicit SplatDatabase(TerrainData* owner) : m_Owner(owner) {}
    // Deletes the base map.
    ~SplatDatabase();
    SplatDatabase(const SplatDatabase&) = delete;
    SplatDatabase& operator=(const SplatDatabase&) = delete;

    static const char* GetTypeString() { return "SplatDatabase"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Splats, "m_Splats");
        transfer.Transfer(m_AlphaTextures, "m_AlphaTextures");
        transfer.Transfer(m_AlphamapResolution, "m_AlphamapResolution");
        transfer.Transfer(m_BaseMapResolution, "m_BaseMapResolution");
    }

    std::vector<SplatPrototype>& GetSplatPrototypes() { return m_Splats; }
    const std::vector<SplatPrototype>& GetSplatPrototypes() const { return m_Splats; }
    std::vector<PPtr<Texture2D>>& GetAlphaTextures() { return m_AlphaTextures; }
    int GetAlphamapResolution() const { return m_AlphamapResolution; }
    void SetAlphamapResolution(int resolution) { m_AlphamapResolution = resolution; }
    int GetBaseMapResolution() const { return m_BaseMapResolution; }
    void SetBaseMapResolution(int resolution) { m_BaseMapResolution = resolution; }
    bool IsBaseMapDirty() const { return m_BaseMapDirty; }
    void SetBaseMapDirty() { m_BaseMapDirty = true; }

    // The splats drawn: the stored ones, the first 128 of more (reported once when read).
    int GetSplatCount() const;
    // Reading reports a list longer than 128 splats, naming the asset.
    void CheckStoredSplats();
    Texture2D* GetAlphaTexture(int index) const;
    Texture2D* GetBaseMap() const { return m_BaseMap; }

    // The main thread's step after loading: without mode bit 2 every missing alpha map of the
    // splats is made (the list grown first when it is short) and the base map is to be made
    // again; with it nothing.
    void AfterLoad(int mode);
    // An alpha map of the resolution, every texel the colour, named "SplatAlpha %u" after the
    // number of alpha textures; its instance identifier is the caller's to store.
    Texture2D* CreateAlphaMap(const ColorRGBAf& color);
    // splat count x r x r weights, texel (x, z) at (z * r + x) * splat count, in splat order;
    // r (the alphamap resolution) follows a first alpha map of another width.
    void GetAlphamaps(std::vector<uint8_t>& weights);
    // The base map blended from the splats' textures by their weights; with prepareTexture it
    // is handed to the device as well (main thread). Without it (the loading thread) a new base
    // map has no instance identifier and only its mip chain is built.
    void RecalculateBasemap(bool prepareTexture);
    // Main thread: a base map without an identifier gets one; hidden, clamped and handed to the
    // device.
    void PrepareBasemapTexture();
    // RecalculateBasemap(true) when the base map is dirty; whether it ran.
    bool UpdateBasemapIfDirty();

private:
    void ReportAlphamap(const char* format, int index, bool warning) const;

    TerrainData* m_Owner;
    std::vector<SplatPrototype> m_Splats;
    std::vector<PPtr<Texture2D>> m_AlphaTextures;
    Texture2D* m_BaseMap = nullptr;
    int32_t m_AlphamapResolution = 512;
    int32_t m_BaseMapResolution = 512;
    bool m_BaseMapDirty = true;
};
