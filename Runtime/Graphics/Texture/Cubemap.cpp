#include "Runtime/Graphics/Texture/Cubemap.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageOperations.h"

namespace
{
bool IsPowerOfTwoFace(int size)
{
    return (size & (size - 1)) == 0;
}
} // namespace

Cubemap::Cubemap(MemoryLabel label, ObjectCreationMode mode) : Texture2D(label, mode), m_SourceTextures(kFaceCount)
{
}

bool Cubemap::InitTexture(int width, int height, TextureFormat format, int flags, int, intptr_t nativeTexture)
{
    if (!IsPowerOfTwoFace(width) || !IsPowerOfTwoFace(height))
    {
        ReportError("Texture has non-power of two size");
        return false;
    }
    if (width != height)
    {
        ReportError("Cubemap faces must be square");
        return false;
    }
    return Texture2D::InitTexture(width, width, format, flags, kFaceCount, nativeTexture);
}

void Cubemap::UploadTexture(bool fullUpload)
{
    // A cube texture takes six square faces of the same size: anything else would have the
    // device read faces past the buffer.
    if (GetGLWidth() != GetGLHeight() || m_ImageCount != kFaceCount)
    {
        ReportError("GetGLWidth() != GetGLHeight() || m_ImageCount != 6");
        return;
    }
    if (m_ImageData == nullptr)
    {
        ReportError("No Texture memory available to upload");
        return;
    }
    // Faces of a file that are not square powers of two get a padded device size that their
    // data does not fill.
    uint32_t needed = ComputeMipChainSize(GetGLWidth(), GetGLWidth(), m_TextureFormat, CountMipmaps());
    if (needed > (uint32_t)m_CompleteImageSize)
    {
        ReportError(FormatString("Cubemap faces of %d x %d do not fill the %d x %d faces of its cube texture",
                                 m_Width, m_Height, GetGLWidth(), GetGLWidth())
                        .c_str());
        return;
    }
    uint32_t flags = fullUpload || !m_TextureUploaded ? 1u : 0u;
    if (GfxDevice* device = GetTextureDevice())
        device->UploadTextureCube(m_TexID, m_ImageData, kFaceCount * m_CompleteImageSize, m_CompleteImageSize,
                                  GetGLWidth(), m_TextureFormat, CountMipmaps(), flags, GetColorSpaceForDevice());
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    ApplySettings();
    m_TextureUploaded = true;
    ReleaseImageDataIfNotReadable();
}

void Cubemap::RebuildMipMap()
{
    if (!CanRebuildMipMaps())
        return;
    if (m_ImageCount != kFaceCount)
    {
        ReportError("Cubemap must have 6 faces");
        return;
    }
    // Each face's chain is built as a square of the width: a stored face of another height
    // would be written past.
    if (m_Width != m_Height)
    {
        ReportError("Cubemap faces must be square");
        return;
    }
    for (int face = 0; face < kFaceCount; ++face)
        GenerateMipMaps(m_ImageData + (size_t)face * m_CompleteImageSize, m_Width, m_Width, 1, m_TextureFormat);
}

template <class TransferFunction>
void Cubemap::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SourceTextures, "m_SourceTextures");
    transfer.Align();
}

ORMEL_IMPLEMENT_TRANSFER(Cubemap)
ORMEL_IMPLEMENT_CLASS(Cubemap, nullptr, nullptr, nullptr);
