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
    // A uniform buffer for each distinct block a program declares.
    void DeclareConstantBuffer(int id, int size) override;

    // Textures (TexturesGLES30.cpp). Dimension 1 and identifiers without a GL texture bind
    // nothing; a unit in use that holds the texture makes no call at all. A mip bias other
    // than positive infinity is kept on the unit.
    void SetTexture(ShaderType stage, int unit, int samplerUnit, TextureID texture, TextureDimension dimension,
                    float bias) override;
    void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int dataSize, int width,
                         int height, TextureFormat format, int mipCount, uint32_t uploadFlags, int skipMipLevels,
                         int usageMode, int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y,
                                int width, int height, TextureFormat format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                           TextureFormat format, int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth,
                         TextureFormat format, int mipCount, uint32_t uploadFlags) override;

private:
    // SetBlendState past its early return.
    [[gnu::noinline]] void BindBlendState(const GLESBlendState* state, float alphaRef);
};

// Makes the shell's OpenGL ES context current, fills the capabilities and makes the device;
// null when no context can be made.
GfxDevice* CreateGfxDeviceGLES30();
