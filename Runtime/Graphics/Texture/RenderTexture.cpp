/*
 * Turns plain settings into device surfaces and makes those surfaces the render target. Setters
 * and AfterLoad shape the fields, Create checks them against the device's capabilities, builds the
 * colour, resolve and depth surfaces and adds their bytes to the frame statistics, and
 * DestroySurfaces takes the same bytes off again. SetActive picks a texture's surfaces or the back
 * buffer's and hands them to SetActiveSurfaces, which resolves the outgoing target, binds the new
 * one and then updates the active texture, viewport and projection flip. The list, the screen
 * callbacks and the global binder are shared by the whole file.
 */
#include "Runtime/Graphics/Texture/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture/RenderTextureScreen.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Misc/PlayerSettings.h"

namespace
{
// The render-texture list: every render texture that went through AfterLoad, most recently
// loaded at the head.
List<RenderTexture>& RenderTextureList()
{
    // A function-local static is constructed on the first call, so the list is ready whatever
    // order the static objects of other files are initialised in.
    static List<RenderTexture> s_List;
    return s_List;
}

// Colour bytes per pixel of formats 0 to 20.
int ColorBytesPerPixel(RenderTextureFormat format)
{
    static const int kBytes[] = {4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8, 16, 8, 4, 4, 2, 1, 16, 8, 4, 4};
    // A format outside the table is counted at 4 bytes instead of reading past the array. Inside
    // it the format number is the index: ARGBHalf (2) gives 8 and RGB565 (4) gives 2.
    if (format < 0 || format >= (RenderTextureFormat)(sizeof(kBytes) / sizeof(kBytes[0])))
        return 4;
    return kBytes[format];
}

int DepthBytesPerPixel(DepthBufferFormat format)
{
    // A 24-bit depth buffer (2) is counted at 4 bytes per pixel, a 16-bit one (1) at 2, and every
    // other value at none.
    return format == 1 ? 2 : format == 2 ? 4 : 0;
}

bool IsNativeDepthTexture(RenderTextureFormat format)
{
    // Each of the two formats has its own capability, so a device may sample one natively and not
    // the other. Where this holds, Create puts the depth surface on the main texture id and the
    // size estimate leaves the colour bytes out.
    return (format == kRTFormatDepth && gGraphicsCaps.hasNativeDepthTexture) ||
           (format == kRTFormatShadowMap && gGraphicsCaps.hasNativeShadowMap);
}

int32_t SaturateToInt32(int64_t value)
{
    return value > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : (int32_t)value;
}

// Every device but Metal renders into textures the way it samples them.
bool RendersWithoutFlip(const GfxDevice& device)
{
    return device.GetRenderer() != kGfxRendererMetal;
}

RenderTextureScreen s_Screen;
GlobalTextureBinder s_GlobalTextureBinder = nullptr;

// The device's reset drops every render texture's surfaces; they are made again on use.
void InstallRenderTextureReloader(bool install)
{
    // The current set is read, changed in one member and written back, so that the other reloaders
    // in it survive.
    GraphicsResourceReloaders reloaders = GetGraphicsResourceReloaders();
    reloaders.recreateRenderTextures = install ? RenderTexture::ReleaseAll : nullptr;
    SetGraphicsResourceReloaders(reloaders);
}

void InitializeRenderTextureClass()
{
    InstallRenderTextureReloader(true);
}

void CleanupRenderTextureClass()
{
    InstallRenderTextureReloader(false);
}
} // namespace

void SetRenderTextureScreen(const RenderTextureScreen* screen)
{
    // The screen is kept by value, so the caller's struct need not outlive the call; null puts a
    // default-constructed one back.
    s_Screen = screen != nullptr ? *screen : RenderTextureScreen();
}

const RenderTextureScreen& GetRenderTextureScreen()
{
    return s_Screen;
}

void SetGlobalTextureBinder(GlobalTextureBinder binder)
{
    s_GlobalTextureBinder = binder;
}

void SetGlobalShaderTexture(const char* name, Texture* texture)
{
    // Only the binder and the name are checked here: a null texture is passed on to the binder.
    if (s_GlobalTextureBinder != nullptr && name != nullptr)
        s_GlobalTextureBinder(name, texture);
}

int32_t EstimateRenderTextureSize(int width, int height, int volumeDepth, RenderTextureFormat format,
                                  DepthBufferFormat depthFormat, int dimension, bool mipMap)
{
    // Negative sides count as 0, and the product is taken in 64 bits because 65536 x 65536 already
    // passes what 32 bits hold.
    const int64_t pixels = (int64_t)std::max(width, 0) * (int64_t)std::max(height, 0);
    int64_t color = IsNativeDepthTexture(format) ? 0 : ColorBytesPerPixel(format) * pixels;
    if (dimension == kTexDimCube)
        color *= 6;
    else if (dimension == kTexDim3D)
        color *= std::max(volumeDepth, 1);
    // Each level has a quarter of the pixels of the one before, and 1/4 + 1/16 + ... approaches
    // 1/3.
    if (gGraphicsCaps.hasMipMappedRenderTextures && mipMap)
        color += color / 3;
    // Depth is added after the face, volume and mip factors, so it counts once, at full size. A
    // 256 x 256 ARGB32 texture with 24-bit depth gives 262144 + 262144 = 524288 bytes; as a cube
    // map it gives 6 x 262144 + 262144 = 1835008.
    return SaturateToInt32(color + DepthBytesPerPixel(depthFormat) * pixels);
}

// Only fields and a second texture id are set up here; no surface is made. The list node knows its
// owner from the start but joins the list in AfterLoad.
RenderTexture::RenderTexture(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode),
      m_Width(256),
      m_Height(256),
      m_AntiAliasing(1),
      m_VolumeDepth(1),
      m_ColorFormat(kRTFormatARGB32),
      m_DepthFormat(2),
      m_Dimension(kTexDim2D),
      m_MipMap(false),
      m_GenerateMips(true),
      m_SRGB(false),
      m_CreatedFromScript(false),
      m_DepthSurfaceOption(false),
      m_DepthIsTexture(false),
      m_SecondaryTexID(CreateTextureIDForTexture()),
      m_ColorSurface(nullptr),
      m_ResolveSurface(nullptr),
      m_DepthSurface(nullptr),
      m_RegisteredSize(0),
      m_ListNode(this)
{
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
}

RenderTexture::~RenderTexture()
{
    // The surfaces go first: the depth surface may sit on the secondary texture id, which must not
    // be freed while a surface still uses it.
    Release();
    m_ListNode.RemoveFromList();
    FreeTextureIDForTexture(m_SecondaryTexID);
}

template <class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Order and names here are the stored layout, so changing either affects data already written.
    // The dimension and volume depth are not among the fields transferred here.
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_AntiAliasing, "m_AntiAliasing");
    transfer.Transfer(m_DepthFormat, "m_DepthFormat");
    transfer.Transfer(m_ColorFormat, "m_ColorFormat");
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Transfer(m_GenerateMips, "m_GenerateMips");
    transfer.Transfer(m_SRGB, "m_SRGB");
    // Brings the stream back to its alignment after the three bools, before the texture settings
    // follow.
    transfer.Align();
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
}
ORMEL_IMPLEMENT_TRANSFER(RenderTexture)

void RenderTexture::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    m_Width = std::max(m_Width, 1);
    m_Height = std::max(m_Height, 1);
    m_VolumeDepth = std::max(m_VolumeDepth, 1);
    m_AntiAliasing = std::clamp(m_AntiAliasing, 1, 8);
    // A damaged file's depth format, filter and wrap modes would reach the device's tables.
    m_DepthFormat = std::clamp(m_DepthFormat, 0, 2);
    // Runs before the wrap and filter overrides below, so that those have the last word on the
    // settings.
    m_TextureSettings.CheckConsistency();
    const bool depthFormat = isDepthRenderTextureFormat(m_ColorFormat);
    if (depthFormat)
        m_MipMap = false;
    // The height follows the width after both were raised to at least 1, so a cube map stored as
    // 128 x 64 becomes 128 x 128.
    if (m_Dimension == kTexDimCube)
        m_Height = m_Width;
    // A 256 x 100 texture set to repeat is switched to clamp, while 256 x 128 may go on repeating.
    // Depth formats clamp whatever their size.
    if (depthFormat || ((!IsPositivePowerOfTwo(m_Width) || !IsPositivePowerOfTwo(m_Height)) &&
                        m_TextureSettings.m_WrapMode == kTexWrapRepeat))
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    if (IsDepthOrHalfRenderTextureFormat(m_ColorFormat) && !gGraphicsCaps.hasHalfFloatLinearFilter)
        m_TextureSettings.m_FilterMode = kTexFilterNearest;
    RenderTextureList().PushFront(m_ListNode);
    UpdateTexelSize();
}

int RenderTexture::GetRuntimeByteSize() const
{
    const int64_t one = EstimateRenderTextureSize(m_Width, m_Height, m_VolumeDepth, m_ColorFormat, m_DepthFormat,
                                                  m_Dimension, m_MipMap);
    // The single-sample estimate is already capped at the 32-bit maximum, so the product with the
    // sample count fits in 64 bits and is capped once more. The 524288 bytes of a default texture
    // become 2097152 with 4 samples.
    return SaturateToInt32(one * std::max(m_AntiAliasing, 1));
}

void RenderTexture::UpdateTexelSize()
{
    SetUVScale(1.0f, 1.0f);
    NotifyUVScaleChanged();
    if (m_Width != 0 && m_Height != 0)
    {
        m_TexelSizeX = 1.0f / (float)m_Width;
        m_TexelSizeY = 1.0f / (float)m_Height;
    }
}

void RenderTexture::AdjustTexelSizeForFlip(bool flipped)
{
    GfxDevice* device = GetTextureDevice();
    if (device == nullptr || RendersWithoutFlip(*device))
        return;
    // The sign is taken off first, so repeated calls do not toggle it: a height of 256 gives
    // 0.00390625 when flipped and -0.00390625 when not, whatever was there before.
    const float height = std::fabs(m_TexelSizeY);
    m_TexelSizeY = flipped ? height : -height;
}

void RenderTexture::SetGlobalShaderProperty(const char* name)
{
    SetGlobalShaderTexture(name, this);
}

// ---- Settings --------------------------------------------------------------------------------

bool RenderTexture::RefuseWhenCreated(const char* message)
{
    // True means the error has been logged and the setter must return without touching its field.
    // The surfaces were built from these fields, so a change now would leave the two disagreeing.
    if (!IsCreated())
        return false;
    ErrorString(message);
    return true;
}

void RenderTexture::SetWidth(int width)
{
    if (RefuseWhenCreated("Resizing of render texture that is loaded not supported!"))
        return;
    // The value is stored as given; it is Create that rejects a side below 1.
    m_Width = width;
    UpdateTexelSize();
}

void RenderTexture::SetHeight(int height)
{
    if (RefuseWhenCreated("Resizing of render texture that is loaded not supported!"))
        return;
    m_Height = height;
    UpdateTexelSize();
}

void RenderTexture::SetDepthFormat(int format)
{
    if (RefuseWhenCreated("Setting depth of render texture that is loaded not supported!"))
        return;
    m_DepthFormat = format;
}

void RenderTexture::SetColorFormat(RenderTextureFormat format)
{
    if (RefuseWhenCreated("Changing format of render texture that is loaded not supported!"))
        return;
    // The default is replaced before it is stored, so the later capability checks and size
    // estimates see a concrete format. Without a device the value 7 itself is stored.
    if (format == kRTFormatDefault)
        if (GfxDevice* device = GetTextureDevice())
            format = device->GetDefaultRenderTextureFormat();
    m_ColorFormat = format;
    if (isDepthRenderTextureFormat(format))
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetDimension(int dimension)
{
    // The comparison comes first, so setting the dimension a created texture already has raises no
    // error.
    if (dimension != m_Dimension &&
        RefuseWhenCreated("Setting dimension of already created render texture is not supported!"))
        return;
    m_Dimension = dimension;
}

void RenderTexture::SetAntiAliasing(int samples)
{
    // An unchanged count returns before the other checks. Invalid counts are reported next, so a
    // created texture given 3 gets the message about the value and not the one about being
    // created.
    if (samples == m_AntiAliasing)
        return;
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8)
    {
        ErrorString("Invalid antiAliasing value (must be 1, 2, 4 or 8)");
        return;
    }
    if (RefuseWhenCreated("Setting anti-aliasing of already created render texture is not supported!"))
        return;
    m_AntiAliasing = samples;
}

void RenderTexture::SetMipMap(bool mipMap)
{
    // What is compared is the granted value, not the requested one: where the device has no
    // mip-mapped render textures, asking for them on a texture without any is a quiet no-op, even
    // once it is created.
    const bool granted = mipMap && gGraphicsCaps.hasMipMappedRenderTextures;
    if (granted == m_MipMap)
        return;
    if (RefuseWhenCreated("Setting mipmap mode of render texture that is loaded not supported!"))
        return;
    m_MipMap = granted;
}

void RenderTexture::SetSRGBReadWrite(bool srgb)
{
    if (RefuseWhenCreated("Changing srgb mode of render texture that is loaded not supported!"))
        return;
    GfxDevice* device = GetTextureDevice();
    const RenderTextureFormat hdr = device != nullptr ? device->GetDefaultHDRRenderTextureFormat() : kRTFormatARGBHalf;
    // The colour format is read at this moment and SetColorFormat does not revisit the flag, so
    // the format has to be set before the sRGB mode. Without a device, ARGBHalf stands in for the
    // HDR format.
    m_SRGB = srgb && IsLinearColorSpace() && m_ColorFormat != hdr;
}

void RenderTexture::ApplySettings()
{
    if (isDepthRenderTextureFormat(m_ColorFormat) || m_DepthIsTexture)
        m_TextureSettings.m_Aniso = 0;
    // Without surfaces there is no device texture: settings would make an empty one.
    if (IsCreated())
    {
        // The same settings go to both ids when depth has a texture of its own, so colour and
        // depth are sampled alike.
        const int colorSpace = GetColorSpaceForDevice();
        m_TextureSettings.Apply(m_TexID, m_Dimension, HasMipMap(), colorSpace);
        if (m_DepthIsTexture)
            m_TextureSettings.Apply(m_SecondaryTexID, m_Dimension, HasMipMap(), colorSpace);
    }
    NotifyMipBiasChanged();
}

// ---- Surfaces --------------------------------------------------------------------------------

bool RenderTexture::IsEnabled()
{
    return gGraphicsCaps.hasRenderToTexture;
}

// All checks come before the first surface is made. The halved size and the substituted depth
// format are written to the fields, so they stay after the call, even when a later step fails.
bool RenderTexture::Create()
{
    GfxDevice* device = GetTextureDevice();
    if (device == nullptr || !IsEnabled())
        return false;
    // Old surfaces go before the checks: recreating neither leaks them nor counts their bytes
    // twice, and any failure from here on leaves the texture without surfaces.
    DestroySurfaces();

    if (m_Width < 1 || m_Height < 1)
    {
        ErrorString("RenderTexture.Create failed: width & height must be larger than 0");
        return false;
    }
    if (m_Dimension == kTexDimCube &&
        (!IsPositivePowerOfTwo(m_Width) || !IsPositivePowerOfTwo(m_Height) || m_Width != m_Height))
    {
        ErrorString("RenderTexture.Create failed: cube maps must be power of two and width must match height");
        return false;
    }
    if (!device->IsRenderTargetSizeSupported(m_Width, m_Height, m_ColorFormat, m_DepthFormat))
    {
        // Only power-of-two sizes are shrunk, since halving keeps them powers of two; any other
        // size that is too large is an error.
        if (!IsPositivePowerOfTwo(m_Width) || !IsPositivePowerOfTwo(m_Height))
        {
            ErrorString("RenderTexture.Create failed: requested size is too large.");
            return false;
        }
        if (gGraphicsCaps.maxRenderTextureSize < 4)
        {
            ErrorString("RenderTexture.Create failed: maxRenderTextureSize is too small");
            return false;
        }
        // Both sides halve together until the device takes them; a device that refuses even
        // 4 x 4 gets no render texture rather than an endless loop.
        while (!device->IsRenderTargetSizeSupported(m_Width, m_Height, m_ColorFormat, m_DepthFormat))
        {
            if (m_Width == 4 && m_Height == 4)
            {
                ErrorString("RenderTexture.Create failed: requested size is too large.");
                return false;
            }
            // Neither side goes below 4, and a smaller one is raised to it. On a device that takes
            // at most 2048, 8192 x 1024 becomes 4096 x 512 and then 2048 x 256, while 8192 x 2
            // becomes 4096 x 4 and then 2048 x 4.
            m_Width = std::max(m_Width / 2, 4);
            m_Height = std::max(m_Height / 2, 4);
        }
    }
    // The range test has to come first, as the format is the index into the capability table.
    if (m_ColorFormat < 0 || m_ColorFormat >= kRenderTextureFormatCount ||
        !gGraphicsCaps.supportsRenderTextureFormat[m_ColorFormat])
    {
        ErrorString("RenderTexture.Create failed: format unsupported.");
        return false;
    }
    if ((!IsPositivePowerOfTwo(m_Width) || !IsPositivePowerOfTwo(m_Height)) && gGraphicsCaps.npotRT == 0)
    {
        ErrorString("RenderTexture.Create failed: non-power-of-two sizes not supported.");
        return false;
    }
    if (m_Dimension == kTexDimCube && (!gGraphicsCaps.hasRenderToCubemap || isDepthRenderTextureFormat(m_ColorFormat)))
    {
        ErrorString("RenderTexture.Create failed: cubemap not supported.");
        return false;
    }
    if (m_Dimension == kTexDim3D && !(gGraphicsCaps.has3DTextures && gGraphicsCaps.hasRenderTo3D))
    {
        ErrorString("RenderTexture.Create failed: volume texture not supported.");
        return false;
    }

    const bool nativeDepth = IsNativeDepthTexture(m_ColorFormat);
    // For these formats the depth surface is the texture that gets sampled, so without a depth
    // buffer there would be nothing to sample.
    if (nativeDepth && m_DepthFormat == 0)
    {
        WarningString("RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth buffer. Changing "
                      "to a 16 bit depth buffer.");
        m_DepthFormat = 1;
    }
    // Cube maps and volumes are made with one sample whatever m_AntiAliasing says, and so is
    // everything on a device without multisampling.
    const int samples =
        gGraphicsCaps.hasMultiSample && m_Dimension == kTexDim2D ? std::clamp(m_AntiAliasing, 1, 8) : 1;
    // The surface gets a mip chain only with power-of-two sides and a single sample: 256 x 256
    // qualifies, but not with 4 samples.
    const bool mipChain = m_MipMap && gGraphicsCaps.hasMipMappedRenderTextures && IsPositivePowerOfTwo(m_Width) &&
                          IsPositivePowerOfTwo(m_Height) && samples < 2;

    // Decides which surface sits on m_TexID, the id the texture is sampled through: the depth
    // surface for native depth, the resolve surface for a multisampled texture the device does not
    // resolve by itself, else the colour surface. An id left at 0 means a surface without a
    // texture. With 4 samples and no automatic resolve, colorTexture stays 0 and the resolve
    // surface takes m_TexID.
    TextureID colorTexture = 0, depthTexture = 0;
    bool needsResolve = false;
    m_DepthIsTexture = false;
    if (nativeDepth)
    {
        depthTexture = m_TexID;
    }
    else
    {
        if (samples > 1 && !gGraphicsCaps.hasMultiSampleAutoResolve)
            needsResolve = true;
        else
            colorTexture = m_TexID;
        // A single-sampled 2D texture with depth gets a depth surface that can be sampled too, on
        // the second id, where the device allows it.
        if (m_Dimension == kTexDim2D && samples < 2 && m_DepthFormat != 0 && gGraphicsCaps.hasStencilInDepthTexture)
        {
            depthTexture = m_SecondaryTexID;
            m_DepthIsTexture = true;
        }
    }

    uint32_t colorFlags = 0;
    if (mipChain)
        colorFlags |= kSurfaceCreateMipmap;
    if (m_GenerateMips)
        colorFlags |= kSurfaceCreateAutoGenMips;
    if (m_SRGB)
        colorFlags |= kSurfaceCreateSRGB;
    // With one sample the colour texture is 0 only for native depth, where colour needs no memory.
    // A multisampled surface without a texture still needs its own storage, hence the test on
    // samples.
    if (colorTexture == 0 && samples < 2)
        colorFlags |= kSurfaceCreateNoStorage;
    const TextureDimension dimension = (TextureDimension)m_Dimension;
    m_ColorSurface = device->CreateRenderColorSurface(colorTexture, m_Width, m_Height, samples, dimension,
                                                      m_ColorFormat, colorFlags, m_VolumeDepth);
    if (needsResolve)
        m_ResolveSurface = device->CreateRenderColorSurface(m_TexID, m_Width, m_Height, 1, dimension, m_ColorFormat,
                                                            colorFlags, m_VolumeDepth);

    uint32_t depthFlags = 0;
    if (m_ColorFormat == kRTFormatShadowMap)
        depthFlags |= kSurfaceCreateShadowMap;
    if (m_DepthSurfaceOption)
        depthFlags |= kSurfaceCreateDepthOption;
    // Without a depth buffer the surface is still requested, but with no storage, because the
    // check below wants both a colour and a depth surface.
    if (depthTexture == 0 && m_DepthFormat == 0)
        depthFlags |= kSurfaceCreateNoStorage;
    m_DepthSurface =
        device->CreateRenderDepthSurface(depthTexture, m_Width, m_Height, samples, dimension, m_DepthFormat, depthFlags);

    if (m_ColorSurface == nullptr || m_DepthSurface == nullptr)
    {
        ErrorString("RenderTexture.Create failed");
        // Destroys whichever surface was made. m_RegisteredSize is still 0 here, so the byte total
        // does not move.
        DestroySurfaces();
        return false;
    }
    // The number is kept so that DestroySurfaces takes off exactly what was added, not a fresh
    // estimate.
    m_RegisteredSize = GetRuntimeByteSize();
    device->GetFrameStats().AddRenderTextureBytes(m_RegisteredSize);
    if (m_CreatedFromScript)
    {
        device->SetSurfaceFlags(m_ColorSurface, 2, (uint32_t)-4);
        device->SetSurfaceFlags(m_DepthSurface, 2, (uint32_t)-4);
    }
    SetColorSpaceNoApply(m_SRGB ? 1 : 0);
    // Has to follow the surfaces and m_DepthIsTexture: ApplySettings reaches the device only when
    // IsCreated holds and uses that flag to include the second id.
    ApplySettings();
    UpdateTexelSize();
    return true;
}

void RenderTexture::DestroySurfaces()
{
    if (m_ColorSurface == nullptr && m_ResolveSurface == nullptr && m_DepthSurface == nullptr)
        return;
    GfxDevice* device = GetTextureDevice();
    if (device == nullptr)
        return;
    // The cast comes before the minus sign, so the negation is done in 64 bits.
    device->GetFrameStats().AddRenderTextureBytes(-(int64_t)m_RegisteredSize);
    m_RegisteredSize = 0;
    if (m_ColorSurface != nullptr)
        device->DestroyRenderSurface(m_ColorSurface);
    if (m_ResolveSurface != nullptr)
        device->DestroyRenderSurface(m_ResolveSurface);
    if (m_DepthSurface != nullptr)
        device->DestroyRenderSurface(m_DepthSurface);
    // A surface the device refused to destroy is not ours to keep.
    m_ColorSurface = m_ResolveSurface = m_DepthSurface = nullptr;
    m_DepthIsTexture = false;
}

void RenderTexture::Release()
{
    GfxDevice* device = GetTextureDevice();
    // The device must not keep naming this texture as active once its surfaces are gone, so it is
    // deactivated before they are destroyed.
    if (device != nullptr && device->GetActiveRenderTexture() == this)
    {
        ErrorString("Releasing render texture that is set to be RenderTexture.active!");
        device->SetActiveRenderTexture(nullptr);
    }
    DestroySurfaces();
}

void RenderTexture::ResolveAntiAliasedSurface()
{
    // A resolve surface exists only for multisampled colour on a device without automatic resolve,
    // so for other textures this does nothing.
    if (m_ResolveSurface == nullptr || m_ColorSurface == nullptr)
        return;
    if (GfxDevice* device = GetTextureDevice())
        device->ResolveColorSurface(m_ColorSurface, m_ResolveSurface);
}

void RenderTexture::DiscardContents()
{
    if (IsCreated())
        DiscardContents(this, true, true);
}

void RenderTexture::DiscardContents(RenderTexture* texture, bool color, bool depth)
{
    GfxDevice* device = GetTextureDevice();
    if (device == nullptr)
        return;
    // Null stands for the back buffer. The member overload checks IsCreated first and passes
    // itself, so it does not come this way.
    if (texture == nullptr)
    {
        RenderSurfaceBase* backColor = device->GetBackBufferColorSurface();
        RenderSurfaceBase* backDepth = device->GetBackBufferDepthSurface();
        if (color && backColor != nullptr)
            device->DiscardContents(backColor);
        if (depth && backDepth != nullptr)
            device->DiscardContents(backDepth);
        return;
    }
    if (color && texture->m_ColorSurface != nullptr)
        device->DiscardContents(texture->m_ColorSurface);
    // The resolve surface holds colour as well, so it follows the colour flag.
    if (color && texture->m_ResolveSurface != nullptr)
        device->DiscardContents(texture->m_ResolveSurface);
    if (depth && texture->m_DepthSurface != nullptr)
        device->DiscardContents(texture->m_DepthSurface);
}

void RenderTexture::GrabPixels(int x, int y, int width, int height)
{
    GfxDevice* device = GetTextureDevice();
    if (device == nullptr)
        return;
    // The result of Create is not needed: a failed one leaves both pointers null, which the
    // destination check below catches.
    if (!IsCreated())
        Create();
    // The texture: the resolve surface where one exists (a multisampled texture on a device
    // that does not resolve by itself), else the colour surface, which a device without
    // multisampling made single-sampled.
    RenderSurfaceBase* destination = m_ResolveSurface != nullptr ? m_ResolveSurface : m_ColorSurface;
    if (destination == nullptr)
        return;
    CutRectAtOrigin(x, y, width, height);
    // The copy lands at the texture's origin, so x and y place the rectangle in the source and
    // only its size is limited by the texture. Grabbing 512 x 512 into a 256 x 256 texture copies
    // 256 x 256.
    width = std::min(width, m_Width);
    height = std::min(height, m_Height);
    if (width <= 0 || height <= 0)
        return;
    device->GrabIntoRenderTexture(destination, m_DepthSurface, x, y, width, height);
    device->GetFrameStats().AddRenderTargetChange();
}

// ---- The active target -----------------------------------------------------------------------

RenderTexture* RenderTexture::GetActive()
{
    GfxDevice* device = PeekGfxDevice();
    return device != nullptr ? device->GetActiveRenderTexture() : nullptr;
}

// Create runs only when the texture has neither surface. A failed attempt leaves it that way, so
// the next activation tries again.
RenderTexture* RenderTexture::EnsureCreatedForActivation(RenderTexture* texture)
{
    if (texture == nullptr || !IsEnabled())
        return nullptr;
    if (texture->m_ColorSurface != nullptr)
        return texture;
    if (texture->m_DepthSurface == nullptr)
    {
        texture->Create();
        return texture->m_ColorSurface != nullptr ? texture : nullptr;
    }
    return texture;
}

bool RenderTexture::SetActive(RenderTexture* texture, int mipLevel, int face, uint32_t flags)
{
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr)
        return false;
    RenderTexture* target = EnsureCreatedForActivation(texture);
    // A null target, whether asked for or the result of a failed creation, falls back to the back
    // buffer's surfaces, so drawing still has somewhere to go.
    RenderSurfaceBase* color = target != nullptr ? target->m_ColorSurface : device->GetBackBufferColorSurface();
    RenderSurfaceBase* depth = target != nullptr ? target->m_DepthSurface : device->GetBackBufferDepthSurface();
    const int level = target != nullptr && target->HasMipMap() ? mipLevel : 0;
    return SetActiveSurfaces(1, &color, depth, target, level, face, flags);
}

bool RenderTexture::SetActiveSurfaces(int count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                      RenderTexture* texture, int mipLevel, int face, uint32_t flags)
{
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr)
        return false;
    count = std::clamp(count, 0, 4);
    // Slots beyond the given count stay null.
    RenderSurfaceBase* targets[4] = {};
    for (int i = 0; i < count && colors != nullptr; ++i)
        targets[i] = colors[i];
    if (!IsEnabled())
    {
        for (int i = 0; i < count; ++i)
            targets[i] = nullptr;
        // With render textures unusable, the caller's targets are replaced by the back buffer, and
        // the count is raised to at least 1 so that it is bound even when 0 was passed.
        targets[0] = device->GetBackBufferColorSurface();
        depth = device->GetBackBufferDepthSurface();
        count = std::max(count, 1);
        texture = nullptr;
    }

    const RenderSurfaceBase* first = targets[0];
    // The first colour target alone decides whether this is a texture or the back buffer; a null
    // one counts as the latter.
    const bool toTexture = first != nullptr && !first->backBuffer;
    const int width = toTexture ? first->width : 1;
    const int height = toTexture ? first->height : 1;
    // A 256 x 64 target has nine levels in a full chain, so the last is 8 and a request for level
    // 12 becomes 8. The back buffer is treated as 1 x 1, which forces level 0.
    const int lastLevel = CalculateMipMapCount(width, height, 1) - 1;
    mipLevel = std::clamp(mipLevel, 0, std::max(lastLevel, 0));

    // Read before the bind below, which replaces them; the resolve test and the unchanged-target
    // test both need the old surfaces.
    RenderSurfaceBase* previousColor = device->GetActiveRenderColorSurface(0);
    RenderSurfaceBase* previousDepth = device->GetActiveRenderDepthSurface();
    if (previousColor != targets[0] || (flags & kActivateForceResolve))
    {
        // The resolve has to happen while the outgoing texture is still the active one, before the
        // new targets are bound.
        RenderTexture* active = device->GetActiveRenderTexture();
        if (active != nullptr && active->m_AntiAliasing >= 2)
            active->ResolveAntiAliasedSurface();
    }

    // Force-resolve becomes bit 3, and bits 2 and 3 of the caller's flags move down to bits 0 and
    // 1. Flags of 6 give 8 | 1 = 9.
    const uint32_t deviceFlags = ((flags & kActivateForceResolve) ? 8u : 0u) | ((flags >> 2) & 3u);
    device->SetRenderTargetsWithFlags(count, targets, depth, mipLevel, (CubemapFace)face, deviceFlags);

    // The device has already been given the targets again; only the active texture, the viewport
    // and the projection flip are skipped. The back buffer does not take this exit.
    if (toTexture && previousColor == targets[0] && previousDepth == depth)
        return false;
    device->SetActiveRenderTexture(toTexture ? texture : nullptr);

    // The projection is flipped only for textures, and only on a device that renders them the
    // other way up from how it samples them.
    const bool invert = toTexture && !RendersWithoutFlip(*device);
    if (flags & kActivateKeepViewport)
    {
        device->SetInvertProjectionMatrix(invert);
        return true;
    }
    if (toTexture)
    {
        // A level's sides are the full ones shifted down, but at least 1: 256 x 64 at level 7
        // gives 2 x 1, as 64 >> 7 would be 0.
        device->SetViewport(0, 0, std::max(width >> mipLevel, 1), std::max(height >> mipLevel, 1));
        device->SetInvertProjectionMatrix(invert);
        return true;
    }
    RectInt viewport;
    // Without the callback, or when it answers false, the viewport stays as it was.
    if (s_Screen.getBackBufferViewport != nullptr && s_Screen.getBackBufferViewport(viewport))
        device->SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    device->SetInvertProjectionMatrix(false);
    return true;
}

void RenderTexture::ApplySRGBWrite(RenderTexture* texture)
{
    if (GfxDevice* device = PeekGfxDevice())
        device->SetSRGBWrite(IsLinearColorSpace() && (texture == nullptr || texture->m_SRGB));
}

void RenderTexture::ReleaseAll()
{
    // With the back buffer active first, Release does not find one of the listed textures still
    // active and has no error to log.
    SetActive(nullptr, 0, -1, 0);
    // Least recently loaded first: from the tail.
    List<RenderTexture>& list = RenderTextureList();
    // End is the sentinel, so its predecessor is the tail, and an empty list ends the loop at
    // once. Release leaves a texture on the list, ready to be created again at its next
    // activation.
    for (ListNode<RenderTexture>* node = list.End()->GetPrevious(); node != list.End();)
    {
        ListNode<RenderTexture>* previous = node->GetPrevious();
        node->GetOwner()->Release();
        node = previous;
    }
}

int RenderTexture::GetListedCount()
{
    return RenderTextureList().Count();
}

// Ties the reloader to the class's life: the first callback installs ReleaseAll as the
// render-texture reloader, the last one takes it out again.
ORMEL_IMPLEMENT_CLASS(RenderTexture, InitializeRenderTextureClass, nullptr, CleanupRenderTextureClass);
