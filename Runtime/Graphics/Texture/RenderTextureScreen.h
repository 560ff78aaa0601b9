#pragma once
// What render textures and texture read-backs need of the cameras, which stand above them:
// the rectangle where the back buffer is drawn (the render manager's window, as it is and
// converted for the device) and the pixel rectangle of the camera being rendered. The cameras install the functions while the render
// manager exists; without them the back buffer's viewport is left alone and camera-relative
// sizes have no camera.

#include "Runtime/Math/Rect.h"

struct RenderTextureScreen
{
    // The back buffer's viewport; false when there is none to set.
    bool (*getBackBufferViewport)(RectInt& viewport) = nullptr;
    // The current camera's render rectangle in pixels, rounded; false without a camera.
    bool (*getCurrentCameraRect)(RectInt& rect) = nullptr;
    // The render manager's window rectangle, rounded; false without a render manager.
    bool (*getWindowRect)(RectInt& window) = nullptr;
};

// Null uninstalls. The functions are copied.
void SetRenderTextureScreen(const RenderTextureScreen* screen);
const RenderTextureScreen& GetRenderTextureScreen();
