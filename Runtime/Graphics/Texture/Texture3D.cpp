/*
 * Holds a volume of voxels, with its mip levels if it has them, in one block of memory and sends
 * that block to the device as a 3D texture. The block comes either from InitTexture, which starts
 * a new volume, or from Transfer, which reads a stored one after CheckStoredData has accepted its
 * fields. Both drop the previous block and device texture. Apply, AfterLoad and ReloadToDevice
 * then lead to UploadTexture, which keeps the block, so the volume can be sent again. A null
 * m_Data stands for a volume without voxels, and the methods that use the voxels test for it.
 */
#include "Runtime/Graphics/Texture/Texture3D.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image/ImageOperations.h"
#include "Runtime/Graphics/Texture/TextureHelpers.h"

namespace
{
bool IsVolumeFormat(TextureFormat format)
{
    // The range alone does not settle it: a number inside it must also be a valid texture format.
    return format >= kTexFormatAlpha8 && format <= kTexFormatAlpha16 && IsValidTextureFormat(format);
}

bool IsVolumeSide(int size)
{
    // Zero counts as in range; negative sides, which a stored volume can carry, do not.
    return size >= 0 && size <= Texture3D::kMaxSize;
}
} // namespace

Texture3D::Texture3D(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode), m_Width(0), m_Height(0), m_Depth(0), m_Format(kTexFormatARGB32), m_Data(nullptr),
      m_DataSize(0), m_MipMap(false), m_TextureUploaded(false)
{
}

Texture3D::~Texture3D()
{
    FreeData();
    m_DataSize = 0;
    DeleteDeviceTexture(m_TexID, m_TextureUploaded);
}

bool Texture3D::MainThreadCleanup()
{
    DeleteDeviceTexture(m_TexID, m_TextureUploaded);
    return Texture::MainThreadCleanup();
}

void Texture3D::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // With other mode bits set, an empty volume goes on to UploadTexture, which returns on null
    // data by itself.
    if ((mode & ~kAfterLoadInstantiate) == 0 && m_Data == nullptr)
        return;
    UploadTexture(false);
}

void Texture3D::Reset()
{
    Super::Reset();
    m_TextureSettings.Reset();
}

bool Texture3D::ExtractImage(const ImageDescription& destination, int)
{
    if (m_Data == nullptr)
        return false;
    // The block starts with level 0 and its first slice, so a width x height image over m_Data
    // shows the slice at depth 0. The blit then scales it to the destination's size.
    ImageDescription slice(m_Width, m_Height, ComputeRowBytes(m_Width, GetFormat()), GetFormat(), m_Data);
    BlitImage(destination, slice, kImageBlitFiltered);
    return true;
}

int Texture3D::CountMipmaps() const
{
    return m_MipMap ? CalculateMipMapCount(m_Width, m_Height, m_Depth) : 1;
}

void Texture3D::UnloadFromDevice(bool)
{
    DeleteDeviceTexture(m_TexID, m_TextureUploaded);
}

void Texture3D::ReloadToDevice()
{
    UploadTexture(true);
}

// Adds up the levels in 64 bits, so that callers can compare the result with 32-bit limits before
// narrowing it. Sides stop at 1 while others go on halving: 4 x 2 x 1 voxels of 4 bytes with 3
// levels are 8 + 2 + 1 = 11 voxels, or 44 bytes.
uint64_t Texture3D::ComputeDataSize(int mipCount, int width, int height, int depth, TextureFormat format)
{
    uint64_t size = 0;
    uint64_t pixelBytes = (uint64_t)TextureFormatBytesPerPixel(format);
    for (int level = 0; level < mipCount; ++level)
        size += pixelBytes * (uint64_t)std::max(width >> level, 1) * (uint64_t)std::max(height >> level, 1) *
                (uint64_t)std::max(depth >> level, 1);
    return size;
}

uint8_t* Texture3D::AllocateData(uint32_t size, TextureFormat format, bool fill)
{
    // One pixel of slack after the last voxel. Sizes may come from files: a request that
    // cannot be had answers null instead of ending the process.
    size_t bytes = (size_t)size + (size_t)TextureFormatBytesPerPixel(format);
    uint8_t* data = (uint8_t*)MallocWithLabel(bytes, 32, kMemTexture, 1, "", __LINE__);
    // A new volume gets a fixed byte pattern, slack included; the reading path passes false
    // because stored voxels are to fill the memory.
    if (data != nullptr && fill)
        memset(data, 0xCD, bytes);
    return data;
}

void Texture3D::FreeData()
{
    FreeWithLabel(m_Data, kMemTexture);
    // Null tells the other methods that there are no voxels. m_DataSize is left as it is, so
    // callers set it themselves.
    m_Data = nullptr;
}

// The checks and the allocation come before any member changes, so a false return leaves the
// previous volume whole. Success uploads nothing yet; that waits for Apply or another upload.
bool Texture3D::InitTexture(int width, int height, int depth, TextureFormat format, bool mipmapped)
{
    if (!IsPowerOfTwoSide(width) || !IsPowerOfTwoSide(height) || !IsPowerOfTwoSide(depth))
    {
        ReportError("Texture3D has non-power of two size");
        return false;
    }
    if (!IsVolumeFormat(format))
    {
        ReportError("Invalid texture format for Texture3D");
        return false;
    }
    if (!IsVolumeSide(width) || !IsVolumeSide(height) || !IsVolumeSide(depth))
    {
        ReportError("Texture3D has out of range width / height / depth");
        return false;
    }
    int mipCount = mipmapped ? CalculateMipMapCount(width, height, depth) : 1;
    // The sum must stay in 64 bits for the test below: 1024 x 1024 x 1024 voxels of 4 bytes are
    // 4294967296 bytes, one more than 32 bits can hold.
    uint64_t size = ComputeDataSize(mipCount, width, height, depth, format);
    // 1024 voxels a side of the widest format pass 32 bits: such a volume cannot be held.
    if (size + (uint64_t)TextureFormatBytesPerPixel(format) > (uint64_t)std::numeric_limits<uint32_t>::max())
        return false;

    // The new block is taken while the old one still exists, so replacing a volume briefly needs
    // memory for both.
    uint8_t* data = AllocateData((uint32_t)size, format, true);
    if (data == nullptr)
        return false;
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = (uint32_t)format;
    m_MipMap = mipmapped;
    FreeData();
    DeleteDeviceTexture(m_TexID, m_TextureUploaded);
    m_Data = data;
    m_DataSize = (uint32_t)size;
    m_TexelSizeX = 1.0f / (float)width;
    m_TexelSizeY = 1.0f / (float)height;
    return true;
}

void Texture3D::Apply(bool updateMipmaps)
{
    // The levels are rebuilt first because the upload sends the whole block, lower levels
    // included.
    if (updateMipmaps)
        RebuildMipMap();
    UploadTexture(false);
}

void Texture3D::UploadTexture(bool fullUpload)
{
    if (!gGraphicsCaps.has3DTextures || m_Data == nullptr)
        return;
    // The first upload counts as a full one even if the caller asked for less.
    uint32_t flags = fullUpload || !m_TextureUploaded ? 1u : 0u;
    if (GfxDevice* device = GetTextureDevice())
        device->UploadTexture3D(m_TexID, m_Data, (int)m_DataSize, m_Width, m_Height, m_Depth, GetFormat(),
                                CountMipmaps(), flags);
    ApplySettings();
    m_TextureUploaded = true;
}

void Texture3D::RebuildMipMap()
{
    if (m_Data == nullptr || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(GetFormat()))
    {
        ReportError("Rebuilding mipmaps of compressed textures is not supported");
        return;
    }
    // Lower levels are made anew from level 0 within the same block, so voxels written to them
    // directly are lost.
    GenerateMipMaps(m_Data, m_Width, m_Height, m_Depth, GetFormat());
}

// ---- Stored form ------------------------------------------------------------------------------------

bool Texture3D::CheckStoredData(uint32_t byteCount, bool present)
{
    // The first failed test gives the reason that is reported. Sides and format are tested before
    // the size is computed from them, so the arithmetic below works on values within range.
    std::string why;
    if (!present)
        why = FormatString("voxel data of %u bytes that runs past its end", byteCount);
    else if (!IsVolumeSide(m_Width) || !IsVolumeSide(m_Height) || !IsVolumeSide(m_Depth))
        why = FormatString("out of range width / height / depth (%d x %d x %d)", m_Width, m_Height, m_Depth);
    else if (!IsPowerOfTwoSide(m_Width) || !IsPowerOfTwoSide(m_Height) || !IsPowerOfTwoSide(m_Depth))
        why = FormatString("sides that are not powers of two (%d x %d x %d)", m_Width, m_Height, m_Depth);
    else if (!IsVolumeFormat(GetFormat()))
        why = FormatString("an invalid texture format for Texture3D (%u)", m_Format);
    else if (byteCount != m_DataSize)
        why = FormatString("voxel data of %u bytes where %u were announced", byteCount, m_DataSize);
    else
    {
        uint64_t levels = ComputeDataSize(CountMipmaps(), m_Width, m_Height, m_Depth, GetFormat());
        // More bytes than the levels need are accepted, fewer are not: 2 x 2 x 2 voxels of 4 bytes
        // without mip levels need 32 bytes, so 40 pass and 16 are refused.
        if ((uint64_t)m_DataSize < levels)
            why = FormatString("%u bytes of voxels, too few for %d x %d x %d of format %u%s (%llu bytes)", m_DataSize,
                               m_Width, m_Height, m_Depth, m_Format, m_MipMap ? " with mip levels" : "",
                               (unsigned long long)levels);
    }
    if (why.empty())
        return true;
    ReportError(FormatString("Texture3D '%s' was not loaded: its stored form has %s", GetName(), why.c_str()).c_str());
    return false;
}

template <class TransferFunction>
void Texture3D::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the order of the stored form; moving one would make volumes
    // stored earlier read wrongly.
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width", kNotEditableMask);
    transfer.Transfer(m_Height, "m_Height", kNotEditableMask);
    transfer.Transfer(m_Depth, "m_Depth", kNotEditableMask);
    transfer.Transfer(m_Format, "m_Format", kNotEditableMask);
    transfer.Transfer(m_MipMap, "m_MipMap", kNotEditableMask);
    transfer.Align();
    if constexpr (TransferFunction::kIsWriting)
    {
        // Without voxels the size is written as 0, to agree with the byte count written further
        // down, since reading refuses a volume whose two counts differ.
        uint32_t dataSize = m_Data != nullptr ? m_DataSize : 0;
        transfer.Transfer(dataSize, "m_DataSize", kNotEditableMask);
    }
    else
        transfer.Transfer(m_DataSize, "m_DataSize", kNotEditableMask);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");

    if constexpr (TransferFunction::kIsReading)
    {
        // The old voxels no longer match the sides and format just read, so they and the device
        // texture go before the new data is taken in.
        FreeData();
        DeleteDeviceTexture(m_TexID, m_TextureUploaded);
        uint8_t* data = nullptr;
        // Both callbacks use members read above: the check compares byteCount with m_DataSize, and
        // the allocation takes its slack from the format.
        bool accepted = ReadStoredPixels(
            transfer, [this](uint32_t byteCount, bool present) { return CheckStoredData(byteCount, present); },
            [this](uint32_t byteCount) { return AllocateData(byteCount, GetFormat(), false); }, data);
        if (!accepted)
        {
            // What was refused leaves an empty volume behind, which no operation reads past.
            m_Width = m_Height = m_Depth = 0;
            m_DataSize = 0;
            if (!IsVolumeFormat(GetFormat()))
                m_Format = kTexFormatARGB32;
        }
        m_Data = data;
        m_TexelSizeX = 1.0f / (float)m_Width;
        m_TexelSizeY = 1.0f / (float)m_Height;
    }
    else
    {
        // A transfer that neither reads nor writes keeps the count at 0 and so passes no voxels.
        uint32_t byteCount = 0;
        if constexpr (TransferFunction::kIsWriting)
            byteCount = m_Data != nullptr ? m_DataSize : 0;
        transfer.TransferTypeless(&byteCount, "image data");
        transfer.TransferTypelessData(byteCount, m_Data);
    }
}

ORMEL_IMPLEMENT_TRANSFER(Texture3D)
ORMEL_IMPLEMENT_CLASS(Texture3D, nullptr, nullptr, nullptr);
