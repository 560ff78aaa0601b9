#pragma once
// The OpenGL ES 3.0 device: renderer kind 11. Its GL buffers come from the process's data
// buffer pool, whose frame it advances at the end of every frame.

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"

class GfxDeviceGLES30 : public GfxDeviceGLES
{
public:
    // The capabilities must be filled first (InitGLES30Caps).
    GfxDeviceGLES30();

    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void EndFrame() override;

private:
    // SetBlendState past its early return.
    [[gnu::noinline]] void BindBlendState(const GLESBlendState* state, float alphaRef);
};

// Makes the shell's OpenGL ES context current, fills the capabilities and makes the device;
// null when no context can be made.
GfxDevice* CreateGfxDeviceGLES30();
