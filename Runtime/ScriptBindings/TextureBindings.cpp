// The internal calls of OrmelEngine.Texture (the data's size, the sampling settings, the
// native texture name), OrmelEngine.Texture2D (creation, textures of the graphics interface,
// pixels in memory, Apply, image loading, read-back, PNG encoding, the white texture) and
// OrmelEngine.RenderTexture (creation, settings, the temporary pool, the device surfaces and
// the active target). Pixel calls refuse a texture that is not readable with an
// OrmelException naming it; refusals of the pixel operations themselves, and of settings a
// created render texture can no longer take, are logged by the texture, not raised.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/LoadImageIntoTexture.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTexturePool.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/TextureSettings.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

namespace
{
// ---- OrmelEngine.Texture ---------------------------------------------------------------------

int32_t Texture_Internal_GetWidth(ScriptingObject* t)
{
    return GetNativeObjectOrThrow<Texture>(t)->GetDataWidth();
}

int32_t Texture_Internal_GetHeight(ScriptingObject* t)
{
    return GetNativeObjectOrThrow<Texture>(t)->GetDataHeight();
}

// Both at once, for the script side's readers of a plain texture's size.
void Texture_INTERNAL_GetSize(ScriptingObject* t, int32_t& width, int32_t& height)
{
    Texture* texture = GetNativeObjectOrThrow<Texture>(t);
    width = texture->GetDataWidth();
    height = texture->GetDataHeight();
}

// The same for a texture that may be gone: false, and the sizes untouched, for a null or
// destroyed one (what a caller that falls back to another texture asks).
bool Texture_INTERNAL_TryGetSize(ScriptingObject* t, int32_t& width, int32_t& height)
{
    Texture* texture = GetNativeObject<Texture>(t);
    if (texture == nullptr)
        return false;
    width = texture->GetDataWidth();
    height = texture->GetDataHeight();
    return true;
}

void Texture_set_filterMode(ScriptingObject* self, int32_t mode)
{
    GetNativeObjectOrThrow<Texture>(self)->SetFilterMode(mode);
}

void Texture_set_wrapMode(ScriptingObject* self, int32_t mode)
{
    GetNativeObjectOrThrow<Texture>(self)->SetWrapMode(mode);
}

int32_t Texture_GetNativeTextureID(ScriptingObject* self)
{
    return (int32_t)GetNativeObjectOrThrow<Texture>(self)->GetNativeTextureID();
}

// ---- OrmelEngine.Texture2D -------------------------------------------------------------------

Texture2D* GetReadableTexture2DOrThrow(ScriptingObject* self)
{
    Texture2D* texture = GetNativeObjectOrThrow<Texture2D>(self);
    if (!texture->GetIsReadable())
        RaiseOrmelException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You "
                            "can make the texture readable in the Texture Import Settings.",
                            texture->GetName());
    return texture;
}

void Texture2D_Internal_Create(ScriptingObject* self, int32_t width, int32_t height, TextureFormat format, bool mipmap,
                               bool linear, void* nativeTex)
{
    // A texture without pixels is none a script could use: refused as sizes out of range are,
    // before any object is made.
    if (width < 1 || height < 1)
    {
        ErrorString("Texture has out of range width / height");
        RaiseOrmelException("Failed to create texture because of invalid parameters.");
    }
    Texture2D* texture = static_cast<Texture2D*>(
        CreateObjectOfClass(kClassTexture2D, 0, kMemTexture, kCreateObjectDefault));
    if (texture == nullptr)
        RaiseOrmelException("Failed to create texture because of invalid parameters.");
    texture->Reset();
    if (!texture->InitTexture(width, height, format, mipmap ? Texture2D::kMipmapMask : 0, 1, (intptr_t)nativeTex))
    {
        DeleteObject(texture);
        RaiseOrmelException("Failed to create texture because of invalid parameters.");
    }
    // Not on the device yet: nothing to apply.
    texture->SetColorSpaceNoApply(linear ? 0 : 1);
    BindScriptObject(self, texture);
    texture->AfterLoad(kAfterLoadInstantiate);
}

// The engine texture now stands for that texture of the graphics interface.
void Texture2D_UpdateExternalTexture(ScriptingObject* self, void* nativeTex)
{
    Texture2D* texture = GetNativeObjectOrThrow<Texture2D>(self);
    if (GfxDevice* device = GetTextureDevice())
        device->RegisterNativeTexture(texture->GetTextureID(), (intptr_t)nativeTex);
}

void Texture2D_INTERNAL_CALL_SetPixel(ScriptingObject* self, int32_t x, int32_t y, const ColorRGBAf& color)
{
    GetReadableTexture2DOrThrow(self)->SetPixel(0, x, y, color);
}

ColorRGBAf Texture2D_GetPixelBilinear(ScriptingObject* self, float u, float v)
{
    return GetReadableTexture2DOrThrow(self)->GetPixelBilinear(0, u, v);
}

void Texture2D_SetPixels(ScriptingObject* self, int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
                         ScriptingArray* colors, int32_t miplevel)
{
    Texture2D* texture = GetReadableTexture2DOrThrow(self);
    // A null array holds no colours: the texture refuses the block as too large for it.
    uint32_t count = colors != nullptr ? ScriptArrayLength(colors) : 0;
    const ColorRGBAf* first =
        count > 0 ? static_cast<const ColorRGBAf*>(ScriptArrayElementAddress(colors, 0, sizeof(ColorRGBAf))) : nullptr;
    texture->SetPixels(x, y, blockWidth, blockHeight, (int)std::min<uint32_t>(count, INT32_MAX), first, miplevel, 0);
}

void Texture2D_Apply(ScriptingObject* self, bool updateMipmaps, bool makeNoLongerReadable)
{
    GetReadableTexture2DOrThrow(self)->Apply(updateMipmaps, makeNoLongerReadable);
}

// A side of a script rectangle in whole pixels, truncated towards zero; NaN reads 0 and
// values beyond the int range their edge.
int32_t PixelsOf(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return (int32_t)value;
}

// No array reads as no bytes: the texture shows the placeholder. A texture in a DXT format
// asks for its image compressed.
bool Texture2D_LoadImage(ScriptingObject* self, ScriptingArray* data)
{
    Texture2D* texture = GetNativeObjectOrThrow<Texture2D>(self);
    uint32_t count = data != nullptr ? ScriptArrayLength(data) : 0;
    const auto* bytes = count > 0 ? static_cast<const uint8_t*>(ScriptArrayElementAddress(data, 0, 1)) : nullptr;
    TextureFormat format = texture->GetTextureFormat();
    bool compress = format == kTexFormatDXT1 || format == kTexFormatDXT3 || format == kTexFormatDXT5;
    return LoadImageIntoTexture(*texture, bytes, count, compress, false);
}

// The device's inverted projection flips the rows read, so that scripts get them the way up
// the back buffer shows them.
void Texture2D_INTERNAL_CALL_ReadPixels(ScriptingObject* self, const Rectf& source, int32_t destX, int32_t destY,
                                        bool recalculateMipMaps)
{
    Texture2D* texture = GetReadableTexture2DOrThrow(self);
    if (!IsScreenReadAllowed())
        RaiseSecurityException("Reading from the screen is not allowed when you have used a downloaded texture "
                               "without proper crossdomain.xml authorization");
    GfxDevice* device = GetTextureDevice();
    texture->ReadPixels(0, PixelsOf(source.x), PixelsOf(source.y), PixelsOf(source.width), PixelsOf(source.height),
                        destX, destY, device != nullptr && device->GetInvertProjection(), recalculateMipMaps);
}

// Null when the texture cannot be encoded (the reason is logged).
ScriptingArray* Texture2D_EncodeToPNG(ScriptingObject* self)
{
    Texture2D* texture = GetReadableTexture2DOrThrow(self);
    dynamic_array<uint8_t> png(kMemTempAlloc);
    if (!texture->EncodeToPNG(png))
        return nullptr;
    return NewScriptByteArray(png.data(), png.size());
}

ScriptingObject* Texture2D_get_whiteTexture()
{
    return ScriptObjectFor(Texture2D::GetWhiteTexture());
}

// ---- OrmelEngine.RenderTexture ---------------------------------------------------------------

// Depth-buffer bits as scripts give them: none, up to 16 bits, more.
DepthBufferFormat DepthKindOfBits(int32_t bits)
{
    return bits <= 0 ? 0 : bits <= 16 ? 1 : 2;
}

// The surfaces come later, from Create or the first activation.
void RenderTexture_Internal_CreateRenderTexture(ScriptingObject* rt)
{
    auto* texture = static_cast<RenderTexture*>(
        CreateObjectOfClass(kClassRenderTexture, 0, kMemTexture, kCreateObjectDefault));
    texture->SetCreatedFromScript(true);
    texture->Reset();
    BindScriptObject(rt, texture);
    texture->AfterLoad(kAfterLoadInstantiate);
}

ScriptingObject* RenderTexture_GetTemporary(int32_t width, int32_t height, int32_t depthBuffer, int32_t format,
                                            int32_t readWrite, int32_t antiAliasing)
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (pool == nullptr)
        return nullptr;
    return ScriptObjectFor(pool->GetTempBuffer(width, height, DepthKindOfBits(depthBuffer), format,
                                               TemporaryRenderTexturePool::kFlagCreatedFromScript, readWrite,
                                               antiAliasing));
}

// A null or destroyed texture gives the pool nothing to do.
void RenderTexture_ReleaseTemporary(ScriptingObject* temp)
{
    if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
        pool->ReleaseTempBuffer(GetNativeObject<RenderTexture>(temp));
}

int32_t RenderTexture_Internal_GetWidth(ScriptingObject* rt)
{
    return GetNativeObjectOrThrow<RenderTexture>(rt)->GetWidth();
}

void RenderTexture_Internal_SetWidth(ScriptingObject* rt, int32_t width)
{
    GetNativeObjectOrThrow<RenderTexture>(rt)->SetWidth(width);
}

int32_t RenderTexture_Internal_GetHeight(ScriptingObject* rt)
{
    return GetNativeObjectOrThrow<RenderTexture>(rt)->GetHeight();
}

void RenderTexture_Internal_SetHeight(ScriptingObject* rt, int32_t height)
{
    GetNativeObjectOrThrow<RenderTexture>(rt)->SetHeight(height);
}

void RenderTexture_Internal_SetSRGBReadWrite(ScriptingObject* rt, bool sRGB)
{
    GetNativeObjectOrThrow<RenderTexture>(rt)->SetSRGBReadWrite(sRGB);
}

void RenderTexture_set_depth(ScriptingObject* self, int32_t bits)
{
    GetNativeObjectOrThrow<RenderTexture>(self)->SetDepthFormat(DepthKindOfBits(bits));
}

// Every size is taken as it is: there is nothing to set, not even a receiver to check.
void RenderTexture_set_isPowerOfTwo(ScriptingObject*, bool) {}

void RenderTexture_set_format(ScriptingObject* self, int32_t format)
{
    GetNativeObjectOrThrow<RenderTexture>(self)->SetColorFormat(format);
}

void RenderTexture_set_isCubemap(ScriptingObject* self, bool cubemap)
{
    GetNativeObjectOrThrow<RenderTexture>(self)->SetDimension(cubemap ? kTexDimCube : kTexDim2D);
}

bool RenderTexture_INTERNAL_CALL_Create(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<RenderTexture>(self)->Create();
}

void RenderTexture_INTERNAL_CALL_Release(ScriptingObject* self)
{
    GetNativeObjectOrThrow<RenderTexture>(self)->Release();
}

// Null, and a texture that is gone, select the back buffer.
void RenderTexture_set_active(ScriptingObject* rt)
{
    RenderTexture* texture = GetNativeObject<RenderTexture>(rt);
    RenderTexture::SetActive(texture, 0, -1, 0);
    RenderTexture::ApplySRGBWrite(texture);
}

const InternalCallRegistration kTextureInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Texture, Internal_GetWidth),
    ORMEL_INTERNAL_CALL(Texture, INTERNAL_GetSize),
    ORMEL_INTERNAL_CALL(Texture, INTERNAL_TryGetSize),
    ORMEL_INTERNAL_CALL(Texture, Internal_GetHeight),
    ORMEL_INTERNAL_CALL(Texture, set_filterMode),
    ORMEL_INTERNAL_CALL(Texture, set_wrapMode),
    ORMEL_INTERNAL_CALL(Texture, GetNativeTextureID),
    ORMEL_INTERNAL_CALL(Texture2D, Internal_Create),
    ORMEL_INTERNAL_CALL(Texture2D, INTERNAL_CALL_SetPixel),
    ORMEL_INTERNAL_CALL(Texture2D, GetPixelBilinear),
    ORMEL_INTERNAL_CALL(Texture2D, SetPixels),
    ORMEL_INTERNAL_CALL(Texture2D, Apply),
    ORMEL_INTERNAL_CALL(Texture2D, LoadImage),
    ORMEL_INTERNAL_CALL(Texture2D, INTERNAL_CALL_ReadPixels),
    ORMEL_INTERNAL_CALL(Texture2D, EncodeToPNG),
    ORMEL_INTERNAL_CALL(Texture2D, get_whiteTexture),
    ORMEL_INTERNAL_CALL(Texture2D, UpdateExternalTexture),
    ORMEL_INTERNAL_CALL(RenderTexture, Internal_CreateRenderTexture),
    ORMEL_INTERNAL_CALL(RenderTexture, GetTemporary),
    ORMEL_INTERNAL_CALL(RenderTexture, ReleaseTemporary),
    ORMEL_INTERNAL_CALL(RenderTexture, Internal_GetWidth),
    ORMEL_INTERNAL_CALL(RenderTexture, Internal_SetWidth),
    ORMEL_INTERNAL_CALL(RenderTexture, Internal_GetHeight),
    ORMEL_INTERNAL_CALL(RenderTexture, Internal_SetHeight),
    ORMEL_INTERNAL_CALL(RenderTexture, Internal_SetSRGBReadWrite),
    ORMEL_INTERNAL_CALL(RenderTexture, set_depth),
    ORMEL_INTERNAL_CALL(RenderTexture, set_isPowerOfTwo),
    ORMEL_INTERNAL_CALL(RenderTexture, set_format),
    ORMEL_INTERNAL_CALL(RenderTexture, set_isCubemap),
    ORMEL_INTERNAL_CALL(RenderTexture, INTERNAL_CALL_Create),
    ORMEL_INTERNAL_CALL(RenderTexture, INTERNAL_CALL_Release),
    ORMEL_INTERNAL_CALL(RenderTexture, set_active),
};
ORMEL_HAND_IN_INTERNAL_CALLS(kTextureInternalCalls);
} // namespace
