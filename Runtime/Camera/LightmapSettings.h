#pragma once
// The lightmap settings: a level's baked lighting. Its lightmaps, which renderers name by
// index (at most 254: a renderer keeps its index in a byte, 255 meaning none), the device
// texture identifiers of each lightmap's textures, the lightmaps mode, the colour space the
// lightmaps were baked in, whether dual lightmaps serve the forward path too, and the scene's
// light probes. Loading a level additively appends its lightmaps behind the current ones.

#include <cstdint>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class Texture2D;
class LightProbes;

// One lightmap: the main, the indirect and a third texture. Files store the first two; the
// third is set at run time only and appending copies it along.
struct LightmapData
{
    PPtr<Texture2D> m_Lightmap;
    PPtr<Texture2D> m_IndirectLightmap;
    PPtr<Texture2D> m_ThirdLightmap;

    static const char* GetTypeString() { return "LightmapData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class LightmapSettings : public LevelGameManager
{
    ORMEL_DECLARE_OBJECT(LightmapSettings, LevelGameManager)
    ORMEL_DECLARE_SERIALIZE(LightmapSettings)
public:
    enum LightmapsMode
    {
        kSingleLightmapsMode = 0,
        kDualLightmapsMode = 1,
        kDirectionalLightmapsMode = 2,
        kRNMMode = 3
    };
    // Renderers keep their lightmap index in a byte: 255 means none.
    static constexpr int kMaxLightmaps = 254;

    // The device texture identifiers of one lightmap's three textures; 0 for a missing one.
    struct TextureIDs
    {
        TextureID lightmap;
        TextureID indirect;
        TextureID third;
    };

    explicit LightmapSettings(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~LightmapSettings() override;

    // Builds the texture identifier cache.
    void AfterLoad(AfterLoadMode mode) override;

    // The display name of a lightmaps mode ("Single Lightmaps", "Dual Lightmaps", "Directional
    // Lightmaps", "RNM"); "Unknown" for other values.
    static const char* GetLightmapsModeName(int mode);

    const std::vector<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    // Replaces the lightmaps and rebuilds the cache.
    void SetLightmaps(const std::vector<LightmapData>& lightmaps);
    // Appends the given lightmaps behind the current ones, as many as the limit of 254 leaves
    // room for; past it "Can't append %i lightmaps, since that would exceed the %i lightmaps
    // limit. Appending only %i lightmaps. Objects that use lightmaps past that limit won't get
    // proper lightmaps." is reported.
    void AppendLightmaps(const std::vector<LightmapData>& lightmaps);
    // Frees the cache and fills it again from the lightmaps' textures.
    void UpdateLightmapTextureIDs();
    // One entry per lightmap while the cache is built; null when there are none.
    const TextureIDs* GetLightmapTextureIDs() const { return m_TextureIDs; }
    int GetLightmapTextureIDCount() const { return m_TextureIDCount; }

    int GetLightmapsMode() const { return m_LightmapsMode; }
    void SetLightmapsMode(int mode) { m_LightmapsMode = mode; }
    int GetBakedColorSpace() const { return m_BakedColorSpace; }
    void SetBakedColorSpace(int colorSpace) { m_BakedColorSpace = colorSpace; }
    // Dual lightmaps serve the forward path too: only in the dual mode with the flag set.
    bool UseDualLightmapsInForward() const { return m_LightmapsMode == kDualLightmapsMode && m_UseDualLightmapsInForward; }
    void SetUseDualLightmapsInForward(bool use) { m_UseDualLightmapsInForward = use; }

    // The scene's light probes, loaded when not in memory; null when the reference names none.
    LightProbes* GetLightProbes() const;
    InstanceID GetLightProbesID() const { return m_LightProbes.GetInstanceID(); }
    void SetLightProbesID(InstanceID probes) { m_LightProbes.SetInstanceID(probes); }

private:
    void FreeTextureIDs();

    TextureIDs* m_TextureIDs;
    int m_TextureIDCount;
    PPtr<LightProbes> m_LightProbes;
    std::vector<LightmapData> m_Lightmaps;
    int32_t m_LightmapsMode;
    int32_t m_BakedColorSpace;
    bool m_UseDualLightmapsInForward;
};

// The scene's settings (manager context slot 20), or null.
LightmapSettings* GetLightmapSettingsPtr();
