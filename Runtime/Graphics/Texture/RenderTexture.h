#pragma once
// A texture the GPU renders into: cameras, image effects, shadows, grabs and scripts make it
// the render target and then sample it like any other texture. Its settings (size, formats,
// depth buffer, anti-aliasing, mip maps, sRGB) are plain fields until it is created; creation
// makes its surfaces on the graphics device, lazily at first activation or grab, so a render
// texture that is never drawn into costs no GPU memory. Once created, every setter refuses.
//
// A multisampled render texture on a device that does not resolve by itself renders into a
// multisampled colour surface and keeps a resolve surface on its texture; it is resolved when
// another target is made active. Every render texture that went through AfterLoad is on the
// render-texture list, which ReleaseAll walks after a device reset.

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Graphics/Texture/Texture.h"

struct RenderSurfaceBase;

// Render-texture formats by name (the others by number, GraphicsCaps.h).
enum : RenderTextureFormat
{
    kRTFormatARGB32 = 0,
    kRTFormatDepth = 1,
    kRTFormatARGBHalf = 2,
    kRTFormatShadowMap = 3,
    kRTFormatRGB565 = 4,
    kRTFormatDefault = 7,
    kRTFormatDefaultHDR = 9,
    kRTFormatARGBFloat = 11
};

// A side a render texture may be a power of two with: positive, a single bit set.
inline bool IsPositivePowerOfTwo(int32_t value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

// Bytes of one sample of a render texture; native depth textures keep no colour bytes, a cube
// map counts six faces, a volume its depth, a mip chain a third more. Computed in 64 bits:
// sizes whose bytes pass what 32 bits hold answer the largest 32-bit value.
int32_t EstimateRenderTextureSize(int width, int height, int volumeDepth, RenderTextureFormat format,
                                  DepthBufferFormat depthFormat, int dimension, bool mipMap);

// How a texture reaches the global shader properties, which stand above textures: the shader
// system installs the binder (null uninstalls). Render textures and the lights' textures bind
// through it; bound textures draw whole (no tiling, no offset).
typedef void (*GlobalTextureBinder)(const char* name, Texture* texture);
void SetGlobalTextureBinder(GlobalTextureBinder binder);
// Binds the texture to the global texture property of that name; nothing while no binder is
// installed or for a null name.
void SetGlobalShaderTexture(const char* name, Texture* texture);

class RenderTexture : public Texture
{
    ORMEL_DECLARE_OBJECT(RenderTexture, Texture)
    ORMEL_DECLARE_SERIALIZE(RenderTexture)
public:
    // Flags of activation.
    enum
    {
        // The current viewport stays.
        kActivateKeepViewport = 1,
        // The previously active multisampled render texture is resolved even when the colour
        // surface stays.
        kActivateForceResolve = 2
    };

    // 256 x 256, ARGB32 with a 24-bit depth buffer, one sample, no mip maps, Clamp.
    explicit RenderTexture(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Releases the surfaces (with an error when it is the active target) and leaves the list.
    ~RenderTexture() override;

    // Sizes below 1 become 1, anti-aliasing is kept within 1..8, depth formats have no mip
    // maps, a cube map is square, a size that is not a power of two (or a depth format) clamps
    // instead of repeating, half-float and depth formats sample by point where the device
    // cannot filter them. Then the texture moves to the head of the render-texture list.
    void AfterLoad(AfterLoadMode mode) override;
    // The estimate of one sample times the anti-aliasing.
    int GetRuntimeByteSize() const override;

    int GetDimension() const override { return m_Dimension; }
    // A render texture has no pixels in memory.
    bool ExtractImage(const ImageDescription&, int) override { return false; }
    // Its surfaces are not device textures that come and go with the others.
    void UnloadFromDevice(bool) override {}
    void ReloadToDevice() override {}
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override { return 1; }
    // The sampling settings on the texture and, when the depth surface is a texture of its
    // own, on that one; only once the surfaces exist (before, there is no device texture).
    void ApplySettings() override;

    // ---- Settings: each refused with an error once created ---------------------------------
    void SetWidth(int width);
    void SetHeight(int height);
    // 0 none, 1 16-bit, 2 24-bit.
    void SetDepthFormat(int format);
    // Default (7) becomes the device's default format; a depth format turns anisotropy off.
    void SetColorFormat(RenderTextureFormat format);
    // 2 two-dimensional, 3 volume, 4 cube.
    void SetDimension(int dimension);
    // 1, 2, 4 or 8; any other value is refused, created or not.
    void SetAntiAliasing(int samples);
    // Mip maps only where the device renders into mip-mapped textures.
    void SetMipMap(bool mipMap);
    // sRGB only while the active colour space is linear and the format is not the device's
    // HDR format. Refused on a created texture even when unchanged.
    void SetSRGBReadWrite(bool srgb);
    // The depth-surface option of the temporary pool (device flag 0x20).
    void SetDepthSurfaceOption(bool option) { m_DepthSurfaceOption = option; }
    void SetCreatedFromScript(bool fromScript) { m_CreatedFromScript = fromScript; }

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetAntiAliasing() const { return m_AntiAliasing; }
    RenderTextureFormat GetColorFormat() const { return m_ColorFormat; }
    int GetDepthFormat() const { return m_DepthFormat; }
    int GetVolumeDepth() const { return m_VolumeDepth; }
    bool GetSRGBReadWrite() const { return m_SRGB; }
    bool GetGenerateMips() const { return m_GenerateMips; }
    bool GetDepthSurfaceOption() const { return m_DepthSurfaceOption; }
    bool GetCreatedFromScript() const { return m_CreatedFromScript; }
    TextureID GetSecondaryTextureID() const { return m_SecondaryTexID; }
    bool IsDepthSurfaceTexture() const { return m_DepthIsTexture; }
    int32_t GetRegisteredSize() const { return m_RegisteredSize; }

    // ---- Surfaces -------------------------------------------------------------------------
    // Created: it has a colour or a depth surface.
    bool IsCreated() const { return m_ColorSurface != nullptr || m_DepthSurface != nullptr; }
    // Makes the surfaces on the device from scratch; false, with an error, when it cannot
    // (silently when render textures are unusable).
    bool Create();
    // Destroys the surfaces; the settings stay and it can be created again. The active
    // render texture is first made inactive, with an error.
    void Release();
    // Destroys the surfaces and gives their bytes back to the device's total.
    void DestroySurfaces();
    RenderSurfaceBase* GetColorSurface() const { return m_ColorSurface; }
    RenderSurfaceBase* GetResolveSurface() const { return m_ResolveSurface; }
    RenderSurfaceBase* GetDepthSurface() const { return m_DepthSurface; }
    // Resolves the multisampled colour into the texture, when it has a resolve surface.
    void ResolveAntiAliasedSurface();
    // The colour (and resolve) and depth surfaces' contents may be dropped.
    void DiscardContents();
    static void DiscardContents(RenderTexture* texture, bool color, bool depth);
    // Copies a rectangle of the bound target into the texture, at its origin; the rectangle
    // is cut to the texture.
    void GrabPixels(int x, int y, int width, int height);
    // Unless the device renders into textures without a flip, the texel height becomes
    // positive when flipped and negative otherwise.
    void AdjustTexelSizeForFlip(bool flipped);
    // Binds the texture to the global shader properties' texture of the name, with the
    // identity matrix, scale (1, 1) and offset (0, 0); nothing while no binder is installed.
    void SetGlobalShaderProperty(const char* name);

    // ---- The active target ----------------------------------------------------------------
    // Whether render textures can be used on this device.
    static bool IsEnabled();
    // The texture the device renders into; null for the back buffer.
    static RenderTexture* GetActive();
    // The texture when render textures are usable and it has (or can now get) its surfaces;
    // else null.
    static RenderTexture* EnsureCreatedForActivation(RenderTexture* texture);
    // Binds the texture's surfaces (at the mip level when it has mip maps), or the back
    // buffer's for null or a texture that cannot be created; true when the target changed or
    // the viewport was set again.
    static bool SetActive(RenderTexture* texture, int mipLevel, int face, uint32_t flags);
    // Binds the surfaces given; texture is the render texture they belong to, or null for the
    // back buffer. False when the same render-texture surfaces were bound already (the
    // viewport is then left alone). Without kActivateKeepViewport a texture's viewport
    // becomes the whole level, the back buffer's the window.
    static bool SetActiveSurfaces(int count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                  RenderTexture* texture, int mipLevel, int face, uint32_t flags);
    // The device's sRGB writes: on while the active colour space is linear and the target is
    // the back buffer or an sRGB texture.
    static void ApplySRGBWrite(RenderTexture* texture);
    // Makes the back buffer active, then releases every render texture on the list, least
    // recently loaded first.
    static void ReleaseAll();
    // The render textures on the list, most recently loaded first.
    static int GetListedCount();

private:
    void UpdateTexelSize();
    bool RefuseWhenCreated(const char* message);

    int32_t m_Width;
    int32_t m_Height;
    int32_t m_AntiAliasing;
    int32_t m_VolumeDepth;
    RenderTextureFormat m_ColorFormat;
    int32_t m_DepthFormat;
    int32_t m_Dimension;
    bool m_MipMap;
    bool m_GenerateMips;
    bool m_SRGB;
    bool m_CreatedFromScript;
    bool m_DepthSurfaceOption;
    bool m_DepthIsTexture;
    TextureID m_SecondaryTexID;
    RenderSurfaceBase* m_ColorSurface;
    RenderSurfaceBase* m_ResolveSurface;
    RenderSurfaceBase* m_DepthSurface;
    int32_t m_RegisteredSize;
    ListNode<RenderTexture> m_ListNode;
};
