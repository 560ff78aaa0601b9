#pragma once
// A texture the GPU renders into: cameras with a target texture draw into one. Its settings
// (size, formats, anti-aliasing) are plain fields until it is created; creation makes its
// colour and depth surfaces on the graphics device, and activation binds them as the
// device's render target.
//
// What this holds is what cameras need: the stored form, the checks after loading,
// creation of the surfaces, and making a texture or the back buffer the active target. The
// temporary pool, read-back, resolves and the device's refusals come with the render
// targets of the OpenGL ES device.

#include "Runtime/Graphics/Texture/Texture.h"

struct RenderSurfaceBase;

class RenderTexture : public Texture
{
    ORMEL_DECLARE_OBJECT(RenderTexture, Texture)
    ORMEL_DECLARE_SERIALIZE(RenderTexture)
public:
    // Flags of activation.
    enum
    {
        // The current viewport stays.
        kActivateKeepViewport = 1
    };

    // 256 x 256, ARGB32 with a 24-bit depth buffer, one sample, no mip maps, Clamp.
    explicit RenderTexture(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Releases the surfaces.
    ~RenderTexture() override;

    // Sizes below 1 become 1, anti-aliasing is kept within 1..8, depth formats have no mip
    // maps, a cube map is square, and a size that is not a power of two (or a depth
    // format) clamps instead of repeating.
    void AfterLoad(AfterLoadMode mode) override;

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

    // Refused once created, with an error.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetDepthFormat(int format);
    int GetAntiAliasing() const { return m_AntiAliasing; }
    int GetColorFormat() const { return m_ColorFormat; }
    int GetDepthFormat() const { return m_DepthFormat; }

    // Created: it has a colour or a depth surface.
    bool IsCreated() const { return m_ColorSurface != nullptr || m_DepthSurface != nullptr; }
    // Makes the surfaces on the device; false, with an error, when it cannot.
    bool Create();
    // Destroys the surfaces; the settings stay and it can be created again.
    void Release();
    RenderSurfaceBase* GetColorSurface() const { return m_ColorSurface; }
    RenderSurfaceBase* GetDepthSurface() const { return m_DepthSurface; }

    // Whether render textures can be used on this device.
    static bool IsEnabled();
    // The texture the device renders into; null for the back buffer.
    static RenderTexture* GetActive();
    // The texture when render textures are usable and it exists on the device or can be
    // created now; else null.
    static RenderTexture* GetUsableTarget(RenderTexture* texture);
    // Binds the texture's surfaces, or the back buffer's for null or a texture that cannot
    // be created; true when the target changed.
    static bool SetActive(RenderTexture* texture, int mipLevel, int face, uint32_t flags);
    // Binds the surfaces given; texture is the render texture they belong to, or null for
    // the back buffer. Without kActivateKeepViewport a texture's viewport becomes the whole
    // texture. True when the target changed.
    static bool SetActiveSurfaces(int count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                  RenderTexture* texture, int mipLevel, int face, uint32_t flags);

private:
    void UpdateTexelSize();
    bool RefuseWhenCreated(const char* message);

    int32_t m_Width;
    int32_t m_Height;
    int32_t m_AntiAliasing;
    int32_t m_ColorFormat;
    int32_t m_DepthFormat;
    int32_t m_Dimension;
    bool m_MipMap;
    bool m_GenerateMips;
    bool m_SRGB;
    RenderSurfaceBase* m_ColorSurface;
    RenderSurfaceBase* m_DepthSurface;
};
