#include "Runtime/Graphics/Texture/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Graphics/Image/ImageOperations.h"

namespace
{
const char* const kUnsupportedPixelFormat = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";

bool IsPowerOfTwoSide(int size)
{
    // 0 counts as a power of two: an empty texture needs no padding.
    return (size & (size - 1)) == 0;
}
} // namespace

Texture2D::Texture2D(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode), m_ImageData(nullptr), m_Width(0), m_Height(0), m_TextureFormat(kTexFormatARGB32),
      m_CompleteImageSize(0), m_UnscaledTexID(CreateTextureID()), m_ImageCount(0), m_TextureDimension(0),
      m_GLWidth(0), m_GLHeight(0), m_InitFlags(0), m_MipMap(false), m_PowerOfTwo(true), m_TextureUploaded(false),
      m_UnscaledTextureUploaded(false), m_IsReadable(true), m_ReadAllowed(true), m_DataReleased(false)
{
}

Texture2D::~Texture2D()
{
    FreeImageData();
    Texture2D::MainThreadCleanup();
}

bool Texture2D::MainThreadCleanup()
{
    DeleteDeviceTextures();
    FreeTextureID(m_UnscaledTexID);
    m_UnscaledTexID = TextureID();
    return Texture::MainThreadCleanup();
}

void Texture2D::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    if ((mode & ~kAfterLoadInstantiate) == 0 && m_ImageData == nullptr)
        return;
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

int Texture2D::CountMipmaps() const
{
    return m_MipMap ? CalculateMipMapCount(m_GLWidth, m_GLHeight, 1) : 1;
}

int Texture2D::CountDataMipmaps() const
{
    return m_MipMap ? CalculateMipMapCount(m_Width, m_Height, 1) : 1;
}

MemoryLabel Texture2D::GetImageDataLabel() const
{
    return GetMemoryLabel() == kMemTextureCache ? kMemTextureCache : kMemTexture;
}

uint8_t* Texture2D::AllocateImageData(uint32_t size, TextureFormat format, bool fill)
{
    // One pixel of slack after the last row, so that a routine may touch a whole pixel word
    // at the end; block formats are read in whole blocks and need none.
    uint32_t slack = IsCompressedTextureFormat(format) ? 0 : (uint32_t)TextureFormatBytesPerPixel(format);
    uint8_t* data = (uint8_t*)MallocWithLabel((size_t)size + slack, 32, GetImageDataLabel(), 0, "", __LINE__);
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
    // The device textures are deleted here once the device takes uploads; until then
    // none exists and the flags stay clear.
    m_TextureUploaded = false;
    m_UnscaledTextureUploaded = false;
}

void Texture2D::UpdatePowerOfTwoFlag()
{
    // Forcing Clamp for non-power-of-two textures without mips comes with the device's
    // restricted non-power-of-two support level.
    m_PowerOfTwo = IsPowerOfTwoSide(m_Width) && IsPowerOfTwoSide(m_Height);
}

bool Texture2D::InitTexture(int width, int height, TextureFormat format, int flags, int imageCount)
{
    // A side of 0 is refused too: such a texture has no pixels to give scripts or the device.
    if (width < 1 || width > kMaxTextureSize || height < 1 || height > kMaxTextureSize)
    {
        ReportLogMessage("Texture has out of range width / height", 0, "", __LINE__, kLogModeError, GetInstanceID(),
                         0);
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ReportLogMessage("TextureFormat is invalid!", 0, "", __LINE__, kLogModeError, GetInstanceID(), 0);
        return false;
    }
    if (imageCount < 1)
        return false;

    bool mipmapped = (flags & kMipmapMask) != 0;
    uint64_t imageSize = mipmapped ? ComputeFullMipChainSize(width, height, format)
                                   : ComputeCompressedImageSize(width, height, format);
    uint64_t total = imageSize * (uint64_t)imageCount;
    uint64_t slack = (uint64_t)TextureFormatBytesPerPixel(format);
    // The stored sizes are 32-bit signed.
    if (imageSize > (uint64_t)std::numeric_limits<int32_t>::max() ||
        total + slack > (uint64_t)std::numeric_limits<uint32_t>::max())
        return false;

    // Wrapping a native texture instead of allocating comes with the device.
    uint8_t* data = AllocateImageData((uint32_t)total, format, true);
    if (data == nullptr)
        return false;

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
    UpdatePowerOfTwoFlag();

    // Padding to the device's sizes comes with its non-power-of-two support level; until
    // then the device texture is taken at the image's own size.
    m_GLWidth = width;
    m_GLHeight = height;
    m_TexelSizeX = 1.0f / (float)m_GLWidth;
    m_TexelSizeY = 1.0f / (float)m_GLHeight;
    return true;
}

void Texture2D::UploadTexture(bool)
{
    if (m_ImageData == nullptr)
    {
        ReportLogMessage("No Texture memory available to upload", 0, "", __LINE__, kLogModeError, GetInstanceID(), 0);
        return;
    }
    if (m_Width == 0 || m_Height == 0)
        return;
    if (m_TextureDimension == 1)
        m_TextureDimension = 2;

    // The device upload goes here: padding where the device needs it, UploadTexture2D of
    // the main (and unscaled) image with the mip skip, then the sampling settings. There
    // is no device yet, so the pixels stay in memory only.

    // A texture that is not readable keeps no pixels after its upload.
    if (!m_IsReadable)
    {
        FreeImageData();
        m_CompleteImageSize = 0;
    }
}

void Texture2D::RebuildMipsAndUpload()
{
    RebuildMipMap();
    UploadTexture(false);
}

void Texture2D::RebuildMipMap()
{
    if (m_ImageData == nullptr || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ErrorString("Rebuilding mipmaps of compressed textures is not supported");
        return;
    }
    for (int image = 0; image < m_ImageCount; ++image)
        GenerateMipMaps(m_ImageData + (size_t)image * m_CompleteImageSize, m_Width, m_Height, 1, m_TextureFormat);
}

bool Texture2D::GetWritableImage(ImageDescription& destination, int imageIndex, int mipLevel)
{
    if (m_ImageData == nullptr || IsCompressedTextureFormat(m_TextureFormat) || !IsImageFormat(m_TextureFormat))
        return false;
    if (imageIndex < 0 || imageIndex >= m_ImageCount || mipLevel < 0 || mipLevel >= CountDataMipmaps())
        return false;
    int width = std::max(m_Width >> mipLevel, 1);
    int height = std::max(m_Height >> mipLevel, 1);
    uint8_t* pixels = m_ImageData + (size_t)imageIndex * m_CompleteImageSize +
                      ComputeMipChainSize(m_Width, m_Height, m_TextureFormat, mipLevel);
    destination.Init(width, height, width * TextureFormatBytesPerPixel(m_TextureFormat), m_TextureFormat, pixels);
    return true;
}

bool Texture2D::CheckReadable() const
{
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
    if (blockWidth == 0 || blockHeight == 0 || !CheckReadable())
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
    if (!CheckReadable())
        return white;
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        ErrorString(FormatString("GetPixelBilinear called on an undefined image (valid values are 0 - %d",
                                 m_ImageCount - 1)
                        .c_str());
        return white;
    }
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
        ReportLogMessage("Can't resize to a compressed texture format", 0, "", __LINE__, kLogModeError,
                         GetInstanceID(), 0);
        return false;
    }
    return InitTexture(width, height, format, mipmapped ? kMipmapMask : 0, 1);
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    if (makeNoLongerReadable)
    {
        m_IsReadable = false;
        m_DataReleased = true;
    }
    if (!IsCompressedTextureFormat(m_TextureFormat) && updateMipmaps)
        RebuildMipsAndUpload();
    else
        UploadImageData();
}

Texture2D* CreateTexture2DObject(MemoryLabel label)
{
    Object* object = CreateObjectOfClass(kClassTexture2D, 0, label, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    Texture2D* texture = static_cast<Texture2D*>(object);
    texture->Reset();
    texture->AfterLoad(kAfterLoadInstantiate);
    return texture;
}

ORMEL_IMPLEMENT_CLASS(Texture2D, nullptr, nullptr, nullptr);
