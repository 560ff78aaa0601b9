/*
 * Owns the pixel buffer of a two-dimensional texture from creation or loading, through editing, to
 * the hand-over for upload. InitTexture and the reading half of Transfer are the two ways a buffer
 * arrives; both end by refreshing the sizes and flags derived from width, height, format and mip
 * flag. Pixel access then works directly in m_ImageData, and nothing reaches the device until
 * Apply, AfterLoad or ReloadToDevice leads to an upload. m_IsReadable decides whether the pixels
 * outlive that upload, and m_DataReleased whether a device reset may bring the texture back. Code
 * that changes the size or format has to keep buffer, image size and image count in step, because
 * offsets are computed from them without further checks.
 */
#include "Runtime/Graphics/Texture/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/Image/ImageOperations.h"
#include "Runtime/Graphics/Texture/TextureHelpers.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
// Rounds up: 5 gives 8, 8 stays 8, and 0 or a negative size gives 1. The size must not exceed
// 2^30, or the shift leaves the range of int; kMaxTextureSize keeps texture sides far below that.
int NextPowerOfTwo(int size)
{
    int power = 1;
    while (power < size)
        power <<= 1;
    return power;
}

// Exact only for powers of two, so callers pass their sizes through NextPowerOfTwo first: 256
// gives 8, 1 gives 0.
int Log2OfPowerOfTwo(int power)
{
    int level = 0;
    while ((1 << level) < power)
        ++level;
    return level;
}

// The textures the loading thread queued travel from every integration step and from a
// level's integration; installed while the class is set up.
void InitializeTexture2DClass()
{
    SetQueuedTextureUploader(ProcessPendingTextureUploads);
}

void CleanupTexture2DClass()
{
    // Takes the hook out again so that no integration step calls the uploader once the class is
    // gone.
    SetQueuedTextureUploader(nullptr);
}
} // namespace

bool HasNPOTSupport(bool mipmapped)
{
    // The capability has three steps: 0 takes powers of two only, 1 takes other sizes without a
    // mip chain, 2 takes them with one as well.
    return mipmapped ? gGraphicsCaps.npotTextures == 2 : gGraphicsCaps.npotTextures > 0;
}

int GetPaddedTextureSize(int size, bool mipmapped, TextureFormat format)
{
    // The block side comes first and the power of two second. With a block side of 4, a size of 9
    // becomes 12, which is kept where the device takes such sizes and becomes 16 where it does
    // not.
    int block = GetTextureFormatBlockSize(format);
    int padded = (size + block - 1) / block * block;
    return HasNPOTSupport(mipmapped) ? padded : NextPowerOfTwo(padded);
}

int ChooseSourceMipLevel(int sourceWidth, int sourceHeight, int destinationWidth, int destinationHeight)
{
    // From 1024 x 512 to 200 x 200 the sides differ by 10 - 8 = 2 and 9 - 8 = 1, so level 2 (256 x
    // 128) is chosen, and the shorter side is then enlarged a little. A larger destination gives
    // negative differences and so level 0. The result is not limited to the levels the source
    // really has.
    int x = Log2OfPowerOfTwo(NextPowerOfTwo(sourceWidth)) - Log2OfPowerOfTwo(NextPowerOfTwo(destinationWidth));
    int y = Log2OfPowerOfTwo(NextPowerOfTwo(sourceHeight)) - Log2OfPowerOfTwo(NextPowerOfTwo(destinationHeight));
    return std::max(std::max(x, y), 0);
}

// The unscaled identifier is reserved here although no device texture stands behind it yet;
// m_UnscaledTextureUploaded tells whether one does, so a nonzero identifier alone proves nothing.
Texture2D::Texture2D(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode), m_ImageData(nullptr), m_Width(0), m_Height(0), m_TextureFormat(kTexFormatARGB32),
      m_CompleteImageSize(0), m_UnscaledTexID(CreateTextureIDForTexture()), m_ImageCount(0), m_TextureDimension(0),
      m_GLWidth(0), m_GLHeight(0), m_InitFlags(0), m_MipMap(false), m_PowerOfTwo(true), m_TextureUploaded(false),
      m_UnscaledTextureUploaded(false), m_IsReadable(true), m_ReadAllowed(true), m_DataReleased(false),
      m_PendingUpload(false)
{
}

Texture2D::~Texture2D()
{
    // The main thread must never find a destroyed texture on the queue.
    RemoveFromPendingUploads();
    FreeImageData();
    Texture2D::MainThreadCleanup();
}

bool Texture2D::MainThreadCleanup()
{
    // The device textures go before the identifiers, since deleting them looks them up by
    // identifier. Clearing m_UnscaledTexID afterwards lets the destructor run this again after an
    // earlier cleanup without giving the identifier back twice.
    DeleteDeviceTextures();
    if (m_UnscaledTexID != 0)
        FreeTextureIDForTexture(m_UnscaledTexID);
    m_UnscaledTexID = 0;
    return Texture::MainThreadCleanup();
}

void Texture2D::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    if ((mode & ~kAfterLoadInstantiate) == 0 && m_ImageData == nullptr)
        return;
    // A texture read on the loading thread may already have been uploaded from the pending queue,
    // and a second upload would only repeat the work.
    if ((mode & kAfterLoadThreaded) != 0 && m_TextureUploaded)
        return;
    UploadTexture(false);
}

void Texture2D::Reset()
{
    Super::Reset();
    m_TextureSettings.Reset();
}

TextureID Texture2D::GetTextureID() const
{
    return m_UnscaledTextureUploaded ? m_UnscaledTexID : m_TexID;
}

bool Texture2D::IsNPOTAllowed() const
{
    return gGraphicsCaps.npotTextures != 0 && HasNPOTSupport(HasMipMap());
}

int Texture2D::CountMipmaps() const
{
    // Counted from the padded size, so it can exceed CountDataMipmaps: 100 x 100 padded to 128 x
    // 128 has 8 levels on the device but only 7 in the buffer. Offsets into m_ImageData must be
    // bounded by the data's count.
    return m_MipMap ? CalculateMipMapCount(m_GLWidth, m_GLHeight, 1) : 1;
}

int Texture2D::CountDataMipmaps() const
{
    return m_MipMap ? CalculateMipMapCount(m_Width, m_Height, 1) : 1;
}

bool Texture2D::ExtractImage(const ImageDescription& destination, int imageIndex)
{
    return BlitToImage(destination, true, imageIndex);
}

void Texture2D::ApplySettings()
{
    ApplySettingsTo(m_TexID);
    if (m_UnscaledTextureUploaded)
        ApplySettingsTo(m_UnscaledTexID);
    NotifyMipBiasChanged();
}

void Texture2D::UnloadFromDevice(bool forceAll)
{
    // Once the data was given up, ReloadToDevice does nothing, so the device holds the last copy
    // and only forceAll may drop it.
    if (!m_DataReleased || forceAll)
        DeleteDeviceTextures();
}

void Texture2D::ReloadToDevice()
{
    if (m_DataReleased)
        return;
    // A readable texture takes this path even with no pixels in memory; only one that is not
    // readable goes back to its file.
    if (m_ImageData != nullptr || m_IsReadable)
    {
        UploadTexture(true);
        return;
    }
    // Only the device held the pixels: the file has them again. Reading it puts the stored
    // settings back, so the current ones are kept across the read.
    GLTextureSettings settings = m_TextureSettings;
    if (PersistentManager* manager = GetPersistentManagerPtr())
        manager->ReloadFromDisk(this);
    m_TextureSettings = settings;
    ApplySettings();
}

MemoryLabel Texture2D::GetImageDataLabel() const
{
    // AllocateImageData and FreeImageData both ask here, so a buffer is freed under the label it
    // was allocated with. That holds only while the object's own label stays the same.
    return GetMemoryLabel() == kMemTextureCache ? kMemTextureCache : kMemTexture;
}

uint8_t* Texture2D::AllocateImageData(uint32_t size, TextureFormat format, bool fill)
{
    // One pixel of slack after the last row, so that a routine may touch a whole pixel word
    // at the end; block formats are read in whole blocks and need none. Sizes may come from
    // files: a request that cannot be had answers null instead of ending the process.
    uint32_t slack = IsCompressedTextureFormat(format) ? 0 : (uint32_t)TextureFormatBytesPerPixel(format);
    uint8_t* data = (uint8_t*)MallocWithLabel((size_t)size + slack, 32, GetImageDataLabel(), 1, "", __LINE__);
    // The fill covers the slack as well as the pixels.
    if (data != nullptr && fill)
        memset(data, 0xCD, (size_t)size + slack);
    return data;
}

void Texture2D::FreeImageData()
{
    FreeWithLabel(m_ImageData, GetImageDataLabel());
    m_ImageData = nullptr;
}

void Texture2D::DeleteDeviceTextures()
{
    DeleteDeviceTexture(m_TexID, m_TextureUploaded);
    DeleteDeviceTexture(GetTextureID(), m_UnscaledTextureUploaded);
}

void Texture2D::UpdatePowerOfTwoFlag()
{
    m_PowerOfTwo = IsPowerOfTwoSide(m_Width) && IsPowerOfTwoSide(m_Height);
    // Only textures without a mip chain need the clamp at support level 1; mipmapped ones are
    // padded to a power of two there. The clamp overwrites the wrap mode in m_TextureSettings.
    if (!m_PowerOfTwo && !m_MipMap && gGraphicsCaps.npotTextures == 1)
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
}

void Texture2D::UpdateGLSize()
{
    // Needs width, height, format and mip flag to be final. The texel size follows the padded
    // side: a width of 100 padded to 128 gives 1/128.
    m_GLWidth = GetPaddedTextureSize(m_Width, m_MipMap, m_TextureFormat);
    m_GLHeight = GetPaddedTextureSize(m_Height, m_MipMap, m_TextureFormat);
    m_TexelSizeX = 1.0f / (float)m_GLWidth;
    m_TexelSizeY = 1.0f / (float)m_GLHeight;
}

void Texture2D::ReleaseImageDataIfNotReadable()
{
    if (m_IsReadable)
        return;
    FreeImageData();
    // Width, height, format and image count stay, so the texture still answers questions about its
    // size after its pixels are gone.
    m_CompleteImageSize = 0;
}

bool Texture2D::InitTexture(int width, int height, TextureFormat format, int flags, int imageCount,
                            intptr_t nativeTexture)
{
    if (width < 0 || width > kMaxTextureSize || height < 0 || height > kMaxTextureSize)
    {
        ReportError("Texture has out of range width / height");
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ReportError("TextureFormat is invalid!");
        return false;
    }
    if (imageCount < 1)
        return false;

    bool mipmapped = (flags & kMipmapMask) != 0;
    // This is the size of one image with its own mip chain, and it becomes the stride between
    // images in the buffer.
    uint64_t imageSize = mipmapped ? ComputeFullMipChainSize(width, height, format)
                                   : ComputeCompressedImageSize(width, height, format);
    uint64_t total = imageSize * (uint64_t)imageCount;
    uint64_t slack = (uint64_t)TextureFormatBytesPerPixel(format);
    // The stored sizes are 32-bit signed.
    if (imageSize > (uint64_t)std::numeric_limits<int32_t>::max() ||
        total + slack > (uint64_t)std::numeric_limits<uint32_t>::max())
        return false;

    // Stays null for a native texture, so pixel access later stops at the null checks on
    // m_ImageData.
    uint8_t* data = nullptr;
    if (nativeTexture != 0)
    {
        // The device's own texture stands for the pixels: the identifier maps to it.
        GfxDevice* device = GetTextureDevice();
        InitTextureIdMap();
        RegisterTextureIdMapEntry(m_TexID,
                                  device != nullptr ? device->CreateNativeTextureWrapper(nativeTexture) : nativeTexture);
    }
    else
    {
        data = AllocateImageData((uint32_t)total, format, (flags & kUnfilledImageBufferMask) == 0);
        if (data == nullptr)
            return false;
    }

    // The new buffer is already in hand, so a failed request has returned above with the old
    // pixels untouched; the price is that both buffers exist for a moment. With
    // kKeepImageBufferMask the caller must have saved the old pointer, because m_ImageData is
    // overwritten below.
    if ((flags & kKeepImageBufferMask) == 0)
    {
        FreeImageData();
        DeleteDeviceTextures();
    }
    m_TextureDimension = 2;
    m_Width = width;
    m_Height = height;
    m_TextureFormat = format;
    m_CompleteImageSize = (int32_t)imageSize;
    m_ImageData = data;
    m_MipMap = mipmapped;
    m_InitFlags = flags;
    m_ImageCount = imageCount;
    // Both updates read the members assigned above and must stay after them.
    UpdatePowerOfTwoFlag();
    UpdateGLSize();
    return true;
}

void Texture2D::RebuildMipsAndUpload()
{
    // When the levels cannot be rebuilt this step changes nothing, and the upload still goes ahead
    // with the pixels as they are.
    RebuildMipMap();
    UploadTexture(false);
}

bool Texture2D::CanRebuildMipMaps() const
{
    // A texture without pixels or without a mip chain is skipped silently, even in a compressed
    // format; only a real request on compressed levels is reported.
    if (m_ImageData == nullptr || !m_MipMap)
        return false;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ReportError("Rebuilding mipmaps of compressed textures is not supported");
        return false;
    }
    return true;
}

void Texture2D::RebuildMipMap()
{
    if (!CanRebuildMipMaps())
        return;
    // Levels are computed image by image because each image carries its own chain. The offset is
    // widened to size_t before multiplying, since image index times image size can exceed 32 bits.
    for (int image = 0; image < m_ImageCount; ++image)
        GenerateMipMaps(m_ImageData + (size_t)image * m_CompleteImageSize, m_Width, m_Height, 1, m_TextureFormat);
}

bool Texture2D::GetWritableImage(ImageDescription& destination, int imageIndex, int mipLevel)
{
    if (m_ImageData == nullptr || !HasPixelArea() || IsCompressedTextureFormat(m_TextureFormat) ||
        !IsImageFormat(m_TextureFormat))
        return false;
    if (imageIndex < 0 || imageIndex >= m_ImageCount || mipLevel < 0 || mipLevel >= CountDataMipmaps())
        return false;
    // The shorter side reaches 1 before the longer one: level 6 of 256 x 16 is 4 x 1, where the
    // plain shift would give a height of 0.
    int width = std::max(m_Width >> mipLevel, 1);
    int height = std::max(m_Height >> mipLevel, 1);
    // Skips the images before this one, then the levels before mipLevel. The description points
    // into m_ImageData rather than at a copy, so writes land in the texture and the description is
    // dead once the buffer is replaced or freed.
    uint8_t* pixels = m_ImageData + (size_t)imageIndex * m_CompleteImageSize +
                      ComputeMipChainSize(m_Width, m_Height, m_TextureFormat, mipLevel);
    destination.Init(width, height, width * TextureFormatBytesPerPixel(m_TextureFormat), m_TextureFormat, pixels);
    return true;
}

// ---- Stored form ------------------------------------------------------------------------------------

bool Texture2D::CheckStoredImage(uint32_t byteCount, bool present)
{
    std::string why;
    // The order matters: the sides and the format are proven valid before the size functions use
    // them, and negative counts are ruled out before the casts to unsigned. The first failing test
    // supplies the logged reason.
    if (!present)
        why = FormatString("image data of %u bytes that runs past its end", byteCount);
    else if (m_Width < 0 || m_Width > kMaxTextureSize || m_Height < 0 || m_Height > kMaxTextureSize)
        why = FormatString("out of range width / height (%d x %d)", m_Width, m_Height);
    else if (!IsValidTextureFormat(m_TextureFormat))
        why = FormatString("an invalid TextureFormat (%d)", m_TextureFormat);
    else if (m_ImageCount < 0 || m_CompleteImageSize < 0 ||
             (uint64_t)byteCount != (uint64_t)m_ImageCount * (uint64_t)m_CompleteImageSize)
        why = FormatString("image data of %u bytes where %d images of %d bytes were announced", byteCount,
                           m_ImageCount, m_CompleteImageSize);
    else if (byteCount > 0)
    {
        // The announced size may exceed what the pixels need but not fall short. A 64 x 64 image
        // at 4 bytes per pixel needs 16,384 bytes, and 21,844 with its mip levels, so 16,384 bytes
        // with the mip flag set are refused.
        uint32_t chain = m_MipMap ? ComputeFullMipChainSize(m_Width, m_Height, m_TextureFormat)
                                  : ComputeCompressedImageSize(m_Width, m_Height, m_TextureFormat);
        // A format whose images have no size cannot be checked: its upload would be sized by
        // the width and height alone.
        if (chain == 0 && m_Width > 0 && m_Height > 0)
            why = FormatString("images of format %d, which has no size rule", m_TextureFormat);
        else if ((uint32_t)m_CompleteImageSize < chain)
            why = FormatString("images of %d bytes, too small for %d x %d pixels of format %d%s (%u bytes)",
                               m_CompleteImageSize, m_Width, m_Height, m_TextureFormat,
                               m_MipMap ? " with mip levels" : "", chain);
    }
    if (why.empty())
        return true;
    ReportError(FormatString("Texture '%s' was not loaded: its stored form has %s", GetName(), why.c_str()).c_str());
    return false;
}

template <class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer)
{
    // Reading and writing run through the same list, so moving, adding or dropping a field changes
    // the stored form for both.
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width", kNotEditableMask);
    transfer.Transfer(m_Height, "m_Height", kNotEditableMask);
    if constexpr (TransferFunction::kIsWriting)
    {
        // A texture whose pixels live only on the device stores no image data.
        int32_t completeImageSize = m_ImageData != nullptr ? m_CompleteImageSize : 0;
        transfer.Transfer(completeImageSize, "m_CompleteImageSize", kNotEditableMask);
    }
    else
        transfer.Transfer(m_CompleteImageSize, "m_CompleteImageSize", kNotEditableMask);
    transfer.Transfer(m_TextureFormat, "m_TextureFormat", kHideInEditorMask);
    transfer.Transfer(m_MipMap, "m_MipMap", kNotEditableMask);
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", kNotEditableMask);
    transfer.Align();
    transfer.Transfer(m_ImageCount, "m_ImageCount", kNotEditableMask);
    transfer.Transfer(m_TextureDimension, "m_TextureDimension", kHideInEditorMask);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");

    if constexpr (TransferFunction::kIsReading)
    {
        // The members above already describe the incoming image, so the old buffer no longer
        // matches them and has to go before new pixels are taken.
        FreeImageData();
        DeleteDeviceTextures();
        uint8_t* data = nullptr;
        // Relies on the sizes and the format having been read already: the check compares the byte
        // count with them, and the allocation takes its slack from the format. The buffer is not
        // filled because the stored bytes overwrite it.
        bool accepted = ReadStoredPixels(
            transfer, [this](uint32_t byteCount, bool present) { return CheckStoredImage(byteCount, present); },
            [this](uint32_t byteCount) { return AllocateImageData(byteCount, m_TextureFormat, false); }, data);
        if (!accepted)
        {
            // What was refused leaves an empty texture behind, which no operation reads past.
            m_Width = 0;
            m_Height = 0;
            m_CompleteImageSize = 0;
            m_ImageCount = 0;
            // UpdateGLSize below asks for the format's block side, so an invalid format has to be
            // replaced first.
            if (!IsValidTextureFormat(m_TextureFormat))
                m_TextureFormat = kTexFormatARGB32;
        }
        m_ImageData = data;
        // The device sizes are not stored but worked out on reading, because they depend on what
        // the current device supports.
        UpdateGLSize();
        UpdatePowerOfTwoFlag();
    }
    else
    {
        // Stays 0 when no pixels are in memory. The image size was then written as 0 too, so on
        // reading, image count times image size is also 0 and CheckStoredImage accepts the texture
        // as one without pixels.
        uint32_t byteCount = 0;
        if constexpr (TransferFunction::kIsWriting)
            if (m_ImageData != nullptr)
                byteCount = (uint32_t)((uint64_t)m_ImageCount * (uint64_t)m_CompleteImageSize);
        transfer.TransferTypeless(&byteCount, "image data");
        transfer.TransferTypelessData(byteCount, m_ImageData);
    }
}

// ---- Pixel access ------------------------------------------------------------------------------------

bool Texture2D::CheckReadable() const
{
    // The buffer decides, not the flag: a texture that is no longer readable can still be accessed
    // until its pixels are freed.
    if (m_ImageData != nullptr)
        return true;
    if (m_IsReadable)
        ErrorString(FormatString("Texture '%s' has no data", GetName()).c_str());
    else
        ErrorString(FormatString("Texture '%s' is not readable, the texture memory can not be accessed from scripts. "
                                 "You can make the texture readable in the Texture Import Settings.",
                                 GetName())
                        .c_str());
    return false;
}

void Texture2D::SetPixel(int imageIndex, int x, int y, const ColorRGBAf& color)
{
    if (!CheckReadable())
        return;
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        ErrorString(FormatString("SetPixel called on an undefined image (valid values are 0 - %d", m_ImageCount - 1)
                        .c_str());
        return;
    }
    ImageDescription image;
    // The image index has been checked and level 0 exists, so a failure here comes from the format
    // or from an empty texture. Only level 0 is written; the other levels and the device change
    // with Apply.
    if (!GetWritableImage(image, imageIndex, 0))
    {
        ErrorString(IsCompressedTextureFormat(m_TextureFormat) ? kUnsupportedPixelFormat
                                                                : "Unable to retrieve image reference");
        return;
    }
    SetImagePixel(image, x, y, GetWrapMode(), color);
}

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, int colorCount, const ColorRGBAf* colors,
                          int mipLevel, int imageIndex)
{
    // An empty block returns before CheckReadable, so it logs nothing even for a texture that is
    // not readable.
    if (blockWidth == 0 || blockHeight == 0 || !CheckReadable() || !HasPixelArea())
        return;
    // The data's own chain bounds the level too, so that a padded device size never
    // points past the buffer.
    if (mipLevel < 0 || mipLevel >= CountMipmaps() || mipLevel >= CountDataMipmaps())
    {
        ErrorString("Invalid mip level");
        return;
    }
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        ErrorString(FormatString("SetPixels called on an undefined image (valid values are 0 - %d", m_ImageCount - 1)
                        .c_str());
        return;
    }
    int width = std::max(m_Width >> mipLevel, 1);
    int height = std::max(m_Height >> mipLevel, 1);
    uint8_t* level = m_ImageData + (size_t)imageIndex * m_CompleteImageSize +
                     ComputeMipChainSize(m_Width, m_Height, m_TextureFormat, mipLevel);
    SetImagePixels(level, width, height, m_TextureFormat, x, y, blockWidth, blockHeight, colorCount, colors);
}

ColorRGBAf Texture2D::GetPixelBilinear(int imageIndex, float u, float v)
{
    const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
    if (!CheckReadable() || !HasPixelArea())
        return white;
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        ErrorString(FormatString("GetPixelBilinear called on an undefined image (valid values are 0 - %d",
                                 m_ImageCount - 1)
                        .c_str());
        return white;
    }
    // The pointer is the start of the image, so sampling reads level 0 whatever mip levels follow.
    return GetImagePixelBilinear(m_ImageData + (size_t)imageIndex * m_CompleteImageSize, m_Width, m_Height,
                                 m_TextureFormat, GetWrapMode(), u, v);
}

bool Texture2D::Resize(int width, int height, TextureFormat format, bool mipmapped)
{
    if (!m_IsReadable)
    {
        ErrorString("Texture is not readable.");
        return false;
    }
    if (IsCompressedTextureFormat(format))
    {
        ReportError("Can't resize to a compressed texture format");
        return false;
    }
    // Without the keep flag the old pixels and device textures are dropped, and several images
    // shrink to one. The new pixels hold the fill value until they are written.
    return InitTexture(width, height, format, mipmapped ? kMipmapMask : 0, 1);
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    // Has to come before the upload: the pixels are still there for the mip rebuild, and the
    // upload then frees them because the texture is no longer readable.
    if (makeNoLongerReadable)
        GiveUpReadability();
    if (!IsCompressedTextureFormat(m_TextureFormat) && updateMipmaps)
        RebuildMipsAndUpload();
    else
        UploadImageData();
}

void Texture2D::GiveUpReadability()
{
    // The two flags do different work: the first lets the next upload free the pixels, the second
    // stops ReloadToDevice from reading them back from the file.
    m_IsReadable = false;
    m_DataReleased = true;
}

Texture2D* CreateTexture2DObject(MemoryLabel label)
{
    return static_cast<Texture2D*>(CreateTextureObjectOfClass(kClassTexture2D, label));
}

ORMEL_IMPLEMENT_TRANSFER(Texture2D)
ORMEL_IMPLEMENT_CLASS(Texture2D, InitializeTexture2DClass, nullptr, CleanupTexture2DClass);

namespace
{
// One flag for the whole process, not one per texture.
bool s_ScreenReadAllowed = true;
} // namespace

bool IsScreenReadAllowed()
{
    return s_ScreenReadAllowed;
}

void SetScreenReadAllowed(bool allowed)
{
    s_ScreenReadAllowed = allowed;
}
