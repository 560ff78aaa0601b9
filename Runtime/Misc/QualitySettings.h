#pragma once
// The quality settings: named quality levels and the current one. Applying a level hands
// its texture and LOD values to those systems; every other value of the current level is
// read where it is needed. The choice survives restarts in the preference
// "OrmelGraphicsQuality". Global manager of context slot 11.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Utilities/EngineString.h"

struct QualitySetting
{
    // The values of level 0 ("Fastest").
    EngineString name = "Fastest";
    int32_t pixelLightCount = 0;
    int32_t shadows = 0;
    int32_t shadowResolution = 0;
    int32_t shadowProjection = 1;
    int32_t shadowCascades = 1;
    float shadowDistance = 15.0f;
    int32_t blendWeights = 1;
    int32_t textureQuality = 1;
    int32_t anisotropicTextures = 0;
    int32_t antiAliasing = 0;
    int32_t vSyncCount = 0;
    bool softParticles = false;
    bool softVegetation = false;
    float lodBias = 0.3f;
    int32_t maximumLODLevel = 0;
    int32_t particleRaycastBudget = 4;

    static const char* GetTypeString() { return "QualitySetting"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Where applying a level hands its values; filled by the texture and LOD systems when
// they start (an empty hook is a system not present).
struct QualityApplyHooks
{
    void (*setAnisotropicFilteringMode)(int mode) = nullptr;
    void (*setMasterTextureLimit)(int limit) = nullptr;
    // Null while there is no LOD group manager.
    void (*setLODBias)(float bias) = nullptr;
    void (*setMaximumLODLevel)(int level) = nullptr;
};
QualityApplyHooks& GetQualityApplyHooks();

class QualitySettings : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(QualitySettings, GlobalGameManager)
    ORMEL_DECLARE_SERIALIZE(QualitySettings)
public:
    // No levels until reset or read.
    explicit QualitySettings(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // The six default levels, "Good" current.
    void Reset() override;
    // Repairs the read levels; an empty list gets one "Good" level.
    void CheckConsistency() override;
    // Restores the remembered level and applies it.
    void AfterLoad(AfterLoadMode mode) override;

    std::vector<std::string> GetQualityLevelNames() const;
    // Clamps, remembers (also when unchanged) and applies.
    void SetQualityLevel(int index, bool applyExpensiveChanges);
    void ApplySettings(int previousIndex, bool applyExpensiveChanges);

    int GetCurrentIndex() const { return m_CurrentQuality; }
    const QualitySetting& GetCurrent() const { return m_QualitySettings[m_CurrentQuality]; }
    std::vector<QualitySetting>& GetLevels() { return m_QualitySettings; }
    int GetStrippedMaximumLODLevel() const { return m_StrippedMaximumLODLevel; }
    void SetStrippedMaximumLODLevel(int level) { m_StrippedMaximumLODLevel = level; }

private:
    std::vector<QualitySetting> m_QualitySettings;
    int32_t m_StrippedMaximumLODLevel = 0;
    int32_t m_CurrentQuality = 0;
};

QualitySettings& GetQualitySettings();
QualitySettings* GetQualitySettingsPtr();
float GetCurrentShadowDistance();
// Asks the screen manager to set up its resolution again with unchanged values.
void ReapplyCurrentResolution();
// The six levels "Fastest" to "Fantastic".
std::vector<QualitySetting> MakeDefaultQualityLevels();
