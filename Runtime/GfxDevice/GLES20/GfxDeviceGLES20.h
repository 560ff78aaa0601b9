#pragma once
// The OpenGL ES 2.0 device: renderer kind 8. Beside what the OpenGL ES devices share it
// keeps the colour mask off depth-only targets, widens partial masks on multisampled
// blending targets where the system needs it, blends with minimum and maximum only where
// the implementation has them, and drops an alpha test "greater" against a reference near
// zero on the GPUs whose fixed-function path has it.

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"

class GfxDeviceGLES20 : public GfxDeviceGLES
{
public:
    // The capabilities must be filled first (InitGLES20Caps).
    GfxDeviceGLES20();

    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    // A depth-only render texture takes no colour: the colour bit is ignored there.
    void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil) override;

private:
    // SetBlendState past its early return.
    [[gnu::noinline]] void BindBlendState(const GLESBlendState* state, float alphaRef);
};

// Makes the shell's OpenGL ES context current, fills the capabilities and makes the device;
// null when no context can be made.
GfxDevice* CreateGfxDeviceGLES20();
