#pragma once
// What applying a pass needs of the cameras and the scene, which stand above the shaders:
// the camera being rendered (its pixel rectangles, projection and HDR flag, for grab
// passes) and the scene's fog mode (for passes that follow it). The render manager installs
// the services while it exists; without them there is no camera and the scene has no fog.
//
// Header only, with the switch that the pre-pass render loop turns off while its lighting
// uses the stencil buffer: the camera library sets both without linking the shaders.

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"

namespace Glintmark
{
// The camera being rendered, as a grab pass reads it.
struct PassCamera
{
    // The pixel rectangle it renders into, relative to its target.
    Rectf renderRect;
    // Its viewport in pixels on the screen, rounded.
    RectInt viewportPixels;
    Matrix4x4f projection;
    bool hdr = false;
};

struct PassCameraServices
{
    // False when no camera is being rendered.
    bool (*getCurrentCamera)(PassCamera& camera) = nullptr;
    // The scene's fog mode: its mode while fog is on, else 0.
    FogMode (*getSceneFogMode)() = nullptr;
};

inline PassCameraServices g_PassCameraServices;

// Null uninstalls. The functions are copied.
inline void SetPassCameraServices(const PassCameraServices* services)
{
    g_PassCameraServices = services != nullptr ? *services : PassCameraServices();
}

inline bool GetCurrentPassCamera(PassCamera& camera)
{
    return g_PassCameraServices.getCurrentCamera != nullptr && g_PassCameraServices.getCurrentCamera(camera);
}

inline FogMode GetSceneFogMode()
{
    return g_PassCameraServices.getSceneFogMode != nullptr ? g_PassCameraServices.getSceneFogMode() : kFogDisabled;
}
} // namespace Glintmark

// 1 at start: applying a pass sets its stencil state. The pre-pass render loop sets 0 while
// its lighting uses the stencil buffer, and 1 again afterwards.
inline uint8_t g_PassStencilEnabled = 1;
