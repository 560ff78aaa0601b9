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
    // Forgets the re-upload finish of this frame.
    void EndFrame() override;

    // Textures (TexturesGLES20.cpp). A unit other than the selected one is selected even
    // when it already holds the texture; 2D and cube textures are bound, other dimensions
    // are recorded on the unit only. The mip bias is not used.
    void SetTexture(ShaderType stage, int unit, int samplerUnit, TextureID texture, TextureDimension dimension,
                    float bias) override;
    // Then binds texture 0 on unit 0 again.
    void SetTextureParams(TextureID texture, TextureDimension dimension, int filter, TextureWrapMode wrap,
                          int anisoLevel, bool hasMipMap, int further) override;
    void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int dataSize, int width,
                         int height, TextureFormat format, int mipCount, uint32_t uploadFlags, int skipMipLevels,
                         int usageMode, int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y,
                                int width, int height, TextureFormat format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                           TextureFormat format, int mipCount, uint32_t uploadFlags, int colorSpace) override;
    // Volume textures do not exist on OpenGL ES 2: reported.
    void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth,
                         TextureFormat format, int mipCount, uint32_t uploadFlags) override;
    // The back buffer's format when render textures take it, else ARGB32; ARGBHalf for HDR
    // where it is supported.
    RenderTextureFormat GetDefaultRenderTextureFormat() override;
    RenderTextureFormat GetDefaultHDRRenderTextureFormat() override;

private:
    // Where the implementation needs it, one glFinish a frame before the first upload into
    // a texture that exists already.
    void FinishBeforeReupload(TextureID texture);
    // The back buffer's format from the default framebuffer's colour bits, read once.
    RenderTextureFormat GetBackBufferFormat();

    bool m_ReuploadFinished = false;
    RenderTextureFormat m_BackBufferFormat = -1;

    // SetBlendState past its early return.
    [[gnu::noinline]] void BindBlendState(const GLESBlendState* state, float alphaRef);
};

// Makes the shell's OpenGL ES context current, fills the capabilities and makes the device;
// null when no context can be made.
GfxDevice* CreateGfxDeviceGLES20();
