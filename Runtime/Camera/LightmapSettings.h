#pragma once
// The lightmap settings: a level's lightmaps, which renderers name by index, and the
// lightmaps mode. The stored form, the texture identifier cache and the light probes come
// with lighting; until then the list is set in memory.

#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/BaseClasses/PPtr.h"

class Texture2D;

// One lightmap: the main, the indirect and a third texture (the third is never stored).
struct LightmapData
{
    PPtr<Texture2D> m_Lightmap;
    PPtr<Texture2D> m_IndirectLightmap;
    PPtr<Texture2D> m_ThirdLightmap;
};

class LightmapSettings : public LevelGameManager
{
    ORMEL_DECLARE_OBJECT(LightmapSettings, LevelGameManager)
public:
    enum LightmapsMode
    {
        kSingleLightmapsMode = 0,
        kDualLightmapsMode = 1,
        kDirectionalLightmapsMode = 2,
        kRNMMode = 3
    };

    explicit LightmapSettings(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault)
        : LevelGameManager(label, mode)
    {
    }

    const std::vector<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    void SetLightmaps(const std::vector<LightmapData>& lightmaps) { m_Lightmaps = lightmaps; }
    int GetLightmapsMode() const { return m_LightmapsMode; }
    void SetLightmapsMode(int mode) { m_LightmapsMode = mode; }
    // Dual lightmaps serve the forward path too: only in the dual mode with the flag set.
    bool UseDualLightmapsInForward() const { return m_LightmapsMode == kDualLightmapsMode && m_UseDualLightmapsInForward; }
    void SetUseDualLightmapsInForward(bool use) { m_UseDualLightmapsInForward = use; }

private:
    std::vector<LightmapData> m_Lightmaps;
    int32_t m_LightmapsMode = kDualLightmapsMode;
    bool m_UseDualLightmapsInForward = false;
};

// The scene's settings (manager context slot 20), or null.
LightmapSettings* GetLightmapSettingsPtr();
