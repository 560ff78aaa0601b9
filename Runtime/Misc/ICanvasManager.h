#pragma once
// What a camera asks of the canvas UI before it renders outside the frame's passes (scripts,
// terrain imposters): the canvas UI stands above the cameras and registers its manager with
// SetCanvasManager (ModuleInterfaces.h) when its library is in the program.

class Camera;

class ICanvasManager
{
public:
    virtual ~ICanvasManager() = default;
    // The canvas module's two before-render hooks, each when one is registered.
    virtual void RunBeforeRenderHooks() = 0;
    // The canvases made ready for this camera's render.
    virtual void PrepareForCamera(Camera& camera) = 0;
};
