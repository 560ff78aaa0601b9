#pragma once
// The stored forms of a camera and of the graphics settings, written field by field as the
// binary transfers lay them out, with any values: the camera tests read them as files hold
// them and the fuzz seeds carry damaged ones.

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
