// Texture2D's pixels read out: mip levels decoded to RGBA32, rectangles of the render target
// read back into the image, and the image encoded as PNG or JPEG.

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageDecompression.h"
#include "Runtime/Graphics/Image/ImageEncoding.h"
#include "Runtime/Graphics/Image/ImageOperations.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/RenderTextureScreen.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Math/Rect.h"

namespace
{
// RGB24 and ARGB32 everywhere; Alpha8 too on the OpenGL ES and Metal devices, which read
// single channels back.
bool CanReadPixelsInto(TextureFormat format, const GfxDevice* device)
{
    if (format == kTexFormatRGB24 || format == kTexFormatARGB32)
        return true;
    if (format != kTexFormatAlpha8 || device == nullptr)
        return false;
    GfxRendererKind kind = device->GetRenderer();
    return kind == kGfxRendererOpenGLES20 || kind == kGfxRendererOpenGLES30 || kind == kGfxRendererMetal;
}

// Scripts pass any rectangle: a position beyond the int range stays at its edge.
int AddSaturated(int a, int b)
{
    return (int)std::clamp<int64_t>((int64_t)a + b, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

int RoundUpToMultiple(int value, int multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}
} // namespace

bool Texture2D::ReadMipAsRGBA32(int mipLevel, uint8_t* buffer)
{
    if (m_ImageData == nullptr || buffer == nullptr || !HasPixelArea() || mipLevel < 0 ||
        mipLevel >= CountDataMipmaps())
        return false;
    const int width = std::max(m_Width >> mipLevel, 1);
    const int height = std::max(m_Height >> mipLevel, 1);
    const ImageDescription destination(width, height, width * 4, kTexFormatRGBA32, buffer);
    if (!IsCompressedTextureFormat(m_TextureFormat))
    {
        ImageDescription level;
        if (!GetWritableImage(level, 0, mipLevel))
            return false;
        BlitImage(destination, level);
        return true;
    }

    const uint8_t* level = m_ImageData + ComputeMipChainSize(m_Width, m_Height, m_TextureFormat, mipLevel);
    // Decoders take no side below the format's smallest; sides of other sizes are decoded into
    // an image of whole blocks, whose level-sized corner is copied out. Only a level of its own
    // decodable size goes straight into the buffer, which holds the level's size and no more.
    const int block = GetDecompressionBlockSize(m_TextureFormat);
    const int decodedWidth = std::max(width, block);
    const int decodedHeight = std::max(height, block);
    if (decodedWidth == width && decodedHeight == height && width % block == 0 && height % block == 0)
        return DecompressPVRTCAndETC2(m_TextureFormat, width, height, level, width, height, buffer);
    ImageBuffer decoded(RoundUpToMultiple(decodedWidth, block), RoundUpToMultiple(decodedHeight, block),
                        kTexFormatRGBA32);
    if (decoded.pixels == nullptr)
        return false;
    // Blocks the level's bytes do not hold are not written by the decoders.
    std::memset(decoded.pixels, 0, (size_t)decoded.rowBytes * (size_t)decoded.height);
    if (!DecompressPVRTCAndETC2(m_TextureFormat, decodedWidth, decodedHeight, level, decoded.width, decoded.height,
                                decoded.pixels))
        return false;
    BlitImage(destination, GetSubImage(decoded, 0, 0, width, height));
    return true;
}

void Texture2D::ReadPixels(int imageIndex, int sourceX, int sourceY, int width, int height, int destinationX,
                           int destinationY, bool flip, bool rebuildMipmaps)
{
    if (destinationX < 0 || destinationY < 0 || destinationX >= GetDataWidth() || destinationY >= GetDataHeight())
    {
        ErrorString("Trying to read pixels out of bounds");
        return;
    }
    if (width < 0 || height < 0)
    {
        ErrorString("Negative read pixels rectangle width|height");
        return;
    }
    GfxDevice* device = GetTextureDevice();
    RenderTexture* active = RenderTexture::GetActive();
    if ((device == nullptr || !device->IsInsideFrame()) && active == nullptr)
        ErrorString("ReadPixels was called to read pixels from system frame buffer, while not inside drawing frame.");
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        ErrorString(FormatString("ReadPixels called on undefined image %d (valid values are 0 - %d", imageIndex,
                                 m_ImageCount - 1)
                        .c_str());
        return;
    }
    if (!CanReadPixelsInto(m_TextureFormat, device))
    {
        ErrorString("Unsupported image format - the texture needs to be ARGB32 or RGB24");
        return;
    }
    ImageDescription image;
    if (!GetWritableImage(image, imageIndex, 0))
    {
        ErrorString("Unable to retrieve image reference");
        return;
    }
    if (active == nullptr)
    {
        RectInt window;
        const RenderTextureScreen& screen = GetRenderTextureScreen();
        if (screen.getWindowRect != nullptr && screen.getWindowRect(window))
        {
            sourceX = AddSaturated(sourceX, window.x);
            sourceY = AddSaturated(sourceY, window.y);
        }
    }
    // What lies left of or below the target is not read; what would fall outside the
    // texture is not written.
    CutRectAtOrigin(sourceX, sourceY, width, height);
    width = std::min(width, GetDataWidth() - destinationX);
    height = std::min(height, GetDataHeight() - destinationY);
    if (width <= 0 || height <= 0 || device == nullptr)
        return;
    device->ReadbackImage(image, sourceX, sourceY, width, height, destinationX, destinationY);
    if (flip)
        FlipImageY(GetSubImage(image, destinationX, destinationY, width, height));
    if (rebuildMipmaps && HasMipMap())
        RebuildMipMap();
}

bool Texture2D::EncodeTo(dynamic_array<uint8_t>& output, int encoding, int quality)
{
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ErrorString(kUnsupportedPixelFormat);
        return false;
    }
    ImageDescription image;
    if (!GetWritableImage(image, 0, 0))
    {
        ErrorString("Unable to retrieve image reference");
        return false;
    }
    bool encoded = false;
    if (encoding == 0)
        encoded = EncodeImagePNG(image, output);
    else if (encoding == 1)
        encoded = EncodeImageJPG(image, output, quality);
    if (!encoded)
        ErrorString(FormatString("Failed to encode to %s", encoding == 0 ? "PNG" : "JPG").c_str());
    return encoded;
}
