#pragma once
// The stored forms of a camera, the graphics settings, LOD groups, occlusion portals and areas
// and wind zones, written field by field as the binary transfers lay them out, with any
// values: the camera tests read them as files hold them and the fuzz seeds carry damaged ones.

#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "tests/common/StoredFormBuilder.h"

struct StoredCameraValues
{
    int32_t gameObject = 0;
    uint8_t enabled = 1;
    uint32_t clearFlags = 1;
    ColorRGBAf background = ColorRGBAf(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f);
    Rectf viewport = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float fieldOfView = 60.0f;
    uint8_t orthographic = 0;
    float orthographicSize = 5.0f;
    float depth = 0.0f;
    uint32_t cullingMask = 0xFFFFFFFFu;
    int32_t renderingPath = -1;
    // (file, path) in a file, (instance identifier, 0) in memory.
    std::pair<int32_t, int32_t> targetTexture = {0, 0};
    uint32_t targetDisplay = 0;
    uint8_t hdr = 0;
    uint8_t occlusionCulling = 1;
    float stereoConvergence = 10.0f;
    float stereoSeparation = 0.022f;
};

// The game object, the enabled byte, then the camera's fields in their stored order.
inline dynamic_array<uint8_t> StoredCamera(const StoredCameraValues& v)
{
    StoredFormBuilder stored;
    stored.Reference(v.gameObject, 0).Byte(v.enabled).Align();
    stored.UInt(v.clearFlags).Floats({v.background.r, v.background.g, v.background.b, v.background.a});
    stored.Floats({v.viewport.x, v.viewport.y, v.viewport.width, v.viewport.height});
    stored.Floats({v.nearClip, v.farClip, v.fieldOfView}).Byte(v.orthographic).Align();
    stored.Floats({v.orthographicSize, v.depth}).UInt(v.cullingMask).Int(v.renderingPath);
    stored.Reference(v.targetTexture.first, v.targetTexture.second).UInt(v.targetDisplay);
    stored.Byte(v.hdr).Byte(v.occlusionCulling).Align();
    stored.Floats({v.stereoConvergence, v.stereoSeparation});
    return stored.Bytes();
}

// The list of always-included shaders, as (file, path) pairs.
inline dynamic_array<uint8_t> StoredGraphicsSettings(const std::vector<std::pair<int32_t, int32_t>>& shaders)
{
    StoredFormBuilder stored;
    stored.Int((int32_t)shaders.size());
    for (const auto& shader : shaders)
        stored.Reference(shader.first, shader.second);
    return stored.Bytes();
}

// A LOD group's level: its height and its renderers as (file, path) or (instance identifier, 0).
struct StoredLODLevel
{
    float height = 0.5f;
    std::vector<std::pair<int32_t, int32_t>> renderers;
};

struct StoredLODGroupValues
{
    int32_t gameObject = 0;
    float point[3] = {0.0f, 0.0f, 0.0f};
    float size = 1.0f;
    float transitionHeight = 0.0f;
    std::vector<StoredLODLevel> levels;
    uint8_t enabled = 1;
};

// The game object, the point, size and transition height, the levels, then the enabled byte
// with nothing after it.
inline dynamic_array<uint8_t> StoredLODGroup(const StoredLODGroupValues& v)
{
    StoredFormBuilder stored;
    stored.Reference(v.gameObject, 0).Floats({v.point[0], v.point[1], v.point[2], v.size, v.transitionHeight});
    stored.Int((int32_t)v.levels.size());
    for (const StoredLODLevel& level : v.levels)
    {
        stored.Float(level.height).Int((int32_t)level.renderers.size());
        for (const auto& renderer : level.renderers)
            stored.Reference(renderer.first, renderer.second);
    }
    stored.Byte(v.enabled);
    return stored.Bytes();
}

// The game object, the open byte with its padding, the centre and the size.
inline dynamic_array<uint8_t> StoredOcclusionPortal(int32_t gameObject, uint8_t open, const float (&center)[3],
                                                    const float (&size)[3])
{
    StoredFormBuilder stored;
    stored.Reference(gameObject, 0).Byte(open).Align();
    stored.Floats({center[0], center[1], center[2], size[0], size[1], size[2]});
    return stored.Bytes();
}

// The game object, the size and the centre, the view-volume byte with its padding.
inline dynamic_array<uint8_t> StoredOcclusionArea(int32_t gameObject, const float (&size)[3], const float (&center)[3],
                                                  uint8_t viewVolume)
{
    StoredFormBuilder stored;
    stored.Reference(gameObject, 0).Floats({size[0], size[1], size[2], center[0], center[1], center[2]});
    stored.Byte(viewVolume).Align();
    return stored.Bytes();
}

struct StoredWindZoneValues
{
    int32_t gameObject = 0;
    uint8_t enabled = 1;
    int32_t mode = 0;
    float radius = 20.0f, main = 1.0f, turbulence = 1.0f, pulseMagnitude = 0.5f, pulseFrequency = 0.01f;
};

// The behaviour's fields, then the mode and the five floats with no padding after them.
inline dynamic_array<uint8_t> StoredWindZone(const StoredWindZoneValues& v)
{
    StoredFormBuilder stored;
    stored.Reference(v.gameObject, 0).Byte(v.enabled).Align().Int(v.mode);
    stored.Floats({v.radius, v.main, v.turbulence, v.pulseMagnitude, v.pulseFrequency});
    return stored.Bytes();
}

// A behaviour without fields of its own: its game object and enabled byte.
inline dynamic_array<uint8_t> StoredBehaviour(int32_t gameObject, uint8_t enabled)
{
    StoredFormBuilder stored;
    stored.Reference(gameObject, 0).Byte(enabled).Align();
    return stored.Bytes();
}

// A halo's: the behaviour's fields, the colour's four bytes and the size.
inline dynamic_array<uint8_t> StoredHalo(int32_t gameObject, uint8_t enabled, uint32_t rgba, float size)
{
    StoredFormBuilder stored;
    stored.Reference(gameObject, 0).Byte(enabled).Align().UInt(rgba).Float(size);
    return stored.Bytes();
}

struct StoredFlareElementValues
{
    uint32_t image = 0;
    float position = 0.0f, size = 0.5f;
    ColorRGBAf color = ColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f);
    uint8_t useLightColor = 1, rotate = 0, zoom = 1, fade = 1;
};

// A flare's: its name, the atlas reference, the layout, the elements (each padded after its four
// flags) and the fog flag with its padding; count overrides the number of elements stored.
inline dynamic_array<uint8_t> StoredFlare(const char* name, int32_t layout,
                                          const std::vector<StoredFlareElementValues>& elements, int32_t count = -1,
                                          uint8_t useFog = 1)
{
    StoredFormBuilder stored;
    stored.String(name).Align().Reference(0, 0).Int(layout).Int(count >= 0 ? count : (int32_t)elements.size());
    for (const StoredFlareElementValues& e : elements)
    {
        stored.UInt(e.image).Floats({e.position, e.size, e.color.r, e.color.g, e.color.b, e.color.a});
        stored.Byte(e.useLightColor).Byte(e.rotate).Byte(e.zoom).Byte(e.fade).Align();
    }
    stored.Byte(useFog).Align();
    return stored.Bytes();
}

// A lens flare's: the behaviour's fields, the flare reference, colour, brightness, fade speed,
// ignore layers and the directional flag with its padding.
inline dynamic_array<uint8_t> StoredLensFlare(int32_t gameObject, std::pair<int32_t, int32_t> flare,
                                              const ColorRGBAf& color, float brightness, float fadeSpeed,
                                              uint32_t ignoreLayers, uint8_t directional)
{
    StoredFormBuilder stored;
    stored.Reference(gameObject, 0).Byte(1).Align().Reference(flare.first, flare.second);
    stored.Floats({color.r, color.g, color.b, color.a, brightness, fadeSpeed}).UInt(ignoreLayers).Byte(directional).Align();
    return stored.Bytes();
}

struct StoredProjectorValues
{
    int32_t gameObject = 0;
    uint8_t enabled = 1;
    float nearClip = 0.1f, farClip = 100.0f, fieldOfView = 60.0f, aspect = 1.0f;
    uint8_t orthographic = 0;
    float orthographicSize = 10.0f;
    std::pair<int32_t, int32_t> material = {0, 0};
    uint32_t ignoreLayers = 0;
};

// A projector's: the behaviour's fields, four floats, the orthographic flag with its padding,
// the size, the material reference and the ignored layers.
inline dynamic_array<uint8_t> StoredProjector(const StoredProjectorValues& v)
{
    StoredFormBuilder stored;
    stored.Reference(v.gameObject, 0).Byte(v.enabled).Align();
    stored.Floats({v.nearClip, v.farClip, v.fieldOfView, v.aspect}).Byte(v.orthographic).Align();
    stored.Float(v.orthographicSize).Reference(v.material.first, v.material.second).UInt(v.ignoreLayers);
    return stored.Bytes();
}
