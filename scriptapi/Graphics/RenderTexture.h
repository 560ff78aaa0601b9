#pragma once
// OrmelEngine.RenderTexture, a texture the graphics device renders into: made by scripts with
// its size, depth buffer and format, borrowed from the engine's pool of temporary targets and
// given back, created and released on the device, and made the active render target. Its
// settings can change until the device surfaces are made; after that the engine logs the
// change and ignores it.
#include "scriptapi/Graphics/Texture.h"

namespace OrmelEngine
{
// The pixel formats of render targets (the engine's numbers).
enum class RenderTextureFormat : int32_t
{
    ARGB32 = 0,
    Depth = 1,
    ARGBHalf = 2,
    RGB565 = 4,
    ARGB4444 = 5,
    ARGB1555 = 6,
    Default = 7,
    DefaultHDR = 9,
    ARGBFloat = 11,
    RGFloat = 12,
    RGHalf = 13,
    RFloat = 14,
    RHalf = 15,
    R8 = 16,
    ARGBInt = 17,
    RGInt = 18,
    RInt = 19
};

// How a render target's colours are read and written: as the project's colour space asks,
// as linear values, or with sRGB conversion.
enum class RenderTextureReadWrite : int32_t
{
    Default = 0,
    Linear = 1,
    sRGB = 2
};

struct RenderTexture : Texture
{
    // depth: bits of the depth buffer (0 or less none, up to 16 a 16-bit one, more a 24-bit
    // one). Reads and writes sRGB exactly when the project renders in linear colour space.
    void ctor_format(int32_t width, int32_t height, int32_t depth, RenderTextureFormat format);
    void ctor(int32_t width, int32_t height, int32_t depth);

    // The size, changeable until the texture is created.
    int32_t get_width() { return Internal_GetWidth(this); }
    int32_t get_height() { return Internal_GetHeight(this); }
    void set_width(int32_t value) { Internal_SetWidth(this, value); }
    void set_height(int32_t value) { Internal_SetHeight(this, value); }
    void set_depth(int32_t value);
    void set_format(RenderTextureFormat value);
    // Has no effect: every size is taken as it is.
    void set_isPowerOfTwo(bool value);
    // A cube map rather than a two-dimensional target.
    void set_isCubemap(bool value);
    // Makes the device surfaces now; false when the device cannot (the reason is logged).
    bool Create() { return INTERNAL_CALL_Create(this); }
    // Frees the device surfaces; the texture keeps its settings and can be created again.
    void Release() { INTERNAL_CALL_Release(this); }
    // The target the device renders into; null renders into the back buffer.
    static void set_active(RenderTexture* rt);

    // A pooled render texture of the settings, reused from those given back or made new.
    static RenderTexture* GetTemporary(int32_t width, int32_t height, int32_t depthBuffer, RenderTextureFormat format,
                                       RenderTextureReadWrite readWrite, int32_t antiAliasing);
    static RenderTexture* GetTemporary(int32_t width, int32_t height, int32_t depthBuffer);
    // Back to the pool; a texture that did not come from it is refused with a logged error.
    static void ReleaseTemporary(RenderTexture* temp);

    // The bindings themselves.
    static void Internal_CreateRenderTexture(RenderTexture* rt);
    static int32_t Internal_GetWidth(RenderTexture* rt);
    static void Internal_SetWidth(RenderTexture* rt, int32_t value);
    static int32_t Internal_GetHeight(RenderTexture* rt);
    static void Internal_SetHeight(RenderTexture* rt, int32_t value);
    static void Internal_SetSRGBReadWrite(RenderTexture* rt, bool sRGB);
    static bool INTERNAL_CALL_Create(RenderTexture* self);
    static void INTERNAL_CALL_Release(RenderTexture* self);
    BREVIX_CLASS(RenderTexture)
};
} // namespace OrmelEngine

BREVIX_ENUM_DECL(OrmelEngine::RenderTextureFormat)
BREVIX_ENUM_DECL(OrmelEngine::RenderTextureReadWrite)
