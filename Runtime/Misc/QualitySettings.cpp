/*
 * Holds the list of quality levels and the index of the current one, and passes the chosen level
 * to other systems through one shared table of function pointers. Reset fills the list with
 * defaults, while CheckConsistency brings values that were read into range. AfterLoad and
 * SetQualityLevel both settle the index and end in ApplySettings, which calls the hooks that are
 * set. GetCurrent indexes the list unchecked, so the list must hold a level and the index must be
 * in range before it is called.
 */
#include "Runtime/Misc/QualitySettings.h"

#include <algorithm>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/iOS/ScreenManager.h"
#include "platform/apple/UserDefaults.h"

namespace
{
const TransferMetaFlags kQualityMetaFlags = 0x800;
const char* const kQualityPreference = "OrmelGraphicsQuality";
}

// The order of the calls is the order in which a sequential format stores the values, so moving,
// adding or dropping one changes how existing data is read.
template <class TransferFunction>
void QualitySetting::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Transfer(pixelLightCount, "pixelLightCount", kQualityMetaFlags);
    transfer.Transfer(shadows, "shadows", kQualityMetaFlags);
    transfer.Transfer(shadowResolution, "shadowResolution", kQualityMetaFlags);
    transfer.Transfer(shadowProjection, "shadowProjection", kQualityMetaFlags);
    transfer.Transfer(shadowCascades, "shadowCascades", kQualityMetaFlags);
    transfer.Transfer(shadowDistance, "shadowDistance", kQualityMetaFlags);
    transfer.Transfer(blendWeights, "blendWeights", kQualityMetaFlags);
    transfer.Transfer(textureQuality, "textureQuality", kQualityMetaFlags);
    transfer.Transfer(anisotropicTextures, "anisotropicTextures", kQualityMetaFlags);
    transfer.Transfer(antiAliasing, "antiAliasing", kQualityMetaFlags);
    transfer.Transfer(softParticles, "softParticles", kQualityMetaFlags);
    transfer.Transfer(softVegetation, "softVegetation", 0x801);
    // Brings the stream back to its alignment after the two bools, before the next integer;
    // without it the values that follow would sit at other offsets.
    transfer.Align();
    transfer.Transfer(vSyncCount, "vSyncCount", kQualityMetaFlags);
    transfer.Transfer(lodBias, "lodBias", kQualityMetaFlags);
    transfer.Transfer(maximumLODLevel, "maximumLODLevel", kQualityMetaFlags);
    transfer.Transfer(particleRaycastBudget, "particleRaycastBudget", kQualityMetaFlags);
}

// Each array holds one setting across the six levels, and the loop gathers entry i of each into
// level i. Index 3, "Good", gets 2 pixel lights, 2 cascades, a shadow distance of 40 and a raycast
// budget of 256. Another level needs an entry in each array and a higher count in both the vector
// and the loop.
std::vector<QualitySetting> MakeDefaultQualityLevels()
{
    const char* names[6] = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
    const int pixelLights[6] = {0, 0, 1, 2, 3, 4};
    const int shadows[6] = {0, 0, 1, 2, 2, 2};
    const int shadowResolution[6] = {0, 0, 0, 1, 2, 2};
    const int cascades[6] = {1, 1, 1, 2, 2, 4};
    const float distance[6] = {15, 20, 20, 40, 70, 150};
    const int blendWeights[6] = {1, 2, 2, 2, 4, 4};
    const int textureQuality[6] = {1, 0, 0, 0, 0, 0};
    const int anisotropic[6] = {0, 0, 1, 1, 2, 2};
    const int antiAliasing[6] = {0, 0, 0, 0, 2, 2};
    const int vSync[6] = {0, 0, 0, 1, 1, 1};
    const bool softParticles[6] = {false, false, false, false, true, true};
    const bool softVegetation[6] = {false, false, false, true, true, true};
    const float lodBias[6] = {0.3f, 0.4f, 0.7f, 1.0f, 1.5f, 2.0f};
    const int raycastBudget[6] = {4, 16, 64, 256, 1024, 4096};
    std::vector<QualitySetting> levels(6);
    for (int i = 0; i < 6; ++i)
    {
        QualitySetting& level = levels[i];
        level.name = names[i];
        level.pixelLightCount = pixelLights[i];
        level.shadows = shadows[i];
        level.shadowResolution = shadowResolution[i];
        level.shadowProjection = 1;
        level.shadowCascades = cascades[i];
        level.shadowDistance = distance[i];
        level.blendWeights = blendWeights[i];
        level.textureQuality = textureQuality[i];
        level.anisotropicTextures = anisotropic[i];
        level.antiAliasing = antiAliasing[i];
        level.vSyncCount = vSync[i];
        level.softParticles = softParticles[i];
        level.softVegetation = softVegetation[i];
        level.lodBias = lodBias[i];
        level.maximumLODLevel = 0;
        level.particleRaycastBudget = raycastBudget[i];
    }
    return levels;
}

// The table is created on the first call, so a system can fill in its hook however early it
// starts. Callers share this one instance.
QualityApplyHooks& GetQualityApplyHooks()
{
    static QualityApplyHooks hooks;
    return hooks;
}

QualitySettings::QualitySettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
}

void QualitySettings::Reset()
{
    Super::Reset();
    m_QualitySettings = MakeDefaultQualityLevels();
    // The index of "Good" in the list just built, so the two assignments belong together.
    m_CurrentQuality = 3;
}

void QualitySettings::CheckConsistency()
{
    Super::CheckConsistency();
    // This comes first because the last clamp uses the size minus one as its upper bound, which
    // would be -1 for an empty list.
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(MakeDefaultQualityLevels()[3]);
    for (QualitySetting& level : m_QualitySettings)
    {
        level.pixelLightCount = std::max(level.pixelLightCount, 0);
        level.shadows = std::clamp(level.shadows, 0, 2);
        level.shadowResolution = std::clamp(level.shadowResolution, 0, 3);
        level.shadowProjection = std::clamp(level.shadowProjection, 0, 1);
        level.shadowCascades = std::clamp(level.shadowCascades, 1, 4);
        // Three cascades are not kept: 3 becomes 2, while 1, 2 and 4 stay.
        if (level.shadowCascades == 3)
            level.shadowCascades = 2;
        // Rounds down to 0, 2, 4 or 8 samples: 1 and negative values give 0, 3 gives 2, 6 gives 4
        // and 16 gives 8.
        if (level.antiAliasing <= 1)
            level.antiAliasing = 0;
        else if (level.antiAliasing <= 3)
            level.antiAliasing = 2;
        else if (level.antiAliasing <= 7)
            level.antiAliasing = 4;
        else
            level.antiAliasing = 8;
        if (level.shadowDistance < 0.0f)
            level.shadowDistance = 0.0f;
        level.blendWeights = std::clamp(level.blendWeights, 1, 4);
        // As with the cascades, 3 falls to 2, which leaves 1, 2 or 4 weights.
        if (level.blendWeights == 3)
            level.blendWeights = 2;
        level.textureQuality = std::clamp(level.textureQuality, 0, 10);
        level.anisotropicTextures = std::clamp(level.anisotropicTextures, 0, 3);
        level.vSyncCount = std::clamp(level.vSyncCount, 0, 2);
        // Written as a negated comparison so that a NaN, which compares false with everything,
        // also becomes 0.
        if (!(level.lodBias > 0.0f))
            level.lodBias = 0.0f;
        level.maximumLODLevel = std::clamp(level.maximumLODLevel, 0, 7);
    }
    m_CurrentQuality = std::clamp(m_CurrentQuality, 0, (int)m_QualitySettings.size() - 1);
}

void QualitySettings::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    if (m_QualitySettings.empty())
        return;
    // The stored index is only the default here: a remembered choice wins over it. The list may
    // have shrunk since that choice was saved, so 5 with four levels left becomes 3. The clamped
    // value is not written back to the preference.
    int remembered = PlayerPrefsGetInt(kQualityPreference, m_CurrentQuality);
    m_CurrentQuality = remembered < 0 ? 0 : std::min(remembered, (int)m_QualitySettings.size() - 1);
    // With -1 there is no previous level to compare with, so loading hands out the values but does
    // not request the resolution again.
    ApplySettings(-1, false);
}

std::vector<std::string> QualitySettings::GetQualityLevelNames() const
{
    std::vector<std::string> names;
    for (const QualitySetting& level : m_QualitySettings)
        names.emplace_back(level.name.c_str(), level.name.size());
    return names;
}

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges)
{
    if (m_QualitySettings.empty())
        return;
    // Taken before the index is overwritten, because ApplySettings compares the old level with the
    // new one. With six levels an index of 9 selects 5, and a negative index selects 0.
    int previous = m_CurrentQuality;
    m_CurrentQuality = index < 0 ? 0 : std::min(index, (int)m_QualitySettings.size() - 1);
    PlayerPrefsSetInt(kQualityPreference, m_CurrentQuality);
    ApplySettings(previous, applyExpensiveChanges);
}

// The hooks run on each call, even when the level has not changed. Only the resolution request
// depends on the flag and on a difference between the two levels.
void QualitySettings::ApplySettings(int previousIndex, bool applyExpensiveChanges)
{
    if (m_QualitySettings.empty())
        return;
    const QualitySetting& level = GetCurrent();
    QualityApplyHooks& hooks = GetQualityApplyHooks();
    if (hooks.setAnisotropicFilteringMode != nullptr)
        hooks.setAnisotropicFilteringMode(level.anisotropicTextures);
    if (hooks.setMasterTextureLimit != nullptr)
        hooks.setMasterTextureLimit(level.textureQuality);
    if (hooks.setLODBias != nullptr)
        hooks.setLODBias(level.lodBias);
    // While the world is playing, the level's value is raised to at least the stripped one: 0 with
    // a stripped level of 2 hands over 2. Otherwise the level's own value is used.
    int maximumLOD = level.maximumLODLevel;
    if (IsWorldPlaying())
        maximumLOD = std::max(maximumLOD, (int)m_StrippedMaximumLODLevel);
    if (hooks.setMaximumLODLevel != nullptr)
        hooks.setMaximumLODLevel(maximumLOD);

    // The range test guards the look-up of the previous level and also turns away the -1 from
    // AfterLoad. Anti-aliasing and vertical sync have no hook; a change in either takes the screen
    // through a new resolution request.
    if (applyExpensiveChanges && previousIndex >= 0 && previousIndex < (int)m_QualitySettings.size())
    {
        const QualitySetting& previous = m_QualitySettings[previousIndex];
        if (previous.antiAliasing != level.antiAliasing || previous.vSyncCount != level.vSyncCount)
            ReapplyCurrentResolution();
    }
}

void ReapplyCurrentResolution()
{
    ScreenManager* screen = GetScreenManagerPtr();
    if (screen == nullptr)
        return;
    // A requested value of -1 means that nothing is pending for it. Each of the four values is
    // chosen separately, the pending one first, so a size requested but not yet in effect is kept
    // instead of being replaced by the present size.
    int width = screen->GetRequestedWidth() != -1 ? screen->GetRequestedWidth() : screen->GetWidth();
    int height = screen->GetRequestedHeight() != -1 ? screen->GetRequestedHeight() : screen->GetHeight();
    int fullScreen = screen->GetRequestedFullscreen() != -1 ? screen->GetRequestedFullscreen() : (int)screen->GetIsFullscreen();
    int refresh = screen->GetRequestedRefreshRate() != -1 ? screen->GetRequestedRefreshRate()
                                                           : screen->GetCurrentResolution().refreshRate;
    screen->RequestResolution(width, height, fullScreen, refresh);
}

template <class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_CurrentQuality, "m_CurrentQuality", kQualityMetaFlags);
    transfer.Transfer(m_QualitySettings, "m_QualitySettings", kQualityMetaFlags);
    transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
}

// Dereferences without a test, so it may be called only once the manager exists; code that can run
// earlier uses the pointer form.
QualitySettings& GetQualitySettings()
{
    return *GetQualitySettingsPtr();
}

QualitySettings* GetQualitySettingsPtr()
{
    return static_cast<QualitySettings*>(GetManagerFromContext(kQualitySettingsSlot));
}

// Returns 0 when there is no manager or no level, so callers need no test of their own.
float GetCurrentShadowDistance()
{
    QualitySettings* settings = GetQualitySettingsPtr();
    return settings != nullptr && !settings->GetLevels().empty() ? settings->GetCurrent().shadowDistance : 0.0f;
}

ORMEL_IMPLEMENT_TRANSFER(QualitySettings)
ORMEL_IMPLEMENT_CLASS(QualitySettings, nullptr, nullptr, nullptr);
