#pragma once
// What the frame and cameras ask of the canvas UI: the canvas UI stands above the cameras and
// the player below it, so it registers its manager with SetCanvasManager (ModuleInterfaces.h)
// when its library is in the program, and the player's canvas hooks call it through here.

class Camera;

class ICanvasManager
{
public:
    virtual ~ICanvasManager() = default;
    // Before a camera renders on its own: camera-mode canvases placed, then the scripts' rebuild.
    virtual void RunBeforeRenderHooks() = 0;
    // The canvases made ready for this camera's render.
    virtual void PrepareForCamera(Camera& camera) = 0;

    // The frame's canvas steps, in the order the player calls them: early, the screen-space
    // roots sized from the screen or their camera; after the scripts' update, camera-mode
    // canvases placed, the scripts' rebuild, world-space and camera-mode canvases handed to
    // cameras; after every camera, overlay canvases drawn onto the screen.
    virtual void UpdateRectTransforms() {}
    virtual void PlaceCameraCanvases() {}
    virtual void WillRenderCanvases() {}
    virtual void SubmitWorldCanvases() {}
    virtual void SubmitCameraCanvases() {}
    virtual void DrawOverlayCanvases() {}
};
