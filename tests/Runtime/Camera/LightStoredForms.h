#pragma once
// The stored forms of a light, the render settings and the lightmap settings, written field by
// field as the binary transfers lay them out, with any values: the lighting tests read them as
// files hold them and the fuzz seeds carry damaged ones.

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "Runtime/Math/Color.h"
#include "tests/common/StoredFormBuilder.h"

struct StoredLightValues
{
    int32_t gameObject = 0;
    uint8_t enabled = 1;
    int32_t type = 2;
    ColorRGBAf color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    float cookieSize = 10.0f;
    int32_t shadowType = 0;
    int32_t shadowResolution = -1;
    float shadowStrength = 1.0f, shadowBias = 0.05f, shadowSoftness = 4.0f, shadowSoftnessFade = 1.0f;
    std::pair<int32_t, int32_t> cookie = {0, 0};
    uint8_t drawHalo = 0;
    uint8_t actuallyLightmapped = 0;
    std::pair<int32_t, int32_t> flare = {0, 0};
    int32_t renderMode = 0;
    uint32_t cullingMask = 0xFFFFFFFFu;
    int32_t lightmapping = 1;
};

// The game object, the enabled byte, then the light's fields in their stored order.
inline dynamic_array<uint8_t> StoredLight(const StoredLightValues& v)
{
    StoredFormBuilder stored;
    stored.Reference(v.gameObject, 0).Byte(v.enabled).Align();
    stored.Int(v.type).Floats({v.color.r, v.color.g, v.color.b, v.color.a});
    stored.Floats({v.intensity, v.range, v.spotAngle, v.cookieSize});
    stored.Int(v.shadowType).Int(v.shadowResolution);
    stored.Floats({v.shadowStrength, v.shadowBias, v.shadowSoftness, v.shadowSoftnessFade});
    stored.Reference(v.cookie.first, v.cookie.second).Byte(v.drawHalo).Byte(v.actuallyLightmapped).Align();
    stored.Reference(v.flare.first, v.flare.second).Int(v.renderMode).UInt(v.cullingMask).Int(v.lightmapping);
    return stored.Bytes();
}

// Lights no setter would make: a type past area with colours that are not numbers, a type
// below spot with no range, a spot light with infinite and huge values.
inline std::vector<StoredLightValues> DamagedStoredLights()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    StoredLightValues unknown;
    unknown.type = 4;
    unknown.color = ColorRGBAf(nan, nan, 0.5f, nan);
    unknown.drawHalo = 1;
    StoredLightValues negative;
    negative.type = -1;
    negative.intensity = -infinity;
    negative.range = nan;
    negative.spotAngle = nan;
    negative.shadowType = 99;
    negative.shadowResolution = -7;
    StoredLightValues spot;
    spot.type = 0;
    spot.spotAngle = 1e30f;
    spot.range = infinity;
    spot.cookieSize = -infinity;
    spot.renderMode = 7;
    spot.lightmapping = -3;
    spot.actuallyLightmapped = 0xFF;
    spot.cookie = {3, 9};
    spot.flare = {-1, -1};
    StoredLightValues point;
    point.type = 2;
    point.color = ColorRGBAf(1e30f, -1.0f, nan, 1.0f);
    point.intensity = 1e30f;
    point.range = 1e-30f;
    point.drawHalo = 1;
    point.cullingMask = 0;
    return {unknown, negative, spot, point};
}

struct StoredRenderSettingsValues
{
    uint8_t fog = 0;
    ColorRGBAf fogColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    int32_t fogMode = 3;
    float fogDensity = 0.01f;
    float linearFogStart = 0.0f;
    float linearFogEnd = 300.0f;
    // Stored where older files name it "m_Ambient".
    ColorRGBAf ambient = ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f);
    std::pair<int32_t, int32_t> skybox = {0, 0};
    float haloStrength = 0.5f;
    float flareStrength = 1.0f;
    float flareFadeSpeed = 3.0f;
    std::pair<int32_t, int32_t> haloTexture = {0, 0};
    std::pair<int32_t, int32_t> spotCookie = {0, 0};
};

inline dynamic_array<uint8_t> StoredRenderSettings(const StoredRenderSettingsValues& v)
{
    StoredFormBuilder stored;
    stored.Byte(v.fog).Align().Floats({v.fogColor.r, v.fogColor.g, v.fogColor.b, v.fogColor.a});
    stored.Int(v.fogMode).Floats({v.fogDensity, v.linearFogStart, v.linearFogEnd});
    stored.Floats({v.ambient.r, v.ambient.g, v.ambient.b, v.ambient.a});
    stored.Reference(v.skybox.first, v.skybox.second);
    stored.Floats({v.haloStrength, v.flareStrength, v.flareFadeSpeed});
    stored.Reference(v.haloTexture.first, v.haloTexture.second);
    stored.Reference(v.spotCookie.first, v.spotCookie.second);
    return stored.Bytes();
}

struct StoredLightmapSettingsValues
{
    std::pair<int32_t, int32_t> lightProbes = {0, 0};
    // The count as stored, which may claim more entries than follow.
    int32_t count = 0;
    // Main and indirect lightmap references of the entries that follow.
    std::vector<std::pair<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>>> entries;
    int32_t mode = 1;
    int32_t bakedColorSpace = 0;
    uint8_t useDualLightmapsInForward = 0;
    // Nothing after the entries: a file cut short there.
    bool cutAfterEntries = false;
};

inline dynamic_array<uint8_t> StoredLightmapSettings(const StoredLightmapSettingsValues& v)
{
    StoredFormBuilder stored;
    stored.Reference(v.lightProbes.first, v.lightProbes.second).Int(v.count);
    for (const auto& entry : v.entries)
        stored.Reference(entry.first.first, entry.first.second).Reference(entry.second.first, entry.second.second);
    if (!v.cutAfterEntries)
        stored.Int(v.mode).Int(v.bakedColorSpace).Byte(v.useDualLightmapsInForward).Align();
    return stored.Bytes();
}
