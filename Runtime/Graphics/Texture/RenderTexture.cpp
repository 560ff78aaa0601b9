#include "Runtime/Graphics/Texture/RenderTexture.h"

#include <algorithm>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Render-texture formats that hold depth and no colour.
const int32_t kRTFormatDepth = 1;
const int32_t kRTFormatShadowMap = 3;

bool IsDepthFormat(int32_t format)
{
    return format == kRTFormatDepth || format == kRTFormatShadowMap;
}

bool IsPowerOfTwo(int32_t value)
{
    return value > 0 && (value & (value - 1)) == 0;
}
} // namespace

RenderTexture::RenderTexture(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode),
      m_Width(256),
      m_Height(256),
      m_AntiAliasing(1),
      m_ColorFormat(0),
      m_DepthFormat(2),
      m_Dimension(kTexDim2D),
      m_MipMap(false),
      m_GenerateMips(true),
      m_SRGB(false),
      m_ColorSurface(nullptr),
      m_DepthSurface(nullptr)
{
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
}

RenderTexture::~RenderTexture()
{
    Release();
}

template <class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_AntiAliasing, "m_AntiAliasing");
    transfer.Transfer(m_DepthFormat, "m_DepthFormat");
    transfer.Transfer(m_ColorFormat, "m_ColorFormat");
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Transfer(m_GenerateMips, "m_GenerateMips");
    transfer.Transfer(m_SRGB, "m_SRGB");
    transfer.Align();
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
}
ORMEL_IMPLEMENT_TRANSFER(RenderTexture)

void RenderTexture::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    m_Width = std::max(m_Width, 1);
    m_Height = std::max(m_Height, 1);
    m_AntiAliasing = std::clamp(m_AntiAliasing, 1, 8);
    if (IsDepthFormat(m_ColorFormat))
        m_MipMap = false;
    if (m_Dimension == kTexDimCube)
        m_Height = m_Width;
    if (IsDepthFormat(m_ColorFormat) ||
        ((!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height)) && m_TextureSettings.m_WrapMode == kTexWrapRepeat))
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    UpdateTexelSize();
}

void RenderTexture::UpdateTexelSize()
{
    m_UVScaleX = m_UVScaleY = 1.0f;
    if (m_Width != 0 && m_Height != 0)
    {
        m_TexelSizeX = 1.0f / (float)m_Width;
        m_TexelSizeY = 1.0f / (float)m_Height;
    }
}

bool RenderTexture::RefuseWhenCreated(const char* message)
{
    if (!IsCreated())
        return false;
    ErrorString(message);
    return true;
}

void RenderTexture::SetWidth(int width)
{
    if (RefuseWhenCreated("Resizing of render texture that is loaded not supported!"))
        return;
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

bool RenderTexture::Create()
{
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr || !IsEnabled())
        return false;
    if (m_Width <= 0 || m_Height <= 0)
    {
        ErrorString("RenderTexture.Create failed: width & height must be larger than 0");
        return false;
    }
    Release();
    const TextureDimension dimension = (TextureDimension)m_Dimension;
    if (!IsDepthFormat(m_ColorFormat))
        m_ColorSurface = device->CreateRenderColorSurface(m_TexID, m_Width, m_Height, m_AntiAliasing, dimension,
                                                          m_ColorFormat, 0, 0);
    if (m_DepthFormat != 0 || IsDepthFormat(m_ColorFormat))
        m_DepthSurface = device->CreateRenderDepthSurface(IsDepthFormat(m_ColorFormat) ? m_TexID : 0, m_Width,
                                                          m_Height, m_AntiAliasing, dimension, m_DepthFormat, 0);
    return IsCreated();
}

void RenderTexture::Release()
{
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr)
        return;
    if (device->GetActiveRenderTexture() == this)
    {
        ErrorString("Releasing render texture that is set to be RenderTexture.active!");
        device->SetActiveRenderTexture(nullptr);
    }
    if (m_ColorSurface != nullptr)
        device->DestroyRenderSurface(m_ColorSurface);
    if (m_DepthSurface != nullptr)
        device->DestroyRenderSurface(m_DepthSurface);
}

bool RenderTexture::IsEnabled()
{
    return gGraphicsCaps.hasRenderToTexture;
}

RenderTexture* RenderTexture::GetActive()
{
    GfxDevice* device = PeekGfxDevice();
    return device != nullptr ? device->GetActiveRenderTexture() : nullptr;
}

RenderTexture* RenderTexture::GetUsableTarget(RenderTexture* texture)
{
    if (texture == nullptr || !IsEnabled())
        return nullptr;
    if (texture->GetColorSurface() != nullptr || texture->Create())
        return texture;
    return nullptr;
}

bool RenderTexture::SetActive(RenderTexture* texture, int mipLevel, int face, uint32_t flags)
{
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr)
        return false;
    RenderTexture* target = GetUsableTarget(texture);
    RenderSurfaceBase* color = target != nullptr ? target->GetColorSurface() : device->GetBackBufferColorSurface();
    RenderSurfaceBase* depth = target != nullptr ? target->GetDepthSurface() : device->GetBackBufferDepthSurface();
    const int level = target != nullptr && target->HasMipMap() ? mipLevel : 0;
    return SetActiveSurfaces(1, &color, depth, target, level, face, flags);
}

bool RenderTexture::SetActiveSurfaces(int count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                      RenderTexture* texture, int mipLevel, int face, uint32_t flags)
{
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr || count < 1 || colors == nullptr)
        return false;
    bool changed = device->GetActiveRenderTexture() != texture || device->GetActiveRenderDepthSurface() != depth;
    for (int i = 0; i < count && !changed; ++i)
        changed = device->GetActiveRenderColorSurface(i) != colors[i];
    if (changed)
    {
        device->SetRenderTargets(count, colors, depth, mipLevel, (CubemapFace)face);
        device->SetActiveRenderTexture(texture);
    }
    // The back buffer's viewport is the camera's, which its caller sets.
    if ((flags & kActivateKeepViewport) == 0 && texture != nullptr)
        device->SetViewport(0, 0, texture->GetDataWidth(), texture->GetDataHeight());
    return changed;
}

ORMEL_IMPLEMENT_CLASS(RenderTexture, nullptr, nullptr, nullptr);
